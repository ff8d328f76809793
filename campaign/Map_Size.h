#pragma once
#include <cstdint>

// The one rule for the size of a star system, used by the campaign file, the saved campaign and the
// map files alike: a grid square of at least 1 and an extent the collision grid accepts (both sides
// above 0, at most 2^24 cells). Anything else is reported as "Invalid map size".
bool Map_Size_Is_Valid(int32_t width, int32_t height, int32_t square_size);
