// The live campaign's save record (TCampaign::Write and TCampaign::Read) and the campaign file of
// a game folder. Parallel lists are written as separate lists, as the record has always held them;
// reading checks that they agree before anything is built from them.
#include "campaign/Campaign.h"

#include "foundation/DebugLog.h"
#include "platform/ContentPath.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The copied names in record order; the first six are names and texts, the rest file names.
constexpr size_t kFirst_File_Name = 6;

// Pointers to the thirty copied settings, in the order the record holds them. Write and
// Read_Record walk the same array, so moving, adding or dropping an entry changes the save format.
// The template lets the const settings in Write and the writable ones in Read_Record share one
// list.
template <typename Settings> auto Copied_Names(Settings& s) {
    return std::array{
        &s.name,
        &s.description,
        &s.intro_text,
        &s.conclusion_text,
        &s.character_data_set_identifier,
        &s.ai_script,
        &s.character_stats_file,
        &s.display_text_file,
        &s.starting_player_ships_file,
        &s.purchase_ships_player_file,
        &s.purchase_ships_enemy_file,
        &s.component_layouts_player_file,
        &s.component_layouts_enemy_file,
        &s.master_model_class_file,
        &s.preset_models_file,
        &s.asteroids_low_file,
        &s.asteroids_high_file,
        &s.nebulae_low_file,
        &s.nebulae_high_file,
        &s.bitmap_effects_file,
        &s.sound_effects_file,
        &s.communications_file,
        &s.master_enemies_file,
        &s.random_comps_carried_file,
        &s.enemy_groups_file,
        &s.enemy_appearance_file,
        &s.stores_file,
        &s.jobs_file,
        &s.sites_file,
        &s.components_file,
    };
}
// Pins the count at thirty, so a changed list fails to compile instead of shifting
// kFirst_File_Name and every later field of old saves.
static_assert(std::tuple_size_v<decltype(Copied_Names(std::declval<TCampaign_Settings&>()))> == 30);

// A file name read back from a save is opened relative to the campaign folder later: one that
// would leave it fails the load. Empty names are allowed (the file is simply not used).
void Check_File_Name(TSave_Reader& reader, const std::string& name, std::string_view what) {
    // A reader that has already failed keeps its first reason untouched.
    if (!reader.Ok() || name.empty()) {
        return;
    }
    // Content_Name_Problem gives a non-empty reason for a refused name; it becomes the failure
    // message, together with what the name was for.
    if (const std::string problem = Content_Name_Problem(name); !problem.empty()) {
        reader.Fail("the " + std::string(what) + " \"" + name + "\" is refused: " + problem);
    }
}

void Check_Lengths(TSave_Reader& reader, std::string_view what, std::initializer_list<size_t> lengths) {
    // adjacent_find with not_equal_to finds the first neighbouring pair that differs, so the check
    // fails unless all lengths are equal: {3, 3, 2} fails at the pair (3, 2), while a single list
    // or {0, 0} passes. It is skipped when the reader has already failed, keeping the earlier
    // reason.
    if (reader.Ok() && std::adjacent_find(lengths.begin(), lengths.end(), std::not_equal_to<>()) != lengths.end()) {
        reader.Fail("the " + std::string(what) + " lists have different lengths");
    }
}

void Write_Place(TSave_Writer& w, const TCampaign_Place& place) {
    // A place is its map number as a word, the map's name and display name, then x, y and z as
    // floats; Read_Place reads the same fields in the same order.
    w.Write_Word(place.map_number);
    w.Write_String(place.map_name);
    w.Write_String(place.display_name);
    w.Write_Float(place.x);
    w.Write_Float(place.y);
    w.Write_Float(place.z);
}

TCampaign_Place Read_Place(TSave_Reader& r) {
    TCampaign_Place place;
    place.map_number = r.Read_Word();
    place.map_name = r.Read_String();
    place.display_name = r.Read_String();
    place.x = r.Read_Float();
    place.y = r.Read_Float();
    place.z = r.Read_Float();
    return place;
}

void Write_Float_Vector(TSave_Writer& w, const TVector& v) {
    w.Write_Float(v.x);
    w.Write_Float(v.y);
    w.Write_Float(v.z);
}

