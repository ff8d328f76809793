// The cost of one waypoint query on a 256 x 256-cell map: an open field (the straight corridor is
// free), scattered planets and asteroids (the corridor is often blocked and the search runs), and a
// maze (the search always runs its full 99 expansions). Also counts heap allocations per query, which
// should be none once the path finder's buffers exist.
//
// And the queries the arena's 200 ships really ask: the arena is run for a while, then at a few
// moments the grid is copied and every ship that flies by waypoints has its question noted (its id,
// the carrier it may pass through, its waypoint, destination and position), as it would ask it in
// the next step. The time per query over that set is what the game pays. A hash of every answer
// (waypoints, paths, expansions, corridor steps and the search marks left in the grids) shows that a
// faster search still gives the same answers.
#include "engine/Arena.h"
#include "platform/Random.h"
#include "ships/SpaceObject_Ship.h"
#include "space/PathFind.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

std::atomic<int64_t> g_allocations{0};

}  // namespace

// The replacements below pair malloc with free; GCC, seeing the replaced operator new inlined,
// takes the free for a mismatch with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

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

// What the timed queries did, per query run: allocations, the share that searched, and the
// expansions.
class TQuery_Tally {
public:
    void Add(const TPath_Finder& finder) {
        expansions_ += finder.Expansions();
        searches_ += finder.Expansions() > 0 ? 1 : 0;
    }
    void Report(benchmark::State& state) const {
        const double queries_run = static_cast<double>(state.iterations());
        state.counters["allocs_per_query"] =
            static_cast<double>(g_allocations.load() - allocations_before_) / queries_run;
        state.counters["searched"] = static_cast<double>(searches_) / queries_run;
        state.counters["expansions"] = static_cast<double>(expansions_) / queries_run;
    }

private:
    int64_t expansions_ = 0;
    int64_t searches_ = 0;
    int64_t allocations_before_ = g_allocations.load();
};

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
    TQuery_Tally tally;
    for (auto _ : state) {
        const TQuery& query = queries[next];
        next = (next + 1) % kQueries;
        const TMap_Point waypoint =
            finder.Next_Waypoint(grid, kShip, 0, query.destination, query.destination, query.position);
        benchmark::DoNotOptimize(waypoint);
        tally.Add(finder);
    }
    tally.Report(state);
}
BENCHMARK(BM_Next_Waypoint)
    ->ArgName("open0_scattered1_maze2")
    ->Arg(static_cast<int>(TField::Open))
    ->Arg(static_cast<int>(TField::Scattered))
    ->Arg(static_cast<int>(TField::Maze))
    ->Unit(benchmark::kMicrosecond);

// --- The arena's own queries ---

constexpr int32_t kArena_Ships = 200;
constexpr int32_t kArena_Step_Ms = 20;
// The fight is well under way by then: the sides have met and ships chase their targets.
constexpr int32_t kWarm_Up_Steps = 5 * 1000 / kArena_Step_Ms;
// The moments the questions are noted, one simulated second apart.
constexpr int32_t kMoments = 5;
constexpr int32_t kSteps_Between_Moments = 1000 / kArena_Step_Ms;

struct TArena_Query {
    size_t grid = 0;  // the grid of its moment
    uint16_t ship_id = 0;
    uint16_t ignored_id = 0;
    TMap_Point waypoint;
    TMap_Point destination;
    TMap_Point position;
};

struct TArena_Recording {
    std::vector<TCollision_Grid> grids;
    std::vector<TArena_Query> queries;
    std::string error;
};

// The question a ship would ask if its path timer ran out now, as its flight asks it; false for a
// ship that does not fly by waypoints.
bool Ship_Query(const TSpace_Object& object, size_t grid, TArena_Query& query) {
    if (object.Get_Kind() != kKind_Ship) {
        return false;
    }
    const auto* ship = dynamic_cast<const TShip*>(&object);
    if (ship == nullptr || !ship->identity.computer_controlled ||
        ship->identity.platform_type != TPlatform_Type::None) {
        return false;
    }
    const TShip_Flight& f = ship->flight;
    if (f.destination_x == kNo_Destination && f.destination_y == kNo_Destination) {
        return false;
    }
    const bool returning =
        ship->craft.is_launched_fighter && ship->craft.fighter_order == kFighter_Order_Return;
    query.grid = grid;
    query.ship_id = ship->Get_Id();
    query.ignored_id = returning ? ship->craft.carrier_id : 0;
    query.waypoint = {f.waypoint_x, f.waypoint_y};
    query.destination = {f.destination_x, f.destination_y};
    query.position = {ship->Position().x, ship->Position().y};
    return true;
}

