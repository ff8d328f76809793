#pragma once
#include "foundation/Struct.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TSettings_Store;

// The number of key commands, each with one binding.
inline constexpr int kKey_Binding_Count = 48;
// A binding of 1000 + key means the key together with Ctrl; -1 means unset.
inline constexpr int32_t kCtrl_Key_Offset = 1000;
inline constexpr int32_t kUnset_Key_Binding = -1;

// The default binding of key command 1 to 48; -1 for any other number.
int32_t Default_Key_Binding(int command);
inline int32_t Default_Key_Binding(TKey_Command command) {
    return Default_Key_Binding(static_cast<int>(command));
}

// The machine options' values with their defaults, apart from the operations so that a copy taken
// when the settings were read can be compared with the values later.
struct TMachine_Option_Values {
    bool play_sounds = true;
    bool play_music = true;
    bool generate_debug_output = false;
    uint8_t sound_volume = 10;  // 0 to 10
    uint8_t music_volume = 6;   // 0 to 10
    std::string install_directory;
    std::string display_driver_text;
    int32_t display_driver_index = -1;
    std::string video_mode_text;
    int32_t video_mode_index = -1;
    std::string device_3d_text;
    int32_t device_3d_index = -1;
    bool anti_aliasing = false;  // not stored
    int32_t back_clipping_plane = 1000;
    bool system_memory_surfaces = false;  // stored as "Video Memory Usage"
    bool stellar_detail_high = true;
    bool background_detail_high = true;
    uint8_t last_saved_game_slot = 0;                        // 0 none, else 1 to 10
    double brightness_increase = 0;                          // -255 to 255
    std::array<int32_t, kKey_Binding_Count> key_bindings{};  // entry 0 is key command 1

    TMachine_Option_Values();
    bool operator==(const TMachine_Option_Values&) const = default;
};

// The per-user settings of this installation: sound and music, device choice, detail levels,
// brightness, key bindings and the last saved slot. They live in the settings file under the value
// names the player sees there ("Play Sounds", "Key 12"); a damaged file costs only the values that
// are damaged, and lines the game cannot read stay in the file until the player changes that
// setting.
class TMachine_Options : public TMachine_Option_Values {
public:
    // settings_file: the settings file (it need not exist); program_folder: the folder of the
    // running program, stored lower-cased as "Install Directory".
    TMachine_Options(std::filesystem::path settings_file, std::filesystem::path program_folder);

    // Reads every value from the settings file. A missing file gives the defaults; a missing or
    // unreadable value gives that value's default; values outside their range are brought into it.
    // Bindings are read from "Key 1" upwards and stop at the first that is missing; a damaged
    // binding takes its default alone; every binding still unset then takes its default. What was
    // ignored is listed in Warnings(): one line each, or a count when many lines are not settings.
    void Read_Machine_Options();
    // Writes every value to the settings file (atomically). False, with the reason, when the file
    // could not be written or could not be read (it is then left alone).
    bool Store_Machine_Options(std::string* error = nullptr);
    // Writes only "Install Directory", creating the file when missing.
    bool Store_Install_Directory(std::string* error = nullptr);

    // Every binding (all) or every unset binding takes its default.
    void Reset_Key_Bindings(bool all);
    // The binding of key command 1 to 48; -1 for any other number.
    int32_t Key_Binding(int command) const;
    int32_t Key_Binding(TKey_Command command) const { return Key_Binding(static_cast<int>(command)); }
    // Sets the binding of key command 1 to 48; other numbers are ignored.
    void Set_Key_Binding(int command, int32_t value);
    void Set_Key_Binding(TKey_Command command, int32_t value) {
        Set_Key_Binding(static_cast<int>(command), value);
    }

    // Brightness up or down by 5, kept within -255 to 255.
    void Increase_Brightness();
    void Decrease_Brightness();
    // A 3D colour (red in bits 16 to 23) with the brightness added to each of red, green and blue,
    // truncated toward zero and kept within 0 to 255; the top byte of the result is 0.
    uint32_t Apply_Brightness(uint32_t color_3d) const;

    // What the last read ignored or corrected, one line each, naming the file and line.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    const std::filesystem::path& Settings_File() const { return settings_file_; }
    // False when the last read found a settings file it could not read (a folder, too large, no
    // permission): nothing is then written to it.
    bool Settings_Readable() const { return settings_readable_; }
    // The text stored as "Install Directory": the program folder, lower-cased, with a trailing "/".
    const std::string& Install_Directory_Text() const { return install_text_; }

private:
    void Write_Values(TSettings_Store& store);
    bool Kept_As_Written(const std::string& name) const;

    std::filesystem::path settings_file_;
    std::string install_text_;
    TMachine_Option_Values as_read_;
    std::vector<std::string> kept_as_written_;  // names whose damaged lines stay until changed
    std::vector<std::string> warnings_;
    bool settings_readable_ = true;
};
