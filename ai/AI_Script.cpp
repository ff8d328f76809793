/*
 * Holds the campaign's AI script in memory, answers computer pilots' lookups on it, and reads it
 * from its class data file. TAI_Script_File_Loader fills a TAI_Script record by record: patterns
 * come from record 1, so every AI type read after it can check its used patterns against them.
 * Hurt AI names are checked only at the end, once every type is known. TAI_Script_Holder keeps one
 * script object, empties and reloads it only when the resolved file or the map scale changes, and
 * repeats the last load's result otherwise. At run time every lookup takes 1-based indexes and
 * turns 0 or out-of-range ones into "none".
 */
#include "ai/AI_Script.h"

#include "foundation/DataFile_Parser.h"
#include "foundation/ErrorReport.h"
#include "foundation/Struct_Helpers.h"
#include "ships/EffectList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Indexed by the value of TAI_Movement_Type, so the order here must match the enum; entry 0 stands
// for None.
constexpr std::array<std::string_view, 10> kMovement_Names = {
    "", "Chase", "Evade", "Random", "Pattern", "Wait", "Parallel", "Behind", "Group", "Hide"};

// A pattern point counts as nearest only when nearer than this.
constexpr double kFar_Away = 9999999.0;
// A ship within this distance (or its radius, when larger) of its pattern point flies on to the next.
constexpr double kMin_Pattern_Reach = 4.0;

// A whole number from 1 to total inclusive. Uses the game's Random_Range where the total fits it,
// so scripts draw the same numbers everywhere; a sum of chances beyond 32 bits is drawn directly.
int64_t Draw_Up_To(int64_t total, TRandom_Generator& random) {
    // Totals that fit in 32 bits go through Random_Range, so the same seed draws the same numbers
    // as before.
    if (total <= std::numeric_limits<int32_t>::max()) {
        return Random_Range(1, static_cast<int32_t>(total), random);
    }
    // Next_Below takes a 32-bit bound, so the bound is clamped to the largest 32-bit value.
    const uint64_t bound =
        std::min<uint64_t>(static_cast<uint64_t>(total), std::numeric_limits<uint32_t>::max());
    return 1 + static_cast<int64_t>(random.Next_Below(static_cast<uint32_t>(bound)));
}

}  // namespace

TAI_Movement_Type Find_AI_Movement_Type(std::string_view name) {
    // Starts at 1 so that index 0 is never matched by a name; None only comes back as the
    // fallback.
    for (size_t i = 1; i < kMovement_Names.size(); ++i) {
        if (kMovement_Names[i] == name) {
            return static_cast<TAI_Movement_Type>(i);
        }
    }
    return TAI_Movement_Type::None;
}

std::string_view AI_Movement_Type_Name(TAI_Movement_Type type) {
    // An out-of-range value cast into the enum, for example from a save, yields an empty name
    // rather than reading past the table.
    const auto i = static_cast<size_t>(type);
    return i < kMovement_Names.size() ? kMovement_Names[i] : std::string_view{};
}

// --- The script ---

const TAI_Script_Pattern* TAI_Script::Pattern(int32_t p) const {
    // Index 0 is what Find_Pattern returns for "no such name", so it falls into the nullptr case
    // here too.
    if (p < 1 || p > Pattern_Count()) {
        return nullptr;
    }
    return &patterns[static_cast<size_t>(p - 1)];
}

const TAI_Script_Ai_Type* TAI_Script::Ai_Type(int32_t t) const {
    if (t < 1 || t > Ai_Type_Count()) {
        return nullptr;
    }
    return &ai_types[static_cast<size_t>(t - 1)];
}

const TAI_Script_Ai_Type_State* TAI_Script::State(int32_t t, int32_t s) const {
    // Ai_Type already rejects t out of range, so only s needs checking against that type's own
    // state count.
    const TAI_Script_Ai_Type* type = Ai_Type(t);
    if (type == nullptr || s < 1 || s > type->State_Count()) {
        return nullptr;
    }
    return &type->states[static_cast<size_t>(s - 1)];
}

uint16_t TAI_Script::Find_AI_Type(std::string_view name) const {
    // Searching from the end makes the last of several same-named entries win, as the header
    // promises.
    for (int32_t t = Ai_Type_Count(); t >= 1; --t) {
        if (ai_types[static_cast<size_t>(t - 1)].name == name) {
            return static_cast<uint16_t>(t);
        }
    }
    return 0;
}

