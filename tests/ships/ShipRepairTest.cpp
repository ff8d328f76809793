// Regeneration every 200 ms of game time at every time rate, crew death, repair of a section by
// priority, and spacedock repairs on a budget with their price.
#include "DamageTestKit.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <limits>

using namespace damage_test;

namespace {

// --- Regeneration ---

TEST(Regenerate, HullRegenerationFiveMendsExactlyOnePointEvery200Ms) {
    // Damage_Ship starts at the default time rate, where each 20 ms Regenerate call counts as 20
    // ms of game time, so 5 regeneration points a second are one point every 200 ms.
    Damage_Ship d;
    d.ship->ratings.base_hull_regeneration = 5;
    // The third argument of Put is the damage the part starts with, so this hull has structure 10
    // and begins with 3 points of damage, leaving 7 internal.
    const uint16_t hull = d.Put(Part("Hull", 10), d.Add_Internal_Slot(100, 100), 3);
    d.Fit();
    const TShip_Component& part = *d.registry.Get_Component(hull);
    // Nine calls of 20 ms make 180 ms, short of the first 200 ms boundary, so no point is mended
    // yet.
    for (int tick = 1; tick <= 9; ++tick) {
        d.rec.damage.Regenerate(*d.ship, 20);
    }
    EXPECT_EQ(part.damage, 3) << "180 ms";
    d.rec.damage.Regenerate(*d.ship, 20);
    EXPECT_EQ(part.damage, 2) << "200 ms";
    // Internal defence is recalculated after the point is mended: structure 10 less damage 2 gives
    // 8.
    EXPECT_EQ(d.ship->defence.internal, 8);
    for (int tick = 1; tick <= 10; ++tick) {
        d.rec.damage.Regenerate(*d.ship, 20);
    }
    EXPECT_EQ(part.damage, 1) << "400 ms";
}

// One row of the time-rate table: the rate code given to Damage_Ship, how many 20 ms Regenerate
// calls to make, and the shield points expected after them.
struct RateCase {
    const char* name;
    uint8_t rate;
    int ticks;
    double want_shields;  // shields regeneration 5 per second: 1 point per 200 ms of game time
    // gtest prints a parameter through PrintTo, so a failing row shows its name.
    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
};

// The regeneration timer keeps the remainder between calls. At 8X each call is 160 ms, so the
// count passes 200, 400, 600 and 800 ms at 320, 480, 640 and 800 ms. That gives four points from
// five calls, and no call mends more than one.
const RateCase kRates[] = {
    {"1X: 9 steps are 180 ms", 4, 9, 0},
    {"1X: 10 steps are 200 ms", 4, 10, 1},
    {"1X: 50 steps are a second", 4, 50, 5},
    {"1/8X: a step is 2 ms, 99 steps are not enough", 1, 99, 0},
    {"1/8X: 100 steps are 200 ms", 1, 100, 1},
    {"2X: 5 steps are 200 ms", 5, 5, 1},
    {"4X: 5 steps are 400 ms", 6, 5, 2},
    {"8X: 5 steps of 160 ms are 800 ms, four regenerations", 7, 5, 4},
    {"8X: 25 steps are 4 s", 7, 25, 20},
};

// Each kRates row runs as its own case through this fixture.
class RegenerationRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(RegenerationRate, GivesThePerSecondRateInFifthsOfGameTime) {
    const RateCase& c = GetParam();
    Damage_Ship d(c.rate);
    // Only the first of the four shield entries gets a base, and shields[0] is the one read back.
    // The nine-step row expects 0, so shields start empty.
    d.ship->defence.base_shields = {100, 0, 0, 0};
    d.ship->ratings.base_shields_regeneration = 5;
    d.ship->Recalculate();
    // With the timer at zero, the row's step count alone decides when the first 200 ms boundary is
    // crossed.
    d.ship->destruction.regeneration_timer = 0;
    for (int tick = 0; tick < c.ticks; ++tick) {
        d.rec.damage.Regenerate(*d.ship, 20);
    }
    EXPECT_DOUBLE_EQ(d.ship->defence.shields[0], c.want_shields) << c.name;
}
// Row_Name is the name generator, so each instantiated case is named after its row.
INSTANTIATE_TEST_SUITE_P(Damage, RegenerationRate, ::testing::ValuesIn(kRates), Row_Name());

// Ten Step calls give exactly one shield point, the same as ten 20 ms Regenerate calls, so the
// ship's own step drives regeneration.
TEST(Regenerate, RunsFromTheShipsOwnStep) {
    Damage_Ship d;
    d.ship->defence.base_shields = {100, 0, 0, 0};
    d.ship->ratings.base_shields_regeneration = 5;
    d.ship->Recalculate();
    for (int tick = 0; tick < 10; ++tick) {
        d.Step();
    }
    EXPECT_DOUBLE_EQ(d.ship->defence.shields[0], 1);
}

TEST(Regenerate, ArmorMendsOnceForEveryDamagedSideByPriorityWhereverThePartsAre) {
    Damage_Ship d;
    // Plates sit on sides 1, 2 and 3. The front and right plates carry 5 damage each and the rear
    // plate is whole, so two sides count as damaged.
    d.ship->ratings.base_armor_regeneration = 5;  // 1 point per damaged side
    const uint16_t front = d.Put(Part("Plate", 10, 2), kArmor_Slot_Of_Side[1], 5);
    const uint16_t right = d.Put(Part("Plate", 10, 1), kArmor_Slot_Of_Side[2], 5);
    const uint16_t rear = d.Put(Part("Plate", 10, 3), kArmor_Slot_Of_Side[3], 0);
    d.Fit();
    // A timer of 180 means a single 20 ms call crosses the 200 ms boundary.
    d.ship->destruction.regeneration_timer = 180;
    d.rec.damage.Regenerate(*d.ship, 20);
    // Two sides are damaged: two points, both to the priority 1 plate on the right.
    EXPECT_EQ(d.registry.Get_Component(front)->damage, 5);
    EXPECT_EQ(d.registry.Get_Component(right)->damage, 3);
    EXPECT_EQ(d.registry.Get_Component(rear)->damage, 0);
    // The 7 matches the right plate's structure of 10 less its remaining 3 damage.
    EXPECT_EQ(d.ship->defence.armor[1], 7);
}

// Energy at 50 a second gains 10 in 200 ms, and 95 + 10 is capped at the 100 maximum. Crew at 2 a
// second gains 0.4, and 10 + 0.4 is still under 20.
TEST(Regenerate, EnergyAndCrewGrowUpToTheirMaxima) {
    Damage_Ship d;
    d.ship->defence.base_energy = 100;
    d.ship->defence.base_crew = 20;
    d.ship->ratings.base_energy_regeneration = 50;
    d.ship->ratings.base_crew_regeneration = 2;
    d.Fit();
    d.ship->defence.energy = 95;
    d.ship->defence.crew = 10;
    d.ship->destruction.regeneration_timer = 180;
    d.rec.damage.Regenerate(*d.ship, 20);
    EXPECT_DOUBLE_EQ(d.ship->defence.energy, 100);
    EXPECT_DOUBLE_EQ(d.ship->defence.crew, 10.4);
}

// A death rate of 10 a second takes 2 crew per 200 ms. Starting from 3, the first boundary leaves
// 1 crew and the ship still alive.
TEST(Regenerate, CrewDeathTakesCrewAndKillsTheShipWhenNoneIsLeft) {
    Damage_Ship d;
    d.ship->defence.base_crew = 50;
    d.ship->ratings.base_crew_death_rate = 10;  // 2 every 200 ms
    d.Put(Part("Hull", 100), d.Add_Internal_Slot(100, 100));
    d.Fit();
    d.ship->defence.crew = 3;
    d.ship->destruction.regeneration_timer = 180;
    d.rec.damage.Regenerate(*d.ship, 20);
    EXPECT_DOUBLE_EQ(d.ship->defence.crew, 1);
    EXPECT_FALSE(d.ship->destruction.dying);
    // The next 200 ms would take 2 from 1; crew stops at 0 instead of going negative. The ship
    // then starts dying and plays the one sound recorded.
    for (int tick = 0; tick < 10; ++tick) {
        d.rec.damage.Regenerate(*d.ship, 20);
    }
    EXPECT_EQ(d.ship->defence.crew, 0);
    EXPECT_TRUE(d.ship->destruction.dying);
    EXPECT_EQ(d.rec.sounds, (std::vector<std::string>{"Code Omega"}));
}

// The first block is the player's ship with the inv switch set, which keeps its full 50 crew. The
// second has a death rate but no base crew; it must neither die nor produce speech.
TEST(Regenerate, NoCrewDeathForTheInvulnerablePlayerOrAShipBuiltWithoutCrew) {
    {
        Damage_Ship d;
        d.ship->identity.computer_controlled = false;
        d.ship->defence.base_crew = 50;
        d.ship->ratings.base_crew_death_rate = 10;
        d.Fit();
        d.switches.inv = true;
        d.ship->destruction.regeneration_timer = 180;
        d.rec.damage.Regenerate(*d.ship, 20);
        EXPECT_EQ(d.ship->defence.crew, 50);
    }
    {
        Damage_Ship d;
        d.ship->ratings.base_crew_death_rate = 10;
        d.Fit();
        d.ship->destruction.regeneration_timer = 180;
        d.rec.damage.Regenerate(*d.ship, 20);
        EXPECT_FALSE(d.ship->destruction.dying);
        EXPECT_TRUE(d.rec.speech.empty()) << "no hit was taken";
    }
}

// Twenty 20 ms calls make 400 ms. The recorder must see 0.4 of cooling for the player's ship and
// none for a computer-controlled one.
TEST(Regenerate, OnlyThePlayersShipCoolsTheCaptainsHostilities) {
    for (bool player : {true, false}) {
        Damage_Ship d;
        d.ship->identity.computer_controlled = !player;
        for (int tick = 0; tick < 20; ++tick) {
            d.rec.damage.Regenerate(*d.ship, 20);
        }
        EXPECT_DOUBLE_EQ(d.rec.cooled, player ? 0.4 : 0.0) << player;
    }
}

// Fifty calls are a full second and would give 5 shield points to a live ship. Dying stops both
// the shields and the player's cooling.
TEST(Regenerate, ADyingShipDoesNotRegenerate) {
    Damage_Ship d;
    d.ship->defence.base_shields = {100, 0, 0, 0};
    d.ship->ratings.base_shields_regeneration = 5;
    d.ship->identity.computer_controlled = false;
    d.ship->Recalculate();
    d.ship->destruction.dying = true;
    for (int tick = 0; tick < 50; ++tick) {
        d.rec.damage.Regenerate(*d.ship, 20);
    }
    EXPECT_EQ(d.ship->defence.shields[0], 0);
    EXPECT_EQ(d.rec.cooled, 0);
}

// --- Repair of a section ---

TEST(RepairSection, MendsPriorityOneFirstOnePointPerPartPerRound) {
    // Priority 1 parts are mended in rounds before the priority 2 engine gets anything. The worked
    // rounds are in the comment below.
    Damage_Ship d;
    const uint16_t p2 = d.Put(Part("Engine", 10, 2), d.Add_Internal_Slot(100, 100), 5);
    const uint16_t p1a = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 200), 3);
    const uint16_t p1b = d.Put(Part("Quarters", 10, 1), d.Add_Internal_Slot(100, 300), 1);
    d.Fit();
    // Round 1: a 3 -> 2, b 1 -> 0 (5 -> 3 left); round 2: a 2 -> 1 (2 left); round 3: a 1 -> 0
    // (1 left); then priority 2 gets the last point.
    Repair_Section(*d.ship, kRepair_Section_Internal, 5);
    EXPECT_EQ(d.registry.Get_Component(p1a)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(p1b)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(p2)->damage, 4);
    // Structure 30 in all, less the engine's remaining 4 damage, gives 26, so Repair_Section
    // recalculates defence itself.
    EXPECT_EQ(d.ship->defence.internal, 26) << "recalculated";
}

