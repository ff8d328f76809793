// The player's commands: keys to commands through the bindings, the commands' effects and texts,
// targeting, items, the console and the mouse.
#include "ScreenTestKit.h"

#include "engine/Player_Commands.h"
#include "platform/KeyCodes.h"
#include "space/DebugSwitches.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using K = TKey_Command;
// These are the modifier bits of a window event, combined with | when a test needs both.
constexpr uint8_t kCtrl = TWindow_Event::Shift_Ctrl;
constexpr uint8_t kShift = TWindow_Event::Shift_Shift;

// --- Keys to commands ---

struct KeyCase {
    const char* name;
    int key;
    bool ctrl;
    K want;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// These rows use the default bindings of a default-built TMachine_Option_Values. The same letter
// may run one command alone and another with Ctrl (R and L), and a key or combination with no
// binding gives Not_Set.
const KeyCase kDefault_Keys[] = {
    {"1 fires bank 1", '1', false, K::Fire_Weapon_Bank_1},
    {"4 fires bank 4", '4', false, K::Fire_Weapon_Bank_4},
    {"] speeds up", 221, false, K::Increase_Speed_Quarter},
    {"[ slows down", 219, false, K::Decrease_Speed_Quarter},
    {"\\ is full speed", 220, false, K::Full_Speed},
    {"Backspace stops", 8, false, K::Zero_Speed},
    {"Q uses a shield item", 'Q', false, K::Use_Shield_Repair},
    {"T targets the nearest enemy", 'T', false, K::Target_Nearest_Enemy},
    {"O clears the target", 'O', false, K::Clear_Targeting},
    {"= raises the time rate", 187, false, K::Increase_Time_Rate},
    {"- lowers the time rate", 189, false, K::Decrease_Time_Rate},
    {"F1 is the offset view", 112, false, K::Change_View_Set_Offset},
    {"F8 is the ship and target view", 119, false, K::Change_View_Ship_And_Target},
    {"Space pauses", 32, false, K::Pause_Game},
    {"Left turns left", 37, false, K::Turn_Left},
    {"Right turns right", 39, false, K::Turn_Right},
    {"M lays a mine", 'M', false, K::Lay_Mine},
    {"Ctrl+R recovers all fighters", 'R', true, K::Recover_All_Fighters},
    {"R alone is the radar", 'R', false, K::Next_Radar_Mode},
    {"Ctrl+L launches a fighter", 'L', true, K::Launch_Fighter},
    {"L alone darkens", 'L', false, K::Decrease_Brightness},
    {"Ctrl+Q is bound to nothing", 'Q', true, K::Not_Set},
    {"P is bound to nothing", 'P', false, K::Not_Set},
};

class DefaultKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DefaultKeys, MapToTheirCommand) {
    const KeyCase& c = GetParam();
    const TMachine_Option_Values options;
    EXPECT_EQ(Command_For_Key(options, c.key, c.ctrl), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Bindings, DefaultKeys, ::testing::ValuesIn(kDefault_Keys), Row_Name());

TEST(KeyBindings, TwoCommandsOnOneKeyRunTheHigherNumber) {
    TMachine_Option_Values options;
    // key_bindings is indexed by command number minus one. Index 0 is Fire Weapon Bank 1, and
    // index 35 is command 36, Increase Brightness.
    options.key_bindings[0] = 'K';   // Fire Weapon Bank 1
    options.key_bindings[35] = 'K';  // Increase Brightness (36) keeps K too
    // When two commands share a key, the one with the higher number wins.
    EXPECT_EQ(Command_For_Key(options, 'K', false), K::Increase_Brightness);
}

TEST(PlayerKeys, ShiftAloneDoesNothingCtrlShiftUsesTheCtrlBindings) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    // Shift on its own does not count as no modifier, so Shift+4 is not taken and fires nothing.
    // Ctrl+Shift+R, by contrast, runs Ctrl+R's command, which the weapon recorder logs as "order
    // 1".
    EXPECT_FALSE(rig.screen->On_Key_Down('4', kShift));
    EXPECT_TRUE(rig.weapons.calls.empty());
    EXPECT_TRUE(rig.screen->On_Key_Down('R', kCtrl | kShift));
    EXPECT_EQ(rig.weapons.calls, (std::vector<std::string>{"order 1"}));
    EXPECT_TRUE(rig.screen->On_Key_Down('4', 0));
    EXPECT_EQ(rig.weapons.calls.back(), "fire 4");
    (void)ship;
}

