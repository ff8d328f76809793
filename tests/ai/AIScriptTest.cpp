/*
 * Tests the AI script in several parts. Its loader reads patterns and AI types from a script's
 * text and scales offsets and distances by the map scale. Further tests cover the checker's
 * warnings and errors, the random choice of states and patterns, and stepping through pattern
 * points. The holder that keeps one current script and the campaign's shipped script are tested
 * too. Most tests load the shared kScript text through Load and query the returned TAI_Script.
 * Choice tests seed one generator for the query and a copy with the same seed, whose Random_Range
 * call predicts the single draw the query makes.
 */
#include "ai/AI_Script.h"
#include "foundation/DataFile_Check.h"
#include "foundation/ErrorReport.h"
#include "foundation/Struct_Helpers.h"
#include "platform/FileSystem.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The shipped-script tests read AIScript.txt in this folder; its root comes from the
// ORVANE_SOURCE_DATA_DIR definition.
const fs::path kCampaign = fs::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// Two lines after the start marker are skipped unread, as in every class data file.
const std::string kHead = "AI test script\n*BEGIN*\n// skipped\n// skipped\n";

// Three patterns, then two AI types.
const std::string kScript = kHead + "Number Of Patterns := 3\n"
                                    "Pattern 1 Name := Box\n"
                                    "Pattern 1 Center := Target Position\n"
                                    "Pattern 1 XOffset := 10 0  -10 0\n"
                                    "Pattern 1 YOffset := 0 10 0 -10\n"
                                    "Pattern 2 Name := Short Y\n"
                                    "Pattern 2 Center := Source Position\n"
                                    "Pattern 2 XOffset := 5 6 7\n"
                                    "Pattern 2 YOffset := 1\n"
                                    "Pattern 3 Name := Cut\n"
                                    "Pattern 3 Center := Target Position\n"
                                    "Pattern 3 XOffset := 1 2 x 4\n"
                                    "Pattern 3 YOffset := 3 4 5 6 7\n"
                                    "\n"
                                    "AI Name := Hunter\n"
                                    "Hurt AI Name := Runner\n"
                                    "Hurt Below Percent := 40\n"
                                    "Number Of Possible States := 3\n"
                                    "State 1 Name := Chase\n"
                                    "State 1 Chance := 10\n"
                                    "State 1 Min Time := 1000\n"
                                    "State 1 Max Time := 2000\n"
                                    "State 1 Min Distance := 50\n"
                                    "State 1 Max Distance := 500\n"
                                    "State 1 Number Of Used Patterns := 0\n"
                                    "State 2 Name := Pattern\n"
                                    "State 2 Chance := 30\n"
                                    "State 2 Min Time := 500\n"
                                    "State 2 Max Time := 500\n"
                                    "State 2 Min Distance := 0\n"
                                    "State 2 Max Distance := 60\n"
                                    "State 2 Number Of Used Patterns := 2\n"
                                    "State 2 Pattern 1 Name := Box\n"
                                    "State 2 Pattern 1 Chance := 25\n"
                                    "State 2 Pattern 2 Name := Cut\n"
                                    "State 2 Pattern 2 Chance := 50\n"
                                    "State 3 Name := Lurk\n"
                                    "State 3 Chance := 5\n"
                                    "State 3 Min Time := 100\n"
                                    "State 3 Max Time := 100\n"
                                    "State 3 Min Distance := 0\n"
                                    "State 3 Max Distance := 40\n"
                                    "State 3 Number Of Used Patterns := 0\n"
                                    "\n"
                                    "AI Name := Runner\n"
                                    "Number Of Possible States := 1\n"
                                    "State 1 Name := Evade\n"
                                    "State 1 Chance := 1\n"
                                    "State 1 Min Time := 3000\n"
                                    "State 1 Max Time := 2000\n"
                                    "State 1 Min Distance := 0\n"
                                    "State 1 Max Distance := 999999\n"
                                    "State 1 Number Of Used Patterns := 0\n";

// Loads text through the loader at the given map scale and returns what was read even when errors
// occurred. Errors are copied out only when a vector is passed.
TAI_Script Load(const std::string& text, double scale, std::vector<std::string>* errors = nullptr) {
    TAI_Script script;
    TAI_Script_File_Loader loader("test.txt", script, scale);
    loader.Load_Text(text);
    if (errors != nullptr) {
        *errors = loader.Errors();
    }
    return script;
}

