// Taking a hit: which side is struck, what the shields, the armor of that side and the interior
// absorb for each damage type, what the special damage types do instead, bad amounts, and the
// order in which the interior sweep meets the internal components.
#include "DamageTestKit.h"

#include "platform/Random.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace damage_test;

namespace {

// Headings are in radians, so the side table gives its quarter turns as multiples of this value.
constexpr double kPi = 3.14159265358979323846;

// --- Sides ---

struct SideCase {
    const char* name;
    // In radians; rows past 2 pi and below 0 check that the heading wraps round.
    double heading;
    float dx, dy;  // the point relative to the ship
    // The expected side: 1 front, 2 right, 3 rear, 4 left, as the row names show.
    int32_t want;
    // Lets googletest print a failing parameter by its name rather than as raw bytes.
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

// Heading h points along (-sin h, cos h); the right of the nose is that direction turned a quarter
// clockwise.
const SideCase kSides[] = {
    {"heading 0: ahead (+y) is the front", 0, 0.3f, 10, 1},
    {"heading 0: +x is the right", 0, 10, 1, 2},
    {"heading 0: -y is the rear", 0, -1, -10, 3},
    {"heading 0: -x is the left", 0, -10, 2, 4},
    {"heading 0: just right of the front-right diagonal", 0, 5, 4.9f, 2},
    {"heading 0: just ahead of the front-right diagonal", 0, 4.9f, 5, 1},
    {"heading 0: just behind the rear-left diagonal", 0, -5, -5.1f, 3},
    {"heading 0: just ahead of the rear-left diagonal", 0, -5.1f, -5, 4},
    {"heading pi/2 faces -x: -x is the front", kPi / 2, -10, 1, 1},
    {"heading pi/2: +y is the right", kPi / 2, 1, 10, 2},
    {"heading pi/2: +x is the rear", kPi / 2, 10, -2, 3},
    {"heading pi/2: -y is the left", kPi / 2, 0.5f, -10, 4},
    {"heading pi faces -y: -y is the front", kPi, 1, -10, 1},
    {"heading pi: -x is the right", kPi, -10, 1, 2},
    {"heading pi: +y is the rear", kPi, 1, 10, 3},
    {"heading pi: +x is the left", kPi, 10, 1, 4},
    {"heading 3pi/2 faces +x: +x is the front", 3 * kPi / 2, 10, 1, 1},
    {"heading 3pi/2: -y is the right", 3 * kPi / 2, 1, -10, 2},
    {"heading 3pi/2: -x is the rear", 3 * kPi / 2, -10, 1, 3},
    {"heading 3pi/2: +y is the left", 3 * kPi / 2, 1, 10, 4},
    {"a heading beyond a full turn counts modulo 2 pi", 2 * kPi + kPi / 2, -10, 1, 1},
    {"a negative heading counts modulo 2 pi", -kPi / 2, 10, 1, 1},
    {"far points give the same sides", 0, 3000, 100, 2},
};

class HitSide : public ::testing::TestWithParam<SideCase> {};

// Worked for heading pi/2: the nose points along (-sin, cos) = (-1, 0), and a quarter turn
// clockwise gives (0, 1), so a point at +y lies on the right (2). The diagonal rows sit a tenth
// off the 45-degree lines: at heading 0, (5, 4.9) is just right of front-right and must give 2,
// while (4.9, 5) must give 1.
TEST_P(HitSide, GivesTheSideThePointLiesOnRelativeToTheHeading) {
    const SideCase& c = GetParam();
    Damage_Ship d;
    d.ship->flight.heading = c.heading;
    // The kit's ship sits at (500, 500), so the row's offset is added to that position.
    const TVector point{500 + c.dx, 500 + c.dy, 0};
    EXPECT_EQ(Hit_Side(*d.ship, point), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, HitSide, ::testing::ValuesIn(kSides), Row_Name());

// Each side gets a distinct value, 11 times its number, so a wrong mapping from side to array
// index shows at once; the damage record's lookup and the ship's own method must agree.
TEST(HitSide, ShieldTowardIsTheShieldOfThatSide) {
    Damage_Ship d;
    d.ship->defence.shields = {11, 22, 33, 44};
    for (int32_t side = 1; side <= 4; ++side) {
        EXPECT_EQ(d.rec.damage.Shield_Toward(*d.ship, d.Point_On_Side(side)), 11.0 * side) << side;
        EXPECT_EQ(d.ship->Shield_Toward(d.Point_On_Side(side)), 11.0 * side) << side;
    }
}

// --- What absorbs a hit ---

// The hit ship: base shields 30 on every side, an armor component of structure 40 on each side, one
// internal hull of structure 1000, and in the utility slot a generator whose shields are plain or
// phased and which gives 10 % general damage resistance. Resistances: shield piercing 20, armor
// piercing 40, crew toxins 30, energy absorption 25, psychic 50, speed reduction 0. Crew 50,
// energy 100. Each hit is 50 points.
struct HitCase {
    const char* name;
    TDamage_Type type;
    int32_t side;
    double shields;  // on the struck side before the hit
    double armor;    // structure left of the struck side's armor
    // Whether the generator gives phased shields rather than plain ones; among the rows it changes
    // the outcome only for normal shield piercing.
    bool phased;
    // Shields and armor of the struck side after the hit, and the interior lost, read as
    // internal_maximum minus internal.
    double want_shields, want_armor, want_interior_lost;
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

const HitCase kHits[] = {
    {"normal: the shields take 30, the armor the other 20", TDamage_Type::Normal, 1, 30, 40, false, 0, 20, 0},
    {"normal with no shields: armor 10, then 40 less 10 % inside", TDamage_Type::Normal, 1, 0, 10, false, 0,
     0, 36},
    {"normal through destroyed armor: 20 less 10 % inside", TDamage_Type::Normal, 3, 30, 0, false, 0, 0, 18},
    {"normal on the right side meets the right armor", TDamage_Type::Normal, 2, 10, 40, false, 0, 0, 0},
    {"normal on the left side: 20 shields, 30 armor", TDamage_Type::Normal, 4, 20, 30, false, 0, 0, 0},
    {"shields only: 30 shields gone, the other 20 lost", TDamage_Type::Shields_Only, 2, 30, 40, false, 0, 40,
     0},
    {"shields only against 60 shields leaves 10", TDamage_Type::Shields_Only, 2, 60, 40, false, 10, 40, 0},
    {"normal shield piercing passes plain shields: 40 into the armor", TDamage_Type::Normal_Shield_Piercing,
     1, 30, 40, false, 30, 0, 0},
    {"normal shield piercing is stopped by phased shields", TDamage_Type::Normal_Shield_Piercing, 1, 30, 40,
     true, 0, 30, 0},
    {"shield piercing passes even phased shields", TDamage_Type::Shield_Piercing, 4, 30, 20, true, 30, 0, 18},
    {"armor piercing: 30 after resistance, all taken by 30 shields", TDamage_Type::Armor_Piercing, 1, 30, 40,
     false, 0, 40, 0},
    {"armor piercing skips the armor: 20 less 10 % inside", TDamage_Type::Armor_Piercing, 1, 10, 40, false, 0,
     40, 18},
    {"shield and armor piercing: the larger resistance, straight inside",
     TDamage_Type::Shield_And_Armor_Piercing, 2, 30, 40, false, 30, 40, 27},
    {"speed slowing touches no layer", TDamage_Type::Speed_Slowing, 1, 30, 40, false, 30, 40, 0},
    {"psychic touches no layer", TDamage_Type::Psychic, 1, 30, 40, false, 30, 40, 0},
    {"energy absorbing touches no layer", TDamage_Type::Energy_Absorbing, 3, 30, 40, false, 30, 40, 0},
    {"crew toxins touch no layer", TDamage_Type::Crew_Toxins, 3, 30, 40, false, 30, 40, 0},
    {"reload disruption touches no layer", TDamage_Type::Disrupt_Reload_Time, 3, 30, 40, false, 30, 40, 0},
    {"an unknown damage type does nothing", static_cast<TDamage_Type>(12), 1, 30, 40, false, 30, 40, 0},
};

// Builds the ship described above and keeps the ids of the four plates and the hull, so tests can
// set their damage or read it back.
struct Hit_Ship {
    Damage_Ship d;
    // Indexed by side number 1 to 4; element 0 is unused so a side number can index it directly.
    uint16_t armor[5]{};
    uint16_t hull = 0;

    explicit Hit_Ship(bool phased) {
        TShip& s = *d.ship;
        s.defence.base_shields = {30, 30, 30, 30};
        s.defence.base_crew = 50;
        s.defence.base_energy = 100;
        // In the order the comment above lists them: shield piercing, armor piercing, crew toxins,
        // energy absorption, psychic, speed reduction.
        s.defence.base_resistances = {20, 40, 30, 25, 50, 0};
        for (int32_t side = 1; side <= 4; ++side) {
            // Each side's plate goes into that side's armor slot, so a hit on side k should meet
            // only armor[k].
            armor[side] = d.Put(Part("Plate", 40), kArmor_Slot_Of_Side[side]);
        }
        const TEffect_Type shield_kind =
            phased ? TEffect_Type::Phased_Shields_Maximum : TEffect_Type::Shields_Maximum;
        // The Damage_Resistance of 10 is the general resistance that takes 10 % off whatever
        // reaches the interior, e.g. 20 becomes 18 and 40 becomes 36.
        d.Put(Part("Generator", 10, 1, {{shield_kind, 5}, {TEffect_Type::Damage_Resistance, 10}}),
              kUtility_Slot);
        // One large internal part, so no row's interior loss comes near destroying the ship.
        hull = d.Put(Part("Hull", 1000), d.Add_Internal_Slot(274, 300));
        // Fit comes after every Put; tests that add a part afterwards call Recalculate themselves
        // so that part's effects count.
        d.Fit();
    }
    // Looks the plate up in the registry by its stored id, so a test can set its damage before
    // Recalculate.
    TShip_Component& Armor(int32_t side) { return *d.registry.Get_Component(armor[side]); }
};

class TakeHit : public ::testing::TestWithParam<HitCase> {};

// Worked numbers from the rows: resistances cut the amount before any layer, the 10 % general
// resistance only what reaches the interior. Normal shield piercing is 50 less 20 % = 40; plain
// shields are passed, so the armor of 40 takes it all; phased shields stop the pass, take 30 and
// leave the armor 30 of 40. Shield and armor piercing uses the larger 40 %: 30, then less 10 %
// gives 27.
TEST_P(TakeHit, SplitsTheHitBetweenShieldsArmorAndInterior) {
    const HitCase& c = GetParam();
    Hit_Ship h(c.phased);
    TShip& s = *h.d.ship;
    const size_t k = static_cast<size_t>(c.side - 1);
    // Damage is what the plate has lost, so 40 minus the wanted structure leaves exactly c.armor;
    // Recalculate then carries it into defence.armor.
    h.Armor(c.side).damage = 40 - c.armor;
    s.Recalculate();
    s.defence.shields[k] = c.shields;  // above the maximum too: the hit comes before any recalculation
    // Guards the setup: with a different starting armor or interior the expected values would not
    // apply.
    ASSERT_EQ(s.defence.armor[k], c.armor) << c.name;
    ASSERT_EQ(s.defence.internal, 1000) << c.name;

    // Shooter id 0 and the 50-point amount are the same for every row; only the type, the side and
    // the starting layers vary.
    s.Take_Hit(0, static_cast<uint8_t>(c.type), h.d.Point_On_Side(c.side), 50);

    EXPECT_DOUBLE_EQ(s.defence.shields[k], c.want_shields) << c.name;
    EXPECT_DOUBLE_EQ(s.defence.armor[k], c.want_armor) << c.name;
    EXPECT_DOUBLE_EQ(s.defence.internal_maximum - s.defence.internal, c.want_interior_lost) << c.name;
    // The hit must touch only the struck side: each other side keeps its 30 shields and 40 armor.
    for (int32_t other = 1; other <= 4; ++other) {
        if (other != c.side) {
            EXPECT_EQ(s.defence.shields[static_cast<size_t>(other - 1)], 30) << c.name << ": side " << other;
            EXPECT_EQ(s.defence.armor[static_cast<size_t>(other - 1)], 40) << c.name << ": side " << other;
        }
    }
    // No row loses more than 36 of the 1000 inside, so none may start the ship's death.
    EXPECT_FALSE(s.destruction.dying) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, TakeHit, ::testing::ValuesIn(kHits), Row_Name());

struct EffectCase {
    const char* name;
    TDamage_Type type;
    double amount;
    double want_crew, want_energy, want_speed_slow;
    friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }
};

// Crew 50, energy 100; psychic resistance 50, crew toxins 30, energy absorption 25, speed
// reduction 20.
const EffectCase kEffects[] = {
    {"psychic 40 at 50 % resistance kills 20 crew", TDamage_Type::Psychic, 40, 30, 100, 0},
    {"crew toxins 40 at 30 % kill 28", TDamage_Type::Crew_Toxins, 40, 22, 100, 0},
    {"energy absorbing 40 at 25 % drains 30", TDamage_Type::Energy_Absorbing, 40, 50, 70, 0},
    {"energy cannot drop below 0", TDamage_Type::Energy_Absorbing, 1000, 50, 0, 0},
    {"speed slowing 40 at 20 % slows by 32 / 5", TDamage_Type::Speed_Slowing, 40, 50, 100, 6.4},
    {"speed slowing stops at 100", TDamage_Type::Speed_Slowing, 10000, 50, 100, 100},
};

class SpecialDamage : public ::testing::TestWithParam<EffectCase> {};

// Each amount is cut by its resistance first: 40 psychic at 50 % kills 20 of 50 crew, leaving 30;
// speed slowing 40 at 20 % is 32, and a fifth of that, 6.4, goes onto speed_slow; 10000 slowing
// would give 1600 but stops at 100; 1000 energy absorbing at 25 % is 750, and energy stops at 0.
TEST_P(SpecialDamage, ActsInsteadOfHarmingTheStructure) {
    const EffectCase& c = GetParam();
    Hit_Ship h(false);
    TShip& s = *h.d.ship;
    // Hit_Ship sets speed reduction resistance to 0, so it is raised here, before Recalculate, for
    // the slowing rows' 20 %.
    s.defence.base_resistances[kResist_Speed_Reduction] = 20;
    s.Recalculate();
    s.Take_Hit(0, static_cast<uint8_t>(c.type), h.d.Point_On_Side(1), c.amount);
    EXPECT_DOUBLE_EQ(s.defence.crew, c.want_crew) << c.name;
    EXPECT_DOUBLE_EQ(s.defence.energy, c.want_energy) << c.name;
    EXPECT_DOUBLE_EQ(s.defence.speed_slow, c.want_speed_slow) << c.name;
    // None of these types may reach the interior of 1000.
    EXPECT_EQ(s.defence.internal, 1000) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, SpecialDamage, ::testing::ValuesIn(kEffects), Row_Name());

// Crew 20 and psychic 40 at 50 %: exactly 20 die, crew reaches 0, and that alone starts the ship's
// death.
TEST(SpecialDamage, APsychicHitThatTakesTheLastCrewKillsTheShip) {
    Hit_Ship h(false);
    TShip& s = *h.d.ship;
    s.defence.crew = 20;
    s.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Psychic), h.d.Point_On_Side(1), 40);
    EXPECT_EQ(s.defence.crew, 0);
    EXPECT_TRUE(s.destruction.dying);
}

TEST(SpecialDamage, ReloadDisruptionDelaysAWeaponInABankByTheWholeAmount) {
    Damage_Ship d;
    TShip& s = *d.ship;
    const int32_t slot = d.Add_Internal_Slot(100, 100);
    d.Put(ship_test::Weapon("Pulse", 1000, 0), slot);
    d.Fit();
    // The weapon's slot goes into bank 1, and entry 1's reload is set to 100 before the hit.
    ASSERT_TRUE(s.Inventory().Set_Bank_At_Position(slot, 1));
    s.Inventory().Set_Entry_Reload(1, 100);
    // Reload 100 plus 250.75 gives 350: the whole amount is added without reduction, and the
    // fraction does not show in the reload.
    s.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Disrupt_Reload_Time), d.Point_On_Side(1), 250.75);
    EXPECT_EQ(s.Inventory().Entry_Reload(1), 350);
}

