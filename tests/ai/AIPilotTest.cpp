/*
 * Exercises the ship pilot's navigation, collision reflex and think schedule against a small
 * script of three AI types, each with one state that fits any distance in the arena. Every test
 * builds an Arena_Kit, which loads that script, puts the pilot and a Recording_Weapons into the
 * ship services, and places ships in a 1000 by 1000 object list. The test then calls Navigate,
 * Collision_Avoidance, Avoid_Collisions, Computer_Think or a ship's Update on one ship. It checks
 * the AI type name, destination, avoidance point or weapon call counts that are left behind.
 * Collision tests rebuild the list's grid after placing objects and before the reflex looks.
 */
#include "ai/AI_Mind.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// Title line, start marker and the two lines the loader passes over unread, shared by every script
// text built here.
const std::string kHead = "AI pilot test script\n*BEGIN*\n// skipped\n// skipped\n";

// Builds the text of one AI type record: one state of the named movement, lasting exactly 5000,
// with no patterns. The hurt fields are written only when hurt is given. ("Hunter", "Chase",
// "Runner", 40) adds "Hurt AI Name := Runner" and "Hurt Below Percent := 40", while ("Idler",
// "Wait") writes neither.
std::string One_State_Type(const char* name, const char* movement, const char* hurt = nullptr,
                           int hurt_percent = 0) {
    std::string text = std::string("\nAI Name := ") + name + "\n";
    if (hurt != nullptr) {
        text += std::string("Hurt AI Name := ") + hurt +
                "\nHurt Below Percent := " + std::to_string(hurt_percent) + "\n";
    }
    // A distance band of 0 to 999999 covers every distance in the 1000 by 1000 arena, so the one
    // state is the only choice wherever the target is.
    return text + "Number Of Possible States := 1\nState 1 Name := " + movement +
           "\nState 1 Chance := 1\nState 1 Min Time := 5000\nState 1 Max Time := 5000\n"
           "State 1 Min Distance := 0\nState 1 Max Distance := 999999\nState 1 Number Of Used Patterns := "
           "0\n";
}

// Hunters chase, idlers wait, runners evade; a hunter below 40 % runs.
const std::string kScript = kHead + "Number Of Patterns := 0\n" +
                            One_State_Type("Hunter", "Chase", "Runner", 40) +
                            One_State_Type("Idler", "Wait") + One_State_Type("Runner", "Evade");

// Loads kScript at map scale 1 through the loader's text entry. A load error fails the calling
// test, but the script is still returned. The streamed front() is evaluated only when the
// expectation fails, that is, only when the error list is not empty.
TAI_Script Load_Script() {
    TAI_Script script;
    TAI_Script_File_Loader loader("pilot.txt", script, 1.0);
    loader.Load_Text(kScript);
    EXPECT_TRUE(loader.Errors().empty()) << loader.Errors().front();
    return script;
}

// Weapons that only record what the pilot asked of them.
struct Recording_Weapons final : IShip_Weapons {
    // Call counts of the computer-controlled weapon actions; tests compare them with the number of
    // steps and thinks they ran.
    int choose = 0, fire = 0, mines = 0, launch = 0;
    std::vector<uint16_t> orders;
    // Runs inside Choose_Targets, so a test can set the ship's target at the moment the pilot asks
    // for targets, as the minelayer test does with its near and far ships.
    std::function<void(TShip&)> on_choose;
    // These overrides do nothing, so only the counted calls and the recorded orders can show up in
    // a test.
    void Autofire(TShip&) override {}
    void Recover_Fighter(TShip&, uint16_t) override {}
    bool Use_Item(TShip&, uint16_t, int32_t) override { return false; }
    void Choose_Targets(TShip& ship) override {
        ++choose;
        if (on_choose) {
            on_choose(ship);
        }
    }
    void Computer_Fire(TShip&) override { ++fire; }
    void Computer_Lay_Mines(TShip&, int32_t) override { ++mines; }
    void Computer_Launch_Fighters(TShip&, int32_t) override { ++launch; }
    void Order_Fighters(TShip&, uint16_t order) override { orders.push_back(order); }
};

// An object of another kind, for ids that went stale.
class Rock final : public TSpace_Object {
public:
    uint8_t Get_Kind() const override { return kKind_Asteroid; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Asteroid; }
};