TEST(AIScriptFile, ReadsPatternsAndAITypesScaledByTheMapScale) {
    std::vector<std::string> errors;
    // At scale 2 every offset and distance doubles while times stay as written: 10 becomes 20 and
    // 50 becomes 100, but 1000 ms stays 1000.
    const TAI_Script script = Load(kScript, 2.0, &errors);
    // front() is evaluated only when the expectation fails, that is, only when the list is not
    // empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(script.Pattern_Count(), 3);
    const TAI_Script_Pattern& box = *script.Pattern(1);
    EXPECT_EQ(box.name, "Box");
    EXPECT_EQ(box.center, "Target Position");
    EXPECT_EQ(box.x_offsets,
              (std::vector<float>{20, 0, -20, 0}));  // the empty token between blanks is skipped
    EXPECT_EQ(box.y_offsets, (std::vector<float>{0, 20, 0, -20}));
    ASSERT_EQ(script.Ai_Type_Count(), 2);
    const TAI_Script_Ai_Type& hunter = *script.Ai_Type(1);
    EXPECT_EQ(hunter.name, "Hunter");
    EXPECT_EQ(hunter.hurt_ai_name, "Runner");
    EXPECT_EQ(hunter.hurt_below_percent, 40);
    ASSERT_EQ(hunter.State_Count(), 3);
    // states is zero-based, so states[0] is the script's State 1.
    EXPECT_EQ(hunter.states[0].chance, 10);
    EXPECT_EQ(hunter.states[0].min_time, 1000);
    EXPECT_EQ(hunter.states[0].max_time, 2000);
    EXPECT_FLOAT_EQ(hunter.states[0].min_distance, 100);  // 50 x 2
    EXPECT_FLOAT_EQ(hunter.states[0].max_distance, 1000);
    ASSERT_EQ(hunter.states[1].used_patterns.size(), 2u);
    // used_patterns[1] is the state's second used pattern, "Cut", with chance 50.
    EXPECT_EQ(hunter.states[1].used_patterns[1].pattern_name, "Cut");
    EXPECT_EQ(hunter.states[1].used_patterns[1].chance, 50);
    // The hurt fields are optional: a type without them never changes.
    EXPECT_TRUE(script.Ai_Type(2)->hurt_ai_name.empty());
}

TEST(AIScriptFile, MissingYOffsetsAreZeroAndListsEndAtTheFirstToken_ThatIsNoWholeNumber) {
    // At scale 1 the offsets appear as written.
    const TAI_Script script = Load(kScript, 1.0);
    // Three x offsets, one y offset: the missing y offsets are 0 instead of being read past the end.
    EXPECT_EQ(script.Pattern(2)->x_offsets, (std::vector<float>{5, 6, 7}));
    EXPECT_EQ(script.Pattern(2)->y_offsets, (std::vector<float>{1, 0, 0}));
    // "x" ends the x list after two offsets; the y list keeps only as many as the x list has.
    EXPECT_EQ(script.Pattern(3)->x_offsets, (std::vector<float>{1, 2}));
    EXPECT_EQ(script.Pattern(3)->y_offsets, (std::vector<float>{3, 4}));
}

TEST(AIScriptFile, AMissingFieldIsReportedInTheRecordCalledAIScript) {
    std::string text = kScript;
    // 21 and 36 are the lengths of the removed lines, including their line breaks. A wrong count
    // would cut into the neighbouring line, and a failed find gives npos, on which replace throws.
    text.replace(text.find("State 2 Chance := 30\n"), 21, "");
    text.replace(text.find("Pattern 1 Center := Target Position\n"), 36, "");
    std::vector<std::string> errors;
    const TAI_Script script = Load(text, 1.0, &errors);
    // The errors follow the order of the text, so the pattern field comes first although the state
    // line was removed first.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Could not find field \"Pattern 1 Center\" in record \"AI Script\".",
                          "Could not find field \"State 2 Chance\" in record \"AI Script\".",
                      }));
    // The rest is read with the missing values at their defaults.
    EXPECT_EQ(script.Pattern(1)->center, "");
    // State(1, 2) is the first AI type's second state, its chance left at 0.
    EXPECT_EQ(script.State(1, 2)->chance, 0);
    EXPECT_EQ(script.State(1, 3)->name, "Lurk");
}