// Round one takes a from 3 to 2 and b from 1 to 0, using 2 of the 3 points. Round two has only a
// left, and the last point takes it to 1.
TEST(RepairSection, ARoundGoesToEveryDamagedPartBeforeTheNext) {
    Damage_Ship d;
    const uint16_t a = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 100), 3);
    const uint16_t b = d.Put(Part("Quarters", 10, 1), d.Add_Internal_Slot(100, 200), 1);
    d.Fit();
    Repair_Section(*d.ship, kRepair_Section_Internal, 3);
    EXPECT_EQ(d.registry.Get_Component(a)->damage, 1);
    EXPECT_EQ(d.registry.Get_Component(b)->damage, 0);
}

// Arithmetic for the comment below: 2.5 less 1 for a leaves 1.5; b takes 1, going from 5 to 4,
// then the last 0.5, going to 3.5.
TEST(RepairSection, AFractionalPointEndsTheRepairAndASmallDamageStillCostsAWholePoint) {
    Damage_Ship d;
    const uint16_t a = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 100), 0.25);
    const uint16_t b = d.Put(Part("Engine", 10, 2), d.Add_Internal_Slot(100, 200), 5);
    d.Fit();
    Repair_Section(*d.ship, kRepair_Section_Internal, 2.5);
    // a takes a whole point for its 0.25; b gets one point and then the last half.
    EXPECT_EQ(d.registry.Get_Component(a)->damage, 0);
    EXPECT_DOUBLE_EQ(d.registry.Get_Component(b)->damage, 3.5);
}

