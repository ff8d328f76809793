/*
 * Tests for the AI mind. Each test builds AI scripts as text, loads them, then follows a mind
 * through Set_AI_Name, New_State and Mind_Step to see which destinations, timers and pattern
 * points come out. Every test loads its own script and uses its own seeded random generator, so
 * the state and point draws repeat from run to run. Later tests write a mind to save bytes, read
 * it back, and check it against the same script and against changed ones, where the indexes must
 * be looked up again by name. The last test checks formation angles against fixed values.
 */
#include "ai/AI_Mind.h"
#include "foundation/Io.h"
#include "foundation/Struct_Helpers.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Every script text built here starts with this header, so the loader sees the same preamble
// before the patterns and AI types.
const std::string kHead = "AI mind test script\n*BEGIN*\n// skipped\n// skipped\n";

// Builds the keys of one state s: its chance, its time range t0 to t1 and its distance band d0 to
// d1. It has either no pattern, or one named pattern with chance 100. With t0 equal to t1 the
// state's time is fixed; for example, Wait with 600, 600 always lasts 600.
std::string State(int s, const char* name, int chance, int t0, int t1, int d0, int d1,
                  const char* pattern = nullptr) {
    const std::string p = "State " + std::to_string(s);
    std::string text =
        p + " Name := " + name + "\n" + p + " Chance := " + std::to_string(chance) + "\n" + p +
        " Min Time := " + std::to_string(t0) + "\n" + p + " Max Time := " + std::to_string(t1) + "\n" + p +
        " Min Distance := " + std::to_string(d0) + "\n" + p + " Max Distance := " + std::to_string(d1) + "\n";
    if (pattern == nullptr) {
        return text + p + " Number Of Used Patterns := 0\n";
    }
    return text + p + " Number Of Used Patterns := 1\n" + p + " Pattern 1 Name := " + pattern + "\n" + p +
           " Pattern 1 Chance := 100\n";
}

// One AI type block: its name, its state count and the states' text. Passing an empty text with
// count 0 gives a type with no states, which keeps later types at their index.
std::string Type(const char* name, const std::string& states, int count = 1) {
    return std::string("\nAI Name := ") + name + "\nNumber Of Possible States := " + std::to_string(count) +
           "\n" + states;
}

// Box: (+10, 0), (0, +10), (-10, 0), (0, -10) around the target.
const std::string kScript = kHead +
                            "Number Of Patterns := 1\n"
                            "Pattern 1 Name := Box\n"
                            "Pattern 1 Center := Target Position\n"
                            "Pattern 1 XOffset := 10 0 -10 0\n"
                            "Pattern 1 YOffset := 0 10 0 -10\n" +
                            Type("Chaser", State(1, "Chase", 1, 1000, 1000, 0, 5000)) +
                            Type("Evader", State(1, "Evade", 1, 1000, 1000, 0, 5000)) +
                            Type("Wanderer", State(1, "Random", 1, 9000, 9000, 0, 99999)) +
                            Type("Patterner", State(1, "Pattern", 1, 9000, 9000, 0, 5000, "Box")) +
                            Type("Waiter", State(1, "Wait", 1, 600, 600, 0, 5000)) +
                            Type("Banded", State(1, "Chase", 1, 100000, 100000, 50, 100));

// The loader reports parse problems in Errors; the first one is printed when the script does not
// load cleanly.
TAI_Script Load(const std::string& text) {
    TAI_Script script;
    TAI_Script_File_Loader loader("mind.txt", script, 1.0);
    loader.Load_Text(text);
    EXPECT_TRUE(loader.Errors().empty()) << loader.Errors().front();
    return script;
}

// A mind of a 1000 x 800 system running the named AI type, in its state for the given positions.
TAI_Mind Mind_Running(const TAI_Script& script, const char* name, double tx, double ty, double ox, double oy,
                      TRandom_Generator& random) {
    // The system is 1000 by 800. The chase row that targets (1200, -5) expects (1000, 0), so
    // destinations are kept inside 0 to 1000 and 0 to 800.
    TAI_Mind mind(1000, 800);
    Set_AI_Name(mind, script, name, random);
    // New_State takes the target's position before the ship's own, the reverse of Mind_Step's
    // order.
    New_State(mind, script, tx, ty, ox, oy, random);
    return mind;
}

// One Mind_Step row. want_x and want_y are checked only when want_destination is set.
struct Step_Case {
    const char* name;
    const char* ai;
    double own_x, own_y, target_x, target_y, own_radius, target_radius;
    bool want_destination;
    double want_x, want_y;
    friend void PrintTo(const Step_Case& c, std::ostream* os) { *os << c.name; }
};