TEST(AIScriptFile, AHostileCountReadsNoMoreThanTheRecordHolds) {
    std::vector<std::string> errors;
    // The record holds only its name and the count. No state fields follow, so the states read
    // find their fields missing and report errors.
    const TAI_Script script = Load(kHead + "Number Of Patterns := 0\n\nAI Name := Big\n"
                                           "Number Of Possible States := 65535\n",
                                   1.0, &errors);
    ASSERT_EQ(script.Ai_Type_Count(), 1);
    // At most one state per entry of the record, not 65535 of them.
    EXPECT_LE(script.Ai_Type(1)->State_Count(), 3);
    EXPECT_FALSE(errors.empty());
}

TEST(AIScriptFile, TheCheckerWarnsAboutTheSilentTraps) {
    TAI_Script script;
    TAI_Script_File_Loader loader("test.txt", script, 1.0);
    // Checking is switched on before Load_Text. Warnings and check errors are kept apart from the
    // load errors in Errors().
    loader.Set_Checking(true);
    loader.Load_Text(kScript);
    std::string all;
    // Joins every warning into one text, so each expected phrase can be searched for and the whole
    // text shown on failure.
    for (size_t i = 0; i < loader.Warnings().Count(); ++i) {
        all += loader.Warnings().Text(i) + "\n";
    }
    EXPECT_NE(all.find("the missing y offsets are 0"), std::string::npos) << all;
    // A non-number where a number goes is an error of the file.
    std::string errors;
    for (size_t i = 0; i < loader.Check_Errors().Count(); ++i) {
        errors += std::to_string(loader.Check_Errors().Line(i)) + ":" + loader.Check_Errors().Text(i) + "\n";
    }
    EXPECT_NE(errors.find("16:\"x\" in Pattern 3 XOffset is not a whole number"), std::string::npos)
        << errors;
    EXPECT_NE(all.find("(\"Lurk\") of AI type \"Hunter\" is named after no movement type"), std::string::npos)
        << all;
    // Runner's Evade state has a maximum of 2000, below its minimum of 3000.
    EXPECT_NE(all.find("maximum time below its minimum time"), std::string::npos) << all;
}

TEST(AIScriptFile, TheCheckerResolvesTheHurtTypesAndThePatternsAStateNames) {
    TAI_Script script;
    TAI_Script_File_Loader loader("test.txt", script, 1.0);
    loader.Set_Checking(true);
    // "Runer" matches no AI type of this text and "Bxo" no pattern.
    loader.Load_Text(kHead + "Number Of Patterns := 1\n"
                             "Pattern 1 Name := Box\n"
                             "Pattern 1 Center := Target Position\n"
                             "Pattern 1 XOffset := 10 0\n"
                             "Pattern 1 YOffset := 0 10\n"
                             "\n"
                             "AI Name := Hunter\n"
                             "Hurt AI Name := Runer\n"
                             "Hurt Below Percent := 40\n"
                             "Number Of Possible States := 1\n"
                             "State 1 Name := Pattern\n"
                             "State 1 Chance := 30\n"
                             "State 1 Min Time := 500\n"
                             "State 1 Max Time := 500\n"
                             "State 1 Min Distance := 0\n"
                             "State 1 Max Distance := 60\n"
                             "State 1 Number Of Used Patterns := 1\n"
                             "State 1 Pattern 1 Name := Bxo\n"
                             "State 1 Pattern 1 Chance := 25\n"
                             "*END*\n");
    std::vector<std::string> errors;
    for (size_t i = 0; i < loader.Check_Errors().Count(); ++i) {
        errors.push_back(std::to_string(loader.Check_Errors().Line(i)) + ":" + loader.Check_Errors().Text(i));
    }
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "22:state 1 (\"Pattern\") of AI type \"Hunter\" uses the pattern \"Bxo\", which the "
                  "script does not have",
                  "12:Hurt AI Name \"Runer\" names no AI type of the script"}));
    // Unresolved names are check errors only; the load itself reports none.
    EXPECT_TRUE(loader.Errors().empty());
}

// --- Choosing ---

struct State_Case {
    const char* name;
    double distance;
    // 0 when no state fits the distance.
    uint16_t want_state;
    TAI_Movement_Type want_movement;
    friend void PrintTo(const State_Case& c, std::ostream* os) { *os << c.name; }
};

// Hunter (scale 1): Chase 10 at 50-500, Pattern 30 at 0-60, "Lurk" (no movement type) 5 at 0-40.
const State_Case kStates[] = {
    {"far away only the chase is valid", 200, 1, TAI_Movement_Type::Chase},
    {"beyond every band there is no state", 501, 0, TAI_Movement_Type::None},
    {"the band's ends count as inside it", 500, 1, TAI_Movement_Type::Chase},
    {"between the bands only the pattern is valid", 45, 2, TAI_Movement_Type::Pattern},
};