TEST(TakeHit, ComponentsThatFeedOnDamageTurnWhatPassesTheShieldsIntoShieldsAndEnergy) {
    Hit_Ship h(false);
    TShip& s = *h.d.ship;
    // The absorber is added after Fit, so Recalculate must follow for its two effects to count.
    h.d.Put(Part("Absorber", 10, 1,
                 {{TEffect_Type::Regenerate_Shields_From_Damage, 0.4},
                  {TEffect_Type::Regenerate_Energy_From_Damage, 0.5}}),
            h.d.Add_Internal_Slot(274, 600));
    s.Recalculate();
    // Set after Recalculate so they are the values the hit meets; 29 on the rear shows the cap at
    // 30.
    s.defence.shields = {10, 5, 29, 0};
    s.defence.energy = 50;
    // 30 pass the front shields of 10: every side gains 30 x 0.4 / 4 = 3, capped at 30; energy
    // gains 15.
    s.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Normal), h.d.Point_On_Side(1), 40);
    EXPECT_DOUBLE_EQ(s.defence.shields[0], 3);
    EXPECT_DOUBLE_EQ(s.defence.shields[1], 8);
    EXPECT_DOUBLE_EQ(s.defence.shields[2], 30);
    EXPECT_DOUBLE_EQ(s.defence.shields[3], 3);
    EXPECT_DOUBLE_EQ(s.defence.energy, 65);
}