// The chase rows stop at distance 9 and at distance 10, both within the radius sum 5 + 5. The
// evade rows move 20 from the ship on each axis, away from the target: (100, 100) fleeing (90,
// 120) goes to (120, 80). An axis where the target matches the ship keeps the ship's own
// coordinate and still moves 20 on the other. From (5, 5), 5 - 20 = -15 is clamped to 0 on both
// axes.
const Step_Case kSteps[] = {
    {"chase flies to the target", "Chaser", 100, 100, 200, 100, 5, 5, true, 200, 100},
    {"chase stops once the radii touch", "Chaser", 100, 100, 109, 100, 5, 5, false, 0, 0},
    {"chase at exactly the sum of the radii has arrived", "Chaser", 100, 100, 110, 100, 5, 5, false, 0, 0},
    {"a target outside the system is chased to its edge", "Chaser", 100, 100, 1200, -5, 5, 5, true, 1000, 0},
    {"evade goes five radii away on each axis", "Evader", 100, 100, 90, 120, 4, 5, true, 120, 80},
    {"evade straight ahead in y keeps the ship's own x", "Evader", 100, 100, 100, 50, 4, 5, true, 100, 120},
    {"evade near the edge stops at the edge", "Evader", 5, 5, 20, 20, 4, 5, true, 0, 0},
    {"wait gives no destination", "Waiter", 100, 100, 200, 100, 5, 5, false, 0, 0},
    {"an AI name the script does not have gives no destination", "Nobody", 100, 100, 200, 100, 5, 5, false, 0,
     0},
};

class MindStep : public ::testing::TestWithParam<Step_Case> {};

// Every row also checks that the mind records the ship's position as its previous one. This holds
// even when no destination comes out, as for Wait and for an unknown AI name.
TEST_P(MindStep, TurnsTheStateIntoADestination) {
    const Step_Case& c = GetParam();
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(7);
    TAI_Mind mind = Mind_Running(script, c.ai, c.target_x, c.target_y, c.own_x, c.own_y, random);
    // Mind_Step takes the think time, the ship's position, the target's position, then the ship's
    // radius and the target's.
    const std::optional<TMap_Point> d = Mind_Step(mind, script, kAI_Think_Ms, c.own_x, c.own_y, c.target_x,
                                                  c.target_y, c.own_radius, c.target_radius, random);
    ASSERT_EQ(d.has_value(), c.want_destination) << c.name;
    if (d) {
        EXPECT_DOUBLE_EQ(d->x, c.want_x) << c.name;
        EXPECT_DOUBLE_EQ(d->y, c.want_y) << c.name;
    }
    EXPECT_EQ(mind.previous_x, c.own_x) << c.name;
    EXPECT_EQ(mind.previous_y, c.own_y) << c.name;
}
INSTANTIATE_TEST_SUITE_P(AIMind, MindStep, ::testing::ValuesIn(kSteps), Row_Name());

// A random state adds each think's time to random_timer and gives a point only once the timer
// passes 1000. That happens after 300 x 4 = 1200, and then the timer resets to 0.
TEST(AIMind, ARandomStateGivesANewPointOnlyEveryFourthThink) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(11);
    TAI_Mind mind = Mind_Running(script, "Wanderer", 0, 0, 100, 100, random);
    // The generator is copied after Mind_Running has made its state draw, so the copy predicts the
    // point: x in 1 to 1000 and y in 1 to 800, the system's extent.
    TRandom_Generator expected = random;  // the next draws are the point's x and y
    const int32_t want_x = Random_Range(1, 1000, expected);
    const int32_t want_y = Random_Range(1, 800, expected);
    for (int think = 1; think <= 3; ++think) {
        EXPECT_FALSE(Mind_Step(mind, script, 300, 100, 100, 0, 0, 5, 0, random).has_value()) << think;
        EXPECT_EQ(mind.random_timer, 300 * think);
    }
    const std::optional<TMap_Point> d = Mind_Step(mind, script, 300, 100, 100, 0, 0, 5, 0, random);
    ASSERT_TRUE(d.has_value());  // 1200 > 1000
    EXPECT_EQ(d->x, want_x);
    EXPECT_EQ(d->y, want_y);
    EXPECT_EQ(mind.random_timer, 0);
}

TEST(AIMind, ASystemWithoutExtentGivesARandomStateNoPoint) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(11);
    TAI_Mind mind = Mind_Running(script, "Wanderer", 0, 0, 100, 100, random);
    // With no x extent there is nowhere to pick a point. The timer, already past 1000, is still
    // reset.
    mind.x_limit = 0;
    mind.random_timer = 1000;
    EXPECT_FALSE(Mind_Step(mind, script, 300, 100, 100, 0, 0, 5, 0, random).has_value());
    EXPECT_EQ(mind.random_timer, 0);
}