class ChooseState : public ::testing::TestWithParam<State_Case> {};

// With only one valid state the draw cannot change the outcome, so fifty seeds must agree. At 45,
// Chase needs 50 or more and Lurk 40 or less, leaving only Pattern; at 501 every band has ended.
TEST_P(ChooseState, PicksAmongTheStatesValidAtTheDistance) {
    const State_Case& c = GetParam();
    const TAI_Script script = Load(kScript, 1.0);
    // Whatever the draw, the answer is the same: try many seeds.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        TRandom_Generator random(seed);
        const TAI_State_Choice choice = script.Choose_State(1, c.distance, random);
        EXPECT_EQ(choice.state, c.want_state) << c.name;
        EXPECT_EQ(choice.movement, c.want_movement) << c.name;
    }
}
INSTANTIATE_TEST_SUITE_P(AIScript, ChooseState, ::testing::ValuesIn(kStates), Row_Name());

TEST(AIScriptChoice, DrawsByChanceAmongTheValidStates) {
    const TAI_Script script = Load(kScript, 1.0);
    // At 55 the chase (10) and the pattern (30) are valid: the draw r in 1 ... 40 takes the chase
    // for r <= 10 and the pattern above.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // The copy starts from the same seed, so its Random_Range(1, 40) equals the one draw
        // Choose_State makes over the summed chances 10 + 30.
        TRandom_Generator copy(seed);
        const int32_t r = Random_Range(1, 40, copy);
        TRandom_Generator random(seed);
        const TAI_State_Choice choice = script.Choose_State(1, 55, random);
        EXPECT_EQ(choice.state, r <= 10 ? 1 : 2) << "r = " << r;
    }
}

TEST(AIScriptChoice, AnUnnamedLastStateHandsItsDrawToNoOne) {
    const TAI_Script script = Load(kScript, 1.0);
    // At 10 the pattern (30) and "Lurk" (5) are valid: r 1-30 takes the pattern; r 31-35 lands on
    // Lurk, which names no movement and has no valid state after it, so no state is chosen.
    for (uint64_t seed = 1; seed <= 80; ++seed) {
        TRandom_Generator copy(seed);
        // 35 is the sum of the valid chances: 30 for the pattern and 5 for Lurk.
        const int32_t r = Random_Range(1, 35, copy);
        TRandom_Generator random(seed);
        EXPECT_EQ(script.Choose_State(1, 10, random).state, r <= 30 ? 2 : 0) << "r = " << r;
    }
}

TEST(AIScriptChoice, AStateNamedAfterNoMovementHandsTheDrawToTheNextValidState) {
    // Only "Lurk" (5) and a later Evade of chance 0 are valid at 5: Lurk is passed over.
    const TAI_Script script =
        Load(kHead + "Number Of Patterns := 0\n\nAI Name := A\nNumber Of Possible States := 2\n"
                     "State 1 Name := Lurk\nState 1 Chance := 5\nState 1 Min Time := 1\n"
                     "State 1 Max Time := 1\nState 1 Min Distance := 0\n"
                     "State 1 Max Distance := 9\nState 1 Number Of Used Patterns := 0\n"
                     "State 2 Name := Evade\nState 2 Chance := 0\nState 2 Min Time := 1\n"
                     "State 2 Max Time := 1\nState 2 Min Distance := 0\n"
                     "State 2 Max Distance := 9\nState 2 Number Of Used Patterns := 0\n",
             1.0);
    // The draw covers 1 to 5, all of it Lurk's share. Evade, with chance 0, is reached as the next
    // valid state.
    TRandom_Generator random(3);
    const TAI_State_Choice choice = script.Choose_State(1, 5, random);
    EXPECT_EQ(choice.state, 2);
    EXPECT_EQ(choice.movement, TAI_Movement_Type::Evade);
}