TEST(PlayerKeys, NothingRunsWhilePausedByADialogButTheUserPauseLetsKeysThrough) {
    TScreen_Rig rig;
    rig.Add_Ship("Player", 1, 500, 500, true);
    // A dialog pause refuses every key. A forced pause does too, and it shows up in Is_Paused.
    rig.screen->Set_Dialog_Pause(true);
    EXPECT_FALSE(rig.screen->On_Key_Down('1', 0));
    rig.screen->Set_Dialog_Pause(false);
    rig.screen->Set_Forced_Pause(true, true);
    EXPECT_TRUE(rig.screen->Is_Paused());
    EXPECT_FALSE(rig.screen->On_Key_Down('1', 0));
    rig.screen->Set_Forced_Pause(false, false);
    // The user pause is different: Space switches it on, and keys still reach the game, including
    // Space to switch it off again.
    EXPECT_TRUE(rig.screen->On_Key_Down(vkey::Space, 0));
    EXPECT_TRUE(rig.screen->User_Pause());
    EXPECT_TRUE(rig.screen->On_Key_Down(vkey::Space, 0));  // the same key ends it
    EXPECT_FALSE(rig.screen->User_Pause());
    EXPECT_TRUE(rig.weapons.calls.empty());
}

TEST(PlayerKeys, TheSetOffsetViewTurnsTheArrowsAndKeypadIntoTheCamera) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    // F1 selects the set-offset view, after which the arrows and keypad move the camera instead of
    // the ship.
    rig.screen->On_Key_Down(vkey::F1, 0);
    TCamera_State& camera = rig.f.frame->Camera();
    ASSERT_EQ(camera.view_mode, kView_Set_Offset);
    const float tilt = camera.tilt, height = camera.height;
    rig.screen->On_Key_Down(vkey::Numpad_Add, 0);
    rig.screen->On_Key_Down(vkey::Up, 0);
    rig.screen->On_Key_Down(vkey::Up, 0);
    EXPECT_FLOAT_EQ(camera.tilt, tilt + 1);
    EXPECT_FLOAT_EQ(camera.height, height + 2);
    // F1 + 6 picks another view, and Left goes back to turning the ship by one step of
    // 0.0872664626 from heading 0.
    rig.screen->On_Key_Down(vkey::F1 + 6, 0);
    rig.screen->On_Key_Down(vkey::Left, 0);  // now a turn again
    EXPECT_NEAR(ship->flight.desired_heading, 0.0872664626, 1e-9);
}

// --- Headings, rates, modes ---

struct HeadingCase {
    const char* name;
    double heading, delta, want;
    friend void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }
};
// Worked numbers: 6.25 + 0.0872664626 gives 6.3372664626, which is past 2π, so 2π is taken off.
// Likewise 0.05 − 0.0872664626 gives −0.0372664626, so 2π is added. A heading of 1e30 is reduced
// with fmod, not by repeated subtraction. Infinity and NaN are treated as heading 0 before the
// turn is added.
const HeadingCase kHeadings[] = {
    {"a left turn past 2 pi wraps", 6.25, 0.0872664626, 6.3372664626 - 2 * std::numbers::pi},
    {"a right turn below 0 wraps", 0.05, -0.0872664626, 2 * std::numbers::pi - 0.0372664626},
    {"a huge heading ends at once", 1e30, 0, std::fmod(1e30, 2 * std::numbers::pi)},
    {"infinity counts as 0", std::numeric_limits<double>::infinity(), 0.0872664626, 0.0872664626},
    {"NaN counts as 0", std::numeric_limits<double>::quiet_NaN(), -0.0872664626,
     2 * std::numbers::pi - 0.0872664626},
};
class TurnHeading : public ::testing::TestWithParam<HeadingCase> {};
TEST_P(TurnHeading, StaysWithinAFullCircle) {
    const HeadingCase& c = GetParam();
    const double h = Turned_Heading(c.heading, c.delta);
    EXPECT_NEAR(h, c.want, 1e-9) << c.name;
    // Whatever the input, the result lies in [0, 2π).
    EXPECT_GE(h, 0) << c.name;
    EXPECT_LT(h, 2 * std::numbers::pi) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Turns, TurnHeading, ::testing::ValuesIn(kHeadings), Row_Name());

TEST(TimeRateCommands, StepOneRateAtATimeWithinOneToSevenAndSayIt) {
    TScreen_Rig rig;
    // Judging by the expected texts, rate 4 is 1X and each step doubles or halves it: 5 gives 2X,
    // 6 gives 4X, 7 gives 8X, and 1 gives 1/8X.
    rig.Options().time_rate = 4;
    for (int i = 0; i < 4; ++i) {
        // Four increases from 4 are tried, but only three take effect. The fourth, at the top rate
        // of 7, changes nothing and says nothing.
        rig.screen->Execute_Command(K::Increase_Time_Rate);
    }
    EXPECT_EQ(rig.Options().time_rate, 7);
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"Time Rate set to 2X", "Time Rate set to 4X",
                                                        "Time Rate set to 8X"}));  // nothing at 7
    for (int i = 0; i < 7; ++i) {
        rig.screen->Execute_Command(K::Decrease_Time_Rate);
    }
    EXPECT_EQ(rig.Options().time_rate, 1);
    // The total is three messages going up plus six going down. The seventh decrease, at rate 1,
    // adds none.
    EXPECT_EQ(rig.Messages().size(), 9u);  // six steps down, nothing at 1
    EXPECT_EQ(rig.Messages().back(), "Time Rate set to 1/8X");
    EXPECT_EQ(rig.screen->Messages().back().colour, 0xFFFFu);  // yellow
}

