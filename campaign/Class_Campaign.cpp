/*
 * Loads the campaign data file into a TClass_Campaign through TClass_Campaign_Data_File_Loader, a
 * TData_File_Loader subclass. Process_Record is handed each record's number: record 1 goes to
 * Read_Settings and every later record to Read_Map, which appends one map. After all records are
 * read, End_Load runs the checks that need every map and race. Read_Settings saves the line of
 * each race's allies list and of the starting map in loader fields, so End_Load can point its
 * messages at them. Warnings collect in campaign.warnings as "file:line: text", and
 * Load_Campaign_Class logs them after the load whether or not it succeeded.
 */
#include "campaign/Class_Campaign.h"

#include "foundation/DebugLog.h"
#include "foundation/ErrorReport.h"
#include "foundation/Struct.h"

#include <algorithm>
#include <string_view>

namespace {

// Returns a copy with every character passed through Fold_Ascii. It is used for restricted site
// IDs and for the case-folded race name matching in End_Load.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Fold_Ascii(c);
    }
    return out;
}

// Strips bytes up to 32 (space and control characters) from both ends. The cast to unsigned char
// stops bytes above 127 from reading as negative and being trimmed. Text that is all blanks gives
// an empty string.
std::string Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

// Wraps the text in double quotes for messages; quotes inside the text are not escaped.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The names an allies text lists: the parts between commas and semicolons, trimmed.
std::vector<std::string> Allies_Names(std::string_view allies) {
    std::vector<std::string> names;
    size_t start = 0;
    // The loop runs up to i == size so the piece after the last separator is also taken. For
    // example, "Terran, Vok;" gives "Terran" and "Vok", and the empty piece after the semicolon is
    // skipped.
    for (size_t i = 0; i <= allies.size(); ++i) {
        if (i == allies.size() || allies[i] == ',' || allies[i] == ';') {
            if (std::string name = Trim(allies.substr(start, i - start)); !name.empty()) {
                names.push_back(std::move(name));
            }
            start = i + 1;
        }
    }
    return names;
}

}  // namespace

// Assigning a value-initialised object resets every member to its default initializer: a 1000 x
// 1000 map with square size 10, scales of 1.0, ambient 5 and 35, and empty lists and warnings.
void TClass_Campaign::Clear() {
    *this = TClass_Campaign{};
}

// The message is recorded twice: in campaign warnings with the file name and the field's line, and
// through the base Add_Warning keyed by field name. The text is copied into the prefixed line
// before it is moved, so this order must stay.
void TClass_Campaign_Data_File_Loader::Warn(std::string text, std::string_view field_name) {
    campaign_.warnings.push_back(File_Name().string() + ":" + std::to_string(Field_Line(field_name)) + ": " +
                                 text);
    Add_Warning(std::move(text), field_name);
}

// Adds to campaign warnings only. End_Load uses it for faults that it also reports through
// Add_Check_Error_At at a stored line.
void TClass_Campaign_Data_File_Loader::Log_Warning_At(std::string text, int32_t line) {
    campaign_.warnings.push_back(File_Name().string() + ":" + std::to_string(line) + ": " + text);
}

// Only record 1 holds settings; every other record number is read as a map.
void TClass_Campaign_Data_File_Loader::Process_Record(int32_t record_number) {
    if (record_number == 1) {
        Read_Settings();
    } else {
        Read_Map();
    }
}