TEST(AIScriptChoice, StateTimeAndBandOfNoStateAreZero) {
    const TAI_Script script = Load(kScript, 1.0);
    TRandom_Generator random(1);
    // AI type 0, state 0 and state 9 of a three-state type all lie outside the script, and each
    // gives a time of 0.
    EXPECT_EQ(script.State_Time(1, 0, random), 0);
    EXPECT_EQ(script.State_Time(0, 1, random), 0);
    EXPECT_EQ(script.State_Time(1, 9, random), 0);
    // low and high start at -1, so the test sees both overwritten with 0.
    double low = -1, high = -1;
    script.State_Distance_Band(0, 0, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    // A time range the wrong way round gives its minimum, without breaking the draw.
    EXPECT_EQ(script.State_Time(2, 1, random), 3000);
    EXPECT_EQ(script.State_Time(1, 2, random), 500);
}

TEST(AIScriptChoice, PatternChancesArePercentagesAndAShortfallChoosesNone) {
    const TAI_Script script = Load(kScript, 1.0);
    // Box 25 %, Cut 50 %: r 1-25 Box, 26-75 Cut, 76-100 none.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        TRandom_Generator copy(seed);
        const int32_t r = Random_Range(1, 100, copy);
        TRandom_Generator random(seed);
        const TAI_Pattern_Choice choice = script.Choose_Pattern(1, 2, random);
        // Choose_Pattern answers with the pattern's index in the script, 1 for Box and 3 for Cut,
        // not its place in the state's list.
        const uint16_t want = r <= 25 ? 1 : (r <= 75 ? 3 : 0);
        EXPECT_EQ(choice.pattern, want) << "r = " << r;
        EXPECT_EQ(choice.name, want == 1 ? "Box" : (want == 3 ? "Cut" : "")) << "r = " << r;
    }
}

TEST(AIScriptChoice, FindsTheLastAITypeOfAName) {
    // The appended record is a third AI type named Hunter, with no states. The search returns its
    // index 3, not the first Hunter at 1.
    const TAI_Script script = Load(kScript + "\nAI Name := Hunter\nNumber Of Possible States := 0\n", 1.0);
    EXPECT_EQ(script.Find_AI_Type("Hunter"), 3);
    EXPECT_EQ(script.Find_AI_Type("Runner"), 2);
    EXPECT_EQ(script.Find_AI_Type("hunter"), 0);  // names match exactly
    EXPECT_EQ(script.Find_AI_Type(""), 0);
}

TEST(AIScriptChoice, HurtShipsFlyTheHurtAITypeBelowItsPercentage) {
    const TAI_Script script = Load(kScript, 1.0);
    // Below 40 switches Hunter to Runner, and 40 itself does not. Runner has no hurt fields, and a
    // name the script lacks comes back as given.
    EXPECT_EQ(script.Hurt_AI_Name("Hunter", 39.9), "Runner");
    EXPECT_EQ(script.Hurt_AI_Name("Hunter", 40), "Hunter");
    EXPECT_EQ(script.Hurt_AI_Name("Runner", 0), "Runner");
    EXPECT_EQ(script.Hurt_AI_Name("Nobody", 0), "Nobody");
}

// --- Patterns ---

TEST(AIScriptPattern, TheNearestPointAroundTheTargetWinsAndTheFirstOfEquals) {
    const TAI_Script script = Load(kScript, 1.0);
    // Box around the target (100, 100): (110, 100), (100, 110), (90, 100), (100, 90).
    EXPECT_EQ(script.Nearest_Pattern_Point(1, 100, 100, 130, 101), 1);
    EXPECT_EQ(script.Nearest_Pattern_Point(1, 100, 100, 80, 100), 3);
    EXPECT_EQ(script.Nearest_Pattern_Point(1, 100, 100, 100, 100), 1);  // all four equally near
    // Only patterns around the target have a nearest point.
    EXPECT_EQ(script.Nearest_Pattern_Point(2, 100, 100, 0, 0), 0);
    EXPECT_EQ(script.Nearest_Pattern_Point(0, 100, 100, 0, 0), 0);
}

struct Step_Case {
    const char* name;
    // Index of the pattern in the script; 0 names none.
    int32_t pattern;
    // The pattern point in use before the step; the test expects the step to update it.
    uint16_t point;
    // Own position, hull radius, the last destination and the ship's previous position.
    double own_x, own_y, radius, last_x, last_y, previous_x, previous_y;
    // Whether a destination is expected at all; the remaining fields are checked only then.
    bool want_destination;
    uint16_t want_point;
    double want_x, want_y;
    friend void PrintTo(const Step_Case& c, std::ostream* os) { *os << c.name; }
};