TEST(TakeHit, ArmorComponentsOfTheStruckSideTakeTheHitInInventoryOrder) {
    Damage_Ship d;
    TShip& s = *d.ship;
    // Appends a second armor slot for side 1, so the front ends up with two plates of 40, 80 in
    // all.
    d.ship->slots.push_back(ship_test::Slot("Armor", kArmor_Section, 1));
    const uint16_t first = d.Put(Part("Plate", 40), 1);
    const uint16_t second = d.Put(Part("Plate", 40), 6);
    const uint16_t right = d.Put(Part("Plate", 40), 2);
    d.Fit();
    // All 50 reach the front plates: the first in inventory order fills its 40, the next takes 10,
    // and the side's armor becomes 80 - 50 = 30, while the right plate stays whole.
    s.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Normal), d.Point_On_Side(1), 50);
    EXPECT_EQ(d.registry.Get_Component(first)->damage, 40);
    EXPECT_EQ(d.registry.Get_Component(second)->damage, 10);
    EXPECT_EQ(d.registry.Get_Component(right)->damage, 0);
    EXPECT_EQ(s.defence.armor[0], 30);
}

struct AmountCase {
    const char* name;
    double amount;
    friend void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }
};

// Each of these, negative or not finite, must act as a hit of 0.
const AmountCase kBadAmounts[] = {
    {"negative", -50},
    {"not a number", std::numeric_limits<double>::quiet_NaN()},
    {"infinite", std::numeric_limits<double>::infinity()},
    {"minus infinity", -std::numeric_limits<double>::infinity()},
};

class BadAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(BadAmount, CountsAsNoDamageAndLeavesEveryValueInRange) {
    const AmountCase& c = GetParam();
    Hit_Ship h(false);
    TShip& s = *h.d.ship;
    // Absorbers at factor 1 turn all damage past the shields into shields and energy, so any of
    // these amounts that was used would show in both.
    h.d.Put(Part("Absorber", 10, 1,
                 {{TEffect_Type::Regenerate_Shields_From_Damage, 1},
                  {TEffect_Type::Regenerate_Energy_From_Damage, 1}}),
            h.d.Add_Internal_Slot(274, 600));
    s.Recalculate();
    s.defence.shields = {10, 10, 10, 10};
    s.defence.energy = 50;
    // Layered, shields-only and four special types; every one must ignore the bad amount.
    for (TDamage_Type type :
         {TDamage_Type::Normal, TDamage_Type::Shields_Only, TDamage_Type::Psychic,
          TDamage_Type::Energy_Absorbing, TDamage_Type::Speed_Slowing, TDamage_Type::Disrupt_Reload_Time}) {
        s.Take_Hit(0, static_cast<uint8_t>(type), h.d.Point_On_Side(1), c.amount);
    }
    EXPECT_EQ(s.defence.shields, (std::array<double, 4>{10, 10, 10, 10})) << c.name;
    EXPECT_EQ(s.defence.energy, 50) << c.name;
    EXPECT_EQ(s.defence.crew, 50) << c.name;
    EXPECT_EQ(s.defence.speed_slow, 0) << c.name;
    EXPECT_EQ(s.defence.armor[0], 40) << c.name;
    EXPECT_EQ(s.defence.internal, s.defence.internal_maximum) << c.name;
    EXPECT_FALSE(s.destruction.dying) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, BadAmount, ::testing::ValuesIn(kBadAmounts), Row_Name());