// Only the internal hull at priority 9 is mended. These are left alone: the armor plate, the parts
// at priorities 0 and 10, and the crate.
TEST(RepairSection, LeavesOtherSectionsTheHoldAndPrioritiesOutsideOneToNineAlone) {
    Damage_Ship d;
    const uint16_t plate = d.Put(Part("Plate", 10, 1), kArmor_Slot_Of_Side[1], 4);
    const uint16_t never0 = d.Put(Part("Relic", 10, 0), d.Add_Internal_Slot(100, 100), 4);
    const uint16_t never10 = d.Put(Part("Oddity", 10, 10), d.Add_Internal_Slot(100, 200), 4);
    const uint16_t hull = d.Put(Part("Hull", 10, 9), d.Add_Internal_Slot(100, 300), 4);
    // A slot one past Slot_Count is outside the fitted slots, so the crate is held in the hold
    // rather than installed.
    const uint16_t crate = d.Put(Part("Crate", 10, 1), d.ship->Slot_Count() + 1, 4);
    d.Fit();
    Repair_Section(*d.ship, kRepair_Section_Internal, 100);
    EXPECT_EQ(d.registry.Get_Component(plate)->damage, 4);
    EXPECT_EQ(d.registry.Get_Component(never0)->damage, 4);
    EXPECT_EQ(d.registry.Get_Component(never10)->damage, 4);
    EXPECT_EQ(d.registry.Get_Component(hull)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(crate)->damage, 4);
    // The armor section reaches the plate, but the crate in the hold is still untouched.
    Repair_Section(*d.ship, kRepair_Section_Armor, 100);
    EXPECT_EQ(d.registry.Get_Component(plate)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(crate)->damage, 4);
    for (double bad :
         {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // Damage is reset before each amount, so every bad amount is checked against a hull with 4
        // damage. Negative, NaN and infinite amounts mend nothing.
        d.registry.Get_Component(hull)->damage = 4;
        Repair_Section(*d.ship, kRepair_Section_Internal, bad);
        EXPECT_EQ(d.registry.Get_Component(hull)->damage, 4) << bad;
    }
    // Section 3 mends nothing, even with points to spare.
    Repair_Section(*d.ship, 3, 100);
    EXPECT_EQ(d.registry.Get_Component(hull)->damage, 4);
}

TEST(RepairSection, RepeatsWholeRoundsFastAndMatchesPointByPointCounting) {
    Damage_Ship d;
    // A structure of 60000 lets damage this large be stored, and the amount of 70001.5 spans tens
    // of thousands of rounds.
    const uint16_t a = d.Put(Part("Core", 60000, 1), d.Add_Internal_Slot(100, 100), 50000.5);
    const uint16_t b = d.Put(Part("Quarters", 60000, 1), d.Add_Internal_Slot(100, 200), 20000);
    const uint16_t c = d.Put(Part("Engine", 60000, 2), d.Add_Internal_Slot(100, 300), 7);
    d.Fit();
    // 20000 rounds mend b and take 40000 from a; 30000.5 more points leave a at 0.5 of damage,
    // which the next point mends, and the last 0.5 goes to c.
    Repair_Section(*d.ship, kRepair_Section_Internal, 40000 + 30000 + 1 + 0.5);
    EXPECT_EQ(d.registry.Get_Component(a)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(b)->damage, 0);
    EXPECT_DOUBLE_EQ(d.registry.Get_Component(c)->damage, 6.5);
}

// Found by the damage fuzz target: a damage far beyond a part's structure (from a damaged save)
// and a huge regeneration rate once kept the repair counting single points for ever.
TEST(RepairSection, HugeDamagesAndAmountsEnd) {
    Damage_Ship d;
    // At 1e300, subtracting single points does not change a double. Spending 1e18 clears b and c
    // but leaves a damaged, and the call must still return.
    const uint16_t a = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 100), 1e300);
    const uint16_t b = d.Put(Part("Quarters", 10, 1), d.Add_Internal_Slot(100, 200), 1e17);
    const uint16_t c = d.Put(Part("Engine", 10, 1), d.Add_Internal_Slot(100, 300), 5);
    d.Fit();
    Repair_Section(*d.ship, kRepair_Section_Internal, 1e18);
    EXPECT_EQ(d.registry.Get_Component(b)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(c)->damage, 0);
    EXPECT_GT(d.registry.Get_Component(a)->damage, 0);
    Repair_Section(*d.ship, kRepair_Section_Internal, 1e301);
    EXPECT_EQ(d.registry.Get_Component(a)->damage, 0);

    // A hull rating of 1e12 gives 2e11 points per 200 ms, and the ten 20 ms calls below make one
    // such boundary. The loop has to finish against damage of 1e250.
    d.ship->ratings.base_hull_regeneration = 1e12;
    d.registry.Get_Component(c)->damage = 1e250;
    d.ship->Recalculate();
    for (int tick = 0; tick < 10; ++tick) {
        d.rec.damage.Regenerate(*d.ship, 20);
    }
    EXPECT_GT(d.registry.Get_Component(c)->damage, 0) << "2e11 points do not dent 1e250";
}