TEST(ModeCommands, RadarAndReadoutModesGoRound) {
    TScreen_Rig rig;
    rig.Options().radar_mode = 4;
    // Radar mode 4 is the last one, so the next mode goes back to 1. Readout mode does the same
    // from 2.
    rig.screen->Execute_Command(K::Next_Radar_Mode);
    rig.Options().readout_mode = 2;
    rig.screen->Execute_Command(K::Next_Target_Ship_Readout_Mode);
    EXPECT_EQ(rig.Options().radar_mode, 1);
    EXPECT_EQ(rig.Options().readout_mode, 1);
    EXPECT_EQ(rig.Messages(),
              (std::vector<std::string>{"Radar set to entire system", "Ship Readout set to vertical"}));
}

TEST(BrightnessCommands, ClampAtTwoHundredFiftyFiveEitherWayAndAreSaved) {
    TScreen_Rig rig;
    int saved = 0;
    // The saver only counts its calls. The test expects exactly two across the brightness changes.
    rig.f.frame->Set_Machine_Options_Saver([&](const TMachine_Option_Values&) { ++saved; });
    rig.f.frame->Set_Brightness(253);
    // From 253, one step up stops at 255 instead of going past it. From −252, one step down stops
    // at −255.
    rig.screen->Execute_Command(K::Increase_Brightness);
    EXPECT_DOUBLE_EQ(rig.f.frame->Machine_Options().brightness_increase, 255);
    rig.f.frame->Set_Brightness(-252);
    rig.screen->Execute_Command(K::Decrease_Brightness);
    EXPECT_DOUBLE_EQ(rig.f.frame->Machine_Options().brightness_increase, -255);
    EXPECT_EQ(saved, 2);
}

TEST(SpeedCommands, StepByAQuarterOfTopSpeedAndSayIt) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    // The rig's ship has a full speed of 2.0, so a quarter is 0.5. The steps run 0 → 0.5, then
    // full 2.0, then 2.0 − 0.5 = 1.5, then 0.
    rig.screen->Execute_Command(K::Increase_Speed_Quarter);
    EXPECT_DOUBLE_EQ(ship->flight.desired_speed, 0.5);
    rig.screen->Execute_Command(K::Full_Speed);
    EXPECT_DOUBLE_EQ(ship->flight.desired_speed, 2.0);
    rig.screen->Execute_Command(K::Decrease_Speed_Quarter);
    EXPECT_DOUBLE_EQ(ship->flight.desired_speed, 1.5);
    rig.screen->Execute_Command(K::Zero_Speed);
    EXPECT_DOUBLE_EQ(ship->flight.desired_speed, 0);
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"Speed increased 25%", "Speed set to full",
                                                        "Speed decreased 25%", "Speed set to zero"}));
}

TEST(ShipCommands, DoNothingAndSayNothingWithoutAShip) {
    TScreen_Rig rig;
    // Every command number from 1 to 48 is run through a cast with no ship present. Only the
    // commands that need no ship (time rate, radar, readout) may produce text.
    for (int n = 1; n <= 48; ++n) {
        if (n == 20 || n == 35) {
            continue;  // the game menu closes the window here; the pause needs no ship
        }
        rig.screen->Execute_Command(static_cast<K>(n));
    }
    for (const std::string& text : rig.Messages()) {
        EXPECT_TRUE(text.starts_with("Time Rate") || text.starts_with("Radar") ||
                    text.starts_with("Ship Readout"))
            << text;
    }
    EXPECT_TRUE(rig.weapons.calls.empty());
}