TVector Read_Float_Vector(TSave_Reader& r) {
    TVector v;
    v.x = Clamp_To_Single(r.Read_Float());
    v.y = Clamp_To_Single(r.Read_Float());
    v.z = Clamp_To_Single(r.Read_Float());
    return v;
}

void Write_Map(TSave_Writer& w, const TCampaign_Map& map) {
    // The number is written as held; Read_Record renumbers maps by their place, so a wrong number
    // is corrected on load.
    w.Write_Word(map.number);
    for (const std::string* text : {&map.name, &map.display_name, &map.system_type, &map.enemy_appearance_group,
                                    &map.music_file, &map.physical_type}) {
        w.Write_String(*text);
    }
    // Only the low 24 bits of each star colour are saved: 0xFF102030 is written as 0x102030.
    w.Write_Color(static_cast<int32_t>(map.star_ambient_color & 0xFFFFFF));
    w.Write_Color(static_cast<int32_t>(map.star_diffuse_color & 0xFFFFFF));
    w.Write_Color(static_cast<int32_t>(map.star_specular_color & 0xFFFFFF));
    for (const std::string* text : {&map.portrait, &map.skybox_left, &map.skybox_right, &map.skybox_top,
                                    &map.skybox_bottom, &map.skybox_front, &map.skybox_back}) {
        w.Write_String(*text);
    }
    w.Write_Count(map.connections.size(), "connections");
    for (const TMap_Connection& c : map.connections) {
        w.Write_Word(c.number);
        // The destination is clamped into a word, so -1 is written as 0 and 70000 as 65535. The
        // type is clamped into a byte, so 300 is written as 255 and later read back as no type by
        // Read_Record.
        w.Write_Word(static_cast<uint16_t>(std::clamp(c.destination_map, 0, 65535)));
        Write_Float_Vector(w, c.entrance);
        Write_Float_Vector(w, c.destination_entrance);
        w.Write_Byte(static_cast<uint8_t>(std::clamp(c.type, 0, 255)));
        w.Write_Boolean(c.used);
    }
    // Sites come before planets, here and in Read_Map. Both share a field order, but sites add the
    // colony type and landing site name at the end.
    w.Write_Count(map.sites.size(), "landing sites");
    for (const TCampaign_Map_Site& s : map.sites) {
        w.Write_Word(s.object_number);
        w.Write_Byte(s.object_kind);
        w.Write_String(s.displayed_name);
        w.Write_String(s.object_name);
        // Sites and planets use Write_Vector while connections use Write_Float_Vector; Read_Map
        // pairs each with the matching reader.
        w.Write_Vector(s.position);
        w.Write_Float(s.radius);
        w.Write_String(s.colony_type);
        w.Write_String(s.landing_site_name);
    }
    w.Write_Count(map.planets.size(), "planets");
    for (const TCampaign_Map_Planet& p : map.planets) {
        w.Write_Word(p.object_number);
        w.Write_Byte(p.object_kind);
        w.Write_String(p.displayed_name);
        w.Write_String(p.object_name);
        w.Write_Vector(p.position);
        w.Write_Float(p.radius);
    }
}