TArena_Recording Record_Arena() {
    TArena_Recording recording;
    Global_Random().Seed(1);
    TArena arena;
    TSpace_Object_List list;
    if (!arena.Load_Content(ORVANE_SOURCE_DATA_DIR, recording.error) ||
        !arena.Populate(list, kArena_Ships, nullptr, nullptr, recording.error)) {
        return recording;
    }
    for (int32_t step = 0; step < kWarm_Up_Steps; ++step) {
        arena.Step(list, kArena_Step_Ms);
    }
    for (int32_t moment = 0; moment < kMoments; ++moment) {
        for (int32_t step = 0; step < kSteps_Between_Moments; ++step) {
            arena.Step(list, kArena_Step_Ms);
        }
        // The grid the next step starts with, over the ships where they are now.
        list.Rebuild_Grid();
        recording.grids.push_back(list.Grid());
        for (int32_t slot = 1; slot <= list.Count(); ++slot) {
            TArena_Query query;
            if (Ship_Query(*list.Get_By_Slot(slot), recording.grids.size() - 1, query)) {
                recording.queries.push_back(query);
            }
        }
    }
    list.Clear();
    return recording;
}

const TArena_Recording& Arena_Recording() {
    static const TArena_Recording recording = Record_Arena();
    return recording;
}

// FNV-1a over raw bytes.
void Hash_Bytes(uint32_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
}

// Every answer to the recorded questions, asked once on fresh copies of the grids, and the search
// marks they leave behind.
uint32_t Answers_Hash(const TArena_Recording& recording) {
    std::vector<TCollision_Grid> grids = recording.grids;
    TPath_Finder finder;
    uint32_t hash = 2166136261u;
    for (const TArena_Query& q : recording.queries) {
        const TMap_Point got = finder.Next_Waypoint(grids[q.grid], q.ship_id, q.ignored_id, q.waypoint,
                                                    q.destination, q.position);
        Hash_Bytes(hash, &got.x, sizeof got.x);
        Hash_Bytes(hash, &got.y, sizeof got.y);
        const int32_t counts[2] = {finder.Expansions(), finder.Corridor_Steps()};
        Hash_Bytes(hash, counts, sizeof counts);
        for (const TGrid_Cell& cell : finder.Path()) {
            Hash_Bytes(hash, &cell, sizeof cell);
        }
    }
    for (const TCollision_Grid& grid : grids) {
        for (int32_t column = 0; column <= grid.Columns(); ++column) {
            for (int32_t row = 0; row <= grid.Rows(); ++row) {
                const uint16_t mark = grid.Search_Mark(column, row);
                Hash_Bytes(hash, &mark, sizeof mark);
            }
        }
    }
    return hash;
}

void BM_Arena_Queries(benchmark::State& state) {
    const TArena_Recording& recording = Arena_Recording();
    if (recording.queries.empty()) {
        state.SkipWithError(recording.error.empty() ? "no ship asked" : recording.error.c_str());
        return;
    }
    const uint32_t answers = Answers_Hash(recording);
    std::vector<TCollision_Grid> grids = recording.grids;
    TPath_Finder finder;
    size_t next = 0;
    TQuery_Tally tally;
    for (auto _ : state) {
        const TArena_Query& q = recording.queries[next];
        next = next + 1 == recording.queries.size() ? 0 : next + 1;
        const TMap_Point waypoint = finder.Next_Waypoint(grids[q.grid], q.ship_id, q.ignored_id, q.waypoint,
                                                         q.destination, q.position);
        benchmark::DoNotOptimize(waypoint);
        tally.Add(finder);
    }
    tally.Report(state);
    state.counters["queries_recorded"] = static_cast<double>(recording.queries.size());
    char label[32];
    std::snprintf(label, sizeof label, "answers %08x", static_cast<unsigned>(answers));
    state.SetLabel(label);
}
BENCHMARK(BM_Arena_Queries)->Unit(benchmark::kNanosecond);

}  // namespace
