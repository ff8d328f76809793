/*
 * Maps a rate number to a divisor or a multiplier and applies it to reals, vectors and millisecond
 * counts. The accumulator adds carrying of the dropped remainder from call to call. No rate has
 * both a divisor and a multiplier above 1, so each scaling takes one path.
 */
#include "foundation/TimeRate.h"

#include <limits>

namespace {

// Divisor (rates 1 to 3) or multiplier (rates 5 to 7); 1 for the normal rate and rates out of range.
int Divisor(uint8_t rate) {
    switch (rate) {
    case 1:
        return 8;
    case 2:
        return 4;
    case 3:
        return 2;
    default:
        return 1;
    }
}

int Multiplier(uint8_t rate) {
    switch (rate) {
    case 5:
        return 2;
    case 6:
        return 4;
    case 7:
        return 8;
    default:
        return 1;
    }
}

template <class Int> Int Scale_Saturating(uint8_t rate, Int ms) {
    const int divisor = Divisor(rate);
    if (divisor > 1) {
        return static_cast<Int>(ms / divisor);  // C++ division truncates toward zero
    }
    const int multiplier = Multiplier(rate);
    constexpr Int kMax = std::numeric_limits<Int>::max();
    constexpr Int kMin = std::numeric_limits<Int>::min();
    // The bounds are tested before multiplying. At multiplier 8 on int32, kMax / 8 is 268435455,
    // so 268435456 ms returns kMax.
    if (ms > kMax / multiplier) {
        return kMax;
    }
    if (ms < kMin / multiplier) {
        return kMin;
    }
    return static_cast<Int>(ms * multiplier);
}

}  // namespace

double TimeRate::Factor() const {
    // For example, rate 2 gives 1 / 4 = 0.25 and rate 6 gives 4 / 1 = 4.
    return static_cast<double>(Multiplier(rate_)) / static_cast<double>(Divisor(rate_));
}

TVector TimeRate::TimeScale(const TVector& v) const {
    const float f = static_cast<float>(Factor());
    return TVector{v.x * f, v.y * f, v.z * f};
}

int32_t TimeRate::TimeScaleMs(int32_t ms) const {
    return Scale_Saturating<int32_t>(rate_, ms);
}

int64_t TimeRate::TimeScaleMs(int64_t ms) const {
    return Scale_Saturating<int64_t>(rate_, ms);
}

int64_t TimeRate_Accumulator::Scale(const TimeRate& rate, int64_t elapsed_ms) {
    if (elapsed_ms <= 0) {
        return 0;
    }
    const int divisor = Divisor(rate.Rate());
    if (divisor == 1) {
        // A divisor of 1 drops nothing, so any remainder left from a slower rate is discarded
        // here.
        remainder_ = 0;
        return rate.TimeScaleMs(elapsed_ms);
    }
    // remainder_ < divisor, so this cannot overflow unless elapsed_ms is within 8 of the 64-bit limit.
    const int64_t total =
        elapsed_ms > std::numeric_limits<int64_t>::max() - divisor ? elapsed_ms : elapsed_ms + remainder_;
    // At rate 1 (divisor 8), two calls of 5 ms give 0 (remainder 5), then 1 (total 10, remainder
    // 2).
    remainder_ = total % divisor;
    return total / divisor;
}
