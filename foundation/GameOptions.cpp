/*
 * Maps time rates onto TimeRate with a fallback for rates out of range, and keeps the game
 * options: captain record, date steps, date text and the save record. Read_Game_Options reads
 * every field in Write_Game_Options' order into a copy, checks the stream, then adjusts for the
 * file version and range-checks before committing everything in one assignment.
 */
#include "foundation/GameOptions.h"

#include "foundation/TimeRate.h"

#include <cstdio>
#include <limits>

namespace {

// The rate as the time rate's own type; rates outside 1 to 7 (even beyond a byte) scale nothing.
TimeRate Rate_Of(int time_rate) {
    // The range check runs on the int before narrowing, so a rate like 260 falls back to normal
    // instead of wrapping to 4.
    return TimeRate(time_rate >= kMin_Time_Rate && time_rate <= kMax_Time_Rate
                        ? static_cast<uint8_t>(time_rate)
                        : TimeRate::kNormal);
}

}  // namespace

int64_t Time_Scale_Ms(int time_rate, int64_t ms) {
    return Rate_Of(time_rate).TimeScaleMs(ms);
}

double Time_Scale(int time_rate, double amount) {
    return Rate_Of(time_rate).TimeScale(amount);
}

TVector TGame_Options::Scale_Vector(const TVector& v) const {
    // Same fallback as Time_Scale: a rate outside 1 to 7 returns the vector as given.
    return Rate_Of(time_rate).TimeScale(v);
}

void TGame_Options::Record_Captain(const CaptainRecord& captain) {
    captain_name = captain.captain_name;
    ship_name = captain.ship_name;
    ship_class_text = captain.ship_class_text;
    captain_level = captain.level;
    captain_experience = captain.experience;
    captain_rank_text = captain.rank_text;
    // The player level follows the captain's level.
    player_level = captain.level;
}

void TGame_Options::Advance_Date() {
    // Saturates at the largest int32, so the step never overflows.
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
    // Subtracted in 64 bits so extreme dates cannot overflow; a difference of exactly 10 is not
    // stale.
    int64_t difference = static_cast<int64_t>(game_date) - map_saved_date;
    return difference > 10 || difference < -10;
}

bool* TGame_Options::Find_Debug_Switch(std::string_view name) {
    // Exact, case-sensitive match; the pointer refers into debug_switches and is valid as long as
    // this object.
    for (size_t i = 0; i < kDebug_Switch_Names.size(); ++i) {
        if (name == kDebug_Switch_Names[i]) {
            return &debug_switches[i];
        }
    }
    return nullptr;
}

namespace {

// A stored value outside its domain (an old or damaged save) takes the field's default, since these
// values index name tables and scaling factors.
uint8_t Within(uint8_t value, uint8_t low, uint8_t high, uint8_t fallback) {
    // Both bounds are inclusive.
    return value >= low && value <= high ? value : fallback;
}

}  // namespace

void TGame_Options::Write_Game_Options(TSave_Writer& w) const {
    // Read_Game_Options reads these fields in exactly this order; a change here must be made there
    // too.
    w.Write_Byte(difficulty);
    w.Write_Word(reserved_word);
    w.Write_Word(player_level);
    w.Write_String(reserved_text);
    w.Write_Integer(game_date);
    w.Write_Integer(map_saved_date);
    w.Write_String(captain_name);
    w.Write_String(ship_name);
    w.Write_String(ship_class_text);
    w.Write_Word(captain_level);
    w.Write_Integer(captain_experience);
    w.Write_String(captain_rank_text);
    w.Write_Byte(radar_mode);
    w.Write_Byte(time_rate);
    w.Write_Byte(readout_mode);
    w.Write_String(next_campaign_name);
    w.Write_Boolean(show_background_grid);
    w.Write_Boolean(show_frame_rate);
    // The arrays are written at their fixed lengths (14, 4, 3 and 10 values) with no count before
    // them.
    for (bool flag : debug_switches) {
        w.Write_Boolean(flag);
    }
    for (bool flag : system_map_filters) {
        w.Write_Boolean(flag);
    }
    for (int32_t value : system_map_view) {
        w.Write_Integer(value);
    }
    w.Write_Boolean(mission_status_toggle);
    for (bool flag : window_toggles) {
        w.Write_Boolean(flag);
    }
}

bool TGame_Options::Read_Game_Options(TSave_Reader& r, const TSave_Version& version) {
    // Read into a copy, so a damaged record leaves the options as they were.
    TGame_Options o = *this;
    o.difficulty = r.Read_Byte();
    o.reserved_word = r.Read_Word();
    o.player_level = r.Read_Word();
    o.reserved_text = r.Read_String();
    o.game_date = r.Read_Integer();
    o.map_saved_date = r.Read_Integer();
    o.captain_name = r.Read_String();
    o.ship_name = r.Read_String();
    o.ship_class_text = r.Read_String();
    o.captain_level = r.Read_Word();
    o.captain_experience = r.Read_Integer();
    o.captain_rank_text = r.Read_String();
    o.radar_mode = r.Read_Byte();
    // Kept as an int so the +3 for old files cannot wrap a byte before the range check.
    int time_rate_read = r.Read_Byte();
    o.readout_mode = r.Read_Byte();
    o.next_campaign_name = r.Read_String();
    o.show_background_grid = r.Read_Boolean();
    o.show_frame_rate = r.Read_Boolean();
    for (bool& flag : o.debug_switches) {
        flag = r.Read_Boolean();
    }
    // The fourth system map filter came with version 1.04.
    const TGame_Options defaults;
    const size_t filters =
        version.At_Least(1, 4) ? o.system_map_filters.size() : o.system_map_filters.size() - 1;
    o.system_map_filters = defaults.system_map_filters;
    for (size_t i = 0; i < filters; ++i) {
        o.system_map_filters[i] = r.Read_Boolean();
    }
    for (int32_t& value : o.system_map_view) {
        value = r.Read_Integer();
    }
    o.mission_status_toggle = r.Read_Boolean();
    for (bool& flag : o.window_toggles) {
        flag = r.Read_Boolean();
    }
    // Checked once, after all reads; nothing from a damaged stream is adjusted or committed.
    if (!r.Ok()) {
        return false;
    }
    // Files of version 1.02 and earlier counted the time rate from 3 below today's.
    if (version.At_Most(1, 2)) {
        // Example: an old rate of 1 becomes 4, today's default.
        time_rate_read += 3;
    }
    o.difficulty = Within(o.difficulty, 1, 4, defaults.difficulty);
    o.radar_mode = Within(o.radar_mode, 1, 4, defaults.radar_mode);
    // A rate outside 1 to 7 after the shift takes the default, 4.
    o.time_rate = time_rate_read >= kMin_Time_Rate && time_rate_read <= kMax_Time_Rate
                      ? static_cast<uint8_t>(time_rate_read)
                      : defaults.time_rate;
    o.readout_mode = Within(o.readout_mode, 1, 2, defaults.readout_mode);
    *this = std::move(o);
    return true;
}
