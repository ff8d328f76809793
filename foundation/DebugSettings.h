#pragma once
#include "foundation/DataFile_Loader.h"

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

// Reads the one record "Debug Settings" of a debug settings file; every field is required.
class TDebug_Settings_Data_File_Loader : public TData_File_Loader {
public:
    TDebug_Settings_Data_File_Loader(std::filesystem::path file, TDebug_Settings& settings)
        : TData_File_Loader(std::move(file)), settings_(settings) {}

protected:
    void Process_Record(int32_t record_number) override;

private:
    TDebug_Settings& settings_;
};

// Puts the settings back to their defaults, then reads the file when it exists (a missing file is
// not an error). Error lines are shown under "Debug Settings File Errors: " and the path, and the
// result is then false; the values read stay.
bool Load_Debug_Settings(const std::filesystem::path& path, TDebug_Settings& settings);
