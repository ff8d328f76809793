#pragma once
#include "space/CollisionGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A point on the map plane, in world units.
struct TMap_Point {
    double x = 0;
    double y = 0;
};

// One collision grid cell (column, row).
struct TGrid_Cell {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const TGrid_Cell&) const = default;
};

// One cell visited by the grid search. Every step costs a whole number, so g is kept as one; f is
// the sum g + h as a double, exactly as if g were one too.
struct TSearch_Node {
    double f = 0;         // g + h
    double h = 0;         // straight-line distance in cells to the goal
    int32_t g = 0;        // cost from the start
    int32_t parent = -1;  // index of the node it was reached from; -1 for the start
    int32_t column = 0;
    int32_t row = 0;
};

// Finds the waypoints that computer ships fly along toward their destinations, over the collision
// grid: the destination itself when a straight corridor about one cell wide is free, otherwise the
// first cell at least two cells from the ship along a short grid search around the obstacles. The work
// per query is bounded (at most 99 node expansions and 200 corridor steps), and the working buffers are
// sized once, so a query allocates nothing.
class TPath_Finder {
public:
    static constexpr int32_t kMax_Expansions = 99;
    static constexpr int32_t kMax_Corridor_Steps = 200;
    static constexpr size_t kMax_Path_Cells = 100;
    // A blocked cell is not forbidden, only very dear, so a ship inside a planet's cells still finds
    // its way out.
    static constexpr int32_t kBlocked_Step_Cost = 10000;
    static constexpr int32_t kTurn_Cost = 3;
    // Search marks written to the grid for the debug display.
    static constexpr uint16_t kMark_Path = 1;
    static constexpr uint16_t kMark_Corridor = 2;

    TPath_Finder();

    // The point a ship at position should fly to next on its way to destination. ship_id's own cells
    // never block; ignored_id (0 for none) is an object the ship may pass through, such as the carrier
    // a fighter returns to. current_waypoint is the ship's waypoint now (a ship that has none passes
    // its destination): it is kept when every cell of the found path lies next to the ship. The
    // position is returned when no path leads away from the ship's cell. Cells examined are marked in
    // the grid's search marks. A non-finite current waypoint counts as the destination; a non-finite
    // position or destination gives the current waypoint.
    TMap_Point Next_Waypoint(TCollision_Grid& grid, uint16_t ship_id, uint16_t ignored_id,
                             TMap_Point current_waypoint, TMap_Point destination, TMap_Point position);

    // True when the straight corridor from the start cell to the goal cell meets no blocked cell
    // within 200 steps (a longer free corridor counts as clear).
    bool Corridor_Clear(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship_id,
                        uint16_t ignored_id);
    // The grid search from the start cell toward the goal cell: fills Path() with the cells from the
    // goal, or the examined cell nearest it when the goal was not reached, back toward the start (the
    // start itself excluded). False, with an empty path, when no cell leads away from the start.
    bool Find_Path(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship_id,
                   uint16_t ignored_id);

    // The last search's path, end cell first, at most 100 cells.
    const std::vector<TGrid_Cell>& Path() const { return path_; }
    // The nodes the last search expanded (at most 99) and the corridor steps the last corridor test
    // took (at most 200).
    int32_t Expansions() const { return expansions_; }
    // True when the last Find_Path gave back the ship's remembered search instead of searching.
    bool Last_Recalled() const { return last_recalled_; }
    int32_t Corridor_Steps() const { return corridor_steps_; }

private:
    // Only the open list's first entries can still be expanded, as many as expansions are left: an
    // entry further back stays there, since entries are only ever taken from the front and new ones
    // placed before it push it further back, and the order of the entries ahead of it never depends on
    // it. So the list keeps no more entries than expansions are left, and an entry pushed past them
    // leaves it (its node still holds its cell, as every node does). An updated node keeps its place,
    // so the list is not always sorted.
    //
    // A new entry moves the entries on its shorter side of the list: the list starts in the middle of
    // its places, and each insertion moves its first or last place by one at most.
    //
    // Nodes reachable in one search, each inserted once at most: the start plus eight neighbours per
    // expansion.
    static constexpr size_t kMax_Nodes = 1 + 8 * kMax_Expansions;
    static constexpr int32_t kOpen_First_Place = static_cast<int32_t>(kMax_Nodes);
    static constexpr size_t kOpen_Places = 2 * kMax_Nodes + 1;
    // The place after the list's last entry holds an f greater than any, and a few places more are
    // kept after it for searching the list a few places at a time.
    static constexpr size_t kOpen_Reading_Room = 4;
    // Every node lies within this many cells of the start: each expanded node is a neighbour of one
    // expanded before it, and the nodes made are their neighbours. So the neighbours of an expanded
    // node are always inside the window.
    static constexpr int32_t kReach = kMax_Expansions + 1;
    static constexpr int32_t kWindow_Side = 2 * kReach + 1;
    // A window cell holds, from its lowest bit: its node's index, whether the cell is blocked,
    // whether the node is closed, the search's stamp (so a new search needs no clearing), and the
    // node's g. So one load tells whether a cell has a node, whether that is open, and whether a new
    // way to it can be cheaper: a smaller g is needed for a smaller f, since both add the same h.
    using TWindow_Entry = uint64_t;
    static constexpr uint32_t kNode_Bits = 10;
    static_assert(kMax_Nodes <= (1u << kNode_Bits));
    static constexpr TWindow_Entry kNode_Mask = (1u << kNode_Bits) - 1;
    static constexpr TWindow_Entry kBlocked_Flag = 1u << kNode_Bits;
    static constexpr TWindow_Entry kClosed_Flag = 2u << kNode_Bits;
    static constexpr uint32_t kStamp_Shift = kNode_Bits + 2;
    static constexpr uint32_t kMax_Stamp = (1u << (32 - kStamp_Shift)) - 1;
    static constexpr TWindow_Entry kStamp_Bits = TWindow_Entry{kMax_Stamp} << kStamp_Shift;
    static constexpr uint32_t kG_Shift = 32;
    static constexpr int32_t kNeighbours = 8;

