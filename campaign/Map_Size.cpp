/*
 * Accepts a system size when its grid square is at least 1 and the collision grid takes the
 * extent.
 */
#include "campaign/Map_Size.h"

#include "space/CollisionGrid.h"

bool Map_Size_Is_Valid(int32_t width, int32_t height, int32_t square_size) {
    return square_size >= 1 && TCollision_Grid::Extent_Is_Valid(width, height);
}