// A 1000 x 1000 system with a pilot and ships that use it.
struct Arena_Kit {
    TShip_Component_List registry;
    TAI_Script script = Load_Script();
    TRandom_Generator random{42};
    // Members are built in declaration order, so script and random are ready before the pilot is
    // constructed from them; declaring pilot above them would hand it unbuilt members.
    TAI_Ship_Pilot pilot{script, random};
    Recording_Weapons weapons;
    TShip_Services services = Ship_Services_With_Nulls();
    TSpace_Object_List list;

    // Ship passes these services to every ship it makes, so they point at this kit's pilot and
    // weapons before any ship exists.
    Arena_Kit() {
        services.pilot = &pilot;
        services.weapons = &weapons;
        list.Setup_Map(1000, 1000);
    }

    // Every ship made here is computer controlled and has a mind sized to the arena and a response
    // range of 60. It flies Hunter toward targets within that range and Idler otherwise. The
    // reference is taken before the unique_ptr moves into the list. It stays valid because moving
    // the pointer does not move the ship it owns.
    TShip& Ship(double x, double y, double radius = 10) {
        auto ship = std::make_unique<TShip>(registry);
        ship->Set_Services(services);
        ship->identity.computer_controlled = true;
        ship->pilot.mind = TAI_Mind(1000, 1000);
        ship->pilot.response_range = 60;
        ship->pilot.ai_script_within = "Hunter";
        ship->pilot.ai_script_outside = "Idler";
        ship->Set_Radius(radius);
        ship->Set_Position(static_cast<float>(x), static_cast<float>(y), 0);
        TShip& ref = *ship;
        list.Add(std::move(ship));
        return ref;
    }
};

// Only destination_x is checked; a ship with no destination holds kNo_Destination there.
bool Has_Destination(const TShip& ship) {
    return ship.flight.destination_x != kNo_Destination;
}

// --- Navigation: which AI type the situation calls for, and where the ship goes ---

struct Situation {
    const char* name;
    // Sets up the ship at (500, 500) and its surroundings.
    std::function<void(Arena_Kit&, TShip&)> setup;
    const char* want_ai;  // the AI type in use afterwards; nullptr when the script was not asked
    // Where the ship is sent afterwards; std::nullopt when Navigate leaves no destination.
    std::optional<TMap_Point> want_destination;
    // Lets gtest print a row by its name.
    friend void PrintTo(const Situation& c, std::ostream* os) { *os << c.name; }
};