// --- Spacedock repairs ---

TEST(RepairWithBudget, MendsAPartOnlyWhenItsPriceIsBelowTheBudget) {
    // Five damage at 10 a point is a price of 50. A budget of 50 buys nothing and spends 0, while
    // 51 mends the part and spends 50, so the price must be strictly below the budget.
    for (int64_t budget : {int64_t{50}, int64_t{51}}) {
        Damage_Ship d;
        const uint16_t part = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 100), 5);
        d.Fit();
        const int64_t spent = Repair_With_Budget(*d.ship, kRepair_Group_Installed, budget, 10);
        EXPECT_EQ(d.registry.Get_Component(part)->damage, budget == 51 ? 0 : 5) << budget;
        EXPECT_EQ(spent, budget == 51 ? 50 : 0) << budget;
    }
}

TEST(RepairWithBudget, SpendsTheBudgetByPriorityAndReachesOtherPrioritiesLast) {
    Damage_Ship d;
    const uint16_t p3 = d.Put(Part("Engine", 10, 3), d.Add_Internal_Slot(100, 100), 4);  // 40
    const uint16_t p0 = d.Put(Part("Relic", 10, 0), d.Add_Internal_Slot(100, 200), 1);   // 10
    const uint16_t p1 = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 300), 6);    // 60
    const uint16_t plate = d.Put(Part("Plate", 10, 2), kArmor_Slot_Of_Side[1], 2);       // 20
    d.Fit();
    // 100: priority 1 (60) leaves 40, priority 2 (20) leaves 20, priority 3 (40) is too dear, the
    // priority 0 relic (10) in the last round leaves 10.
    EXPECT_EQ(Repair_With_Budget(*d.ship, kRepair_Group_Installed, 100, 10), 90);
    EXPECT_EQ(d.registry.Get_Component(p1)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(plate)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(p3)->damage, 4);
    EXPECT_EQ(d.registry.Get_Component(p0)->damage, 0);
}

