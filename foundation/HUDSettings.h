#pragma once
#include "foundation/DataFile_Loader.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Where the game screen's instruments sit on the HUD panel, read from "HUDSettings.txt" of the
// program's "Data\" folder. Every position is relative to the panel's top-left corner, so a
// campaign can rearrange the panel with its own panel picture and settings file. All 0 by default.
struct THUD_Settings {
    uint16_t radar_map_x = 0, radar_map_y = 0;
    std::array<uint16_t, 6> main_button_x{}, main_button_y{};  // entry 0 is "Main Button 1"
    uint16_t compass_x = 0, compass_y = 0;
    std::array<uint16_t, 4> weapon_bank_x{}, weapon_bank_y{};  // entry 0 is "Weapon Bank 1"
    uint16_t comps_for_use_start_x = 0, comps_for_use_start_y = 0;
    uint16_t stardate_title_middle_x = 0, stardate_title_middle_y = 0;
    uint16_t stardate_middle_x = 0, stardate_middle_y = 0;
    uint16_t time_rate_middle_x = 0, time_rate_middle_y = 0;
    uint16_t speed_bar_x = 0, speed_bar_y = 0;
    uint16_t crew_bar_x = 0, crew_bar_y = 0;
    uint16_t energy_bar_x = 0, energy_bar_y = 0;
    uint16_t target_readout_display_x = 0, target_readout_display_y = 0;
    uint16_t target_readout_display_width = 0, target_readout_display_height = 0;
    uint16_t self_readout_display_x = 0, self_readout_display_y = 0;
    uint16_t self_readout_display_width = 0, self_readout_display_height = 0;
    // These may lie off the panel (above it, over the 3D view), so they may be negative.
    int32_t shuttle_over_button_x = 0, shuttle_over_button_y = 0;
    int32_t fighter_control_x = 0, fighter_control_y = 0;

    bool operator==(const THUD_Settings&) const = default;
};

// One field of the HUD settings file: its name and the value it fills, either an unsigned 16-bit
// word or a signed 32-bit integer.
struct THUD_Field {
    std::string name;
    uint16_t* word = nullptr;
    int32_t* integer = nullptr;
};

// Every field of the file, in the order it is read, bound to the values of settings.
std::vector<THUD_Field> HUD_Fields(THUD_Settings& settings);

// Reads the one record "HUD Settings" of a HUD settings file; every field is required.
class THUD_Settings_Data_File_Loader : public TData_File_Loader {
public:
    THUD_Settings_Data_File_Loader(std::filesystem::path file, THUD_Settings& settings)
        : TData_File_Loader(std::move(file)), settings_(settings) {}

protected:
    void Process_Record(int32_t record_number) override;

private:
    THUD_Settings& settings_;
};

// Puts the settings back to their defaults, then reads the file when it exists (a missing file is
// not an error). Error lines are shown under "HUD Settings File Errors: " and the path, and the
// result is then false; the values read stay.
bool Load_HUD_Settings(const std::filesystem::path& path, THUD_Settings& settings);
