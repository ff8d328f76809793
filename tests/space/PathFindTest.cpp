#include "tests/support/TestObjects.h"

#include "platform/Random.h"
#include "space/PathFind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

void PrintTo(const TGrid_Cell& cell, std::ostream* out) {
    *out << "(" << cell.column << ", " << cell.row << ")";
}

namespace {

constexpr uint16_t kShip = 5;
constexpr uint16_t kObstacle = 100;
constexpr uint16_t kCarrier = 9;

// Builds a grid from a picture: one character per cell, the first line is row 0, the first character
// of a line column 0 (so cell (c, r) covers x 5c ... 5c + 5, y 5r ... 5r + 5).
//   .  empty                   #  an obstacle (a planet's cells)
//   S  the ship's own cell     s  the ship's cell inside an obstacle (both ids: a crowded cell)
//   G  the goal cell, empty    g  the goal cell inside an obstacle
//   c  the carrier's cells
void Draw(TCollision_Grid& grid, const std::vector<std::string>& picture) {
    const int32_t columns = static_cast<int32_t>(picture.front().size()) - 1;
    const int32_t rows = static_cast<int32_t>(picture.size()) - 1;
    ASSERT_TRUE(grid.Setup(columns * TCollision_Grid::kCell_Size, rows * TCollision_Grid::kCell_Size));
    ASSERT_EQ(grid.Columns(), columns);
    ASSERT_EQ(grid.Rows(), rows);
    for (int32_t row = 0; row <= rows; ++row) {
        ASSERT_EQ(picture[static_cast<size_t>(row)].size(), picture.front().size()) << "row " << row;
        for (int32_t column = 0; column <= columns; ++column) {
            switch (picture[static_cast<size_t>(row)][static_cast<size_t>(column)]) {
            case '#':
            case 'g':
                grid.Insert_Cell(kObstacle, column, row);
                break;
            case 'S':
                grid.Insert_Cell(kShip, column, row);
                break;
            case 's':
                grid.Insert_Cell(kObstacle, column, row);
                grid.Insert_Cell(kShip, column, row);
                break;
            case 'c':
                grid.Insert_Cell(kCarrier, column, row);
                break;
            default:
                break;
            }
        }
    }
}

// The picture character of the cell a point lies in.
char Picture_At(const std::vector<std::string>& picture, TMap_Point point) {
    const auto column = static_cast<size_t>(point.x / TCollision_Grid::kCell_Size);
    const auto row = static_cast<size_t>(point.y / TCollision_Grid::kCell_Size);
    return picture.at(row).at(column);
}

// --- Next_Waypoint on hand-drawn grids ---

struct WaypointCase {
    const char* name;
    std::vector<std::string> picture;
    TMap_Point position;
    TMap_Point destination;
    TMap_Point current;
    uint16_t ignored;
    TMap_Point want;
    std::vector<TGrid_Cell> want_path;  // end cell first
    int32_t want_expansions;
    friend void PrintTo(const WaypointCase& c, std::ostream* os) { *os << c.name; }
};

// Each expected path was found by stepping the search by hand: the start costs g = 1; a step costs
// 1, plus 3 unless it goes straight on, plus 10000 into a blocked cell; h is the straight distance to
// the goal in cells; the open list is taken from its front, a new node goes before the first node of
// strictly greater f. The waypoint is the first path cell, counted from the ship, two or more cells
// from the ship's cell, at the ship's offset within its own cell.
// clang-format off
const WaypointCase kWaypoints[] = {
    {"destination in the ship's own cell is flown to even when walled in",
     {"###",
      "#S#",
      "###"},
     {7, 7}, {8, 9}, {8, 9}, 0, {8, 9}, {}, 0},
    {"a free straight corridor gives the destination however far, next to a wall",
     {"S.............................G",
      "###############################"},
     {2.5, 2.5}, {152, 3}, {152, 3}, 0, {152, 3}, {}, 0},
    // From (1,1) the open list after the start is (2,0) and (2,2) at f = 5 + sqrt 2, then the rest; the
    // older (2,0) is expanded first and reaches the goal with f = 9, which (2,2) does not improve.
    {"a single blocked cell is passed over the top, the older of two equal nodes",
     {".....",
      ".S#G.",
      "....."},
     {6, 8}, {19, 6}, {19, 6}, 0, {16, 8}, {{3, 1}, {2, 0}}, 9},
    // Right along row 2 ((2,2) turns, (3,2) and (4,2) go straight), up through the gap (3,1), then left
    // along row 0: (2,0) reaches the goal with g = 17.
    {"a wall with a gap: the path goes through the gap",
     {".G...",
      "###.#",
      ".S..."},
     {7, 13}, {8, 1}, {8, 1}, 0, {17, 8}, {{1, 0}, {2, 0}, {3, 1}, {2, 2}}, 10},
    // Every cell is expanded and the goal at column 6 is never reached; the closed cell nearest it is
    // (3,0) (h = 3), reached straight along row 0.
    {"an unreachable goal off the map leads toward the nearest cell examined",
     {"S..#",
      "...#"},
     {1, 4}, {32.5, 2.5}, {32.5, 2.5}, 0, {11, 4}, {{3, 0}, {2, 0}, {1, 0}}, 8},
    // The ship is in border cell (0,0), 50 units off the map: its offset there counts as 0, not -50.
    {"a ship off the map keeps its waypoint inside the map",
     {"S..#",
      "...#"},
     {-50, 4}, {32.5, 2.5}, {32.5, 2.5}, 0, {10, 4}, {{3, 0}, {2, 0}, {1, 0}}, 8},
    // All eight neighbours of the start are blocked; (2,1) is nearest the goal, then straight on.
    {"a ship inside an obstacle finds its way out toward the goal",
     {"###...",
      "#s#..G",
      "###..."},
     {8, 6}, {27, 8}, {27, 8}, 0, {18, 6}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}, 5},
    {"a goal inside an obstacle is approached straight on",
     {"...###",
      "S..#g#",
      "...###"},
     {2, 9}, {22, 7}, {22, 7}, 0, {12, 9}, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}, 13},
    {"a path whose cells all lie next to the ship keeps the current waypoint",
     {"....",
      ".Sg.",
      "...."},
     {7, 7}, {12, 7}, {33, 44}, 0, {33, 44}, {{2, 1}}, 12},
    {"a fighter returning to its carrier flies through the carrier's cells",
     {"S.ccc.G",
      "......."},
     {2.5, 2.5}, {32.5, 2.5}, {32.5, 2.5}, kCarrier, {32.5, 2.5}, {}, 0},
};
// clang-format on