void TClass_Campaign_Data_File_Loader::Read_Settings() {
    TClass_Campaign& c = campaign_;
    c.name = Read_String("Name");
    // The record name is set right after reading it, so the later error texts built from
    // Record_Name() name this record.
    Set_Record_Name(c.name);
    c.description = Read_String("Description");
    c.intro_text = Read_String("Intro Text Name");
    c.conclusion_text = Read_String("Conclusion Text Name");
    c.character_data_set_identifier = Read_String("Character Data Set Identifier");
    c.ai_script = Read_String("AI Script");
    c.character_stats_file = Read_String("Character Stats Filename");
    c.components_file = Read_String("Components Filename");
    c.display_text_file = Read_String("Display Text Filename");
    c.missions_file = Read_String("Missions Filename");
    c.communications_file = Read_String("Communications Filename");
    c.events_file = Read_String("Events Filename");
    c.sites_file = Read_String("Sites Filename");
    c.stores_file = Read_String("Stores Filename");
    c.jobs_file = Read_String("Jobs Filename");
    c.sound_effects_file = Read_String("Sound Effects Filename");
    c.quadrant_map_file = Read_String("Quadrant Map Filename");
    c.starting_player_ships_file = Read_String("Starting Player Ships Filename");
    c.purchase_ships_player_file = Read_String("Purchase Ships Player Filename");
    c.purchase_ships_enemy_file = Read_String("Purchase Ships Enemy Filename");
    c.component_layouts_player_file = Read_String("Component Configuration Slots Player Filename");
    c.component_layouts_enemy_file = Read_String("Component Configuration Slots Enemy Filename");
    c.master_model_class_file = Read_String("Master Space Objects XFile Filename");
    c.preset_models_file = Read_String("Preset XFiles Filename");
    c.asteroids_low_file = Read_String("Stellar Object Type Asteroids Low Detail Filename");
    c.asteroids_high_file = Read_String("Stellar Object Type Asteroids High Detail Filename");
    c.nebulae_low_file = Read_String("Stellar Object Type Nebulae Low Detail Filename");
    c.nebulae_high_file = Read_String("Stellar Object Type Nebulae High Detail Filename");
    c.bitmap_effects_file = Read_String("Bitmap Effects Filename");
    c.master_enemies_file = Read_String("Master Enemies Filename");
    c.enemy_groups_file = Read_String("Master Enemy Groups Filename");
    c.enemy_appearance_file = Read_String("Master Enemy Appearance Filename");
    c.random_comps_carried_file = Read_String("Master Enemy Random Comps Carried Filename");

    // A missing size key keeps its default; a size the grid cannot hold (or a square size that
    // would divide by zero) is refused here rather than when the first system is built.
    std::string value;
    if (Get_Field("Map Size Width", value, true)) {
        c.map_width = Field_To_Integer(value);
    }
    if (Get_Field("Map Size Height", value, true)) {
        c.map_height = Field_To_Integer(value);
    }
    if (Get_Field("Map Square Size", value, true)) {
        c.map_square_size = Field_To_Integer(value);
    }
    // The check runs once all three values are read, so the combination is tested, including
    // defaults kept for missing keys. The error is filed against the "Map Size Width" field.
    if (!Map_Size_Is_Valid(c.map_width, c.map_height, c.map_square_size)) {
        Add_Error("Invalid map size " + std::to_string(c.map_width) + " x " + std::to_string(c.map_height) +
                      " with square size " + std::to_string(c.map_square_size) + " in record " +
                      Quoted(Record_Name()) + ".",
                  "Map Size Width");
    }
    if (Get_Field("Map Scaling Factor", value, true)) {
        c.map_scale = Field_To_Float(value);
    }
    if (Get_Field("Weapon Scaling Factor", value, true)) {
        c.weapon_scale = Field_To_Float(value);
    }
    if (Get_Field("Job Time Scaling Factor", value, true)) {
        c.job_time_scale = Field_To_Float(value);
    }

    c.starting_player_race = Read_String("Starting Player Race");
    uint16_t race_count = Read_Word("Number Of Races");
    // Read_Word can return up to 65535. A count above the limit is an error, and the count is set
    // to 0, so no race keys are read and races stays empty.
    if (race_count > kCampaign_Max_Listed) {
        Add_Error("Number Of Races " + std::to_string(race_count) + " is more than the " +
                      std::to_string(kCampaign_Max_Listed) + " a campaign can hold in record " + Quoted(Record_Name()) +
                      ".",
                  "Number Of Races");
        race_count = 0;
    }
    // Races above the alliance table are still loaded in full; this is only a warning.
    if (race_count > kCampaign_Alliance_Races) {
        Warn("the campaign has " + std::to_string(race_count) + " races; races above " +
                 std::to_string(kCampaign_Alliance_Races) + " are allied with nothing, not even themselves",
             "Number Of Races");
    }
    // race_lines_ stays parallel to c.races: entry r - 1 holds the line of "Race r Allies List",
    // which End_Load uses for its allies messages.
    race_lines_.clear();
    for (uint16_t r = 1; r <= race_count; ++r) {
        const std::string key = "Race " + std::to_string(r);
        TClass_Campaign_Race race;
        race.name = Read_String(key + " Name");
        // Warns only when the Name key is present but empty. End_Load's allies match skips races
        // with empty names, so such a race can never be named as an ally.
        if (race.name.empty() && Fields().Find(key + " Name") >= 0) {
            Warn(key + " has no name, so no allies text can name it", key + " Name");
        }
        race.ship_names_file = Read_String(key + " Ship Names Filename");
        race.allies = Read_String(key + " Allies List");
        race_lines_.push_back(Field_Line(key + " Allies List"));
        race.random_speech_file = Read_String(key + " Random Speech Filename");
        race.random_speech_color = Read_Color(key + " Random Speech Color");
        c.races.push_back(std::move(race));
    }
    c.random_speech_interval_ms = Read_Integer("Random Speech Check Time Interval (ms)");

    const uint16_t speech_count = Read_Word("Number Of Specific Speech Files");
    for (uint16_t n = 1; n <= speech_count; ++n) {
        const std::string key = "Specific Speech " + std::to_string(n);
        TClass_Campaign_Speech speech;
        speech.identifier = Read_String(key + " Identifier");
        speech.file = Read_String(key + " Filename");
        c.specific_speech.push_back(std::move(speech));
    }

    uint16_t site_count = Read_Word("Number Of Restricted Sites");
    if (site_count > kCampaign_Max_Listed) {
        Add_Error("Number Of Restricted Sites " + std::to_string(site_count) + " is more than the " +
                      std::to_string(kCampaign_Max_Listed) + " a campaign can hold in record " + Quoted(Record_Name()) +
                      ".",
                  "Number Of Restricted Sites");
        // As with races, too many sites is an error, and no site keys are read.
        site_count = 0;
    }
    for (uint16_t n = 1; n <= site_count; ++n) {
        const std::string key = "Restricted Site " + std::to_string(n);
        TClass_Campaign_Restricted_Site site;
        site.site_center_id = Lower(Read_String(key + " Site Center ID"));
        site.restriction = Read_String(key + " Restriction");
        site.amount = Read_Integer(key + " Amount");
        c.restricted_sites.push_back(std::move(site));
    }

    // The keys read look like "Target Type Ship Defense Offset". Defence reads all five names into
    // indices 0 to 4. Attack reads only the first four, so the torpedo attack offset and indices 5
    // to 18 of both arrays stay 0.
    static constexpr std::string_view kTarget_Names[] = {"Ship", "Base", "Fighter", "Satellite", "Torpedo"};
    for (size_t t = 0; t < 5; ++t) {
        c.defense_offsets[t] = Read_Integer("Target Type " + std::string(kTarget_Names[t]) + " Defense Offset");
    }
    for (size_t t = 0; t < 4; ++t) {
        c.attack_offsets[t] = Read_Integer("Target Type " + std::string(kTarget_Names[t]) + " Attack Offset");
    }

    c.title_music_file = Read_String("Title Music Filename");
    c.death_music_file = Read_String("Death Music Filename");
    // Both ambient keys are optional; a missing key keeps 5 or 35.
    if (Get_Field("Base Ambient Lighting Percent For All Space Objects", value, true)) {
        c.base_ambient_percent = Field_To_Word(value);
    }
    if (Get_Field("Ambient Lighting Percent Increase For All Ships", value, true)) {
        c.ship_ambient_increase_percent = Field_To_Word(value);
    }
    c.starting_map_number = Read_Word("Starting Map Number");
    // The line is kept because the starting map can only be checked in End_Load, once every map
    // record has been counted.
    starting_map_line_ = Field_Line("Starting Map Number");
    c.starting_map_entrance_id = Read_Word("Starting Map Entrance ID");
}