TEST(FighterCommands, OrderEveryFighterAndRecallOnlyOurOwn) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    TShip* fighter = rig.Add_Ship("Gnat", 1, 520, 500);
    // One fighter belongs to the player's ship. The other gives a carrier id of 999, which no ship
    // here has.
    fighter->craft.is_launched_fighter = true;
    fighter->craft.carrier_id = ship->Get_Id();
    TShip* stranger = rig.Add_Ship("Hornet", 1, 480, 500);
    stranger->craft.is_launched_fighter = true;
    stranger->craft.carrier_id = 999;
    // The three group orders reach every launched fighter, the stranger included. The recorder
    // logs them as "order 2", "order 3" and "order 0".
    rig.screen->Execute_Command(K::Attack_My_Target);
    rig.screen->Execute_Command(K::Form_Up_On_Me);
    rig.screen->Execute_Command(K::Break_And_Attack);
    ship->pilot.selected_target_id = stranger->Get_Id();
    rig.screen->Execute_Command(K::Recover_This_Fighter);
    // Recalling the stranger is refused, so it keeps the attack order from Break_And_Attack, and
    // no message is shown.
    EXPECT_EQ(stranger->craft.fighter_order, kFighter_Order_Attack);
    ship->pilot.selected_target_id = fighter->Get_Id();
    rig.screen->Execute_Command(K::Recover_This_Fighter);
    EXPECT_EQ(fighter->craft.fighter_order, kFighter_Order_Return);
    EXPECT_EQ(rig.weapons.calls, (std::vector<std::string>{"order 2", "order 3", "order 0"}));
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"All fighters have received new target",
                                                        "All fighters are forming up on us",
                                                        "To all fighters - Break and Attack!",
                                                        "Gnat is returning to its bay"}));
}

// --- Targeting ---

// The player at (500, 500) with, in the grid's order of ids: a planet, an ally, two hostiles (the
// second nearer) and a far hostile out of range.
struct Targets {
    // The player is at (500, 500). The planet, the ally and two raiders are within a few dozen to
    // about 120 units of it, and Raider C at (990, 990) is about 693 away.
    TScreen_Rig rig;
    TShip* player = nullptr;
    uint16_t planet = 0, ally = 0, hostile_far = 0, hostile_near = 0, out_of_range = 0;

    Targets() {
        player = rig.Add_Ship("Player", 1, 500, 500, true);
        planet = rig.Add_Object("Verrin", kKind_Planet, 560, 500)->Get_Id();
        ally = rig.Add_Ship("Ally", 1, 500, 530)->Get_Id();
        hostile_far = rig.Add_Ship("Raider A", 2, 600, 560)->Get_Id();
        hostile_near = rig.Add_Ship("Raider B", 2, 470, 480)->Get_Id();
        out_of_range = rig.Add_Ship("Raider C", 2, 990, 990)->Get_Id();
        // The grid must be rebuilt after adding objects, or the cell lookups used in targeting
        // would not find them.
        rig.List().Rebuild_Grid();
    }
    uint16_t Target() const { return player->pilot.selected_target_id; }
    std::vector<uint16_t> Candidates() {
        std::vector<uint16_t> ids;
        // This asks for the ids in the grid cells near the player within 400. Because whole cells
        // are searched, the list can reach past 400, which is why one test checks that Raider C is
        // not in it.
        rig.List().Ids_In_Cells_Near(*player, 400, ids);
        return ids;
    }
};

TEST(SelectTarget, NearestEnemyTakesTheClosestHostileShipInRange) {
    Targets t;
    // Mode 4 takes the nearest hostile ship. Raider B, at about 36 away, beats Raider A at about
    // 117.
    t.rig.screen->Select_Target(4);
    EXPECT_EQ(t.Target(), t.hostile_near);
    // Mode 5 leaves no target at all.
    t.rig.screen->Select_Target(5);
    EXPECT_EQ(t.Target(), 0);
}

TEST(SelectTarget, TheCyclingModesWalkTheCandidatesAndKeepTheirPlace) {
    Targets t;
    const std::vector<uint16_t> ids = t.Candidates();
    ASSERT_FALSE(std::find(ids.begin(), ids.end(), t.out_of_range) != ids.end())
        << "the far raider is in range";
    // Mode 1 takes every object but the player's ship, in the grid's order, and starts over.
    std::vector<uint16_t> want;
    for (uint16_t id : ids) {
        if (id != t.player->Get_Id()) {
            want.push_back(id);
        }
    }
    std::vector<uint16_t> got;
    // One extra call past the list's length shows that the cycle starts over at the first
    // candidate.
    for (size_t i = 0; i < want.size() + 1; ++i) {
        t.rig.screen->Select_Target(1);
        got.push_back(t.Target());
    }
    want.push_back(want.front());
    EXPECT_EQ(got, want);
    // Mode 2 finds only the ally; mode 3 only the raiders.
    t.rig.screen->Select_Target(2);
    EXPECT_EQ(t.Target(), t.ally);
    // With a single ally, mode 2 picks the same ship again instead of giving up the target.
    t.rig.screen->Select_Target(2);
    EXPECT_EQ(t.Target(), t.ally);
    t.rig.screen->Select_Target(3);
    const uint16_t first = t.Target();
    // With two raiders, mode 3 alternates between them.
    t.rig.screen->Select_Target(3);
    const uint16_t second = t.Target();
    EXPECT_NE(first, second);
    for (uint16_t id : {first, second}) {
        EXPECT_TRUE(id == t.hostile_far || id == t.hostile_near) << id;
    }
}

