// The ship's step: the order of its phases, what dying, debug switches and platform types leave
// out, timing and time scaling, story proximity reports, fighters returning to their carrier and
// the engine sound.
#include "ShipTestKit.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ship_test;

namespace {

using Calls = std::vector<std::string>;

// One configuration of a ship for a single step, with want being the exact sequence of service
// calls that step must record.
struct PhaseCase {
    const char* name;
    bool computer;
    bool dying;
    TPlatform_Type platform;
    bool stop;
    bool nomove;
    Calls want;
    // gtest prints a parameter through PrintTo in its failure output, and this prints only the
    // row's name.
    friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }
};

// Each row changes one thing from the first, so the difference from row one shows what it removes.
// The player's ship loses think and speech, dying and platform ships lose speed and bank, dying
// ships add death at the end, stop drops think, steer, speed, bank and move, and nomove keeps
// think but drops steer, speed, bank and move.
const PhaseCase kPhases[] = {
    {"a computer ship runs every phase in order",
     true,
     false,
     TPlatform_Type::None,
     false,
     false,
     {"regenerate", "smoke", "warp", "think", "autofire", "steer", "speed", "bank", "move", "speech",
      "collision"}},
    {"the player's ship neither thinks nor speaks",
     false,
     false,
     TPlatform_Type::None,
     false,
     false,
     {"regenerate", "smoke", "warp", "autofire", "steer", "speed", "bank", "move", "collision"}},
    {"a dying ship drifts: no speed control or banking, and it runs its death sequence",
     true,
     true,
     TPlatform_Type::None,
     false,
     false,
     {"regenerate", "smoke", "warp", "think", "autofire", "steer", "move", "speech", "collision", "death"}},
    {"a platform neither controls its speed nor banks",
     true,
     false,
     TPlatform_Type::Rotating,
     false,
     false,
     {"regenerate", "smoke", "warp", "think", "autofire", "steer", "move", "speech", "collision"}},
    {"stop keeps computer ships from thinking and moving",
     true,
     false,
     TPlatform_Type::None,
     true,
     false,
     {"regenerate", "smoke", "warp", "autofire", "speech", "collision"}},
    {"nomove keeps computer ships still but thinking",
     true,
     false,
     TPlatform_Type::None,
     false,
     true,
     {"regenerate", "smoke", "warp", "think", "autofire", "speech", "collision"}},
    {"the player's ship flies whatever the switches",
     false,
     false,
     TPlatform_Type::None,
     true,
     true,
     {"regenerate", "smoke", "warp", "autofire", "steer", "speed", "bank", "move", "collision"}},
};

class ShipPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(ShipPhases, RunInTheirFixedOrder) {
    const PhaseCase& c = GetParam();
    Recording_Services services;
    DebugSwitches switches;
    switches.stop = c.stop;
    switches.nomove = c.nomove;
    TSpace_Object_List list;
    // The ship gets the switches through the list, so the switches set above reach it once it is
    // added.
    list.Set_Debug_Switches(&switches);
    TShip_Component_List registry;
    auto owned = std::make_unique<TShip>(registry);
    TShip& ship = *owned;
    ship.Set_Services(services.services);
    // With the accumulator at zero, the single 20 ms update below gathers exactly enough for one
    // step.
    ship.Set_Step_Accumulator(0);
    ship.identity.computer_controlled = c.computer;
    ship.identity.platform_type = c.platform;
    ship.destruction.dying = c.dying;
    // A fresh proximity timer keeps the five-second report out of this step.
    ship.pilot.proximity_timer = 0;
    list.Add(std::move(owned));
    list.Update_All(20);
    // Whole-vector equality fails on any extra, missing or reordered phase.
    EXPECT_EQ(services.calls, c.want) << c.name;
}

// Row_Name is passed as the suite's name generator, giving each instantiated test its name.
INSTANTIATE_TEST_SUITE_P(Step, ShipPhases, ::testing::ValuesIn(kPhases), Row_Name());