TEST(RepairWithBudget, TheFittedGroupFillsCrewAndEnergyTheHoldGroupMendsOnlyTheHold) {
    Damage_Ship d;
    d.ship->defence.base_crew = 10;
    d.ship->defence.base_energy = 50;
    const uint16_t fitted = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 100), 2);
    const uint16_t carried = d.Put(Part("Crate", 10, 1), d.ship->Slot_Count() + 1, 3);
    d.Fit();
    d.ship->defence.crew = 4;
    d.ship->defence.energy = 7;

    // The hold group mends only the crate, at 3 points × 10 = 30. The fitted part, crew and energy
    // keep their values.
    EXPECT_EQ(Repair_With_Budget(*d.ship, kRepair_Group_Hold, 1000, 10), 30);
    EXPECT_EQ(d.registry.Get_Component(carried)->damage, 0);
    EXPECT_EQ(d.registry.Get_Component(fitted)->damage, 2);
    EXPECT_EQ(d.ship->defence.crew, 4);
    EXPECT_EQ(d.ship->defence.energy, 7);

    // The fitted group spends 20 for the core's 2 points and also refills crew to 10 and energy to
    // 50. Under these arguments the refill adds nothing to the sum returned.
    EXPECT_EQ(Repair_With_Budget(*d.ship, kRepair_Group_Installed, 1000, 10), 20);
    EXPECT_EQ(d.registry.Get_Component(fitted)->damage, 0);
    EXPECT_EQ(d.ship->defence.crew, 10);
    EXPECT_EQ(d.ship->defence.energy, 50);
}

