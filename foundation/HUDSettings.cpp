/*
 * Reads the HUD layout from its settings file by first building a table of named fields, each
 * bound by pointer to one member of a THUD_Settings, in the exact order the file is read.
 * Process_Record walks that table and reads each entry as a word or an integer, depending on which
 * pointer is set. Load_HUD_Settings resets the settings, treats a missing file as success, and
 * otherwise runs the loader against the caller's settings.
 */
#include "foundation/HUDSettings.h"

#include "platform/FileSystem.h"

std::vector<THUD_Field> HUD_Fields(THUD_Settings& s) {
    std::vector<THUD_Field> f;
    // Each lambda sets exactly one of the two pointers and leaves the other null; Process_Record
    // picks the reader by testing which one is set.
    auto word = [&f](std::string name, uint16_t& value) { f.push_back({std::move(name), &value, nullptr}); };
    auto integer = [&f](std::string name, int32_t& value) {
        f.push_back({std::move(name), nullptr, &value});
    };
    word("Radar Map X", s.radar_map_x);
    word("Radar Map Y", s.radar_map_y);
    // The loop bound comes from the array, while the names count from 1: n = 0 gives "Main Button
    // 1 X" and "Main Button 1 Y".
    for (size_t n = 0; n < s.main_button_x.size(); ++n) {
        word("Main Button " + std::to_string(n + 1) + " X", s.main_button_x[n]);
        word("Main Button " + std::to_string(n + 1) + " Y", s.main_button_y[n]);
    }
    word("Compass X", s.compass_x);
    word("Compass Y", s.compass_y);
    for (size_t n = 0; n < s.weapon_bank_x.size(); ++n) {
        word("Weapon Bank " + std::to_string(n + 1) + " X", s.weapon_bank_x[n]);
        word("Weapon Bank " + std::to_string(n + 1) + " Y", s.weapon_bank_y[n]);
    }
    word("Comps For Use Start X", s.comps_for_use_start_x);
    word("Comps For Use Start Y", s.comps_for_use_start_y);
    word("Stardate Title Middle X", s.stardate_title_middle_x);
    word("Stardate Title Middle Y", s.stardate_title_middle_y);
    word("Stardate Middle X", s.stardate_middle_x);
    word("Stardate Middle Y", s.stardate_middle_y);
    word("Time Rate Middle X", s.time_rate_middle_x);
    word("Time Rate Middle Y", s.time_rate_middle_y);
    word("Speed Bar X", s.speed_bar_x);
    word("Speed Bar Y", s.speed_bar_y);
    word("Crew Bar X", s.crew_bar_x);
    word("Crew Bar Y", s.crew_bar_y);
    word("Energy Bar X", s.energy_bar_x);
    word("Energy Bar Y", s.energy_bar_y);
    word("Target Readout Display X", s.target_readout_display_x);
    word("Target Readout Display Y", s.target_readout_display_y);
    word("Target Readout Display Width", s.target_readout_display_width);
    word("Target Readout Display Height", s.target_readout_display_height);
    word("Self Readout Display X", s.self_readout_display_x);
    word("Self Readout Display Y", s.self_readout_display_y);
    word("Self Readout Display Width", s.self_readout_display_width);
    word("Self Readout Display Height", s.self_readout_display_height);
    integer("Shuttle Over Button X", s.shuttle_over_button_x);
    integer("Shuttle Over Button Y", s.shuttle_over_button_y);
    integer("Fighter Control X", s.fighter_control_x);
    integer("Fighter Control Y", s.fighter_control_y);
    return f;
}

void THUD_Settings_Data_File_Loader::Process_Record(int32_t /*record_number*/) {
    Set_Record_Name("HUD Settings");
    // The table is bound to settings_, which refers to the caller's THUD_Settings, so each read
    // writes straight into it. The temporary vector lives for the whole loop.
    for (THUD_Field& field : HUD_Fields(settings_)) {
        if (field.word) {
            *field.word = Read_Word(field.name);
        } else {
            *field.integer = Read_Integer(field.name);
        }
    }
}

bool Load_HUD_Settings(const std::filesystem::path& path, THUD_Settings& settings) {
    // The reset comes before the existence check, so a missing file leaves the defaults instead of
    // any earlier values.
    settings = THUD_Settings();
    if (!fs_util::Exists(path)) {
        return true;
    }
    THUD_Settings_Data_File_Loader loader(path, settings);
    return Load_Data_File(loader, "HUD Settings File Errors: ");
}