    // The search itself, behind Find_Path's look at the ship's last search.
    bool Search_Path(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship_id,
                     uint16_t ignored_id);
    // A search's outcome depends only on its start and goal cells, the ids, the grid's size, and
    // whether each cell it made a node for is blocked. So each ship's last search is remembered with
    // those cells, and a ship asking again from the same cell for the same goal, while each of those
    // cells is as it was, gets that search's path back without searching.
    struct TRemembered_Search {
        bool valid = false;
        uint16_t ship_id = 0;
        uint16_t ignored_id = 0;
        TGrid_Cell start;
        TGrid_Cell goal;
        int32_t last_column = 0;
        int32_t last_row = 0;
        bool found = false;
        int32_t expansions = 0;
        std::vector<uint32_t> cells;  // each node's cell, as its grid index times two plus 1 if blocked
        std::vector<TGrid_Cell> path;
    };
    // Ships share the slots by their ids; two ships on one slot only take each other's place.
    static constexpr size_t kRemembered_Slots = 256;
    bool Recall(TRemembered_Search& last, const TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal,
                uint16_t ship_id, uint16_t ignored_id) const;
    void Remember(TRemembered_Search& last, const TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal,
                  uint16_t ship_id, uint16_t ignored_id, bool found) const;

    bool Blocked(const TCollision_Grid& grid, int32_t column, int32_t row, uint16_t ship_id,
                 uint16_t ignored_id) const;
    // The window place of a cell inside the window.
    size_t Window_Place(int32_t column, int32_t row) const {
        return static_cast<size_t>(column - window_column_) * kWindow_Side +
               static_cast<size_t>(row - window_row_);
    }
    // The distance in window places from a cell to its neighbour k (see kNeighbour_Column).
    static constexpr ptrdiff_t Window_Offset(int32_t k);
    // Inserts into the open list before the first node whose f is strictly greater.
    void Open_Insert(int32_t node, double f);
    // Takes the open list's first node.
    int32_t Open_Take_First();
    // Gives an open node its new, smaller f where it stands in the list.
    void Open_Update(int32_t node, double f);
    bool Open_Empty() const { return open_count_ == 0; }
    // The first place from this one whose f is greater than f; the place after the list's last entry
    // when there is none.
    int32_t First_Greater(int32_t from, double f) const;

    // The open list: places open_head_ ... open_head_ + open_count_ - 1, first entry first.
    std::vector<double> open_f_;
    std::vector<int32_t> open_node_;
    int32_t open_head_ = 0;
    int32_t open_count_ = 0;
    int32_t open_limit_ = 0;  // expansions left: the most entries that can still be taken
    // No entry's f is greater. Entries only leave the list or fall, so it stays true until one is
    // added; it is brought down whenever a search of the list finds every entry no greater.
    double open_bound_ = 0;
    // Each node's cell as a remembered search keeps it (see TRemembered_Search::cells).
    static_assert(TCollision_Grid::kMax_Cells < (int64_t{1} << 31));  // a cell index times two fits
    std::vector<uint32_t> node_cell_;
    std::vector<TSearch_Node> nodes_;  // node_count_ of them belong to this search
    size_t node_count_ = 0;
    std::vector<TGrid_Cell> path_;
    std::vector<TRemembered_Search> remembered_;
    // The cells around the start, column by column, each with its node in the current search.
    std::vector<TWindow_Entry> window_;
    int32_t window_column_ = 0;  // the cell at the window's first place
    int32_t window_row_ = 0;
    uint32_t stamp_ = 0;  // the current search's mark in window_
    int32_t expansions_ = 0;
    int32_t corridor_steps_ = 0;
    bool last_recalled_ = false;
};