TEST(ShipStep, AShipStepsOnceItHasGatheredTwentyMillisecondsAndUsesTheFrameTime) {
    Recording_Services services;
    Test_Ship t;
    t.ship.Set_Services(services.services);
    // Position 7 is the light weapon slot of the test layout.
    const uint16_t gun = t.Put(Weapon("Gun", 1000, 0), 7);
    (void)gun;
    t.ship.Inventory().Set_Entry_Reload(1, 100);
    t.ship.Recalculate();
    t.ship.defence.energy = 5;
    // 10 ms is below the 20 needed, so no step runs and the reload stays at 100.
    t.ship.Update(10);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(t.ship.Inventory().Entry_Reload(1), 100);
    // The total reaches 20 and one step runs, but the reload is cut by this frame's 10 ms, so 100
    // becomes 90.
    t.ship.Update(10);
    EXPECT_FALSE(services.calls.empty());
    EXPECT_EQ(t.ship.Inventory().Entry_Reload(1), 90);  // the frame's 10 ms, not the 20 gathered
    EXPECT_EQ(t.ship.Step_Accumulator(), 0);
    // A long frame gives one step; the time beyond it is dropped.
    t.ship.Update(75);
    // The 75 ms frame runs one step that takes 75 off the reload (90 becomes 15), and the
    // accumulator goes back to 0 instead of keeping 55.
    EXPECT_EQ(t.ship.Inventory().Entry_Reload(1), 15);
    EXPECT_EQ(t.ship.Step_Accumulator(), 0);
}

TEST(ShipStep, SpeedSlowingAndTheLaunchTimerRunDownWithTheTimeRate) {
    TSpace_Object_List list;
    // The rate is one less than the multiplier, so 7 means eight times normal speed.
    list.Set_Time_Rate(7);  // eight times normal
    TShip_Component_List registry;
    auto owned = std::make_unique<TShip>(registry);
    TShip& ship = *owned;
    ship.Set_Step_Accumulator(0);
    ship.defence.speed_slow = 1.0;
    ship.craft.is_launched_fighter = true;
    ship.craft.launch_timer = 3000;
    ship.flight.speed = 0.5;
    ship.flight.heading = -1.0;
    ship.identity.computer_controlled = true;
    list.Add(std::move(owned));
    // A launched fighter whose launch timer is still running cannot be hit.
    EXPECT_FALSE(ship.Can_Be_Hit());
    list.Update_All(20);
    // Slowing falls by 0.02 per step times 8, so 1.0 becomes 0.84.
    EXPECT_NEAR(ship.defence.speed_slow, 1.0 - 0.02 * 8, 1e-12);
    EXPECT_EQ(ship.craft.launch_timer, 2980);  // real milliseconds
    // A heading of -1 is wrapped into the range 0 to 2π, giving 2π - 1.
    EXPECT_NEAR(ship.flight.heading, 6.28318530717958647692 - 1.0, 1e-12);
    const TVector v = ship.Get_Velocity();
    // Velocity points along (-sin h, cos h) with a length of 0.5 times 8, which is 4.
    EXPECT_NEAR(v.x, -std::sin(ship.flight.heading) * 4.0, 1e-5);  // 0.5 per step x 8
    EXPECT_NEAR(v.y, std::cos(ship.flight.heading) * 4.0, 1e-5);
    ship.defence.speed_slow = 0.1;
    list.Update_All(20);
    // 0.1 minus 0.16 would be negative, so it is held at 0.
    EXPECT_EQ(ship.defence.speed_slow, 0.0);  // not below 0
    ship.craft.launch_timer = 5;
    // A timer of 5 minus 20 ms is held at 0, after which the fighter can be hit.
    list.Update_All(20);
    EXPECT_EQ(ship.craft.launch_timer, 0);
    EXPECT_TRUE(ship.Can_Be_Hit());
}

// The player sits at (500, 500) with beacons 50, 150 and 99.5 away; the report must include the
// nearer two and leave out the one at 150.
struct Proximity_World {
    Recording_Services services;
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip* player = nullptr;

