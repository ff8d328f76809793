#include "space/PathFind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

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

}  // namespace

TPath_Finder::TPath_Finder()
    : blocks_(kMax_Blocks), node_block_(kMax_Nodes, -1),
      window_(static_cast<size_t>(kWindow_Side) * kWindow_Side, 0) {
    nodes_.reserve(kMax_Nodes);
    block_order_.reserve(kMax_Blocks);
    closed_.reserve(kMax_Expansions);
    path_.reserve(kMax_Path_Cells);
}

TMap_Point TPath_Finder::Next_Waypoint(TCollision_Grid& grid, uint16_t ship_id, uint16_t ignored_id,
                                       TMap_Point current_waypoint, TMap_Point destination,
                                       TMap_Point position) {
    path_.clear();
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
    double cf = start.column;
    double rf = start.row;
    for (;;) {
        for (int corner = 0; corner < 4; ++corner) {
            int32_t column = static_cast<int32_t>(std::trunc(cf + ((corner & 1) != 0 ? kCorner : 0.0)));
            int32_t row = static_cast<int32_t>(std::trunc(rf + ((corner & 2) != 0 ? kCorner : 0.0)));
            grid.Clamp_Cell(column, row);
            grid.Set_Search_Mark(column, row, kMark_Corridor);
            if (Blocked(grid, column, row, ship_id, ignored_id)) {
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

int32_t TPath_Finder::Node_At(int32_t column, int32_t row) const {
    const uint32_t local_column = static_cast<uint32_t>(column - window_column_);
    const uint32_t local_row = static_cast<uint32_t>(row - window_row_);
    if (local_column >= static_cast<uint32_t>(kWindow_Side) ||
        local_row >= static_cast<uint32_t>(kWindow_Side)) {
        return -1;  // not reached: no node lies outside the window
    }
    const uint32_t entry = window_[local_column * kWindow_Side + local_row];
    return (entry >> kNode_Bits) == stamp_ ? static_cast<int32_t>(entry & ((1u << kNode_Bits) - 1)) : -1;
}

int32_t TPath_Finder::Add_Node(const TSearch_Node& node) {
    const int32_t index = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(node);
    const uint32_t local_column = static_cast<uint32_t>(node.column - window_column_);
    const uint32_t local_row = static_cast<uint32_t>(node.row - window_row_);
    if (local_column < static_cast<uint32_t>(kWindow_Side) &&
        local_row < static_cast<uint32_t>(kWindow_Side)) {
        window_[local_column * kWindow_Side + local_row] =
            (stamp_ << kNode_Bits) | static_cast<uint32_t>(index);
    }
    return index;
}

void TPath_Finder::Recompute_Max(TOpen_Block& block) {
    double max_f = -std::numeric_limits<double>::infinity();
    for (int32_t i = block.head; i < block.count; ++i) {
        max_f = std::max(max_f, block.f[i]);
    }
    block.max_f = max_f;
}

int32_t TPath_Finder::Open_New_Block() {
    if (blocks_used_ == blocks_.size()) {
        blocks_.emplace_back();  // not reached: the pool is sized for the most blocks a search needs
    }
    const auto index = static_cast<int32_t>(blocks_used_++);
    TOpen_Block& block = blocks_[static_cast<size_t>(index)];
    block.head = 0;
    block.count = 0;
    block.max_f = -std::numeric_limits<double>::infinity();
    return index;
}

void TPath_Finder::Open_Insert(int32_t node) {
    const double f = nodes_[static_cast<size_t>(node)].f;
    // The new node goes before the first node whose f is strictly greater, so among equal f the older
    // node stays ahead. Every entry of the blocks before the first block with a greater maximum is no
    // greater, so the place is in that block; without one, the node goes last.
    size_t order = 0;
    while (order < block_order_.size() && !(blocks_[static_cast<size_t>(block_order_[order])].max_f > f)) {
        ++order;
    }
    int32_t position = 0;
    if (order == block_order_.size()) {
        if (block_order_.empty()) {
            block_order_.push_back(Open_New_Block());
        }
        order = block_order_.size() - 1;
        position = blocks_[static_cast<size_t>(block_order_[order])].count;
    } else {
        const TOpen_Block& block = blocks_[static_cast<size_t>(block_order_[order])];
        position = block.head;
        while (!(block.f[position] > f)) {
            ++position;
        }
    }

    TOpen_Block* block = &blocks_[static_cast<size_t>(block_order_[order])];
    if (block->count == kBlock_Capacity && block->head > 0) {
        // Reclaim the room taken entries left at the front.
        const int32_t shift = block->head;
        std::copy(block->f + shift, block->f + block->count, block->f);
        std::copy(block->node + shift, block->node + block->count, block->node);
        block->count -= shift;
        block->head = 0;
        position -= shift;
    }
    if (block->count == kBlock_Capacity) {
        // Split the full block in two halves; the new one follows it in the list.
        const int32_t split = kBlock_Capacity / 2;
        const int32_t second_index = Open_New_Block();
        block = &blocks_[static_cast<size_t>(block_order_[order])];
        TOpen_Block& second = blocks_[static_cast<size_t>(second_index)];
        std::copy(block->f + split, block->f + kBlock_Capacity, second.f);
        std::copy(block->node + split, block->node + kBlock_Capacity, second.node);
        second.count = kBlock_Capacity - split;
        block->count = split;
        for (int32_t i = 0; i < second.count; ++i) {
            node_block_[static_cast<size_t>(second.node[i])] = second_index;
        }
        Recompute_Max(*block);
        Recompute_Max(second);
        block_order_.insert(block_order_.begin() + static_cast<std::ptrdiff_t>(order) + 1, second_index);
        if (position > split) {
            // Inserting at the split point itself keeps the node at the end of the first half.
            position -= split;
            ++order;
            block = &second;
        }
    }
    std::copy_backward(block->f + position, block->f + block->count, block->f + block->count + 1);
    std::copy_backward(block->node + position, block->node + block->count, block->node + block->count + 1);
    block->f[position] = f;
    block->node[position] = node;
    ++block->count;
    block->max_f = std::max(block->max_f, f);
    node_block_[static_cast<size_t>(node)] = block_order_[order];
}

int32_t TPath_Finder::Open_Take_First() {
    TOpen_Block& block = blocks_[static_cast<size_t>(block_order_.front())];
    const int32_t node = block.node[block.head];
    const double f = block.f[block.head];
    ++block.head;
    if (block.head == block.count) {
        block_order_.erase(block_order_.begin());  // only the first block ever empties
    } else if (f == block.max_f) {
        Recompute_Max(block);
    }
    return node;
}

void TPath_Finder::Open_Update(int32_t node) {
    TOpen_Block& block = blocks_[static_cast<size_t>(node_block_[static_cast<size_t>(node)])];
    for (int32_t i = block.head; i < block.count; ++i) {
        if (block.node[i] == node) {
            block.f[i] = nodes_[static_cast<size_t>(node)].f;
            break;
        }
    }
    Recompute_Max(block);
}

bool TPath_Finder::Find_Path(TCollision_Grid& grid, TGrid_Cell start, TGrid_Cell goal, uint16_t ship_id,
                             uint16_t ignored_id) {
    nodes_.clear();
    block_order_.clear();
    blocks_used_ = 0;
    closed_.clear();
    path_.clear();
    expansions_ = 0;
    if (++stamp_ > kMax_Stamp) {
        std::fill(window_.begin(), window_.end(), 0);
        stamp_ = 1;
    }
    window_column_ = start.column - kReach;
    window_row_ = start.row - kReach;

    TSearch_Node first;
    first.column = start.column;
    first.row = start.row;
    first.g = 1.0;
    first.h = Euclidean(start.column, start.row, goal.column, goal.row);
    first.f = first.g + first.h;
    first.blocked = Blocked(grid, start.column, start.row, ship_id, ignored_id);
    Open_Insert(Add_Node(first));

    const int32_t last_column = grid.Columns();
    const int32_t last_row = grid.Rows();
    int32_t end = -1;
    while (expansions_ < kMax_Expansions && !block_order_.empty()) {
        const int32_t n = Open_Take_First();
        ++expansions_;
        // Closed before its neighbours are looked at; its own cell is skipped among them anyway.
        nodes_[n].closed = true;
        closed_.push_back(n);
        const TSearch_Node current = nodes_[n];
        if (current.column == goal.column && current.row == goal.row) {
            end = n;
            break;
        }
        const bool has_parent = current.parent >= 0;
        const int32_t straight_column = has_parent ? 2 * current.column - nodes_[current.parent].column : 0;
        const int32_t straight_row = has_parent ? 2 * current.row - nodes_[current.parent].row : 0;
        for (int32_t column = current.column - 1; column <= current.column + 1; ++column) {
            if (column < 0 || column > last_column) {
                continue;
            }
            for (int32_t row = current.row - 1; row <= current.row + 1; ++row) {
                if (row < 0 || row > last_row || (column == current.column && row == current.row)) {
                    continue;
                }
                const int32_t existing = Node_At(column, row);
                if (existing >= 0 && nodes_[existing].closed) {
                    continue;
                }
                // A cell's blocked state is looked up once, when its node is made.
                const bool blocked = existing >= 0 ? nodes_[static_cast<size_t>(existing)].blocked
                                                   : Blocked(grid, column, row, ship_id, ignored_id);
                double step = blocked ? kBlocked_Step_Cost : 0.0;
                if (!has_parent || column != straight_column || row != straight_row) {
                    step += kTurn_Cost;
                }
                const double g = step + current.g + 1;
                if (existing < 0) {
                    TSearch_Node node;
                    node.column = column;
                    node.row = row;
                    node.parent = n;
                    node.g = g;
                    node.h = Euclidean(column, row, goal.column, goal.row);
                    node.f = g + node.h;
                    node.blocked = blocked;
                    Open_Insert(Add_Node(node));
                } else {
                    // The cell's distance to the goal is the one its node already has.
                    TSearch_Node& node = nodes_[static_cast<size_t>(existing)];
                    if (g + node.h < node.f) {
                        // A cheaper way to an open node: it is updated where it stands in the open
                        // list, which decides the order among nodes of equal cost the same way every
                        // time.
                        node.parent = n;
                        node.g = g;
                        node.f = g + node.h;
                        Open_Update(existing);
                    }
                }
            }
        }
    }

    if (end < 0) {
        // The goal was not reached: head for the examined cell nearest it, the first of equals.
        double best = std::numeric_limits<double>::infinity();
        for (int32_t index : closed_) {
            if (nodes_[index].h < best) {
                best = nodes_[index].h;
                end = index;
            }
        }
    }
    if (end < 0) {
        return false;
    }
    // Walk back from the end node. Parents are always closed nodes, so the chain cannot loop; the
    // length limit guards it all the same.
    for (int32_t n = end; nodes_[n].parent >= 0;) {
        if (path_.size() >= kMax_Path_Cells) {
            path_.clear();
            return false;
        }
        path_.push_back({nodes_[n].column, nodes_[n].row});
        grid.Set_Search_Mark(nodes_[n].column, nodes_[n].row, kMark_Path);
        const int32_t parent = nodes_[n].parent;
        if (parent == 0) {
            return true;  // node 0 is the start
        }
        n = parent;
    }
    return false;  // the end node is the start itself
}
