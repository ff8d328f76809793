// The ship's statistics as Recalculate derives them from the fitted components. Every expected
// number below is worked by hand from the rules, starting from the test ship's base figures
// (ShipTestKit.h): energy 10, crew 5, hull 100 kT, hold 20 kT, shields 1 2 3 4, attack 2.7,
// defense 1.2, resistances 10 0 0 0 0 93, top speed cap 2, two engine slots.
#include "ShipTestKit.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

using namespace ship_test;

namespace {

constexpr int32_t kHold = 10;  // the first hold position of the nine-slot test ship

// damage defaults to 0, so most rows fit undamaged components.
struct Fit {
    TShip_Component component;
    int32_t position;
    double damage = 0.0;
};

// The figures a row checks; the defaults are those of the test ship with nothing fitted.
struct Stats {
    int32_t energy_maximum = 10;
    int32_t crew_maximum = 5;
    int32_t hull_tonnage = 100;
    int32_t cargo_tonnage = 20;
    std::array<int32_t, 4> shields_maximum{1, 2, 3, 4};
    std::array<int32_t, 4> armor_maximum{};
    std::array<double, 4> armor{};
    int32_t internal_maximum = 0;
    double internal = 0;
    int32_t total_structure = 0;
    int32_t installed_space = 0;
    int32_t cargo_space = 0;
    std::array<int32_t, 5> slot_tonnage{};  // armor, shield, weapon, engine, other
    double top_speed = 0;
    int32_t attack = 2;  // trunc(0) + trunc(2.7)
    int32_t defense = 1;
    std::array<uint8_t, 7> resistances{10, 0, 0, 0, 0, 93, 0};
    double weapon_energy_use = 0;
    double energy_regeneration = 0;
    uint16_t fighter_capacity = 0;

