// The ship's hot paths for a crowded system of 1,000 ships fitted as the default campaign's
// starting ships: recalculating every ship's statistics from its components, and one game update
// in which every ship takes its step (reloads drawing energy, timers, the phase hooks).
#include "benchmarks/Kite_Fit.h"
#include "platform/Random.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/ShipFitting.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Fleet size, also the divisor that turns total time into the per-ship counters.
constexpr int64_t kShips = 1000;

// ORVANE_SOURCE_DATA_DIR comes from the build, so the benchmark reads the campaign files from the
// source tree.
const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// Owns every loaded table and the object list, while ships keeps plain pointers to the objects the
// list owns. Members are destroyed in reverse order, so the list and its ships go before the
// registry they were built with.
struct TFleet {
    TComp_Class_List classes;
    std::vector<TComp_Config_Class> layouts;
    TShip_Component_List registry;
    TSpace_Object_List list;
    std::vector<TShip*> ships;

    TFleet() {
        // A fixed seed gives the same positions on every run, so timings can be compared between
        // runs.
        Global_Random().Seed(99);
        classes.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", nullptr, 1.0);
        TComp_Config_Class_Data_File_Loader loader(kCampaign / "ComponentLayouts.txt", layouts);
        loader.Load();
        // Each layout with that name overwrites kite, so the last match wins; if there is none,
        // kite stays null and is passed on to Fit_Ship as null.
        const TComp_Config_Class* kite = nullptr;
        for (const TComp_Config_Class& layout : layouts) {
            kite = layout.layout_name == "Kite Patrol Cutter" ? &layout : kite;
        }
        list.Setup_Map(4000, 4000);
        const std::vector<TFitting_Item> fit =
            Kite_Fit({"Energy Core", "Armor Patch Kit", "Ore Crate", "Shield Capacitor Cell"});
        TRandom_Generator& random = Global_Random();
        for (int64_t i = 0; i < kShips; ++i) {
            auto ship = std::make_unique<TShip>(registry);
            ship->identity.computer_controlled = i != 0;
            ship->tonnage.base_hull_tonnage = 130;
            ship->tonnage.base_cargo_tonnage = 30;
            ship->flight.top_speed_cap = 1.25;
            ship->defence.base_crew = 10;
            ship->defence.base_energy = 20;
            // Coordinates are scaled by 4000 so the ships spread across the 4000 by 4000 map set
            // up above.
            ship->Set_Position(static_cast<float>(random.Next_Unit() * 4000),
                               static_cast<float>(random.Next_Unit() * 4000), 0);
            ship->Set_Radius(5);
            Fit_Ship(*ship, kite, fit, classes, nullptr);
            // Weapons mid-reload, so the step's reload pass does its full work.
            for (int32_t e = 1; e <= ship->Inventory().Entry_Count(); ++e) {
                ship->Inventory().Set_Entry_Reload(e, 350);
            }
            // The pointer is taken before the move, because the unique_ptr is empty afterwards.
            ships.push_back(ship.get());
            list.Add(std::move(ship));
        }
        // One rebuild after all the adds, instead of one per ship.
        list.Rebuild_Grid();
    }
};

// Time is summed by hand with steady_clock so the counter divides over ships. For example, 2 ms a
// pass over 1000 ships gives us_per_ship = 2.
void BM_Ship_Recalculate(benchmark::State& state) {
    TFleet fleet;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (TShip* ship : fleet.ships) {
            ship->Recalculate();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Using the last ship's result keeps the compiler from dropping the recalculation loop.
        benchmark::DoNotOptimize(fleet.ships.back()->defence.energy_maximum);
    }
    state.counters["us_per_ship"] = seconds / static_cast<double>(state.iterations() * kShips) * 1e6;
}
BENCHMARK(BM_Ship_Recalculate)->Unit(benchmark::kMicrosecond);

void BM_Ship_Step(benchmark::State& state) {
    TFleet fleet;
    double seconds = 0;
    for (auto _ : state) {
        // Keep the weapons reloading and the ships supplied with energy, outside the timing.
        for (TShip* ship : fleet.ships) {
            // The energy and reload values are reset before every pass, outside the timed span, so
            // each timed update starts from the same state.
            ship->defence.energy = 1000;
            for (int32_t e = 1; e <= ship->Inventory().Entry_Count(); ++e) {
                ship->Inventory().Set_Entry_Reload(e, 350);
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        // One game update of 20 ms, the same step length as the object list benchmark.
        fleet.list.Update_All(20);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["us_per_ship"] = seconds / static_cast<double>(state.iterations() * kShips) * 1e6;
}
BENCHMARK(BM_Ship_Step)->Unit(benchmark::kMicrosecond);

}  // namespace