// Target at (100, 100). Box: (+10, 0), (0, +10), (-10, 0), (0, -10). Short Y around the ship:
// (5, 1), (6, 0), (7, 0).
const Step_Case kSteps[] = {
    {"far from the last point it keeps flying there", 1, 1, 50, 50, 2, 110, 100, 40, 40, true, 1, 110, 100},
    {"within 4 of the last point it advances", 1, 1, 107, 101, 2, 110, 100, 90, 90, true, 2, 100, 110},
    {"within its own radius when that is more than 4", 1, 2, 100, 118, 9, 100, 110, 90, 90, true, 3, 90, 100},
    {"a ship that has not moved advances", 1, 3, 50, 50, 2, 90, 100, 50, 50, true, 4, 100, 90},
    {"after the last point it starts again at the first", 1, 4, 50, 50, 2, 0, 0, 40, 40, true, 1, 110, 100},
    {"without a last point it advances", 1, 1, 50, 50, 2, 0, 0, 40, 40, true, 2, 100, 110},
    {"around the ship the point follows the ship", 2, 1, 20, 30, 2, 0, 0, 10, 10, true, 2, 26, 30},
    {"pattern 0 gives no destination", 0, 0, 50, 50, 2, 0, 0, 40, 40, false, 0, 0, 0},
    {"a point index beyond the pattern starts it again", 1, 9, 50, 50, 2, 0, 0, 40, 40, true, 1, 110, 100},
};

class PatternStep : public ::testing::TestWithParam<Step_Case> {};

// At (107, 101) the last point (110, 100) is sqrt(10) ≈ 3.16 away, under 4, so point 1 advances to
// 2 at (100, 110). With radius 9, (100, 118) is 8 from (100, 110) and advances too. On Short Y,
// point 2 is the ship's (20, 30) plus (6, 0), giving (26, 30).
TEST_P(PatternStep, GivesTheNextPointOrKeepsTheLast) {
    const Step_Case& c = GetParam();
    const TAI_Script script = Load(kScript, 1.0);
    // Pattern_Step updates point through its reference, so the test hands it a copy of the row's
    // value.
    uint16_t point = c.point;
    const std::optional<TMap_Point> d =
        script.Pattern_Step(c.pattern, point, c.own_x, c.own_y, 100, 100, c.radius, c.last_x, c.last_y,
                            c.previous_x, c.previous_y);
    ASSERT_EQ(d.has_value(), c.want_destination) << c.name;
    if (d) {
        // point is compared only when a destination came back.
        EXPECT_EQ(point, c.want_point) << c.name;
        EXPECT_DOUBLE_EQ(d->x, c.want_x) << c.name;
        EXPECT_DOUBLE_EQ(d->y, c.want_y) << c.name;
    }
}
INSTANTIATE_TEST_SUITE_P(AIScript, PatternStep, ::testing::ValuesIn(kSteps), Row_Name());

TEST(AIScriptPattern, APatternWithoutPointsGivesNoDestination) {
    const TAI_Script script = Load(kHead + "Number Of Patterns := 1\nPattern 1 Name := Empty\n"
                                           "Pattern 1 Center := Target Position\nPattern 1 XOffset :=\n"
                                           "Pattern 1 YOffset :=\n",
                                   1.0);
    uint16_t point = 0;
    // Empty offset lists give nothing to step to, and point stays as it was.
    EXPECT_FALSE(script.Pattern_Step(1, point, 0, 0, 5, 5, 1, 0, 0, 0, 0).has_value());
    EXPECT_EQ(point, 0);
}

// --- The current script ---

