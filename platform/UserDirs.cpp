/*
 * Works out the game's three folders. Program data comes from the override, an environment
 * variable, data folders near the executable, then a fallback fixed at build time or a relative
 * "data". The two writable folders both go to one user folder when an override or environment
 * variable names one; otherwise they follow the XDG variables or home-based defaults. Nothing is
 * created; only the environment is read and candidate folders checked for existence.
 */
#include "platform/UserDirs.h"

#include "platform/FileSystem.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> Env_Path(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one are treated alike.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

fs::path Home() {
    if (auto home = Env_Path("HOME")) {
        return *home;
    }
    // Used when HOME is unset or empty.
    return fs::path("/tmp");
}

fs::path Find_Program_Data(const fs::path& executable) {
    if (auto env = Env_Path("ORVANE_DATA_DIR")) {
        return *env;
    }
    if (!executable.empty()) {
        fs::path dir = executable.parent_path();
        for (const fs::path& candidate :
             {dir / "data", dir.parent_path() / "data", dir.parent_path() / "share" / "orvane" / "data"}) {
            if (fs_util::Is_Directory(candidate)) {
                return candidate;
            }
        }
    }
#ifdef ORVANE_SOURCE_DATA_DIR
    return fs::path(ORVANE_SOURCE_DATA_DIR);
#else
    // A relative path, resolved against the working folder when used.
    return fs::path("data");
#endif
}

}  // namespace

TUser_Dirs Find_User_Dirs(const TUser_Dir_Overrides& overrides, const fs::path& executable) {
    TUser_Dirs dirs;
    dirs.program_data = overrides.data_dir ? *overrides.data_dir : Find_Program_Data(executable);

    // The command-line folder comes before the environment variable; either one skips the XDG
    // lookup.
    std::optional<fs::path> user = overrides.user_dir;
    if (!user) {
        user = Env_Path("ORVANE_USER_DIR");
    }
    if (user) {
        dirs.config = *user;
        dirs.user_data = *user;
        return dirs;
    }
    auto config_home = Env_Path("XDG_CONFIG_HOME");
    auto data_home = Env_Path("XDG_DATA_HOME");
    // XDG asks that relative values be ignored.
    if (config_home && config_home->is_relative()) {
        config_home.reset();
    }
    if (data_home && data_home->is_relative()) {
        data_home.reset();
    }
    // With XDG_CONFIG_HOME unset and HOME set to /home/u, the config folder is the game's
    // subfolder of /home/u/.config.
    dirs.config = (config_home ? *config_home : Home() / ".config") / "orvane";
    dirs.user_data = (data_home ? *data_home : Home() / ".local" / "share") / "orvane";
    return dirs;
}

fs::path Executable_Path() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc, or on any read error, this gives an empty path, and Find_Program_Data then
    // skips the folders near the executable.
    return ec ? fs::path() : self;
}
