#pragma once
#include "foundation/MatrixFunctions.h"

#include <cstdint>

// The game's time rate: 1 to 7 scale every per-step amount by 1/8, 1/4, 1/2, 1, 2, 4 or 8; 4 is the
// normal speed. A rate outside 1 to 7 (an old or damaged save) leaves amounts unscaled.
class TimeRate {
public:
    static constexpr uint8_t kSlowest = 1;
    static constexpr uint8_t kNormal = 4;
    static constexpr uint8_t kFastest = 7;

    explicit TimeRate(uint8_t rate = kNormal) : rate_(rate) {}
    uint8_t Rate() const { return rate_; }
    void Set_Rate(uint8_t rate) { rate_ = rate; }
    // The factor of this rate: 0.125 ... 8, or 1 outside 1 to 7.
    double Factor() const;

    // A real per-step amount (a speed, a turn rate) scaled by the rate.
    double TimeScale(double amount) const { return amount * Factor(); }
    // A vector (a velocity) scaled by the rate, component by component.
    TVector TimeScale(const TVector& v) const;
    // A millisecond count scaled by the rate: division truncates toward zero, multiplication saturates
    // at the limits of 32 bits instead of wrapping.
    int32_t TimeScaleMs(int32_t ms) const;
    // The same on 64-bit counts, saturating at the limits of 64 bits.
    int64_t TimeScaleMs(int64_t ms) const;

private:
    uint8_t rate_;
};

// Scales real milliseconds by the rate without losing the part that integer division drops: the
// remainder is carried into the next call, so many short frames at 1/8X add up to the same game time
// as one long frame. Used by the game clock.
class TimeRate_Accumulator {
public:
    // The scaled milliseconds for this much real time; negative elapsed time counts as 0.
    int64_t Scale(const TimeRate& rate, int64_t elapsed_ms);
    void Reset() { remainder_ = 0; }

private:
    int64_t remainder_ = 0;  // real milliseconds not yet turned into scaled ones (below the divisor)
};