class NextWaypoint : public ::testing::TestWithParam<WaypointCase> {};

TEST_P(NextWaypoint, FollowsTheDocumentedSearch) {
    const WaypointCase& c = GetParam();
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw(grid, c.picture));
    if (c.position.x >= 0) {
        ASSERT_NE(std::string("Ss").find(Picture_At(c.picture, c.position)), std::string::npos)
            << "the picture's S is where the ship is";
    }
    TPath_Finder finder;
    const TMap_Point got = finder.Next_Waypoint(grid, kShip, c.ignored, c.current, c.destination, c.position);
    EXPECT_DOUBLE_EQ(got.x, c.want.x) << c.name;
    EXPECT_DOUBLE_EQ(got.y, c.want.y) << c.name;
    EXPECT_EQ(finder.Path(), c.want_path) << c.name;
    EXPECT_EQ(finder.Expansions(), c.want_expansions) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Grids, NextWaypoint, ::testing::ValuesIn(kWaypoints), Row_Name());

TEST(PathFind, WithoutTheIgnoredIdTheCarrierBlocksTheCorridor) {
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw(grid, {"S.ccc.G", "......."}));
    TPath_Finder finder;
    EXPECT_FALSE(finder.Corridor_Clear(grid, {0, 0}, {6, 0}, kShip, 0));
    EXPECT_TRUE(finder.Corridor_Clear(grid, {0, 0}, {6, 0}, kShip, kCarrier));
}

TEST(PathFind, ACrowdedCellWithTheShipAndItsCarrierBlocksOnlyWithoutTheIgnoredId) {
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw(grid, {"S.c.G", "....."}));
    grid.Insert_Cell(kShip, 2, 0);  // the ship overlaps its carrier: a crowded cell of both ids
    TPath_Finder finder;
    EXPECT_FALSE(finder.Corridor_Clear(grid, {0, 0}, {4, 0}, kShip, 0));
    EXPECT_TRUE(finder.Corridor_Clear(grid, {0, 0}, {4, 0}, kShip, kCarrier));
}

TEST(PathFind, ADiagonalCorridorChecksTheCellsItsCornersTouch) {
    // From (0,0) to (3,3) the walking point moves by (0.707, 0.707): at (0.71, 0.71) its corners touch
    // (0,0), (1,0), (0,1) and (1,1), so an obstacle at (1,0) beside the diagonal blocks it.
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw(grid, {"S#..", "....", "....", "...G"}));
    TPath_Finder finder;
    EXPECT_FALSE(finder.Corridor_Clear(grid, {0, 0}, {3, 3}, kShip, 0));
    EXPECT_EQ(grid.Search_Mark(1, 0), TPath_Finder::kMark_Corridor);
    ASSERT_NO_FATAL_FAILURE(Draw(grid, {"S..#", "....", "....", "#..G"}));
    EXPECT_TRUE(finder.Corridor_Clear(grid, {0, 0}, {3, 3}, kShip, 0));
}