    Proximity_World() {
        list.Setup_Map(1000, 1000);
        player = Add("Player", 500, 500, false);
        Add("Beacon", 550, 500, true);
        Add("Far Beacon", 650, 500, true);
        Add("Edge Beacon", 500, 599.5f, true);
        list.Rebuild_Grid();
    }
    TShip* Add(const std::string& name, float x, float y, bool computer) {
        auto ship = std::make_unique<TShip>(registry);
        ship->Set_Services(services.services);
        ship->Set_Name(name);
        ship->Set_Position(x, y, 0);
        ship->Set_Radius(2);
        ship->Set_Step_Accumulator(0);
        ship->identity.computer_controlled = computer;
        // Every ship starts its proximity timer at zero, so only the player's timer, set by each
        // test, is near its report.
        ship->pilot.proximity_timer = 0;
        TShip* raw = ship.get();
        list.Add(std::move(ship));
        return raw;
    }
};

TEST(ShipStep, ThePlayersShipReportsWhatIsWithinRangeEveryFiveSeconds) {
    Proximity_World w;
    w.player->pilot.proximity_timer = 4980;
    // The ships have gathered 19 ms, which is not enough for a step, so the player's timer does
    // not advance.
    w.list.Update_All(19);  // no step yet
    EXPECT_TRUE(w.services.in_range.empty());
    // 19 + 20 ms gathered runs one step, and the frame's 20 ms takes the timer from 4980 to 5000.
    w.list.Update_All(20);  // 4980 + 20: reports
    // The edge beacon at 99.5 is reported as 99, so the distance is cut down, not rounded up to
    // 100; the order follows the order the ships were added.
    const std::vector<std::pair<std::string, int32_t>> want{{"Beacon", 50}, {"Edge Beacon", 99}};
    EXPECT_EQ(w.services.in_range, want);
    EXPECT_EQ(w.player->pilot.proximity_timer, 0);
    w.list.Update_All(20);
    // After the reset, one more 20 ms step leaves the timer far from five seconds, so nothing is
    // added.
    EXPECT_EQ(w.services.in_range.size(), 2u);  // the next report is five seconds away
}

TEST(ShipStep, ADyingPlayerShipReportsNothing) {
    Proximity_World w;
    w.player->destruction.dying = true;
    // 4999 + 20 passes five seconds, so only the dying state keeps the report back.
    w.player->pilot.proximity_timer = 4999;
    w.list.Update_All(20);
    EXPECT_TRUE(w.services.in_range.empty());
}

// A carrier at (100, 100) with one fighter under a return order on the same row; the carrier lists
// the fighter in fighters_out, which the landing checks look for.
struct Carrier_World {
    Recording_Services services;
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip* carrier = nullptr;
    TShip* fighter = nullptr;

    explicit Carrier_World(float fighter_x) {
        auto c = std::make_unique<TShip>(registry);
        c->Set_Position(100, 100, 0);
        c->Set_Radius(10);
        c->identity.computer_controlled = true;
        // The carrier has no services, and this deep negative accumulator keeps it from gathering
        // the 20 ms a step needs.
        c->Set_Step_Accumulator(-1000000);  // the carrier itself does not step here
        carrier = c.get();
        const uint16_t carrier_id = list.Add(std::move(c));
        auto f = std::make_unique<TShip>(registry);
        f->Set_Services(services.services);
        f->Set_Position(fighter_x, 100, 0);
        f->Set_Radius(2);
        f->identity.computer_controlled = true;
        f->identity.vehicle_type = TSpace_Object_Type::Fighter;
        f->craft.is_launched_fighter = true;
        f->craft.carrier_id = carrier_id;
        f->craft.fighter_order = kFighter_Order_Return;
        f->Set_Step_Accumulator(0);
        fighter = f.get();
        const uint16_t fighter_id = list.Add(std::move(f));
        carrier->craft.fighters_out = {fighter_id};
    }
};

TEST(ShipStep, AReturningFighterLandsWithinTwiceItsRadius) {
    // The fighter is 3 from the carrier's centre, which is below 4, twice its radius of 2.
    Carrier_World w(103);  // 3 from the carrier, inside 2 x 2
    w.list.Update_All(20);
    EXPECT_EQ(w.services.recovered, std::vector<uint16_t>{w.fighter->Get_Id()});
    // Landing straight away does not also put the fighter in the recall queue.
    EXPECT_TRUE(w.carrier->craft.fighters_recalled.empty());
    // The carrier's position is copied to the fighter during the landing check.
    EXPECT_EQ(w.fighter->craft.carrier_position.x, 100.0f);
}

