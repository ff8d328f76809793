#include "space/PathFind.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double kCell_Width = TCollision_Grid::kCell_Size;
constexpr double kCell_Height = TCollision_Grid::kCell_Size;
// Goal cells are not clamped to the grid (a destination off the map stays off it), but are kept
// within this many cells of the origin so the conversion to an integer stays defined.
constexpr double kFar_Cells = 1e8;
// The corridor's four corner points lie this far into the cell from the walking point.
constexpr double kCorner = 0.999;
// The largest offset inside a cell: the ship's offset is kept within its own cell.
const double kLast_Offset = std::nextafter(static_cast<double>(TCollision_Grid::kCell_Size), 0.0);

bool Finite(TMap_Point point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

int32_t Unclamped_Cell(double coordinate, double cell_size) {
    return static_cast<int32_t>(std::trunc(std::clamp(coordinate / cell_size, -kFar_Cells, kFar_Cells)));
}

double Euclidean(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    const int64_t dc = static_cast<int64_t>(c1) - c2;
    const int64_t dr = static_cast<int64_t>(r1) - r2;
    return std::sqrt(static_cast<double>(dc * dc + dr * dr));
}

int64_t Chebyshev(TGrid_Cell a, TGrid_Cell b) {
    return std::max(std::llabs(static_cast<int64_t>(a.column) - b.column),
                    std::llabs(static_cast<int64_t>(a.row) - b.row));
}

// The eight neighbours of a cell, column by column and, within a column, row by row: the order in
// which the search looks at them.
constexpr int32_t kNeighbour_Column[] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int32_t kNeighbour_Row[] = {-1, 0, 1, -1, 1, -1, 0, 1};

// The number of the neighbour at this offset (each -1 ... 1, not both 0).
int32_t Neighbour_Of(int32_t column_offset, int32_t row_offset) {
    const int32_t k = (column_offset + 1) * 3 + row_offset + 1;
    return k < 4 ? k : k - 1;  // the cell itself, number 4 of the 3 x 3 square, is skipped
}

// The neighbours (bit k for neighbour k) whose column lies in 0 ... last_column, for a cell in this
// column.
uint32_t Inside_Columns(int32_t column, int32_t last_column) {
    auto valid = [&](int32_t c) { return c >= 0 && c <= last_column; };
    return (valid(column - 1) ? 0x07u : 0u) | (valid(column) ? 0x18u : 0u) | (valid(column + 1) ? 0xE0u : 0u);
}

// The neighbours whose row lies in 0 ... last_row, for a cell in this row.
uint32_t Inside_Rows(int32_t row, int32_t last_row) {
    auto valid = [&](int32_t r) { return r >= 0 && r <= last_row; };
    return (valid(row - 1) ? 0x29u : 0u) | (valid(row) ? 0x42u : 0u) | (valid(row + 1) ? 0x94u : 0u);
}

}  // namespace

constexpr ptrdiff_t TPath_Finder::Window_Offset(int32_t k) {
    return ptrdiff_t{kNeighbour_Column[k]} * kWindow_Side + kNeighbour_Row[k];
}

TPath_Finder::TPath_Finder()
    : open_f_(kOpen_Places + kOpen_Reading_Room, std::numeric_limits<double>::infinity()),
      open_node_(kOpen_Places), node_cell_(kMax_Nodes), nodes_(kMax_Nodes), remembered_(kRemembered_Slots),
      window_(static_cast<size_t>(kWindow_Side) * kWindow_Side, 0) {
    path_.reserve(kMax_Path_Cells);
}

TMap_Point TPath_Finder::Next_Waypoint(TCollision_Grid& grid, uint16_t ship_id, uint16_t ignored_id,
                                       TMap_Point current_waypoint, TMap_Point destination,
                                       TMap_Point position) {
    path_.clear();
    last_recalled_ = false;
    expansions_ = 0;
    corridor_steps_ = 0;
    if (!Finite(current_waypoint)) {
        current_waypoint = destination;
    }
    if (!Finite(position) || !Finite(destination)) {
        return current_waypoint;
    }
    if (!grid.Is_Set_Up()) {
        return destination;  // no map, nothing to fly around
    }
    const TGrid_Cell start{grid.Column_Of(position.x), grid.Row_Of(position.y)};
    const TGrid_Cell goal{Unclamped_Cell(destination.x, kCell_Width),
                          Unclamped_Cell(destination.y, kCell_Height)};
    // The ship's offset inside its cell. A ship off the map is in a border cell; its offset is kept
    // inside that cell, so its waypoints are not pushed off the map by the same amount.
    const double ox = std::clamp(position.x - start.column * kCell_Width, 0.0, kLast_Offset);
    const double oy = std::clamp(position.y - start.row * kCell_Height, 0.0, kLast_Offset);

    if (Corridor_Clear(grid, start, goal, ship_id, ignored_id)) {
        return destination;
    }
    if (!Find_Path(grid, start, goal, ship_id, ignored_id) || path_.empty()) {
        return position;
    }
    // The path runs from its end back toward the start: walk it from the cell next to the ship.
    for (auto cell = path_.rbegin(); cell != path_.rend(); ++cell) {
        if (Chebyshev(*cell, start) >= 2) {
            return {cell->column * kCell_Width + ox, cell->row * kCell_Height + oy};
        }
    }
    return current_waypoint;
}