TEST(PathFind, UpdatedNodesKeepTheirPlaceInTheOpenList) {
    // Open 5 x 3 grid from (0,1) to (4,0). (2,1) is first reached by a turn from (1,0) (f = 9 + sqrt 5)
    // and placed after (2,0) (f = 11); (1,1) then reaches it straight on (f = 6 + sqrt 5), and it is
    // updated where it stands. So (2,0) is expanded before it, goes on straight to (3,0) and (4,0),
    // and the goal's parent is (3,0). Moving (2,1) to the front would have led along row 1 instead.
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw(grid, {".....", ".....", "....."}));
    TPath_Finder finder;
    EXPECT_TRUE(finder.Find_Path(grid, {0, 1}, {4, 0}, kShip, 0));
    EXPECT_EQ(finder.Path(), (std::vector<TGrid_Cell>{{4, 0}, {3, 0}, {2, 0}, {1, 0}}));
    EXPECT_EQ(finder.Expansions(), 10);
}

TEST(PathFind, TheSearchMarksTheCorridorAndThePathForTheGridDisplay) {
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw(grid, {".G...", "###.#", ".S..."}));
    TPath_Finder finder;
    finder.Next_Waypoint(grid, kShip, 0, {8, 1}, {8, 1}, {7, 13});
    // The corridor looked at (1,2) and met the wall at (1,1); the path is (1,0) (2,0) (3,1) (2,2).
    const char* want[] = {".11..", ".2.1.", ".21.."};
    for (int32_t row = 0; row <= 2; ++row) {
        for (int32_t column = 0; column <= 4; ++column) {
            const char mark = want[row][column];
            EXPECT_EQ(grid.Search_Mark(column, row), mark == '.' ? 0 : mark - '0') << column << ", " << row;
        }
    }
}

TEST(PathFind, AStartWithNoWayOutReturnsThePosition) {
    // A one-cell map: the start has no neighbours, so the search ends at the start itself.
    TCollision_Grid grid;
    ASSERT_TRUE(grid.Setup(4, 4));
    grid.Insert_Cell(kObstacle, 0, 0);
    TPath_Finder finder;
    const TMap_Point got = finder.Next_Waypoint(grid, kShip, 0, {1, 1}, {30, 30}, {2, 3});
    EXPECT_DOUBLE_EQ(got.x, 2);
    EXPECT_DOUBLE_EQ(got.y, 3);
    EXPECT_TRUE(finder.Path().empty());
}

TEST(PathFind, BadNumbersNeverReachTheSearch) {
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw(grid, {"S..", "..."}));
    TPath_Finder finder;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An undefined current waypoint counts as the destination.
    TMap_Point got = finder.Next_Waypoint(grid, kShip, 0, {nan, nan}, {12, 3}, {nan, 1});
    EXPECT_DOUBLE_EQ(got.x, 12);
    EXPECT_DOUBLE_EQ(got.y, 3);
    got = finder.Next_Waypoint(grid, kShip, 0, {4, 4}, {INFINITY, 3}, {1, 1});
    EXPECT_DOUBLE_EQ(got.x, 4);
    EXPECT_DOUBLE_EQ(got.y, 4);
    // A destination astronomically far off the map: the corridor stays on the border cells.
    got = finder.Next_Waypoint(grid, kShip, 0, {4, 4}, {1e300, -1e300}, {1, 1});
    EXPECT_DOUBLE_EQ(got.x, 1e300);
    EXPECT_DOUBLE_EQ(got.y, -1e300);
    // No map: nothing to go around.
    TCollision_Grid no_map;
    got = finder.Next_Waypoint(no_map, kShip, 0, {4, 4}, {9, 9}, {1, 1});
    EXPECT_DOUBLE_EQ(got.x, 9);
}

// --- Bounded work ---

// A maze on a square grid of this many cells a side (odd): rooms at odd columns and rows, walls
// everywhere else, opened by a depth-first walk with a fixed seed.
void Draw_Maze(TCollision_Grid& grid, int32_t side, uint64_t seed) {
    ASSERT_TRUE(
        grid.Setup((side - 1) * TCollision_Grid::kCell_Size, (side - 1) * TCollision_Grid::kCell_Size));
    std::vector<uint8_t> open(static_cast<size_t>(side) * side, 0);
    auto at = [&](int32_t c, int32_t r) -> uint8_t& { return open[static_cast<size_t>(r) * side + c]; };
    TRandom_Generator random(seed);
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
    for (int32_t r = 0; r < side; ++r) {
        for (int32_t c = 0; c < side; ++c) {
            if (at(c, r) == 0) {
                grid.Insert_Cell(kObstacle, c, r);
            }
        }
    }
}