TEST(TakeHit, AHugeHitFillsShieldsAndEnergyOnlyToTheirMaxima) {
    Hit_Ship h(false);
    TShip& s = *h.d.ship;
    h.d.Put(Part("Absorber", 10, 1,
                 {{TEffect_Type::Regenerate_Shields_From_Damage, 1},
                  {TEffect_Type::Regenerate_Energy_From_Damage, 1}}),
            h.d.Add_Internal_Slot(274, 600));
    s.Recalculate();
    s.defence.shields = {0, 0, 0, 0};
    s.defence.energy = 0;
    // The absorbers still feed on a speed slowing hit though it touches no layer; 1e300 must leave
    // each side at its maximum of 30 and energy at 100, not beyond.
    s.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Speed_Slowing), h.d.Point_On_Side(1), 1e300);
    EXPECT_EQ(s.defence.shields, (std::array<double, 4>{30, 30, 30, 30}));
    EXPECT_EQ(s.defence.energy, 100);
}

TEST(TakeHit, LeavesShieldsAndEnergyWithinRangeWhateverTheyHeldBefore) {
    Hit_Ship h(false);
    TShip& s = *h.d.ship;
    // Below zero, above the maximum of 30, and NaN: after even a psychic hit of 1, which touches
    // no shield, each ends in 0 to 30, NaN becoming 0, and energy of -3 becomes 0.
    s.defence.shields = {-5, 31, std::numeric_limits<double>::quiet_NaN(), 12};
    s.defence.energy = -3;
    s.Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Psychic), h.d.Point_On_Side(1), 1);
    EXPECT_EQ(s.defence.shields, (std::array<double, 4>{0, 30, 0, 12}));
    EXPECT_EQ(s.defence.energy, 0);
}

