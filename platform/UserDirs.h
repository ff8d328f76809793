#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Where the game reads its content and writes its state on this machine.
//  - program data folder: read-only content (the repository's data/ when run from the build,
//    --data-dir or ORVANE_DATA_DIR otherwise);
//  - config folder: the settings file ($XDG_CONFIG_HOME/orvane or ~/.config/orvane);
//  - user data folder: everything the game writes: working game folder, save slots, high scores,
//    log ($XDG_DATA_HOME/orvane or ~/.local/share/orvane).
// --user-dir DIR or ORVANE_USER_DIR moves both writable folders, the settings file included, to DIR.
struct TUser_Dirs {
    std::filesystem::path program_data;
    std::filesystem::path config;
    std::filesystem::path user_data;
};

struct TUser_Dir_Overrides {
    std::optional<std::filesystem::path> data_dir;  // --data-dir
    std::optional<std::filesystem::path> user_dir;  // --user-dir
};

// Works out the three folders from the overrides, the environment and the executable's place.
// Does not create anything.
TUser_Dirs Find_User_Dirs(const TUser_Dir_Overrides& overrides, const std::filesystem::path& executable);

// The running executable's own path (from /proc/self/exe), or empty when unknown.
std::filesystem::path Executable_Path();
