// Ship flight: turning, speed control, banking, movement and the warp flash, each at several time
// rates against numbers worked out by hand from the flight rules; the waypoint a ship heads for
// before the path search has run; and whole flights through the ship's step: a computer ship
// flying round a planet to its destination, the player's ship held back outside the map.
#include "ShipTestKit.h"
#include "ships/Ship_Flight_Control.h"
#include "space/SpaceObjectList.h"
#include "tests/support/TestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace ship_test;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNone = kNo_Destination;

// One ship in a 1000 x 1000 system at a time rate, lent the real flight and recording services
// for the rest.
struct Flight_Scene {
    TShip_Component_List registry;
    TShip_Flight_Control control;
    Recording_Services recording;
    TSpace_Object_List list;
    TShip* ship = nullptr;

    explicit Flight_Scene(uint8_t rate = 4, bool computer = true, float x = 500, float y = 500) {
        recording.services.flight = &control;
        EXPECT_TRUE(list.Setup_Map(1000, 1000));
        list.Set_Time_Rate(rate);
        auto made = std::make_unique<TShip>(registry);
        made->Set_Services(recording.services);
        made->identity.computer_controlled = computer;
        made->Set_Position(x, y, 0);
        made->Set_Step_Accumulator(0);
        ship = made.get();
        EXPECT_NE(list.Add(std::move(made)), 0);
    }

    // One game update of 20 ms, the collision grid rebuilt first as the game update does.
    void Tick() {
        list.Rebuild_Grid();
        list.Update_All(20);
    }
};

// --- Turning ---

struct TurnCase {
    const char* name;
    uint8_t rate;
    bool computer;
    double heading;
    double desired_heading;   // the player's
    double point_x, point_y;  // relative to the ship, or kNone for "no destination"
    double want_heading;
    double want_target_heading;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

const TurnCase kTurns[] = {
    {"a target 0.03 away is reached in one step with turn rate 0.04", 4, true, 0.0, 0.0,
     -std::sin(0.03) * 100.0, std::cos(0.03) * 100.0, 0.03, 0.03},
    {"a point straight to the west is a quarter turn to the left", 4, true, 0.0, 0.0, -100.0, 0.0, 0.04,
     kPi / 2.0},
    {"a point to the east is turned to the shorter way, through 0", 4, true, 0.0, 0.0, 100.0, 0.0, -0.04,
     3.0 * kPi / 2.0},
    {"a point behind turns the shorter way, here to the left", 4, true, 0.5, 0.0, 0.0, -100.0, 0.54, kPi},
    {"the player turns from 0.1 to 6.2 through 0, not the long way", 4, false, 0.1, 6.2, 0.0, 0.0, 0.06, 6.2},
    {"the player's point is ignored: the requested heading counts", 4, false, 0.5, 1.0, 100.0, 0.0, 0.54,
     1.0},
    {"at rate 7 a step turns eight times as far", 7, false, 0.5, 1.0, 0.0, 0.0, 0.82, 1.0},
    {"at rate 1 a step turns an eighth as far", 1, false, 0.5, 1.0, 0.0, 0.0, 0.505, 1.0},
    {"at rate 7 a turn within the larger step snaps", 7, false, 0.5, 0.7, 0.0, 0.0, 0.7, 0.7},
    {"a computer ship without a destination keeps its heading", 4, true, 1.0, 0.0, kNone, kNone, 1.0, 1.0},
    {"a point at the ship's own position keeps the heading", 4, true, 1.0, 0.0, 0.0, 0.0, 1.0, 1.0},
};

class TurnToward : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnToward, TurnsOneStepTheShorterWay) {
    const TurnCase& c = GetParam();
    Flight_Scene scene(c.rate, c.computer);
    TShip& ship = *scene.ship;
    ship.flight.heading = c.heading;
    ship.flight.desired_heading = c.desired_heading;
    ship.flight.turn_rate = 0.04;
    const bool none = c.point_x == kNone;
    TShip_Flight_Control::Turn_Toward(ship, none ? kNone : 500.0 + c.point_x,
                                      none ? kNone : 500.0 + c.point_y);
    EXPECT_NEAR(ship.flight.heading, c.want_heading, 1e-9) << c.name;
    EXPECT_NEAR(ship.flight.target_heading, c.want_target_heading, 1e-9) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, TurnToward, ::testing::ValuesIn(kTurns), Row_Name{});

