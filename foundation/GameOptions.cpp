#include "foundation/GameOptions.h"

#include <cstdio>
#include <limits>

int64_t Time_Scale_Ms(int time_rate, int64_t ms) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    switch (time_rate) {
    case 1:
        return ms / 8;
    case 2:
        return ms / 4;
    case 3:
        return ms / 2;
    case 5:
    case 6:
    case 7: {
        const int64_t factor = int64_t{1} << (time_rate - 4);
        if (ms > kMax / factor) {
            return kMax;
        }
        if (ms < kMin / factor) {
            return kMin;
        }
        return ms * factor;
    }
    default:
        return ms;
    }
}

double Time_Scale(int time_rate, double amount) {
    switch (time_rate) {
    case 1:
        return amount * 0.125;
    case 2:
        return amount * 0.25;
    case 3:
        return amount * 0.5;
    case 5:
        return amount * 2;
    case 6:
        return amount * 4;
    case 7:
        return amount * 8;
    default:
        return amount;
    }
}

void TGame_Options::Record_Captain(const CaptainRecord& captain) {
    captain_name = captain.captain_name;
    ship_name = captain.ship_name;
    ship_class_text = captain.ship_class_text;
    captain_level = captain.level;
    captain_experience = captain.experience;
    captain_rank_text = captain.rank_text;
    player_level = captain.level;
}

void TGame_Options::Advance_Date() {
    if (game_date < std::numeric_limits<int32_t>::max()) {
        ++game_date;
    }
}

std::string TGame_Options::Date_Text(int32_t date) {
    // The same text as "%.2f" of date / 100, worked out in whole numbers so no rounding can creep in.
    int64_t magnitude = date < 0 ? -static_cast<int64_t>(date) : date;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", date < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return text;
}

bool TGame_Options::Map_Is_Stale() const {
    int64_t difference = static_cast<int64_t>(game_date) - map_saved_date;
    return difference > 10 || difference < -10;
}

bool* TGame_Options::Find_Debug_Switch(std::string_view name) {
    for (size_t i = 0; i < kDebug_Switch_Names.size(); ++i) {
        if (name == kDebug_Switch_Names[i]) {
            return &debug_switches[i];
        }
    }
    return nullptr;
}
