// The object list's hot paths: hit finding through the collision grid against testing every object,
// and a whole 20 ms update (grid rebuild, every object stepped, the dead purged and replaced).
#include "platform/Random.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A ship or asteroid drifting in a straight line, bouncing off the map edges.
class TDrifter : public TSpace_Object {
public:
    TDrifter(uint8_t kind, float vx, float vy, float speed) : kind_(kind), vx_(vx), vy_(vy), speed_(speed) {}
    uint8_t Get_Kind() const override { return kind_; }
    TSpace_Object_Type Get_Type() const override {
        return kind_ == kKind_Ship ? TSpace_Object_Type::Ship : TSpace_Object_Type::Bolt;
    }
    float Get_Speed() const override { return speed_; }
    bool Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point) override {
        if (Distance_To_Point(centre) > a + b + Get_Radius()) {
            return false;
        }
        hit_point = Position();
        return true;
    }
    void Update(int32_t elapsed_ms) override {
        TSpace_Object::Update(elapsed_ms);
        if (!Step_Due()) {
            return;
        }
        Reset_Step();
        const TVector& p = Position();
        float x = p.x + static_cast<float>(TimeScale(vx_));
        float y = p.y + static_cast<float>(TimeScale(vy_));
        const float w = static_cast<float>(List()->Map_Width());
        const float h = static_cast<float>(List()->Map_Height());
        if (x < 0 || x > w) {
            vx_ = -vx_;
        }
        if (y < 0 || y > h) {
            vy_ = -vy_;
        }
        Set_Position(x, y, 0);
        // Weapons fire, hit and vanish all the time: one object in fifty dies per step and is
        // replaced, so ids keep moving and the purge has work.
        if (Global_Random().Next_Below(50) == 0) {
            List()->Kill(Get_Id());
            List()->Add(Make(kind_, w, h));
        }
    }

    static std::unique_ptr<TDrifter> Make(uint8_t kind, float w, float h) {
        TRandom_Generator& random = Global_Random();
        const float angle = static_cast<float>(random.Next_Unit() * 6.283185307);
        const float speed = kind == kKind_Ship ? 0.5f : 4.0f;
        auto object =
            std::make_unique<TDrifter>(kind, -std::sin(angle) * speed, std::cos(angle) * speed, speed);
        object->Set_Position(static_cast<float>(random.Next_Unit()) * w,
                             static_cast<float>(random.Next_Unit()) * h, 0);
        object->Set_Radius(kind == kKind_Ship ? 1.0 + 4.0 * random.Next_Unit() : 0.5);
        return object;
    }

private:
    uint8_t kind_;
    float vx_, vy_, speed_;
};

// A map whose density stays that of a busy fight: side 40 units per square root of an object.
float Map_Side(int64_t objects) {
    return 40.0f * std::sqrt(static_cast<float>(objects));
}

struct TWorld {
    TSpace_Object_List list;
    std::vector<uint16_t> bolts;
};

void Fill_World(TWorld& world, int64_t ships, int64_t bolts) {
    Global_Random().Seed(1234);
    const float side = Map_Side(ships);
    world.list.Setup_Map(static_cast<int32_t>(side), static_cast<int32_t>(side));
    for (int64_t i = 0; i < ships; ++i) {
        world.list.Add(TDrifter::Make(kKind_Ship, side, side));
    }
    for (int64_t i = 0; i < bolts; ++i) {
        world.bolts.push_back(world.list.Add(TDrifter::Make(kKind_Bolt, side, side)));
    }
    world.list.Rebuild_Grid();
}

// Every object tested, as the game would without the grid.
bool Find_Hit_Brute(const TSpace_Object_List& list, const TSpace_Object& bolt, THit_Result& result) {
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        TSpace_Object* target = list.Get_By_Slot(slot);
        if (target == &bolt || target->Get_Kind() != kKind_Ship || !target->Can_Be_Hit()) {
            continue;
        }
        if (bolt.Hit_Test(*target, false, result.point, result.shield_hit)) {
            result.id = target->Get_Id();
            return true;
        }
    }
    return false;
}

constexpr int64_t kBolts = 500;

void BM_Find_Hit_Grid_Vs_Brute(benchmark::State& state) {
    TWorld world;
    Fill_World(world, state.range(0), kBolts);
    double grid_seconds = 0;
    double brute_seconds = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (uint16_t id : world.bolts) {
            THit_Result hit;
            hits += world.list.Find(id)->Find_Hit(0, false, hit) ? 1 : 0;
        }
        const auto t1 = std::chrono::steady_clock::now();
        for (uint16_t id : world.bolts) {
            THit_Result hit;
            hits += Find_Hit_Brute(world.list, *world.list.Find(id), hit) ? 1 : 0;
        }
        const auto t2 = std::chrono::steady_clock::now();
        grid_seconds += std::chrono::duration<double>(t1 - t0).count();
        brute_seconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    benchmark::DoNotOptimize(hits);
    const double queries = static_cast<double>(state.iterations() * kBolts);
    state.counters["grid_ns_per_query"] = grid_seconds / queries * 1e9;
    state.counters["brute_ns_per_query"] = brute_seconds / queries * 1e9;
    state.counters["brute_over_grid"] = brute_seconds / grid_seconds;
}
BENCHMARK(BM_Find_Hit_Grid_Vs_Brute)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One game update of the list: rebuild the grid, step every object, purge the dead.
void BM_Update_All_And_Purge(benchmark::State& state) {
    const int64_t objects = state.range(0);
    TWorld world;
    Fill_World(world, objects * 3 / 4, objects / 4);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.list.Rebuild_Grid();
        world.list.Update_All(20);
        world.list.Purge();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["us_per_object"] = seconds / static_cast<double>(state.iterations() * objects) * 1e6;
    state.counters["objects"] = static_cast<double>(world.list.Count());
}
BENCHMARK(BM_Update_All_And_Purge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