// Rows for the Navigate test, with the ship at (500, 500) and a response range of 60. A target at
// (540, 530) is 50 away and makes the ship a Hunter. One at (590, 500) is 90 away and leaves it an
// Idler.
const Situation kSituations[] = {
    {"no target: the script for outside the response range", [](Arena_Kit&, TShip&) {}, "Idler",
     std::nullopt},
    {"a target within the response range is chased",
     [](Arena_Kit& k, TShip& s) { s.pilot.current_target_id = k.Ship(540, 530).Get_Id(); }, "Hunter",
     TMap_Point{540, 530}},
    {"a target beyond the response range leaves the ship idle",
     [](Arena_Kit& k, TShip& s) { s.pilot.current_target_id = k.Ship(590, 500).Get_Id(); }, "Idler",
     std::nullopt},
    {"a hunted group's target is chased however far",
     [](Arena_Kit& k, TShip& s) {
         s.pilot.current_target_id = k.Ship(900, 500).Get_Id();
         // Being hunted by group puts a target 400 away under the Hunter script, far beyond the
         // response range of 60.
         s.pilot.hunted_group_id = 2;
     },
     "Hunter", TMap_Point{900, 500}},
    {"a hurt ship runs from a near target",
     [](Arena_Kit& k, TShip& s) {
         s.pilot.current_target_id = k.Ship(540, 530).Get_Id();
         s.defence.internal_maximum = 100;
         // 39 of 100 internal points is 39 %, below Hunter's 40 %, so the Runner type takes over.
         s.defence.internal = 39;
     },
     "Runner", TMap_Point{450, 450}},
    {"a ship at its hurt percentage still fights",
     [](Arena_Kit& k, TShip& s) {
         s.pilot.current_target_id = k.Ship(540, 530).Get_Id();
         s.defence.crew_maximum = 10;
         // 4 of 10 crew is exactly 40 %, not below it, so the ship stays a Hunter.
         s.defence.crew = 4;
     },
     "Hunter", TMap_Point{540, 530}},
    {"a stale target id that now names a rock counts as no target",
     [](Arena_Kit& k, TShip& s) {
         auto rock = std::make_unique<Rock>();
         rock->Set_Position(520, 500, 0);
         // The id Add returns for the rock becomes the target id. The rock lies only 20 away,
         // inside the response range, yet the ship stays an Idler.
         s.pilot.current_target_id = k.list.Add(std::move(rock));
     },
     "Idler", std::nullopt},
    {"a followed ship farther than the follow distance is closed on, to a station clear of its hull",
     [](Arena_Kit& k, TShip& s) {
         s.pilot.follow_target_id = k.Ship(700, 500).Get_Id();
         // The followed ship is 200 away, beyond the follow distance of 80. No AI type is asked
         // for, so ai_name stays empty.
         s.pilot.follow_distance = 80;
     },
     // Three quarters of the follow distance from the followed ship, on the follower's side.
     nullptr, TMap_Point{640, 500}},
    {"a follow distance shorter than the two hulls keeps station 20 clear of them",
     [](Arena_Kit& k, TShip& s) {
         s.pilot.follow_target_id = k.Ship(500, 700).Get_Id();
         // Two hulls of radius 10 plus 20 clear put the station 40 short of the followed ship at
         // (500, 700), giving (500, 660), although the follow distance is only 12.
         s.pilot.follow_distance = 12;
     },
     nullptr, TMap_Point{500, 660}},
    {"a followed ship within the follow distance leaves it to the script",
     [](Arena_Kit& k, TShip& s) {
         s.pilot.follow_target_id = k.Ship(550, 500).Get_Id();
         // Only 50 away, within the follow distance of 80, so following sets no destination and
         // the Idler script decides.
         s.pilot.follow_distance = 80;
     },
     "Idler", std::nullopt},
    {"a fighter told to attack its carrier's target uses the near script however far it is",
     [](Arena_Kit& k, TShip& s) {
         TShip& carrier = k.Ship(400, 400);
         // The carrier lists this fighter in fighters_out. The next row leaves that list empty,
         // and there the fighter is on its own.
         carrier.craft.fighters_out = {s.Get_Id()};
         s.craft = TShip_Craft{};
         s.craft.is_launched_fighter = true;
         s.craft.carrier_id = carrier.Get_Id();
         s.craft.fighter_order = kFighter_Order_Attack_My_Target;
         // The target is 100 away, beyond the response range, but the attack order still brings
         // the Hunter script.
         s.pilot.current_target_id = k.Ship(600, 500).Get_Id();
     },
     "Hunter", TMap_Point{600, 500}},
    {"a fighter whose carrier does not count it any more is on its own",
     [](Arena_Kit& k, TShip& s) {
         TShip& carrier = k.Ship(400, 400);
         s.craft.is_launched_fighter = true;
         s.craft.carrier_id = carrier.Get_Id();
         s.craft.fighter_order = kFighter_Order_Form_Up;
         // With the carrier's fighters_out empty, the form-up order is not followed, and the
         // target 100 away leaves an Idler.
         s.pilot.current_target_id = k.Ship(600, 500).Get_Id();
     },
     "Idler", std::nullopt},
    {"a returning fighter first in the queue flies to its carrier",
     [](Arena_Kit& k, TShip& s) {
         TShip& carrier = k.Ship(400, 400);
         carrier.craft.fighters_out = {s.Get_Id()};
         s.craft.is_launched_fighter = true;
         s.craft.carrier_id = carrier.Get_Id();
         // Alone in fighters_out and with no recall queue set, the fighter is sent straight to its
         // carrier at (400, 400).
         s.craft.fighter_order = kFighter_Order_Return;
     },
     nullptr, TMap_Point{400, 400}},
    {"a returning fighter third in the queue waits 60 behind its carrier",
     [](Arena_Kit& k, TShip& s) {
         TShip& carrier = k.Ship(400, 400);  // heading 0: nose toward +y, so behind is -y
         carrier.craft.fighters_out = {s.Get_Id(), 998, 999};
         // fighters_recalled gives the queue order: 998 and 999 come first, making this fighter
         // third.
         carrier.craft.fighters_recalled = {998, 999, s.Get_Id()};
         s.craft.is_launched_fighter = true;
         s.craft.carrier_id = carrier.Get_Id();
         s.craft.fighter_order = kFighter_Order_Return;
     },
     nullptr, TMap_Point{400, 340}},
    {"a returning fighter whose carrier is gone is left to its script",
     [](Arena_Kit&, TShip& s) {
         s.craft.is_launched_fighter = true;
         // No object has id 777, so neither a carrier nor a followed ship is found, and the Idler
         // script decides.
         s.craft.carrier_id = 777;
         s.craft.fighter_order = kFighter_Order_Return;
         s.pilot.follow_target_id = 777;
     },
     "Idler", std::nullopt},
};

