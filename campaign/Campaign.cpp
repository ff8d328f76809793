/*
 * Holds a campaign's running state, built from a TClass_Campaign definition by
 * Create_From_Definition: settings, races and their alliance table, target offsets, numbered maps,
 * the current place, two counters, pending placements, scheduled enemy appearances, site texts and
 * the replaceable parts in each slot. Public lookups take 1-based numbers and answer 0, null,
 * empty or false when a number or name matches nothing. Every change to the races or their allies
 * texts goes through Rebuild_Alliances, so Are_Allied reads a table that is always current. Reset
 * runs from the constructor and fills each empty part slot, and Install_Part swaps a null part for
 * the empty one, so Part can dereference its slot without a check.
 */
#include "campaign/Campaign.h"

#include "foundation/DebugLog.h"
#include "foundation/Struct.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Returns a copy with each character passed through Fold_Ascii, for case-blind substring searches.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Fold_Ascii(c);
    }
    return out;
}

// Case-blind name equality; every race, map, appearance and site match in this class goes through
// it.
bool Same_Name(std::string_view a, std::string_view b) {
    return Compare_Fold_Ascii(a, b) == 0;
}

// 255 in each of the three low bytes, which is 16777215. It is the speech colour for a race name
// that matches no race.
constexpr uint32_t kWhite = 255 + 255 * 256 + 255 * 65536;

// The part that stands in a slot until its owner installs one.
std::unique_ptr<ICampaign_Part> Empty_Part(TCampaign_Part_Slot slot) {
    // Indexed by the slot's numeric value, so the order of this table must follow
    // TCampaign_Part_Slot's.
    static constexpr TEmpty_Campaign_Part_Kind kKinds[] = {
        TEmpty_Campaign_Part_Kind::Missions,     TEmpty_Campaign_Part_Kind::Events,
        TEmpty_Campaign_Part_Kind::Quadrant_Map, TEmpty_Campaign_Part_Kind::Preset_Models,
        TEmpty_Campaign_Part_Kind::Speech,       TEmpty_Campaign_Part_Kind::Specific_Jobs,
    };
    return std::make_unique<TEmpty_Campaign_Part>(kKinds[static_cast<size_t>(slot)]);
}

}  // namespace

TCampaign::TCampaign() {
    Reset();
}

TCampaign::~TCampaign() = default;

// Installed parts are kept and only cleared, so they survive a reset; only null slots get a new
// empty part.
void TCampaign::Reset() {
    settings = TCampaign_Settings{};
    starting_player_race_.clear();
    races_.clear();
    random_speech_interval_ms_ = 0;
    specific_speech_.clear();
    alliance_table_ = {};
    restricted_sites_.clear();
    defense_offsets_ = {};
    attack_offsets_ = {};
    starting_ = {};
    current_ = {};
    maps_.clear();
    game_folder_.clear();
    pending_.clear();
    appearances_.clear();
    site_texts_.clear();
    counter_1_ = 0;
    counter_2_ = 0;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i]) {
            parts_[i]->Clear();
        } else {
            parts_[i] = Empty_Part(static_cast<TCampaign_Part_Slot>(i));
        }
    }
}

// Keeps the text for the caller and also writes it to the campaign start log.
void TCampaign::Warn(const std::string& text) {
    load_warnings_.push_back(text);
    Log_Line(kLog_Start_Campaign, "Campaign: " + text);
}

// --- Creation ---

