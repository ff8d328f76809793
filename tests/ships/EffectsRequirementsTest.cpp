/*
 * Tests the effect and requirement lists. Table-driven suites check the text an effect shows at a
 * level and damage reduction, and how a requirement's value grows with its modifier. Other tests
 * cover value sums, 1-based index bounds, deletion, copying, requirement checks against a subject
 * and exact type-name lookup. Each parameterized suite takes its rows from a const array and
 * builds a fresh one-entry list per row.
 */
#include "ships/EffectList.h"
#include "ships/Requirements.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

// ---- Effects -----------------------------------------------------------------------------------

struct TextCase {
    const char* name;
    TEffect_Entry entry;
    int32_t level;
    int32_t reduction;
    const char* want;
    // PrintTo is the hook gtest calls to print a parameter, so a failing row shows its name
    // instead of a byte dump of the struct.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

// Each entry holds a type, an amount and a growth per level: 40 with growth 8 at level 3 gives 40
// + 2 × 8 = 56. A reduction of 50 halves 40 to 20. Propulsion and bonus amounts show times 1000,
// so 1.25 reads 1250. Rows expecting "" cover types that show no text, including an unset type and
// one past the known types.
const TextCase kTexts[] = {
    {"whole number with level growth", {TEffect_Type::Shields_Maximum, 40, 8}, 3, 0, "+ 56 Shields"},
    {"reduced by damage", {TEffect_Type::Shields_Maximum, 40, 0}, 1, 50, "+ 20 Shields"},
    {"truncated, not rounded", {TEffect_Type::Crew_Maximum, 10.9, 0}, 1, 0, "+ 10 Crew"},
    {"regeneration with two decimals",
     {TEffect_Type::Shields_Regeneration, 0.5, 0},
     1,
     0,
     "+ 0.50 Shields Regeneration"},
    {"hull regeneration", {TEffect_Type::Hull_Regeneration, 0.3, 0.05}, 3, 0, "+ 0.40 Hull Regeneration"},
    {"shields from damage",
     {TEffect_Type::Regenerate_Shields_From_Damage, 0.15, 0},
     1,
     0,
     "+ 0.15 Shields Per 1 Point of Damage Taken"},
    {"energy from damage",
     {TEffect_Type::Regenerate_Energy_From_Damage, 0.1, 0},
     1,
     0,
     "+ 0.10 Energy Per 1 Point of Damage Taken"},
    {"propulsion shown times 1000", {TEffect_Type::Propulsion_Base, 1.25, 0}, 1, 0, "1250 Propulsion"},
    {"acceleration bonus times 1000",
     {TEffect_Type::Acceleration_Bonus, 0.01, 0},
     1,
     0,
     "+ 10 Acceleration Bonus"},
    {"turn bonus times 1000", {TEffect_Type::Turn_Rate_Bonus, 0.005, 0}, 1, 0, "+ 5 Turn Rate Bonus"},
    {"propulsion bonus", {TEffect_Type::Propulsion_Bonus, 0.25, 0}, 1, 0, "+ 250 Propulsion Bonus"},
    {"percent resistance", {TEffect_Type::Resist_Crew_Toxins, 30, 0}, 1, 0, "+ 30% Resist Crew Toxins"},
    {"reduce resist all", {TEffect_Type::Reduce_Resist_All, 5, 0}, 1, 0, "- 5% Reduce Resist All"},
    {"target attack", {TEffect_Type::Reduce_Target_Attack_Rating, 4, 0}, 1, 0, "- 4 Target Attack Rating"},
    {"armor repair", {TEffect_Type::Armor_Amount, 30, 0}, 1, 0, "Repair 30kT Armor"},
    {"hull repair", {TEffect_Type::Hull_Amount, 30, 0}, 1, 0, "Repair 30kT Hull"},
    {"radar range", {TEffect_Type::Radar_Map_Range, 250, 0}, 1, 0, "+ 250 ls Radar Map Range"},
    {"increased value", {TEffect_Type::Increase_Value, 15, 0}, 1, 0, "+ 15% Increased Value"},
    {"cloak detection", {TEffect_Type::Show_Cloaked_Ships, 20, 0}, 1, 0, "+ 20% To Detect Cloaked Ships"},
    {"no number for radar display",
     {TEffect_Type::Allow_Radar_Display, 1, 0},
     1,
     0,
     "Allows Radar Map Display"},
    {"quadrant map", {TEffect_Type::Allow_Galaxy_Map, 1, 0}, 1, 0, "Allows Quadrant Map"},
    {"crew death", {TEffect_Type::Prevent_Crew_Death, 1, 0}, 1, 0, "Prevents Crew Death"},
    {"mines", {TEffect_Type::Lays_Mines, 1, 0}, 1, 0, "Lays Mines In Space"},
    {"fighters", {TEffect_Type::Launches_Recovers_Fighters, 2, 0}, 1, 0, "Can Launch/Recover 2 Fighter"},
    {"folded structure has no text", {TEffect_Type::Additional_Tonnage_Structure, 8, 0}, 1, 0, ""},
    {"folded energy has no text", {TEffect_Type::Additional_Energy_Consumption, 8, 0}, 1, 0, ""},
    {"a unit has no text", {TEffect_Type::Is_Unit, 1, 0}, 1, 0, ""},
    {"an unknown type has no text", {TEffect_Type::Not_Set, 1, 0}, 1, 0, ""},
    {"a type past the table has no text", {static_cast<TEffect_Type>(200), 1, 0}, 1, 0, ""},
};

class EffectText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EffectText, DescribesTheEffectAtItsLevel) {
    const TextCase& c = GetParam();
    TEffect_List list;
    list.Add_Effect(c.entry);
    // The entry sits at index 1; Effect_Text takes the index, the level and the reduction percent.
    EXPECT_EQ(list.Effect_Text(1, c.level, c.reduction), c.want) << c.name;
}
// Row_Name() is passed as gtest's name generator, so each instance is named from its row.
INSTANTIATE_TEST_SUITE_P(Effects, EffectText, ::testing::ValuesIn(kTexts), Row_Name());