uint16_t TAI_Script::Find_Pattern(std::string_view name) const {
    for (int32_t p = Pattern_Count(); p >= 1; --p) {
        if (patterns[static_cast<size_t>(p - 1)].name == name) {
            return static_cast<uint16_t>(p);
        }
    }
    return 0;
}

std::string_view TAI_Script::Hurt_AI_Name(std::string_view name, double health_percent) const {
    // A few steps let a brawler become a skirmisher and then a coward; more would only be a loop.
    constexpr int kMax_Hurt_Steps = 4;
    std::string_view current = name;
    for (int step = 0; step < kMax_Hurt_Steps; ++step) {
        // Find_AI_Type returns 0 for an unknown name, and Ai_Type(0) is nullptr, so an unknown
        // name ends the chain.
        const TAI_Script_Ai_Type* type = Ai_Type(Find_AI_Type(current));
        // Stops on a missing type, no hurt name, health not below the threshold, or a hurt name
        // that leads back to the starting name. Example: brawler (hurt below 50) to skirmisher
        // (hurt below 20) to coward, at health 30, gives skirmisher, because 30 is not below 20.
        if (type == nullptr || type->hurt_ai_name.empty() || !(health_percent < type->hurt_below_percent) ||
            type->hurt_ai_name == name) {
            break;
        }
        current = type->hurt_ai_name;
    }
    return current;
}

TAI_State_Choice TAI_Script::Choose_State(int32_t t, double d, TRandom_Generator& random) const {
    const TAI_Script_Ai_Type* type = Ai_Type(t);
    if (type == nullptr) {
        return {};
    }
    // Both ends of the band are inclusive; a band whose maximum is below its minimum holds no
    // distance.
    auto valid = [d](const TAI_Script_Ai_Type_State& state) {
        return state.min_distance <= d && d <= state.max_distance;
    };
    int64_t total = 0;
    for (const TAI_Script_Ai_Type_State& state : type->states) {
        total += valid(state) ? state.chance : 0;
    }
    // With no valid state, or only zero chances, there is nothing to draw from.
    if (total < 1) {
        return {};
    }
    const int64_t r = Draw_Up_To(total, random);
    int64_t running = 0;
    // Walks the running total of the valid chances until it reaches r. Example: Chase 30, a
    // misnamed state 20, Evade 50, all valid, total 100, r = 40: the running total is 30, then 50
    // reaches r on the misnamed state, which passes on, then 100 returns Evade.
    for (int32_t s = 1; s <= type->State_Count(); ++s) {
        const TAI_Script_Ai_Type_State& state = type->states[static_cast<size_t>(s - 1)];
        if (!valid(state)) {
            continue;
        }
        running += state.chance;
        // Once r has been reached, every later valid state also satisfies this test, so the first
        // one with a movement name is taken. If none follows, the result is "none".
        if (running >= r) {
            // A state whose name is no movement type hands the choice on to the next valid state.
            const TAI_Movement_Type movement = Find_AI_Movement_Type(state.name);
            if (movement != TAI_Movement_Type::None) {
                return {static_cast<uint16_t>(s), movement};
            }
        }
    }
    return {};
}

int32_t TAI_Script::State_Time(int32_t t, int32_t s, TRandom_Generator& random) const {
    const TAI_Script_Ai_Type_State* state = State(t, s);
    // A state that is not found gives 0; per the header, the mind then draws a new state at its
    // next step.
    return state != nullptr ? Random_Range(state->min_time, state->max_time, random) : 0;
}

void TAI_Script::State_Distance_Band(int32_t t, int32_t s, double& minimum, double& maximum) const {
    const TAI_Script_Ai_Type_State* state = State(t, s);
    minimum = state != nullptr ? state->min_distance : 0.0;
    maximum = state != nullptr ? state->max_distance : 0.0;
}

TAI_Pattern_Choice TAI_Script::Choose_Pattern(int32_t t, int32_t s, TRandom_Generator& random) const {
    const TAI_Script_Ai_Type_State* state = State(t, s);
    if (state == nullptr) {
        return {};
    }
    // Used-pattern chances are percentages. Example: chances 60 and 30 with r = 95 reach only 90,
    // so nothing is chosen and the choice stays empty.
    const int32_t r = Random_Range(1, 100, random);
    int64_t running = 0;
    for (const TAI_Script_Ai_Type_Used_Pattern& used : state->used_patterns) {
        running += used.chance;
        if (running >= r) {
            // The pattern is looked up by name at draw time, so a used pattern naming no pattern
            // gives an empty choice rather than index 0 with a name.
            const uint16_t index = Find_Pattern(used.pattern_name);
            if (index == 0) {
                return {};
            }
            return {used.pattern_name, index};
        }
    }
    return {};
}