bool TPath_Finder::Blocked(const TCollision_Grid& grid, int32_t column, int32_t row, uint16_t ship_id,
                           uint16_t ignored_id) const {
    if (ignored_id != 0) {
        return grid.Cell_Blocked(column, row, ignored_id, ship_id);
    }
    // Without an id to ignore only the raw value is looked at: a crowded cell counts as occupied even
    // when the ship itself is one of its objects.
    const uint16_t value = grid.Cell_Value(column, row);
    return value != 0 && value != ship_id;
}

bool TPath_Finder::Corridor_Clear(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship_id,
                                  uint16_t ignored_id) {
    corridor_steps_ = 0;
    const double distance = Euclidean(start.column, start.row, goal.column, goal.row);
    if (!(distance > 0)) {
        return true;
    }
    const double step_column = (static_cast<double>(goal.column) - start.column) / distance;
    const double step_row = (static_cast<double>(goal.row) - start.row) / distance;
    // Every corner is clamped into the grid, so on a map its cells are read and marked directly.
    const int32_t last_column = std::max(grid.Columns(), 0);
    const int32_t last_row = std::max(grid.Rows(), 0);
    const size_t column_cells = static_cast<size_t>(grid.Rows()) + 1;
    const uint16_t* values = grid.Is_Set_Up() ? grid.Cell_Values() : nullptr;
    uint16_t* marks = grid.Is_Set_Up() ? grid.Search_Marks() : nullptr;
    double cf = start.column;
    double rf = start.row;
    for (;;) {
        for (int corner = 0; corner < 4; ++corner) {
            const int32_t column = std::clamp(
                static_cast<int32_t>(std::trunc(cf + ((corner & 1) != 0 ? kCorner : 0.0))), 0, last_column);
            const int32_t row = std::clamp(
                static_cast<int32_t>(std::trunc(rf + ((corner & 2) != 0 ? kCorner : 0.0))), 0, last_row);
            bool blocked = false;
            if (values == nullptr || ignored_id != 0) {
                grid.Set_Search_Mark(column, row, kMark_Corridor);
                blocked = Blocked(grid, column, row, ship_id, ignored_id);
            } else {
                const size_t cell = static_cast<size_t>(column) * column_cells + static_cast<size_t>(row);
                marks[cell] = kMark_Corridor;
                blocked = values[cell] != 0 && values[cell] != ship_id;
            }
            if (blocked) {
                return false;
            }
            if (column == goal.column && row == goal.row) {
                return true;
            }
        }
        if (corridor_steps_ >= kMax_Corridor_Steps) {
            return true;  // a long corridor free as far as it was followed counts as clear
        }
        ++corridor_steps_;
        cf += step_column;
        rf += step_row;
    }
}

void TPath_Finder::Open_Insert(int32_t node, double f) {
    // The new node goes before the first entry whose f is strictly greater, so among equal f the older
    // node stays ahead; without one, it goes last.
    if (open_count_ >= open_limit_ && f >= open_bound_) {
        return;  // it would go last in a full list: no expansion left would reach it
    }
    const int32_t end = open_head_ + open_count_;
    const int32_t position = First_Greater(open_head_, f);
    if (position == end) {
        open_bound_ = f;  // every entry is no greater
    }
    if (position - open_head_ >= open_limit_) {
        return;  // no expansion left would reach it
    }
    // With the list at its limit its last entry falls off.
    const int32_t kept_end = open_count_ < open_limit_ ? end : end - 1;
    double* f_at = open_f_.data();
    int32_t* node_at = open_node_.data();
    if (position - open_head_ < kept_end - position) {
        // Fewer entries lie before the new one: entries head ... position - 1 move one place forward.
        std::copy(f_at + open_head_, f_at + position, f_at + open_head_ - 1);
        std::copy(node_at + open_head_, node_at + position, node_at + open_head_ - 1);
        --open_head_;
        f_at[position - 1] = f;
        node_at[position - 1] = node;
        open_count_ = kept_end - open_head_;
    } else {
        // Entries position ... kept end - 1 move one place back.
        std::copy_backward(f_at + position, f_at + kept_end, f_at + kept_end + 1);
        std::copy_backward(node_at + position, node_at + kept_end, node_at + kept_end + 1);
        f_at[position] = f;
        node_at[position] = node;
        open_count_ = kept_end + 1 - open_head_;
    }
    f_at[open_head_ + open_count_] = std::numeric_limits<double>::infinity();
}

