#pragma once
#include "campaign/Campaign_Maps.h"
#include "campaign/Campaign_Part.h"
#include "campaign/Class_Campaign.h"
#include "foundation/Io.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The live campaign (`TCampaign`): the state of one game in progress, built from the campaign
// definition when a new game starts and saved and loaded with the game. Holds the copied settings,
// the races and their alliance table, one record per map with its connections, landing sites and
// planets, the starting and current place, scheduled enemy appearances, enemy groups waiting to be
// placed, site texts waiting to be shown, two counters, and the parts other subsystems own.

// A landing site somewhere on a map: a planet's or a ship's.
struct TCampaign_Map_Site {
    uint16_t object_number = 0;
    uint8_t object_kind = 0;  // TSpace_Object_Type
    std::string displayed_name;
    std::string object_name;
    TVector position{};
    float radius = 0;
    std::string colony_type;  // empty for ships
    std::string landing_site_name;
    friend bool operator==(const TCampaign_Map_Site&, const TCampaign_Map_Site&) = default;
};

struct TCampaign_Map_Planet {
    uint16_t object_number = 0;
    uint8_t object_kind = 0;
    std::string displayed_name;
    std::string object_name;
    TVector position{};
    float radius = 0;
    friend bool operator==(const TCampaign_Map_Planet&, const TCampaign_Map_Planet&) = default;
};

// One map (star system) of the campaign (`TCampaign_Map`). The connections are TMap_Connection
// records, the form the game screen warps by; their number is the n of the definition's keys.
struct TCampaign_Map {
    uint16_t number = 0;
    std::string name, display_name, system_type, enemy_appearance_group, music_file;
    std::string physical_type;  // from the map file's header
    uint32_t star_ambient_color = 0, star_diffuse_color = 0, star_specular_color = 0;
    std::string portrait, skybox_left, skybox_right, skybox_top, skybox_bottom, skybox_front, skybox_back;
    std::vector<TMap_Connection> connections;
    std::vector<TCampaign_Map_Site> sites;
    std::vector<TCampaign_Map_Planet> planets;
};

// Where the player is (or starts): a map by number and name, and a position in it.
struct TCampaign_Place {
    uint16_t map_number = 0;
    std::string map_name;
    std::string display_name;
    double x = 0, y = 0, z = 0;
    friend bool operator==(const TCampaign_Place&, const TCampaign_Place&) = default;
};

// An enemy group the job system asked for, placed when the player next enters its map.
struct TPending_Placement {
    std::string map_name;
    uint8_t location_kind = 0;
    std::string location;
    std::string group_name;
    std::string specific_name;
    std::string object_to_protect;
    friend bool operator==(const TPending_Placement&, const TPending_Placement&) = default;
};

// A scheduled appearance of named enemies (`TEnemy_Specific_Appearance`). Kind 1 a ship or group
// with ship name and captain, 2 the same without captain, 3 a group whose members are all marked,
// 4 an existing object of the system that is marked; 0 is carried out as nothing.
struct TEnemy_Specific_Appearance {
    uint8_t kind = 0;
    std::string map_name;
    uint8_t location_kind = 0;
    std::string location_name;
    int32_t event_number = 0;
    std::string enemy_class;    // or the map object's name
    std::string ship_name;      // or the specific name
    std::string captain_name;
    std::string group_name;
    std::string movement_pattern;
    std::string start_location;
    int32_t delay = 0;    // date steps before it comes; 0 = when the player next enters the map
    int32_t elapsed = 0;  // date steps counted so far
    int32_t hunted_group_id = 0;
    int32_t group_id = 0;
    friend bool operator==(const TEnemy_Specific_Appearance&, const TEnemy_Specific_Appearance&) = default;
};

// A text waiting to be shown when the player reaches a site, under up to two conditions.
struct TSite_Text {
    std::string text;
    std::string site;
    std::string condition_a;
    std::string condition_b;
    friend bool operator==(const TSite_Text&, const TSite_Text&) = default;
};