TCampaign_Map Read_Map(TSave_Reader& r) {
    TCampaign_Map map;
    map.number = r.Read_Word();
    for (std::string* text : {&map.name, &map.display_name, &map.system_type, &map.enemy_appearance_group,
                              &map.music_file, &map.physical_type}) {
        *text = r.Read_String();
    }
    // Of the six texts, only the music file is checked as a file name.
    Check_File_Name(r, map.music_file, "music file of map \"" + map.name + "\"");
    map.star_ambient_color = static_cast<uint32_t>(r.Read_Color());
    map.star_diffuse_color = static_cast<uint32_t>(r.Read_Color());
    map.star_specular_color = static_cast<uint32_t>(r.Read_Color());
    for (std::string* text : {&map.portrait, &map.skybox_left, &map.skybox_right, &map.skybox_top,
                              &map.skybox_bottom, &map.skybox_front, &map.skybox_back}) {
        *text = r.Read_String();
        // Each of the seven pictures is checked as it is read; once the reader has failed, the
        // remaining checks do nothing.
        Check_File_Name(r, *text, "picture of map \"" + map.name + "\"");
    }
    Read_Counted_Records(r, map.connections, [](TSave_Reader& reader) {
        TMap_Connection c;
        c.number = reader.Read_Word();
        // Read as a word, so the destination is always 0 ... 65535, whatever was held before
        // saving.
        c.destination_map = reader.Read_Word();
        c.entrance = Read_Float_Vector(reader);
        c.destination_entrance = Read_Float_Vector(reader);
        // Any byte is accepted here; Read_Record turns types above 4 into 0 after all maps are
        // read.
        c.type = reader.Read_Byte();
        c.used = reader.Read_Boolean();
        return c;
    });
    Read_Counted_Records(r, map.sites, [](TSave_Reader& reader) {
        TCampaign_Map_Site s;
        s.object_number = reader.Read_Word();
        s.object_kind = reader.Read_Byte();
        s.displayed_name = reader.Read_String();
        s.object_name = reader.Read_String();
        s.position = reader.Read_Vector();
        // Radii pass through Clamp_To_Single; positions, read with Read_Vector, are kept as read.
        s.radius = Clamp_To_Single(reader.Read_Float());
        s.colony_type = reader.Read_String();
        s.landing_site_name = reader.Read_String();
        return s;
    });
    Read_Counted_Records(r, map.planets, [](TSave_Reader& reader) {
        TCampaign_Map_Planet p;
        p.object_number = reader.Read_Word();
        p.object_kind = reader.Read_Byte();
        p.displayed_name = reader.Read_String();
        p.object_name = reader.Read_String();
        p.position = reader.Read_Vector();
        p.radius = Clamp_To_Single(reader.Read_Float());
        return p;
    });
    return map;
}

void Write_Appearance(TSave_Writer& w, const TEnemy_Specific_Appearance& a) {
    // The kind is saved whole, even outside 1 ... 4, so Read_Appearance can report the stored
    // value.
    w.Write_Word(a.kind);
    w.Write_String(a.map_name);
    w.Write_Byte(a.location_kind);
    w.Write_String(a.location_name);
    w.Write_Integer(a.event_number);
    for (const std::string* text :
         {&a.enemy_class, &a.ship_name, &a.captain_name, &a.group_name, &a.movement_pattern, &a.start_location}) {
        w.Write_String(*text);
    }
    w.Write_Integer(a.delay);
    w.Write_Integer(a.elapsed);
    w.Write_Integer(a.hunted_group_id);
    w.Write_Integer(a.group_id);
}

// The kind is saved as a word but only 1 ... 4 mean anything; kind_read receives it as stored.
TEnemy_Specific_Appearance Read_Appearance(TSave_Reader& r, uint16_t& kind_read) {
    TEnemy_Specific_Appearance a;
    kind_read = r.Read_Word();
    // Kinds outside 1 ... 4 become 0: a stored 7 leaves kind 0, while kind_read still holds 7 for
    // the warning.
    a.kind = kind_read >= 1 && kind_read <= 4 ? static_cast<uint8_t>(kind_read) : 0;
    a.map_name = r.Read_String();
    a.location_kind = r.Read_Byte();
    a.location_name = r.Read_String();
    a.event_number = r.Read_Integer();
    for (std::string* text :
         {&a.enemy_class, &a.ship_name, &a.captain_name, &a.group_name, &a.movement_pattern, &a.start_location}) {
        *text = r.Read_String();
    }
    a.delay = r.Read_Integer();
    a.elapsed = r.Read_Integer();
    a.hunted_group_id = r.Read_Integer();
    a.group_id = r.Read_Integer();
    return a;
}

// Reads a part in its place; a part that refuses its record without saying why fails the load too.
void Read_Part(TSave_Reader& r, ICampaign_Part& part) {
    // The part reads only while the reader is sound. A part that returns false but leaves the
    // reader ok gets a generic failure, so a refused part always stops the load; a part that
    // failed the reader itself keeps its own reason.
    if (r.Ok() && !part.Read(r) && r.Ok()) {
        r.Fail("a part of the campaign could not be read");
    }
}

}  // namespace

