/*
 * Tests the collision grid kept by TSpace_Object_List. After Setup_Map sizes the map, Rebuild_Grid
 * records each object's id in every cell it covers. A cell with one id holds it directly; where
 * objects share a cell, the cell holds a value above kOverflow_Base that leads to an overflow slot
 * with up to ten ids. Cell_Ids reads a cell back through Visit_Cell, whatever its encoding. The
 * case tables cover which cells an object covers, how the map extent is checked, and how
 * Cell_Blocked reads a cell while ignoring up to two ids; the other tests cover crowding, running
 * out of slots and clearing between rebuilds.
 */
#include "tests/support/TestObjects.h"

#include "space/DebugSwitches.h"
#include "space/LightSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ids recorded in one cell.
std::set<uint16_t> Cell_Ids(const TSpace_Object_List& list, int32_t column, int32_t row) {
    std::set<uint16_t> ids;
    list.Grid().Visit_Cell(column, row, [&](uint16_t id) {
        ids.insert(id);
        // Returning true keeps the visit going over every id in the cell.
        return true;
    });
    return ids;
}

// --- Which cells an object covers ---

struct CoverCase {
    const char* name;
    uint8_t kind;
    double x, y, radius;
    double grid_radius;  // -1: the radius
    int32_t first_column, last_column, first_row, last_row;
    friend void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }
};

// A 100 x 100 map has columns and rows 0 ... 20. The covered cells are trunc((x - r) / 5) - 1 ...
// trunc((x + r) / 5) + 1, each clamped to the grid.
const CoverCase kCovers[] = {
    {"a planet in the middle covers its cells and one more each side", kKind_Planet, 50, 50, 2, -1, 8, 11, 8,
     11},
    {"a ship at a cell centre with radius 0", kKind_Ship, 12.5, 12.5, 0, -1, 1, 3, 1, 3},
    {"at the origin the margin is clamped", kKind_Asteroid, 0, 0, 1, -1, 0, 1, 0, 1},
    {"negative coordinates truncate toward zero", kKind_Star, -3, 50, 1, -1, 0, 1, 8, 11},
    {"outside the map lands in the border cells", kKind_Planet, 1000, -50, 1, -1, 20, 20, 0, 0},
    {"a NaN coordinate counts as 0", kKind_Ship, kNaN, 50, 1, -1, 0, 1, 8, 11},
    {"a huge coordinate is clamped before truncating", kKind_Ship, 1e30, -1e30, 1, -1, 20, 20, 0, 0},
    {"an infinite radius covers the whole map", kKind_Planet, 50, 50, INFINITY, -1, 0, 20, 0, 20},
    {"a mine is recorded by its trigger radius", kKind_Mine, 50, 50, 1, 10, 7, 13, 7, 13},
};

class GridCover : public ::testing::TestWithParam<CoverCase> {};