// The settings copied from the definition (the 30 names, size, scales, music, lighting).
struct TCampaign_Settings {
    std::string name, description, intro_text, conclusion_text, character_data_set_identifier, ai_script;
    std::string character_stats_file, display_text_file, starting_player_ships_file;
    std::string purchase_ships_player_file, purchase_ships_enemy_file;
    std::string component_layouts_player_file, component_layouts_enemy_file;
    std::string master_model_class_file, preset_models_file;
    std::string asteroids_low_file, asteroids_high_file, nebulae_low_file, nebulae_high_file;
    std::string bitmap_effects_file, sound_effects_file, communications_file, master_enemies_file;
    std::string random_comps_carried_file, enemy_groups_file, enemy_appearance_file;
    std::string stores_file, jobs_file, sites_file, components_file;

    int32_t system_width = 1000;
    int32_t system_height = 1000;
    int32_t square_size = 10;
    double map_scale = 1.0;
    double weapon_scale = 1.0;
    double job_time_scale = 1.0;

    std::string title_music_file, death_music_file;
    // The display's ambient light for every object, and the extra for ships, in percent. A new
    // campaign starts at 0 and 35 whatever its file says; saves keep what the game set.
    uint16_t base_ambient_percent = 0;
    uint16_t ship_ambient_increase_percent = 35;
    friend bool operator==(const TCampaign_Settings&, const TCampaign_Settings&) = default;
};

// The slots for parts other subsystems own, in the order the record saves them.
enum class TCampaign_Part_Slot { Missions, Events, Quadrant_Map, Preset_Models, Speech, Specific_Jobs };

class TCampaign {
public:
    // Every string empty, a 1000 x 1000 system with squares of 10, scales 1, no races, no maps,
    // lighting 0 and 35, and empty parts.
    TCampaign();
    ~TCampaign();
    TCampaign(const TCampaign&) = delete;
    TCampaign& operator=(const TCampaign&) = delete;

    // Builds a new game's campaign from the definition: copies the settings, races, speech files,
    // restricted sites and offsets, rebuilds the alliances and makes one map per map record with
    // its kept connections. False, with "Invalid map size" in errors, when the definition's size
    // cannot be built (nothing else is then changed). The caller sets the object list's system size.
    bool Create_From_Definition(const TClass_Campaign& definition, std::vector<std::string>& errors);
    // After every map is built: adds "Cannot find campaign starting position." to errors when the
    // definition's starting map is no map of this campaign (a starting map inside the range is
    // checked by its entrance as the map is built).
    void Check_Starting_Map(const TClass_Campaign& definition, std::vector<std::string>& errors) const;

    TCampaign_Settings settings;

    // --- Geometry ---
    // The grid a star system is divided into: width and height divided by the square size.
    int32_t Grid_Columns() const { return settings.system_width / settings.square_size; }
    int32_t Grid_Rows() const { return settings.system_height / settings.square_size; }

    // --- Races and alliances ---
    const std::string& Starting_Player_Race() const { return starting_player_race_; }
    void Set_Starting_Player_Race(std::string race) { starting_player_race_ = std::move(race); }
    // Replaces the races (their numbers are their positions from 1) and rebuilds the alliances.
    void Set_Races(std::vector<TClass_Campaign_Race> races);
    const std::vector<TClass_Campaign_Race>& Races() const { return races_; }
    int32_t Race_Count() const { return static_cast<int32_t>(races_.size()); }
    // The last race whose name equals name, letter case ignored; 0 when none.
    int32_t Race_Number(std::string_view name) const;
    // The ship-name file of the race named name (last match, case ignored); empty when none.
    std::string Race_Ship_Names_File(std::string_view name) const;
    // The random speech file and colour of the race named name; empty and white when none.
    std::string Race_Random_Speech_File(std::string_view name) const;
    uint32_t Race_Random_Speech_Color(std::string_view name) const;
    // Clears the table, then allies each race (1 ... 20) with itself and with every race whose
    // name occurs in its allies text (letter case ignored). Races without a name ally with nothing.
    void Rebuild_Alliances();
    // The table entry (a, b): does race a count race b as an ally. False when either is 0 or
    // above 20.
    bool Are_Allied(int32_t a, int32_t b) const;
    // Replaces the allies text of every race named race (case ignored) and rebuilds.
    void Set_Race_Allies(std::string_view race, const std::string& text);