bool TCampaign::Create_From_Definition(const TClass_Campaign& d, std::vector<std::string>& errors) {
    // Checked before anything is assigned, so a rejected definition leaves the current settings
    // untouched.
    if (!Map_Size_Is_Valid(d.map_width, d.map_height, d.map_square_size)) {
        errors.push_back("Invalid map size " + std::to_string(d.map_width) + " x " + std::to_string(d.map_height) +
                         " with square size " + std::to_string(d.map_square_size) + " in campaign \"" + d.name +
                         "\".");
        return false;
    }
    TCampaign_Settings& s = settings;
    s.name = d.name;
    s.description = d.description;
    s.intro_text = d.intro_text;
    s.conclusion_text = d.conclusion_text;
    s.character_data_set_identifier = d.character_data_set_identifier;
    s.ai_script = d.ai_script;
    s.character_stats_file = d.character_stats_file;
    s.display_text_file = d.display_text_file;
    s.starting_player_ships_file = d.starting_player_ships_file;
    s.purchase_ships_player_file = d.purchase_ships_player_file;
    s.purchase_ships_enemy_file = d.purchase_ships_enemy_file;
    s.component_layouts_player_file = d.component_layouts_player_file;
    s.component_layouts_enemy_file = d.component_layouts_enemy_file;
    s.master_model_class_file = d.master_model_class_file;
    s.preset_models_file = d.preset_models_file;
    s.asteroids_low_file = d.asteroids_low_file;
    s.asteroids_high_file = d.asteroids_high_file;
    s.nebulae_low_file = d.nebulae_low_file;
    s.nebulae_high_file = d.nebulae_high_file;
    s.bitmap_effects_file = d.bitmap_effects_file;
    s.sound_effects_file = d.sound_effects_file;
    s.communications_file = d.communications_file;
    s.master_enemies_file = d.master_enemies_file;
    s.random_comps_carried_file = d.random_comps_carried_file;
    s.enemy_groups_file = d.enemy_groups_file;
    s.enemy_appearance_file = d.enemy_appearance_file;
    s.stores_file = d.stores_file;
    s.jobs_file = d.jobs_file;
    s.sites_file = d.sites_file;
    s.components_file = d.components_file;
    s.system_width = d.map_width;
    s.system_height = d.map_height;
    s.square_size = d.map_square_size;
    s.map_scale = d.map_scale;
    s.weapon_scale = d.weapon_scale;
    s.job_time_scale = d.job_time_scale;
    s.title_music_file = d.title_music_file;
    s.death_music_file = d.death_music_file;
    // The file's two lighting values are not copied: a new campaign starts with the live defaults.

    starting_player_race_ = d.starting_player_race;
    races_ = d.races;
    random_speech_interval_ms_ = d.random_speech_interval_ms;
    specific_speech_ = d.specific_speech;
    restricted_sites_ = d.restricted_sites;
    // Copies the definition's whole arrays, so our arrays must be at least as long as the
    // definition's.
    std::copy(std::begin(d.defense_offsets), std::end(d.defense_offsets), defense_offsets_.begin());
    std::copy(std::begin(d.attack_offsets), std::end(d.attack_offsets), attack_offsets_.begin());
    // Runs after races_ is replaced, since the table is built from the race names and allies
    // texts.
    Rebuild_Alliances();

    // Maps are numbered 1 to n by Add_Map, in definition order.
    maps_.clear();
    for (const TClass_Campaign_Map& record : d.maps) {
        TCampaign_Map map;
        map.name = record.name;
        map.display_name = record.display_name;
        map.system_type = record.system_type;
        map.enemy_appearance_group = record.enemy_appearance_group;
        map.music_file = record.music_file;
        for (const TClass_Campaign_Connection& c : record.connections) {
            TMap_Connection connection;
            connection.number = c.number;
            connection.destination_map = c.destination_map;
            const std::optional<TConnection_Type> type = Enum_From_Name<TConnection_Type>(c.type_name);
            // A type name that Enum_From_Name does not know is stored as 0.
            connection.type = type ? static_cast<int32_t>(*type) : 0;
            map.connections.push_back(connection);
        }
        Add_Map(std::move(map));
    }
    return true;
}

void TCampaign::Check_Starting_Map(const TClass_Campaign& definition, std::vector<std::string>& errors) const {
    // Valid starting numbers are 1 to Map_Count; anything else only adds an error.
    if (definition.starting_map_number < 1 || definition.starting_map_number > Map_Count()) {
        errors.push_back("Cannot find campaign starting position.");
    }
}

// --- Races and alliances ---

void TCampaign::Set_Races(std::vector<TClass_Campaign_Race> races) {
    races_ = std::move(races);
    Rebuild_Alliances();
}

