// The arena with 200 ships of the default campaign: how many seconds of game time the simulation
// runs per second of wall time on one core, and what share of each step the computer pilots take
// (their think: targets, navigation, fire orders). Every step is the game update's: rebuild the
// collision grid, step every object, purge.
#include "engine/Arena.h"
#include "platform/Random.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr int32_t kShips = 200;
constexpr int32_t kStep_Ms = 20;

void BM_Arena(benchmark::State& state) {
    Global_Random().Seed(1);
    TArena arena;
    TSpace_Object_List list;
    std::string error;
    if (!arena.Load_Content(ORVANE_SOURCE_DATA_DIR, error) ||
        !arena.Populate(list, static_cast<int32_t>(state.range(0)), nullptr, nullptr, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    arena.Pilot().Set_Timing(true);
    arena.Pilot().Reset_Think_Time();
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        arena.Step(list, kStep_Ms);
        ++steps;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double minds = std::chrono::duration<double>(arena.Pilot().Think_Time()).count();
    const TArena_Summary summary = arena.Summary(list, steps * kStep_Ms / 1000.0, wall);
    state.counters["sim_s_per_wall_s"] = wall > 0 ? summary.sim_seconds / wall : 0;
    state.counters["mind_share_pct"] = wall > 0 ? 100.0 * minds / wall : 0;
    state.counters["sim_seconds"] = summary.sim_seconds;
    state.counters["destroyed"] = summary.destroyed;
    state.counters["projectiles"] = static_cast<double>(summary.projectiles);
    list.Clear();
}
BENCHMARK(BM_Arena)->Arg(kShips)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);

}  // namespace