void TCampaign::Write(TSave_Writer& w) const {
    // Every write from here to the end must match Read_Record in order and encoding, or saves stop
    // loading.
    for (const std::string* name : Copied_Names(settings)) {
        w.Write_String(*name);
    }
    w.Write_Integer(settings.system_width);
    w.Write_Integer(settings.system_height);
    w.Write_Integer(settings.square_size);
    // Columns and rows are asked for only when the square size is at least 1, and 0 is written
    // otherwise; Read_Record reads and drops both.
    w.Write_Integer(settings.square_size >= 1 ? Grid_Columns() : 0);
    w.Write_Integer(settings.square_size >= 1 ? Grid_Rows() : 0);
    w.Write_Float(settings.map_scale);
    w.Write_Float(settings.weapon_scale);
    w.Write_Float(settings.job_time_scale);

    w.Write_String(starting_player_race_);
    TString_List names, ship_names, allies, speech_files;
    TDWordList colours;
    // Parallel lists are written to the length the shortest kind of list can hold, so they always
    // read back together (the campaign file allows no more races than that).
    for (size_t i = 0; i < races_.size() && i < TDWordList::kMax_Capacity; ++i) {
        const TClass_Campaign_Race& race = races_[i];
        names.push_back(race.name);
        ship_names.push_back(race.ship_names_file);
        allies.push_back(race.allies);
        speech_files.push_back(race.random_speech_file);
        // Only the low 24 bits of the speech colour are kept.
        colours.Add(race.random_speech_color & 0xFFFFFF);
    }
    w.Write_String_List(names);
    w.Write_String_List(ship_names);
    w.Write_String_List(allies);
    w.Write_String_List(speech_files);
    w.Write_DWord_List(colours);
    w.Write_Integer(random_speech_interval_ms_);
    TString_List identifiers, speech;
    // Specific speech is written uncapped, as two parallel lists of the same length.
    for (const TClass_Campaign_Speech& s : specific_speech_) {
        identifiers.push_back(s.identifier);
        speech.push_back(s.file);
    }
    w.Write_String_List(identifiers);
    w.Write_String_List(speech);

    // Row by row: race i's view of races 1 ... 20.
    for (const auto& row : alliance_table_) {
        for (bool allied : row) {
            w.Write_Boolean(allied);
        }
    }

    TString_List centres, restrictions;
    TLongintList amounts;
    // Capped at the integer list's capacity, so the two string lists never hold more entries than
    // the amounts.
    for (size_t i = 0; i < restricted_sites_.size() && i < TLongintList::kMax_Capacity; ++i) {
        const TClass_Campaign_Restricted_Site& site = restricted_sites_[i];
        centres.push_back(site.site_center_id);
        restrictions.push_back(site.restriction);
        amounts.Add(site.amount);
    }
    w.Write_String_List(centres);
    w.Write_String_List(restrictions);
    w.Write_Integer_List(amounts);

    // Defence offsets come before attack offsets; each array is written whole, so its size is
    // fixed by the record.
    for (int32_t offset : defense_offsets_) {
        w.Write_Integer(offset);
    }
    for (int32_t offset : attack_offsets_) {
        w.Write_Integer(offset);
    }

    // Starting place, current place, then the counted maps: the order Read_Record follows.
    Write_Place(w, starting_);
    Write_Place(w, current_);
    w.Write_Count(maps_.size(), "maps");
    for (const TCampaign_Map& map : maps_) {
        Write_Map(w, map);
    }
    // The folder is written to keep the record's layout; Read_Record drops it and uses the folder
    // the file was loaded from.
    w.Write_String(game_folder_.string());

    // Five parts go here, in this order. Specific jobs come later, after the two counters, and
    // Read_Record reads both at the same positions.
    for (TCampaign_Part_Slot slot : {TCampaign_Part_Slot::Missions, TCampaign_Part_Slot::Events,
                                     TCampaign_Part_Slot::Quadrant_Map, TCampaign_Part_Slot::Preset_Models,
                                     TCampaign_Part_Slot::Speech}) {
        Part(slot).Write(w);
    }

    TString_List pending_maps, locations, groups, specifics, protects;
    TbyteList kinds;
    // Capped at the byte list's capacity, so all six pending lists keep one length.
    for (size_t i = 0; i < pending_.size() && i < TbyteList::kMax_Capacity; ++i) {
        const TPending_Placement& p = pending_[i];
        pending_maps.push_back(p.map_name);
        kinds.Add(p.location_kind);
        locations.push_back(p.location);
        groups.push_back(p.group_name);
        specifics.push_back(p.specific_name);
        protects.push_back(p.object_to_protect);
    }
    w.Write_String_List(pending_maps);
    w.Write_Byte_List(kinds);
    w.Write_String_List(locations);
    w.Write_String_List(groups);
    w.Write_String_List(specifics);
    w.Write_String_List(protects);

    // Appearances are written as a counted run of records, not as parallel lists.
    w.Write_Count(appearances_.size(), "scheduled appearances");
    for (const TEnemy_Specific_Appearance& a : appearances_) {
        Write_Appearance(w, a);
    }

    TString_List texts, sites, conditions_a, conditions_b;
    for (const TSite_Text& t : site_texts_) {
        texts.push_back(t.text);
        sites.push_back(t.site);
        conditions_a.push_back(t.condition_a);
        conditions_b.push_back(t.condition_b);
    }
    w.Write_String_List(texts);
    w.Write_String_List(sites);
    w.Write_String_List(conditions_a);
    w.Write_String_List(conditions_b);

    // The tail of the record: the two counters, the specific jobs part, the title and death music
    // files and the two ambient percentages.
    w.Write_Integer(counter_1_);
    w.Write_Integer(counter_2_);
    Part(TCampaign_Part_Slot::Specific_Jobs).Write(w);
    w.Write_String(settings.title_music_file);
    w.Write_String(settings.death_music_file);
    w.Write_Word(settings.base_ambient_percent);
    w.Write_Word(settings.ship_ambient_increase_percent);

}