TEST(ShipStep, AReturningFighterAsksToLandOnceWithinTwentyFive) {
    // The fighter is 20 away, past 4 but inside 25, and the recorded move call leaves it where it
    // is.
    Carrier_World w(120);
    w.list.Update_All(20);
    // A second step must not add the fighter to the queue again.
    w.list.Update_All(20);
    EXPECT_TRUE(w.services.recovered.empty());
    EXPECT_EQ(w.carrier->craft.fighters_recalled, std::vector<uint16_t>{w.fighter->Get_Id()});
}

TEST(ShipStep, ADyingFighterNeitherLandsNorJoinsTheQueue) {
    for (float x : {103.0f, 120.0f}) {
        Carrier_World w(x);
        w.fighter->destruction.dying = true;
        w.list.Update_All(20);
        EXPECT_TRUE(w.services.recovered.empty()) << x;
        EXPECT_TRUE(w.carrier->craft.fighters_recalled.empty()) << x;
        // carrier_position keeps its zero x, so the dying check comes before the carrier lookup.
        EXPECT_EQ(w.fighter->craft.carrier_position.x, 0.0f) << x;  // not even looked up
    }
}

TEST(ShipStep, AFighterFarFromItsCarrierOrWithoutOneDoesNothing) {
    // 100 away is past 25, so neither landing nor queueing happens.
    Carrier_World w(200);
    w.list.Update_All(20);
    EXPECT_TRUE(w.services.recovered.empty());
    EXPECT_TRUE(w.carrier->craft.fighters_recalled.empty());
    // No ship has id 999, so even at 3 away the fighter finds no carrier.
    w.fighter->craft.carrier_id = 999;
    w.fighter->Set_Position(103, 100, 0);
    w.list.Update_All(20);
    EXPECT_TRUE(w.services.recovered.empty());
}

TEST(ShipStep, AFighterWhoseCarrierNoLongerListsItDoesNotLandThere) {
    // The carrier id may be stale: the ship now holding it does not know the fighter.
    for (float x : {103.0f, 120.0f}) {
        Carrier_World w(x);
        // The carrier keeps its id but no longer lists the fighter.
        w.carrier->craft.fighters_out.clear();
        w.list.Update_All(20);
        EXPECT_TRUE(w.services.recovered.empty()) << x;
        EXPECT_TRUE(w.carrier->craft.fighters_recalled.empty()) << x;
    }
}

TEST(ShipStep, TheEngineSoundStartsOnTheFirstStepFollowsTheShipAndStopsWithIt) {
    Recording_Services services;
    {
        TShip_Component_List registry;
        TShip ship(registry);
        ship.Set_Services(services.services);
        ship.Set_Step_Accumulator(0);
        ship.identity.engine_sound = "Engine Turbine.wav";
        // The first step starts the engine sound as a looping 3D sound.
        ship.Update(20);
        // The position has not changed, so this step makes no move call.
        ship.Update(20);
        ship.Set_Position(5, 0, 0);
        // After the ship is moved, the step reports the new position to the sound.
        ship.Update(20);
        Calls sounds;
        for (const std::string& call : services.calls) {
            // Keeps the calls containing "ound" (sound moves, sound stops) and those starting with
            // "loop".
            if (call.find("ound") != std::string::npos || call.rfind("loop", 0) == 0) {
                sounds.push_back(call);
            }
        }
        EXPECT_EQ(sounds, (Calls{"loop Engine Turbine.wav", "sound moves"}));
        // Clearing here leaves only what the ship's destructor records when the scope closes.
        services.calls.clear();
    }
    // services is declared outside the block, so it outlives the ship and records the stop made
    // when the ship is destroyed.
    EXPECT_EQ(services.calls, Calls{"sound stops"});
}