int32_t TPath_Finder::First_Greater(int32_t from, double f) const {
    // Four places at a time, without a branch within them; the closing place, greater than any f,
    // ends the search, and the places read past it are never chosen.
    const double* place = &open_f_[static_cast<size_t>(from)];
#if defined(__SSE2__)
    const __m128d wanted = _mm_set1_pd(f);
    for (int32_t i = 0;; i += 4) {
        const int low = _mm_movemask_pd(_mm_cmpgt_pd(_mm_loadu_pd(place + i), wanted));
        const int high = _mm_movemask_pd(_mm_cmpgt_pd(_mm_loadu_pd(place + i + 2), wanted));
        const auto greater = static_cast<uint32_t>(low | high << 2);
        if (greater != 0) {
            return from + i + std::countr_zero(greater);
        }
    }
#else
    int32_t i = 0;
    while (!(place[i] > f)) {
        ++i;
    }
    return from + i;
#endif
}

int32_t TPath_Finder::Open_Take_First() {
    --open_count_;
    return open_node_[static_cast<size_t>(open_head_++)];
}

void TPath_Finder::Open_Update(int32_t node, double f) {
    // A node past the expansions left is no longer in the list, and keeps no place.
    const int32_t end = open_head_ + open_count_;
    for (int32_t i = open_head_; i < end; ++i) {
        if (open_node_[static_cast<size_t>(i)] == node) {
            open_f_[static_cast<size_t>(i)] = f;
            return;
        }
    }
}

bool TPath_Finder::Recall(TRemembered_Search& last, const TCollision_Grid& grid, TGrid_Cell start,
                          TGrid_Cell goal, uint16_t ship_id, uint16_t ignored_id) const {
    if (!last.valid || last.ship_id != ship_id || last.ignored_id != ignored_id || !(last.start == start) ||
        !(last.goal == goal) || last.last_column != grid.Columns() || last.last_row != grid.Rows()) {
        return false;
    }
    const uint16_t* values = grid.Cell_Values();
    const auto column_cells = static_cast<uint32_t>(grid.Rows()) + 1;
    for (const uint32_t cell : last.cells) {
        const uint32_t index = cell >> 1;
        bool blocked = false;
        if (ignored_id != 0) {
            blocked = grid.Cell_Blocked(static_cast<int32_t>(index / column_cells),
                                        static_cast<int32_t>(index % column_cells), ignored_id, ship_id);
        } else {
            const uint16_t value = values[index];
            blocked = value != 0 && value != ship_id;
        }
        if (blocked != ((cell & 1) != 0)) {
            return false;
        }
    }
    return true;
}

void TPath_Finder::Remember(TRemembered_Search& last, const TCollision_Grid& grid, TGrid_Cell start,
                            TGrid_Cell goal, uint16_t ship_id, uint16_t ignored_id, bool found) const {
    last.valid = true;
    last.ship_id = ship_id;
    last.ignored_id = ignored_id;
    last.start = start;
    last.goal = goal;
    last.last_column = grid.Columns();
    last.last_row = grid.Rows();
    last.found = found;
    last.expansions = expansions_;
    last.path.assign(path_.begin(), path_.end());
    last.cells.assign(node_cell_.begin(), node_cell_.begin() + static_cast<ptrdiff_t>(node_count_));
}

bool TPath_Finder::Find_Path(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship_id,
                             uint16_t ignored_id) {
    last_recalled_ = false;
    if (!grid.Is_Set_Up() || start.column < 0 || start.row < 0 || start.column > grid.Columns() ||
        start.row > grid.Rows()) {
        return Search_Path(grid, start, goal, ship_id, ignored_id);  // searches from off the map are not kept
    }
    TRemembered_Search& last = remembered_[ship_id % kRemembered_Slots];
    if (Recall(last, grid, start, goal, ship_id, ignored_id)) {
        path_.assign(last.path.begin(), last.path.end());
        expansions_ = last.expansions;
        uint16_t* marks = grid.Search_Marks();
        const size_t column_cells = static_cast<size_t>(grid.Rows()) + 1;
        for (const TGrid_Cell& cell : path_) {
            marks[static_cast<size_t>(cell.column) * column_cells + static_cast<size_t>(cell.row)] =
                kMark_Path;
        }
        last_recalled_ = true;
        return last.found;
    }
    const bool found = Search_Path(grid, start, goal, ship_id, ignored_id);
    Remember(last, grid, start, goal, ship_id, ignored_id, found);
    return found;
}

