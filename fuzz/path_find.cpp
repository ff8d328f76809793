// Asks the path search for waypoints on a small grid drawn from arbitrary bytes, with arbitrary
// positions and destinations (NaN, infinities and points far off the map among them) and search
// starts on and around the map, and checks what must always hold: the work stays within its limits,
// the path is a chain of neighbouring cells on the map, and the same question gets the same answer.
#include "space/PathFind.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kShip = 5;
constexpr uint16_t kObstacle = 100;
constexpr uint16_t kCarrier = 9;

class TBytes {
public:
    TBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Far_Cell() {
        uint32_t raw = 0;
        for (int i = 0; i < 4; ++i) {
            raw = raw << 8 | Byte();
        }
        return static_cast<int32_t>(raw % 200000001u) - 100000000;
    }
    double Number() {
        double value = 0;
        if (size_ - std::min(at_, size_) >= sizeof value) {
            std::memcpy(&value, data_ + at_, sizeof value);
            at_ += sizeof value;
        }
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void Check_Path(const TPath_Finder& finder, const TCollision_Grid& grid) {
    Check(finder.Expansions() >= 0 && finder.Expansions() <= TPath_Finder::kMax_Expansions);
    Check(finder.Corridor_Steps() >= 0 && finder.Corridor_Steps() <= TPath_Finder::kMax_Corridor_Steps);
    const std::vector<TGrid_Cell>& path = finder.Path();
    Check(path.size() <= TPath_Finder::kMax_Path_Cells);
    for (size_t i = 0; i < path.size(); ++i) {
        Check(path[i].column >= 0 && path[i].column <= grid.Columns() && path[i].row >= 0 &&
              path[i].row <= grid.Rows());
        if (i > 0) {
            Check(std::max(std::abs(path[i].column - path[i - 1].column),
                           std::abs(path[i].row - path[i - 1].row)) == 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBytes bytes(data, size);
    const int32_t columns = bytes.Byte() % 48;
    const int32_t rows = bytes.Byte() % 48;
    TCollision_Grid grid;
    if (!grid.Setup(columns * TCollision_Grid::kCell_Size + 1, rows * TCollision_Grid::kCell_Size + 1)) {
        return 0;
    }
    // Each byte draws four cells: empty, an obstacle, the ship's own cell, or a crowded cell of the
    // ship and its carrier.
    uint8_t cells = 0;
    for (int32_t column = 0; column <= grid.Columns(); ++column) {
        for (int32_t row = 0; row <= grid.Rows(); ++row) {
            const int32_t k = (column * (grid.Rows() + 1) + row) % 4;
            if (k == 0) {
                cells = bytes.Byte();
            }
            switch ((cells >> (2 * k)) & 3) {
            case 1:
                grid.Insert_Cell(kObstacle, column, row);
                break;
            case 2:
                grid.Insert_Cell(kShip, column, row);
                break;
            case 3:
                grid.Insert_Cell(kShip, column, row);
                grid.Insert_Cell(kCarrier, column, row);
                break;
            default:
                break;
            }
        }
    }

    TPath_Finder finder;
    for (int query = 0; query < 4; ++query) {
        const uint16_t ignored = (bytes.Byte() & 1) != 0 ? kCarrier : 0;
        const TMap_Point current{bytes.Number(), bytes.Number()};
        const TMap_Point destination{bytes.Number(), bytes.Number()};
        const TMap_Point position{bytes.Number(), bytes.Number()};
        const TMap_Point got = finder.Next_Waypoint(grid, kShip, ignored, current, destination, position);
        Check_Path(finder, grid);
        const std::vector<TGrid_Cell> path = finder.Path();
        const int32_t expansions = finder.Expansions();
        const TMap_Point again = finder.Next_Waypoint(grid, kShip, ignored, current, destination, position);
        Check(std::memcmp(&got, &again, sizeof got) == 0);
        Check(finder.Path() == path && finder.Expansions() == expansions);

        // The search itself from a start on the map or a little off it, toward a goal up to as far
        // as a waypoint query ever asks (a hundred million cells).
        const TGrid_Cell start{static_cast<int8_t>(bytes.Byte()), static_cast<int8_t>(bytes.Byte())};
        const TGrid_Cell goal{bytes.Far_Cell(), bytes.Far_Cell()};
        finder.Find_Path(grid, start, goal, kShip, ignored);
        Check_Path(finder, grid);
    }
    return 0;
}