class Navigate : public ::testing::TestWithParam<Situation> {};

// Each row gets a fresh kit and a ship at (500, 500). setup adds what surrounds it, then a single
// Navigate call settles the AI type and destination.
TEST_P(Navigate, ChoosesTheAITypeAndDestinationTheSituationCallsFor) {
    const Situation& c = GetParam();
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    c.setup(kit, ship);
    kit.pilot.Navigate(ship);
    if (c.want_ai != nullptr) {
        EXPECT_EQ(ship.pilot.mind.ai_name, c.want_ai) << c.name;
    } else {
        // A row without want_ai expects the name to stay empty, since the script was not
        // consulted.
        EXPECT_EQ(ship.pilot.mind.ai_name, "") << c.name;
    }
    // ASSERT ends the row here, so destination fields are never compared when a destination was
    // set but not expected, or the reverse.
    ASSERT_EQ(Has_Destination(ship), c.want_destination.has_value()) << c.name;
    if (c.want_destination) {
        EXPECT_NEAR(ship.flight.destination_x, c.want_destination->x, 1e-9) << c.name;
        EXPECT_NEAR(ship.flight.destination_y, c.want_destination->y, 1e-9) << c.name;
    }
}
// Row_Name is passed as the name generator, naming each instantiated row.
INSTANTIATE_TEST_SUITE_P(AIPilot, Navigate, ::testing::ValuesIn(kSituations), Row_Name());