TEST(EffectList, ValuesSumsAndBounds) {
    TEffect_List list;
    list.Add_Effect({TEffect_Type::Energy_Maximum, 50, 10});
    list.Add_Effect({TEffect_Type::Not_Set, 99, 99});  // inert, keeps its place
    list.Add_Effect({TEffect_Type::Energy_Maximum, 30, 0});
    // At level 3 the entry is worth 50 + 2 × 10 = 70, and the reduction of 50 in the next line
    // halves it to 35.
    EXPECT_DOUBLE_EQ(list.Effect_Value(1, 3, 0), 70.0);
    EXPECT_DOUBLE_EQ(list.Effect_Value(1, 3, 50), 35.0);
    // Effect_Sum adds every Energy_Maximum entry at level 3, 70 + 30 = 100; the Not_Set entry
    // between them adds nothing.
    EXPECT_DOUBLE_EQ(list.Effect_Sum(TEffect_Type::Energy_Maximum, 3, 0), 100.0);
    EXPECT_DOUBLE_EQ(list.Effect_Sum(TEffect_Type::Crew_Maximum, 3, 0), 0.0);
    // Indexes are 1-based and run from 1 to 3 here, so 0 and 4 give 0 and empty text.
    EXPECT_DOUBLE_EQ(list.Effect_Value(0, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(list.Effect_Value(4, 1, 0), 0.0);
    EXPECT_EQ(list.Effect_Text(4, 1, 0), "");
    // Entry 2 is the inert Not_Set row kept in its place; index 9 lies past the list and also
    // returns Not_Set.
    EXPECT_EQ(list.Effect_Type(2), TEffect_Type::Not_Set);
    EXPECT_EQ(list.Effect_Type(9), TEffect_Type::Not_Set);
    EXPECT_TRUE(list.Has_Effect(TEffect_Type::Energy_Maximum));
    // Energy_Maximum alone does not count as an amount effect; adding Energy_Amount makes this
    // true.
    EXPECT_FALSE(list.Has_Amount_Effect());
    list.Add_Effect({TEffect_Type::Energy_Amount, 80, 0});
    EXPECT_TRUE(list.Has_Amount_Effect());
}

TEST(EffectList, DeleteMovesLaterEntriesDown) {
    TEffect_List list;
    list.Add_Effect({TEffect_Type::Crew_Amount, 1, 0});
    list.Add_Effect({TEffect_Type::Armor_Amount, 2, 0});
    list.Add_Effect({TEffect_Type::Hull_Amount, 3, 0});
    // Indexes 0 and 4 lie outside 1 to 3, so neither delete changes the count.
    list.Delete_Effect(0);
    list.Delete_Effect(4);
    ASSERT_EQ(list.Effect_Count(), 3);
    list.Delete_Effect(2);
    ASSERT_EQ(list.Effect_Count(), 2);
    // Deleting entry 2, Armor_Amount, moves Hull_Amount down from 3 to 2.
    EXPECT_EQ(list.Effect_Type(2), TEffect_Type::Hull_Amount);
    TEffect_List copy;
    // After Assign the copy compares equal to the source with operator==.
    copy.Assign(list);
    EXPECT_EQ(copy, list);
}

// ---- Requirements ------------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    TRequirement requirement;
    int32_t level;
    int32_t want;
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

// Each requirement holds a type, an amount, a modifier type and a growth. Number adds the growth
// per level above 1: 200 + 2 × 25 = 250 at level 3. Percent rows use whole-number arithmetic as
// their comments trace. The clamped row expects the int32 maximum, 2147483647, when growth
// overflows.
const ValueCase kValues[] = {
    {"number at level 1", {TRequirement_Type::Hull_Required, 200, TModifier_Type::Number, 25}, 1, 200},
    {"number grows per level", {TRequirement_Type::Hull_Required, 200, TModifier_Type::Number, 25}, 3, 250},
    // (100 + 1 * 15) * 100 div 100 = 115; the real (115 / 100) * 100 truncates to 114
    {"percent in whole numbers",
     {TRequirement_Type::Energy_Required, 100, TModifier_Type::Percent, 15},
     2,
     115},
    {"percent at level 1 is the amount",
     {TRequirement_Type::Energy_Required, 29, TModifier_Type::Percent, 50},
     1,
     29},
    // (100 + 2 * 10) * 55 div 100 = 66
    {"percent truncates", {TRequirement_Type::Crew_Required, 55, TModifier_Type::Percent, 10}, 3, 66},
    {"level 0 counts as 1", {TRequirement_Type::Crew_Required, 10, TModifier_Type::Number, 5}, 0, 10},
    {"huge growth is clamped",
     {TRequirement_Type::Crew_Required, 2000000000, TModifier_Type::Percent, 65535},
     65535,
     2147483647},
    {"an unset modifier does not grow",
     {TRequirement_Type::Crew_Required, 10, TModifier_Type::Not_Set, 5},
     4,
     10},
};

class RequirementValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RequirementValue, GrowsByItsModifier) {
    const ValueCase& c = GetParam();
    TRequirements list;
    list.Add_Requirement(c.requirement);
    // Requirement_Value takes the 1-based index of the requirement and the level.
    EXPECT_EQ(list.Requirement_Value(1, c.level), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Requirements, RequirementValue, ::testing::ValuesIn(kValues), Row_Name());

TEST(Requirements, ValueAndTextOutsideTheListAreEmpty) {
    TRequirements list;
    list.Add_Requirement({TRequirement_Type::Level_Required, 5, TModifier_Type::Number, 0});
    EXPECT_EQ(list.Requirement_Value(0, 1), 0);
    // Only index 1 exists, so 0 and 2 give 0 and empty text.
    EXPECT_EQ(list.Requirement_Value(2, 1), 0);
    EXPECT_EQ(list.Requirement_Text(0, 1), "");
    EXPECT_EQ(list.Requirement_Text(2, 1), "");
}

struct ReqTextCase {
    TRequirement_Type type;
    const char* want;
    friend void PrintTo(const ReqTextCase& c, std::ostream* os) { *os << c.want; }
};

// Each type is checked at amount 500 with no growth; the two class types expect no text.
const ReqTextCase kReqTexts[] = {
    {TRequirement_Type::Level_Required, "Requires Level 500"},
    {TRequirement_Type::Crew_Required, "Requires Crew of 500"},
    {TRequirement_Type::Hull_Required, "Requires Hull of 500"},
    {TRequirement_Type::Armor_Required, "Requires Armor of 500"},
    {TRequirement_Type::Shields_Required, "Requires Shields of 500"},
    {TRequirement_Type::Energy_Required, "Requires Maximum Energy of 500"},
    {TRequirement_Type::Class_Required, ""},
    {TRequirement_Type::Cannot_Be_Class, ""},
};

class RequirementText : public ::testing::TestWithParam<ReqTextCase> {};

TEST_P(RequirementText, PrefixByTypeThenTheValue) {
    const ReqTextCase& c = GetParam();
    TRequirements list;
    list.Add_Requirement({c.type, 500, TModifier_Type::Number, 0});
    EXPECT_EQ(list.Requirement_Text(1, 1), c.want);
}
// No name generator is given here, so gtest numbers these instances.
INSTANTIATE_TEST_SUITE_P(Requirements, RequirementText, ::testing::ValuesIn(kReqTexts));

TEST(Requirements, MetChecksLevelCrewHullAndEnergyInOrder) {
    TRequirements list;
    // A null subject passes, both on an empty list and, further down, with requirements added.
    EXPECT_TRUE(list.Requirements_Met(nullptr, 1));
    // Subject fields, as the names set further down show, are captain level, maximum crew, maximum
    // internal and maximum energy.
    RequirementSubject weak{1, 5, 50, 10};
    EXPECT_TRUE(list.Requirements_Met(&weak, 1));  // no requirements

    list.Add_Requirement({TRequirement_Type::Level_Required, 5, TModifier_Type::Number, 1});  // 7 at level 3
    list.Add_Requirement({TRequirement_Type::Crew_Required, 20, TModifier_Type::Number, 0});
    list.Add_Requirement({TRequirement_Type::Hull_Required, 100, TModifier_Type::Number, 0});
    list.Add_Requirement({TRequirement_Type::Energy_Required, 50, TModifier_Type::Number, 0});
    list.Add_Requirement({TRequirement_Type::Armor_Required, 99999, TModifier_Type::Number, 0});
    list.Add_Requirement({TRequirement_Type::Shields_Required, 99999, TModifier_Type::Number, 0});
    list.Add_Requirement({TRequirement_Type::Class_Required, 99999, TModifier_Type::Number, 0});

    EXPECT_TRUE(list.Requirements_Met(nullptr, 3));
    // ok meets each bound exactly, level 7, crew 20, hull 100 and energy 50, so equal values pass.
    RequirementSubject ok{7, 20, 100, 50};
    EXPECT_TRUE(list.Requirements_Met(&ok, 3));  // armor, shields and class never block
    RequirementSubject low_level = ok;
    low_level.captain_level = 6;
    EXPECT_FALSE(list.Requirements_Met(&low_level, 3));
    // Each low_ subject copies ok and drops one field to one below its bound, so each failure
    // comes from that field alone.
    EXPECT_TRUE(list.Requirements_Met(&low_level, 2));  // 6 at level 2
    RequirementSubject low_crew = ok;
    low_crew.max_crew = 19;
    EXPECT_FALSE(list.Requirements_Met(&low_crew, 3));
    RequirementSubject low_hull = ok;
    low_hull.max_internal = 99;
    EXPECT_FALSE(list.Requirements_Met(&low_hull, 3));
    RequirementSubject low_energy = ok;
    low_energy.max_energy = 49;
    EXPECT_FALSE(list.Requirements_Met(&low_energy, 3));
}

TEST(Requirements, TypeNamesMatchExactly) {
    // Lookup is exact: names use spaces and capitals, and a lower-case spelling or "None" finds no
    // type.
    EXPECT_EQ(Enum_From_Name<TRequirement_Type>("Shields Required"), TRequirement_Type::Shields_Required);
    EXPECT_EQ(Enum_From_Name<TRequirement_Type>("Cannot Be Class"), TRequirement_Type::Cannot_Be_Class);
    EXPECT_FALSE(Enum_From_Name<TRequirement_Type>("level required").has_value());
    EXPECT_FALSE(Enum_From_Name<TRequirement_Type>("None").has_value());
}
