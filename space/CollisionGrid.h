#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A short list of object ids with a fixed capacity, filled by the grid queries without allocating.
// Further ids beyond the capacity are dropped.
template <size_t N> class TId_Batch {
public:
    static constexpr size_t kCapacity = N;

    // Appends the id; false when the batch is full.
    bool Add(uint16_t id) {
        if (count_ >= N) {
            return false;
        }
        ids_[count_++] = id;
        return true;
    }
    bool Contains(uint16_t id) const {
        for (size_t i = 0; i < count_; ++i) {
            if (ids_[i] == id) {
                return true;
            }
        }
        return false;
    }
    bool Full() const { return count_ >= N; }
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    uint16_t operator[](size_t i) const { return ids_[i]; }
    const uint16_t* begin() const { return ids_.data(); }
    const uint16_t* end() const { return ids_.data() + count_; }

private:
    std::array<uint16_t, N> ids_{};
    size_t count_ = 0;
};

using THit_Candidates = TId_Batch<10>;  // at most 10 hit candidates per query
using TNear_Ids = TId_Batch<100>;       // at most 100 ids from the range queries

// A set of object ids (every 16-bit value), for a query that meets the same ids in many cells and
// must judge each once. Lives on the stack of one query: 8 KB, nothing allocated.
class TId_Set {
public:
    // Adds the id; false when it was already there.
    bool Insert(uint16_t id) {
        uint64_t& word = words_[id >> 6];
        const uint64_t bit = uint64_t{1} << (id & 63);
        if ((word & bit) != 0) {
            return false;
        }
        word |= bit;
        return true;
    }

private:
    std::array<uint64_t, 65536 / 64> words_{};
};

// The uniform collision grid over a map: cells of 5 x 5 world units, each empty, holding one object
// id, or pointing at an overflow slot of 2 to 10 ids. Allocated once per map and cleared, never
// reallocated, when it is rebuilt. Also keeps the path search's marks for the debug display.
class TCollision_Grid {
public:
    static constexpr int32_t kCell_Size = 5;
    static constexpr int32_t kOverflow_Slot_Limit = 5000;
    static constexpr int32_t kIds_Per_Overflow_Slot = 10;
    // A cell value above this is an overflow slot number plus this base.
    static constexpr uint16_t kOverflow_Base = 50000;
    // The most cells a map may ask for ((columns + 1) x (rows + 1)), so a damaged map file cannot
    // make the grid allocate gigabytes.
    static constexpr int64_t kMax_Cells = 16 * 1024 * 1024;

    // True when a map of this extent can have a grid: both sides above 0 and its cells within the
    // limit.
    static bool Extent_Is_Valid(int32_t map_width, int32_t map_height);
    // Allocates an empty grid for the map; false, changing nothing, when the extent is not valid.
    bool Setup(int32_t map_width, int32_t map_height);
    // Frees the grid; queries then find nothing.
    void Release();
    bool Is_Set_Up() const { return columns_ >= 0; }
    // The highest column and row index (map width / 5, map height / 5); cells run 0 ... these.
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }

    // Empties every cell and the overflow slots, and the search marks when asked.
    void Clear(bool clear_search_marks);
    // Records an id in every cell covered by a circle at (x, y) with this radius, one cell of margin
    // added on each side. In a crowded cell the id is dropped once the cell's slot holds 10 ids or all
    // 5000 overflow slots are in use.
    void Insert(uint16_t id, double x, double y, double radius);
    // Records an id in this one cell, without the margin Insert adds; nothing for a cell outside the
    // grid or id 0. For tools and tests that lay out a grid cell by cell.
    void Insert_Cell(uint16_t id, int32_t column, int32_t row);

    // The cell index of a coordinate: trunc(coordinate / 5) + margin, clamped to 0 ... limit. The
    // clamp happens in floating point first, so a NaN or huge coordinate gives a border cell.
    int32_t Column_Of(double x, int32_t margin = 0) const { return Index_Of(x, margin, columns_); }
    int32_t Row_Of(double y, int32_t margin = 0) const { return Index_Of(y, margin, rows_); }
    // Clamps a column to 0 ... columns and a row to 0 ... rows.
    void Clamp_Cell(int32_t& column, int32_t& row) const;

    // The raw value of a cell: 0 empty, 1 ... 49999 an id, above 50000 an overflow slot. 0 outside
    // the grid.
    uint16_t Cell_Value(int32_t column, int32_t row) const;
    // Every cell's raw value, column by column (rows + 1 to a column), for loops that read many cells
    // in a row, such as the path search's; null without a map.
    const uint16_t* Cell_Values() const { return cells_.data(); }
    // Calls visit(id) for each id recorded in the cell; visit returns false to stop, and then so does
    // this. Nothing for a cell outside the grid.
    template <class Visit> bool Visit_Cell(int32_t column, int32_t row, Visit&& visit) const;
    // Visits the cells of the square of this half side around (x, y), columns outer, without margin.
    template <class Visit> void Visit_Square(double x, double y, double half_side, Visit&& visit) const;
    // True when the cell (clamped to the grid) holds an id other than the two ignored ones; an
    // overflow cell is decoded and blocked when any of its ids is not ignored.
    bool Cell_Blocked(int32_t column, int32_t row, uint16_t ignored_a, uint16_t ignored_b) const;

    // The path search's marks (1 a path cell, 2 a cell examined by the corridor test).
    uint16_t Search_Mark(int32_t column, int32_t row) const;
    void Set_Search_Mark(int32_t column, int32_t row, uint16_t mark);
    // Every cell's search mark, laid out as Cell_Values; null without a map.
    uint16_t* Search_Marks() { return search_marks_.data(); }

    int32_t Overflow_Slots_Used() const { return overflow_used_; }