TEST(AIPilot, FightersFormUpFiftyFromTheirCarrier_LeftAheadAndRightByTheirPlace) {
    Arena_Kit kit;
    TShip& carrier = kit.Ship(500, 500);
    // Heading pi/2 gives a nose of (-sin, cos) = (-1, 0).
    carrier.flight.heading = std::numbers::pi / 2;  // nose toward -x
    std::vector<TShip*> fighters;
    for (int i = 0; i < 3; ++i) {
        // The fighters start far off and apart, at x = 100, 120 and 140. Their place in
        // fighters_out, not their position, sets their station.
        TShip& f = kit.Ship(100 + 20 * i, 100);
        f.craft.is_launched_fighter = true;
        f.craft.carrier_id = carrier.Get_Id();
        f.craft.fighter_order = kFighter_Order_Form_Up;
        carrier.craft.fighters_out.push_back(f.Get_Id());
        fighters.push_back(&f);
    }
    // Nose toward -x: ahead is (450, 500); 25 degrees to the left of the nose turns toward -y.
    const double s = 50 * std::sin(25 * std::numbers::pi / 180);
    // s ≈ 21.13 and c ≈ 45.32. The first and third fighters sit 50 from the carrier at 25 degrees
    // either side of the nose; the second sits straight ahead.
    const double c = 50 * std::cos(25 * std::numbers::pi / 180);
    const TMap_Point want[3] = {{500 - c, 500 - s}, {450, 500}, {500 - c, 500 + s}};
    for (int i = 0; i < 3; ++i) {
        kit.pilot.Navigate(*fighters[i]);
        EXPECT_NEAR(fighters[i]->flight.destination_x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(fighters[i]->flight.destination_y, want[i].y, 1e-4) << i;
    }
}

TEST(AIPilot, APatrolOnASystemCircuitHeadsForACornerAndPicksTheNextOnceThere) {
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    ship.pilot.patrol_pattern = "system circuit";
    // Copying the generator before Navigate lets the test make the same draw the pilot makes next,
    // and so know which corner comes out.
    TRandom_Generator copy = kit.random;
    const int32_t corner = Random_Range(1, 4, copy);
    // Corners 50 in from each edge of the 1000 by 1000 arena, in the order a draw of 1 to 4 picks
    // them.
    const TMap_Point corners[4] = {{50, 50}, {950, 50}, {50, 950}, {950, 950}};
    kit.pilot.Navigate(ship);
    EXPECT_EQ(ship.flight.destination_x, corners[corner - 1].x);
    EXPECT_EQ(ship.flight.destination_y, corners[corner - 1].y);
    EXPECT_EQ(ship.pilot.mind.ai_name, "");  // no target near: the patrol flies, not the script
    // Within 80 of the corner it is dropped and the next is drawn in the same think.
    ship.Set_Position(static_cast<float>(corners[corner - 1].x + 50),
                      static_cast<float>(corners[corner - 1].y + 60), 0);
    // From the new position the corner is hypot(50, 60) ≈ 78.1 away, under 80. The copy's next
    // draw matches the pilot's, as long as the pilot draws nothing else in between.
    const int32_t next = Random_Range(1, 4, copy);
    kit.pilot.Navigate(ship);
    EXPECT_EQ(ship.flight.destination_x, corners[next - 1].x);
    EXPECT_EQ(ship.flight.destination_y, corners[next - 1].y);
}

TEST(AIPilot, SearchAndDestroyHasNoPatrolPointSoTheScriptFlies) {
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    ship.pilot.patrol_pattern = "search and destroy";
    kit.pilot.Navigate(ship);
    // The patrol point stays unset, and the script, with no target near, yields Idler.
    EXPECT_EQ(ship.pilot.patrol_x, kNo_Patrol_Point);
    EXPECT_EQ(ship.pilot.mind.ai_name, "Idler");
}

// --- The collision reflex ---

// A ship of radius 10 under way: heading h (its nose along (-sin h, cos h)), speed per step.
TShip& Under_Way(Arena_Kit& kit, double x, double y, double heading, double speed) {
    TShip& ship = kit.Ship(x, y);
    ship.flight.heading = heading;
    ship.flight.speed = speed;
    // 1.2 is the speed the reflex allows a ship backing away when nothing is closing.
    ship.flight.top_speed = 1.2;
    return ship;
}

// A body of a kind nothing steers, of radius 10.
class Body final : public TSpace_Object {
public:
    // Radius 10 matches the ships, so hull sums are 20 in every collision case.
    explicit Body(uint8_t kind) : kind_(kind) { Set_Radius(10); }
    uint8_t Get_Kind() const override { return kind_; }
    // Every Body reports the Asteroid type whatever its kind. The mine and smoke rows therefore
    // show the reflex telling bodies apart by kind.
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Asteroid; }

private:
    uint8_t kind_;
};

// Returns the id the list gives the body, which a test needs in order to kill it later.
uint16_t Add_Body(Arena_Kit& kit, uint8_t kind, float x, float y) {
    auto body = std::make_unique<Body>(kind);
    body->Set_Position(x, y, 0);
    return kit.list.Add(std::move(body));
}

TEST(CollisionReflex, ShipsMeetingHeadOnStopAndEachTurnToItsOwnRight) {
    Arena_Kit kit;
    TShip& north = Under_Way(kit, 500, 500, 0, 1);                // flying toward +y
    TShip& south = Under_Way(kit, 500, 560, std::numbers::pi, 1);  // toward -y, 60 ahead
    // The grid is rebuilt once both ships are placed; the reflex is asked only afterwards.
    kit.list.Rebuild_Grid();
    const std::optional<TCollision_Avoidance> a = Collision_Avoidance(north);
    const std::optional<TCollision_Avoidance> b = Collision_Avoidance(south);
    ASSERT_TRUE(a && b);
    // Each turns 56 degrees off its nose (on 1, aside 1.5), 60 out, toward its own right: so they
    // part on either side.
    const double aside = 60 * 1.5 / std::hypot(1.0, 1.5);
    // hypot(1, 1.5) ≈ 1.803, so aside ≈ 49.92 and on ≈ 33.28.
    const double on = 60 / std::hypot(1.0, 1.5);
    EXPECT_NEAR(a->point.x, 500 + aside, 1e-6);
    EXPECT_NEAR(a->point.y, 500 + on, 1e-6);
    // South's nose is (0, -1), so its right is -x and its forward is -y, mirroring north.
    EXPECT_NEAR(b->point.x, 500 - aside, 1e-6);
    EXPECT_NEAR(b->point.y, 560 - on, 1e-6);
    // The other is ahead and closing: both stop while they turn.
    EXPECT_EQ(a->speed, 0.0);
    EXPECT_EQ(b->speed, 0.0);
}

