#pragma once
#include <array>
#include <filesystem>

// The switches of the debug log, read from "DebugSettings.txt" of the program's "Data\" folder:
// whether the game and the device layer keep a log, and which of the game's seven log sections
// write to it. Everything is off by default and when the file is missing.
struct TDebug_Settings {
    bool generate_game_debug_log = false;
    bool generate_engine_debug_log = false;
    // Section switches 1 to 7 (entry 0 is section 1): engine start-up, start campaign, change maps,
    // sound base, display class, space object ship, display object.
    std::array<bool, 7> sections{};

    // True when the section (1 to 7) is switched on; false for any other number.
    bool Section(int section) const {
        return section >= 1 && section <= 7 && sections[static_cast<size_t>(section - 1)];
    }
    bool operator==(const TDebug_Settings&) const = default;
};

// The field names of the seven section switches, section 1 first.
inline constexpr std::array<const char*, 7> kDebug_Section_Names = {
    "Debug Section Engine Startup", "Debug Section Start Campaign", "Debug Section Change Maps",
    "Debug Section Sound Base",     "Debug Section Display Class",  "Debug Section Sobj Ship",
    "Debug Section Display Object",
};