TEST(SelectTarget, ACycleIndexPastAShrunkListStartsOver) {
    Targets t;
    const int32_t count = static_cast<int32_t>(t.Candidates().size());
    ASSERT_GE(count, 5);
    // The loop is bounded by twice the candidate count, so it cannot spin forever if the index
    // never reaches 3.
    for (int i = 0; i < 2 * count && t.rig.screen->Target_Cycle_Index() < 3; ++i) {
        t.rig.screen->Select_Target(1);
    }
    ASSERT_GE(t.rig.screen->Target_Cycle_Index(), 3);
    // Everything but the player and the planet goes: the stored index now lies past the list.
    for (uint16_t id : {t.ally, t.hostile_far, t.hostile_near, t.out_of_range}) {
        t.rig.List().Kill(id);
    }
    // Purge and the grid rebuild must follow the kills, or the dead ships would still be
    // candidates.
    t.rig.List().Purge();
    t.rig.List().Rebuild_Grid();
    t.rig.screen->Select_Target(1);
    // The stored index now lies past the one remaining candidate, so the cycle starts over and
    // lands on the planet.
    EXPECT_EQ(t.Target(), t.planet);
}

TEST(SelectTarget, NothingChangesWithoutACandidate) {
    TScreen_Rig rig;
    TShip* player = rig.Add_Ship("Player", 1, 500, 500, true);
    rig.Add_Ship("Ally", 1, 510, 500);
    rig.List().Rebuild_Grid();
    // A target id of 77 is planted so that any change would show.
    player->pilot.selected_target_id = 77;
    rig.screen->Select_Target(4);  // no hostile ship
    rig.screen->Select_Target(3);
    EXPECT_EQ(player->pilot.selected_target_id, 77);
}

// --- Items ---

TEST(UseItem, TakesTheFirstHoldItemOfTheKind) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    // Each call registers a new component with one effect of the given kind, and puts it in the
    // inventory at the given position. The function returns the component's registry index.
    auto item = [&](TEffect_Type type, int32_t position) {
        TShip_Component c;
        c.name = "kit";
        c.tonnage_structure = 5;
        c.effects.Add_Effect(TEffect_Entry{type, 10, 0});
        const uint16_t index = rig.registry.Add_Component(c);
        ship->Inventory().Add_Entry(index, position, 0, 0, 0, 0);
        return index;
    };
    // Positions past the ship's slot count are in the hold, and the first hold position is one
    // past it.
    const int32_t hold = ship->Slot_Count() + 1;
    item(TEffect_Type::Armor_Amount, hold);
    const uint16_t shields = item(TEffect_Type::Shields_Amount, hold + 1);
    item(TEffect_Type::Shields_Amount, hold + 2);
    // Two shield items are present, and the one at the earlier hold position (hold + 1) is the one
    // used. The armour item at hold is not a shield item, so it is skipped.
    rig.screen->Execute_Command(K::Use_Shield_Repair);
    rig.screen->Execute_Command(K::Use_Hull_Repair);  // none: nothing, no message
    EXPECT_EQ(rig.weapons.calls, (std::vector<std::string>{"use " + std::to_string(shields) + " at " +
                                                           std::to_string(hold + 1)}));
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"Shields energized"}));
    // Use_Usable_Item returns true for 3 and false for 4 here.
    EXPECT_TRUE(rig.screen->Use_Usable_Item(3));
    EXPECT_FALSE(rig.screen->Use_Usable_Item(4));
}

// --- Console ---

struct ConsoleCase {
    const char* text;
    const char* word;
    const char* argument;
    friend void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};
// Keyword and argument both come out in lower case. The longest matching keyword wins, so
// "warpmap" beats "warp". A keyword may run straight into its argument, as in "WARP3", except that
// a switch must be a whole word, so "inventory" is not "inv".
const ConsoleCase kConsole[] = {
    {"WARP3", "warp", "3"},
    {"warpmap Ashfall Reach", "warpmap", "ashfall reach"},
    {"TRIGGEREVENT warpgate", "triggerevent", "warpgate"},  // an event named like a rule is still an event
    {"setfirepoint 023-1.5", "setfirepoint", "023-1.5"},
    {"setid 12", "setid", "12"},
    {"INV", "inv", ""},
    {"inventory", "", ""},  // toggles are whole words
    {"hello", "", ""},
};
class ConsoleText : public ::testing::TestWithParam<ConsoleCase> {};
TEST_P(ConsoleText, IsReadAsItsLongestKeyword) {
    const ConsoleCase& c = GetParam();
    const TConsole_Command command = Read_Console_Text(c.text);
    EXPECT_EQ(command.word, c.word) << c.text;
    EXPECT_EQ(command.argument, c.argument) << c.text;
}
INSTANTIATE_TEST_SUITE_P(Console, ConsoleText, ::testing::ValuesIn(kConsole));