// Searches from the end, so with duplicate names the last race wins. For example, with races
// "Vel", "Tor" and "vel", the name "VEL" gives 3. Returns 0 when nothing matches.
int32_t TCampaign::Race_Number(std::string_view name) const {
    for (size_t i = races_.size(); i > 0; --i) {
        if (Same_Name(races_[i - 1].name, name)) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

std::string TCampaign::Race_Ship_Names_File(std::string_view name) const {
    const int32_t race = Race_Number(name);
    // A race number is 1-based, so it is turned into an index with race - 1.
    return race == 0 ? std::string() : races_[static_cast<size_t>(race - 1)].ship_names_file;
}

std::string TCampaign::Race_Random_Speech_File(std::string_view name) const {
    const int32_t race = Race_Number(name);
    return race == 0 ? std::string() : races_[static_cast<size_t>(race - 1)].random_speech_file;
}

uint32_t TCampaign::Race_Random_Speech_Color(std::string_view name) const {
    const int32_t race = Race_Number(name);
    return race == 0 ? kWhite : races_[static_cast<size_t>(race - 1)].random_speech_color;
}

// Only the first kCampaign_Alliance_Races races get entries. Each race is allied with itself, and
// race i is allied with race j when i's allies text contains j's name anywhere, ignoring case. For
// example, allies "Vel, Tor" allies it with Vel and Tor. The table is not symmetric: one side
// naming the other is enough only for that side's row.
void TCampaign::Rebuild_Alliances() {
    alliance_table_ = {};
    const size_t count = std::min<size_t>(races_.size(), kCampaign_Alliance_Races);
    for (size_t i = 0; i < count; ++i) {
        alliance_table_[i][i] = true;
        const std::string allies = Lower(races_[i].allies);
        for (size_t j = 0; j < count; ++j) {
            // An empty name occurs in every text: it would ally the race with everyone.
            if (!races_[j].name.empty() && allies.find(Lower(races_[j].name)) != std::string::npos) {
                alliance_table_[i][j] = true;
            }
        }
    }
}

// Numbers are 1-based. Anything out of range, including 0 for an unknown race, counts as not
// allied.
bool TCampaign::Are_Allied(int32_t a, int32_t b) const {
    if (a < 1 || b < 1 || a > kCampaign_Alliance_Races || b > kCampaign_Alliance_Races) {
        return false;
    }
    return alliance_table_[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)];
}

// Every race with that name gets the text. The table is rebuilt even when no race matched.
void TCampaign::Set_Race_Allies(std::string_view race, const std::string& text) {
    for (TClass_Campaign_Race& r : races_) {
        if (Same_Name(r.name, race)) {
            r.allies = text;
        }
    }
    Rebuild_Alliances();
}

// --- Target offsets ---

int32_t TCampaign::Defense_Offset(int32_t type) const {
    // Types run from 1 to kCampaign_Target_Types; other types read as 0, and the setters below
    // ignore them.
    return type >= 1 && type <= kCampaign_Target_Types ? defense_offsets_[static_cast<size_t>(type - 1)] : 0;
}

int32_t TCampaign::Attack_Offset(int32_t type) const {
    return type >= 1 && type <= kCampaign_Target_Types ? attack_offsets_[static_cast<size_t>(type - 1)] : 0;
}

void TCampaign::Set_Defense_Offset(int32_t type, int32_t offset) {
    if (type >= 1 && type <= kCampaign_Target_Types) {
        defense_offsets_[static_cast<size_t>(type - 1)] = offset;
    }
}

void TCampaign::Set_Attack_Offset(int32_t type, int32_t offset) {
    if (type >= 1 && type <= kCampaign_Target_Types) {
        attack_offsets_[static_cast<size_t>(type - 1)] = offset;
    }
}

// --- Maps ---

TCampaign_Map* TCampaign::Map(int32_t number) {
    // Number 0, which Find_Map returns for an unknown name, gives null, so the setters by name
    // quietly skip maps they do not know.
    return number >= 1 && number <= Map_Count() ? &maps_[static_cast<size_t>(number - 1)] : nullptr;
}

const TCampaign_Map* TCampaign::Map(int32_t number) const {
    return number >= 1 && number <= Map_Count() ? &maps_[static_cast<size_t>(number - 1)] : nullptr;
}

TCampaign_Map& TCampaign::Add_Map(TCampaign_Map map) {
    // The number comes from the map's position in the list, whatever number the caller set.
    map.number = static_cast<uint16_t>(maps_.size() + 1);
    maps_.push_back(std::move(map));
    return maps_.back();
}

int32_t TCampaign::Find_Map(std::string_view name) const {
    // Searches from the end, so the last map with a given name wins.
    for (size_t i = maps_.size(); i > 0; --i) {
        if (Same_Name(maps_[i - 1].name, name)) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

void TCampaign::Set_Map_System_Type(std::string_view map_name, const std::string& text) {
    if (TCampaign_Map* map = Map(Find_Map(map_name))) {
        map->system_type = text;
    }
}

void TCampaign::Set_Map_Enemy_Appearance_Group(std::string_view map_name, const std::string& text) {
    if (TCampaign_Map* map = Map(Find_Map(map_name))) {
        map->enemy_appearance_group = text;
    }
}

// Planets and sites for a map number that does not exist are dropped.
void TCampaign::Register_Planet(int32_t map_number, const TCampaign_Map_Planet& planet) {
    if (TCampaign_Map* map = Map(map_number)) {
        map->planets.push_back(planet);
    }
}

void TCampaign::Register_Site(int32_t map_number, const TCampaign_Map_Site& site) {
    if (TCampaign_Map* map = Map(map_number)) {
        map->sites.push_back(site);
    }
}

// --- Places ---

void TCampaign::Set_Current_Location(uint16_t map_number, const std::string& map_name,
                                     const std::string& display_name, double x, double y, double z) {
    // The map number is not checked here; Current_Map_Music and Current_Map_Name return empty text
    // when it names no map.
    current_ = TCampaign_Place{map_number, map_name, display_name, x, y, z};
}

std::string TCampaign::Current_Map_Music() const {
    const TCampaign_Map* map = Map(current_.map_number);
    return map ? map->music_file : std::string();
}

std::string TCampaign::Current_Map_Name() const {
    const TCampaign_Map* map = Map(current_.map_number);
    return map ? map->name : std::string();
}

// --- Counters ---

int32_t TCampaign::Next_Number_1() {
    // Saturates at the int32 maximum instead of wrapping. Starting from 0, the first call returns
    // 1.
    counter_1_ = counter_1_ == std::numeric_limits<int32_t>::max() ? counter_1_ : counter_1_ + 1;
    return counter_1_;
}

int32_t TCampaign::Next_Number_2() {
    counter_2_ = counter_2_ == std::numeric_limits<int32_t>::max() ? counter_2_ : counter_2_ + 1;
    return counter_2_;
}

// --- Pending placements and appearances ---

bool TCampaign::Remove_Pending_Placement(int32_t index) {
    // 1-based; later entries move down one place, so callers holding indexes must allow for that.
    if (index < 1 || index > static_cast<int32_t>(pending_.size())) {
        return false;
    }
    pending_.erase(pending_.begin() + (index - 1));
    return true;
}

void TCampaign::Add_Appearance(TEnemy_Specific_Appearance appearance) {
    // Every added appearance starts its elapsed count at 0, whatever the caller passed.
    appearance.elapsed = 0;
    appearances_.push_back(std::move(appearance));
}

// Returns a copy, so changing the result does not touch the stored appearance.
std::optional<TEnemy_Specific_Appearance> TCampaign::Appearance(int32_t index) const {
    if (index < 1 || index > Appearance_Count()) {
        return std::nullopt;
    }
    return appearances_[static_cast<size_t>(index - 1)];
}

bool TCampaign::Remove_Appearance(int32_t index) {
    if (index < 1 || index > Appearance_Count()) {
        return false;
    }
    appearances_.erase(appearances_.begin() + (index - 1));
    return true;
}

// Returns the 1-based index of the first appearance on the named map that passes the test, or 0 if
// none does.
template <typename Each> int32_t TCampaign::First_Appearance(std::string_view map_name, Each&& test) const {
    for (size_t i = 0; i < appearances_.size(); ++i) {
        if (Same_Name(appearances_[i].map_name, map_name) && test(appearances_[i])) {
            return static_cast<int32_t>(i + 1);
        }
    }
    return 0;
}

int32_t TCampaign::First_Waiting_Appearance(std::string_view map_name) const {
    return First_Appearance(map_name, [](const TEnemy_Specific_Appearance& a) { return a.delay == 0; });
}

int32_t TCampaign::First_Due_Appearance(std::string_view map_name) const {
    return First_Appearance(map_name, [](const TEnemy_Specific_Appearance& a) { return a.elapsed >= a.delay; });
}

// Only appearances with a delay of at least 1 that sit on the current map advance. The sum is
// worked out in 64 bits and clamped, so elapsed = 2147483640 plus 10 stays at 2147483647.
void TCampaign::Advance_Appearances(int32_t amount) {
    const std::string current = Current_Map_Name();
    for (TEnemy_Specific_Appearance& a : appearances_) {
        if (a.delay >= 1 && Same_Name(a.map_name, current)) {
            const int64_t sum = static_cast<int64_t>(a.elapsed) + amount;
            a.elapsed = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                 std::numeric_limits<int32_t>::max()));
        }
    }
}

bool TCampaign::Appearance_Scheduled(std::string_view identifier_text) const {
    int32_t identifier = 0;
    const char* first = identifier_text.data();
    const char* last = first + identifier_text.size();
    // The whole text must be a decimal integer with no spaces or trailing characters. "12x" and
    // "0" both give false.
    const auto [end, problem] = std::from_chars(first, last, identifier);
    if (problem != std::errc() || end != last || identifier == 0) {
        return false;
    }
    const std::string current = Current_Map_Name();
    return std::any_of(appearances_.begin(), appearances_.end(), [&](const TEnemy_Specific_Appearance& a) {
        return a.delay >= 1 && a.event_number == identifier && Same_Name(a.map_name, current);
    });
}

// --- Site texts ---

std::vector<std::string> TCampaign::Take_Site_Texts(std::string_view site, std::string_view value_a,
                                                    std::string_view value_b) {
    std::vector<std::string> taken;
    // Removes every matching text and returns the removed ones in their stored order. An empty
    // condition matches any value.
    std::erase_if(site_texts_, [&](const TSite_Text& t) {
        const bool match = Same_Name(t.site, site) && (t.condition_a.empty() || Same_Name(t.condition_a, value_a)) &&
                           (t.condition_b.empty() || Same_Name(t.condition_b, value_b));
        if (match) {
            taken.push_back(t.text);
        }
        return match;
    });
    return taken;
}

// --- Parts ---

ICampaign_Part& TCampaign::Part(TCampaign_Part_Slot slot) {
    return *parts_[static_cast<size_t>(slot)];
}

const ICampaign_Part& TCampaign::Part(TCampaign_Part_Slot slot) const {
    return *parts_[static_cast<size_t>(slot)];
}

bool TCampaign::Install_Part(TCampaign_Part_Slot slot, std::unique_ptr<ICampaign_Part> part) {
    // Any part installed in the jobs slot must be an ICampaign_Job_List, because Specific_Jobs
    // casts that slot's part without checking. A null part restores the empty part for the slot.
    if (slot == TCampaign_Part_Slot::Specific_Jobs && part && !dynamic_cast<ICampaign_Job_List*>(part.get())) {
        return false;
    }
    parts_[static_cast<size_t>(slot)] = part ? std::move(part) : Empty_Part(slot);
    return true;
}

ICampaign_Job_List& TCampaign::Specific_Jobs() {
    // static_cast relies on Install_Part's check for the type of the installed part.
    return static_cast<ICampaign_Job_List&>(Part(TCampaign_Part_Slot::Specific_Jobs));
}
