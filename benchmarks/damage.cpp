// Taking a hit, per call, on a ship fitted as the default campaign's Kite Patrol Cutter: a hit the
// shields stop, one the armor stops, and one that goes straight inside and is swept across the
// fitting plan. Every hit ends with the ship's recalculation, which dominates; the figures are for
// the arena, where many ships trade fire in one step.
#include "benchmarks/Kite_Fit.h"
#include "platform/Random.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/ShipFitting.h"
#include "ships/Ship_Damage_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";
// Hits between two repairs; small enough that no part is destroyed on the way.
constexpr int kBatch = 1000;

struct TTarget {
    TComp_Class_List classes;
    std::vector<TComp_Config_Class> layouts;
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip_Damage_Control damage;
    TShip_Services services = Ship_Services_With_Nulls();
    TShip* ship = nullptr;

    TTarget() {
        Global_Random().Seed(5);
        classes.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", nullptr, 1.0);
        TComp_Config_Class_Data_File_Loader loader(kCampaign / "ComponentLayouts.txt", layouts);
        loader.Load();
        const TComp_Config_Class* kite = nullptr;
        for (const TComp_Config_Class& layout : layouts) {
            kite = layout.layout_name == "Kite Patrol Cutter" ? &layout : kite;
        }
        list.Setup_Map(1000, 1000);
        services.damage = &damage;
        auto owned = std::make_unique<TShip>(registry);
        owned->Set_Services(services);
        owned->identity.computer_controlled = true;
        owned->tonnage.base_hull_tonnage = 130;
        owned->tonnage.base_cargo_tonnage = 30;
        owned->defence.base_crew = 10;
        owned->defence.base_energy = 20;
        owned->defence.base_shields = {2000000000, 0, 0, 0};
        owned->Set_Position(500, 500, 0);
        owned->Set_Radius(5);
        Fit_Ship(*owned, kite, Kite_Fit({"Energy Core", "Armor Patch Kit", "Ore Crate"}), classes, nullptr);
        ship = owned.get();
        list.Add(std::move(owned));
        Mend();
    }

    void Mend() {
        ship->Repair_All_Free();
        ship->Fill_Shields();
    }
};

void Run_Hits(benchmark::State& state, TDamage_Type type, bool shields_up) {
    TTarget target;
    const TVector front{500.5f, 510, 0};
    double seconds = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        target.Mend();
        if (!shields_up) {
            target.ship->defence.shields = {0, 0, 0, 0};
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) {
            target.ship->Take_Hit(0, static_cast<uint8_t>(type), front, 0.01);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        hits += kBatch;
        if (target.ship->destruction.dying) {
            state.SkipWithError("the target died");
            break;
        }
    }
    state.counters["ns_per_hit"] = hits > 0 ? seconds / static_cast<double>(hits) * 1e9 : 0.0;
}

void BM_Take_Hit_Shields(benchmark::State& state) {
    Run_Hits(state, TDamage_Type::Normal, true);
}
BENCHMARK(BM_Take_Hit_Shields)->Unit(benchmark::kMicrosecond);

void BM_Take_Hit_Armor(benchmark::State& state) {
    Run_Hits(state, TDamage_Type::Shield_Piercing, true);
}
BENCHMARK(BM_Take_Hit_Armor)->Unit(benchmark::kMicrosecond);

void BM_Take_Hit_Interior(benchmark::State& state) {
    Run_Hits(state, TDamage_Type::Shield_And_Armor_Piercing, false);
}
BENCHMARK(BM_Take_Hit_Interior)->Unit(benchmark::kMicrosecond);

}  // namespace