TEST(ShipFlight, TheShorterTurnIsNeverMoreThanHalfACircle) {
    EXPECT_NEAR(Shorter_Turn(6.2, 0.1), -(2.0 * kPi - 6.1), 1e-12);
    EXPECT_NEAR(Shorter_Turn(0.1, 6.2), 2.0 * kPi - 6.1, 1e-12);
    EXPECT_NEAR(Shorter_Turn(1.0, 0.5), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(Shorter_Turn(std::numeric_limits<double>::quiet_NaN(), 0.5), 0.0);
    EXPECT_NEAR(Heading_Along(0.0, 1.0), 0.0, 1e-12);
    EXPECT_NEAR(Heading_Along(-1.0, 0.0), kPi / 2.0, 1e-12);
    EXPECT_NEAR(Heading_Along(0.0, -1.0), kPi, 1e-12);
    EXPECT_NEAR(Heading_Along(1.0, 0.0), 3.0 * kPi / 2.0, 1e-12);
}

// Steps to face a point a quarter turn away, turning in place (no acceleration): a quarter turn is
// 1.5708 rad, so 39 steps of 0.04 and a snap at the 40th at rate 4; 4 steps of 0.32 and a snap at
// the 5th at rate 7; 314 steps of 0.005 and a snap at the 315th at rate 1.
struct QuarterTurnCase {
    const char* name;
    uint8_t rate;
    int steps;
    friend void PrintTo(const QuarterTurnCase& c, std::ostream* os) { *os << c.name; }
};

const QuarterTurnCase kQuarterTurns[] = {
    {"rate 4", 4, 40},
    {"rate 7", 7, 5},
    {"rate 1", 1, 315},
};

class QuarterTurn : public ::testing::TestWithParam<QuarterTurnCase> {};

TEST_P(QuarterTurn, AComputerShipFacesItsDestinationAfterTheWorkedNumberOfSteps) {
    const QuarterTurnCase& c = GetParam();
    Flight_Scene scene(c.rate, true, 900, 500);
    TShip& ship = *scene.ship;
    ship.flight.acceleration = 0.0;
    ship.flight.top_speed = 0.5;
    ship.Set_Destination(100, 500);  // straight to the west: heading pi / 2
    for (int step = 1; step < c.steps; ++step) {
        scene.Tick();
    }
    EXPECT_LT(ship.flight.heading, kPi / 2.0) << c.name;
    EXPECT_GT(ship.flight.heading, kPi / 2.0 - scene.ship->TimeScale(0.04) - 1e-9) << c.name;
    scene.Tick();
    EXPECT_DOUBLE_EQ(ship.flight.heading, kPi / 2.0) << c.name;
    EXPECT_EQ(ship.Position().x, 900.0f) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, QuarterTurn, ::testing::ValuesIn(kQuarterTurns), Row_Name{});

TEST(ShipFlight, ADyingShipKeepsItsHeadingAtDeath) {
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    ship.flight.heading = 0.5;
    ship.Set_Destination(100, 500);
    ship.destruction.dying = true;
    ship.destruction.heading_at_death = 2.0;
    scene.control.Steer(ship);
    EXPECT_DOUBLE_EQ(ship.flight.heading, 2.0);
}

// --- Platforms ---

struct PlatformCase {
    const char* name;
    TPlatform_Type platform;
    uint8_t rate;
    bool has_target;    // a target id is set
    bool target_there;  // ... and names an object of the list
    bool dying;
    double want_heading;  // from heading 1.0, turn rate 0.04
    friend void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }
};

const PlatformCase kPlatforms[] = {
    {"a rotating platform turns by its turn rate whatever its target", TPlatform_Type::Rotating, 4, true,
     true, false, 1.04},
    {"a rotating platform at rate 7 turns eight times as far", TPlatform_Type::Rotating, 7, false, false,
     false, 1.32},
    {"a tracking platform without a target turns at half its rate", TPlatform_Type::Tracking, 4, false, false,
     false, 1.02},
    {"a tracking platform turns toward its target", TPlatform_Type::Tracking, 4, true, true, false, 0.96},
    {"a tracking platform whose target is gone holds still", TPlatform_Type::Tracking, 4, true, false, false,
     1.0},
    {"a dying tracking platform keeps its heading at death", TPlatform_Type::Tracking, 4, true, true, true,
     3.0},
};