TEST(PathFind, AQueryInABigMazeStopsWithinItsLimits) {
    TCollision_Grid grid;
    ASSERT_NO_FATAL_FAILURE(Draw_Maze(grid, 255, 7));
    TPath_Finder finder;
    const TMap_Point ship{7.5, 7.5};        // room (1,1)
    const TMap_Point goal{1267.5, 1267.5};  // room (253,253)
    const TMap_Point got = finder.Next_Waypoint(grid, kShip, 0, goal, goal, ship);
    EXPECT_EQ(finder.Expansions(), TPath_Finder::kMax_Expansions);
    EXPECT_LE(finder.Corridor_Steps(), TPath_Finder::kMax_Corridor_Steps);
    ASSERT_FALSE(finder.Path().empty());
    EXPECT_LE(finder.Path().size(), TPath_Finder::kMax_Path_Cells);
    // The waypoint is on the path found, at the ship's offset in its cell.
    const TGrid_Cell cell{static_cast<int32_t>(got.x / 5), static_cast<int32_t>(got.y / 5)};
    EXPECT_NE(std::find(finder.Path().begin(), finder.Path().end(), cell), finder.Path().end());
    EXPECT_DOUBLE_EQ(got.x - cell.column * 5, 2.5);
    EXPECT_DOUBLE_EQ(got.y - cell.row * 5, 2.5);
    // Asked again the same question, the same answer.
    const TMap_Point again = finder.Next_Waypoint(grid, kShip, 0, goal, goal, ship);
    EXPECT_DOUBLE_EQ(again.x, got.x);
    EXPECT_DOUBLE_EQ(again.y, got.y);
}

TEST(PathFind, AFreeCorridorLongerThan200StepsCountsAsClear) {
    // Along row 0 of a 300-column map, an obstacle at column 250 lies beyond the 200 steps followed.
    TCollision_Grid grid;
    ASSERT_TRUE(grid.Setup(299 * 5, 5));
    grid.Insert_Cell(kObstacle, 250, 0);
    TPath_Finder finder;
    EXPECT_TRUE(finder.Corridor_Clear(grid, {0, 0}, {290, 0}, kShip, 0));
    EXPECT_EQ(finder.Corridor_Steps(), 200);
    EXPECT_EQ(grid.Search_Mark(200, 0), TPath_Finder::kMark_Corridor);
    EXPECT_EQ(grid.Search_Mark(201, 0), 0);
    grid.Insert_Cell(kObstacle, 200, 0);
    EXPECT_FALSE(finder.Corridor_Clear(grid, {0, 0}, {290, 0}, kShip, 0));
}

// --- Through the object list ---

TEST(PathFind, TheObjectListSteersAShipAroundAPlanet) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    TTest_Object* ship = Add_Object(list, kKind_Ship, 22.5f, 52.5f, 0);  // cell (4,10), own cells 3 ... 5
    Add_Object(list, kKind_Planet, 52.5f, 52.5f, 2);                     // cells 9 ... 11
    list.Rebuild_Grid();
    const TMap_Point destination{82.5, 52.5};
    const TMap_Point got =
        list.Next_Waypoint(ship->Get_Id(), 0, destination, destination, TMap_Point{22.5, 52.5});
    ASSERT_FALSE(got.x == destination.x && got.y == destination.y) << "the planet is in the way";
    const int32_t column = static_cast<int32_t>(got.x / 5);
    const int32_t row = static_cast<int32_t>(got.y / 5);
    EXPECT_FALSE(list.Cell_Blocked(column, row, 0, ship->Get_Id()));
    EXPECT_GE(std::max(std::abs(column - 4), std::abs(row - 10)), 2);
    EXPECT_DOUBLE_EQ(got.x - column * 5, 2.5);
    EXPECT_DOUBLE_EQ(got.y - row * 5, 2.5);
    EXPECT_EQ(list.Grid().Search_Mark(column, row), TPath_Finder::kMark_Path);
}

TEST(PathFind, TheObjectListLetsAFighterThroughItsCarrier) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    TTest_Object* fighter = Add_Object(list, kKind_Ship, 22.5f, 52.5f, 0);
    TTest_Object* carrier = Add_Object(list, kKind_Ship, 52.5f, 52.5f, 3);
    list.Rebuild_Grid();
    const TMap_Point destination{82.5, 52.5};
    const TMap_Point got = list.Next_Waypoint(fighter->Get_Id(), carrier->Get_Id(), destination, destination,
                                              TMap_Point{22.5, 52.5});
    EXPECT_DOUBLE_EQ(got.x, 82.5);
    EXPECT_DOUBLE_EQ(got.y, 52.5);
}

// --- The search against a plain reference ---

// The grid search written out as plainly as it reads: the open list a sequence searched from its
// front, the closed list searched node by node. The path finder keeps faster structures; on every
// grid both must give the same path after the same number of expansions.
struct RefNode {
    int32_t column;
    int32_t row;
    int32_t parent;  // -1 for the start
    double f;
    double g;
    double h;
};

struct RefResult {
    bool found = false;
    std::vector<TGrid_Cell> path;
    int32_t expansions = 0;
};

double Ref_Distance(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    const double dc = c1 - c2;
    const double dr = r1 - r2;
    return std::sqrt(dc * dc + dr * dr);
}