// --- Attacker, hostility, speech and the debug switch ---

TEST(TakeHit, ThePlayersHitsAngerTheRaceOfTheShipHitByTheRawAmount) {
    Damage_Ship d;
    TShip& s = *d.ship;
    // The race index is what the hostility record names, 7 here.
    s.identity.race_index = 7;
    d.Put(Part("Hull", 1000), d.Add_Internal_Slot(100, 100));
    d.Fit();
    TShip* player = d.Add_Ship(520, 500);
    player->identity.computer_controlled = false;
    TShip* other = d.Add_Ship(480, 500);

    // Only the player's 30 is recorded, as given and not cut by any layer; the computer ship's 40
    // and the 50 from id 0 add nothing.
    s.Take_Hit(player->Get_Id(), 1, d.Point_On_Side(1), 30);
    s.Take_Hit(other->Get_Id(), 1, d.Point_On_Side(1), 40);  // a computer ship angers nobody
    s.Take_Hit(0, 1, d.Point_On_Side(1), 50);
    ASSERT_EQ(d.rec.hostility.size(), 1u);
    EXPECT_EQ(d.rec.hostility[0].first, 7);
    EXPECT_EQ(d.rec.hostility[0].second, 30);
}

TEST(TakeHit, ThePlayerHittingItselfOrItsOwnFighterAngersNobody) {
    Damage_Ship d;
    TShip& player = *d.ship;
    player.identity.computer_controlled = false;
    player.identity.race_index = 1;
    d.Put(Part("Hull", 1000), d.Add_Internal_Slot(100, 100));
    d.Fit();
    TShip* fighter = d.Add_Ship(510, 500);
    fighter->craft.is_launched_fighter = true;
    fighter->craft.carrier_id = player.Get_Id();
    fighter->identity.race_index = 1;

    // The player's hit on itself and its hit on a fighter whose carrier_id is the player's own
    // must both leave hostility empty.
    player.Take_Hit(player.Get_Id(), 1, d.Point_On_Side(1), 30);
    // Point_On_Side takes the fighter, so the point is placed relative to that ship.
    fighter->Take_Hit(player.Get_Id(), 1, d.Point_On_Side(1, fighter), 30);
    EXPECT_TRUE(d.rec.hostility.empty());
}