class PlatformSteer : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformSteer, RotatesOrTracks) {
    const PlatformCase& c = GetParam();
    Flight_Scene scene(c.rate, true);
    TShip& ship = *scene.ship;
    ship.identity.platform_type = c.platform;
    ship.flight.heading = 1.0;
    ship.flight.speed = 0.3;
    // The target lies straight ahead (heading 0): the platform turns right, toward 0.
    TTest_Object* target = Add_Object(scene.list, kKind_Ship, 500, 600);
    ASSERT_NE(target, nullptr);
    if (c.has_target) {
        ship.pilot.current_target_id = c.target_there ? target->Get_Id() : 4321;
    }
    ship.destruction.dying = c.dying;
    ship.destruction.heading_at_death = 3.0;
    scene.control.Steer(ship);
    scene.control.Control_Speed(ship);
    scene.control.Bank(ship);
    EXPECT_NEAR(ship.flight.heading, c.want_heading, 1e-9) << c.name;
    // Platforms neither change speed nor bank.
    EXPECT_DOUBLE_EQ(ship.flight.speed, 0.3) << c.name;
    EXPECT_DOUBLE_EQ(ship.flight.roll, 0.0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, PlatformSteer, ::testing::ValuesIn(kPlatforms), Row_Name{});

// --- Speed ---

struct SpeedCase {
    const char* name;
    uint8_t rate;
    bool computer;
    double speed, top_speed, desired_speed;
    double x, y;  // the ship's position
    double waypoint_x, waypoint_y;
    double destination_x, destination_y;
    double turn_left;  // target heading - heading
    double want_speed;
    bool want_arrived;  // the destination is cleared
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
};

// Acceleration 0.005 throughout: a = 0.005, b = 0.01, fast 0.05 at rate 4 (times 8 at rate 7,
// an eighth at rate 1); low speed is a tenth of the top speed.
const SpeedCase kSpeeds[] = {
    {"a computer ship needing a quarter turn slows by 0.01", 4, true, 0.5, 0.5, 0, 500, 500, 500, 700, 500,
     700, kPi / 2.0, 0.49, false},
    {"... but not once it is down to 10 accelerations", 4, true, 0.05, 0.5, 0, 500, 500, 500, 700, 500, 700,
     kPi / 2.0, 0.055, false},
    {"a computer ship without a destination stops", 4, true, 0.3, 0.5, 0, 500, 500, kNone, kNone, kNone,
     kNone, 0.0, 0.0, false},
    {"a computer ship within 1.0 of its destination stops and forgets it", 4, true, 0.3, 0.5, 0, 500, 500,
     500, 500.8, 500, 500.8, 0.0, 0.0, true},
    {"a computer ship at its waypoint stops but keeps its destination", 4, true, 0.3, 0.5, 0, 500, 500, 500,
     500.5, 500, 550, 0.0, 0.0, false},
    {"a computer ship brakes as its waypoint comes near", 4, true, 0.5, 0.5, 0, 500, 500, 500, 510, 500, 510,
     0.0, 0.49, false},
    {"a computer ship far from its waypoint accelerates to top speed", 4, true, 0.2, 0.5, 0, 500, 500, 500,
     900, 500, 900, 0.0, 0.205, false},
    {"above the target speed a ship brakes by b", 4, true, 0.5, 0.3, 0, 500, 500, 500, 900, 500, 900, 0.0,
     0.49, false},
    {"... and at rate 7 by eight times b", 7, true, 0.5, 0.3, 0, 500, 500, 500, 900, 500, 900, 0.0, 0.42,
     false},
    {"... but never past the target speed", 4, true, 0.305, 0.3, 0, 500, 500, 500, 900, 500, 900, 0.0, 0.3,
     false},
    {"braking below a low speed smaller than b floors at 0, not backwards", 4, true, 0.008, 0.05, 0, 500, 500,
     500, 501.001, 500, 501.001, 0.0, 0.0, false},
    {"the player accelerates toward the requested speed", 4, false, 0.2, 0.5, 0.4, 500, 500, kNone, kNone,
     kNone, kNone, 0.0, 0.205, false},
    {"... by eight times as much at rate 7", 7, false, 0.2, 0.5, 0.4, 500, 500, kNone, kNone, kNone, kNone,
     0.0, 0.24, false},
    {"... by an eighth at rate 1", 1, false, 0.2, 0.5, 0.4, 500, 500, kNone, kNone, kNone, kNone, 0.0,
     0.200625, false},
    {"the player within one acceleration of the requested speed reaches it", 4, false, 0.398, 0.5, 0.4, 500,
     500, kNone, kNone, kNone, kNone, 0.0, 0.4, false},
    {"the player beyond the map edge brakes toward a tenth of top speed", 4, false, 0.4, 0.5, 0.4, -10, 500,
     kNone, kNone, kNone, kNone, 0.0, 0.39, false},
    {"... and settles on it", 4, false, 0.055, 0.5, 0.4, 500, 1010, kNone, kNone, kNone, kNone, 0.0, 0.05,
     false},
    {"the player in a sharp turn slows down", 4, false, 0.4, 0.5, 0.4, 500, 500, kNone, kNone, kNone, kNone,
     1.0, 0.39, false},
};

class ControlSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ControlSpeed, FollowsTheFirstMatchingRule) {
    const SpeedCase& c = GetParam();
    Flight_Scene scene(c.rate, c.computer, static_cast<float>(c.x), static_cast<float>(c.y));
    TShip& ship = *scene.ship;
    TShip_Flight& f = ship.flight;
    f.acceleration = 0.005;
    f.speed = c.speed;
    f.top_speed = c.top_speed;
    f.desired_speed = c.desired_speed;
    f.heading = 0.0;
    f.target_heading = c.turn_left;
    f.destination_x = c.destination_x;
    f.destination_y = c.destination_y;
    f.waypoint_x = c.waypoint_x;
    f.waypoint_y = c.waypoint_y;
    scene.control.Control_Speed(ship);
    EXPECT_NEAR(f.speed, c.want_speed, 1e-12) << c.name;
    const bool has_destination = f.destination_x != kNone || f.destination_y != kNone;
    EXPECT_EQ(has_destination, !c.want_arrived && c.destination_x != kNone) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, ControlSpeed, ::testing::ValuesIn(kSpeeds), Row_Name{});

