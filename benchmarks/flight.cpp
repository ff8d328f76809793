// The cost of one flight step per ship (steer, speed control, banking, movement), for the arena:
// the player's ship turning and accelerating in open space; 256 computer ships flying to random
// destinations through a field of planets and asteroids, each asking the path search for a new
// waypoint every few steps as in play; and the warp flash step.
#include "platform/Random.h"
#include "ships/Ship_Flight_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Side of the square map, used for both map dimensions and, through Coordinate, as the scale of
// every random position.
constexpr float kMap_Side = 1280;
constexpr int kComputer_Ships = 256;

// An obstacle that reports asteroid kind and type; all its other behaviour comes from
// TSpace_Object.
class TObstacle final : public TSpace_Object {
public:
    uint8_t Get_Kind() const override { return kKind_Asteroid; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Asteroid; }
};

// One seeded field shared by the benchmarks: the 300 obstacles are added before the ships, and
// both draw positions from the same generator seeded with 7, so every run builds the same field.
struct TFlight_Field {
    TShip_Component_List registry;
    TShip_Flight_Control control;
    TShip_Services services = Ship_Services_With_Nulls();
    TSpace_Object_List list;
    std::vector<TShip*> ships;
    TRandom_Generator random{7};

    TFlight_Field(int ship_count, bool computer) {
        // This runs before any ship gets its services, so each ship is handed services whose
        // flight points at this field's control.
        services.flight = &control;
        list.Setup_Map(static_cast<int32_t>(kMap_Side), static_cast<int32_t>(kMap_Side));
        // Obstacles of radius 3 ... 25 over about a tenth of the map.
        for (int i = 0; i < 300; ++i) {
            auto obstacle = std::make_unique<TObstacle>();
            obstacle->Set_Position(Coordinate(), Coordinate(), 0);
            obstacle->Set_Radius(3 + random.Next_Unit() * 22);
            list.Add(std::move(obstacle));
        }
        for (int i = 0; i < ship_count; ++i) {
            auto ship = std::make_unique<TShip>(registry);
            ship->Set_Services(services);
            ship->identity.computer_controlled = computer;
            ship->flight.top_speed = 0.5;
            ship->Set_Position(Coordinate(), Coordinate(), 0);
            ship->Set_Radius(3);
            ships.push_back(ship.get());
            list.Add(std::move(ship));
        }
        // The grid is rebuilt once after every object has been added, so it covers the obstacles
        // and ships where they were placed.
        list.Rebuild_Grid();
    }

    // Uses the field's own generator, so later calls from the benchmarks continue the same seeded
    // sequence.
    float Coordinate() { return static_cast<float>(random.Next_Unit() * kMap_Side); }

    void Step(TShip& ship) {
        control.Steer(ship);
        control.Control_Speed(ship);
        control.Bank(ship);
        control.Move(ship);
    }
};

void BM_Flight_Step_Player(benchmark::State& state) {
    TFlight_Field field(1, false);
    TShip& ship = *field.ships.front();
    ship.Set_Desired_Speed(0.5);
    int64_t steps = 0;
    for (auto _ : state) {
        // When the low seven bits of the count are zero (steps 128, 256, ...), the desired heading
        // turns by 2 and the ship is put back at the map centre, so it keeps turning.
        if ((++steps & 127) == 0) {
            ship.Set_Desired_Heading(ship.flight.desired_heading + 2.0);
            ship.Set_Position(kMap_Side / 2, kMap_Side / 2, 0);
        }
        field.Step(ship);
        benchmark::DoNotOptimize(ship.flight.heading);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Flight_Step_Player);

void BM_Flight_Step_Computer_Through_Obstacles(benchmark::State& state) {
    TFlight_Field field(kComputer_Ships, true);
    for (TShip* ship : field.ships) {
        ship->Set_Destination(field.Coordinate(), field.Coordinate());
    }
    size_t next = 0;
    for (auto _ : state) {
        TShip& ship = *field.ships[next];
        // Round robin, one ship per iteration: with 256 ships, ship 0 comes round again at
        // iteration 256.
        next = next + 1 == field.ships.size() ? 0 : next + 1;
        // A ship whose destination_x has become kNo_Destination gets a new random destination, so
        // the ships keep flying.
        if (ship.flight.destination_x == kNo_Destination) {
            ship.Set_Destination(field.Coordinate(), field.Coordinate());
        }
        field.Step(ship);
        benchmark::DoNotOptimize(ship.flight.speed);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Flight_Step_Computer_Through_Obstacles);

void BM_Warp_Flash_Step(benchmark::State& state) {
    TFlight_Field field(1, false);
    TShip& ship = *field.ships.front();
    for (auto _ : state) {
        // The flash is restarted whenever the ship is not warping, so each iteration updates a
        // flash that is under way.
        if (Is_Not_Warping(ship)) {
            Start_Warp_Flash(ship, kWarp_Flash_Enter);
        }
        field.control.Update_Warp_Flash(ship);
        benchmark::DoNotOptimize(ship.visuals.warp_flash_size);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Warp_Flash_Step);

}  // namespace
