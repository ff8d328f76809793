#pragma once
#include "platform/Random.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Small pure helpers used throughout the game: random ranges, clamping, number formatting, token
// replacement in texts shown to the player, and plane distances. The random helpers draw from the
// one process-wide generator unless a test or a replay hands them its own.

// A rectangle given by its four edges (screen pixels; right and bottom are one past the last pixel).
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A rectangle with those four edges.
TRect Make_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);

// A uniformly distributed whole number from low to high inclusive; low when high <= low (content
// may give a range the wrong way round).
int32_t Random_Range(int32_t low, int32_t high, TRandom_Generator& random = Global_Random());

// low plus a random whole number from 0 to one less than the whole part of high - low, so the result
// moves from low only in whole steps and never reaches high; low when that whole part is below 2
// (including high < low) or when either bound is not a finite number.
double Random_Real_Range(double low, double high, TRandom_Generator& random = Global_Random());

// low when value is below low, high when value is above high, else value.
uint8_t Clamp_Byte(int64_t value, uint8_t low, uint8_t high);

// The decimal text of a whole number with a comma between groups of three digits counted from the
// right: 1234567 gives "1,234,567"; a negative number keeps its sign in front: "-1,234".
std::string Format_Thousands(int64_t number);

// Replaces the tokens of a text by their values, token by token in list order. For each non-empty
// token: when its value is empty (or missing, values being shorter than tokens) and the token occurs
// in the text as it stands at that moment with exact letter case, missing grows by 1 (once per
// token, however often it occurs); then every occurrence in any ASCII letter case is replaced by the
// value in one left-to-right pass that never rescans inserted text. missing starts at 0.
std::string Replace_Tokens(std::span<const std::string> tokens, std::span<const std::string> values,
                           std::string_view text, int32_t& missing);

// The straight-line distance between two whole-number points, computed in double so that no pair
// of 32-bit coordinates overflows.
double Distance_2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The larger of |x1 - x2| and |y1 - y2|; 64-bit so that opposite extremes do not overflow.
int64_t Distance_Max_2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