// Around the target (300, 300) the box points are 1 (310, 300), 2 (300, 310), 3 (290, 300) and 4
// (300, 290). The ship at (280, 301) is about 10.05 from point 3 and farther from the others.
TEST(AIMind, APatternStateFliesFromTheNearestPointAndRemembersItsDestination) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(5);
    // Target (300, 300), ship at (280, 301): the nearest box point is (290, 300), point 3.
    TAI_Mind mind = Mind_Running(script, "Patterner", 300, 300, 280, 301, random);
    EXPECT_EQ(mind.movement, static_cast<uint8_t>(TAI_Movement_Type::Pattern));
    EXPECT_EQ(mind.pattern, 1);
    EXPECT_EQ(mind.pattern_name, "Box");
    EXPECT_EQ(mind.pattern_point, 3);
    // No last destination yet: it advances to point 4, (300, 290).
    std::optional<TMap_Point> d = Mind_Step(mind, script, 300, 280, 301, 300, 300, 5, 5, random);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->x, 300);
    EXPECT_EQ(d->y, 290);
    EXPECT_EQ(mind.pattern_point, 4);
    EXPECT_EQ(mind.last_pattern_x, 300);
    EXPECT_EQ(mind.last_pattern_y, 290);
    // On the way there it keeps the point.
    d = Mind_Step(mind, script, 300, 285, 297, 300, 300, 5, 5, random);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->y, 290);
    EXPECT_EQ(mind.pattern_point, 4);
    // A ship that did not move since the last think moves on (a blocked ship still cycles).
    d = Mind_Step(mind, script, 300, 285, 297, 300, 300, 5, 5, random);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(mind.pattern_point, 1);
    EXPECT_EQ(d->x, 310);
    EXPECT_EQ(d->y, 300);
}

// With pattern 0 the state has no points to fly. No destination is given, and the last pattern
// point and the index stay 0.
TEST(AIMind, APatternStateWithoutAPatternGivesNoDestination) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(5);
    TAI_Mind mind = Mind_Running(script, "Patterner", 300, 300, 280, 301, random);
    mind.pattern = 0;
    mind.pattern_point = 0;
    EXPECT_FALSE(Mind_Step(mind, script, 300, 280, 301, 300, 300, 5, 5, random).has_value());
    EXPECT_EQ(mind.last_pattern_x, 0);
    EXPECT_EQ(mind.last_pattern_y, 0);
    EXPECT_EQ(mind.pattern_point, 0);  // never indexed
}

// Chaser's only state lasts 1000. Three thinks of 300 leave 100, and the fourth would go below
// zero, so a state is drawn again. It is the same one, at 1000.
TEST(AIMind, AStateLastsItsTimeThenTheNextIsDrawn) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(5);
    TAI_Mind mind = Mind_Running(script, "Chaser", 500, 100, 100, 100, random);
    EXPECT_EQ(mind.state_timer, 1000);
    EXPECT_EQ(mind.minimum_distance, 0);
    EXPECT_EQ(mind.maximum_distance, 5000);
    for (int think = 1; think <= 3; ++think) {
        Mind_Step(mind, script, 300, 100, 100, 500, 100, 5, 5, random);
    }
    EXPECT_EQ(mind.state_timer, 100);
    Mind_Step(mind, script, 300, 100, 100, 500, 100, 5, 5, random);  // 100 - 300 < 0: drawn again
    EXPECT_EQ(mind.state_timer, 1000);
    EXPECT_EQ(mind.state, 1);
}

// Banded's chase is valid only while the target is 50 to 100 away. The ship starts 75 away, so the
// chase is drawn.
TEST(AIMind, LeavingTheBandDrawsAgainAndNoValidStateLastsNoTime) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(5);
    TAI_Mind mind = Mind_Running(script, "Banded", 175, 100, 100, 100, random);  // 75 away
    EXPECT_EQ(mind.state, 1);
    // Still chasing this think, but the target is now 120 away, beyond the band of 50 to 100.
    const std::optional<TMap_Point> d = Mind_Step(mind, script, 300, 100, 100, 220, 100, 5, 5, random);
    EXPECT_TRUE(d.has_value());
    // No state is valid at 120: none, lasting no time, with no band (it is not timed as a state).
    EXPECT_EQ(mind.state, 0);
    EXPECT_EQ(mind.movement, 0);
    EXPECT_EQ(mind.state_timer, 0);
    EXPECT_EQ(mind.minimum_distance, 0);
    EXPECT_EQ(mind.maximum_distance, 0);
    EXPECT_FALSE(Mind_Step(mind, script, 300, 100, 100, 175, 100, 5, 5, random).has_value());
    // ... so the next think draws again, and at 75 the chase is back.
    EXPECT_EQ(mind.state, 1);
    EXPECT_EQ(mind.state_timer, 100000);
}