TEST(ShipFlight, AFighterFlyingHomeAtItsCarrierNeverSlowsDown) {
    // Three units from the point it flies at, a computer ship at full speed would brake (to
    // 0.49); a fighter ordered home whose waypoint is its carrier keeps 0.5.
    for (const bool fighter : {false, true}) {
        Flight_Scene scene;
        TShip& ship = *scene.ship;
        ship.flight.speed = 0.5;
        ship.flight.top_speed = 0.5;
        ship.flight.acceleration = 0.005;
        ship.craft.is_launched_fighter = fighter;
        ship.craft.fighter_order = kFighter_Order_Return;
        ship.craft.carrier_position = TVector{500.0f, 503.0f, 0.0f};
        ship.Set_Destination(500.0, 503.0);
        scene.control.Control_Speed(ship);
        EXPECT_DOUBLE_EQ(ship.flight.speed, fighter ? 0.5 : 0.49) << fighter;
    }
}

// --- Banking ---

struct BankCase {
    const char* name;
    uint8_t rate;
    double turn_left;  // target heading - heading
    double roll;
    double want_roll;
    friend void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }
};

const BankCase kBanks[] = {
    {"a left turn rolls left by the turn rate", 4, 0.5, 0.0, 0.04},
    {"a right turn rolls right", 4, -0.5, 0.0, -0.04},
    {"at rate 7 the roll moves eight times as far", 7, 1.0, 0.0, 0.32},
    {"flying straight the roll levels by the turn rate", 4, 0.0, 0.1, 0.06},
    {"... and snaps level within one step", 4, 0.0, -0.03, 0.0},
    {"the roll never passes a quarter turn", 4, 2.0, kPi / 4.0 - 0.01, kPi / 4.0},
    {"a roll just past the turn left (by less than 0.01) holds in a wide turn", 4, 0.2, 0.205, 0.205},
    {"a roll well past the turn left levels toward 0", 4, 0.2, 0.25, 0.21},
    {"a roll just past a small turn levels toward 0", 4, 0.1, 0.105, 0.065},
};