struct ClearWayCase {
    const char* name;
    std::function<void(Arena_Kit&, TShip&)> setup;  // around a ship at (500, 500) flying +y at 1
    friend void PrintTo(const ClearWayCase& c, std::ostream* os) { *os << c.name; }
};

// In no row does the other object need avoiding. A parallel ship 30 beside never closes. The ship
// at x = 540 comes no nearer than 40, against hulls summing 20. The head-on ship 100 ahead is
// still outside the look ahead. Mines, smoke, and a ship's own fighter or carrier are left out
// even at (505, 505), where the hulls overlap.
const ClearWayCase kClearWays[] = {
    {"nothing near", [](Arena_Kit&, TShip&) {}},
    {"a ship on a parallel course beside it", [](Arena_Kit& k, TShip&) { Under_Way(k, 530, 500, 0, 1); }},
    {"a ship passing 40 abeam", [](Arena_Kit& k, TShip&) { Under_Way(k, 540, 560, std::numbers::pi, 1); }},
    {"a ship that will meet it only beyond the look ahead",
     [](Arena_Kit& k, TShip&) { Under_Way(k, 500, 600, std::numbers::pi, 1); }},
    {"a mine ahead: mines are laid to be run into",
     [](Arena_Kit& k, TShip&) { Add_Body(k, kKind_Mine, 500, 530); }},
    {"a smoke puff ahead: nothing collides with it",
     [](Arena_Kit& k, TShip&) { Add_Body(k, kKind_Smoke, 500, 530); }},
    {"its own fighter alongside",
     [](Arena_Kit& k, TShip& s) {
         // At (505, 505) the fighter's hull overlaps its carrier's, yet the link set here leaves
         // it unavoided.
         TShip& fighter = Under_Way(k, 505, 505, 0, 1);
         fighter.craft.is_launched_fighter = true;
         fighter.craft.carrier_id = s.Get_Id();
         // Both sides of the link are set: the fighter names its carrier, and the carrier lists
         // the fighter.
         s.craft.fighters_out = {fighter.Get_Id()};
     }},
    {"its carrier alongside",
     [](Arena_Kit& k, TShip& s) {
         TShip& carrier = Under_Way(k, 505, 505, 0, 1);
         s.craft.is_launched_fighter = true;
         s.craft.carrier_id = carrier.Get_Id();
         carrier.craft.fighters_out = {s.Get_Id()};
     }},
};

class ClearWay : public ::testing::TestWithParam<ClearWayCase> {};

TEST_P(ClearWay, NeedsNoAvoiding) {
    const ClearWayCase& c = GetParam();
    Arena_Kit kit;
    TShip& ship = Under_Way(kit, 500, 500, 0, 1);
    c.setup(kit, ship);
    kit.list.Rebuild_Grid();
    EXPECT_FALSE(Collision_Avoidance(ship).has_value()) << c.name;
}
INSTANTIATE_TEST_SUITE_P(CollisionReflex, ClearWay, ::testing::ValuesIn(kClearWays), Row_Name());

TEST(CollisionReflex, AnAsteroidAheadIsPassedByStoppingAndTurning) {
    Arena_Kit kit;
    TShip& ship = Under_Way(kit, 500, 500, 0, 1);
    Add_Body(kit, kKind_Asteroid, 500, 530);
    kit.list.Rebuild_Grid();
    // The rock is 30 dead ahead, 10 beyond the hull sum of 20.
    const std::optional<TCollision_Avoidance> a = Collision_Avoidance(ship);
    ASSERT_TRUE(a);
    EXPECT_GT(a->point.x, 500);  // dead ahead: its right
    EXPECT_GT(a->point.y, 500);  // still forward
    EXPECT_EQ(a->speed, 0.0);
}