TEST(ShipStep, AnswersTheObjectListsQuestions) {
    TShip_Component_List registry;
    TShip ship(registry);
    EXPECT_EQ(ship.Get_Kind(), kKind_Ship);
    EXPECT_EQ(ship.Get_Type(), TSpace_Object_Type::Ship);
    EXPECT_TRUE(ship.Draw_Sorted());
    ship.identity.vehicle_type = TSpace_Object_Type::Base;
    EXPECT_EQ(ship.Get_Type(), TSpace_Object_Type::Base);

    ship.pilot.current_target_id = 7;
    ship.pilot.selected_target_id = 9;
    // The player's ship answers with its selected target.
    EXPECT_EQ(ship.Get_Target_Id(), 9);
    ship.identity.computer_controlled = true;
    // A computer ship answers with its current target.
    EXPECT_EQ(ship.Get_Target_Id(), 7);

    ship.Set_Destination(10, 20);
    EXPECT_EQ(ship.flight.destination_x, 10);
    ship.destruction.dying = true;
    // A dying ship ignores new destinations, so y stays 20.
    ship.Set_Destination(30, 40);
    EXPECT_EQ(ship.flight.destination_y, 20);

    ship.pilot.group_id = 12;
    ship.identity.event_name = "Corona Regent";
    ship.craft.fighters_out = {4, 5};
    EXPECT_EQ(ship.Ship_Number(), 12);
    EXPECT_EQ(ship.Event_Name(), "Corona Regent");
    EXPECT_TRUE(ship.Has_Fighter_Out(5));
    EXPECT_FALSE(ship.Has_Fighter_Out(6));
    ship.craft.carrier_id = 3;
    // The carrier id reads as 0 unless the ship is a launched fighter.
    EXPECT_EQ(ship.Carrier_Id(), 0);  // not a launched fighter
    ship.craft.is_launched_fighter = true;
    EXPECT_EQ(ship.Carrier_Id(), 3);
}

TEST(ShipStep, LoadingVisualsLooksUpTheGlowAndLightsAndSaysWhenTheGlowIsMissing) {
    Recording_Services services;
    TShip_Component_List registry;
    TShip ship(registry);
    ship.Set_Services(services.services);
    // Without the glow flag, nothing is looked up and no message is shown.
    ship.Load_Visual("kite.x", "", false, "");
    EXPECT_TRUE(services.messages.empty());
    // The lookup returns 0 here, and the ship shows an error naming the standard glow effect.
    ship.Load_Visual("kite.x", "", true, "");
    EXPECT_EQ(services.messages,
              std::vector<std::string>{"Error: Unable to find Engine Glow Effect \"Engine Glow Standard\"."});
    services.messages.clear();
    services.effect_number = 3;
    ship.Load_Visual("kite.x", "", true, "");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(ship.visuals.engine_glow_effect_id, 3);
    // The fake returns the same number for every lookup, so the glow and the red light both get 3.
    EXPECT_EQ(ship.visuals.red_light_effect_id, 3);
}

TEST(ShipStep, HideshipHidesOnlyThePlayersOwnShipsParts) {
    DebugSwitches switches;
    switches.hideship = true;
    TSpace_Object_List list;
    list.Set_Debug_Switches(&switches);
    TShip_Component_List registry;
    auto player = std::make_unique<TShip>(registry);
    TShip* raw = player.get();
    list.Add(std::move(player));
    auto other = std::make_unique<TShip>(registry);
    other->identity.computer_controlled = true;
    TShip* computer = other.get();
    list.Add(std::move(other));
    // Only the player's ship, which is not computer controlled, hides its parts.
    EXPECT_FALSE(raw->Has_Parts());
    EXPECT_TRUE(computer->Has_Parts());
    switches.hideship = false;
    // The switch is read each time, so clearing it shows the parts again without adding the ship
    // once more.
    EXPECT_TRUE(raw->Has_Parts());
}

TEST(ShipStep, HitsAndShieldQuestionsGoToTheDamageService) {
    Recording_Services services;
    TShip_Component_List registry;
    TShip ship(registry);
    ship.Set_Services(services.services);
    ship.Take_Hit(4, 1, TVector{1, 2, 0}, 30);
    EXPECT_EQ(services.calls, Calls{"hit"});
    // The fake answers with the point's x, so 7 shows that the value came from the damage service.
    EXPECT_EQ(ship.Shield_Toward(TVector{7, 0, 0}), 7.0);
    TShip_Component_List other_registry;
    // A ship with no services set answers 0.
    EXPECT_EQ(TShip(other_registry).Shield_Toward(TVector{7, 0, 0}), 0.0);  // no damage service: none
}

}  // namespace
