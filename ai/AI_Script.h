#pragma once
#include "foundation/DataFile_Loader.h"
#include "platform/Random.h"
#include "space/PathFind.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The campaign's AI script: named flight patterns and named AI types, each AI type a set of
// weighted states (a movement type valid for a band of distances to the target, lasting a random
// time). Computer pilots look their states and patterns up here by index; the script is read from
// one class data file per campaign.

// The movement types a state's name may be, compared exactly; 0 is none.
enum class TAI_Movement_Type : uint8_t {
    None = 0,
    Chase = 1,
    Evade = 2,
    Random = 3,
    Pattern = 4,
    Wait = 5,
    Parallel = 6,
    Behind = 7,
    Group = 8,
    Hide = 9,
};

// The movement type whose name is exactly name; None when there is none.
TAI_Movement_Type Find_AI_Movement_Type(std::string_view name);
// The name of a movement type ("Chase"); empty for None.
std::string_view AI_Movement_Type_Name(TAI_Movement_Type type);

// Pattern centres: the offsets are taken around the target or around the ship's own position.
inline constexpr const char* kPattern_Center_Target = "Target Position";
inline constexpr const char* kPattern_Center_Source = "Source Position";

// A flight pattern: offsets (already multiplied by the map scale) around its centre.
struct TAI_Script_Pattern {
    std::string name;
    std::string center;  // kPattern_Center_Target or kPattern_Center_Source
    std::vector<float> x_offsets;
    std::vector<float> y_offsets;  // as many as x_offsets; a missing one is 0

    int32_t Offset_Count() const { return static_cast<int32_t>(x_offsets.size()); }
};

// One pattern a state may fly, with its chance in percent.
struct TAI_Script_Ai_Type_Used_Pattern {
    std::string pattern_name;
    int32_t chance = 0;
};

struct TAI_Script_Ai_Type_State {
    std::string name;      // a movement type name
    int32_t chance = 0;    // weight among the states valid at a distance
    int32_t min_time = 0;  // ms
    int32_t max_time = 0;
    float min_distance = 0;  // multiplied by the map scale
    float max_distance = 0;
    std::vector<TAI_Script_Ai_Type_Used_Pattern> used_patterns;
};

struct TAI_Script_Ai_Type {
    std::string name;
    std::vector<TAI_Script_Ai_Type_State> states;
    // Optional: the AI type a ship flies instead while its interior or crew is below this percentage
    // of its maximum (pilots that break off when hurt). Empty name or 0 percent: never.
    std::string hurt_ai_name;
    int32_t hurt_below_percent = 0;

    int32_t State_Count() const { return static_cast<int32_t>(states.size()); }
};

// What Choose_State and Choose_Pattern pick.
struct TAI_State_Choice {
    uint16_t state = 0;
    TAI_Movement_Type movement = TAI_Movement_Type::None;
};
struct TAI_Pattern_Choice {
    std::string name;
    uint16_t pattern = 0;
};

// The script: patterns and AI types, both 1-based for the indexes minds keep. Every lookup takes
// indexes as minds and saves give them and answers "none" for one out of range.
class TAI_Script {
public:
    // Indexes are 16-bit in a mind, so a script holds at most this many of each.
    static constexpr int32_t kMax_Entries = 65535;

    std::vector<TAI_Script_Pattern> patterns;
    std::vector<TAI_Script_Ai_Type> ai_types;

    int32_t Pattern_Count() const { return static_cast<int32_t>(patterns.size()); }
    int32_t Ai_Type_Count() const { return static_cast<int32_t>(ai_types.size()); }
    // Pattern p, AI type t and state s of type t (1-based), or nullptr.
    const TAI_Script_Pattern* Pattern(int32_t p) const;
    const TAI_Script_Ai_Type* Ai_Type(int32_t t) const;
    const TAI_Script_Ai_Type_State* State(int32_t t, int32_t s) const;