TEST(Console, TypedKeysBuildTheTextAndTheGraveKeyRunsIt) {
    TScreen_Rig rig;
    rig.screen->On_Key_Down(vkey::Grave, 0);
    ASSERT_TRUE(rig.screen->Console_Mode());
    // Backspace removes the X, so the typed text ends as "INV".
    for (int key : {int('I'), int('N'), int('X'), vkey::Backspace, int('V')}) {
        rig.screen->On_Key_Down(key, 0);
    }
    EXPECT_EQ(rig.screen->Console_Text(), "INV");
    // The second Grave leaves the console and runs the text. That turns the inv switch on both in
    // the context and in the options' debug_switches, at index 5.
    rig.screen->On_Key_Down(vkey::Grave, 0);
    EXPECT_FALSE(rig.screen->Console_Mode());
    EXPECT_TRUE(rig.f.context.Debug_Switches().inv);
    EXPECT_TRUE(rig.Options().debug_switches[5]);  // saved with the game too
    // Running the same word again switches it back off. Lower case works too.
    rig.screen->Execute_Console("inv");
    EXPECT_FALSE(rig.f.context.Debug_Switches().inv);
}

TEST(Console, SetIdAndWarpReadNonNumbersAsZero) {
    TScreen_Rig rig;
    rig.screen->Execute_Console("setid 42");
    EXPECT_EQ(rig.screen->Debug_Object_Id(), 42);
    rig.screen->Execute_Console("setid x");
    EXPECT_EQ(rig.screen->Debug_Object_Id(), 0);
    // Only a text that is wholly a number counts, so "x" and "7a" both read as 0.
    EXPECT_EQ(Console_Integer("7a"), 0);
}

struct ConsoleAnswerCase {
    const char* name;
    std::vector<std::string> texts;  // run in turn
    std::vector<std::string> want;   // the message lines shown
    bool with_ship = true;
    friend void PrintTo(const ConsoleAnswerCase& c, std::ostream* os) { *os << c.name; }
};
// Unknown texts are shown trimmed, and empty or blank texts produce no message. A switch reports
// its new state, and commands that need a ship say so when there is none. A control character is
// shown as a \x escape instead of being printed raw.
const ConsoleAnswerCase kConsole_Answers[] = {
    {"an unknown text is named",
     {"XYZ", "  HELLO THERE "},
     {"Unknown command: XYZ", "Unknown command: HELLO THERE"}},
    {"an empty text says nothing", {"", "   "}, {}},
    {"a switch says its new state", {"INV", "inv", "LRS"}, {"INV on", "INV off", "LRS on"}},
    {"rep", {"REP"}, {"Ship repaired and shields filled"}},
    {"rep without a ship", {"REP"}, {"No ship to repair"}, false},
    {"warp without a ship", {"WARP2"}, {"No ship to warp"}, false},
    {"setid", {"SETID 42", "SETID X"}, {"Debug object set to 42", "Debug object cleared"}},
    {"debug output", {"DEBUG", "DEBUG"}, {"Debug output on", "Debug output off"}},
    {"captain's record", {"CREDITS"}, {"CREDITS: the captain's record is not available yet"}},
    {"an event that does not exist", {"TRIGGEREVENT NOSUCH"}, {"No event named NOSUCH"}},
    {"setfirepoint without a ship chosen",
     {"SETFIREPOINT 0115"},
     {"SETFIREPOINT needs a ship: choose one with SETID"}},
    {"a malformed setfirepoint",
     {"SETFIREPOINT 02"},
     {"SETFIREPOINT needs a point (two digits), an axis (1 to 3) and a number, such as SETFIREPOINT "
      "023-1.5"}},
    {"an unprintable text is escaped", {"A\x1b[2JB"}, {"Unknown command: A\\x1B[2JB"}},
};
class ConsoleAnswer : public ::testing::TestWithParam<ConsoleAnswerCase> {};
TEST_P(ConsoleAnswer, EveryTextIsAnsweredOnScreen) {
    const ConsoleAnswerCase& c = GetParam();
    TScreen_Rig rig;
    // Each case gets a fresh rig. Only cases with with_ship set get a player ship.
    if (c.with_ship) {
        rig.Add_Ship("Player", 1, 500, 500, true);
    }
    for (const std::string& text : c.texts) {
        rig.screen->Execute_Console(text);
    }
    EXPECT_EQ(rig.Messages(), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Console, ConsoleAnswer, ::testing::ValuesIn(kConsole_Answers), Row_Name());

TEST(Console, TheAnswerToATypedCommandAppearsWhenTheGraveKeyRunsIt) {
    TScreen_Rig rig;
    for (int key : {vkey::Grave, int('X'), int('Y'), int('Z'), vkey::Grave}) {
        rig.screen->On_Key_Down(key, 0);
    }
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{"Unknown command: XYZ"});
    // The unknown-command answer is shown in red.
    EXPECT_EQ(rig.screen->Messages().back().colour, RGB_Color(255, 0, 0));
}