uint16_t TAI_Script::Nearest_Pattern_Point(int32_t p, double target_x, double target_y, double own_x,
                                           double own_y) const {
    const TAI_Script_Pattern* pattern = Pattern(p);
    // Only target-centred points sit at a fixed spot near the target; source-centred points move
    // with the ship, so "nearest" has no meaning for them.
    if (pattern == nullptr || pattern->center != kPattern_Center_Target) {
        return 0;
    }
    uint16_t nearest = 0;
    double best = kFar_Away;
    for (int32_t i = 1; i <= pattern->Offset_Count(); ++i) {
        const double x = target_x + pattern->x_offsets[static_cast<size_t>(i - 1)];
        const double y = target_y + pattern->y_offsets[static_cast<size_t>(i - 1)];
        const double distance = std::hypot(x - own_x, y - own_y);
        // The strict comparison keeps the first of equally near points, and a point farther than
        // kFar_Away is never taken, leaving 0.
        if (distance < best) {
            best = distance;
            nearest = static_cast<uint16_t>(i);
        }
    }
    return nearest;
}

std::optional<TMap_Point> TAI_Script::Pattern_Step(int32_t p, uint16_t& k, double own_x, double own_y,
                                                   double target_x, double target_y, double own_radius,
                                                   double last_x, double last_y, double previous_x,
                                                   double previous_y) const {
    const TAI_Script_Pattern* pattern = Pattern(p);
    // No pattern, or one without points, gives no destination (it has no point to go to).
    if (pattern == nullptr || pattern->Offset_Count() == 0) {
        return std::nullopt;
    }
    const bool around_target = pattern->center == kPattern_Center_Target;
    if (!around_target && pattern->center != kPattern_Center_Source) {
        return std::nullopt;
    }
    // Example: a ship of radius 2 gets a reach of 4, while a ship of radius 10 must come within
    // 10.
    const double reach = std::max(own_radius, kMin_Pattern_Reach);
    // The ship advances when it has not moved since the previous step (stuck), has no last
    // destination (0, 0), or has come within reach of the last one. A destination exactly at (0,
    // 0) also counts as none.
    const bool advance = (own_x == previous_x && own_y == previous_y) || (last_x == 0.0 && last_y == 0.0) ||
                         std::hypot(last_x - own_x, last_y - own_y) <= reach;
    if (!advance) {
        return TMap_Point{last_x, last_y};
    }
    // Wraps past the last point to 1; a k of 0 (no point yet) or one beyond the count (for
    // example, from a save with more points) also restarts at 1.
    k = (k >= pattern->Offset_Count()) ? 1 : static_cast<uint16_t>(k + 1);
    // Target-centred offsets are fixed around the target; source-centred ones are taken from the
    // ship's current position, so each step moves it relative to where it is.
    const double centre_x = around_target ? target_x : own_x;
    const double centre_y = around_target ? target_y : own_y;
    return TMap_Point{centre_x + pattern->x_offsets[static_cast<size_t>(k - 1)],
                      centre_y + pattern->y_offsets[static_cast<size_t>(k - 1)]};
}

// --- The loader ---

std::vector<float> TAI_Script_File_Loader::Read_Offsets(const std::string& key, size_t limit) {
    std::vector<float> offsets;
    const std::string text = Read_String(key);
    size_t at = 0;
    while (at < text.size()) {
        // Splits on single spaces. Consecutive spaces give empty tokens that are skipped below,
        // and at = end + 1 past the text ends the loop.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view token = Trim_Data_Text(std::string_view(text).substr(at, end - at));
        at = end + 1;
        if (token.empty()) {
            continue;
        }
        // Example with scale 2: "10  -5 x 3" gives 20 and -10; "x" is reported and the 3 after it
        // is dropped.
        const std::optional<int32_t> value = Parse_Data_Integer(token);
        if (!value) {
            Add_Check_Error("\"" + std::string(token) + "\" in " + key +
                                " is not a whole number: the offsets end before it",
                            key);
            break;
        }
        // The limit is tested only for a token that parsed, so a list of exactly limit numbers
        // raises no error.
        if (offsets.size() >= limit) {
            Add_Error("\"" + key + "\" has more than " + std::to_string(limit) +
                          " offsets; the rest are ignored.",
                      key);
            break;
        }
        offsets.push_back(static_cast<float>(*value * map_scale_));
    }
    return offsets;
}