void TClass_Campaign_Data_File_Loader::Read_Map() {
    TClass_Campaign_Map map;
    map.line = Record_Line();
    map.map_id = Read_Word("Map ID");
    map.name = Read_String("Map Name");
    Set_Record_Name(map.name);
    // Maps are appended only at the end of this method, so the position is the count so far plus
    // 1: the first map record is map 1. A different Map ID is only warned about, and only when the
    // key is present.
    const int32_t position = campaign_.Map_Count() + 1;
    if (map.map_id != position && Fields().Find("Map ID") >= 0) {
        Warn("map " + Quoted(map.name) + " has Map ID " + std::to_string(map.map_id) +
                 " but is map number " + std::to_string(position) +
                 " (maps are numbered by their place in the file)",
             "Map ID");
    }
    map.display_name = Read_String("Map Display Name");
    map.map_file = Read_String("Map Map Filename");
    map.system_type = Read_String("Map System Type");
    map.enemy_appearance_group = Read_String("Map Enemy Appearance Group");
    map.music_file = Read_String("Map Music Filename");
    const uint16_t connection_count = Read_Word("Map Number of Connections");
    for (uint16_t n = 1; n <= connection_count; ++n) {
        const std::string key = "Map Conn " + std::to_string(n);
        TClass_Campaign_Connection connection;
        // The number is kept so End_Load's messages can still say "Map Conn n" after earlier
        // connections have been skipped.
        connection.number = n;
        connection.entrance_id = Read_Word(key + " Entrance ID");
        connection.line = Field_Line(key + " Entrance ID");
        connection.destination_map = Read_Word(key + " Destination Map Number");
        connection.destination_entrance_id = Read_Word(key + " Dest Entrance ID");
        connection.type_name = Read_String(key + " Connection Type");
        // A connection that names no type could never be used; say so rather than drop it unseen.
        if (Fields().Find(key + " Connection Type") >= 0 &&
            !Enum_From_Name<TConnection_Type>(connection.type_name)) {
            // The connection is still kept when its type is unknown, as long as its three IDs are
            // above 0.
            Report_Unknown_Value(connection.type_name, key + " Connection Type");
        }
        // Any zero ID skips the connection, so it is never stored. For example, entrance 3 with
        // destination map 0 is warned about and dropped.
        if (connection.entrance_id == 0 || connection.destination_map == 0 ||
            connection.destination_entrance_id == 0) {
            Warn(key + " of map " + Quoted(map.name) +
                     " is not used: its entrance, destination map and destination entrance must all be "
                     "above 0",
                 key + " Entrance ID");
            continue;
        }
        map.connections.push_back(std::move(connection));
    }
    campaign_.maps.push_back(std::move(map));
}