struct FirePointCase {
    const char* argument;
    bool ok;
    int32_t point, axis;
    float value;
    friend void PrintTo(const FirePointCase& c, std::ostream* os) { *os << '"' << c.argument << '"'; }
};
// The argument is two digits for the point, one digit for the axis, then a number, with
// surrounding spaces allowed. So " 1120 " gives point 11, axis 2 and value 0. Input that is too
// short, a non-digit in the point or axis, trailing junk after the axis, or a NaN value is
// refused.
const FirePointCase kFire_Points[] = {
    {"023-1.5", true, 2, 3, -1.5f}, {" 1120 ", true, 11, 2, 0}, {"02", false, 0, 0, 0},
    {"x23 1", false, 0, 0, 0},      {"02a1", false, 0, 0, 0},   {"021nan", false, 0, 0, 0},
};
class FirePointEdit : public ::testing::TestWithParam<FirePointCase> {};
TEST_P(FirePointEdit, ReadsPointAxisAndValueOrRefuses) {
    const FirePointCase& c = GetParam();
    TFire_Point_Edit edit;
    ASSERT_EQ(Read_Fire_Point_Edit(c.argument, edit), c.ok) << c.argument;
    if (c.ok) {
        EXPECT_EQ(edit.point, c.point);
        EXPECT_EQ(edit.axis, c.axis);
        EXPECT_FLOAT_EQ(edit.value, c.value);
    }
}
INSTANTIATE_TEST_SUITE_P(Console, FirePointEdit, ::testing::ValuesIn(kFire_Points));

TEST(Console, SetFirePointIgnoresPointsAndAxesOutOfRange) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Target", 2, 100, 100);
    // SETID chooses the ship that the fire-point edits apply to.
    rig.screen->Execute_Console("setid " + std::to_string(ship->Get_Id()));
    // The ship's model has no firing points: every edit is refused instead of writing past the list.
    rig.screen->Execute_Console("setfirepoint 0115");
    // "0145" asks for axis 4, which is outside 1 to 3.
    rig.screen->Execute_Console("setfirepoint 0145");
    rig.screen->Execute_Console("setfirepoint 9915");
    EXPECT_EQ(ship->Firing_Point_Count(), 0);
    EXPECT_EQ(rig.Messages().back(), "No firing point 99 on that ship (it has 0)");
}

// --- Mouse ---

// A view whose HUD panel and projection the test sets.
class TFake_View final : public IGame_View {
public:
    // The first two numbers of hud are the panel's origin (100, 600). The mouse tests add them to
    // panel offsets.
    THud_Rect Hud_Rect() const override { return hud; }
    // The cursor projects straight onto world x and y, so a screen pixel is the same as a world
    // position in these tests.
    bool Project_Cursor(int x, int y, double height, TVector& point) const override {
        point = TVector{static_cast<float>(x), static_cast<float>(y), static_cast<float>(height)};
        return true;
    }
    uint16_t Pick(int, int) const override { return picked; }
    uint16_t Followed_Id() const override { return followed; }
    bool Fighter_Panel_Shown() const override { return fighter_panel; }

    THud_Rect hud{100, 600, 600, 150};
    uint16_t picked = 0;
    uint16_t followed = 1;
    bool fighter_panel = false;
};

TEST(Mouse, TheWeaponStripFiresTheBankUnderTheCursor) {
    TScreen_Rig rig;
    rig.Add_Ship("Player", 1, 500, 500, true);
    TFake_View view;
    rig.screen->Set_View(&view);
    // The weapon strip starts 318 pixels into the panel, and each bank is 34 pixels wide, so this
    // click fires bank 1.
    rig.screen->On_Mouse_Down(1, 100 + 318, 600 + 61);
    rig.screen->On_Mouse_Down(1, 100 + 449, 600 + 90);  // (449 - 318) div 34 = 3: bank 4
    rig.screen->On_Mouse_Down(1, 100 + 200, 600 + 10);  // elsewhere in the panel: nothing
    EXPECT_EQ(rig.weapons.calls, (std::vector<std::string>{"fire 1", "fire 4"}));
}