class BankRoll : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankRoll, RollsIntoTheTurnAndOut) {
    const BankCase& c = GetParam();
    Flight_Scene scene(c.rate);
    TShip& ship = *scene.ship;
    ship.flight.heading = 1.0;
    ship.flight.target_heading = 1.0 + c.turn_left;
    ship.flight.roll = c.roll;
    scene.control.Bank(ship);
    EXPECT_NEAR(ship.flight.roll, c.want_roll, 1e-12) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, BankRoll, ::testing::ValuesIn(kBanks), Row_Name{});

// --- Movement ---

struct MoveCase {
    const char* name;
    uint8_t rate;
    double heading;
    double speed;
    float want_x, want_y;  // from (500, 500)
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

const MoveCase kMoves[] = {
    {"heading 0 is along +y", 4, 0.0, 0.5, 500.0f, 500.5f},
    {"at rate 7 a ship with speed 0.5 moves 4 units per step", 7, 0.0, 0.5, 500.0f, 504.0f},
    {"at rate 1 it moves 0.0625", 1, 0.0, 0.5, 500.0f, 500.0625f},
    {"heading pi / 2 is along -x", 4, kPi / 2.0, 0.5, 499.5f, 500.0f},
    {"heading pi is along -y", 4, kPi, 0.25, 500.0f, 499.75f},
    {"heading 3 pi / 2 is along +x", 5, 3.0 * kPi / 2.0, 0.25, 500.5f, 500.0f},
};

class MoveAlong : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveAlong, MovesAlongTheHeadingByTheScaledSpeed) {
    const MoveCase& c = GetParam();
    Flight_Scene scene(c.rate);
    TShip& ship = *scene.ship;
    ship.flight.heading = c.heading;
    ship.flight.speed = c.speed;
    scene.control.Move(ship);
    EXPECT_NEAR(ship.Position().x, c.want_x, 1e-4) << c.name;
    EXPECT_NEAR(ship.Position().y, c.want_y, 1e-4) << c.name;
    EXPECT_EQ(ship.Position().z, 0.0f) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, MoveAlong, ::testing::ValuesIn(kMoves), Row_Name{});

// The player's ship from rest, asking for 0.5: each step the speed grows by a, then the ship moves
// by its scaled speed, so after n steps it has moved scale x a x n (n + 1) / 2.
struct AccelerationCase {
    const char* name;
    uint8_t rate;
    double want_speed;     // after 10 steps
    double want_distance;  // after 10 steps
    friend void PrintTo(const AccelerationCase& c, std::ostream* os) { *os << c.name; }
};

const AccelerationCase kAccelerations[] = {
    {"rate 4: 10 steps of 0.005", 4, 0.05, 0.005 * 55},
    {"rate 7: 10 steps of 0.04, moving 8 times the speed", 7, 0.4, 8 * 0.04 * 55},
    {"rate 1: 10 steps of 0.000625, moving an eighth of the speed", 1, 0.00625, 0.000625 / 8 * 55},
};

class PlayerAcceleration : public ::testing::TestWithParam<AccelerationCase> {};

TEST_P(PlayerAcceleration, MatchesTheWorkedIntegration) {
    const AccelerationCase& c = GetParam();
    Flight_Scene scene(c.rate, false, 10, 10);
    TShip& ship = *scene.ship;
    ship.flight.top_speed = 0.5;
    ship.flight.acceleration = 0.005;
    ship.Set_Desired_Speed(0.5);
    for (int step = 0; step < 10; ++step) {
        scene.Tick();
    }
    EXPECT_NEAR(ship.flight.speed, c.want_speed, 1e-12) << c.name;
    EXPECT_NEAR(ship.Position().y - 10.0f, c.want_distance, 2e-5) << c.name;
    EXPECT_EQ(ship.Position().x, 10.0f) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, PlayerAcceleration, ::testing::ValuesIn(kAccelerations), Row_Name{});