bool TCampaign::Read(TSave_Reader& r, const std::filesystem::path& loaded_from) {
    // Warnings and state are cleared, so the record is read into an empty campaign. After a failed
    // read the campaign is reset again, so no half-built lists stay.
    load_warnings_.clear();
    Reset();
    if (!Read_Record(r, loaded_from)) {
        Reset();
        return false;
    }
    return true;
}

bool TCampaign::Read_Record(TSave_Reader& r, const std::filesystem::path& loaded_from) {
    const auto names = Copied_Names(settings);
    // The first six copied names are names and texts and go unchecked; the rest are file names and
    // must stay inside the campaign folder.
    for (size_t i = 0; i < names.size(); ++i) {
        *names[i] = r.Read_String();
        if (i >= kFirst_File_Name) {
            Check_File_Name(r, *names[i], "campaign file name");
        }
    }
    settings.system_width = r.Read_Integer();
    settings.system_height = r.Read_Integer();
    settings.square_size = r.Read_Integer();
    (void)r.Read_Integer();  // the grid's columns and rows follow from the three above
    (void)r.Read_Integer();
    // The size is checked only after all three values are read, and only while the reader is
    // sound; a bad size fails the load at the next Ok check.
    if (r.Ok() && !Map_Size_Is_Valid(settings.system_width, settings.system_height, settings.square_size)) {
        r.Fail("Invalid map size " + std::to_string(settings.system_width) + " x " +
               std::to_string(settings.system_height) + " with square size " + std::to_string(settings.square_size));
    }
    settings.map_scale = r.Read_Float();
    settings.weapon_scale = r.Read_Float();
    settings.job_time_scale = r.Read_Float();

    starting_player_race_ = r.Read_String();
    TString_List names_list, ship_names, allies, speech_files;
    TDWordList colours;
    r.Read_String_List(names_list);
    r.Read_String_List(ship_names);
    r.Read_String_List(allies);
    r.Read_String_List(speech_files);
    r.Read_DWord_List(colours);
    // The five race lists are saved apart and must have equal lengths before any race is built
    // from them.
    Check_Lengths(r, "race", {names_list.size(), ship_names.size(), allies.size(), speech_files.size(),
                              static_cast<size_t>(colours.Count())});
    random_speech_interval_ms_ = r.Read_Integer();
    TString_List identifiers, speech;
    r.Read_String_List(identifiers);
    r.Read_String_List(speech);
    Check_Lengths(r, "specific speech", {identifiers.size(), speech.size()});
    // Leaving here, before the loop, keeps the loop from indexing past a shorter list.
    if (!r.Ok()) {
        return false;
    }
    for (size_t i = 0; i < names_list.size(); ++i) {
        Check_File_Name(r, ship_names[i], "ship-name file of race \"" + names_list[i] + "\"");
        Check_File_Name(r, speech_files[i], "speech file of race \"" + names_list[i] + "\"");
        races_.push_back(TClass_Campaign_Race{names_list[i], ship_names[i], allies[i], speech_files[i],
                                              colours.Get(static_cast<int64_t>(i) + 1)});
    }
    // Too many races only produce a warning; the load goes on.
    if (races_.size() > kCampaign_Alliance_Races) {
        Warn("the campaign has " + std::to_string(races_.size()) + " races; races above " +
             std::to_string(kCampaign_Alliance_Races) + " are allied with nothing");
    }
    for (size_t i = 0; i < identifiers.size(); ++i) {
        Check_File_Name(r, speech[i], "specific speech file \"" + identifiers[i] + "\"");
        specific_speech_.push_back(TClass_Campaign_Speech{identifiers[i], speech[i]});
    }

    // The table is kept as saved: events may have changed the allies since the file was read.
    for (auto& row : alliance_table_) {
        for (bool& allied : row) {
            allied = r.Read_Boolean();
        }
    }

    TString_List centres, restrictions;
    TLongintList amounts;
    r.Read_String_List(centres);
    r.Read_String_List(restrictions);
    r.Read_Integer_List(amounts);
    Check_Lengths(r, "restricted site", {centres.size(), restrictions.size(), static_cast<size_t>(amounts.Count())});
    // Stops before the restricted sites are built from lists of unequal length.
    if (!r.Ok()) {
        return false;
    }
    for (size_t i = 0; i < centres.size(); ++i) {
        // Amounts are fetched 1-based, as the race colours are.
        restricted_sites_.push_back(
            TClass_Campaign_Restricted_Site{centres[i], restrictions[i], amounts.Get(static_cast<int64_t>(i) + 1)});
    }

    // Offsets are read in the order Write wrote them: defence first, then attack.
    for (int32_t& offset : defense_offsets_) {
        offset = r.Read_Integer();
    }
    for (int32_t& offset : attack_offsets_) {
        offset = r.Read_Integer();
    }

    starting_ = Read_Place(r);
    current_ = Read_Place(r);
    // Each map record is read by Read_Map; its number and connection types are checked below.
    Read_Counted_Records(r, maps_, Read_Map);
    for (size_t i = 0; i < maps_.size(); ++i) {
        TCampaign_Map& map = maps_[i];
        // Maps are numbered by their place: a map saved as number 5 at place 2 becomes map 2, with
        // a warning.
        if (map.number != i + 1) {
            Warn("map \"" + map.name + "\" was saved as number " + std::to_string(map.number) + " at place " +
                 std::to_string(i + 1) + "; it is map " + std::to_string(i + 1));
            map.number = static_cast<uint16_t>(i + 1);
        }
        for (TMap_Connection& c : map.connections) {
            // The type came from a byte, so it is 0 ... 255; a type such as 9 produces a warning
            // and becomes 0.
            if (c.type > 4) {
                Warn("connection " + std::to_string(c.number) + " of map \"" + map.name + "\" has type " +
                     std::to_string(c.type) + "; it is read as no type");
                c.type = 0;
            }
        }
    }
    (void)r.Read_String();  // the folder the game was saved from; it is where it is now that counts
    game_folder_ = loaded_from;

    for (TCampaign_Part_Slot slot : {TCampaign_Part_Slot::Missions, TCampaign_Part_Slot::Events,
                                     TCampaign_Part_Slot::Quadrant_Map, TCampaign_Part_Slot::Preset_Models,
                                     TCampaign_Part_Slot::Speech}) {
        // Parts are read in Write's order; once one fails the reader, Read_Part skips every later
        // part.
        Read_Part(r, Part(slot));
    }

    TString_List pending_maps, locations, groups, specifics, protects;
    TbyteList kinds;
    r.Read_String_List(pending_maps);
    r.Read_Byte_List(kinds);
    r.Read_String_List(locations);
    r.Read_String_List(groups);
    r.Read_String_List(specifics);
    r.Read_String_List(protects);
    Check_Lengths(r, "pending placement",
                  {pending_maps.size(), static_cast<size_t>(kinds.Count()), locations.size(), groups.size(),
                   specifics.size(), protects.size()});
    // Stops before the pending placements are built from lists of unequal length.
    if (!r.Ok()) {
        return false;
    }
    for (size_t i = 0; i < pending_maps.size(); ++i) {
        pending_.push_back(TPending_Placement{pending_maps[i], kinds.Get(static_cast<int64_t>(i) + 1), locations[i],
                                              groups[i], specifics[i], protects[i]});
    }

    std::vector<uint16_t> bad_kinds;
    // Kinds outside 1 ... 4 are noted while the records are read, only for records read while the
    // reader was sound, and the warnings are issued after the whole run.
    Read_Counted_Records(r, appearances_, [&](TSave_Reader& reader) {
        uint16_t kind = 0;
        TEnemy_Specific_Appearance a = Read_Appearance(reader, kind);
        if (reader.Ok() && a.kind == 0) {
            bad_kinds.push_back(kind);
        }
        return a;
    });
    for (uint16_t kind : bad_kinds) {
        Warn("a scheduled appearance has kind " + std::to_string(kind) + " (kinds are 1 to 4); it will bring nothing");
    }

    TString_List texts, sites, conditions_a, conditions_b;
    r.Read_String_List(texts);
    r.Read_String_List(sites);
    r.Read_String_List(conditions_a);
    r.Read_String_List(conditions_b);
    Check_Lengths(r, "site text", {texts.size(), sites.size(), conditions_a.size(), conditions_b.size()});
    if (!r.Ok()) {
        return false;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        site_texts_.push_back(TSite_Text{texts[i], sites[i], conditions_a[i], conditions_b[i]});
    }

    counter_1_ = r.Read_Integer();
    counter_2_ = r.Read_Integer();
    // The specific jobs part sits after the two counters, where Write placed it.
    Read_Part(r, Part(TCampaign_Part_Slot::Specific_Jobs));
    settings.title_music_file = r.Read_String();
    // Both music files are checked like the other file names.
    Check_File_Name(r, settings.title_music_file, "title music file");
    settings.death_music_file = r.Read_String();
    Check_File_Name(r, settings.death_music_file, "death music file");
    settings.base_ambient_percent = r.Read_Word();
    settings.ship_ambient_increase_percent = r.Read_Word();
    // The result is the reader's state, which carries any failure from the checks above.
    return r.Ok();
}