class AIScriptHolder : public ::testing::Test {
protected:
    // The folder name carries the process id, so runs in separate processes use separate folders.
    // Anything left from an earlier run is removed first. The two subfolders hold files of the
    // same name.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("orvane_ai_script_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "one");
        fs::create_directories(folder_ / "two");
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(AIScriptHolder, TheSameFileAtTheSameScaleIsNotReadAgain_ButAnotherFileOrScaleIs) {
    // While scope lives, errors the holder shows go to the recording reporter, so the test can see
    // that none were shown.
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    const fs::path one = folder_ / "one" / "AIScript.txt";
    const fs::path two = folder_ / "two" / "AIScript.txt";
    ASSERT_TRUE(fs_util::Write_File(one, kScript));
    ASSERT_TRUE(fs_util::Write_File(two, kHead + "Number Of Patterns := 0\n\nAI Name := Other\n"
                                                 "Number Of Possible States := 0\n"));
    TAI_Script_Holder holder;
    ASSERT_TRUE(holder.Load_AI_Script(one, 1.0));
    EXPECT_EQ(holder.Script().Ai_Type_Count(), 2);
    const TAI_Script* address = &holder.Script();

    // Emptying the types through the holder's script lets the following calls show whether they
    // reread the file.
    holder.Script().ai_types.clear();  // a reload would bring them back
    EXPECT_TRUE(holder.Load_AI_Script(one, 1.0));
    EXPECT_EQ(holder.Script().Ai_Type_Count(), 0);
    // A path through ".." to the same file counts as the same file and is not read again.
    EXPECT_TRUE(holder.Load_AI_Script(folder_ / "one" / ".." / "one" / "AIScript.txt", 1.0));
    EXPECT_EQ(holder.Script().Ai_Type_Count(), 0);

    // Another map scale reads the file again.
    EXPECT_TRUE(holder.Load_AI_Script(one, 2.0));
    EXPECT_EQ(holder.Script().Ai_Type_Count(), 2);
    // The first offset, 10 in the text, reads 20 at scale 2.
    EXPECT_FLOAT_EQ(holder.Script().Pattern(1)->x_offsets[0], 20);
    // Another campaign's file of the same name is its own script.
    EXPECT_TRUE(holder.Load_AI_Script(two, 2.0));
    ASSERT_EQ(holder.Script().Ai_Type_Count(), 1);
    EXPECT_EQ(holder.Script().Ai_Type(1)->name, "Other");
    // Pilots keep a reference to the script: it is the same object throughout.
    EXPECT_EQ(&holder.Script(), address);
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(AIScriptHolder, ErrorsAreShownUnderTheirHeaderAndTheResultIsFalse_AlsoWhenAskedAgain) {
    TRecording_Error_Reporter reports;
    TScoped_Error_Reporter scope(reports);
    const fs::path file = folder_ / "one" / "Broken.txt";
    // The AI type lacks Number Of Possible States.
    ASSERT_TRUE(fs_util::Write_File(file, kHead + "Number Of Patterns := 0\n\nAI Name := A\n"));
    TAI_Script_Holder holder;
    EXPECT_FALSE(holder.Load_AI_Script(file, 1.0));
    ASSERT_EQ(reports.reports.size(), 1u);
    // One report, under this header, lists the missing field.
    EXPECT_EQ(reports.reports[0].header, "Ai Script Errors:");
    EXPECT_EQ(reports.reports[0].errors,
              (std::vector<std::string>{
                  "Could not find field \"Number Of Possible States\" in record \"AI Script\"."}));
    // What was read stays.
    EXPECT_EQ(holder.Script().Ai_Type_Count(), 1);
    // Asked again, the same file does not report success it never had, nor show the report twice.
    EXPECT_FALSE(holder.Load_AI_Script(file, 1.0));
    EXPECT_EQ(reports.reports.size(), 1u);
    // A missing file fails.
    EXPECT_FALSE(holder.Load_AI_Script(folder_ / "none.txt", 1.0));
    // After Clear the holder's script has no AI types.
    holder.Clear();
    EXPECT_EQ(holder.Script().Ai_Type_Count(), 0);
}

// --- The shipped script ---

TEST(ShippedAIScript, LoadsCleanlyAndHasEveryAITypeOfTheContentDesign) {
    TAI_Script script;
    TAI_Script_File_Loader loader(kCampaign / "AIScript.txt", script, 1.0);
    loader.Set_Checking(true);
    // Loads the shipped file from disk with checking on, so warnings and check errors are gathered
    // as well.
    loader.Load();
    EXPECT_TRUE(loader.Errors().empty()) << loader.Errors().front();
    // Text(0) is read only when the expectation fails, that is, only when there is at least one
    // warning.
    EXPECT_EQ(loader.Warnings().Count(), 0u) << loader.Warnings().Text(0);
    EXPECT_EQ(loader.Check_Errors().Count(), 0u) << loader.Check_Errors().Text(0);
    for (const char* name :
         {"Patrol Calm", "Brawler", "Skirmisher", "Sniper", "Swarm", "Coward", "Turret", "Carrier"}) {
        EXPECT_NE(script.Find_AI_Type(name), 0) << name;
    }
    // Fighting types close in from afar by a ring round the target (a point in open space beside
    // it, never its own hull), and every hurt type exists.
    for (const char* name : {"Brawler", "Skirmisher", "Sniper", "Swarm", "Carrier"}) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            TRandom_Generator random(seed);
            // At distance 400 each fighting type must choose a Pattern state. The same generator
            // then draws the pattern, so both draws come from one sequence per seed.
            const int32_t type = script.Find_AI_Type(name);
            const TAI_State_Choice state = script.Choose_State(type, 400, random);
            ASSERT_EQ(state.movement, TAI_Movement_Type::Pattern) << name;
            const TAI_Pattern_Choice pattern = script.Choose_Pattern(type, state.state, random);
            const TAI_Script_Pattern* found = script.Pattern(pattern.pattern);
            ASSERT_NE(found, nullptr) << name;
            const TAI_Script_Pattern& ring = *found;
            EXPECT_EQ(ring.center, kPattern_Center_Target) << name;
            // Every point of the ring lies at least 30 from the target's centre.
            for (int32_t k = 0; k < ring.Offset_Count(); ++k) {
                EXPECT_GE(std::hypot(ring.x_offsets[static_cast<size_t>(k)],
                                     ring.y_offsets[static_cast<size_t>(k)]),
                          30)
                    << name << " " << ring.name;
            }
        }
    }
    for (const TAI_Script_Ai_Type& type : script.ai_types) {
        if (!type.hurt_ai_name.empty()) {
            EXPECT_NE(script.Find_AI_Type(type.hurt_ai_name), 0) << type.name;
        }
    }
    // Badly hurt brawlers end up running.
    EXPECT_EQ(script.Hurt_AI_Name("Brawler", 40), "Skirmisher");
    EXPECT_EQ(script.Hurt_AI_Name("Brawler", 10), "Coward");
}