TEST(ShipFlight, ThePlayersShipOutsideTheMapIsHeldToATenthOfTopSpeed) {
    Flight_Scene scene(4, false, -50, 500);
    TShip& ship = *scene.ship;
    ship.flight.top_speed = 0.5;
    ship.flight.acceleration = 0.005;
    ship.flight.speed = 0.4;
    ship.flight.heading = kPi / 2.0;  // flying further out
    ship.Set_Desired_Heading(kPi / 2.0);
    ship.Set_Desired_Speed(0.4);
    // 0.4 down to 0.05 at 0.01 a step takes 35 steps.
    for (int step = 0; step < 34; ++step) {
        scene.Tick();
    }
    EXPECT_GT(ship.flight.speed, 0.05);
    for (int step = 0; step < 20; ++step) {
        scene.Tick();
        EXPECT_NEAR(ship.flight.speed, 0.05, 1e-12) << step;
    }
    // Back over the edge it picks up speed again.
    ship.Set_Position(10, 500, 0);
    scene.Tick();
    EXPECT_NEAR(ship.flight.speed, 0.055, 1e-12);
}

// --- The waypoint ---

TEST(ShipFlight, TheWaypointIsTheDestinationUntilThePathSearchGivesAnother) {
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    // A new ship has neither.
    EXPECT_EQ(ship.flight.waypoint_x, kNone);
    EXPECT_EQ(ship.flight.waypoint_y, kNone);

    ship.Set_Destination(10, 20);
    EXPECT_EQ(ship.flight.waypoint_x, 10.0);
    EXPECT_EQ(ship.flight.waypoint_y, 20.0);

    // The same destination again (the pilot repeats it at every think) keeps the path's waypoint.
    ship.flight.waypoint_x = 5;
    ship.flight.waypoint_y = 6;
    ship.Set_Destination(10, 20);
    EXPECT_EQ(ship.flight.waypoint_x, 5.0);
    EXPECT_EQ(ship.flight.waypoint_y, 6.0);

    ship.Set_Destination(30, 40);
    EXPECT_EQ(ship.flight.waypoint_x, 30.0);
    EXPECT_EQ(ship.flight.waypoint_y, 40.0);

    // Not a point: ignored.
    ship.Set_Destination(std::numeric_limits<double>::quiet_NaN(), 1);
    ship.Set_Destination(1, std::numeric_limits<double>::infinity());
    EXPECT_EQ(ship.flight.destination_x, 30.0);
    EXPECT_EQ(ship.flight.destination_y, 40.0);

    // A dying ship takes no new destination.
    ship.destruction.dying = true;
    ship.Set_Destination(70, 80);
    EXPECT_EQ(ship.flight.destination_x, 30.0);
    EXPECT_EQ(ship.flight.waypoint_x, 30.0);
}

TEST(ShipFlight, ADestinationSetWithoutAWaypointIsFlownStraightAt) {
    // Written into the flight fields directly (not through Set_Destination), the destination has
    // no waypoint yet: until the path search runs the ship steers at the destination itself.
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    ship.flight.path_timer = 0;
    ship.flight.destination_x = 400;  // straight to the west
    ship.flight.destination_y = 500;
    scene.control.Steer(ship);
    EXPECT_EQ(ship.flight.waypoint_x, 400.0);
    EXPECT_EQ(ship.flight.waypoint_y, 500.0);
    EXPECT_NEAR(ship.flight.target_heading, kPi / 2.0, 1e-12);
}

TEST(ShipFlight, ALoadedShipHeadsForItsDestination) {
    Test_Ship t;
    t.ship.Set_Destination(300, 400);
    t.ship.flight.waypoint_x = 1;
    t.ship.flight.waypoint_y = 2;
    TSave_Writer writer;
    writer.Begin_Write_Stream(3);
    ASSERT_TRUE(t.ship.Write(writer)) << writer.Error();
    TShip loaded(t.registry);
    TSave_Reader reader(writer.Take_Bytes(), "ship");
    reader.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(reader)) << reader.Error();
    EXPECT_EQ(loaded.flight.waypoint_x, 300.0);
    EXPECT_EQ(loaded.flight.waypoint_y, 400.0);
}

