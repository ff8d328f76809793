#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Small arithmetic shared by the component units: a real number truncated toward zero into a
// whole-number range without undefined conversions (NaN gives 0, out-of-range values the nearest
// bound), and ASCII lower-casing for the free-text matches of component data.

template <typename Int> Int Trunc_Clamp(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    value = std::trunc(value);
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    // The largest Int is not always a double; compare against the next power of two instead.
    constexpr double high_excl = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (value <= low) {
        return std::numeric_limits<Int>::min();
    }
    if (value >= high_excl) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

// A 64-bit whole number clamped into the signed 32-bit range.
inline int32_t Clamp_Int32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a * b, saturated at the 64-bit bounds instead of overflowing.
inline int64_t Saturating_Multiply(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min()
                                    : std::numeric_limits<int64_t>::max();
    }
    return product;
}

inline std::string Lower_Ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}