// For the planet at 50 with radius 2: trunc(48 / 5) - 1 = 8 and trunc(52 / 5) + 1 = 11, so columns
// and rows 8 ... 11 hold its id and every other cell holds 0.
TEST_P(GridCover, RecordsTheObjectInExactlyItsCells) {
    const CoverCase& c = GetParam();
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    TTest_Object* object = Add_Object(list, c.kind, 0, 0, c.radius);
    object->Set_Position(static_cast<float>(c.x), static_cast<float>(c.y), 0);
    // Set from the case on every run, so a stale grid radius cannot carry over.
    object->grid_radius = c.grid_radius;
    list.Rebuild_Grid();
    for (int32_t column = 0; column <= 20; ++column) {
        for (int32_t row = 0; row <= 20; ++row) {
            const bool inside = column >= c.first_column && column <= c.last_column && row >= c.first_row &&
                                row <= c.last_row;
            // A lone object never needs an overflow slot, so each covered cell holds its id
            // directly.
            EXPECT_EQ(list.Grid().Cell_Value(column, row), inside ? object->Get_Id() : 0)
                << c.name << " at column " << column << ", row " << row;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Cells, GridCover, ::testing::ValuesIn(kCovers), Row_Name());

TEST(CollisionGrid, OnlyPlanetsAsteroidsShipsStarsAndMinesAreRecorded) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    // Ids follow the order of adding, so each object's id equals its kind, and only the five
    // listed kinds may appear in cell (10, 10).
    for (uint8_t kind = 1; kind <= kLast_Space_Object_Kind; ++kind) {
        Add_Object(list, kind, 50, 50, 1);  // id = kind
    }
    list.Rebuild_Grid();
    EXPECT_EQ(Cell_Ids(list, 10, 10),
              (std::set<uint16_t>{kKind_Planet, kKind_Asteroid, kKind_Ship, kKind_Star, kKind_Mine}));
}

TEST(CollisionGrid, TwoShipsWithinACellShareItAndABoltBetweenThemFindsBoth) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    Add_Object(list, kKind_Ship, 50, 50, 1);  // columns 8 ... 11, rows 8 ... 11
    Add_Object(list, kKind_Ship, 53, 50, 1);  // columns 9 ... 11, rows 8 ... 11
    // The bolt is not recorded itself, but Hit_Candidates is expected to find both ships through
    // the cells it covers.
    TTest_Object* bolt = Add_Object(list, kKind_Bolt, 51.5f, 50, 0.5);
    list.Rebuild_Grid();
    // The ships overlap in columns 9 ... 11 and rows 8 ... 11, 3 x 4 = 12 shared cells, each
    // taking one overflow slot.
    EXPECT_EQ(list.Grid().Overflow_Slots_Used(), 3 * 4);
    EXPECT_GT(list.Grid().Cell_Value(10, 10), TCollision_Grid::kOverflow_Base);
    EXPECT_EQ(Cell_Ids(list, 10, 10), (std::set<uint16_t>{1, 2}));
    // Column 8 belongs to ship 1 alone, since ship 2 starts at trunc(52 / 5) - 1 = 9.
    EXPECT_EQ(Cell_Ids(list, 8, 10), (std::set<uint16_t>{1}));
    EXPECT_EQ(Ids_Of(list.Hit_Candidates(*bolt)), (std::vector<uint16_t>{1, 2}));
}

TEST(CollisionGrid, AnEleventhObjectInACellIsNotRecordedThere) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    for (int i = 0; i < 11; ++i) {
        Add_Object(list, kKind_Asteroid, 50, 50, 1);
    }
    list.Rebuild_Grid();
    // All eleven cover columns and rows 8 ... 11; each of those cells keeps ids 1 to 10 and drops
    // 11.
    const std::set<uint16_t> first_ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int32_t column = 8; column <= 11; ++column) {
        for (int32_t row = 8; row <= 11; ++row) {
            EXPECT_EQ(Cell_Ids(list, column, row), first_ten) << column << ", " << row;
        }
    }
}

TEST(CollisionGrid, WhenAll5000OverflowSlotsAreUsedCrowdedCellsKeepTheirFirstId) {
    // 600 pairs of ships, each pair alone in its 3 x 3 cells: 5400 crowded cells, more than the 5000
    // overflow slots. Pair k has ids 2k + 1 and 2k + 2 and covers columns 3k ... 3k + 2, rows 9 ... 11.
    TSpace_Object_List list;
    // 9000 units give columns 0 ... 1800, room for 600 pairs three columns apart.
    ASSERT_TRUE(list.Setup_Map(9000, 100));
    for (int k = 0; k < 600; ++k) {
        // 7.5 + 15k lies in column trunc(1.5 + 3k) = 3k + 1; with radius 0 the pair covers 3k ...
        // 3k + 2, and 52.5 gives rows 9 ... 11.
        const float x = 7.5f + 15.0f * static_cast<float>(k);
        Add_Object(list, kKind_Ship, x, 52.5f, 0);
        Add_Object(list, kKind_Ship, x, 52.5f, 0);
    }
    list.Rebuild_Grid();
    // 600 pairs x 9 cells = 5400 crowded cells, but the count stops at 5000 slots.
    EXPECT_EQ(list.Grid().Overflow_Slots_Used(), 5000);
    EXPECT_EQ(Cell_Ids(list, 0, 9), (std::set<uint16_t>{1, 2}));
    // Pair 555 fills slots 4996 ... 5000 with its first five cells (columns outer, rows inner).
    EXPECT_EQ(Cell_Ids(list, 1666, 10), (std::set<uint16_t>{1111, 1112}));
    EXPECT_EQ(Cell_Ids(list, 1666, 11), (std::set<uint16_t>{1111}));
    // Pair 599 comes after the slots ran out, so column 1798 keeps only its first id, 1199.
    EXPECT_EQ(Cell_Ids(list, 3 * 599 + 1, 10), (std::set<uint16_t>{1199}));
}

