/*
 * Checks the depth sort and the space-object drawing that relies on it. The parameterised cases
 * add distances to TDepth_Sort under slots numbered from 1, sort them, and compare the resulting
 * key order, reading NaN as infinity so entries with tied keys may swap places. A further test
 * pushes a thousand entries through the sort. The last two tests run Draw_Space_Objects over a
 * list of logged objects and read the draw order back from the shared log.
 */
#include "EngineTestKit.h"

#include "engine/DepthSort.h"
#include "tests/support/RowName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One parameterised row, where want_slots lists the slots from the first drawn to the last. For
// {5, 10, 1}, slots 1, 2 and 3 hold 5, 10 and 1, so farthest first gives 2, 1, 3.
struct SortCase {
    const char* name;
    std::vector<double> distances;
    std::vector<int32_t> want_slots;  // slot i + 1 holds distances[i]
    friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
};

const SortCase kSorts[] = {
    {"farthest first", {5, 10, 1}, {2, 1, 3}},
    {"a distance that is not a number counts as infinitely far", {5, kNaN, 10, 1}, {2, 3, 1, 4}},
    {"several of them come before everything else", {kNaN, 3, kNaN, 7}, {1, 3, 4, 2}},
    {"infinity and not a number lead together", {2, kInf, kNaN}, {2, 3, 1}},
    {"one entry", {4}, {1}},
    {"no entries", {}, {}},
};

class DepthSortOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(DepthSortOrder, SortsFarthestFirst) {
    const SortCase& c = GetParam();
    TDepth_Sort sort;
    sort.Reset(c.distances.size());
    for (size_t i = 0; i < c.distances.size(); ++i) {
        // The slot and the 16-bit argument both carry i + 1, so a sorted entry's slot leads back
        // to distances[slot - 1]. The third argument is 0 throughout.
        sort.Add(static_cast<int32_t>(i + 1), static_cast<uint16_t>(i + 1), 0, c.distances[i]);
    }
    sort.Sort();
    ASSERT_EQ(sort.Count(), c.want_slots.size()) << c.name;
    std::vector<int32_t> slots;
    for (size_t i = 0; i < sort.Count(); ++i) {
        slots.push_back(sort.Sorted(i).slot);
    }
    // Entries whose keys tie (NaN with NaN or infinity) may come in either order among themselves.
    std::vector<double> keys;
    for (int32_t slot : slots) {
        const double d = c.distances[static_cast<size_t>(slot - 1)];
        // Maps each drawn entry back to its distance and reads NaN as infinity, which is the key
        // the sort is expected to use.
        keys.push_back(std::isnan(d) ? kInf : d);
    }
    // Keys must never rise from one entry to the next, though equal neighbours pass.
    for (size_t i = 1; i < keys.size(); ++i) {
        EXPECT_GE(keys[i - 1], keys[i]) << c.name;
    }
    // Compares keys rather than slots against the wanted order. This lets ties such as {2, kInf,
    // kNaN} pass whether slot 2 or slot 3 comes first.
    std::vector<int32_t> want_keys_order = c.want_slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        const double want = c.distances[static_cast<size_t>(want_keys_order[i] - 1)];
        EXPECT_EQ(std::isnan(want) ? kInf : want, keys[i]) << c.name << " at " << i;
    }
}
INSTANTIATE_TEST_SUITE_P(DepthSort, DepthSortOrder, ::testing::ValuesIn(kSorts), Row_Name());

TEST(DepthSort, ManyNotANumberDistancesSortSafely) {
    // A comparison that is not a strict weak order lets std::sort run off its range; this many
    // entries takes it past its small-range path.
    TDepth_Sort sort;
    sort.Reset(1000);
    for (int i = 0; i < 1000; ++i) {
        // Every index divisible by 3 (0, 3, … 999) gets NaN, which is 334 entries. The rest take i
        // % 17, a value from 0 to 16.
        sort.Add(i + 1, 1, 0, i % 3 == 0 ? kNaN : double(i % 17));
    }
    sort.Sort();
    ASSERT_EQ(sort.Count(), 1000u);
    // The NaN entries count as infinitely far, so all 334 lead. Their order among themselves is
    // not checked, because NaN compares unequal to everything.
    for (size_t i = 0; i < 334; ++i) {
        EXPECT_TRUE(std::isnan(sort.Sorted(i).distance)) << i;
    }
    // From index 335 on, each pair must not rise. The pair 333/334 is skipped because 333 holds
    // NaN.
    for (size_t i = 335; i < 1000; ++i) {
        EXPECT_GE(sort.Sorted(i - 1).distance, sort.Sorted(i).distance);
    }
}

TEST(DepthSort, OpaqueObjectsDrawInSlotOrderThenBlendedOnesAndPartsFarthestFirst) {
    TEvent_Log log = Make_Log();
    TSpace_Object_List list;
    auto add = [&](const std::string& name, bool sorted, float distance, std::vector<float> parts = {}) {
        auto o = std::make_unique<TLogged_Object>(name, log);
        o->sorted = sorted;
        o->distance = distance;
        o->part_distances = std::move(parts);
        TLogged_Object* raw = o.get();
        list.Add(std::move(o));
        return raw;
    };
    // Blended entries sort by distance, with the cloud's parts as separate entries: 40 (part 1),
    // 30 (cloud), 10 (part 2), 5 (near glow). The opaque planet and ship keep slot order even
    // though the ship is nearer.
    add("near glow", true, 5);
    add("planet", false, 50);
    add("cloud", true, 30, {40, 10});
    add("ship", false, 3);
    // Both off-screen objects, one blended and one opaque, must be absent from the log.
    TLogged_Object* hidden = add("hidden", true, 100);
    hidden->on_screen = false;
    add("hidden rock", false, 1)->on_screen = false;

    TDepth_Sort sort;
    Draw_Space_Objects(list, sort);
    EXPECT_EQ(*log, (std::vector<std::string>{"draw planet", "draw ship", "draw cloud part 1", "draw cloud",
                                              "draw cloud part 2", "draw near glow"}));
}

TEST(DepthSort, TheFilterSkipsObjects) {
    TEvent_Log log = Make_Log();
    TSpace_Object_List list;
    list.Add(std::make_unique<TLogged_Object>("planet", log));
    list.Add(std::make_unique<TLogged_Object>("ship", log, kKind_Ship));
    TDepth_Sort sort;
    // Only the object the predicate accepts is expected in the log.
    Draw_Space_Objects(list, sort, [](const TSpace_Object& o) { return o.Get_Kind() == kKind_Ship; });
    EXPECT_EQ(*log, (std::vector<std::string>{"draw ship"}));
}

}  // namespace