// Waiter is the fifth AI type in kScript, so its index is 5. Setting the same name again keeps the
// running timer; an unknown name clears the type, the state and the timer.
TEST(AIMind, ANewAINameChoosesAStateAtOnceAndTheSameNameChangesNothing) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(5);
    TAI_Mind mind(1000, 800);
    Set_AI_Name(mind, script, "Waiter", random);
    EXPECT_EQ(mind.ai_name, "Waiter");
    EXPECT_EQ(mind.ai_type, 5);
    EXPECT_EQ(mind.state, 1);
    EXPECT_EQ(mind.state_timer, 600);
    mind.state_timer = 17;
    Set_AI_Name(mind, script, "Waiter", random);
    EXPECT_EQ(mind.state_timer, 17);
    Set_AI_Name(mind, script, "Nobody", random);
    EXPECT_EQ(mind.ai_type, 0);
    EXPECT_EQ(mind.state, 0);
    EXPECT_EQ(mind.state_timer, 0);  // no state: no time, not a draw from a missing state's range
}

// --- Saving and a changed script ---

std::string Mind_Bytes(const TAI_Mind& mind) {
    // Mind_Bytes writes a mind's save bytes and Read_Mind reads them back. The test fails if
    // reading reports an error.
    TSave_Writer writer;
    writer.Begin_Write_Stream(3);
    mind.Write(writer);
    return writer.Take_Bytes();
}

TAI_Mind Read_Mind(const std::string& bytes) {
    TSave_Reader reader(bytes, "mind");
    reader.Begin_Read_Stream();
    TAI_Mind mind;
    EXPECT_TRUE(mind.Read(reader)) << reader.Error();
    return mind;
}

// The mind is saved after two pattern thinks, so the pattern point and the last pattern
// destination are part of what must survive the round trip.
TEST(AIMindSave, AThinkingMindIsSavedAndLoadedWhole_AndGoesOnAsItWould) {
    const TAI_Script script = Load(kScript);
    TRandom_Generator random(21);
    TAI_Mind mind = Mind_Running(script, "Patterner", 300, 300, 280, 301, random);
    Mind_Step(mind, script, 300, 280, 301, 300, 300, 5, 5, random);
    Mind_Step(mind, script, 300, 285, 297, 300, 300, 5, 5, random);
    TAI_Mind loaded = Read_Mind(Mind_Bytes(mind));
    EXPECT_EQ(loaded, mind);
    // The script is the same: the indexes stand, and the two minds fly the same way on.
    EXPECT_TRUE(Check_Mind_Against_Script(loaded, script));
    EXPECT_EQ(loaded, mind);
    // Two generators with the same seed feed the original mind and the loaded one. Their
    // destinations must match think for think, and the minds must still be equal afterwards.
    TRandom_Generator a(9), b(9);
    for (int think = 0; think < 5; ++think) {
        const std::optional<TMap_Point> da = Mind_Step(mind, script, 300, 290, 295, 300, 300, 5, 5, a);
        const std::optional<TMap_Point> db = Mind_Step(loaded, script, 300, 290, 295, 300, 300, 5, 5, b);
        ASSERT_EQ(da.has_value(), db.has_value());
        if (da) {
            EXPECT_EQ(da->x, db->x);
            EXPECT_EQ(da->y, db->y);
        }
    }
    EXPECT_EQ(loaded, mind);
}

// One changed script and the AI type index the saved Patterner mind should end with.
struct Changed_Case {
    const char* name;
    std::string script;
    uint16_t want_type;
};