// The closest a straight leg from a to b passes the origin.
double Closest_Pass(double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = dx * dx + dy * dy;
    // t projects the origin onto the leg and is clamped to 0..1, so the nearest point stays on the
    // leg; a leg of zero length gives the distance of a. For a = (-50, 40) and b = (50, 40), t =
    // 0.5 and the pass is 40.
    const double t = length > 0 ? std::clamp(-(ax * dx + ay * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy);
}

TEST(ShippedAIScript, CloseRangePatternsPassTheTargetInsideGunReachAndClearOfItsHull) {
    // The raiders' rivet cannon, the shortest-reaching gun of the campaign's fighting ships, reaches
    // 55; the largest hulls have a radius of 20, so two of them touch at 40.
    constexpr double kShortest_Reach = 55;
    constexpr double kTwo_Largest_Hulls = 40;
    TAI_Script script;
    TAI_Script_File_Loader loader(kCampaign / "AIScript.txt", script, 1.0);
    loader.Load();
    ASSERT_TRUE(loader.Errors().empty()) << loader.Errors().front();
    int checked = 0;
    for (const char* name : {"Brawler", "Skirmisher"}) {
        const TAI_Script_Ai_Type* type = script.Ai_Type(script.Find_AI_Type(name));
        ASSERT_NE(type, nullptr) << name;
        for (const TAI_Script_Ai_Type_State& state : type->states) {
            // The states flown near the target: a band with an outer edge.
            if (state.name != "Pattern" || state.max_distance >= 999999) {
                continue;
            }
            for (const TAI_Script_Ai_Type_Used_Pattern& used : state.used_patterns) {
                const TAI_Script_Pattern* pattern = nullptr;
                // Overwriting on every match keeps the last pattern of that name.
                for (const TAI_Script_Pattern& p : script.patterns) {
                    pattern = p.name == used.pattern_name ? &p : pattern;
                }
                ASSERT_NE(pattern, nullptr) << used.pattern_name;
                const size_t n = pattern->x_offsets.size();
                double nearest = 1e9;
                for (size_t k = 0; k < n; ++k) {
                    // The modulo joins the last point back to the first, closing the circuit.
                    const size_t next = (k + 1) % n;
                    const double pass = Closest_Pass(pattern->x_offsets[k], pattern->y_offsets[k],
                                                     pattern->x_offsets[next], pattern->y_offsets[next]);
                    EXPECT_GE(pass, kTwo_Largest_Hulls) << name << " " << pattern->name << " leg " << k + 1;
                    nearest = std::min(nearest, pass);
                }
                // Some leg brings every gun to bear, and passing that close does not make the pilot
                // break away (a pass below the state's band would end the state at every pass).
                EXPECT_LE(nearest, kShortest_Reach) << name << " " << pattern->name;
                EXPECT_GE(nearest, state.min_distance) << name << " " << pattern->name;
                ++checked;
            }
        }
    }
    // Brawler and Skirmisher together have exactly two used patterns in close-range Pattern
    // states. A count of 0 would let every check above pass without testing anything.
    EXPECT_EQ(checked, 2);
}

}  // namespace
