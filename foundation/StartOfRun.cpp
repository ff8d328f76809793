#include "foundation/StartOfRun.h"

#include "foundation/DebugLog.h"
#include "foundation/ErrorReport.h"
#include "platform/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

fs::path Program_Folder(const fs::path& executable) {
    if (!executable.empty()) {
        return executable.parent_path();
    }
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path(".") : here;
}

}  // namespace

TStart_Of_Run::TStart_Of_Run(TUser_Dirs folders, const fs::path& executable)
    : dirs(std::move(folders)),
      machine_options(dirs.config / kSettings_File_Name, Program_Folder(executable)),
      path_settings(dirs.program_data, dirs.user_data) {}

std::unique_ptr<TStart_Of_Run> Start_Of_Run(const TUser_Dir_Overrides& overrides,
                                            const fs::path& executable) {
    auto run = std::make_unique<TStart_Of_Run>(Find_User_Dirs(overrides, executable), executable);

    // The install directory is recorded first, so the options read back hold the current one.
    TMachine_Options& machine = run->machine_options;
    std::string error;
    bool recorded = machine.Store_Install_Directory(&error);
    machine.Read_Machine_Options();
    run->warnings = machine.Warnings();
    // A file that cannot be read is reported once, by the read; a file that cannot be written
    // (a read-only folder, a full disk) is said here, with what it means for the player.
    if (!recorded && machine.Settings_Readable()) {
        run->warnings.push_back(error + "; the game starts with these settings, but settings changed in the "
                                        "game will not be saved");
    }

    // Only the program's own settings files count here: no campaign is set yet.
    TPath_Settings& paths = run->path_settings;
    if (auto file = paths.Resolve_Path("Data\\", "DebugSettings.txt")) {
        Load_Debug_Settings(*file, run->debug_settings);
    }
    Debug_Log().Set_Log_File(paths.Log_File());
    Debug_Log().Set_Settings(run->debug_settings);
    Log_Line(kLog_Engine_Startup,
             "***************** " + executable.string() + " - New Execution *****************");
    for (const std::string& warning : run->warnings) {
        Log_Line(kLog_Engine_Startup, "Settings: " + warning);
    }
    // From here on every error report shown without a window also goes to the log.
    Default_Error_Reporter().Set_Log_Hook([](std::string_view line) { Log_Line(kLog_Engine_Startup, line); });
    if (auto file = paths.Resolve_Path("Data\\", "HUDSettings.txt")) {
        Load_HUD_Settings(*file, run->hud_settings);
    }
    return run;
}
