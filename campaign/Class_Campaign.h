#pragma once
#include "campaign/Map_Size.h"
#include "foundation/DataFile_Loader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The campaign definition (`TClass_Campaign`): what the campaign data file "CampaignData.txt" says.
// Record 1 holds the settings, names every other data file and lists the races; every later record
// is one map (star system), numbered from 1 in file order. The definition lives only while a new
// campaign is created; the live campaign (TCampaign) is built from it.

// The highest race number the alliance table holds; races beyond it keep their names and files
// but are allied with nothing.
inline constexpr int32_t kCampaign_Alliance_Races = 20;
// The most races, and restricted sites, a campaign holds: as many as its saved lists can keep.
inline constexpr int32_t kCampaign_Max_Listed = 16380;
// The most entrance points one map offers; an entrance ID above it can never be found.
inline constexpr int32_t kCampaign_Max_Entrance_Id = 50;
// The target types that have targeting offsets (TSpace_Object_Type 1 ... 19).
inline constexpr int32_t kCampaign_Target_Types = 19;

// One race of the campaign (its number is its position from 1).
struct TClass_Campaign_Race {
    std::string name;
    std::string ship_names_file;
    std::string allies;  // a text naming the races it is allied with
    std::string random_speech_file;
    uint32_t random_speech_color = 0;  // red + green * 256 + blue * 65536
};

// A speech file for a named occasion ("Specific Speech n").
struct TClass_Campaign_Speech {
    std::string identifier;
    std::string file;
};

// A landing site the player may only use under a restriction.
struct TClass_Campaign_Restricted_Site {
    std::string site_center_id;  // lower-cased when read
    std::string restriction;
    int32_t amount = 0;
};

// A warp connection of a map record, as written; only kept connections are in the map's list.
struct TClass_Campaign_Connection {
    uint16_t number = 0;  // n of the "Map Conn n" keys
    uint16_t entrance_id = 0;
    uint16_t destination_map = 0;
    uint16_t destination_entrance_id = 0;
    std::string type_name;  // a TConnection_Type name, matched exactly
    int32_t line = 0;       // the line of its entrance ID in the file, for later messages
};

// One map record (`TClass_Campaign_Map`).
struct TClass_Campaign_Map {
    uint16_t map_id = 0;  // as written; the map's number is its position among the map records
    std::string name;
    std::string display_name;
    std::string map_file;
    std::string system_type;
    std::string enemy_appearance_group;
    std::string music_file;
    std::vector<TClass_Campaign_Connection> connections;
    int32_t line = 0;  // the record's first line
};

struct TClass_Campaign {
    std::string name, description, intro_text, conclusion_text, character_data_set_identifier, ai_script;
    std::string character_stats_file, components_file, display_text_file, missions_file, communications_file;
    std::string events_file, sites_file, stores_file, jobs_file, sound_effects_file, quadrant_map_file;
    std::string starting_player_ships_file, purchase_ships_player_file, purchase_ships_enemy_file;
    std::string component_layouts_player_file, component_layouts_enemy_file;
    std::string master_model_class_file, preset_models_file;
    std::string asteroids_low_file, asteroids_high_file, nebulae_low_file, nebulae_high_file;
    std::string bitmap_effects_file;
    std::string master_enemies_file, enemy_groups_file, enemy_appearance_file, random_comps_carried_file;

    int32_t map_width = 1000;
    int32_t map_height = 1000;
    int32_t map_square_size = 10;
    double map_scale = 1.0;
    double weapon_scale = 1.0;
    double job_time_scale = 1.0;

    std::string starting_player_race;
    std::vector<TClass_Campaign_Race> races;
    int32_t random_speech_interval_ms = 0;
    std::vector<TClass_Campaign_Speech> specific_speech;
    std::vector<TClass_Campaign_Restricted_Site> restricted_sites;
    // Indexed by TSpace_Object_Type - 1: ship, base, fighter, satellite, torpedo (defence) and the
    // first four (attack) are read from the file; the other types stay 0.
    int32_t defense_offsets[kCampaign_Target_Types] = {};
    int32_t attack_offsets[kCampaign_Target_Types] = {};

    std::string title_music_file, death_music_file;
    uint16_t base_ambient_percent = 5;
    uint16_t ship_ambient_increase_percent = 35;
    uint16_t starting_map_number = 0;
    uint16_t starting_map_entrance_id = 0;

    std::vector<TClass_Campaign_Map> maps;

    // What the file holds that the game goes on without, each "file:line: text": connections
    // dropped, races beyond the alliance table, ... The campaign loader writes them to the log.
    std::vector<std::string> warnings;

    // Every string empty, the defaults above, every list empty.
    void Clear();
    int32_t Map_Count() const { return static_cast<int32_t>(maps.size()); }
};


// Reads the campaign data file into a definition (which should be cleared first). Besides the
// error lines of any class data file, it reports an invalid map size, an unknown connection type,
// and, for the data checker, connections to maps that do not exist, allies texts naming no race and
// a starting map that is no map of the campaign.
class TClass_Campaign_Data_File_Loader : public TData_File_Loader {
public:
    TClass_Campaign_Data_File_Loader(std::filesystem::path file, TClass_Campaign& campaign)
        : TData_File_Loader(std::move(file)), campaign_(campaign) {}

protected:
    void Process_Record(int32_t record_number) override;
    void End_Load() override;

private:
    void Read_Settings();
    void Read_Map();
    // A warning the game logs and the data checker lists, about the named field's line.
    void Warn(std::string text, std::string_view field_name);
    // A warning the game logs only (the data checker reports the same fault as an error).
    void Log_Warning_At(std::string text, int32_t line);

    TClass_Campaign& campaign_;
    std::vector<int32_t> race_lines_;  // the line of each race's allies list
    int32_t starting_map_line_ = 0;
};

// The heading of the campaign data file's error report.
inline constexpr std::string_view kCampaign_Class_Error_Header = "Map Class Data File Errors: ";

// Clears the definition and loads the file. On errors the report headed "Map Class Data File
// Errors: " and the file name is shown and the result is false; a campaign must then not be
// created. Warnings are written to the log either way.
bool Load_Campaign_Class(TClass_Campaign& campaign, const std::filesystem::path& file_name);
// The same handing the error lines to the caller instead of showing them.
bool Load_Campaign_Class(TClass_Campaign& campaign, const std::filesystem::path& file_name,
                         std::vector<std::string>& errors);
