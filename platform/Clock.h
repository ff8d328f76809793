#pragma once
#include <cstdint>
#include <string>

// The millisecond clock and the local date and time. The tick is 64-bit and monotonic, so it
// neither goes negative nor wraps while the game runs.

// Milliseconds since an arbitrary fixed point in the past (process start or boot).
int64_t Tick_Ms();

struct TLocal_Date_Time {
    int year = 0;    // four digits
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

// The local wall-clock date and time.
TLocal_Date_Time Local_Now();

// "yy.mm.dd hh.mm.ss", the stamp of every debug log line.
std::string Format_Log_Stamp(const TLocal_Date_Time& t);