TEST(AIMindSave, IndexesThatNoLongerFitAChangedScriptAreLookedUpAgainByName) {
    const TAI_Script old_script = Load(kScript);
    TRandom_Generator random(21);
    TAI_Mind saved = Mind_Running(old_script, "Patterner", 300, 300, 280, 301, random);
    Mind_Step(saved, old_script, 300, 280, 301, 300, 300, 5, 5, random);
    // Patterner is the fourth type of kScript. The changed scripts move it to 2 or 1, drop it (0),
    // or keep it at 4 while changing its state's movement or removing its pattern.
    ASSERT_EQ(saved.ai_type, 4);
    const std::string bytes = Mind_Bytes(saved);

    const std::string box =
        "Number Of Patterns := 1\nPattern 1 Name := Box\nPattern 1 Center := Target Position\n"
        "Pattern 1 XOffset := 10 0 -10 0\nPattern 1 YOffset := 0 10 0 -10\n";
    const Changed_Case cases[] = {
        {"the AI type moved to another place",
         kHead + box + Type("Waiter", State(1, "Wait", 1, 1, 1, 0, 9)) +
             Type("Patterner", State(1, "Pattern", 1, 9, 9, 0, 5000, "Box")),
         2},
        {"the script has fewer AI types now",
         kHead + box + Type("Patterner", State(1, "Chase", 1, 9, 9, 0, 9)), 1},
        {"the AI type is gone", kHead + box + Type("Waiter", State(1, "Wait", 1, 1, 1, 0, 9)), 0},
        {"the state's movement changed",
         kHead + box + Type("Chaser", State(1, "Chase", 1, 1, 1, 0, 9)) + Type("Evader", "", 0) +
             Type("Wanderer", "", 0) + Type("Patterner", State(1, "Evade", 1, 9, 9, 0, 5000)),
         4},
        {"the pattern is gone",
         kHead + "Number Of Patterns := 0\n" + Type("Chaser", "", 0) + Type("Evader", "", 0) +
             Type("Wanderer", "", 0) + Type("Patterner", State(1, "Pattern", 1, 9, 9, 0, 5000, "Box")),
         4},
    };
    for (const Changed_Case& c : cases) {
        TAI_Script script;
        TAI_Script_File_Loader loader("changed.txt", script, 1.0);
        loader.Load_Text(c.script);
        TAI_Mind mind = Read_Mind(bytes);
        // In every case the check reports a change: it keeps the AI name, looks its type up again
        // by name, and clears the state, movement, pattern and timer. One later step then draws a
        // state that fits the new script.
        EXPECT_FALSE(Check_Mind_Against_Script(mind, script)) << c.name;
        EXPECT_EQ(mind.ai_name, "Patterner") << c.name;
        EXPECT_EQ(mind.ai_type, c.want_type) << c.name;
        EXPECT_EQ(mind.state, 0) << c.name;
        EXPECT_EQ(mind.movement, 0) << c.name;
        EXPECT_EQ(mind.pattern, 0) << c.name;
        EXPECT_EQ(mind.pattern_name, "") << c.name;
        EXPECT_EQ(mind.pattern_point, 0) << c.name;
        EXPECT_EQ(mind.state_timer, 0) << c.name;
        // The next step runs safely and draws a state of the new script.
        TRandom_Generator r(1);
        Mind_Step(mind, script, 300, 280, 301, 300, 300, 5, 5, r);
        EXPECT_TRUE(Check_Mind_Against_Script(mind, script)) << c.name;
    }
}

// A name the first script lacks leaves the type at 0. Checking against a script that has the name
// reports a change and sets the type, here 1 for Chaser.
TEST(AIMindSave, AMindWhoseNameWasUnknownTakesItsTypeOnceTheScriptHasIt) {
    const TAI_Script empty = Load(kHead + "Number Of Patterns := 0\n");
    TRandom_Generator random(1);
    TAI_Mind mind(1000, 800);
    Set_AI_Name(mind, empty, "Chaser", random);
    EXPECT_EQ(mind.ai_type, 0);
    const TAI_Script script = Load(kScript);
    EXPECT_FALSE(Check_Mind_Against_Script(mind, script));
    EXPECT_EQ(mind.ai_type, 1);
}

// Formation_Angle gives no value for place 0, or for a place past its first argument, as with (2,
// 3).
TEST(AIMind, FormationAnglesFollowTheTable) {
    EXPECT_EQ(Formation_Angle(1, 1), 0);
    EXPECT_EQ(Formation_Angle(3, 1), 335);
    EXPECT_EQ(Formation_Angle(3, 2), 0);
    EXPECT_EQ(Formation_Angle(3, 3), 25);
    EXPECT_EQ(Formation_Angle(8, 8), 120);
    EXPECT_EQ(Formation_Angle(10, 8), 160);  // places 8 to 10 share the angles of 1 to 3
    EXPECT_EQ(Formation_Angle(12, 7), 140);  // past ten: 20 x place
    EXPECT_EQ(Formation_Angle(3, 0), std::nullopt);
    EXPECT_EQ(Formation_Angle(0, 0), std::nullopt);
    EXPECT_EQ(Formation_Angle(2, 3), std::nullopt);
}

}  // namespace
