#pragma once
#include "foundation/DebugSettings.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

// The log sections, as the debug settings switch them.
enum TLog_Section : int {
    kLog_Engine_Startup = 1,
    kLog_Start_Campaign = 2,
    kLog_Change_Maps = 3,
    kLog_Sound_Base = 4,
    kLog_Display_Class = 5,
    kLog_Sobj_Ship = 6,
    kLog_Display_Object = 7,
};

// The game's debug log: "Log.txt" in the user data folder, one time-stamped line per entry,
// "yy.mm.dd hh.mm.ss tick text". A line is written only while the debug settings are loaded, the
// game log is switched on and the line's section is on. The file is opened and closed for every
// line (so it can be read while the game runs) under a lock, the only lock of the game's own code.
// It is created when missing and only appended to: a failed append never recreates it.
class TDebug_Log {
public:
    // Where the lines go; the folder is created when missing.
    void Set_Log_File(const std::filesystem::path& file);
    // The switches in force from now on.
    void Set_Settings(const TDebug_Settings& settings);
    // Back to the start: no file, no settings, nothing written.
    void Reset();

    // Writes one line when its section is switched on; true when the line was written.
    bool Log_Line(int section, std::string_view text);
    // True when a line of this section would be written.
    bool Section_On(int section) const;
    std::filesystem::path Log_File() const;

private:
    mutable std::mutex lock_;
    std::optional<TDebug_Settings> settings_;
    std::filesystem::path file_;
};

// The process-wide log, as every part of the game reaches it.
TDebug_Log& Debug_Log();

// Writes one line to the process-wide log; see TDebug_Log::Log_Line.
bool Log_Line(int section, std::string_view text);