    friend bool operator==(const Stats&, const Stats&) = default;
};

// Only the figures copied here are compared, so a derived figure left out of Stats is never
// checked by the table.
Stats Stats_Of(const TShip& ship) {
    Stats s;
    s.energy_maximum = ship.defence.energy_maximum;
    s.crew_maximum = ship.defence.crew_maximum;
    s.hull_tonnage = ship.tonnage.hull_tonnage;
    s.cargo_tonnage = ship.tonnage.cargo_tonnage;
    s.shields_maximum = ship.defence.shields_maximum;
    s.armor_maximum = ship.defence.armor_maximum;
    s.armor = ship.defence.armor;
    s.internal_maximum = ship.defence.internal_maximum;
    s.internal = ship.defence.internal;
    s.total_structure = ship.tonnage.total_structure;
    s.installed_space = ship.tonnage.installed_space;
    s.cargo_space = ship.tonnage.cargo_space;
    s.slot_tonnage = {ship.tonnage.armor_slot_tonnage, ship.tonnage.shield_slot_tonnage,
                      ship.tonnage.weapon_slot_tonnage, ship.tonnage.engine_slot_tonnage,
                      ship.tonnage.other_slot_tonnage};
    s.top_speed = ship.flight.top_speed;
    s.attack = ship.ratings.attack_rating;
    s.defense = ship.ratings.defense_rating;
    s.resistances = ship.defence.resistances;
    s.weapon_energy_use = ship.ratings.weapon_energy_use;
    s.energy_regeneration = ship.ratings.energy_regeneration;
    s.fighter_capacity = ship.capabilities.fighter_capacity;
    return s;
}

// Lets the test framework print a failing Stats readably. Armor prints only its first two sides,
// the only ones the rows use.
void PrintTo(const Stats& s, std::ostream* os) {
    *os << "energy " << s.energy_maximum << " crew " << s.crew_maximum << " hull " << s.hull_tonnage
        << " cargo " << s.cargo_tonnage << " shields " << s.shields_maximum[0] << "/" << s.shields_maximum[1]
        << "/" << s.shields_maximum[2] << "/" << s.shields_maximum[3] << " armor max " << s.armor_maximum[0]
        << "/" << s.armor_maximum[1] << "/" << s.armor_maximum[2] << "/" << s.armor_maximum[3] << " armor "
        << s.armor[0] << "/" << s.armor[1] << " internal " << s.internal << "/" << s.internal_maximum
        << " structure " << s.total_structure << " installed " << s.installed_space << " cargo space "
        << s.cargo_space << " slot tonnage " << s.slot_tonnage[0] << "/" << s.slot_tonnage[1] << "/"
        << s.slot_tonnage[2] << "/" << s.slot_tonnage[3] << "/" << s.slot_tonnage[4] << " top speed "
        << s.top_speed << " attack " << s.attack << " defense " << s.defense << " resist";
    for (uint8_t r : s.resistances) {
        *os << " " << int(r);
    }
    *os << " weapon energy " << s.weapon_energy_use << " energy regen " << s.energy_regeneration
        << " fighters " << s.fighter_capacity;
}

// Rows use designated initializers, so want only names the figures that differ from the unfitted
// defaults in Stats.
struct StatCase {
    const char* name;
    std::vector<Fit> fits;
    Stats want;
    friend void PrintTo(const StatCase& c, std::ostream* os) { *os << c.name; }
};

using E = TEffect_Type;

// Two engine slots share its propulsion of 1.0, giving a top speed of 0.5.
const TShip_Component kDrive = Component("Drive", "Engine", 18, 18, {{E::Propulsion_Base, 1.0}});
// Two of these give (3 + 3) / 2 = 3, above the class cap of 2, so top speed is cut to 2.
const TShip_Component kFast_Drive = Component("Fast Drive", "Engine", 10, 10, {{E::Propulsion_Base, 3.0}});
// Space 12, structure 20. At damage 10 it gives half of each effect: energy 10 + 25 = 35 and
// regeneration 2.5. At damage 20 it gives nothing.
const TShip_Component kCore =
    Component("Core", "Inner Hull", 12, 20, {{E::Energy_Maximum, 50}, {E::Energy_Regeneration, 5}});

// The shield row shows sides by slot facing: position 3 adds 20 to the first side (1 + 20 = 21),
// position 4 adds trunc(15.5) to the third (3 + 15 = 18). The armor rows show installed space
// summing the space argument and total structure summing the structure argument. Hold items add
// only to cargo space, and the armor row at position 9 ignores the shields effect.
const StatCase kStat_Cases[] = {
    {"nothing fitted gives the class's base figures", {}, {}},
    {"one engine's propulsion is shared by both engine slots",
     {{kDrive, 5}},
     {.internal_maximum = 18,
      .internal = 18,
      .total_structure = 18,
      .installed_space = 18,
      .slot_tonnage = {0, 0, 0, 18, 0},
      .top_speed = 0.5}},
    {"top speed above the class cap is cut to the cap",
     {{kFast_Drive, 5}, {kFast_Drive, 6}},
     {.internal_maximum = 20,
      .internal = 20,
      .total_structure = 20,
      .installed_space = 20,
      .slot_tonnage = {0, 0, 0, 20, 0},
      .top_speed = 2.0}},
    {"a propulsion bonus adds after the share",
     {{kDrive, 5}, {Component("Burner", "Inner Hull", 6, 6, {{E::Propulsion_Bonus, 0.25}}), 8}},
     {.internal_maximum = 24,
      .internal = 24,
      .total_structure = 24,
      .installed_space = 24,
      .slot_tonnage = {0, 0, 0, 18, 6},
      .top_speed = 0.75}},
    {"shield generators add to the side their slot faces",
     {{Component("Ward", "Shield", 10, 10, {{E::Shields_Maximum, 20}}), 3},
      {Component("Veil", "Shield", 14, 14, {{E::Phased_Shields_Maximum, 15.5}}), 4}},
     {.shields_maximum = {21, 2, 18, 4},
      .internal_maximum = 24,
      .internal = 24,
      .total_structure = 24,
      .installed_space = 24,
      .slot_tonnage = {0, 24, 0, 0, 0}}},
    {"armor adds to its side and a damaged plate counts the whole structure it has left",
     {{Component("Plate", "Armor", 12, 25), 1, 5.7}, {Component("Slab", "Armor", 13, 30), 2}},
     {.armor_maximum = {25, 30, 0, 0},
      .armor = {20, 30, 0, 0},
      .total_structure = 55,
      .installed_space = 25,
      .slot_tonnage = {25, 0, 0, 0, 0}}},
    {"armor in a slot facing no side counts in the totals but on no side",
     {{Component("Plate", "Armor", 12, 25, {{E::Shields_Maximum, 40}}), 9}},
     {.total_structure = 25, .installed_space = 12, .slot_tonnage = {12, 0, 0, 0, 0}}},
    {"a half-damaged component gives half of each effect",
     {{kCore, 8, 10.0}},
     {.energy_maximum = 35,
      .internal_maximum = 20,
      .internal = 10,
      .total_structure = 20,
      .installed_space = 12,
      .slot_tonnage = {0, 0, 0, 0, 12},
      .energy_regeneration = 2.5}},
    {"a destroyed component gives nothing but keeps its structure in the maximum",
     {{kCore, 8, 20.0}},
     {.internal_maximum = 20,
      .internal = 0,
      .total_structure = 20,
      .installed_space = 12,
      .slot_tonnage = {0, 0, 0, 0, 12}}},
    {"an item in the hold counts only in the cargo space",
     {{Component("Cell", "Inner Hull", 7, 7, {{E::Energy_Maximum, 100}, {E::Attack_Rating, 9}}), kHold}},
     {.cargo_space = 7}},
    {"reduce resist all can take typed resistances down to 0 but not below",
     {{Component("Jammer", "Inner Hull", 5, 5,
                 {{E::Resist_All, 10}, {E::Reduce_Resist_All, 30}, {E::Resist_Speed_Reduction, 5}}),
       8}},
     // Shield piercing: trunc(0 + 10 - 30) + 10 = -10 -> 0; speed: trunc(5 + 10 - 30) + 93 = 78.
     {.internal_maximum = 5,
      .internal = 5,
      .total_structure = 5,
      .installed_space = 5,
      .slot_tonnage = {0, 0, 0, 0, 5},
      .resistances = {0, 0, 0, 0, 0, 78, 0}}},
    {"resistances never pass 95",
     {{Component("Ward Matrix", "Inner Hull", 5, 5, {{E::Resist_All, 50.6}, {E::Damage_Resistance, 120}}),
       8}},
     // trunc(50.6) + base: 60 50 50 50 50 143 -> 95; general damage 120 -> 95.
     {.internal_maximum = 5,
      .internal = 5,
      .total_structure = 5,
      .installed_space = 5,
      .slot_tonnage = {0, 0, 0, 0, 5},
      .resistances = {60, 50, 50, 50, 50, 95, 95}}},
    {"a weapon draws its energy per shot over its reload time",
     {{Weapon("Pulse", 500, 2), 7}},
     // 1000 / 500 * 2 = 4 per second.
     {.internal_maximum = 10,
      .internal = 10,
      .total_structure = 10,
      .installed_space = 8,
      .slot_tonnage = {0, 0, 8, 0, 0},
      .weapon_energy_use = 4.0}},
    {"maxima and capacities truncate the sum and add the base",
     {{Component("Frame", "Inner Hull", 5, 5,
                 {{E::Energy_Maximum, 30.9},
                  {E::Crew_Maximum, 10.5},
                  {E::Hull_Tonnage, 20},
                  {E::Cargo_Hold_Tonnage, 25}}),
       8}},
     {.energy_maximum = 40,
      .crew_maximum = 15,
      .hull_tonnage = 120,
      .cargo_tonnage = 45,
      .internal_maximum = 5,
      .internal = 5,
      .total_structure = 5,
      .installed_space = 5,
      .slot_tonnage = {0, 0, 0, 0, 5}}},
    {"ratings truncate the component sum and the base separately",
     {{Component("Fire Control", "Inner Hull", 4, 4, {{E::Attack_Rating, 5.9}, {E::Defense_Rating, 0.9}}),
       8}},
     // attack trunc(5.9) + trunc(2.7) = 7, not trunc(8.6) = 8; defense 0 + 1.
     {.internal_maximum = 4,
      .internal = 4,
      .total_structure = 4,
      .installed_space = 4,
      .slot_tonnage = {0, 0, 0, 0, 4},
      .attack = 7,
      .defense = 1}},
    {"sums too large for their field are clamped to it, never wrapped",
     {{Component(
           "Impossible", "Inner Hull", 4, 4,
           {{E::Attack_Rating, 1e12}, {E::Energy_Maximum, 5e9}, {E::Launches_Recovers_Fighters, 70000}}),
       8}},
     {.energy_maximum = INT32_MAX,
      .internal_maximum = 4,
      .internal = 4,
      .total_structure = 4,
      .installed_space = 4,
      .slot_tonnage = {0, 0, 0, 0, 4},
      .attack = INT32_MAX,
      .fighter_capacity = 65535}},
};

class ShipStatistics : public ::testing::TestWithParam<StatCase> {};

// Each row puts its fits on a fresh test ship, recalculates once and compares the whole Stats at
// once.
TEST_P(ShipStatistics, RecalculateGivesTheHandWorkedFigures) {
    const StatCase& c = GetParam();
    Test_Ship t;
    for (const Fit& fit : c.fits) {
        t.Put(fit.component, fit.position, fit.damage);
    }
    t.ship.Recalculate();
    EXPECT_EQ(Stats_Of(t.ship), c.want) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Fitted, ShipStatistics, ::testing::ValuesIn(kStat_Cases), Row_Name());

// The sensors carry damage 4 against structure 4, so they are destroyed, yet the ship still has
// radar and both readouts, only marked damaged. The mine rack sits in the hold and gives nothing,
// while contraband in the hold still sets the illegal cargo flag.
TEST(ShipStatistics, CapabilitiesComeFromWorkingComponentsAndReadoutsKnowWhenTheyAreBroken) {
    Test_Ship t;
    t.Put(Component("Nav", "Inner Hull", 3, 3, {{E::Allow_System_Map, 1}, {E::Allow_Galaxy_Map, 1}}), 8);
    // A destroyed sensor suite: the ship has the readouts and radar, all of them damaged.
    t.Put(Component("Sensors", "Armor", 4, 4,
                    {{E::Allow_Radar_Display, 1},
                     {E::Allow_Target_Readout_Display, 1},
                     {E::Allow_Self_Readout_Display, 1}}),
          9, 4.0);
    t.Put(Component("Mine Rack", "Inner Hull", 3, 3, {{E::Lays_Mines, 1}}), kHold);  // in the hold: no use
    TShip_Component contraband = Component("Stims", "Cargo", 1, 1);
    contraband.illegal_cargo = true;
    t.Put(contraband, kHold + 1);
    t.ship.Recalculate();
    const TShip_Capabilities& c = t.ship.capabilities;
    EXPECT_TRUE(c.has_system_map);
    EXPECT_TRUE(c.has_galaxy_map);
    EXPECT_TRUE(c.has_radar);
    EXPECT_TRUE(c.has_target_readout);
    EXPECT_TRUE(c.has_self_readout);
    EXPECT_TRUE(c.radar_damaged);
    EXPECT_TRUE(c.target_readout_damaged);
    EXPECT_TRUE(c.self_readout_damaged);
    EXPECT_FALSE(c.lays_mines);
    EXPECT_TRUE(c.carries_illegal_cargo);

    // A destroyed nav computer gives no maps.
    t.ship.Inventory().Component_At_Position(8)->damage = 3;
    t.ship.Recalculate();
    EXPECT_FALSE(t.ship.capabilities.has_system_map);
    EXPECT_FALSE(t.ship.capabilities.has_galaxy_map);
}

// Crew death 0.5 − 2 would be −1.5 and clamps to 0. Hull regeneration 0.25 + 0.5 = 0.75, radar 100
// + 250 = 350. Scan distance and shields from damage have no base here, so they take the
// component's figure.
TEST(ShipStatistics, RatesAddTheBaseAndCrewDeathNeverGoesNegative) {
    Test_Ship t;
    t.ship.ratings.base_crew_death_rate = 0.5;
    t.ship.ratings.base_hull_regeneration = 0.25;
    t.ship.ratings.base_radar_range = 100;
    t.Put(Component("Medbay", "Inner Hull", 4, 4,
                    {{E::Prevent_Crew_Death, 2},
                     {E::Hull_Regeneration, 0.5},
                     {E::Radar_Map_Range, 250},
                     {E::Long_Range_Scan_Distance, 800},
                     {E::Regenerate_Shields_From_Damage, 0.15}}),
          8);
    t.ship.Recalculate();
    EXPECT_DOUBLE_EQ(t.ship.ratings.crew_death, 0.0);
    EXPECT_DOUBLE_EQ(t.ship.ratings.hull_regeneration, 0.75);
    EXPECT_DOUBLE_EQ(t.ship.ratings.radar_range, 350);
    EXPECT_DOUBLE_EQ(t.ship.ratings.scan_distance, 800);
    EXPECT_DOUBLE_EQ(t.ship.ratings.shields_from_damage, 0.15);
}

// For the player's ship: attack 2 + trunc(4.9) = 6, defense 1 + 3 = 4, negotiation trunc(2.5) = 2,
// and shield regeneration 0.5. A computer-controlled ship keeps the base figures.
TEST(ShipStatistics, TheCaptainsBonusesCountForThePlayersShipOnly) {
    ship_test::Recording_Services services;
    services.attack_bonus = 4.9;
    services.defense_bonus = 3;
    services.negotiation_bonus = 2.5;
    services.regeneration_bonus = 0.5;
    for (bool computer : {false, true}) {
        Test_Ship t;
        t.ship.Set_Services(services.services);
        t.ship.identity.computer_controlled = computer;
        t.ship.Recalculate();
        EXPECT_EQ(t.ship.ratings.attack_rating, computer ? 2 : 6) << computer;
        EXPECT_EQ(t.ship.ratings.defense_rating, computer ? 1 : 4) << computer;
        EXPECT_EQ(t.ship.ratings.negotiation, computer ? 0 : 2) << computer;
        EXPECT_DOUBLE_EQ(t.ship.ratings.shields_regeneration, computer ? 0.0 : 0.5) << computer;
    }
}

// Both current and desired speed are lowered to the new top speed of 2 when Recalculate lowers it.
TEST(ShipStatistics, RecalculateLowersSpeedsAboveTheNewTopSpeed) {
    Test_Ship t;
    t.Put(kFast_Drive, 5);
    t.Put(kFast_Drive, 6);
    t.ship.flight.speed = 3;
    t.ship.flight.desired_speed = 2.5;
    t.ship.Recalculate();
    EXPECT_DOUBLE_EQ(t.ship.flight.top_speed, 2.0);
    EXPECT_DOUBLE_EQ(t.ship.flight.speed, 2.0);
    EXPECT_DOUBLE_EQ(t.ship.flight.desired_speed, 2.0);
}

// slots[2] is the slot at position 3. Its facing of 2 sends the Ward's 20 to shields[1], giving 2
// + 20 = 22. Destroying the Ward returns the maximum to 2, and the current shield drops to it at
// once.
TEST(ShipStatistics, ADestroyedShieldGeneratorTakesItsSidesShieldsDownAtOnce) {
    Test_Ship t;
    const TShip_Component ward = Component("Ward", "Shield", 10, 10, {{E::Shields_Maximum, 20}});
    t.ship.slots[2].ship_side_facing = 2;  // the front shield slot now faces right
    t.Put(ward, 3);
    t.ship.Recalculate();
    t.ship.Fill_Shields();
    EXPECT_DOUBLE_EQ(t.ship.defence.shields[1], 22.0);
    t.ship.Inventory().Component_At_Position(3)->damage = 10;
    t.ship.Recalculate();
    EXPECT_EQ(t.ship.defence.shields_maximum[1], 2);
    EXPECT_DOUBLE_EQ(t.ship.defence.shields[1], 2.0);
    EXPECT_DOUBLE_EQ(t.ship.defence.shields[0], 1.0);  // other sides keep what they had
}

// The hold item's size, the hold tonnage and speed slowing fix the cap. Worked example: 16 / 10 =
// 1.6, above 1.5, so the cap is half of 0.8, which is 0.4.
struct RestrictionCase {
    const char* name;
    int32_t cargo_space;  // one hold item of this size
    int32_t cargo_tonnage;
    double speed_slow;
    double requested;
    double want_desired;
    bool want_restricted;
    friend void PrintTo(const RestrictionCase& c, std::ostream* os) { *os << c.name; }
};

// Top speed is 0.8 in every row (one engine of propulsion 1.6 shared by two engine slots).
const RestrictionCase kRestrictions[] = {
    {"a hold within its tonnage does not restrict", 10, 10, 0, 0.8, 0.8, false},
    {"overload up to 1.5 times caps at three quarters", 15, 10, 0, 0.8, 0.6, true},
    {"overload above 1.5 times caps at half", 16, 10, 0, 0.8, 0.4, true},
    {"overload above twice caps at a quarter", 25, 10, 0, 0.8, 0.2, true},
    {"a hold of no tonnage divides by 10 instead", 12, 0, 0, 0.8, 0.6, true},
    {"a cap above the request leaves the request", 25, 10, 0, 0.1, 0.1, true},
    {"speed slowing takes its percent of top speed away", 0, 10, 25, 0.8, 0.6, true},
    {"speed slowing of 100 stops the ship", 0, 10, 100, 0.8, 0.0, true},
};

class SpeedRestriction : public ::testing::TestWithParam<RestrictionCase> {};

// Only a player ship is restricted. With no hold tonnage the overload divides by 10: 12 / 10 =
// 1.2, so three quarters of 0.8 is 0.6. Speed slowing of 25 gives 0.8 × 0.75 = 0.6.
TEST_P(SpeedRestriction, CapsThePlayersDesiredSpeed) {
    const RestrictionCase& c = GetParam();
    Test_Ship t;
    t.ship.identity.computer_controlled = false;
    t.ship.tonnage.base_cargo_tonnage = c.cargo_tonnage;
    t.Put(Component("Drive", "Engine", 1, 1, {{E::Propulsion_Base, 1.6}}), 5);
    if (c.cargo_space > 0) {
        // The cargo size is the component's space argument, which takes a 16-bit value.
        t.Put(Component("Crates", "Cargo", static_cast<uint16_t>(c.cargo_space), 1), kHold);
    }
    t.ship.defence.speed_slow = c.speed_slow;
    t.ship.Recalculate();
    ASSERT_DOUBLE_EQ(t.ship.flight.top_speed, 0.8);
    t.ship.Set_Desired_Speed(c.requested);
    EXPECT_NEAR(t.ship.flight.desired_speed, c.want_desired, 1e-12) << c.name;
    EXPECT_EQ(t.ship.flight.speed_restricted, c.want_restricted) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Player, SpeedRestriction, ::testing::ValuesIn(kRestrictions), Row_Name());

TEST(ShipStatistics, AddersClampToTheMaximumAndIgnoreSidesThatDoNotExist) {
    Test_Ship t;
    t.ship.Recalculate();
    // Crew clamps to its maximum of 5 and energy to 0 from below. Shield sides run 1 to 4, so side
    // 4 fills shields[3] to its maximum of 4, while sides 0 and 5 change nothing.
    t.ship.Add_Crew(100);
    t.ship.Add_Energy(3.5);
    t.ship.Add_Shield(4, 100);
    t.ship.Add_Shield(0, 100);
    t.ship.Add_Shield(5, 100);
    EXPECT_DOUBLE_EQ(t.ship.defence.crew, 5);
    EXPECT_DOUBLE_EQ(t.ship.defence.energy, 3.5);
    EXPECT_DOUBLE_EQ(t.ship.defence.shields[3], 4);
    t.ship.Add_Energy(-10);
    EXPECT_DOUBLE_EQ(t.ship.defence.energy, 0);
    // A negative heading wraps into one turn: −1 becomes 2π − 1.
    t.ship.Set_Desired_Heading(-1.0);
    EXPECT_NEAR(t.ship.flight.desired_heading, 6.28318530717958647692 - 1.0, 1e-12);
}

// Totals skip the hold, so the 100 there is never counted. Facing 1 is position 3's side and
// facing 3 is position 4's; facing 0 matches no component.
TEST(ShipStatistics, EffectTotalsBySideOnlyCountFittedComponentsFacingThatSide) {
    Test_Ship t;
    t.Put(Component("Ward", "Shield", 10, 10, {{E::Shields_Maximum, 20}}), 3);
    t.Put(Component("Ward", "Shield", 10, 10, {{E::Shields_Maximum, 7}}), 4);
    t.Put(Component("Ward", "Shield", 10, 10, {{E::Shields_Maximum, 100}}), kHold);
    EXPECT_DOUBLE_EQ(t.ship.Ship_Effect_Total(E::Shields_Maximum), 27);
    EXPECT_DOUBLE_EQ(t.ship.Ship_Effect_Total_Facing(E::Shields_Maximum, 1), 20);
    EXPECT_DOUBLE_EQ(t.ship.Ship_Effect_Total_Facing(E::Shields_Maximum, 3), 7);
    EXPECT_DOUBLE_EQ(t.ship.Ship_Effect_Total_Facing(E::Shields_Maximum, 0), 0);
}

// Only the fitted core is repaired, and the core in the hold keeps its damage of 10. Energy
// maximum becomes 10 + 50 = 60 and is filled. Internal counts only the fitted core's 20.
TEST(ShipStatistics, RepairAllFreeMendsFittedComponentsOnlyAndFillsCrewAndEnergy) {
    Test_Ship t;
    t.Put(kCore, 8, 10.0);
    t.Put(kCore, kHold, 10.0);
    t.ship.Recalculate();
    t.ship.Repair_All_Free();
    EXPECT_DOUBLE_EQ(t.ship.Inventory().Component_At_Position(8)->damage, 0.0);
    EXPECT_DOUBLE_EQ(t.ship.Inventory().Component_At_Position(kHold)->damage, 10.0);
    EXPECT_EQ(t.ship.defence.energy_maximum, 60);
    EXPECT_DOUBLE_EQ(t.ship.defence.energy, 60);
    EXPECT_DOUBLE_EQ(t.ship.defence.crew, 5);
    EXPECT_DOUBLE_EQ(t.ship.defence.internal, 20);
}

}  // namespace