    int32_t Random_Speech_Interval_Ms() const { return random_speech_interval_ms_; }
    void Set_Random_Speech_Interval_Ms(int32_t ms) { random_speech_interval_ms_ = ms; }
    const std::vector<TClass_Campaign_Speech>& Specific_Speech() const { return specific_speech_; }
    const std::vector<TClass_Campaign_Restricted_Site>& Restricted_Sites() const { return restricted_sites_; }

    // --- Target offsets (types 1 ... 19; any other gets 0 and ignores a set) ---
    int32_t Defense_Offset(int32_t type) const;
    int32_t Attack_Offset(int32_t type) const;
    void Set_Defense_Offset(int32_t type, int32_t offset);
    void Set_Attack_Offset(int32_t type, int32_t offset);

    // --- Maps ---
    int32_t Map_Count() const { return static_cast<int32_t>(maps_.size()); }
    // The map numbered 1 ... count, or nullptr.
    TCampaign_Map* Map(int32_t number);
    const TCampaign_Map* Map(int32_t number) const;
    // Appends a map record (numbered by its place); creation and tests build maps this way.
    TCampaign_Map& Add_Map(TCampaign_Map map);
    // The last map whose name equals name, letter case ignored; 0 when none.
    int32_t Find_Map(std::string_view name) const;
    // Changes a field of the map named map_name; nothing when there is none.
    void Set_Map_System_Type(std::string_view map_name, const std::string& text);
    void Set_Map_Enemy_Appearance_Group(std::string_view map_name, const std::string& text);
    // Appends a planet or landing site to a map; nothing when the number is 0 or above the count.
    void Register_Planet(int32_t map_number, const TCampaign_Map_Planet& planet);
    void Register_Site(int32_t map_number, const TCampaign_Map_Site& site);

    // --- Places ---
    const TCampaign_Place& Starting_Place() const { return starting_; }
    const TCampaign_Place& Current_Place() const { return current_; }
    void Set_Starting_Place(const TCampaign_Place& place) { starting_ = place; }
    void Set_Current_Location(uint16_t map_number, const std::string& map_name, const std::string& display_name,
                              double x, double y, double z);
    // The current map's music file and name; empty while the current map is no map.
    std::string Current_Map_Music() const;
    std::string Current_Map_Name() const;

    // The folder of the game in progress, replaced on load by the folder loaded from.
    const std::filesystem::path& Game_Folder() const { return game_folder_; }
    void Set_Game_Folder(std::filesystem::path folder) { game_folder_ = std::move(folder); }

    // --- Counters (each returns its value after adding 1) ---
    int32_t Next_Number_1();
    int32_t Next_Number_2();

    // --- Pending placements (1-based) ---
    void Add_Pending_Placement(TPending_Placement placement) { pending_.push_back(std::move(placement)); }
    // False when there is no such index.
    bool Remove_Pending_Placement(int32_t index);
    const std::vector<TPending_Placement>& Pending_Placements() const { return pending_; }

    // --- Specific appearances (1-based) ---
    void Clear_Appearances() { appearances_.clear(); }
    // Appends an appearance; its elapsed count starts at 0.
    void Add_Appearance(TEnemy_Specific_Appearance appearance);
    // The appearance at index, or nullopt.
    std::optional<TEnemy_Specific_Appearance> Appearance(int32_t index) const;
    bool Remove_Appearance(int32_t index);
    int32_t Appearance_Count() const { return static_cast<int32_t>(appearances_.size()); }
    // The first appearance on the map named map_name (case ignored) with delay 0; 0 when none.
    int32_t First_Waiting_Appearance(std::string_view map_name) const;
    // The first appearance on that map whose elapsed count has reached its delay; 0 when none.
    int32_t First_Due_Appearance(std::string_view map_name) const;
    // Adds amount to the elapsed count of every appearance on the current map with a delay of at
    // least 1. The campaign's periodic step, once per date step, advances by 1.
    void Advance_Appearances(int32_t amount);
    // True when an appearance on the current map with a delay of at least 1 has the event number
    // the text reads as; text that is no number (or 0) never matches.
    bool Appearance_Scheduled(std::string_view identifier_text) const;

