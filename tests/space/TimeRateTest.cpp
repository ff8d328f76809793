/*
 * Table-driven tests of TimeRate. Rate codes 1 to 7 map to factors 1/8 through 8, with 4 as normal
 * speed. Codes outside that range leave values unscaled. Integer millisecond scaling truncates
 * toward zero and saturates at the type's limits instead of wrapping. TimeRate_Accumulator carries
 * the division remainder across frames.
 */
#include "foundation/TimeRate.h"
#include "tests/support/TestObjects.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// One row scales a floating amount and an integer millisecond count by the same rate code.
struct ScaleCase {
    const char* name;
    uint8_t rate;
    double amount;
    double want_amount;
    int32_t ms;
    int32_t want_ms;
    // Printing only the name makes gtest report a failing row by its description.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

// Two rows hit the limits. kMax32 / 4 times 8 would overflow int32, so the result is clamped to
// kMax32. kMin32 is -2^31, which divides by 8 exactly.
const ScaleCase kScales[] = {
    {"1/8X divides by 8, truncating", 1, 2.0, 0.25, 20, 2},
    {"1/4X divides by 4", 2, 2.0, 0.5, 20, 5},
    {"1/2X truncates toward zero for negatives", 3, 2.0, 1.0, -7, -3},
    {"1X keeps the value", 4, 2.0, 2.0, 20, 20},
    {"2X doubles", 5, 2.0, 4.0, 20, 40},
    {"4X quadruples", 6, 2.0, 8.0, 20, 80},
    {"8X multiplies by 8", 7, 2.0, 16.0, 20, 160},
    {"rate 0 from a damaged save leaves values unscaled", 0, 2.0, 2.0, 20, 20},
    {"rate 8 leaves values unscaled", 8, 2.0, 2.0, 20, 20},
    {"8X saturates instead of wrapping", 7, 1.0, 8.0, kMax32 / 4, kMax32},
    {"2X saturates negative counts", 5, 1.0, 2.0, kMin32, kMin32},
    {"1/8X of the smallest count", 1, 1.0, 0.125, kMin32, kMin32 / 8},
};

class TimeScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaling, ScalesAmountsAndMilliseconds) {
    const ScaleCase& c = GetParam();
    const TimeRate rate(c.rate);
    EXPECT_DOUBLE_EQ(rate.TimeScale(c.amount), c.want_amount) << c.name;
    EXPECT_EQ(rate.TimeScaleMs(c.ms), c.want_ms) << c.name;
    // The vector must be scaled by the same factor as the amount. For code 1 that is 0.25 / 2.0 =
    // 0.125 on every component.
    const TVector v = rate.TimeScale(TVector{1, -2, 0.5f});
    const float f = static_cast<float>(c.want_amount / c.amount);
    EXPECT_EQ(v, (TVector{f, -2 * f, 0.5f * f})) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Rates, TimeScaling, ::testing::ValuesIn(kScales), Row_Name());

TEST(TimeRate, DefaultsToNormalSpeedAndScales64BitCountsSaturating) {
    EXPECT_EQ(TimeRate().Rate(), 4);
    // 2^40 times 8 is 2^43, which fits in int64. kMax64 / 2 times 8 saturates to kMax64. -17 / 8
    // truncates to -2, not -3.
    EXPECT_EQ(TimeRate(7).TimeScaleMs(int64_t{1} << 40), int64_t{1} << 43);
    EXPECT_EQ(TimeRate(7).TimeScaleMs(kMax64 / 2), kMax64);
    EXPECT_EQ(TimeRate(1).TimeScaleMs(int64_t{-17}), -2);
}

struct CarryCase {
    const char* name;
    uint8_t rate;
    int64_t frame_ms;
    int frames;
    int64_t want_total;
    friend void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }
};

// Many short frames must add up to the same game time as one long frame: the remainder of the
// integer division is carried, not dropped.
const CarryCase kCarries[] = {
    {"1/8X with 3 ms frames: 30 ms real is 3 ms game time", 1, 3, 10, 3},
    {"1/8X with 7 ms frames never adds 0 forever", 1, 7, 8, 7},
    {"1/4X with 1 ms frames", 2, 1, 9, 2},
    {"1/2X with 1 ms frames", 3, 1, 5, 2},
    {"1X passes through", 4, 3, 10, 30},
    {"8X multiplies", 7, 3, 10, 240},
    {"negative elapsed time counts as 0", 1, -5, 10, 0},
};

class TimeRateCarry : public ::testing::TestWithParam<CarryCase> {};

TEST_P(TimeRateCarry, CarriesTheRemainderBetweenFrames) {
    const CarryCase& c = GetParam();
    // One accumulator lives through all frames of a row, and each row gets a fresh one.
    TimeRate_Accumulator accumulator;
    int64_t total = 0;
    for (int i = 0; i < c.frames; ++i) {
        // The rate is rebuilt every frame, so any carry must live in the accumulator, not in the
        // rate.
        total += accumulator.Scale(TimeRate(c.rate), c.frame_ms);
    }
    EXPECT_EQ(total, c.want_total) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Frames, TimeRateCarry, ::testing::ValuesIn(kCarries), Row_Name());

}  // namespace