TEST(CollisionReflex, AShipAlreadyTooCloseBacksAwayAndMayMakeWay) {
    Arena_Kit kit;
    // Both ships are still and 15 apart. Hulls of 10 and 10 need 20, so they already overlap by 5.
    TShip& ship = Under_Way(kit, 500, 500, 0, 0);
    Under_Way(kit, 500, 515, 0, 0);  // 15 ahead, both still: hulls of 10 with no room between
    kit.list.Rebuild_Grid();
    const std::optional<TCollision_Avoidance> a = Collision_Avoidance(ship);
    ASSERT_TRUE(a);
    // Straight back and to its right, 60 out; nothing is closing, so it may speed up.
    EXPECT_NEAR(a->point.x, 500 + 60 / std::sqrt(2.0), 1e-6);
    // 60 at 45 degrees is 60 / sqrt(2) ≈ 42.43 on each axis: +x is its right and -y is backward.
    EXPECT_NEAR(a->point.y, 500 - 60 / std::sqrt(2.0), 1e-6);
    // 1.2 is the top speed Under_Way gives.
    EXPECT_EQ(a->speed, 1.2);
}

TEST(CollisionReflex, TheShipTurnsAsideAndTakesItsDestinationBackOnceClear) {
    Arena_Kit kit;
    TShip& ship = Under_Way(kit, 500, 500, 0, 1);
    // The destination the reflex should hand back once the way is clear.
    ship.Set_Destination(500, 900);
    const uint16_t rock = Add_Body(kit, kKind_Asteroid, 500, 530);
    kit.list.Rebuild_Grid();
    // The reflex looks every 60 ms of game time.
    Avoid_Collisions(ship, 40);
    // 40 ms is short of the 60 ms interval, so no look has happened yet; the next 20 ms reaches
    // 60.
    EXPECT_FALSE(ship.pilot.avoiding);
    Avoid_Collisions(ship, 20);
    ASSERT_TRUE(ship.pilot.avoiding);
    EXPECT_NE(ship.flight.destination_x, 500);
    // While avoiding, the ship holds a straight course with a speed of 0.
    EXPECT_TRUE(ship.flight.straight_course);
    EXPECT_EQ(ship.flight.straight_course_speed, 0.0);
    // A destination the pilot gives meanwhile is the one taken back.
    ship.Set_Destination(100, 100);
    // The destination set while avoiding is kept for later rather than flown.
    Avoid_Collisions(ship, 60);
    EXPECT_NE(ship.flight.destination_x, 100);
    kit.list.Kill(rock);
    // Kill and then Purge remove the rock, and the grid is rebuilt so the reflex no longer finds
    // it.
    kit.list.Purge();
    kit.list.Rebuild_Grid();
    Avoid_Collisions(ship, 60);
    EXPECT_FALSE(ship.pilot.avoiding);
    EXPECT_FALSE(ship.flight.straight_course);
    // The destination set during avoidance comes back, not the earlier (500, 900).
    EXPECT_EQ(ship.flight.destination_x, 100);
    EXPECT_EQ(ship.flight.destination_y, 100);
}

TEST(CollisionReflex, ThePilotRunsItEveryStepAfterItsThink) {
    Arena_Kit kit;
    TShip& ship = Under_Way(kit, 500, 500, 0, 1);
    Add_Body(kit, kKind_Asteroid, 500, 530);
    kit.list.Rebuild_Grid();
    // Three steps of 20 ms reach the reflex's 60 ms interval inside Computer_Think.
    for (int tick = 0; tick < 3; ++tick) {
        kit.pilot.Computer_Think(ship, 20);
    }
    EXPECT_TRUE(ship.pilot.avoiding);
    EXPECT_TRUE(ship.flight.straight_course);
}

// --- The think schedule ---