TEST(Mouse, TheSpeedBarSetsSpeedFromItsLeftToItsRightEnd) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    TFake_View view;
    rig.screen->Set_View(&view);
    THUD_Settings hud;
    hud.speed_bar_x = 20;
    hud.speed_bar_y = 10;
    rig.screen->Set_HUD_Settings(hud);
    // With the bar at (20, 10), a click 24 pixels in gives zero speed and one at 24 + 143 gives
    // full speed (2.0).
    rig.screen->On_Mouse_Down(1, 100 + 24 + 143, 600 + 15);
    EXPECT_DOUBLE_EQ(ship->flight.desired_speed, 2.0);
    rig.screen->On_Mouse_Down(1, 100 + 24, 600 + 28);
    EXPECT_DOUBLE_EQ(ship->flight.desired_speed, 0);
}

TEST(Mouse, LeftClickInSpaceSteersAndRightClickTargetsOrClears) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    const uint16_t planet = rig.Add_Object("Verrin", kKind_Planet, 10, 10)->Get_Id();
    const uint16_t smoke = rig.Add_Object("Smoke", kKind_Smoke, 20, 20)->Get_Id();
    TFake_View view;
    rig.screen->Set_View(&view);
    // Because of the one-to-one projection, the click lands at world (400, 500).
    rig.screen->On_Mouse_Down(1, 400, 500);  // straight to -x: heading pi/2
    EXPECT_NEAR(ship->flight.desired_heading, std::numbers::pi / 2, 1e-6);
    view.picked = smoke;
    // Smoke cannot be a target, so a right click on it leaves no target.
    rig.screen->On_Mouse_Down(2, 10, 10);
    EXPECT_EQ(ship->pilot.selected_target_id, 0);
    view.picked = planet;
    rig.screen->On_Mouse_Down(2, 10, 10);
    EXPECT_EQ(ship->pilot.selected_target_id, planet);
    // A right click on the object that is already the target clears it.
    rig.screen->On_Mouse_Down(2, 10, 10);
    EXPECT_EQ(ship->pilot.selected_target_id, 0);
    // The user pause stops the mouse.
    rig.screen->Set_User_Pause(true);
    // The planet is still what the view picks, so without the pause this click would target it
    // again.
    rig.screen->On_Mouse_Down(2, 10, 10);
    EXPECT_EQ(ship->pilot.selected_target_id, 0);
}

TEST(Mouse, TheFighterPanelRunsTheRowsCommand) {
    TScreen_Rig rig;
    rig.Add_Ship("Player", 1, 500, 500, true);
    TFake_View view;
    view.fighter_panel = true;
    rig.screen->Set_View(&view);
    THUD_Settings hud;
    hud.fighter_control_x = -200;
    hud.fighter_control_y = -100;
    rig.screen->Set_HUD_Settings(hud);
    // Row 2 (Attack My Target) of the panel at (-100, 500).
    rig.screen->On_Mouse_Down(1, -100 + 10, 500 + 15 * 2 + 8);
    EXPECT_EQ(rig.weapons.calls, (std::vector<std::string>{"order 2"}));
}

}  // namespace

namespace {

TEST(PlayerKeys, HeldKeysRepeatTurnsButNotThePause) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    TWindow_Event key;
    key.kind = TWindow_Event::Key_Down;
    key.key = vkey::Space;
    // The first Space switches the pause on. The two repeats that follow must not switch it off
    // and on again.
    rig.screen->Input(key);
    key.repeat = true;
    rig.screen->Input(key);
    rig.screen->Input(key);
    EXPECT_TRUE(rig.screen->User_Pause());
    key.key = vkey::Left;
    // Repeats of Left do turn, so two events give two steps.
    rig.screen->Input(key);
    rig.screen->Input(key);
    EXPECT_NEAR(ship->flight.desired_heading, 2 * 0.0872664626, 1e-9);
}

}  // namespace

namespace {

TEST(PlayerKeys, AnInterceptorSeesKeysFirstUnlessTheConsoleOrAWindowHasThem) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    std::vector<int> seen;
    rig.screen->intercept_input = [&seen](const TWindow_Event& event) {
        seen.push_back(event.key);
        // The interceptor records every key it is offered. It takes only Left, and returning false
        // passes a key on to the game.
        return event.key == vkey::Left;  // takes Left, leaves the rest
    };
    TWindow_Event key;
    key.kind = TWindow_Event::Key_Down;
    key.key = vkey::Left;
    EXPECT_TRUE(rig.screen->Input(key));
    // The interceptor took Left, so the heading is unchanged.
    EXPECT_DOUBLE_EQ(ship->flight.desired_heading, 0) << "the interceptor used Left: no turn";
    key.key = vkey::Space;
    rig.screen->Input(key);
    EXPECT_TRUE(rig.screen->User_Pause()) << "Space was left to the game";
    EXPECT_EQ(seen, (std::vector<int>{vkey::Left, vkey::Space}));

    // In the console the keys type text; the interceptor is not asked.
    rig.screen->On_Key_Down(vkey::Grave, 0);
    key.key = vkey::Left;
    rig.screen->Input(key);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
