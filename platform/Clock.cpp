/*
 * Reads the monotonic millisecond tick and the local wall clock, and formats a date and time as
 * the debug log stamp.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

int64_t Tick_Ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TLocal_Date_Time Local_Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    TLocal_Date_Time t;
    // std::tm counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

std::string Format_Log_Stamp(const TLocal_Date_Time& t) {
    char text[32];
    // The double modulo keeps the two-digit year non-negative: year 123 gives 23, and year -5
    // gives 95.
    std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d.%02d.%02d", ((t.year % 100) + 100) % 100, t.month,
                  t.day, t.hour, t.minute, t.second);
    return text;
}