TEST(AIPilot, ThinksEveryThreeHundredMillisecondsAndFiresEveryStep) {
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    // From 0, the timer needs 300 ms to think, which is fifteen steps of 20.
    ship.pilot.think_timer = 0;
    for (int tick = 1; tick <= 14; ++tick) {
        kit.pilot.Computer_Think(ship, 20);
    }
    // 14 steps make 280 ms: no think yet, but Computer_Fire ran on each step.
    EXPECT_EQ(kit.weapons.choose, 0);
    EXPECT_EQ(kit.weapons.fire, 14);
    kit.pilot.Computer_Think(ship, 20);  // 300
    EXPECT_EQ(kit.weapons.choose, 1);
    EXPECT_EQ(ship.pilot.think_timer, 0);
    // With no target, the think asked the script and got Idler.
    EXPECT_EQ(ship.pilot.mind.ai_name, "Idler");
    // At eight times the speed a step is 160 ms of game time: a think every second step.
    kit.list.Set_Time_Rate(7);
    kit.pilot.Computer_Think(ship, 20);
    // 160 ms since the last think is under 300; the second fast step brings 320 and a think.
    EXPECT_EQ(kit.weapons.choose, 1);
    kit.pilot.Computer_Think(ship, 20);
    EXPECT_EQ(kit.weapons.choose, 2);
    EXPECT_EQ(kit.weapons.mines, 0);  // lays no mines, carries no fighters
    EXPECT_EQ(kit.weapons.launch, 0);
}

TEST(AIPilot, MinelayersLayAndCarriersLaunchAndOrderTheirFighters) {
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    ship.capabilities.lays_mines = true;
    ship.capabilities.fighter_capacity = 2;
    ship.craft.fighters_out = {kit.Ship(510, 500).Get_Id()};
    const uint16_t near = kit.Ship(600, 500).Get_Id();
    const uint16_t far = kit.Ship(621, 500).Get_Id();
    // At 299, the next 20 ms step crosses 300, so each Computer_Think here runs a think.
    ship.pilot.think_timer = 299;
    // The hook plants the target when the pilot chooses targets. near is 100 away and far is 121.
    kit.weapons.on_choose = [near](TShip& s) { s.pilot.current_target_id = near; };
    kit.pilot.Computer_Think(ship, 20);
    ship.pilot.think_timer = 299;
    kit.weapons.on_choose = [far](TShip& s) { s.pilot.current_target_id = far; };
    kit.pilot.Computer_Think(ship, 20);
    // One fighter order per think: attack for the near target, form up for the far one.
    EXPECT_EQ(kit.weapons.orders,
              (std::vector<uint16_t>{kFighter_Order_Attack_My_Target, kFighter_Order_Form_Up}));
    EXPECT_EQ(kit.weapons.mines, 2);
    // Each of the two thinks lays a mine and launches a fighter, with one fighter out of a
    // capacity of 2.
    EXPECT_EQ(kit.weapons.launch, 2);
    ship.craft.fighters_out.push_back(999);  // full
    kit.pilot.Computer_Think(ship, 20);
    EXPECT_EQ(kit.weapons.launch, 2);
}

TEST(AIPilot, ADyingShipDoesNotThink) {
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    // The timer is one step from a think, yet the dying ship neither thinks nor fires.
    ship.destruction.dying = true;
    ship.pilot.think_timer = 299;
    kit.pilot.Computer_Think(ship, 20);
    EXPECT_EQ(kit.weapons.choose, 0);
    EXPECT_EQ(kit.weapons.fire, 0);
}

TEST(AIPilot, AMindMadeWithoutASystemSizeTakesItsListsSize) {
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    ship.pilot.mind = TAI_Mind{};
    // A default mind gets its limits from the list's 1000 by 1000 map on the first call.
    kit.pilot.Computer_Think(ship, 20);
    EXPECT_EQ(ship.pilot.mind.x_limit, 1000);
    EXPECT_EQ(ship.pilot.mind.y_limit, 1000);
}

TEST(AIPilot, TheShipsStepRunsTheThinkThroughItsServices) {
    Arena_Kit kit;
    TShip& ship = kit.Ship(500, 500);
    // 290 plus the step's 20 passes 300, so one Update call gives one fire and one think through
    // the ship's services.
    ship.pilot.think_timer = 290;
    ship.Set_Step_Accumulator(0);
    ship.Update(20);
    EXPECT_EQ(kit.weapons.fire, 1);
    EXPECT_EQ(kit.weapons.choose, 1);
}

}  // namespace
