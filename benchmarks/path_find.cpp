// The cost of one waypoint query on a 256 x 256-cell map: an open field (the straight corridor is
// free), scattered planets and asteroids (the corridor is often blocked and the search runs), and a
// maze (the search always runs its full 99 expansions). Also counts heap allocations per query, which
// should be none once the path finder's buffers exist.
#include "platform/Random.h"
#include "space/PathFind.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace {

std::atomic<int64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int32_t kSide = 256;  // cells a side
constexpr uint16_t kShip = 1;
constexpr size_t kQueries = 1024;

struct TQuery {
    TMap_Point position;
    TMap_Point destination;
};

TMap_Point Cell_Centre(int32_t column, int32_t row) {
    return {column * 5.0 + 2.5, row * 5.0 + 2.5};
}

TMap_Point Random_Point(TRandom_Generator& random) {
    return {random.Next_Unit() * kSide * 5, random.Next_Unit() * kSide * 5};
}

void Setup(TCollision_Grid& grid) {
    grid.Setup((kSide - 1) * 5, (kSide - 1) * 5);
}

// Planets and asteroids of radius 2 ... 20 scattered until about a fifth of the cells are taken.
void Scatter(TCollision_Grid& grid, TRandom_Generator& random) {
    for (int i = 0; i < 220; ++i) {
        const TMap_Point at = Random_Point(random);
        grid.Insert(static_cast<uint16_t>(100 + i), at.x, at.y, 2 + random.Next_Unit() * 18);
    }
}

// Rooms at odd cells, walls elsewhere, opened by a depth-first walk.
void Maze(TCollision_Grid& grid, TRandom_Generator& random) {
    const int32_t side = kSide - 1;  // odd, so the maze has a wall all round
    std::vector<uint8_t> open(static_cast<size_t>(kSide) * kSide, 0);
    auto at = [&](int32_t c, int32_t r) -> uint8_t& { return open[static_cast<size_t>(r) * kSide + c]; };
    std::vector<std::pair<int32_t, int32_t>> stack{{1, 1}};
    at(1, 1) = 1;
    const int32_t steps[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    while (!stack.empty()) {
        const auto [c, r] = stack.back();
        int32_t choices[4];
        int32_t count = 0;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t nc = c + steps[k][0];
            const int32_t nr = r + steps[k][1];
            if (nc > 0 && nr > 0 && nc < side - 1 && nr < side - 1 && at(nc, nr) == 0) {
                choices[count++] = k;
            }
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int32_t k = choices[random.Next_Below(static_cast<uint32_t>(count))];
        at(c + steps[k][0] / 2, r + steps[k][1] / 2) = 1;
        at(c + steps[k][0], r + steps[k][1]) = 1;
        stack.push_back({c + steps[k][0], r + steps[k][1]});
    }
    for (int32_t r = 0; r < kSide; ++r) {
        for (int32_t c = 0; c < kSide; ++c) {
            if (at(c, r) == 0) {
                grid.Insert_Cell(200, c, r);
            }
        }
    }
}

enum class TField { Open, Scattered, Maze };

void BM_Next_Waypoint(benchmark::State& state) {
    const auto field = static_cast<TField>(state.range(0));
    TRandom_Generator random(42);
    TCollision_Grid grid;
    Setup(grid);
    if (field == TField::Scattered) {
        Scatter(grid, random);
    } else if (field == TField::Maze) {
        Maze(grid, random);
    }
    std::vector<TQuery> queries;
    while (queries.size() < kQueries) {
        TQuery query;
        if (field == TField::Maze) {
            auto room = [&] { return 1 + 2 * static_cast<int32_t>(random.Next_Below((kSide - 2) / 2)); };
            query.position = Cell_Centre(room(), room());
            query.destination = Cell_Centre(room(), room());
        } else {
            query.position = Random_Point(random);
            query.destination = Random_Point(random);
        }
        queries.push_back(query);
    }

    TPath_Finder finder;
    size_t next = 0;
    int64_t expansions = 0;
    int64_t searches = 0;
    const int64_t allocations_before = g_allocations.load();
    for (auto _ : state) {
        const TQuery& query = queries[next];
        next = (next + 1) % kQueries;
        const TMap_Point waypoint =
            finder.Next_Waypoint(grid, kShip, 0, query.destination, query.destination, query.position);
        benchmark::DoNotOptimize(waypoint);
        expansions += finder.Expansions();
        searches += finder.Expansions() > 0 ? 1 : 0;
    }
    const double queries_run = static_cast<double>(state.iterations());
    state.counters["allocs_per_query"] =
        static_cast<double>(g_allocations.load() - allocations_before) / queries_run;
    state.counters["searched"] = static_cast<double>(searches) / queries_run;
    state.counters["expansions"] = static_cast<double>(expansions) / queries_run;
}
BENCHMARK(BM_Next_Waypoint)
    ->ArgName("open0_scattered1_maze2")
    ->Arg(static_cast<int>(TField::Open))
    ->Arg(static_cast<int>(TField::Scattered))
    ->Arg(static_cast<int>(TField::Maze))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