bool Ref_Blocked(const TCollision_Grid& grid, int32_t column, int32_t row, uint16_t ship, uint16_t ignored) {
    if (ignored != 0) {
        return grid.Cell_Blocked(column, row, ignored, ship);
    }
    const uint16_t value = grid.Cell_Value(column, row);
    return value != 0 && value != ship;
}

RefResult Reference_Search(const TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship,
                           uint16_t ignored) {
    std::vector<RefNode> nodes;
    std::vector<int32_t> open;    // front first
    std::vector<int32_t> closed;  // in the order closed
    auto find_in = [&](const std::vector<int32_t>& list, int32_t column, int32_t row) {
        for (int32_t index : list) {
            if (nodes[static_cast<size_t>(index)].column == column &&
                nodes[static_cast<size_t>(index)].row == row) {
                return index;
            }
        }
        return -1;
    };
    auto insert_open = [&](int32_t index) {
        auto place = std::find_if(open.begin(), open.end(), [&](int32_t other) {
            return nodes[static_cast<size_t>(other)].f > nodes[static_cast<size_t>(index)].f;
        });
        open.insert(place, index);
    };
    const double start_h = Ref_Distance(start.column, start.row, goal.column, goal.row);
    nodes.push_back({start.column, start.row, -1, 1.0 + start_h, 1.0, start_h});
    open.push_back(0);

    RefResult result;
    int32_t end = -1;
    while (result.expansions < 99 && !open.empty()) {
        const int32_t n = open.front();
        open.erase(open.begin());
        ++result.expansions;
        closed.push_back(n);
        const RefNode current = nodes[static_cast<size_t>(n)];
        if (current.column == goal.column && current.row == goal.row) {
            end = n;
            break;
        }
        for (int32_t column = current.column - 1; column <= current.column + 1; ++column) {
            for (int32_t row = current.row - 1; row <= current.row + 1; ++row) {
                if ((column == current.column && row == current.row) || column < 0 || row < 0 ||
                    column > grid.Columns() || row > grid.Rows() || find_in(closed, column, row) >= 0) {
                    continue;
                }
                double step = Ref_Blocked(grid, column, row, ship, ignored) ? 10000.0 : 0.0;
                const bool straight =
                    current.parent >= 0 &&
                    column == 2 * current.column - nodes[static_cast<size_t>(current.parent)].column &&
                    row == 2 * current.row - nodes[static_cast<size_t>(current.parent)].row;
                if (!straight) {
                    step += 3.0;
                }
                const double g = step + current.g + 1.0;
                const double h = Ref_Distance(column, row, goal.column, goal.row);
                const int32_t existing = find_in(open, column, row);
                if (existing < 0) {
                    nodes.push_back({column, row, n, g + h, g, h});
                    insert_open(static_cast<int32_t>(nodes.size()) - 1);
                } else if (g + h < nodes[static_cast<size_t>(existing)].f) {
                    nodes[static_cast<size_t>(existing)] = {column, row, n, g + h, g, h};
                }
            }
        }
    }
    if (end < 0) {
        double best = 9999999;
        for (int32_t index : closed) {
            if (nodes[static_cast<size_t>(index)].h < best) {
                best = nodes[static_cast<size_t>(index)].h;
                end = index;
            }
        }
    }
    for (int32_t n = end; nodes[static_cast<size_t>(n)].parent >= 0 && result.path.size() < 100;) {
        result.path.push_back({nodes[static_cast<size_t>(n)].column, nodes[static_cast<size_t>(n)].row});
        n = nodes[static_cast<size_t>(n)].parent;
        if (n == 0) {
            result.found = true;
            break;
        }
    }
    if (!result.found) {
        result.path.clear();
    }
    return result;
}