void TAI_Script_File_Loader::Read_Patterns() {
    // The count is passed through Limit_Record_Count, with the key for its message, before any
    // pattern is read.
    const uint16_t count = Limit_Record_Count(*this, Read_Word("Number Of Patterns"), "Number Of Patterns");
    for (uint16_t n = 1; n <= count; ++n) {
        const std::string prefix = "Pattern " + std::to_string(n);
        TAI_Script_Pattern pattern;
        pattern.name = Read_String(prefix + " Name");
        pattern.center = Read_String(prefix + " Center");
        // Such a pattern is still kept so its index stays valid, but Pattern_Step gives it no
        // destination.
        if (pattern.center != kPattern_Center_Target && pattern.center != kPattern_Center_Source) {
            Add_Warning(
                "pattern \"" + pattern.name + "\" is centred on \"" + pattern.center +
                    "\", which is neither \"Target Position\" nor \"Source Position\": it never gives "
                    "a destination",
                prefix + " Center");
        }
        pattern.x_offsets = Read_Offsets(prefix + " XOffset", TAI_Script::kMax_Entries);
        pattern.y_offsets = Read_Offsets(prefix + " YOffset", TAI_Script::kMax_Entries);
        if (pattern.y_offsets.size() < pattern.x_offsets.size()) {
            Add_Warning("pattern \"" + pattern.name + "\" has " + std::to_string(pattern.x_offsets.size()) +
                            " x offsets but " + std::to_string(pattern.y_offsets.size()) +
                            " y offsets: the missing y offsets are 0",
                        prefix + " YOffset");
        } else if (pattern.y_offsets.size() > pattern.x_offsets.size()) {
            Add_Warning("pattern \"" + pattern.name +
                            "\" has more y offsets than x offsets: the extra ones are "
                            "ignored",
                        prefix + " YOffset");
        }
        // The x list sets the number of points.
        pattern.y_offsets.resize(pattern.x_offsets.size(), 0.0f);
        // Checked after the y list is resized, since the x count alone decides how many points
        // there are.
        if (pattern.x_offsets.empty()) {
            Add_Warning("pattern \"" + pattern.name + "\" has no points: it never gives a destination",
                        prefix + " XOffset");
        }
        script_.patterns.push_back(std::move(pattern));
    }
}

