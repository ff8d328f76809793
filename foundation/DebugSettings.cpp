#include "foundation/DebugSettings.h"

#include "platform/FileSystem.h"

// Fills TDebug_Settings from the one record: the two log switches, then the seven section switches
// by the names in kDebug_Section_Names, entry i into sections[i].
void TDebug_Settings_Data_File_Loader::Process_Record(int32_t /*record_number*/) {
    Set_Record_Name("Debug Settings");
    settings_.generate_game_debug_log = Read_Boolean("Generate Game Debug Log");
    settings_.generate_engine_debug_log = Read_Boolean("Generate Engine Debug Log");
    for (size_t i = 0; i < kDebug_Section_Names.size(); ++i) {
        settings_.sections[i] = Read_Boolean(kDebug_Section_Names[i]);
    }
}

bool Load_Debug_Settings(const std::filesystem::path& path, TDebug_Settings& settings) {
    // Reset first, so a missing file, which returns true at once, leaves every switch off.
    settings = TDebug_Settings();
    if (!fs_util::Exists(path)) {
        return true;
    }
    TDebug_Settings_Data_File_Loader loader(path, settings);
    return Load_Data_File(loader, "Debug Settings File Errors: ");
}
