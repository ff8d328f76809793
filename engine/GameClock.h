#pragma once
#include "foundation/TimeRate.h"

#include <cstdint>

// The real time between two game updates, on the 64-bit monotonic millisecond clock. The first
// update sees 0 (there is no update before it to measure from), and a clock that steps backwards
// gives 0, never a negative time.
class TUpdate_Clock {
public:
    // The milliseconds since the last Mark; 0 before the first Mark or when now is earlier.
    int64_t Elapsed(int64_t now_ms) const;
    // Remembers now as the time of the update just done.
    void Mark(int64_t now_ms);
    // True once an update was done.
    bool First_Update_Done() const { return first_done_; }
    void Reset() { *this = TUpdate_Clock{}; }

private:
    int64_t last_ms_ = 0;
    bool first_done_ = false;
};

// The game clock: real time scaled by the time rate gathers until it passes 10 000 scaled
// milliseconds, which is one date step (0.01 of a displayed day); it then starts again from 0.
// The part of a millisecond that the slow rates divide away is carried, so short frames at 1/8X
// add up exactly as one long frame does and the date keeps moving.
class TGame_Clock {
public:
    static constexpr int64_t kDate_Step_Ms = 10000;

    // Adds the real elapsed time at the rate; true when a date step is due (the accumulator is
    // then back at 0).
    bool Advance(const TimeRate& rate, int64_t elapsed_ms);
    int64_t Accumulator() const { return accumulator_; }
    void Reset();

private:
    TimeRate_Accumulator scale_;
    int64_t accumulator_ = 0;
};