TEST(ShipFlight, AnIdleComputerShipKeepsItsHeadingAndStays) {
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    ship.flight.heading = 2.5;
    ship.flight.speed = 0.0;
    for (int step = 0; step < 20; ++step) {
        scene.Tick();
    }
    EXPECT_NEAR(ship.flight.heading, 2.5, 1e-12);
    EXPECT_EQ(ship.Position().x, 500.0f);
    EXPECT_EQ(ship.Position().y, 500.0f);
}

// The path search runs when the path timer, counting 20 a step, passes the time to cross a grid
// cell (5 units) at top speed times 10: 100 at 0.5, so at the 6th step from 0; 200 at 0.25, the
// 11th step; 100 for a ship that cannot move. The stored waypoint is kept in between.
struct RefreshCase {
    const char* name;
    double top_speed;
    int refresh_step;
    friend void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }
};

const RefreshCase kRefreshes[] = {
    {"top speed 0.5", 0.5, 6},
    {"top speed 0.25", 0.25, 11},
    {"a ship that cannot move", 0.0, 6},
};

class PathRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(PathRefresh, AsksForTheNextWaypointWhenThePathTimerRunsOut) {
    const RefreshCase& c = GetParam();
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    // A planet between the ship and its destination, so the path search gives a waypoint beside it.
    ASSERT_NE(Add_Object(scene.list, kKind_Planet, 500, 530, 12), nullptr);
    scene.list.Rebuild_Grid();
    ship.flight.top_speed = c.top_speed;
    ship.flight.path_timer = 0;
    ship.Set_Destination(500, 600);
    for (int step = 1; step < c.refresh_step; ++step) {
        scene.control.Steer(ship);
        EXPECT_EQ(ship.flight.waypoint_x, 500.0) << c.name << " step " << step;
        EXPECT_EQ(ship.flight.waypoint_y, 600.0) << c.name << " step " << step;
    }
    scene.control.Steer(ship);
    EXPECT_EQ(ship.flight.path_timer, 0) << c.name;
    EXPECT_FALSE(ship.flight.waypoint_x == 500.0 && ship.flight.waypoint_y == 600.0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, PathRefresh, ::testing::ValuesIn(kRefreshes), Row_Name{});

// --- Whole flights ---

TEST(ShipFlight, AComputerShipFliesRoundAPlanetToItsDestinationAndStops) {
    Flight_Scene scene(4, true, 500, 420);
    TShip& ship = *scene.ship;
    TTest_Object* planet = Add_Object(scene.list, kKind_Planet, 500, 500, 20);
    ASSERT_NE(planet, nullptr);
    ship.flight.top_speed = 0.5;
    ship.flight.acceleration = 0.005;
    ship.flight.turn_rate = 0.04;
    ship.Set_Destination(500, 580);  // straight through the planet
    double closest = 1e9;
    int detours = 0;  // steps spent heading for a waypoint other than the destination
    int step = 0;
    for (; step < 6000 && ship.flight.destination_x != kNone; ++step) {
        scene.Tick();
        closest = std::min(closest, static_cast<double>(ship.Distance_To(planet)));
        if (ship.flight.waypoint_x != 500.0 || ship.flight.waypoint_y != 580.0) {
            ++detours;
        }
    }
    EXPECT_LT(step, 6000) << "never arrived";
    EXPECT_GT(closest, 20.0) << "flew into the planet";
    EXPECT_GT(detours, 0) << "never left the straight line";
    EXPECT_EQ(ship.flight.speed, 0.0);
    EXPECT_EQ(ship.flight.destination_y, kNone);
    EXPECT_LE(std::hypot(ship.Position().x - 500.0, ship.Position().y - 580.0), 1.0);
    // Arrived, it stays put.
    const TVector stopped = ship.Position();
    for (int more = 0; more < 20; ++more) {
        scene.Tick();
    }
    EXPECT_EQ(ship.Position().x, stopped.x);
    EXPECT_EQ(ship.Position().y, stopped.y);
}

// --- The warp flash ---

// The size changes by 0.5 every 20 ms of game time, so a flash takes 40 changes: 40 steps at rate
// 4 (20 ms a step), 5 steps at rate 7 (160 ms, eight changes a step) and 400 at rate 1 (the 2.5 ms
// of a step count as 2, so ten steps a change).
struct FlashCase {
    const char* name;
    uint8_t rate;
    uint8_t state;
    int steps;
    double size_before_last;
    friend void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.name; }
};

