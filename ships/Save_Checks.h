#pragma once
#include "foundation/Io.h"

#include <cmath>
#include <string>

// Checked reads shared by the ship's save records: a real that the game does arithmetic with must be
// a finite number, or later conversions and comparisons go wrong in ways no rule covers.

// Reads a real; a NaN or infinite value fails the reader, naming what was read, and gives 0.
inline double Read_Finite(TSave_Reader& reader, const char* what) {
    const double value = reader.Read_Float();
    if (reader.Ok() && !std::isfinite(value)) {
        reader.Fail(std::string(what) + " is not a finite number");
        return 0.0;
    }
    return value;
}