TEST(PathFind, TheSearchMatchesAPlainReferenceOnRandomGrids) {
    TRandom_Generator random(20261212);
    TPath_Finder finder;  // one finder for every query, as a ship's list keeps one
    int32_t full_searches = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        // Maps from a single cell to 70 x 70 cells, from empty to mostly filled, some of the obstacles
        // crowded cells, with the ship's own and its carrier's cells among them.
        const auto columns = static_cast<int32_t>(random.Next_Below(70));
        const auto rows = static_cast<int32_t>(random.Next_Below(70));
        TCollision_Grid grid;
        ASSERT_TRUE(grid.Setup(columns * 5 + 1, rows * 5 + 1));
        const double density = random.Next_Unit() * 0.6;
        for (int32_t column = 0; column <= grid.Columns(); ++column) {
            for (int32_t row = 0; row <= grid.Rows(); ++row) {
                if (random.Next_Unit() < density) {
                    const uint32_t kind = random.Next_Below(10);
                    grid.Insert_Cell(kind < 7 ? kObstacle : kind < 8 ? kShip : kCarrier, column, row);
                    if (random.Next_Below(8) == 0) {
                        grid.Insert_Cell(kind < 4 ? kShip : kCarrier, column, row);
                    }
                }
            }
        }
        auto any_cell = [&](int32_t limit, int32_t beyond) {
            return static_cast<int32_t>(random.Next_Below(static_cast<uint32_t>(limit + 1 + 2 * beyond))) -
                   beyond;
        };
        const TGrid_Cell start{any_cell(grid.Columns(), 0), any_cell(grid.Rows(), 0)};
        // Now and then a goal off the map, which the search can never reach.
        const int32_t beyond = random.Next_Below(6) == 0 ? 5 : 0;
        const TGrid_Cell goal{any_cell(grid.Columns(), beyond), any_cell(grid.Rows(), beyond)};
        const uint16_t ignored = random.Next_Below(3) == 0 ? kCarrier : 0;

        const RefResult want = Reference_Search(grid, start, goal, kShip, ignored);
        const bool got = finder.Find_Path(grid, start, goal, kShip, ignored);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(got, want.found);
        ASSERT_EQ(finder.Path(), want.path);
        ASSERT_EQ(finder.Expansions(), want.expansions);
        full_searches += want.expansions == 99 ? 1 : 0;
    }
    // The trials include many searches that ran to the limit, where the open list is longest.
    EXPECT_GT(full_searches, 100);
}

// --- Whole waypoint queries against a plain reference, on grids like the arena's ---

// The corridor test as plainly as it reads, marking the cells it looks at.
bool Reference_Corridor(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship,
                        uint16_t ignored, int32_t& steps) {
    steps = 0;
    const double distance = Ref_Distance(start.column, start.row, goal.column, goal.row);
    if (!(distance > 0)) {
        return true;
    }
    double cf = start.column;
    double rf = start.row;
    for (;;) {
        const double corners[4][2] = {{cf, rf}, {cf + 0.999, rf}, {cf, rf + 0.999}, {cf + 0.999, rf + 0.999}};
        for (const auto& corner : corners) {
            int32_t column = static_cast<int32_t>(std::trunc(corner[0]));
            int32_t row = static_cast<int32_t>(std::trunc(corner[1]));
            grid.Clamp_Cell(column, row);
            grid.Set_Search_Mark(column, row, TPath_Finder::kMark_Corridor);
            if (Ref_Blocked(grid, column, row, ship, ignored)) {
                return false;
            }
            if (column == goal.column && row == goal.row) {
                return true;
            }
        }
        if (steps >= 200) {
            return true;
        }
        ++steps;
        cf += (static_cast<double>(goal.column) - start.column) / distance;
        rf += (static_cast<double>(goal.row) - start.row) / distance;
    }
}

struct RefWaypoint {
    TMap_Point waypoint;
    RefResult search;
    int32_t corridor_steps = 0;
};

// A waypoint query as plainly as it reads, for a ship and a destination inside the map.
RefWaypoint Reference_Waypoint(TCollision_Grid& grid, uint16_t ship, uint16_t ignored, TMap_Point current,
                               TMap_Point destination, TMap_Point position) {
    RefWaypoint result;
    const TGrid_Cell start{grid.Column_Of(position.x), grid.Row_Of(position.y)};
    const TGrid_Cell goal{static_cast<int32_t>(std::trunc(destination.x / 5)),
                          static_cast<int32_t>(std::trunc(destination.y / 5))};
    const double ox = position.x - start.column * 5.0;
    const double oy = position.y - start.row * 5.0;
    if (Reference_Corridor(grid, start, goal, ship, ignored, result.corridor_steps)) {
        result.waypoint = destination;
        return result;
    }
    result.search = Reference_Search(grid, start, goal, ship, ignored);
    for (const TGrid_Cell& cell : result.search.path) {
        grid.Set_Search_Mark(cell.column, cell.row, TPath_Finder::kMark_Path);
    }
    result.waypoint = position;
    if (!result.search.found) {
        return result;
    }
    result.waypoint = current;
    for (auto cell = result.search.path.rbegin(); cell != result.search.path.rend(); ++cell) {
        if (std::max(std::abs(cell->column - start.column), std::abs(cell->row - start.row)) >= 2) {
            result.waypoint = {cell->column * 5.0 + ox, cell->row * 5.0 + oy};
            break;
        }
    }
    return result;
}

constexpr uint16_t kFirst_Arena_Ship = 1000;

