// The weapons' hot paths in a crowded fight: 200 ships of four races in a 600 x 600 patch, fitted
// with the default campaign's guns, beams, torpedo tubes and point defence. Measures a target choice
// for every ship (as every computer ship does at each think) and one round of computer fire and
// autofire for every ship, against the grid query that target choice starts from.
#include "platform/Random.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/ShipFitting.h"
#include "ships/Ship_Weapons_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Ship count and the side of the square patch that holds them.
constexpr int64_t kShips = 200;
// Positions are 700 plus up to kPatch in each axis, which puts every ship inside the 2000 by 2000
// map, well clear of its edges.
constexpr float kPatch = 600;

const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// Counts the shots and makes no projectile, so only the weapons' own work is timed.
struct Counting_Launcher final : IProjectile_Launcher {
    int64_t shots = 0;
    uint16_t Launch(TShip&, const TProjectile_Launch&) override {
        return static_cast<uint16_t>(++shots % 40000 + 1);
    }
    uint16_t Lay_Mine(TShip&, uint16_t) override { return 0; }
};

// Builds the fitting list with every group given the same counts. Shields and armor are added four
// times each, and everything else once.
std::vector<TFitting_Item> Line_Fit() {
    std::vector<TFitting_Item> items;
    auto group = [&](const char* name, const char* where) { items.push_back({name, 1, 3, 0, where}); };
    group("Pulse Driver I", "Weapon (Light)");
    group("Lance Beam I", "Weapon (Heavy)");
    group("Harpoon Torpedo I", "Weapon (Heavy)");
    group("Flak Sentry I", "Weapon (Light)");
    for (int i = 0; i < 4; ++i) {
        group("Ward Shield I", "Shield");
        group("Plate Armor I", "Armor");
    }
    group("Pinion Drive I", "Engine");
    group("Fusion Core I", "Inner Hull");
    return items;
}

// The services that each ship receives point at this battle's own weapons and launcher members, so
// a TBattle has to stay where it was constructed while its ships are in use.
struct TBattle {
    TComp_Class_List classes;
    std::vector<TComp_Config_Class> layouts;
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip_Weapons_Control weapons;
    Counting_Launcher launcher;
    // Starts from the all-null services; the constructor then fills in only the weapons and
    // projectile entries.
    TShip_Services services = Ship_Services_With_Nulls();
    std::vector<TShip*> ships;

    TBattle() {
        Global_Random().Seed(7);
        services.weapons = &weapons;
        services.projectiles = &launcher;
        classes.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", nullptr, 1.0);
        TComp_Config_Class_Data_File_Loader loader(kCampaign / "ComponentLayouts.txt", layouts);
        loader.Load();
        // Falls back to the first layout when no "Shrike Gunboat" is found, so the layout file
        // must hold at least one layout. When several share the name, the last one wins.
        const TComp_Config_Class* layout = &layouts.front();
        for (const TComp_Config_Class& l : layouts) {
            layout = l.layout_name == "Shrike Gunboat" ? &l : layout;
        }
        list.Setup_Map(2000, 2000);
        const std::vector<TFitting_Item> fit = Line_Fit();
        TRandom_Generator& random = Global_Random();
        for (int64_t i = 0; i < kShips; ++i) {
            auto ship = std::make_unique<TShip>(registry);
            ship->Set_Services(services);
            ship->identity.computer_controlled = i != 0;
            // Races cycle 1, 2, 3, 4 by index. For example, ship 0 is race 1 and ship 5 is race 2,
            // so neighbours are usually of different races.
            ship->identity.race_index = static_cast<uint16_t>(1 + i % 4);
            ship->tonnage.base_hull_tonnage = 400;
            ship->tonnage.base_cargo_tonnage = 30;
            ship->Set_Position(static_cast<float>(700 + random.Next_Unit() * kPatch),
                               static_cast<float>(700 + random.Next_Unit() * kPatch), 0);
            // A random heading of up to about one full turn in radians.
            ship->flight.heading = random.Next_Unit() * 6.283;
            ship->Set_Radius(5);
            Fit_Ship(*ship, layout, fit, classes, nullptr);
            ship->Add_Firing_Point(TVector{}, 0, 3600);
            ships.push_back(ship.get());
            list.Add(std::move(ship));
        }
        // The grid is rebuilt and the objects prepared before the first target choice, so every
        // ship already has a target before any benchmark loop runs.
        list.Rebuild_Grid();
        list.Prepare_All();
        for (TShip* ship : ships) {
            weapons.Choose_Targets(*ship);
        }
    }

    // Puts every ship back in the same state each round: every entry's reload is set to 0 and the
    // autofire timer to 100.
    void Make_Ready() {
        for (TShip* ship : ships) {
            for (int32_t e = 1; e <= ship->Inventory().Entry_Count(); ++e) {
                ship->Inventory().Set_Entry_Reload(e, 0);
            }
            ship->weapon_timers.autofire = 100;
        }
    }
};

// The grid query within 100 units on its own, as a floor to compare target choice against; the
// summed sizes are kept so the calls are not optimized away.
void BM_Weapons_Ships_Near_Baseline(benchmark::State& state) {
    TBattle battle;
    for (auto _ : state) {
        size_t found = 0;
        for (TShip* ship : battle.ships) {
            found += battle.list.Ships_Near(*ship, 100).size();
        }
        benchmark::DoNotOptimize(found);
    }
    // Items are counted per ship in all three benchmarks, so their rates can be compared directly.
    state.SetItemsProcessed(state.iterations() * kShips);
}
BENCHMARK(BM_Weapons_Ships_Near_Baseline)->Unit(benchmark::kMicrosecond);

void BM_Weapons_Choose_Targets(benchmark::State& state) {
    TBattle battle;
    for (auto _ : state) {
        for (TShip* ship : battle.ships) {
            battle.weapons.Choose_Targets(*ship);
        }
        benchmark::DoNotOptimize(battle.ships.back()->pilot.current_target_id);
    }
    state.SetItemsProcessed(state.iterations() * kShips);
}
BENCHMARK(BM_Weapons_Choose_Targets)->Unit(benchmark::kMicrosecond);

void BM_Weapons_Fire_Round(benchmark::State& state) {
    TBattle battle;
    for (auto _ : state) {
        // Resetting the reloads and timers is left out of the timing, so only firing is measured.
        state.PauseTiming();
        battle.Make_Ready();
        state.ResumeTiming();
        for (TShip* ship : battle.ships) {
            battle.weapons.Computer_Fire(*ship);
            battle.weapons.Autofire(*ship);
        }
    }
    state.SetItemsProcessed(state.iterations() * kShips);
    // Total launches divided by rounds. For example, 3000 shots over 10 iterations gives 300. The
    // constructor fires nothing, so every counted shot comes from the timed rounds.
    state.counters["shots_per_round"] =
        static_cast<double>(battle.launcher.shots) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Weapons_Fire_Round)->Unit(benchmark::kMicrosecond);

}  // namespace
