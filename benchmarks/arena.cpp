// The arena of the default campaign over a fixed stretch of game time: its first 30 simulated
// seconds (1500 steps of 20 ms), with 200 ships and with 20. Counters: how many seconds of game time
// the simulation runs per second of wall time on one core (and per second of processor time, steadier
// on a shared machine), and what share of the steps the computer
// pilots' thinking (targets, navigation, fire orders) and the path search take. Every step is the
// game update's: rebuild the collision grid, step every object, purge, prepare the world matrices.
// Only the steps are timed, not the loading and placing; each run is seeded alike, so every run does
// the same work and ends with the same losses (those of "orvane --arena N --seed 1").
#include "engine/Arena.h"
#include "platform/Random.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace {

constexpr int32_t kStep_Ms = 20;
constexpr int32_t kSteps = 1500;  // 30 s of game time
constexpr uint64_t kSeed = 1;

void BM_Arena(benchmark::State& state) {
    const int32_t ships = static_cast<int32_t>(state.range(0));
    std::chrono::nanoseconds wall{};
    double processor_seconds = 0;
    std::chrono::nanoseconds minds{};
    std::chrono::nanoseconds paths{};
    int64_t runs = 0;
    TArena_Summary summary;
    for (auto _ : state) {
        Global_Random().Seed(kSeed);
        TArena arena;
        TSpace_Object_List list;
        std::string error;
        if (!arena.Load_Content(ORVANE_SOURCE_DATA_DIR, error) ||
            !arena.Populate(list, ships, nullptr, nullptr, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        arena.Pilot().Set_Timing(true);
        list.Set_Path_Timing(true);
        const std::clock_t processor_start = std::clock();
        const auto start = std::chrono::steady_clock::now();
        for (int32_t step = 0; step < kSteps; ++step) {
            arena.Step(list, kStep_Ms);
        }
        const std::chrono::nanoseconds elapsed = std::chrono::steady_clock::now() - start;
        processor_seconds += static_cast<double>(std::clock() - processor_start) / CLOCKS_PER_SEC;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        wall += elapsed;
        minds += arena.Pilot().Think_Time();
        paths += list.Path_Time();
        ++runs;
        summary = arena.Summary(list, kSteps * kStep_Ms / 1000.0, 0);
        list.Clear();
    }
    const double wall_seconds = std::chrono::duration<double>(wall).count();
    if (wall_seconds <= 0) {
        return;
    }
    state.counters["sim_s_per_wall_s"] = runs * summary.sim_seconds / wall_seconds;
    if (processor_seconds > 0) {
        state.counters["sim_s_per_cpu_s"] = runs * summary.sim_seconds / processor_seconds;
    }
    state.counters["mind_share_pct"] = 100.0 * std::chrono::duration<double>(minds).count() / wall_seconds;
    state.counters["path_share_pct"] = 100.0 * std::chrono::duration<double>(paths).count() / wall_seconds;
    state.counters["destroyed"] = summary.destroyed;
    state.counters["projectiles"] = static_cast<double>(summary.projectiles);
}
BENCHMARK(BM_Arena)->ArgName("ships")->Arg(200)->Arg(20)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