// Ships scattered as the arena's grid records them: each fills its cell and the ring of cells around
// it, more for big ships, so crowds of ships make cells of many ids (and beyond ten ids a cell drops
// the rest). Now and then a planet much bigger than any ship.
std::vector<TMap_Point> Scatter_Ships(TCollision_Grid& grid, TRandom_Generator& random, int32_t ships,
                                      double spread) {
    std::vector<TMap_Point> at;
    const double side = (grid.Columns() + 1) * 5.0;
    const double centre = side / 2;
    for (int32_t i = 0; i < ships; ++i) {
        const TMap_Point point{centre + (random.Next_Unit() - 0.5) * side * spread,
                               centre + (random.Next_Unit() - 0.5) * side * spread};
        at.push_back(point);
        grid.Insert(static_cast<uint16_t>(kFirst_Arena_Ship + i), point.x, point.y, random.Next_Unit() * 6);
    }
    for (uint32_t planets = random.Next_Below(3); planets > 0; --planets) {
        grid.Insert(kObstacle, random.Next_Unit() * side, random.Next_Unit() * side,
                    10 + random.Next_Unit() * 30);
    }
    return at;
}

// Asks the finder and the plain reference the same waypoint question, each on its own copy of the
// grid, and checks that they agree on everything: the waypoint, the path, the counts and every search
// mark left behind. want is the reference's answer.
void Ask_Both(TPath_Finder& finder, TCollision_Grid& grid, uint16_t ship_id, uint16_t ignored,
              TMap_Point current, TMap_Point destination, TMap_Point position, RefWaypoint& want) {
    TCollision_Grid reference_grid = grid;
    want = Reference_Waypoint(reference_grid, ship_id, ignored, current, destination, position);
    const TMap_Point got = finder.Next_Waypoint(grid, ship_id, ignored, current, destination, position);
    ASSERT_EQ(got.x, want.waypoint.x);
    ASSERT_EQ(got.y, want.waypoint.y);
    ASSERT_EQ(finder.Path(), want.search.path);
    ASSERT_EQ(finder.Expansions(), want.search.expansions);
    ASSERT_EQ(finder.Corridor_Steps(), want.corridor_steps);
    int32_t marks_differ = 0;
    for (int32_t column = 0; column <= grid.Columns(); ++column) {
        for (int32_t row = 0; row <= grid.Rows(); ++row) {
            marks_differ += grid.Search_Mark(column, row) != reference_grid.Search_Mark(column, row);
        }
    }
    ASSERT_EQ(marks_differ, 0);
}

TEST(PathFind, WaypointQueriesMatchAPlainReferenceOnCrowdedGrids) {
    TRandom_Generator random(9);
    TPath_Finder finder;
    int32_t searched = 0;
    int32_t long_corridors = 0;
    for (int trial = 0; trial < 80; ++trial) {
        // From a tight knot of ships (crowded cells everywhere) to ships spread over the whole map.
        const auto side = static_cast<int32_t>(20 + random.Next_Below(140));
        const auto ships = static_cast<int32_t>(2 + random.Next_Below(120));
        const double spread = 0.1 + random.Next_Unit() * 0.9;
        TCollision_Grid grid;
        ASSERT_TRUE(grid.Setup(side * 5, side * 5));
        const std::vector<TMap_Point> at = Scatter_Ships(grid, random, ships, spread);
        for (int query = 0; query < 10; ++query) {
            // A ship heads for another ship's own cells (blocked to it), or for a point of the map, or
            // for a point far off it; a fighter going home may pass through its carrier, which is
            // often the ship it heads for.
            const auto ship = static_cast<int32_t>(random.Next_Below(static_cast<uint32_t>(ships)));
            const auto other = static_cast<int32_t>(random.Next_Below(static_cast<uint32_t>(ships)));
            const uint16_t ship_id = static_cast<uint16_t>(kFirst_Arena_Ship + ship);
            TMap_Point destination = at[static_cast<size_t>(other)];
            const uint32_t kind = random.Next_Below(10);
            if (kind == 7) {
                destination = {random.Next_Unit() * side * 5, random.Next_Unit() * side * 5};
            } else if (kind >= 8) {
                // Up to a million cells off (the reference's nearest cell starts from a best distance
                // of 9999999 cells).
                const double far = kind == 8 ? 50 : 6e4;
                destination = {(random.Next_Unit() - 0.5) * far * side,
                               (random.Next_Unit() - 0.5) * far * side};
            }
            const uint16_t ignored =
                random.Next_Below(4) == 0 ? static_cast<uint16_t>(kFirst_Arena_Ship + other) : 0;
            const TMap_Point current{random.Next_Unit() * side * 5, random.Next_Unit() * side * 5};
            const TMap_Point position = at[static_cast<size_t>(ship)];

            SCOPED_TRACE("trial " + std::to_string(trial) + " query " + std::to_string(query));
            RefWaypoint want;
            ASSERT_NO_FATAL_FAILURE(
                Ask_Both(finder, grid, ship_id, ignored, current, destination, position, want));
            searched += want.search.expansions > 0 ? 1 : 0;
            long_corridors += want.corridor_steps == 200 ? 1 : 0;
        }
    }
    // Most queries search, as in the arena, and some follow a free corridor to its end.
    EXPECT_GT(searched, 600);
    EXPECT_GT(long_corridors, 10);
}