    // --- Site texts ---
    void Add_Site_Text(TSite_Text text) { site_texts_.push_back(std::move(text)); }
    // Removes and returns, in order, the texts for site whose non-empty conditions equal the
    // values given (all letter case ignored).
    std::vector<std::string> Take_Site_Texts(std::string_view site, std::string_view value_a,
                                             std::string_view value_b);
    const std::vector<TSite_Text>& Site_Texts() const { return site_texts_; }

    // --- Parts other subsystems own ---
    ICampaign_Part& Part(TCampaign_Part_Slot slot);
    const ICampaign_Part& Part(TCampaign_Part_Slot slot) const;
    // Puts the owner's part in its slot; null puts back the empty one. False, changing nothing,
    // when Specific_Jobs is given a part that is no ICampaign_Job_List.
    bool Install_Part(TCampaign_Part_Slot slot, std::unique_ptr<ICampaign_Part> part);
    ICampaign_Job_List& Specific_Jobs();
    // Empties the specific jobs.
    void Clear_Specific_Jobs() { Specific_Jobs().Clear(); }
    bool Remove_Specific_Job(int32_t index) { return Specific_Jobs().Remove(index); }

    // --- Save record ---
    // Writes the campaign's record.
    void Write(TSave_Writer& writer) const;
    // Reads a record written by Write into this campaign; the game folder becomes loaded_from.
    // False, with the reason in the reader, when the record is damaged: a size the grid cannot
    // hold, parallel lists of unequal length, a file name leaving the campaign folder, ... The
    // campaign is then left empty. Problems the game can go on with are logged (Load_Warnings).
    bool Read(TSave_Reader& reader, const std::filesystem::path& loaded_from);
    // What the last Read put right and logged.
    const std::vector<std::string>& Load_Warnings() const { return load_warnings_; }

private:
    void Reset();
    bool Read_Record(TSave_Reader& reader, const std::filesystem::path& loaded_from);
    void Warn(const std::string& text);
    template <typename Each> int32_t First_Appearance(std::string_view map_name, Each&& test) const;

    std::string starting_player_race_;
    std::vector<TClass_Campaign_Race> races_;
    int32_t random_speech_interval_ms_ = 0;
    std::vector<TClass_Campaign_Speech> specific_speech_;
    std::array<std::array<bool, kCampaign_Alliance_Races>, kCampaign_Alliance_Races> alliance_table_{};
    std::vector<TClass_Campaign_Restricted_Site> restricted_sites_;
    std::array<int32_t, kCampaign_Target_Types> defense_offsets_{};
    std::array<int32_t, kCampaign_Target_Types> attack_offsets_{};
    TCampaign_Place starting_;
    TCampaign_Place current_;
    std::vector<TCampaign_Map> maps_;
    std::filesystem::path game_folder_;
    std::vector<TPending_Placement> pending_;
    std::vector<TEnemy_Specific_Appearance> appearances_;
    std::vector<TSite_Text> site_texts_;
    int32_t counter_1_ = 0;
    int32_t counter_2_ = 0;
    std::array<std::unique_ptr<ICampaign_Part>, 6> parts_;
    std::vector<std::string> load_warnings_;
};

// The campaign file of a game folder, as campaign creation writes it.
inline constexpr std::string_view kCampaign_File_Name = "campaign.dat";

// Writes the version and the campaign's record to folder/file_name. False, with
// "Unable to save campaign file "<path>"." in error, when it cannot be written.
bool Save_Campaign_File(const TCampaign& campaign, const std::filesystem::path& folder,
                        std::string_view file_name, std::string* error = nullptr);
// Reads folder/file_name into the campaign. False, with "Unable to load campaign file "<path>"."
// in error (and the reason in reason, when given), when it cannot be read or is damaged.
bool Load_Campaign_File(TCampaign& campaign, const std::filesystem::path& folder, std::string_view file_name,
                        std::string* error = nullptr, std::string* reason = nullptr);
