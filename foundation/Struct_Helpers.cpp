/*
 * Implements small stateless helpers: rectangles, random whole numbers in a range, byte clamping,
 * digit grouping, token replacement in any ASCII letter case, and plane distances. No function
 * keeps state between calls. The random helpers only consume draws from the generator they are
 * handed.
 */
#include "foundation/Struct_Helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

TRect Make_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect{left, top, right, bottom};
}

int32_t Random_Range(int32_t low, int32_t high, TRandom_Generator& random) {
    if (high <= low) {
        return low;
    }
    // The span of a full 32-bit range does not fit the 32-bit bound of Next_Below.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(high) - static_cast<int64_t>(low));
    // span + 1 values cover low to high inclusive. For example, low -2 and high 3 give span 5 and
    // a bound of 6. Only INT32_MIN to INT32_MAX reaches span UINT32_MAX, where span + 1 would be
    // 2^32.
    uint32_t step =
        span == UINT32_MAX ? random.Next_U32() : random.Next_Below(static_cast<uint32_t>(span + 1));
    return static_cast<int32_t>(static_cast<int64_t>(low) + step);
}

double Random_Real_Range(double low, double high, TRandom_Generator& random) {
    double whole = std::trunc(high - low);
    // A whole part below 2 leaves only step 0, so low is returned directly. A NaN or infinite high
    // fails the finiteness test on whole.
    if (!std::isfinite(low) || !std::isfinite(whole) || whole < 2.0) {
        return low;
    }
    double step;
    // Below 2^32 the count fits the uint32_t bound. For example, low 1.5 and high 5.2 give whole 3
    // and results 1.5, 2.5 or 3.5.
    if (whole < 4294967296.0) {
        step = random.Next_Below(static_cast<uint32_t>(whole));
    } else {
        // Past 2^53 doubles have no whole steps of 1 left, so the count is capped there.
        whole = std::min(whole, 9007199254740992.0);
        // The min keeps step below whole in case the product rounds up to whole itself.
        step = std::min(std::floor(random.Next_Unit() * whole), whole - 1.0);
    }
    return low + step;
}

uint8_t Clamp_Byte(int64_t value, uint8_t low, uint8_t high) {
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return static_cast<uint8_t>(value);
}

std::string Format_Thousands(int64_t number) {
    // The magnitude in unsigned arithmetic, so the most negative number has one too.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    std::string digits = std::to_string(magnitude);
    std::string text;
    // The reservation holds the digits, at most one comma per three digits, and the sign.
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (number < 0) {
        text += '-';
    }
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of 3. For
        // "1234567" (size 7) that is before index 1 (6 left) and index 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

namespace {

// ASCII letters folded to lower case; every other byte (UTF-8 included) is left as it is.
std::string Fold_Ascii(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

}  // namespace

std::string Replace_Tokens(std::span<const std::string> tokens, std::span<const std::string> values,
                           std::string_view text, int32_t& missing) {
    missing = 0;
    std::string result(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token.empty()) {
            continue;
        }
        std::string_view value = i < values.size() ? std::string_view(values[i]) : std::string_view();
        // This exact-case test sees the text after earlier tokens were replaced, so an earlier
        // value can add or remove a hit.
        if (value.empty() && result.find(token) != std::string::npos) {
            ++missing;
        }
        // Folding keeps every byte in place, so positions found in the folded copy hold in result.
        std::string folded = Fold_Ascii(result);
        std::string folded_token = Fold_Ascii(token);
        size_t at = folded.find(folded_token);
        if (at == std::string::npos) {
            continue;
        }
        std::string replaced;
        replaced.reserve(result.size());
        size_t from = 0;
        while (at != std::string::npos) {
            replaced.append(result, from, at - from);
            replaced.append(value);
            from = at + token.size();
            // The search resumes in folded past the matched token, so inserted values are never
            // rescanned. Overlaps are not matched either: "aaa" with token "aa" is replaced once.
            at = folded.find(folded_token, from);
        }
        replaced.append(result, from, std::string::npos);
        result = std::move(replaced);
    }
    return result;
}

double Distance_2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    double dx = static_cast<double>(x1) - static_cast<double>(x2);
    double dy = static_cast<double>(y1) - static_cast<double>(y2);
    return std::sqrt(dx * dx + dy * dy);
}

int64_t Distance_Max_2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The difference is taken in 64 bits, so INT32_MIN against INT32_MAX gives 4294967295.
    int64_t dx = std::llabs(static_cast<int64_t>(x1) - x2);
    int64_t dy = std::llabs(static_cast<int64_t>(y1) - y2);
    return std::max(dx, dy);
}