TEST(PathFind, LongOpenListsMatchThePlainReference) {
    // On an open field toward a blocked goal far away, every expansion opens new cells, so the open
    // list grows to hundreds of nodes; some planets and a wall of obstacles make updates and ties.
    TRandom_Generator random(77);
    TPath_Finder finder;
    for (int trial = 0; trial < 40; ++trial) {
        TCollision_Grid grid;
        ASSERT_TRUE(grid.Setup(400 * 5, 400 * 5));
        for (int32_t i = 0; i < static_cast<int32_t>(random.Next_Below(40)); ++i) {
            grid.Insert(kObstacle, random.Next_Unit() * 2000, random.Next_Unit() * 2000,
                        random.Next_Unit() * 20);
        }
        const TGrid_Cell start{static_cast<int32_t>(150 + random.Next_Below(100)),
                               static_cast<int32_t>(150 + random.Next_Below(100))};
        const TGrid_Cell goal{static_cast<int32_t>(random.Next_Below(401)),
                              static_cast<int32_t>(random.Next_Below(401))};
        grid.Insert_Cell(kObstacle, goal.column, goal.row);
        const uint16_t ignored = trial % 4 == 0 ? kObstacle : 0;
        const RefResult want = Reference_Search(grid, start, goal, kShip, ignored);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(finder.Find_Path(grid, start, goal, kShip, ignored), want.found);
        ASSERT_EQ(finder.Path(), want.path);
        ASSERT_EQ(finder.Expansions(), want.expansions);
    }
}

TEST(PathFind, AShipAskingAgainGetsWhatAFreshSearchWouldGive) {
    // A few ships keep asking from where they are for the same far goal while the other ships drift,
    // as in a fight between two path refreshes: a search is given back only while every cell it looked
    // at is as it was, so each answer, path, count and search mark equals a plain search's.
    TRandom_Generator random(31);
    constexpr int32_t kSide = 70;
    constexpr int32_t kShips = 60;
    constexpr int32_t kAsking = 4;
    std::vector<TMap_Point> at;
    std::vector<double> radius;
    for (int32_t i = 0; i < kShips; ++i) {
        at.push_back({50 + random.Next_Unit() * 250, 50 + random.Next_Unit() * 250});
        radius.push_back(random.Next_Unit() * 6);
    }
    std::vector<TMap_Point> goal(kAsking);
    for (TMap_Point& point : goal) {
        point = {300 + random.Next_Unit() * 45, 300 + random.Next_Unit() * 45};
    }
    TPath_Finder finder;
    TCollision_Grid grid;
    ASSERT_TRUE(grid.Setup(kSide * 5, kSide * 5));
    int32_t recalled = 0;
    int32_t searched_again = 0;
    std::vector<int32_t> asked_before(kAsking, -1);
    for (int32_t round = 0; round < 300; ++round) {
        // Now and then a ship other than the asking ones moves, sometimes a long way.
        if (random.Next_Below(3) == 0) {
            const auto mover = static_cast<size_t>(kAsking + random.Next_Below(kShips - kAsking));
            const double reach = random.Next_Below(4) == 0 ? 60 : 4;
            at[mover].x = std::clamp(at[mover].x + (random.Next_Unit() - 0.5) * reach, 0.0, kSide * 5.0);
            at[mover].y = std::clamp(at[mover].y + (random.Next_Unit() - 0.5) * reach, 0.0, kSide * 5.0);
        }
        grid.Clear(false);
        for (int32_t i = 0; i < kShips; ++i) {
            grid.Insert(static_cast<uint16_t>(kFirst_Arena_Ship + i), at[static_cast<size_t>(i)].x,
                        at[static_cast<size_t>(i)].y, radius[static_cast<size_t>(i)]);
        }
        const auto asking = static_cast<int32_t>(random.Next_Below(kAsking));
        const auto ship_id = static_cast<uint16_t>(kFirst_Arena_Ship + asking);
        // One ship is a fighter going home through its carrier.
        const uint16_t ignored = asking == 0 ? static_cast<uint16_t>(kFirst_Arena_Ship + kAsking) : 0;
        const TMap_Point position = at[static_cast<size_t>(asking)];
        const TMap_Point destination = goal[static_cast<size_t>(asking)];

        SCOPED_TRACE("round " + std::to_string(round));
        RefWaypoint want;
        ASSERT_NO_FATAL_FAILURE(
            Ask_Both(finder, grid, ship_id, ignored, destination, destination, position, want));
        if (want.search.expansions > 0) {
            recalled += finder.Last_Recalled() ? 1 : 0;
            searched_again +=
                !finder.Last_Recalled() && asked_before[static_cast<size_t>(asking)] >= 0 ? 1 : 0;
            asked_before[static_cast<size_t>(asking)] = round;
        }
    }
    // Both happen: searches given back, and searches made again because a cell changed.
    EXPECT_GT(recalled, 30);
    EXPECT_GT(searched_again, 30);
}

}  // namespace