private:
    int32_t Index_Of(double coordinate, int32_t margin, int32_t limit) const;
    bool In_Grid(int32_t column, int32_t row) const {
        return columns_ >= 0 && column >= 0 && row >= 0 && column <= columns_ && row <= rows_;
    }
    size_t Index(int32_t column, int32_t row) const {
        return static_cast<size_t>(column) * static_cast<size_t>(rows_ + 1) + static_cast<size_t>(row);
    }
    void Record(size_t index, uint16_t id);
    // Calls visit(id) for each id a cell value stands for (none, one, or an overflow slot's).
    template <class Visit> bool Visit_Value(uint16_t value, Visit&& visit) const;

    int32_t columns_ = -1;  // -1: no map
    int32_t rows_ = -1;
    std::vector<uint16_t> cells_;         // [columns + 1][rows + 1], column by column
    std::vector<uint16_t> search_marks_;  // same shape
    // Cells filled since the last clear, so a clear of a sparse grid touches only those; when more
    // cells were filled than it can hold, the next clear empties the whole grid.
    std::vector<uint32_t> filled_;
    bool filled_overflowed_ = false;
    int32_t overflow_used_ = 0;
    std::vector<uint16_t> overflow_counts_;  // [slot], slots 1 ... 5000
    std::vector<uint16_t> overflow_ids_;     // [slot * 10 + k], k 0 ... 9
};

template <class Visit> bool TCollision_Grid::Visit_Cell(int32_t column, int32_t row, Visit&& visit) const {
    if (!In_Grid(column, row)) {
        return true;
    }
    return Visit_Value(cells_[Index(column, row)], visit);
}

template <class Visit> bool TCollision_Grid::Visit_Value(uint16_t value, Visit&& visit) const {
    if (value == 0) {
        return true;
    }
    if (value <= kOverflow_Base) {
        return visit(value);
    }
    const int32_t slot = value - kOverflow_Base;
    if (slot > overflow_used_) {
        return true;
    }
    const uint16_t count = overflow_counts_[slot];
    const uint16_t* ids = &overflow_ids_[static_cast<size_t>(slot) * kIds_Per_Overflow_Slot];
    for (uint16_t k = 0; k < count; ++k) {
        if (!visit(ids[k])) {
            return false;
        }
    }
    return true;
}

template <class Visit>
void TCollision_Grid::Visit_Square(double x, double y, double half_side, Visit&& visit) const {
    if (!Is_Set_Up()) {
        return;
    }
    const int32_t first_column = Column_Of(x - half_side);
    const int32_t last_column = Column_Of(x + half_side);
    const int32_t first_row = Row_Of(y - half_side);
    const int32_t last_row = Row_Of(y + half_side);
    if (last_row < first_row) {
        return;  // a negative half side covers nothing
    }
    // The bounds are clamped to the grid, and a column's rows lie side by side: each column is one
    // run of cells, most of them empty.
    const size_t rows = static_cast<size_t>(last_row - first_row) + 1;
    for (int32_t column = first_column; column <= last_column; ++column) {
        const uint16_t* cells = &cells_[Index(column, first_row)];
        for (size_t row = 0; row < rows; ++row) {
            if (cells[row] != 0 && !Visit_Value(cells[row], visit)) {
                return;
            }
        }
    }
}
