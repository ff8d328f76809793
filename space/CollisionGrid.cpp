#include "space/CollisionGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// How many filled cells a clear remembers before it falls back to emptying the whole grid.
constexpr size_t kFilled_Capacity = 1 << 16;

}  // namespace

bool TCollision_Grid::Extent_Is_Valid(int32_t map_width, int32_t map_height) {
    if (map_width <= 0 || map_height <= 0) {
        return false;
    }
    const int64_t columns = map_width / kCell_Size;
    const int64_t rows = map_height / kCell_Size;
    // The cells allocated are (columns + 1) x (rows + 1): a map 1 unit wide has no full column but
    // still one row of cells, so the count that is limited is the allocated one.
    return (columns + 1) * (rows + 1) <= kMax_Cells;
}

bool TCollision_Grid::Setup(int32_t map_width, int32_t map_height) {
    if (!Extent_Is_Valid(map_width, map_height)) {
        return false;
    }
    columns_ = map_width / kCell_Size;
    rows_ = map_height / kCell_Size;
    const size_t cells = static_cast<size_t>(columns_ + 1) * static_cast<size_t>(rows_ + 1);
    cells_.assign(cells, 0);
    search_marks_.assign(cells, 0);
    filled_.clear();
    filled_.reserve(std::min(cells, kFilled_Capacity));
    filled_overflowed_ = false;
    overflow_used_ = 0;
    overflow_counts_.assign(kOverflow_Slot_Limit + 1, 0);
    overflow_ids_.assign(static_cast<size_t>(kOverflow_Slot_Limit + 1) * kIds_Per_Overflow_Slot, 0);
    return true;
}

void TCollision_Grid::Release() {
    columns_ = -1;
    rows_ = -1;
    cells_ = {};
    search_marks_ = {};
    filled_ = {};
    filled_overflowed_ = false;
    overflow_used_ = 0;
    overflow_counts_ = {};
    overflow_ids_ = {};
}

void TCollision_Grid::Clear(bool clear_search_marks) {
    if (!Is_Set_Up()) {
        return;
    }
    if (filled_overflowed_) {
        std::fill(cells_.begin(), cells_.end(), 0);
    } else {
        for (uint32_t index : filled_) {
            cells_[index] = 0;
        }
    }
    filled_.clear();
    filled_overflowed_ = false;
    overflow_used_ = 0;
    if (clear_search_marks) {
        std::fill(search_marks_.begin(), search_marks_.end(), 0);
    }
}

int32_t TCollision_Grid::Index_Of(double coordinate, int32_t margin, int32_t limit) const {
    if (limit < 0) {
        return 0;
    }
    double cell = coordinate / kCell_Size;
    if (std::isnan(cell)) {
        cell = 0;
    }
    // Clamp before converting: a float far outside int range makes the conversion undefined. Two
    // cells beyond either border are enough for the margin and the final clamp to give the border.
    cell = std::clamp(cell, -2.0, static_cast<double>(limit) + 2.0);
    const int32_t index = static_cast<int32_t>(std::trunc(cell)) + margin;
    return std::clamp(index, 0, limit);
}

void TCollision_Grid::Clamp_Cell(int32_t& column, int32_t& row) const {
    column = std::clamp(column, 0, std::max(columns_, 0));
    row = std::clamp(row, 0, std::max(rows_, 0));
}

uint16_t TCollision_Grid::Cell_Value(int32_t column, int32_t row) const {
    return In_Grid(column, row) ? cells_[Index(column, row)] : 0;
}

void TCollision_Grid::Record(size_t index, uint16_t id) {
    uint16_t& cell = cells_[index];
    if (cell == 0) {
        cell = id;
        if (filled_.size() < filled_.capacity()) {
            filled_.push_back(static_cast<uint32_t>(index));
        } else {
            filled_overflowed_ = true;
        }
        return;
    }
    if (cell < kOverflow_Base) {
        if (overflow_used_ >= kOverflow_Slot_Limit) {
            return;  // every overflow slot is taken: the object is not recorded in this cell
        }
        const int32_t slot = ++overflow_used_;
        uint16_t* ids = &overflow_ids_[static_cast<size_t>(slot) * kIds_Per_Overflow_Slot];
        ids[0] = cell;
        ids[1] = id;
        overflow_counts_[slot] = 2;
        cell = static_cast<uint16_t>(kOverflow_Base + slot);
        return;
    }
    const int32_t slot = cell - kOverflow_Base;
    uint16_t& count = overflow_counts_[slot];
    if (count >= kIds_Per_Overflow_Slot) {
        return;  // the cell is full: the eleventh object is not recorded here
    }
    overflow_ids_[static_cast<size_t>(slot) * kIds_Per_Overflow_Slot + count] = id;
    ++count;
}

void TCollision_Grid::Insert(uint16_t id, double x, double y, double radius) {
    if (!Is_Set_Up() || id == 0) {
        return;
    }
    const int32_t first_column = Column_Of(x - radius, -1);
    const int32_t last_column = Column_Of(x + radius, +1);
    const int32_t first_row = Row_Of(y - radius, -1);
    const int32_t last_row = Row_Of(y + radius, +1);
    for (int32_t column = first_column; column <= last_column; ++column) {
        for (int32_t row = first_row; row <= last_row; ++row) {
            Record(Index(column, row), id);
        }
    }
}

void TCollision_Grid::Insert_Cell(uint16_t id, int32_t column, int32_t row) {
    if (id != 0 && In_Grid(column, row)) {
        Record(Index(column, row), id);
    }
}

bool TCollision_Grid::Cell_Blocked(int32_t column, int32_t row, uint16_t ignored_a,
                                   uint16_t ignored_b) const {
    if (!Is_Set_Up()) {
        return false;
    }
    Clamp_Cell(column, row);
    bool blocked = false;
    Visit_Cell(column, row, [&](uint16_t id) {
        if (id != ignored_a && id != ignored_b) {
            blocked = true;
            return false;
        }
        return true;
    });
    return blocked;
}

uint16_t TCollision_Grid::Search_Mark(int32_t column, int32_t row) const {
    return In_Grid(column, row) ? search_marks_[Index(column, row)] : 0;
}

void TCollision_Grid::Set_Search_Mark(int32_t column, int32_t row, uint16_t mark) {
    if (In_Grid(column, row)) {
        search_marks_[Index(column, row)] = mark;
    }
}