// --- The campaign file ---

bool Save_Campaign_File(const TCampaign& campaign, const std::filesystem::path& folder, std::string_view file_name,
                        std::string* error) {
    const std::filesystem::path path = folder / std::string(file_name);
    TSave_Writer writer;
    writer.Begin_Write_Stream();
    // The stream version comes before the record; loading reads it and ignores its value.
    writer.Write_Version();
    campaign.Write(writer);
    std::string problem;
    // On failure, the caller's message leaves out the cause, which goes to the log only.
    if (!writer.Save_To_File(path, &problem)) {
        if (error) {
            *error = "Unable to save campaign file \"" + path.string() + "\".";
        }
        Log_Line(kLog_Start_Campaign, "Unable to save campaign file \"" + path.string() + "\": " + problem);
        return false;
    }
    return true;
}

bool Load_Campaign_File(TCampaign& campaign, const std::filesystem::path& folder, std::string_view file_name,
                        std::string* error, std::string* reason) {
    const std::filesystem::path path = folder / std::string(file_name);
    TSave_Reader reader = TSave_Reader::From_File(path);
    reader.Begin_Read_Stream();
    (void)reader.Read_Version();
    if (reader.Ok()) {
        // The result of campaign.Read is not used: the reader's state alone decides, and a failed
        // read has already reset the campaign.
        campaign.Read(reader, folder);
    }
    if (reader.Ok()) {
        return true;
    }
    // The caller gets a general message in error and the reader's reason in reason; both are also
    // written to the log.
    if (error) {
        *error = "Unable to load campaign file \"" + path.string() + "\".";
    }
    if (reason) {
        *reason = reader.Error();
    }
    Log_Line(kLog_Start_Campaign, "Unable to load campaign file \"" + path.string() + "\": " + reader.Error());
    return false;
}
