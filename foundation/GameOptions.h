#pragma once
#include "foundation/Io.h"
#include "foundation/MatrixFunctions.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// What the high-score table keeps of the captain and the ship: the captain's side of
// Record_Captain, filled by whoever owns the captain and the player ship.
struct CaptainRecord {
    std::string captain_name;
    std::string ship_name;
    std::string ship_class_text;  // the ship's descriptive class name
    uint16_t level = 0;
    int32_t experience = 0;
    std::string rank_text;  // the rank name with its grade
};

// The time rate 1 to 7 scales per-step amounts by 1/8, 1/4, 1/2, 1, 2, 4 or 8; any other rate
// leaves them as they are.
inline constexpr int kMin_Time_Rate = 1;
inline constexpr int kMax_Time_Rate = 7;
inline constexpr int kDefault_Time_Rate = 4;

// A millisecond count at the time rate: divided by 8, 4 or 2 (truncating toward zero), kept, or
// multiplied by 2, 4 or 8, saturating at the limits of 64 bits.
int64_t Time_Scale_Ms(int time_rate, int64_t ms);
// A real amount at the time rate.
double Time_Scale(int time_rate, double amount);

// The 14 debug switches of the console, in the order of the saved record.
inline constexpr std::array<const char*, 14> kDebug_Switch_Names = {
    "hideship",    "stop",      "nomove",       "playeristarget",   "showfiringpoints",
    "inv",         "sysmapall", "showtargetid", "listfiringpoints", "collisiongrid",
    "hidereticle", "lrs",       "movecomps",    "showmodelcenter",
};

// The settings and state of the game being played, saved with it: difficulty, game date, time
// rate, display toggles, debug switches and the captain's record for the high-score table.
class TGame_Options {
public:
    uint8_t difficulty = 2;      // 1 "Easy", 2 "Average", 3 "Advanced", 4 "Expert"
    uint16_t reserved_word = 0;  // kept in the record, not used
    uint16_t player_level = 0;
    std::string reserved_text;   // kept in the record, not used
    int32_t game_date = 243700;  // date steps since the calendar's origin; shown as date / 100
    int32_t map_saved_date = 0;  // the date of the last map file loaded
    std::string captain_name;
    std::string ship_name;
    std::string ship_class_text;
    uint16_t captain_level = 0;
    int32_t captain_experience = 0;
    std::string captain_rank_text;
    uint8_t radar_mode = 1;                  // 1 whole system, 2 range 300, 3 range 150, 4 range 75
    uint8_t time_rate = kDefault_Time_Rate;  // 1 to 7
    uint8_t readout_mode = 1;                // 1 vertical, 2 horizontal
    std::string next_campaign_name;          // set while the player postpones the next campaign
    bool show_background_grid = false;
    bool show_frame_rate = false;
    std::array<bool, 14> debug_switches{};  // by kDebug_Switch_Names
    std::array<bool, 4> system_map_filters = {true, false, false, true};
    std::array<int32_t, 3> system_map_view{};  // zoom and offsets of the system map window
    bool mission_status_toggle = true;
    // The first belongs to the mission status window, the others to the inventory window's display
    // options.
    std::array<bool, 10> window_toggles = {true, true, true, true, true, false, false, false, false, false};

    // Copies the captain's and ship's record for the high-score table; the player level follows
    // the captain's level. The caller calls it only while the player ship exists.
    void Record_Captain(const CaptainRecord& captain);
    // One date step (the game clock's, every 10 000 scaled milliseconds).
    void Advance_Date();
    // A date as shown: date / 100 with two decimals ("2437.00" for 243700).
    std::string Date_Text() const { return Date_Text(game_date); }
    static std::string Date_Text(int32_t date);
    // True when the game date and the date of the last map loaded differ by more than 10.
    bool Map_Is_Stale() const;

    // Per-step amounts at the game's time rate.
    int64_t Scale_Ms(int64_t ms) const { return Time_Scale_Ms(time_rate, ms); }
    double Scale_Real(double amount) const { return Time_Scale(time_rate, amount); }
    TVector Scale_Vector(const TVector& v) const;

    // The save record, field by field in the order of the table above. Reading takes the version
    // of the file: files of 1.02 and earlier count the time rate 3 lower, and the fourth system map
    // filter is in files from 1.04 on. Values outside their domain take their default. False, with
    // the options unchanged, when the stream is damaged.
    void Write_Game_Options(TSave_Writer& writer) const;
    bool Read_Game_Options(TSave_Reader& reader, const TSave_Version& version);

    // The debug switch of that console word, or nullptr when there is none.
    bool* Find_Debug_Switch(std::string_view name);

    bool operator==(const TGame_Options&) const = default;
};
