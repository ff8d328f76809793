// Building a star system from its map: a synthetic system with a star, planets, a nebula, warp
// points and asteroid fields of 2,500 and 5,000 rocks. Every rock is placed clear of the others, so
// a building that tested each placement against every object would take four times as long for
// twice the rocks; the ratio of the two sizes, measured in the same run, shows it stays close to 2.
#include "campaign/Star_System_Map.h"
#include "platform/Random.h"
#include "space/Class_XFiles.h"
#include "space/SpaceObjectList.h"
#include "space/Stellar_Objects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSide = 12000;

TClass_Map_Object Record(const std::string& name, const std::string& type, const std::string& mode, double x,
                         double y) {
    TClass_Map_Object o;
    o.object_name = name;
    o.displayed_name = name;
    o.type = type;
    o.position = mode;
    o.offset_name = "none";
    o.starting_x = x;
    o.starting_y = y;
    return o;
}

// A system whose two asteroid fields together hold the given number of rocks, at the density of a
// thick belt (about one rock per 400 square units).
struct TSynthetic_System {
    explicit TSynthetic_System(int32_t asteroids) {
        for (auto [name, radius] : {std::pair{"Sun", 120.0}, std::pair{"World", 40.0}, std::pair{"Rock", 2.0}}) {
            auto c = std::make_unique<TClass_XFile>();
            c->name = name;
            c->model_file = std::string(name) + ".x";
            c->base_model_radius = radius;
            classes.Add_Class(std::move(c));
        }
        const double spread = std::sqrt(asteroids / 2.0 * 400.0) / 2.0;
        TAsteroid_Field_Type belt;
        belt.name = "belt";
        belt.spread = spread;
        belt.minimum_count = belt.maximum_count = static_cast<uint16_t>(asteroids / 2);
        belt.model_names = {"Rock"};
        types.asteroid_types.push_back(belt);
        TNebula_Type haze;
        haze.name = "haze";
        haze.cloud_size_minimum = haze.cloud_size_maximum = 30;
        haze.orbit_radius = 400;
        haze.orbit_height = 20;
        haze.cloud_count_minimum = haze.cloud_count_maximum = 60;
        types.nebula_types.push_back(haze);

        map.file_name = "Synthetic.map";
        TClass_Map_Object star = Record("Sol", "Star", "absolute coordinates", kSide / 2, kSide / 2);
        star.model_name = "Sun";
        map.objects.push_back(star);
        for (int i = 0; i < 4; ++i) {
            TClass_Map_Object planet = Record("World " + std::to_string(i), "Planet", "ring from object", 0, 0);
            planet.offset_name = "Sol";
            planet.offset_radius = 1000.0 + 900.0 * i;
            planet.model_name = "World";
            map.objects.push_back(planet);
        }
        TClass_Map_Object nebula = Record("Haze", "Nebulae", "random", 0, 0);
        nebula.stellar_type = "haze";
        map.objects.push_back(nebula);
        for (int i = 0; i < 2; ++i) {
            TClass_Map_Object field = Record("Belt " + std::to_string(i), "Asteroid Field", "absolute coordinates",
                                             kSide * (0.25 + 0.5 * i), kSide * 0.3);
            field.stellar_type = "belt";
            map.objects.push_back(field);
            map.objects.push_back(Record("Gate " + std::to_string(i), "Warp Point", "random", 0, 0));
        }
    }

    // Builds the system once; the seconds it took.
    double Build() {
        TRandom_Generator random(99);
        TStellar_Services services(random);
        TNull_Enemy_Factory enemies;
        TNull_Campaign_Map_Sink sink;
        TSpace_Object_List list;
        TMap_Build_Context context{list, services, classes, types, random, enemies, sink};
        context.map_width = context.map_height = kSide;
        std::vector<std::string> errors, warnings;
        std::vector<TEntrance_Point> points;
        context.warnings = &warnings;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = Create_Map_Objects(map, context, errors, points);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        objects = list.Count();
        list.Clear();
        return std::chrono::duration<double>(t1 - t0).count();
    }

    TClass_XFile_List classes;
    TStellar_Types types;
    TClass_Map map;
    int32_t objects = 0;
};

void BM_Build_System(benchmark::State& state) {
    TSynthetic_System system(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(system.Build());
    }
    state.counters["objects"] = system.objects;
}
BENCHMARK(BM_Build_System)->Arg(2500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both sizes in one run, so the ratio is not skewed by a machine that got busier in between.
void BM_Build_System_Growth(benchmark::State& state) {
    TSynthetic_System small(2500), large(5000);
    double small_seconds = 0, large_seconds = 0;
    for (auto _ : state) {
        const double s = small.Build();
        const double l = large.Build();
        small_seconds += s;
        large_seconds += l;
        state.SetIterationTime(s + l);
    }
    state.counters["ms_2500"] = small_seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ms_5000"] = large_seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio_5000_to_2500"] = large_seconds / small_seconds;
}
BENCHMARK(BM_Build_System_Growth)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