const FlashCase kFlashes[] = {
    {"into the warp at rate 4", 4, kWarp_Flash_Enter, 40, 19.5},
    {"into the warp at rate 7", 7, kWarp_Flash_Enter, 5, 16.0},
    {"into the warp at rate 1", 1, kWarp_Flash_Enter, 400, 19.5},
    {"out of the warp at rate 4", 4, kWarp_Flash_Exit, 40, 0.5},
    {"out of the warp at rate 7", 7, kWarp_Flash_Exit, 5, 4.0},
    {"out of the warp at rate 1", 1, kWarp_Flash_Exit, 400, 0.5},
};

class WarpFlash : public ::testing::TestWithParam<FlashCase> {};

TEST_P(WarpFlash, TakesTheSameGameTimeAtEveryRate) {
    const FlashCase& c = GetParam();
    Flight_Scene scene(c.rate);
    TShip& ship = *scene.ship;
    scene.recording.effect_number = 17;
    Start_Warp_Flash(ship, c.state);
    EXPECT_FALSE(Is_Not_Warping(ship)) << c.name;
    EXPECT_EQ(ship.visuals.warp_flash_size, c.state == kWarp_Flash_Enter ? 0.0 : 20.0) << c.name;
    for (int step = 1; step < c.steps; ++step) {
        scene.control.Update_Warp_Flash(ship);
        ASSERT_FALSE(Is_Not_Warping(ship)) << c.name << " ended at step " << step;
    }
    EXPECT_DOUBLE_EQ(ship.visuals.warp_flash_size, c.size_before_last) << c.name;
    EXPECT_EQ(ship.visuals.warp_flash_effect_id, 17) << c.name;
    scene.control.Update_Warp_Flash(ship);
    EXPECT_TRUE(Is_Not_Warping(ship)) << c.name;
    EXPECT_EQ(ship.visuals.warp_flash_effect_id, 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Flight, WarpFlash, ::testing::ValuesIn(kFlashes), Row_Name{});

TEST(ShipFlight, StartingAWarpFlashPlaysItsSoundAtTheShip) {
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    Start_Warp_Flash(ship, kWarp_Flash_Enter);
    Start_Warp_Flash(ship, kWarp_Flash_Exit);
    EXPECT_EQ(scene.recording.calls,
              (std::vector<std::string>{"play Warp Flash Enter", "play Warp Flash Exit"}));
    // Any other state ends the flash without a sound.
    Start_Warp_Flash(ship, 0);
    Start_Warp_Flash(ship, 9);
    EXPECT_TRUE(Is_Not_Warping(ship));
    EXPECT_EQ(scene.recording.calls.size(), 2u);
}

TEST(ShipFlight, TheWarpFlashRunsInTheShipsStep) {
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    Start_Warp_Flash(ship, kWarp_Flash_Enter);
    for (int step = 0; step < 39; ++step) {
        scene.Tick();
    }
    EXPECT_FALSE(Is_Not_Warping(ship));
    scene.Tick();
    EXPECT_TRUE(Is_Not_Warping(ship));
}

TEST(ShipFlight, ADamagedWarpFlashFromASaveStillEnds) {
    Flight_Scene scene;
    TShip& ship = *scene.ship;
    ship.visuals.warp_flash_state = kWarp_Flash_Exit;
    ship.visuals.warp_flash_timer = 2000000000;
    ship.visuals.warp_flash_size = 1e30;
    int steps = 0;
    while (!Is_Not_Warping(ship) && steps < 100) {
        scene.control.Update_Warp_Flash(ship);
        ++steps;
    }
    EXPECT_EQ(steps, 40);  // brought back to full size, then the usual 40 changes
}

}  // namespace