void TAI_Script_File_Loader::Read_Ai_Type() {
    // Minds keep AI type indexes as 16-bit values, so records beyond kMax_Entries are dropped
    // rather than given indexes that cannot be stored.
    if (script_.Ai_Type_Count() >= TAI_Script::kMax_Entries) {
        Add_Error("Too many AI types: record " + std::to_string(Record_Number()) +
                  " and those after it are ignored.");
        return;
    }
    TAI_Script_Ai_Type type;
    type.name = Read_String("AI Name");
    type.hurt_ai_name = Read_String("Hurt AI Name", false);
    // Hurt names are kept only while checking. They may name an AI type from a later record, so
    // they are checked in End_Load, with their line so the error points back at this field.
    if (Checking() && !type.hurt_ai_name.empty()) {
        hurt_names_.emplace_back(type.hurt_ai_name, Field_Line("Hurt AI Name"));
    }
    type.hurt_below_percent = Read_Integer("Hurt Below Percent", false);
    const uint16_t count =
        Limit_Record_Count(*this, Read_Word("Number Of Possible States"), "Number Of Possible States");
    for (uint16_t s = 1; s <= count; ++s) {
        const std::string prefix = "State " + std::to_string(s);
        TAI_Script_Ai_Type_State state;
        state.name = Read_String(prefix + " Name");
        state.chance = Read_Word(prefix + " Chance");
        state.min_time = Read_Integer(prefix + " Min Time");
        state.max_time = Read_Integer(prefix + " Max Time");
        // Distances are scaled here once, so Choose_State compares them directly with scaled
        // distances.
        state.min_distance = static_cast<float>(Read_Float(prefix + " Min Distance") * map_scale_);
        state.max_distance = static_cast<float>(Read_Float(prefix + " Max Distance") * map_scale_);
        const std::string where =
            "state " + std::to_string(s) + " (\"" + state.name + "\") of AI type \"" + type.name + "\"";
        if (Find_AI_Movement_Type(state.name) == TAI_Movement_Type::None) {
            Add_Warning(where + " is named after no movement type (Chase, Evade, Random, Pattern, Wait, "
                                "Parallel, Behind, Group, Hide): it is never chosen",
                        prefix + " Name");
        }
        if (state.max_time < state.min_time) {
            Add_Warning(where + " has a maximum time below its minimum time: it always lasts the minimum",
                        prefix + " Max Time");
        }
        if (state.max_distance < state.min_distance) {
            Add_Warning(where + " has a maximum distance below its minimum distance: it is never chosen",
                        prefix + " Max Distance");
        }
        const std::string used_key = prefix + " Number Of Used Patterns";
        const uint16_t used_count = Limit_Record_Count(*this, Read_Word(used_key), used_key);
        int64_t chances = 0;
        for (uint16_t p = 1; p <= used_count; ++p) {
            const std::string used_prefix = prefix + " Pattern " + std::to_string(p);
            TAI_Script_Ai_Type_Used_Pattern used;
            used.pattern_name = Read_String(used_prefix + " Name");
            used.chance = Read_Word(used_prefix + " Chance");
            // Patterns all come from record 1, read before any AI type, so this lookup already
            // sees every pattern.
            if (script_.Find_Pattern(used.pattern_name) == 0) {
                Add_Check_Error(where + " uses the pattern \"" + used.pattern_name +
                                    "\", which the script does not have",
                                used_prefix + " Name");
            }
            chances += used.chance;
            state.used_patterns.push_back(std::move(used));
        }
        // Choose_Pattern draws from 1 to 100, so chances summed past 100 can never be reached.
        if (chances > 100) {
            Add_Warning(where + " gives its patterns chances that add up to " + std::to_string(chances) +
                            ": they are percentages, so what lies beyond 100 is never flown",
                        used_key);
        }
        type.states.push_back(std::move(state));
    }
    script_.ai_types.push_back(std::move(type));
}

void TAI_Script_File_Loader::End_Load() {
    for (const auto& [name, line] : hurt_names_) {
        // Every AI type has been read by now, so a hurt name that still finds no type is a real
        // error.
        if (script_.Find_AI_Type(name) == 0) {
            Add_Check_Error_At("Hurt AI Name \"" + name + "\" names no AI type of the script", line);
        }
    }
    // Emptied so the loader keeps no names from this load.
    hurt_names_.clear();
}

void TAI_Script_File_Loader::Process_Record(int32_t record_number) {
    // Gives error lines for every record the name "AI Script".
    Set_Record_Name("AI Script");
    if (record_number == 1) {
        Read_Patterns();
    } else {
        Read_Ai_Type();
    }
}

// --- The current script ---

bool TAI_Script_Holder::Load_AI_Script(const std::filesystem::path& file_name, double map_scale) {
    // The same file at the same scale keeps its script; another campaign's file of the same name,
    // or a campaign of another map scale, loads afresh.
    std::error_code ec;
    // Resolving the path lets different spellings of the same file match the cached one; absolute
    // is the fallback when resolving fails.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file_name, ec);
    if (ec) {
        resolved = std::filesystem::absolute(file_name, ec);
    }
    // The cache key is set before loading below, so a failed load is also repeated from its cached
    // false result. A NaN scale never equals itself, so it always reloads.
    if (last_file_ && *last_file_ == resolved && last_scale_ == map_scale) {
        return last_result_;
    }
    // The existing object is reassigned in place, so references that pilots hold to Script() stay
    // valid.
    script_ = TAI_Script{};
    last_file_ = resolved;
    last_scale_ = map_scale;
    // A non-finite scale is read at 1.0, while the cache still records the value that was given.
    const double scale = std::isfinite(map_scale) ? map_scale : 1.0;
    // The loader receives the path as given, not the resolved one, so error lines name the file as
    // the caller wrote it.
    TAI_Script_File_Loader loader(file_name, script_, scale);
    last_result_ = Load_Data_File(loader, kAI_Script_Errors_Header);
    return last_result_;
}

void TAI_Script_Holder::Clear() {
    script_ = TAI_Script{};
    last_file_.reset();
    // With no last file, the next Load_AI_Script always reads the file, whatever scale it is
    // given.
    last_scale_ = 0;
    last_result_ = false;
}