void TClass_Campaign_Data_File_Loader::End_Load() {
    TClass_Campaign& c = campaign_;
    // The map count is final here because End_Load runs after every map record has been read.
    const int32_t map_count = c.Map_Count();
    // Connections that could never be followed are dropped: no map would link them, and a warp
    // there would look for a map file that was never written.
    for (TClass_Campaign_Map& map : c.maps) {
        // A connection is removed if its destination map is beyond the map count or either
        // entrance ID is above 50. Each removal becomes a check error at the connection's line and
        // a logged warning. For example, with 3 maps, destination 4 gives "... leads to map 4, but
        // the campaign has 3 maps".
        std::erase_if(map.connections, [&](const TClass_Campaign_Connection& connection) {
            const std::string what =
                "Map Conn " + std::to_string(connection.number) + " of map " + Quoted(map.name);
            if (connection.destination_map > map_count) {
                const std::string text = what + " leads to map " + std::to_string(connection.destination_map) +
                                         ", but the campaign has " + std::to_string(map_count) +
                                         (map_count == 1 ? " map" : " maps");
                Add_Check_Error_At(text, connection.line);
                Log_Warning_At(text + "; the connection is dropped", connection.line);
                return true;
            }
            if (connection.entrance_id > kCampaign_Max_Entrance_Id ||
                connection.destination_entrance_id > kCampaign_Max_Entrance_Id) {
                // The larger of the two IDs is named. For example, entrance 7 with destination
                // entrance 60 reports 60.
                const std::string text = what + " names entrance " +
                                         std::to_string(std::max(connection.entrance_id,
                                                                 connection.destination_entrance_id)) +
                                         "; entrance IDs run from 1 to " +
                                         std::to_string(kCampaign_Max_Entrance_Id);
                Add_Check_Error_At(text, connection.line);
                Log_Warning_At(text + "; the connection is dropped", connection.line);
                return true;
            }
            return false;
        });
    }

    // Every name in an allies text should name a race: allies are found by the race names they
    // contain, so a misspelt name silently leaves two races hostile.
    for (size_t i = 0; i < c.races.size() && i < race_lines_.size(); ++i) {
        for (const std::string& named : Allies_Names(c.races[i].allies)) {
            const std::string lower = Lower(named);
            const bool known = std::any_of(c.races.begin(), c.races.end(), [&](const TClass_Campaign_Race& race) {
                // A name counts as known if its lower-cased text contains any non-empty
                // lower-cased race name as a substring. So "Terran Navy" matches race "Terran",
                // and a race named "Vo" would match any name containing "vo".
                return !race.name.empty() && lower.find(Lower(race.name)) != std::string::npos;
            });
            if (!known) {
                const std::string text = "Race " + std::to_string(i + 1) + " Allies List names " + Quoted(named) +
                                         ", which is no race of the campaign";
                Add_Check_Error_At(text, race_lines_[i]);
                Log_Warning_At(text, race_lines_[i]);
            }
        }
    }

    // The check is skipped when Record_Number() is below 1. The default starting map 0 fails the
    // lower bound, so a missing key is reported when records were read.
    if (Record_Number() >= 1 && (c.starting_map_number < 1 || c.starting_map_number > map_count)) {
        Add_Check_Error_At("Starting Map Number " + std::to_string(c.starting_map_number) +
                               " is no map of the campaign (it has " + std::to_string(map_count) +
                               (map_count == 1 ? " map)" : " maps)"),
                           starting_map_line_);
    }
}

bool Load_Campaign_Class(TClass_Campaign& campaign, const std::filesystem::path& file_name,
                         std::vector<std::string>& errors) {
    // Clearing first means a reused definition keeps no races, maps or warnings from an earlier
    // load.
    campaign.Clear();
    TClass_Campaign_Data_File_Loader loader(file_name, campaign);
    // Errors are appended to the caller's list. Warnings are logged below whatever the result.
    const bool ok = Load_Data_File(loader, errors);
    for (const std::string& warning : campaign.warnings) {
        Log_Line(kLog_Start_Campaign, "Campaign data file warning: " + warning);
    }
    return ok;
}

bool Load_Campaign_Class(TClass_Campaign& campaign, const std::filesystem::path& file_name) {
    std::vector<std::string> errors;
    // Errors go to a local list and are shown under the error header and file name only when the
    // load fails.
    if (Load_Campaign_Class(campaign, file_name, errors)) {
        return true;
    }
    Show_Error_List(errors, kCampaign_Class_Error_Header, file_name.string());
    return false;
}