// The rows follow one pattern: an event 3 for each of shields and armor that the hit meets, a 4
// when damage reaches the interior, and a closing 2 in every case.
TEST(TakeHit, SpeaksOfShieldAndArmorDamageOnlyWhenTheyWereMet) {
    struct {
        const char* name;
        TDamage_Type type;
        double shields;
        double armor;
        double amount;
        std::vector<int32_t> want;
    } const cases[] = {
        {"shields stop it", TDamage_Type::Normal, 30, 40, 25, {3, 2}},
        {"shields and armor both meet it", TDamage_Type::Normal, 10, 40, 50, {3, 3, 2}},
        {"through shields and armor inside", TDamage_Type::Normal, 10, 10, 50, {3, 3, 4, 2}},
        {"no shields, destroyed armor: straight inside", TDamage_Type::Normal, 0, 0, 50, {4, 2}},
        {"shield piercing meets only armor", TDamage_Type::Shield_Piercing, 30, 40, 50, {3, 2}},
        {"psychic meets nothing", TDamage_Type::Psychic, 30, 40, 50, {2}},
    };
    for (const auto& c : cases) {
        // A fresh ship per row, so events from earlier rows do not mix in.
        Hit_Ship h(false);
        TShip& s = *h.d.ship;
        h.Armor(1).damage = 40 - c.armor;
        s.Recalculate();
        s.defence.shields[0] = c.shields;
        TShip* attacker = h.d.Add_Ship(500, 520);
        s.Take_Hit(attacker->Get_Id(), static_cast<uint8_t>(c.type), h.d.Point_On_Side(1), c.amount);
        EXPECT_EQ(h.d.rec.Speech_Events(), c.want) << c.name;
        // Every event must name the shooter's id.
        for (const auto& e : h.d.rec.speech) {
            EXPECT_EQ(e.second, attacker->Get_Id()) << c.name << ": about the attacker";
        }
    }
}

TEST(TakeHit, SpeaksAboutNobodyWhenTheAttackerIsGone) {
    Hit_Ship h(false);
    // 4321 names no ship in the list, so the last event carries 0 as its subject.
    h.d.ship->Take_Hit(4321, 1, h.d.Point_On_Side(1), 10);
    ASSERT_FALSE(h.d.rec.speech.empty());
    EXPECT_EQ(h.d.rec.speech.back(), (std::pair<int32_t, uint16_t>{2, 0}));
}

TEST(TakeHit, TheDebugSwitchInvKeepsOnlyThePlayersShipWhole) {
    for (bool player : {true, false}) {
        Hit_Ship h(false);
        TShip& s = *h.d.ship;
        s.identity.computer_controlled = !player;
        s.Recalculate();
        h.d.switches.inv = true;
        // With the switch on, this 100-point hit must leave the player's front shields at 30,
        // while the computer ship's lose all 30.
        s.Take_Hit(0, 1, h.d.Point_On_Side(1), 100);
        EXPECT_EQ(s.defence.shields[0], player ? 30 : 0) << player;
    }
}

// --- Death by hits ---

TEST(TakeHit, AShipWithoutInternalPartsOrCrewDoesNotDieOfAHitItsShieldsStop) {
    Damage_Ship d;
    TShip& s = *d.ship;
    s.defence.base_shields = {30, 30, 30, 30};
    d.Fit();
    // Both maxima are 0, so an interior or crew of 0 is the ship's normal state; neither the hit
    // of 10 nor that of 100 may count it as death.
    ASSERT_EQ(s.defence.internal_maximum, 0);
    ASSERT_EQ(s.defence.crew_maximum, 0);
    s.Take_Hit(0, 1, d.Point_On_Side(1), 10);
    s.Take_Hit(0, 1, d.Point_On_Side(1), 100);
    EXPECT_FALSE(s.destruction.dying);
}

TEST(TakeHit, ADyingShipIgnoresEveryFurtherHit) {
    Hit_Ship h(false);
    TShip& s = *h.d.ship;
    // Marked dying by hand: the hit must change no shield and raise no speech event.
    s.destruction.dying = true;
    s.Take_Hit(0, 1, h.d.Point_On_Side(1), 100);
    EXPECT_EQ(s.defence.shields[0], 30);
    EXPECT_TRUE(h.d.rec.speech.empty());
}

// --- The interior sweep ---

// Four internal parts of structure 10 at plan points chosen so that each side meets them in a
// different order; a shield piercing hit of 15 fills the first and half of the second.
struct SweepCase {
    const char* name;
    int32_t side;
    std::array<double, 4> want;  // damage of A, B, C, D
    friend void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }
};

// A (500, 100), B (50, 200), C (300, 600), D (200, 690).
const SweepCase kSweeps[] = {
    {"from the front, the line runs down the plan from y = 1", 1, {10, 5, 0, 0}},
    {"from the rear, up the plan from y = 699", 3, {0, 0, 5, 10}},
    {"from the right, across from x = 547", 2, {10, 0, 5, 0}},
    {"from the left, across from x = 1", 4, {0, 10, 0, 5}},
};

