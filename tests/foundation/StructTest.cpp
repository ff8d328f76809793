/*
 * Checks each enumeration from Struct.h against tables typed from the documentation: storage
 * width, number of named values, first and last value, name lookups in both directions, and
 * refusal of every other number and of near-miss names. Document<T> wraps the typed enum functions
 * in a Documented_Enum of int64_t-based lambdas, so a single parameterised test covers
 * enumerations of different types. Documented_Enums builds all the tables once and feeds them to
 * INSTANTIATE_TEST_SUITE_P. The plain tests after it spot-check named examples and the
 * classification functions: amount effects, trigger and result parameter counts, and key command
 * categories.
 */
#include "foundation/Struct.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The numbers and names below are typed from the game's documentation of its enumerations, not taken
// from the code's own tables, so a wrong or missing name in the code shows up here.

namespace {

// One documented value: its number and its exact expected name, letter case included.
struct Doc_Row {
    int64_t number;
    const char* name;
};

// One documented enumeration and type-erased access to the code's version of it.
struct Documented_Enum {
    // Serves as the instantiated test name and as the printed parameter.
    std::string enum_name;
    // The documented width, 8 or 16; it also sets whether the sweep of unnamed numbers stops at
    // 255 or 65535.
    int storage_bits = 8;
    std::vector<Doc_Row> rows;
    // Filled by Document<T> from sizeof(T), in bits, so it can be checked against storage_bits.
    size_t code_bits = 0;
    size_t code_count = 0;
    // First and last named values as the code reports them, widened to int64_t to compare with the
    // rows.
    int64_t code_first = 0;
    int64_t code_last = 0;
    // Type-erased lookups. Numbers go in and come out as int64_t, so every enumeration compares
    // against the same optional<int64_t>.
    std::function<std::string(int64_t)> name_of;
    std::function<std::optional<int64_t>(std::string_view)> from_name;
    std::function<std::optional<int64_t>(int64_t)> from_number;
};

// Lets gtest print a parameter by its enumeration name instead of dumping the struct bytes.
void PrintTo(const Documented_Enum& e, std::ostream* os) {
    *os << e.enum_name;
}

// Captures the type-specific calls inside capture-less lambdas, so the returned struct holds no
// reference to T and can be stored in a single vector.
template <typename T>
Documented_Enum Document(const char* enum_name, int storage_bits, std::vector<Doc_Row> rows) {
    using U = std::underlying_type_t<T>;
    Documented_Enum e;
    e.enum_name = enum_name;
    e.storage_bits = storage_bits;
    e.rows = std::move(rows);
    // sizeof counts bytes, so a one-byte enum gives 8 and a two-byte enum gives 16.
    e.code_bits = sizeof(T) * 8;
    e.code_count = Enum_Count<T>();
    e.code_first = Enum_Number(Enum_First<T>());
    e.code_last = Enum_Number(Enum_Last<T>());
    // The number is narrowed to the underlying type before the enum cast. The tests only pass
    // numbers up to the storage maximum, which fit that type when the width check holds.
    e.name_of = [](int64_t n) { return std::string(Enum_Name(static_cast<T>(static_cast<U>(n)))); };
    // An unknown name gives nullopt; a found value is reduced to its number for comparison.
    e.from_name = [](std::string_view text) -> std::optional<int64_t> {
        auto v = Enum_From_Name<T>(text);
        return v ? std::optional<int64_t>(Enum_Number(*v)) : std::nullopt;
    };
    // Enum_From_Number receives the full int64_t, so out-of-range numbers such as -1 or the
    // int64_t extremes reach the code unchanged and must be refused there.
    e.from_number = [](int64_t n) -> std::optional<int64_t> {
        auto v = Enum_From_Number<T>(n);
        return v ? std::optional<int64_t>(Enum_Number(*v)) : std::nullopt;
    };
    return e;
}

const std::vector<Documented_Enum>& Documented_Enums() {
    // The function-local static is built on the first call and lives to program exit, so the
    // returned reference stays valid while the test suite is instantiated and run.
    static const std::vector<Documented_Enum> all = {
        Document<TSite_Section_Type>(
            "TSite_Section_Type", 8,
            {{1, "Ship Purchase"}, {2, "Spacedock"}, {3, "Job Center"}, {4, "Mission Text"}}),
        Document<TBitmap_Effect_Type>("TBitmap_Effect_Type", 8,
                                      {{1, "Blinking Light"},
                                       {2, "Firing Flare"},
                                       {3, "Explosion"},
                                       {4, "Weapon"},
                                       {5, "Engine Glow"},
                                       {6, "Smoke"},
                                       {7, "Warp Flash"},
                                       {8, "Star Glow"},
                                       {9, "Spark"},
                                       {10, "Shield Hit"}}),
        Document<TWeapon_Type>(
            "TWeapon_Type", 8,
            {{1, "Torpedo"}, {2, "Directed Torpedo"}, {3, "Beam"}, {4, "Bolt"}, {5, "Mine"}}),
        Document<TConnection_Type>("TConnection_Type", 8,
                                   {{1, "Two Way - Always"},
                                    {2, "Two Way - Destination Initiated"},
                                    {3, "Two Way - Source Initiated"},
                                    {4, "One Way Only"}}),
        Document<TIntelligence_Category>(
            "TIntelligence_Category", 16,
            {{0, "None"}, {1, "Minimal"}, {2, "Animal"}, {3, "Novice"}, {4, "Expert"}}),
        Document<TPlatform_Type>("TPlatform_Type", 8, {{0, "None"}, {1, "Rotating"}, {2, "Tracking"}}),
        Document<TSpace_Object_Type>("TSpace_Object_Type", 8,
                                     {{0, "None"},
                                      {1, "Ship"},
                                      {2, "Base"},
                                      {3, "Fighter"},
                                      {4, "Satellite"},
                                      {5, "Torpedo"},
                                      {6, "Planet"},
                                      {7, "Asteroid"},
                                      {8, "Nebulae"},
                                      {9, "Ember"},
                                      {10, "Shield Hit"},
                                      {11, "Explosion"},
                                      {12, "Ring Explosion"},
                                      {13, "Warp Point"},
                                      {14, "Star"},
                                      {15, "Cargo"},
                                      {16, "Smoke"},
                                      {17, "Beam"},
                                      {18, "Bolt"},
                                      {19, "Mine"}}),
        Document<TModifier_Type>("TModifier_Type", 8, {{1, "Number"}, {2, "Percent"}}),
        Document<TEffect_Type>("TEffect_Type", 8,
                               {{1, "Crew Amount"},
                                {2, "Shields Maximum"},
                                {3, "Energy Maximum"},
                                {4, "Crew Maximum"},
                                {5, "Hull Regeneration"},
                                {6, "Armor Regeneration"},
                                {7, "Shields Regeneration"},
                                {8, "Energy Regeneration"},
                                {9, "Crew Regeneration"},
                                {10, "Attack Rating"},
                                {11, "Defense Rating"},
                                {12, "Negotiation"},
                                {13, "Resist Shield Piercing"},
                                {14, "Resist Armor Piercing"},
                                {15, "Resist Crew Toxins"},
                                {16, "Resist Energy Absorption"},
                                {17, "Resist Psychic Attack"},
                                {18, "Resist Speed Reduction"},
                                {19, "Resist All"},
                                {20, "Propulsion Base"},
                                {21, "Reduce Resist All"},
                                {22, "Reduce Target Attack Rating"},
                                {23, "Reduce Target Defense Rating"},
                                {24, "Armor Amount"},
                                {25, "Shields Amount"},
                                {26, "Energy Amount"},
                                {27, "Increase Value"},
                                {28, "Phased Shields Maximum"},
                                {29, "Damage Resistance"},
                                {30, "Radar Map Range"},
                                {31, "Show Cloaked Ships"},
                                {32, "Attack Rating Versus Fighters"},
                                {33, "Propulsion Bonus"},
                                {34, "Acceleration Bonus"},
                                {35, "Hull Amount"},
                                {36, "Allow Radar Display"},
                                {37, "Allow Target Readout Display"},
                                {38, "Allow Self Readout Display"},
                                {39, "Allow System Map"},
                                {40, "Allow Galaxy Map"},
                                {41, "Prevent Crew Death"},
                                {42, "Attack Rating Versus Satellites"},
                                {43, "Hull Tonnage"},
                                {44, "Cargo Hold Tonnage"},
                                {45, "Additional Tonnage Structure"},
                                {46, "Additional Energy Consumption"},
                                {47, "Long Range Scan Distance"},
                                {48, "Turn Rate Bonus"},
                                {49, "Regenerate Shields From Damage"},
                                {50, "Regenerate Energy From Damage"},
                                {51, "Lays Mines"},
                                {52, "Launches / Recovers Fighters"},
                                {53, "Is Unit"}}),
        Document<TTrigger_Type>("TTrigger_Type", 8,
                                {{0, "None"},
                                 {1, "Component Given To Ship"},
                                 {2, "Component Picked Up By Player Ship"},
                                 {3, "Job Completed"},
                                 {4, "Job Failed"},
                                 {5, "Job Any Completed Or Failed"},
                                 {6, "Map Loaded"},
                                 {7, "Mission Completed"},
                                 {8, "Mission Failed"},
                                 {9, "Mission Visible"},
                                 {10, "Player Within Range Of Location"},
                                 {11, "Player Within Range Of Space Obj"},
                                 {12, "Player Enters Site"},
                                 {13, "Player Enters Site Center"},
                                 {14, "Player Changes Credits"},
                                 {15, "Ship Killed"},
                                 {16, "Ship Within Range Of Location"},
                                 {17, "Ship Within Range Of Space Obj"},
                                 {18, "Time Elapsed"},
                                 {19, "Status Mission Complete"},
                                 {20, "Status Mission Failed"},
                                 {21, "Status Mission In Progress"},
                                 {22, "Status Component On Player Ship"},
                                 {23, "Status Player Has Cargo Space"},
                                 {24, "Status No Enemy Ships In System"},
                                 {25, "Status Player Has Credits"},
                                 {26, "Status Player Num Jobs Completed"},
                                 {27, "Player Enters System"},
                                 {28, "Player Leaves Site"},
                                 {29, "Status Game Date After Date"},
                                 {30, "Status Game Date Before Date"}}),
        Document<TResult_Type>("TResult_Type", 8,
                               {{0, "None"},
                                {1, "Change Mission Description"},
                                {2, "Change Topic Section"},
                                {3, "Display Site Text"},
                                {4, "Display Text"},
                                {5, "End Game"},
                                {6, "Event Enable"},
                                {7, "Job Completed"},
                                {8, "Job Failed"},
                                {9, "Job Execute"},
                                {10, "Mission Completed"},
                                {11, "Mission Failed"},
                                {12, "Mission Set Visible"},
                                {13, "Move Ship To Location"},
                                {14, "Move Player To Location"},
                                {15, "Move Ship Within Range Of Space Object"},
                                {16, "Move Player Within Range Of Space Object"},
                                {17, "Play Music"},
                                {18, "Quadrant Map System Visible"},
                                {19, "Change Player Credits"},
                                {20, "Remove Player Cargo"},
                                {21, "Remove Player Job"},
                                {22, "Delete Event Group ID"},
                                {23, "Add Player Cargo"},
                                {24, "Change Race Allies"},
                                {25, "Change Enemy Appearance Group"},
                                {26, "Change Map System Type"},
                                {27, "Change Quad Map System Type"},
                                {28, "Change Quad Map Link Types"},
                                {29, "Go To Next Campaign"},
                                {30, "Change Player Experience"}}),
        Document<TSystem_Color>("TSystem_Color", 8,
                                {{1, "Blue"},
                                 {2, "Green"},
                                 {3, "Red"},
                                 {4, "Yellow"},
                                 {5, "Purple"},
                                 {6, "Brown"},
                                 {7, "Orange"},
                                 {8, "Dark Green"}}),
        Document<TLink_Color>("TLink_Color", 8,
                              {{1, "Blue"},
                               {2, "Green"},
                               {3, "Red"},
                               {4, "Yellow"},
                               {5, "Purple"},
                               {6, "Brown"},
                               {7, "Orange"},
                               {8, "Dark Green"}}),
        Document<TDamage_Type>("TDamage_Type", 8,
                               {{1, "Normal"},
                                {2, "Normal Shield Piercing"},
                                {3, "Shields Only"},
                                {4, "Shield Piercing"},
                                {5, "Armor Piercing"},
                                {6, "Shield And Armor Piercing"},
                                {7, "Speed Slowing"},
                                {8, "Psychic"},
                                {9, "Energy Absorbing"},
                                {10, "Crew Toxins"},
                                {11, "Disrupt Reload Time"}}),
        Document<TJob_Param_Type>("TJob_Param_Type", 8,
                                  {{1, "Component"},
                                   {2, "System"},
                                   {3, "Planet"},
                                   {4, "Ship"},
                                   {5, "Ship With Captain"},
                                   {6, "Ship Groups"},
                                   {7, "Distance"}}),
        Document<TKey_Command>("TKey_Command", 16,
                               {{1, "Fire Weapon Bank 1"},
                                {2, "Fire Weapon Bank 2"},
                                {3, "Fire Weapon Bank 3"},
                                {4, "Fire Weapon Bank 4"},
                                {5, "Increase Speed 1/4"},
                                {6, "Decrease Speed 1/4"},
                                {7, "Full Speed"},
                                {8, "Zero Speed"},
                                {9, "Use Shield Repair"},
                                {10, "Use Armor Repair"},
                                {11, "Use Hull Repair"},
                                {12, "Next Target (Any)"},
                                {13, "Next Target (Ally)"},
                                {14, "Next Target (Enemy)"},
                                {15, "Target Nearest Enemy"},
                                {16, "Clear Targeting"},
                                {17, "Increase Time Rate"},
                                {18, "Decrease Time Rate"},
                                {19, "Next Radar Mode"},
                                {20, "Display Game Menu"},
                                {21, "Display Quadrant Map"},
                                {22, "Display System Map"},
                                {23, "Display Missions"},
                                {24, "Display Inventory"},
                                {25, "Display Ship Status"},
                                {26, "Change View - Set Offset"},
                                {27, "Change View - Ship Front"},
                                {28, "Change View - Ship Left Side"},
                                {29, "Change View - Ship Right Side"},
                                {30, "Change View - Ship Rear"},
                                {31, "Change View - High Above Ship"},
                                {32, "Change View - Above And Behind Ship"},
                                {33, "Change View - Ship And Target"},
                                {34, "Show System Grid"},
                                {35, "Pause Game"},
                                {36, "Increase Brightness"},
                                {37, "Decrease Brightness"},
                                {38, "Next Target Ship Readout Mode"},
                                {39, "Shuttle Over"},
                                {40, "Turn Left"},
                                {41, "Turn Right"},
                                {42, "Lay Mine"},
                                {43, "Recover All Fighters"},
                                {44, "Recover This Fighter"},
                                {45, "Attack My Target"},
                                {46, "Form Up On Me"},
                                {47, "Break And Attack"},
                                {48, "Launch Fighter"}}),
        Document<TKey_Category>("TKey_Category", 8,
                                {{1, "Navigation"},
                                 {2, "Ship Control"},
                                 {3, "Weapons"},
                                 {4, "Targeting"},
                                 {5, "Window Display"},
                                 {6, "Views"},
                                 {7, "Game Options"},
                                 {8, "Fighter Control"}}),
        Document<TFriend_Type>("TFriend_Type", 16, {{1, "Any"}, {2, "Friend"}, {3, "Enemy"}, {4, "Player"}}),
        Document<TSpeech_Event>("TSpeech_Event", 16,
                                {{1, "Nearby"},
                                 {2, "In Combat With"},
                                 {3, "Taking Shield/Armor Damage"},
                                 {4, "Taking Internal Damage"},
                                 {5, "Almost Dead"},
                                 {6, "Death Spin"},
                                 {7, "Firing Beam On Target"},
                                 {8, "Firing Torpedo On Target"}}),
        Document<TRestriction_Type>("TRestriction_Type", 8, {{0, "None"}, {1, "Maximum Number Per Ship"}}),
    };
    // Rows in each table are listed in ascending number order; the test compares the first and
    // last rows with the code's first and last values.
    return all;
}

// Casting to unsigned char before tolower avoids undefined behaviour for bytes above 127 when char
// is signed; only ASCII letters change in the default C locale.
std::string Ascii_Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Same conversion as Ascii_Lower, to upper case, used to build near-miss names.
std::string Ascii_Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

class EnumerationNames : public ::testing::TestWithParam<Documented_Enum> {};

// Checks each documented row both ways, then sweeps every number the storage width can hold and a
// set of altered names, expecting nothing undocumented to have a name or be accepted.
TEST_P(EnumerationNames, EveryDocumentedRowRoundTripsAndNothingElseHasAName) {
    const Documented_Enum& e = GetParam();
    // ASSERT rather than EXPECT, because a wrong width or count makes the sweep below misleading.
    ASSERT_EQ(e.code_bits, static_cast<size_t>(e.storage_bits)) << "storage width";
    ASSERT_EQ(e.code_count, e.rows.size()) << "number of named values";
    // Relies on the rows being in ascending order, so front and back are the smallest and largest
    // documented numbers.
    EXPECT_EQ(e.code_first, e.rows.front().number);
    EXPECT_EQ(e.code_last, e.rows.back().number);

    std::map<int64_t, std::string> documented;
    for (const Doc_Row& row : e.rows) {
        documented[row.number] = row.name;
        // Each row must round-trip three ways: number to name, name to number, and number accepted
        // as itself.
        EXPECT_EQ(e.name_of(row.number), row.name) << "name of " << row.number;
        EXPECT_EQ(e.from_name(row.name), std::optional<int64_t>(row.number)) << row.name;
        EXPECT_EQ(e.from_number(row.number), std::optional<int64_t>(row.number)) << row.number;
    }

    // Every other number the storage type can hold (0 where 0 is "not set", 20, 255, 65535) has the
    // empty name and is refused as a number.
    const int64_t max = e.storage_bits == 8 ? 255 : 65535;
    // For a 16-bit enumeration this visits 65536 numbers; the ASSERTs stop at the first unnamed
    // number that has a name, instead of reporting thousands of failures.
    for (int64_t n = 0; n <= max; ++n) {
        if (documented.count(n) == 0) {
            ASSERT_EQ(e.name_of(n), "") << "number " << n;
            ASSERT_EQ(e.from_number(n), std::nullopt) << "number " << n;
        }
    }
    // Numbers outside the storage range, including both int64_t extremes, must be refused rather
    // than wrapped into range by a narrowing cast.
    EXPECT_EQ(e.from_number(-1), std::nullopt);
    EXPECT_EQ(e.from_number(max + 1), std::nullopt);
    EXPECT_EQ(e.from_number(std::numeric_limits<int64_t>::min()), std::nullopt);
    EXPECT_EQ(e.from_number(std::numeric_limits<int64_t>::max()), std::nullopt);

    // Names match with exact letter case and nothing around them.
    EXPECT_EQ(e.from_name(""), std::nullopt);
    EXPECT_EQ(e.from_name("Not A Name Of Anything"), std::nullopt);
    for (const Doc_Row& row : e.rows) {
        std::string name = row.name;
        // The candidates are all-lower, all-upper, padded on either side, cut by one character,
        // and followed by an embedded NUL. Because std::string keeps the NUL in its size, a lookup
        // that stops at the terminator would wrongly accept the last candidate.
        for (const std::string& wrong : {Ascii_Lower(name), Ascii_Upper(name), name + " ", " " + name,
                                         name.substr(0, name.size() - 1), name + '\0'}) {
            // A transformation that leaves the name unchanged would otherwise be reported as a
            // false failure.
            if (wrong != name) {
                EXPECT_EQ(e.from_name(wrong), std::nullopt) << "'" << wrong << "'";
            }
        }
    }
}

// gtest accepts only letters, digits and underscores in generated test names; the enum type names
// fit that, and each instantiation is named after its enumeration.
INSTANTIATE_TEST_SUITE_P(AllEnumerations, EnumerationNames, ::testing::ValuesIn(Documented_Enums()),
                         [](const ::testing::TestParamInfo<Documented_Enum>& info) {
                             return info.param.enum_name;
                         });

TEST(EnumerationNames, DocumentedExamples) {
    // Braced initialisation from an integer works for an enum with a fixed underlying type, so a
    // number and the named enumerator must give the same name.
    EXPECT_EQ(Enum_Name(TDamage_Type{5}), "Armor Piercing");
    EXPECT_EQ(Enum_Name(TDamage_Type::Armor_Piercing), "Armor Piercing");
    // 20 is one past the last Space Object value, 19, so it has the empty name.
    EXPECT_EQ(Enum_Name(TSpace_Object_Type{20}), "");
    EXPECT_EQ(Enum_Name(TSite_Section_Type{0}), "");
    EXPECT_EQ(Enum_Name(TSite_Section_Type::Not_Set), "");
    EXPECT_EQ(Enum_From_Name<TDamage_Type>("armor piercing"), std::nullopt);
    EXPECT_EQ(Enum_From_Name<TDamage_Type>("Armor Piercing"), TDamage_Type::Armor_Piercing);
    // Where 0 has a row it is a real, named value.
    EXPECT_EQ(Enum_From_Name<TSpace_Object_Type>("None"), TSpace_Object_Type::None);
    // "None" is a name only in enumerations whose table has a 0 row; TDamage_Type starts at 1.
    EXPECT_EQ(Enum_From_Name<TDamage_Type>("None"), std::nullopt);
    EXPECT_TRUE(Enum_Is_Named(TPlatform_Type::None));
    EXPECT_FALSE(Enum_Is_Named(TWeapon_Type::Not_Set));
    // 49 is one past Launch_Fighter, 48, the last key command.
    EXPECT_FALSE(Enum_Is_Named(TKey_Command{49}));
    EXPECT_TRUE(Enum_Is_Named(TKey_Command::Launch_Fighter));
    // The two map colour sets share names but are different types.
    EXPECT_EQ(Enum_From_Name<TSystem_Color>("Dark Green"), TSystem_Color::Dark_Green);
    EXPECT_EQ(Enum_From_Name<TLink_Color>("Dark Green"), TLink_Color::Dark_Green);
}

// Across all 256 byte values, only Crew, Armor, Shields, Energy and Hull Amount (1, 24, 25, 26, 35
// in the TEffect_Type table) count as amount effects.
TEST(EnumerationClassification, AmountEffectsAreExactlyTheFiveAmounts) {
    for (int n = 0; n <= 255; ++n) {
        bool want = n == 1 || n == 24 || n == 25 || n == 26 || n == 35;
        EXPECT_EQ(Is_Amount_Effect(TEffect_Type(n)), want) << n;
    }
}

// Every byte value is checked; anything above 30, where neither table has a row, must report 0
// parameters.
TEST(EnumerationClassification, TriggerAndResultParameterCounts) {
    // Index = trigger or result number, 0 to 30.
    const int32_t trigger_params[31] = {0, 2, 1, 1, 1, 0, 2, 1, 1, 2, 2, 2, 2, 3, 0, 1,
                                        3, 3, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 1};
    const int32_t result_params[31] = {0, 2, 3, 4, 2, 0, 2, 2, 2, 1, 1, 1, 2, 2, 1, 3,
                                       2, 1, 2, 1, 1, 1, 1, 3, 2, 2, 2, 2, 2, 1, 1};
    for (int n = 0; n <= 255; ++n) {
        // Each array index equals the trigger or result number, so entry n is the count expected
        // for value n.
        int32_t want_trigger = n <= 30 ? trigger_params[n] : 0;
        int32_t want_result = n <= 30 ? result_params[n] : 0;
        EXPECT_EQ(Trigger_Param_Count(TTrigger_Type(n)), want_trigger) << "trigger " << n;
        EXPECT_EQ(Result_Param_Count(TResult_Type(n)), want_result) << "result " << n;
    }
    // The documented spot checks, stated on their own.
    EXPECT_EQ(Trigger_Param_Count(TTrigger_Type{5}), 0);
    EXPECT_EQ(Trigger_Param_Count(TTrigger_Type{14}), 0);
    EXPECT_EQ(Trigger_Param_Count(TTrigger_Type{29}), 1);
    EXPECT_EQ(Trigger_Param_Count(TTrigger_Type{30}), 1);
    EXPECT_EQ(Result_Param_Count(TResult_Type{0}), 0);
    EXPECT_EQ(Result_Param_Count(TResult_Type{5}), 0);
    EXPECT_EQ(Result_Param_Count(TResult_Type{30}), 1);
    EXPECT_EQ(Result_Param_Count(TResult_Type{31}), 0);
    EXPECT_EQ(Result_Param_Count(TResult_Type{255}), 0);
}

TEST(EnumerationClassification, KeyCommandCategories) {
    struct Range {
        int first, last, category;
    };
    // Each range lists the key command numbers of one category, by TKey_Category number; a
    // category can own several separate ranges, as Navigation owns 5..8 and 39..41.
    const Range documented[] = {
        {5, 8, 1},   {39, 41, 1}, {9, 11, 2},  {19, 19, 2}, {38, 38, 2}, {1, 4, 3},   {42, 42, 3},
        {12, 16, 4}, {20, 25, 5}, {26, 33, 6}, {17, 18, 7}, {34, 37, 7}, {43, 48, 8},
    };
    // Sized for every 16-bit value. Numbers outside all ranges, 0 and 49 upward, keep 0, which the
    // checks below pair with Not_Set.
    std::vector<int> want(65536, 0);
    for (const Range& r : documented) {
        for (int n = r.first; n <= r.last; ++n) {
            want[n] = r.category;
        }
    }
    // The ASSERT stops at the first wrong category, so a broken table does not flood the output
    // across 65536 numbers.
    for (int n = 0; n <= 65535; ++n) {
        ASSERT_EQ(static_cast<int>(Key_Command_Category(TKey_Command(n))), want[n]) << "key command " << n;
    }
    EXPECT_EQ(Key_Command_Category(TKey_Command{0}), TKey_Category::Not_Set);
    EXPECT_EQ(Key_Command_Category(TKey_Command{49}), TKey_Category::Not_Set);
    EXPECT_EQ(Key_Command_Category(TKey_Command::Lay_Mine), TKey_Category::Weapons);
}

}  // namespace