    // The last AI type whose name equals name exactly; 0 when none.
    uint16_t Find_AI_Type(std::string_view name) const;
    // The last pattern whose name equals name exactly; 0 when none.
    uint16_t Find_Pattern(std::string_view name) const;
    // The name of the AI type a ship should fly instead of name when it has health_percent of its
    // interior and crew left: name's hurt AI type while below its percentage, following a few such
    // steps (a loop of hurt types stops where it started); name itself otherwise.
    std::string_view Hurt_AI_Name(std::string_view name, double health_percent) const;

    // A state of AI type t for distance d: drawn by chance among the states whose band holds d,
    // passing over those whose name is no movement type. State 0 and movement None when no state
    // is valid (or t is none).
    TAI_State_Choice Choose_State(int32_t t, double d, TRandom_Generator& random = Global_Random()) const;
    // A random time from the state's minimum to maximum time; 0 for no state (so a mind without a
    // state draws again at its next step).
    int32_t State_Time(int32_t t, int32_t s, TRandom_Generator& random = Global_Random()) const;
    // The state's distance band; (0, 0) for no state.
    void State_Distance_Band(int32_t t, int32_t s, double& minimum, double& maximum) const;
    // One of the state's used patterns, its chance in percent; name empty and index 0 when none is
    // drawn or the drawn name is no pattern.
    TAI_Pattern_Choice Choose_Pattern(int32_t t, int32_t s,
                                      TRandom_Generator& random = Global_Random()) const;
    // The point of pattern p around the target nearest to the ship; 0 unless the pattern is centred
    // on the target. The first of equally near points wins.
    uint16_t Nearest_Pattern_Point(int32_t p, double target_x, double target_y, double own_x,
                                   double own_y) const;
    // The next destination of pattern p, from point k: it advances to the next point when the ship
    // has not moved since its last step, has no last destination, or is within its radius (at least
    // 4) of it; else the last destination is kept. None for a pattern that does not exist, has no
    // points or is centred on neither the target nor the ship.
    std::optional<TMap_Point> Pattern_Step(int32_t p, uint16_t& k, double own_x, double own_y,
                                           double target_x, double target_y, double own_radius, double last_x,
                                           double last_y, double previous_x, double previous_y) const;
};

// Reads an AI script file into a script: record 1 holds the patterns, every later record one AI
// type. Every record is called "AI Script" in error lines. Offsets, distances are multiplied by the
// map scale as they are read.
class TAI_Script_File_Loader : public TData_File_Loader {
public:
    TAI_Script_File_Loader(std::filesystem::path file_name, TAI_Script& script, double map_scale)
        : TData_File_Loader(std::move(file_name)), script_(script), map_scale_(map_scale) {}

protected:
    void Process_Record(int32_t record_number) override;
    // While checking: every "Hurt AI Name" must name an AI type of the script.
    void End_Load() override;

private:
    void Read_Patterns();
    void Read_Ai_Type();
    // A list of whole numbers separated by blanks, each times the map scale; it ends at the first
    // token that is not a whole number.
    std::vector<float> Read_Offsets(const std::string& key, size_t limit);

    TAI_Script& script_;
    double map_scale_;
    // The hurt AI names read, with the line of each, checked once every AI type is known.
    std::vector<std::pair<std::string, int32_t>> hurt_names_;
};

// The error report's header for an AI script file.
inline constexpr const char* kAI_Script_Errors_Header = "Ai Script Errors:";

// The campaign's current AI script and the file and map scale it was loaded from. The script
// object stays the same for the holder's life (it is emptied and refilled), so pilots may keep a
// reference to it.
class TAI_Script_Holder {
public:
    // Loads the file with the map scale, unless the same file (by its resolved path) was loaded
    // last with the same scale: then nothing happens and the result of that load is given again.
    // Otherwise the script is emptied and read again; error lines are shown under "Ai Script
    // Errors:" and give false (what was read stays).
    bool Load_AI_Script(const std::filesystem::path& file_name, double map_scale);
    const TAI_Script& Script() const { return script_; }
    TAI_Script& Script() { return script_; }
    // Empties the script and forgets the file.
    void Clear();

private:
    TAI_Script script_;
    std::optional<std::filesystem::path> last_file_;
    double last_scale_ = 0;
    bool last_result_ = false;
};
