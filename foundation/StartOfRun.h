#pragma once
#include "foundation/DebugSettings.h"
#include "foundation/HUDSettings.h"
#include "foundation/MachineOptions.h"
#include "foundation/PathSettings.h"
#include "platform/UserDirs.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The objects that exist from the start of the process, before the window: the machine options,
// the path settings, the debug settings and the HUD settings, with the folders they came from.
struct TStart_Of_Run {
    TUser_Dirs dirs;
    TMachine_Options machine_options;
    TPath_Settings path_settings;
    TDebug_Settings debug_settings;
    THUD_Settings hud_settings;
    // What went wrong on the way that the player should hear about: settings lines that were
    // ignored, a settings file that could not be written. Each is also in the debug log.
    std::vector<std::string> warnings;

    TStart_Of_Run(TUser_Dirs folders, const std::filesystem::path& executable);
};

// The start-of-run step: finds the folders (--data-dir, --user-dir and the environment), reads
// the machine options from the settings file and records the install directory in it, sets up the
// path settings, loads "Data\DebugSettings.txt" and points the debug log at the user data folder,
// logs the "New Execution" line (section 1) and loads "Data\HUDSettings.txt". Errors in the two
// settings files are shown through the error report; none of this stops the game.
std::unique_ptr<TStart_Of_Run> Start_Of_Run(const TUser_Dir_Overrides& overrides,
                                            const std::filesystem::path& executable);