TEST(RepairWithBudget, ANegativeOrUndefinedPriceIsFreeAndNeverGrowsTheBudget) {
    // A negative or NaN price per point still mends the part within a budget of 1. Spent stays 0,
    // so the budget never grows.
    for (double cost : {-10.0, std::numeric_limits<double>::quiet_NaN()}) {
        Damage_Ship d;
        const uint16_t part = d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 100), 5);
        d.Fit();
        EXPECT_EQ(Repair_With_Budget(*d.ship, kRepair_Group_Installed, 1, cost), 0) << cost;
        EXPECT_EQ(d.registry.Get_Component(part)->damage, 0) << cost;
    }
}

// One row of the price table: the repair group, the money held, the price Repair_Cost should
// return and the affordable flag it should set.
struct CostCase {
    const char* name;
    int32_t group;
    int32_t money;
    int32_t want_price;
    bool want_affordable;
    friend void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }
};

// Fitted damage 2.5 + 4 (at 10 a point: 25 + 40), hold damage 3.7 (37); energy 30 short at 0.5 a
// point (15), crew 3 short at 7 (21). Group 1 costs 65 + 15 + 21 = 101.
const CostCase kCosts[] = {
    {"the fitted parts, energy and crew", 1, 1000, 101, true},
    {"exactly the money is affordable", 1, 101, 101, true},
    {"one credit short returns the money", 1, 100, 100, false},
    {"the hold alone", 2, 1000, 37, true},
    {"the hold, unaffordable", 2, 36, 36, false},
    {"another group costs nothing", 3, 5, 0, true},
};

class RepairCost : public ::testing::TestWithParam<CostCase> {};

TEST_P(RepairCost, PricesEachPartTruncatedAndSaysWhetherTheMoneySuffices) {
    const CostCase& c = GetParam();
    Damage_Ship d;
    d.ship->defence.base_crew = 10;
    d.ship->defence.base_energy = 50;
    d.Put(Part("Core", 10, 1), d.Add_Internal_Slot(100, 100), 2.5);
    // The armor plate is priced with the fitted group, next to the internal core.
    d.Put(Part("Plate", 10, 1), kArmor_Slot_Of_Side[2], 4);
    d.Put(Part("Crate", 10, 1), d.ship->Slot_Count() + 1, 3.7);
    d.Fit();
    d.ship->defence.energy = 20;
    d.ship->defence.crew = 7;
    // The flag starts opposite to the expected value, so the check proves that Repair_Cost writes
    // it.
    bool affordable = !c.want_affordable;
    // The arguments after money are the price per crew member (7), per energy point (0.5) and per
    // damage point (10). Each product is truncated: 2.5 × 10 = 25 and 3.7 × 10 = 37. When the
    // money falls short, the result is the money itself, such as 100 or 36.
    EXPECT_EQ(Repair_Cost(*d.ship, c.group, c.money, 7, 0.5, 10, affordable), c.want_price) << c.name;
    EXPECT_EQ(affordable, c.want_affordable) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, RepairCost, ::testing::ValuesIn(kCosts), Row_Name());

TEST(RepairCost, AHugePriceNeverWrapsIntoAnAffordableOne) {
    Damage_Ship d;
    for (int i = 0; i < 4; ++i) {
        // Each hull gets its own slot position so all four are fitted, each carrying 60000 damage.
        d.Put(Part("Hull", 60000, 1), d.Add_Internal_Slot(100, static_cast<uint16_t>(100 + i)), 60000);
    }
    d.Fit();
    // 4 x 60000 x 10000 = 2.4e9, beyond 32 bits.
    bool affordable = true;
    // With 1000 credits the unaffordable price comes back as the money, 1000, instead of a wrapped
    // 32-bit value.
    EXPECT_EQ(Repair_Cost(*d.ship, kRepair_Group_Installed, 1000, 0, 0, 10000, affordable), 1000);
    EXPECT_FALSE(affordable);
    // The true price is capped at the largest int32, which equals the money here, so the call
    // returns that maximum and reports it affordable.
    EXPECT_EQ(Repair_Cost(*d.ship, kRepair_Group_Installed, std::numeric_limits<int32_t>::max(), 0, 0, 10000,
                          affordable),
              std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(affordable) << "the price stops at the largest sum of money";
}

}  // namespace