bool TPath_Finder::Search_Path(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship_id,
                               uint16_t ignored_id) {
    node_count_ = 0;
    open_head_ = kOpen_First_Place;
    open_f_[kOpen_First_Place] = std::numeric_limits<double>::infinity();
    open_bound_ = -std::numeric_limits<double>::infinity();
    path_.clear();
    expansions_ = 0;
    if (++stamp_ > kMax_Stamp) {
        std::fill(window_.begin(), window_.end(), 0);
        stamp_ = 1;
    }
    window_column_ = start.column - kReach;
    window_row_ = start.row - kReach;
    const TWindow_Entry stamp = TWindow_Entry{stamp_} << kStamp_Shift;

    TSearch_Node first;
    first.column = start.column;
    first.row = start.row;
    first.g = 1;
    first.h = Euclidean(start.column, start.row, goal.column, goal.row);
    first.f = first.g + first.h;
    nodes_[0] = first;
    node_count_ = 1;
    const bool start_blocked = Blocked(grid, start.column, start.row, ship_id, ignored_id);
    window_[Window_Place(start.column, start.row)] =
        stamp | (start_blocked ? kBlocked_Flag : 0) | (TWindow_Entry{1} << kG_Shift);
    // (Only a start on the map is remembered; see Find_Path.)
    node_cell_[0] = (static_cast<uint32_t>(start.column) * (static_cast<uint32_t>(grid.Rows()) + 1) +
                     static_cast<uint32_t>(start.row))
                        << 1 |
                    (start_blocked ? 1u : 0u);
    open_count_ = 0;
    open_limit_ = kMax_Expansions;
    Open_Insert(0, first.f);

    const int32_t last_column = grid.Columns();
    const int32_t last_row = grid.Rows();
    // Neighbours are looked up only inside the grid, so their cells are read directly.
    const uint16_t* values = grid.Cell_Values();
    const size_t column_cells = static_cast<size_t>(last_row) + 1;
    int32_t end = -1;
    // The closed node nearest the goal, the first of equals, for when the goal is not reached.
    int32_t nearest = -1;
    double nearest_h = std::numeric_limits<double>::infinity();
    while (expansions_ < kMax_Expansions && !Open_Empty()) {
        const int32_t n = Open_Take_First();
        ++expansions_;
        open_limit_ = kMax_Expansions - expansions_;
        const TSearch_Node current = nodes_[static_cast<size_t>(n)];
        // Its neighbours lie inside the window (see kReach).
        assert(std::abs(current.column - start.column) < kReach &&
               std::abs(current.row - start.row) < kReach);
        // Closed before its neighbours are looked at; its own cell is not among them anyway.
        const size_t place = Window_Place(current.column, current.row);
        window_[place] |= kClosed_Flag;
        if (current.h < nearest_h) {
            nearest_h = current.h;
            nearest = n;
        }
        if (current.column == goal.column && current.row == goal.row) {
            end = n;
            break;
        }
        // The neighbour that continues straight on from the parent; the start has none.
        int32_t straight = -1;
        if (current.parent >= 0) {
            const TSearch_Node& parent = nodes_[static_cast<size_t>(current.parent)];
            straight = Neighbour_Of(current.column - parent.column, current.row - parent.row);
        }

        // First every neighbour is looked at without branching on what it finds: one that lies in
        // the grid and has no node yet gets one, and an open one that this node may reach more
        // cheaply is looked at again. Then the chosen neighbours are dealt with in their order;
        // neither kind of work changes what was found for another neighbour. Only the start can lie
        // outside the grid (when a caller asks so), so the neighbours inside it are found per side
        // rather than per cell.
        const uint32_t inside =
            Inside_Columns(current.column, last_column) & Inside_Rows(current.row, last_row);
        const TWindow_Entry* around = &window_[place];
        const int32_t g_straight = current.g + 1;
        uint32_t known = 0;    // neighbours with a node
        uint32_t cheaper = 0;  // open neighbours this node may reach more cheaply
#pragma GCC unroll 8
        for (int32_t k = 0; k < kNeighbours; ++k) {
            const TWindow_Entry entry = around[Window_Offset(k)];
            const int32_t g = g_straight + (k != straight ? kTurn_Cost : 0) +
                              ((entry & kBlocked_Flag) != 0 ? kBlocked_Step_Cost : 0);
            const bool open = (entry & (kStamp_Bits | kClosed_Flag)) == stamp;
            known |= static_cast<uint32_t>((entry & kStamp_Bits) == stamp) << k;
            cheaper |= static_cast<uint32_t>(open & (g < static_cast<int32_t>(entry >> kG_Shift))) << k;
        }
        const uint32_t made = inside & ~known;  // neighbours that get a new node
        // The new nodes are made first, in their order, so their distances to the goal are worked
        // out side by side; they join the open list below.
        const size_t first_made = node_count_;
        for (uint32_t left = made; left != 0; left &= left - 1) {
            const int32_t k = std::countr_zero(left);
            const int32_t column = current.column + kNeighbour_Column[k];
            const int32_t row = current.row + kNeighbour_Row[k];
            // A cell's blocked state is looked up once, when its node is made.
            const size_t cell = static_cast<size_t>(column) * column_cells + static_cast<size_t>(row);
            bool blocked = false;
            if (ignored_id != 0) {
                blocked = grid.Cell_Blocked(column, row, ignored_id, ship_id);
            } else {
                blocked = values[cell] != 0 && values[cell] != ship_id;
            }
            node_cell_[node_count_] = static_cast<uint32_t>(cell) << 1 | (blocked ? 1u : 0u);
            TSearch_Node& node = nodes_[node_count_];
            node.column = column;
            node.row = row;
            node.parent = n;
            node.g = current.g + 1 + (blocked ? kBlocked_Step_Cost : 0) + (k != straight ? kTurn_Cost : 0);
            node.h = Euclidean(column, row, goal.column, goal.row);
            node.f = node.g + node.h;
            window_[place + Window_Offset(k)] = stamp | (blocked ? kBlocked_Flag : 0) | node_count_ |
                                                (static_cast<TWindow_Entry>(node.g) << kG_Shift);
            ++node_count_;
        }
        // The open list work, in the neighbours' order: an insert's place can depend on an update
        // made before it.
        size_t next_made = first_made;
        for (uint32_t left = made | cheaper; left != 0; left &= left - 1) {
            const int32_t k = std::countr_zero(left);
            if ((made >> k) & 1) {
                Open_Insert(static_cast<int32_t>(next_made), nodes_[next_made].f);
                ++next_made;
                continue;
            }
            // A cheaper way to an open node (when its f, to the last bit, is smaller too): it is
            // updated where it stands in the open list, which decides the order among nodes of equal
            // cost the same way every time. The cell's distance to the goal is the one its node
            // already has.
            TWindow_Entry& entry = window_[place + Window_Offset(k)];
            const auto index = static_cast<int32_t>(entry & kNode_Mask);
            TSearch_Node& node = nodes_[static_cast<size_t>(index)];
            const int32_t g = g_straight + (k != straight ? kTurn_Cost : 0) +
                              ((entry & kBlocked_Flag) != 0 ? kBlocked_Step_Cost : 0);
            if (!(g + node.h < node.f)) {
                continue;
            }
            node.parent = n;
            node.g = g;
            node.f = g + node.h;
            entry =
                (entry & ((TWindow_Entry{1} << kG_Shift) - 1)) | (static_cast<TWindow_Entry>(g) << kG_Shift);
            Open_Update(index, node.f);
        }
    }

    if (end < 0) {
        end = nearest;  // the goal was not reached: head for the examined cell nearest it
    }
    if (end < 0) {
        return false;
    }
    // Walk back from the end node. Parents are always closed nodes, so the chain cannot loop; the
    // length limit guards it all the same.
    uint16_t* marks = grid.Search_Marks();
    for (int32_t n = end; nodes_[static_cast<size_t>(n)].parent >= 0;) {
        if (path_.size() >= kMax_Path_Cells) {
            path_.clear();
            return false;
        }
        const TSearch_Node& node = nodes_[static_cast<size_t>(n)];
        path_.push_back({node.column, node.row});
        marks[static_cast<size_t>(node.column) * column_cells + static_cast<size_t>(node.row)] = kMark_Path;
        const int32_t parent = node.parent;
        if (parent == 0) {
            return true;  // node 0 is the start
        }
        n = parent;
    }
    return false;  // the end node is the start itself
}