class InteriorSweep : public ::testing::TestWithParam<SweepCase> {};

// Worked from the front: the line runs down from y = 1, meeting A (100) then B (200), so A takes
// 10 and B 5. From the right, across from x = 547, it meets A (500), C (300), D (200), B (50), so
// A fills and C takes 5.
TEST_P(InteriorSweep, MeetsTheInternalPartsNearestTheStruckSideFirst) {
    const SweepCase& c = GetParam();
    Damage_Ship d;
    const uint16_t points[4][2] = {{500, 100}, {50, 200}, {300, 600}, {200, 690}};
    uint16_t parts[4];
    for (int i = 0; i < 4; ++i) {
        parts[i] = d.Put(Part("Hull", 10), d.Add_Internal_Slot(points[i][0], points[i][1]));
    }
    d.Fit();
    // All 15 reach the interior, as the damages and the remaining 25 show.
    d.ship->Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Shield_Piercing), d.Point_On_Side(c.side), 15);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.registry.Get_Component(parts[i])->damage, c.want[static_cast<size_t>(i)])
            << c.name << ": part " << char('A' + i);
    }
    // Four parts of 10 make 40; less 15 leaves 25.
    EXPECT_EQ(d.ship->defence.internal, 25) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, InteriorSweep, ::testing::ValuesIn(kSweeps), Row_Name());

TEST(InteriorSweep, PartsOnOneLineShareTheHitInRandomOrder) {
    std::array<int, 2> first_full{};
    // Forty seeds; every seed must split the 15 as 10 and 5, and each order must come up at least
    // once.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Global_Random().Seed(seed);
        Damage_Ship d;
        // Both at y = 300, so a front sweep meets them on the same line.
        const uint16_t a = d.Put(Part("Hull", 10), d.Add_Internal_Slot(100, 300));
        const uint16_t b = d.Put(Part("Hull", 10), d.Add_Internal_Slot(400, 300));
        d.Fit();
        d.ship->Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Shield_Piercing), d.Point_On_Side(1), 15);
        const double da = d.registry.Get_Component(a)->damage;
        const double db = d.registry.Get_Component(b)->damage;
        ASSERT_TRUE((da == 10 && db == 5) || (da == 5 && db == 10)) << seed;
        ++first_full[da == 10 ? 0 : 1];
    }
    EXPECT_GT(first_full[0], 0);
    EXPECT_GT(first_full[1], 0);
}

TEST(InteriorSweep, SlotsOutsideThePlanAreStillReachedFromEverySideAndTheSweepEnds) {
    for (int32_t side = 1; side <= 4; ++side) {
        Damage_Ship d;
        const uint16_t low = d.Put(Part("Hull", 10), d.Add_Internal_Slot(0, 0));
        // These plan points lie beyond those used elsewhere; from every side both must still be
        // met, and the sweep must end.
        const uint16_t high = d.Put(Part("Hull", 10), d.Add_Internal_Slot(900, 65535));
        d.Fit();
        // More than both can take: each is destroyed and the rest is lost.
        d.ship->Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Shield_Piercing), d.Point_On_Side(side), 1000);
        EXPECT_EQ(d.registry.Get_Component(low)->damage, 10) << side;
        EXPECT_EQ(d.registry.Get_Component(high)->damage, 10) << side;
        EXPECT_TRUE(d.ship->destruction.dying) << side;
    }
}

TEST(InteriorSweep, LeavesArmorAndHoldItemsAlone) {
    Damage_Ship d;
    const uint16_t hull = d.Put(Part("Hull", 10), d.Add_Internal_Slot(100, 100));
    // Slot_Count() + 1 is the first position past the ship's slots, where the crate sits as a hold
    // item.
    const uint16_t cargo = d.Put(Part("Crate", 10), d.ship->Slot_Count() + 1);
    const uint16_t rear_armor = d.Put(Part("Plate", 10), kArmor_Slot_Of_Side[3]);
    d.Fit();
    // Shield and armor piercing goes straight inside: only the hull takes the 5, while the crate
    // and the rear plate stay at 0.
    d.ship->Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Shield_And_Armor_Piercing), d.Point_On_Side(1), 5);
    EXPECT_EQ(d.registry.Get_Component(hull)->damage, 5);
    EXPECT_EQ(d.registry.Get_Component(cargo)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(rear_armor)->damage, 0);
}

}  // namespace
