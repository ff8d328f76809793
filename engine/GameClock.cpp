/*
 * Measures the real time between game updates and gathers it, scaled by the time rate, into the
 * game clock that signals each date step.
 */
#include "engine/GameClock.h"

#include <limits>

int64_t TUpdate_Clock::Elapsed(int64_t now_ms) const {
    if (!first_done_ || now_ms <= last_ms_) {
        return 0;
    }
    return now_ms - last_ms_;
}

void TUpdate_Clock::Mark(int64_t now_ms) {
    last_ms_ = now_ms;
    first_done_ = true;
}

bool TGame_Clock::Advance(const TimeRate& rate, int64_t elapsed_ms) {
    const int64_t scaled = scale_.Scale(rate, elapsed_ms);
    if (scaled > std::numeric_limits<int64_t>::max() - accumulator_) {
        accumulator_ = std::numeric_limits<int64_t>::max();
    } else {
        accumulator_ += scaled;
    }
    // Strictly greater, so the step fires on the update that pushes past 10 000 and any excess is
    // dropped: 6000 then 5000 gives 11 000, which returns true with the accumulator back at 0.
    if (accumulator_ > kDate_Step_Ms) {
        accumulator_ = 0;
        return true;
    }
    return false;
}

void TGame_Clock::Reset() {
    scale_.Reset();
    accumulator_ = 0;
}