TEST(CollisionGrid, RebuildForgetsOldPositionsAndOverflowSlots) {
    DebugSwitches switches;
    TSpace_Object_List list;
    list.Set_Debug_Switches(&switches);
    ASSERT_TRUE(list.Setup_Map(100, 100));
    TTest_Object* a = Add_Object(list, kKind_Planet, 50, 50, 1);
    Add_Object(list, kKind_Planet, 50, 50, 1);
    list.Rebuild_Grid();
    // A search mark of 2 on cell (3, 3), to see whether the next rebuild clears it.
    list.Grid().Set_Search_Mark(3, 3, 2);
    a->Set_Position(90, 90, 0);
    list.Rebuild_Grid();
    // With a moved away, no cell is shared, so no overflow slots stay in use.
    EXPECT_EQ(list.Grid().Overflow_Slots_Used(), 0);
    EXPECT_EQ(Cell_Ids(list, 10, 10), (std::set<uint16_t>{2}));
    EXPECT_EQ(Cell_Ids(list, 18, 18), (std::set<uint16_t>{1}));
    EXPECT_EQ(list.Grid().Search_Mark(3, 3), 2) << "marks stay unless the grid debug switch is on";
    // With the collisiongrid switch on, a rebuild also clears the search marks.
    switches.collisiongrid = true;
    list.Rebuild_Grid();
    EXPECT_EQ(list.Grid().Search_Mark(3, 3), 0);
}

TEST(CollisionGrid, ManyObjectsOnALargeMapAreClearedCompletely) {
    // More filled cells than the clear remembers: the next rebuild must still empty every one.
    TSpace_Object_List list;
    // 4000 / 5 = 800, so columns and rows run 0 ... 800.
    ASSERT_TRUE(list.Setup_Map(4000, 4000));
    // 8000 objects alone in their 3 x 3 cells: 72000 filled cells.
    std::vector<TTest_Object*> objects;
    for (int i = 0; i < 8000; ++i) {
        // 260 objects per row in 15-unit steps, each alone in its own 3 x 3 block; 8000 objects
        // fill 31 rows of blocks.
        objects.push_back(Add_Object(list, kKind_Asteroid, static_cast<float>(i % 260) * 15.0f + 7.5f,
                                     static_cast<float>(i / 260) * 15.0f + 7.5f, 0));
    }
    list.Rebuild_Grid();
    for (TTest_Object* object : objects) {
        // Every object moves to one spot, so all 72000 old cells must be emptied by the next
        // rebuild.
        object->Set_Position(3900, 3900, 0);
    }
    list.Rebuild_Grid();
    EXPECT_EQ(list.Grid().Cell_Value(0, 0), 0);
    EXPECT_EQ(list.Grid().Cell_Value(200, 10), 0);
    // 3900 / 5 = 780; of the 8000 ids only ten fit in the shared cell.
    EXPECT_EQ(Cell_Ids(list, 780, 780).size(), 10u);
}

// --- Map extent ---

class RecordingLight : public LightSink {
public:
    // Each call is kept in order, so a test can check where each accepted map put the scene light.
    void Move_Scene_Light(const TVector& position) override { moves.push_back(position); }
    std::vector<TVector> moves;
};

struct ExtentCase {
    const char* name;
    int32_t width, height;
    bool valid;
    int32_t columns, rows;
    friend void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }
};

// Columns and Rows report the highest index, width / 5 truncated: 1000 gives 200, 20475 gives
// 4095, and 20480 would give 4096, which is refused.
const ExtentCase kExtents[] = {
    {"the default 1000 x 1000 map", 1000, 1000, true, 200, 200},
    {"a one-unit map has one cell", 1, 1, true, 0, 0},
    {"zero width is refused", 0, 1000, false, 0, 0},
    {"negative height is refused", 1000, -5, false, 0, 0},
    {"exactly 4096 x 4096 cells is allowed", 20475, 20475, true, 4095, 4095},
    {"one column more is refused", 20480, 20475, false, 0, 0},
    {"a thin map with a huge height is refused", 1, 2147483647, false, 0, 0},
    {"the largest integers are refused", 2147483647, 2147483647, false, 0, 0},
};

class MapExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(MapExtent, SetupMapChecksTheExtentBeforeAllocating) {
    const ExtentCase& c = GetParam();
    RecordingLight light;
    TSpace_Object_List list;
    list.Set_Light_Sink(&light);
    // The refused extents must leave this 50 x 60 map (Columns 10) and its single light move
    // unchanged.
    ASSERT_TRUE(list.Setup_Map(50, 60));
    EXPECT_EQ(list.Setup_Map(c.width, c.height), c.valid) << c.name;
    if (c.valid) {
        EXPECT_EQ(list.Grid().Columns(), c.columns) << c.name;
        EXPECT_EQ(list.Grid().Rows(), c.rows) << c.name;
        EXPECT_EQ(list.Map_Width(), c.width) << c.name;
        ASSERT_EQ(light.moves.size(), 2u);
        // The second move goes to the new map's centre, half the width and half the height.
        EXPECT_EQ(light.moves[1],
                  (TVector{static_cast<float>(c.width) / 2, static_cast<float>(c.height) / 2, 0}));
    } else {
        EXPECT_EQ(list.Map_Width(), 50) << c.name << ": a refused extent changes nothing";
        EXPECT_EQ(list.Grid().Columns(), 10) << c.name;
        EXPECT_EQ(light.moves.size(), 1u) << c.name;
    }
}
INSTANTIATE_TEST_SUITE_P(Extents, MapExtent, ::testing::ValuesIn(kExtents), Row_Name());

TEST(CollisionGrid, ClampCellKeepsIndicesOnTheGrid) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    struct {
        int32_t column, row, want_column, want_row;
    } const cases[] = {{-5, 3, 0, 3}, {25, 30, 20, 20}, {7, -1, 7, 0}, {20, 20, 20, 20}};
    for (const auto& c : cases) {
        int32_t column = c.column;
        int32_t row = c.row;
        list.Clamp_Cell(column, row);
        EXPECT_EQ(column, c.want_column);
        EXPECT_EQ(row, c.want_row);
    }
}

// --- Cell_Blocked ---

struct BlockedCase {
    const char* name;
    int32_t column, row;
    uint16_t ignored_a, ignored_b;
    bool want;
    friend void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }
};

// Ids 1 and 2 share cell (10, 10) through an overflow slot; id 3 alone covers columns and rows 1 ... 3;
// id 4 covers columns and rows 18 ... 20.
const BlockedCase kBlocked[] = {
    {"an empty cell is free", 0, 19, 0, 0, false},
    {"a single id blocks", 2, 2, 0, 0, true},
    {"a single ignored id does not block", 2, 2, 3, 0, false},
    {"the second ignored id counts too", 2, 2, 9, 3, false},
    {"an overflow cell with both ids ignored is free", 10, 10, 1, 2, false},
    {"an overflow cell with one id not ignored blocks", 10, 10, 1, 0, true},
    {"an overflow cell with no ids ignored blocks", 10, 10, 0, 0, true},
    {"a cell beyond the grid is clamped to the border", 25, 25, 0, 0, true},
    {"a cell before the grid is clamped to the border", -3, -3, 0, 0, false},
};

class CellBlocked : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(CellBlocked, DecodesOverflowCellsAndIgnoresTheGivenIds) {
    const BlockedCase& c = GetParam();
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    Add_Object(list, kKind_Planet, 50, 50, 1);
    Add_Object(list, kKind_Planet, 53, 50, 1);
    // Ship 3 at 12.5 with radius 0 covers 1 ... 3; ship 4 at 99 with radius 1 covers trunc(98 / 5)
    // - 1 = 18 up to 21, which is clamped to 20.
    Add_Object(list, kKind_Ship, 12.5f, 12.5f, 0);
    Add_Object(list, kKind_Ship, 99, 99, 1);
    list.Rebuild_Grid();
    // A cell is blocked when any id recorded there is not one of the two ignored ids; since ids
    // start at 1, passing 0 ignores nothing.
    EXPECT_EQ(list.Cell_Blocked(c.column, c.row, c.ignored_a, c.ignored_b), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Cells, CellBlocked, ::testing::ValuesIn(kBlocked), Row_Name());

}  // namespace
