// Death and ramming: a ship dies once however many hits arrive together, tumbles and bursts into
// explosions, and after its death timer leaves a ring explosion and cargo pods and leaves the object
// list at every time rate; the player's experience; fighters leaving their carrier; what the
// registry keeps of a wreck; ramming ships and other objects.
#include "DamageTestKit.h"

#include "platform/Random.h"
#include "tests/support/ModelTestSupport.h"
#include "tests/support/TestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace damage_test;

namespace {

// A computer ship with one internal hull of structure 10 and crew 5.
void Fit_Small(Damage_Ship& d, TShip* s = nullptr) {
    // Falls back to the kit's ship when none is given, so fighters and ram targets are fitted the
    // same way.
    s = s != nullptr ? s : d.ship;
    s->defence.base_crew = 5;
    // Crew 5 and one hull of 10, small enough that the hits of 100 in these tests kill it.
    d.Put(Part("Hull", 10), d.Add_Internal_Slot(100, 100, s), 0.0, s);
    d.Fit(s);
}

TEST(Death, AShipDiesOnceHoweverManyHitsArriveInTheSameStep) {
    Damage_Ship d;
    Fit_Small(d);
    d.ship->identity.level = 2;
    d.ship->identity.attacks_player = true;
    TShip* player = d.Add_Ship(520, 500);
    player->identity.computer_controlled = false;
    const uint16_t id = d.ship->Get_Id();

    // Several shots land in one update, and the crew dies too.
    d.ship->Take_Hit(player->Get_Id(), 1, d.Point_On_Side(1), 100);
    d.ship->Take_Hit(player->Get_Id(), 1, d.Point_On_Side(2), 100);
    d.ship->Take_Hit(player->Get_Id(), static_cast<uint8_t>(TDamage_Type::Psychic), d.Point_On_Side(3), 100);
    d.ship->Take_Hit(0, 1, d.Point_On_Side(4), 1e9);
    ASSERT_TRUE(d.ship->destruction.dying);
    // One sound and one experience award despite several killing hits; the explosions so far are
    // the first burst only.
    EXPECT_EQ(d.rec.sounds, (std::vector<std::string>{"Code Omega"}));
    EXPECT_EQ(d.rec.experience.size(), 1u);
    EXPECT_GE(d.rec.explosions.size(), 5u);
    EXPECT_LE(d.rec.explosions.size(), 10u);

    // Keeps shooting the wreck every step until it leaves the list; the cap of 1000 steps keeps
    // the loop from running forever.
    int steps = 0;
    while (d.list.Find(id) != nullptr && steps < 1000) {
        d.ship->Take_Hit(player->Get_Id(), 1, d.Point_On_Side(1), 100);  // the wreck is still shot at
        d.Step();
        ++steps;
    }
    EXPECT_EQ(d.list.Find(id), nullptr);
    // The wreck is reported destroyed once, and the later hits add no sound and no experience.
    EXPECT_EQ(d.rec.destroyed, (std::vector<std::string>{"Wreck Test"}));
    EXPECT_EQ(d.rec.sounds.size(), 1u);
    EXPECT_EQ(d.rec.experience.size(), 1u);
}

TEST(Death, StartsTheTumbleAndTheTimers) {
    // Rates 4 and 7 are the 1X and 8X of the sequence table below.
    for (uint8_t rate : {uint8_t{4}, uint8_t{7}}) {
        Damage_Ship d(rate);
        Fit_Small(d);
        d.ship->flight.heading = 1.25;
        d.ship->flight.turn_rate = 0.04;
        // Preset to 333 to show that death resets the explosion timer to 0.
        d.ship->destruction.explosion_timer = 333;
        d.ship->Take_Hit(0, 1, d.Point_On_Side(1), 100);
        const TShip_Destruction& x = d.ship->destruction;
        ASSERT_TRUE(x.dying);
        EXPECT_GE(x.death_timer, 2000);
        EXPECT_LE(x.death_timer, 4000);
        EXPECT_EQ(x.explosion_timer, 0);
        EXPECT_EQ(x.heading_at_death, 1.25);
        // (r - 10) / 10 x the turn rate for r of 0 ... 20, at any time rate: the sequence scales
        // them as it turns the wreck.
        for (double tumble : {x.heading_tumble, x.roll_tumble, x.pitch_tumble}) {
            EXPECT_LE(std::abs(tumble), 0.04 + 1e-12) << int(rate);
            // Worked: r = 13 gives 0.3 × 0.04 = 0.012, and 0.012 / 0.04 × 10 = 3, a whole number;
            // a value between tenths fails.
            const double tenths = tumble / 0.04 * 10;
            EXPECT_NEAR(tenths, std::round(tenths), 1e-9) << int(rate);
        }
    }
}

TEST(Death, TheFirstBurstScattersExplosionsOverHalfTheRadiusWithDelays) {
    Damage_Ship d;
    Fit_Small(d);
    // Only the burst made at the moment of death is checked; no step runs.
    d.ship->Take_Hit(0, 1, d.Point_On_Side(1), 100);
    ASSERT_FALSE(d.rec.explosions.empty());
    for (const Explosion& e : d.rec.explosions) {
        EXPECT_EQ(e.name, "Ship Explosion");
        EXPECT_EQ(e.size, 0);
        EXPECT_GE(e.delay, 1);
        EXPECT_LE(e.delay, 500);
        // Radius 4: each axis within 4 x 0.5 of the ship's position.
        EXPECT_LE(std::abs(e.at.x - 500), 2.0f);
        EXPECT_LE(std::abs(e.at.y - 500), 2.0f);
        EXPECT_LE(std::abs(e.at.z), 2.0f);
    }
}

struct SequenceCase {
    const char* name;
    uint8_t rate;
    int want_steps;   // from a death timer of 2000 ms
    int want_bursts;  // after the first, one each time the explosion timer passes 500
    friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
};

const SequenceCase kSequences[] = {
    {"1X: 20 ms a step", 4, 100, 3},
    {"1/8X: 2 ms a step", 1, 1000, 3},
    {"1/2X: 10 ms a step", 3, 200, 3},
    {"2X: 40 ms a step", 5, 50, 3},
    {"8X: 160 ms a step, the last one overshoots", 7, 13, 3},
};

class DeathSequence : public ::testing::TestWithParam<SequenceCase> {};

// Worked for 1X: 2000 ms at 20 ms a step is 100 steps, and the 100th ends the sequence; at 8X,
// 2000 / 160 = 12.5, so the 13th step overshoots and ends it. The steps before the last must see
// three bursts.
TEST_P(DeathSequence, EndsWhenTheDeathTimerRunsOutAtEveryRate) {
    const SequenceCase& c = GetParam();
    Damage_Ship d(c.rate);
    Fit_Small(d);
    const uint16_t id = d.ship->Get_Id();
    d.ship->Take_Hit(0, 1, d.Point_On_Side(1), 100);
    // Death draws a timer between 2000 and 4000; fixing it at 2000 makes the step counts exact.
    d.ship->destruction.death_timer = 2000;
    size_t explosions = d.rec.explosions.size();
    int bursts = 0;
    for (int step = 1; step < c.want_steps; ++step) {
        d.Step();
        ASSERT_NE(d.list.Find(id), nullptr) << c.name << ": step " << step;
        // A step counts as a burst if it recorded any new explosion.
        bursts += d.rec.explosions.size() > explosions ? 1 : 0;
        explosions = d.rec.explosions.size();
    }
    EXPECT_TRUE(d.rec.destroyed.empty()) << c.name;
    d.Step();
    EXPECT_EQ(d.list.Find(id), nullptr) << c.name;
    EXPECT_EQ(d.rec.destroyed.size(), 1u) << c.name;
    EXPECT_EQ(bursts, c.want_bursts) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, DeathSequence, ::testing::ValuesIn(kSequences), Row_Name());

TEST(DeathSequence, TheWreckRollsAndPitchesByItsScaledTumbleRates) {
    // Rate 5 is 2X.
    Damage_Ship d(5);
    Fit_Small(d);
    d.ship->Take_Hit(0, 1, d.Point_On_Side(1), 100);
    TShip_Destruction& x = d.ship->destruction;
    x.roll_tumble = 0.03;
    x.pitch_tumble = -0.02;
    d.ship->flight.roll = 0;
    d.ship->flight.pitch = 0;
    // One call with 20 doubles each rate here: a roll of 0.03 gives 0.06, a pitch of -0.02 gives
    // -0.04.
    d.rec.damage.Death_Sequence(*d.ship, 20);
    EXPECT_DOUBLE_EQ(d.ship->flight.roll, 0.06);
    EXPECT_DOUBLE_EQ(d.ship->flight.pitch, -0.04);
}

TEST(DeathSequence, LeavesARingExplosionOfTheModelsOwnLookWhenItHasOne) {
    for (bool has_ring : {true, false}) {
        Damage_Ship d;
        TClass_XFile look;
        // An empty effect name must produce no ring.
        look.explosion_effect = has_ring ? "Big Ring" : "";
        look.explosion_center_color = 0x123456;
        look.explosion_radius = 7;
        Apply_Class(*d.ship, look);
        d.ship->Set_Radius(4);
        Fit_Small(d);
        d.ship->Take_Hit(0, 1, d.Point_On_Side(1), 100);
        // A timer of 20 lets the next step end the sequence.
        d.ship->destruction.death_timer = 20;
        d.Step();
        if (has_ring) {
            ASSERT_EQ(d.rec.rings.size(), 1u);
            EXPECT_EQ(d.rec.rings[0].name, "Big Ring");
            EXPECT_EQ(d.rec.rings[0].at, (TVector{500, 500, 0}));
            EXPECT_EQ(d.rec.rings[0].colour, 0x123456u);
            // The start is half the radius of 4; the size is the look's explosion_radius of 7.
            EXPECT_EQ(d.rec.rings[0].start, 2) << "half the ship's radius";
            EXPECT_EQ(d.rec.rings[0].size, 7);
        } else {
            EXPECT_TRUE(d.rec.rings.empty());
        }
    }
}

// --- Cargo and the registry ---

struct Cargo_Ship {
    Damage_Ship d;
    std::vector<uint16_t> fitted;
    std::vector<uint16_t> carried;

    explicit Cargo_Ship(bool player) {
        d.ship->identity.computer_controlled = !player;
        d.ship->defence.base_crew = 5;
        for (int i = 0; i < 40; ++i) {
            fitted.push_back(
                d.Put(Part("Hull", 10), d.Add_Internal_Slot(100, static_cast<uint16_t>(10 + i))));
        }
        for (int i = 0; i < 3; ++i) {
            carried.push_back(d.Put(Part("Crate", 5), d.ship->Slot_Count() + 1 + i));
        }
        d.Fit();
    }

    // Psychic 100 takes the crew of 5 and starts the death; the timer of 20 then ends it in the
    // single step.
    void Kill_And_Remove() {
        d.ship->Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Psychic), d.Point_On_Side(1), 100);
        d.ship->destruction.death_timer = 20;
        d.Step();
    }
};

TEST(ScatterCargo, EveryHoldItemAndOneFittedPartInTenBecomePodsTheRestIsFreed) {
    // Seeded so the choice of fitted parts that become pods repeats from run to run.
    Global_Random().Seed(7);
    Cargo_Ship c(false);
    c.Kill_And_Remove();
    const std::vector<Pod>& pods = c.d.rec.pods;
    ASSERT_GE(pods.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pods[i].index, c.carried[i]) << "the hold first, in inventory order";
    }
    EXPECT_LT(pods.size(), 3u + 40u) << "not every fitted part survives";
    for (const Pod& pod : pods) {
        EXPECT_EQ(pod.source, 1) << "from a computer ship";
        EXPECT_GE(pod.at.x, 500 - 2.45f);
        EXPECT_LE(pod.at.x, 500 + 2.5f);
        EXPECT_GE(pod.at.y, 500 - 2.45f);
        EXPECT_LE(pod.at.y, 500 + 2.5f);
        EXPECT_EQ(pod.at.z, 0);
        EXPECT_NE(c.d.registry.Get_Component(pod.index), nullptr) << "the pod holds the instance now";
    }
    // Everything that did not leave in a pod is gone from the registry with the wreck.
    EXPECT_EQ(c.d.registry.Used_Count(), static_cast<int32_t>(pods.size()));
}

TEST(ScatterCargo, ThePlayersCargoIsMarkedAsThePlayers) {
    Cargo_Ship c(true);
    c.Kill_And_Remove();
    ASSERT_FALSE(c.d.rec.pods.empty());
    for (const Pod& pod : c.d.rec.pods) {
        EXPECT_EQ(pod.source, 2);
    }
    EXPECT_EQ(c.d.rec.final_scores.size(), 1u) << "the player's death keeps the final score";
}

TEST(ScatterCargo, WithoutPodsTheWholeWreckIsFreed) {
    Cargo_Ship c(false);
    // With pods_work off no pod is made, so nothing keeps a registry entry past the wreck.
    c.d.rec.pods_work = false;
    c.Kill_And_Remove();
    EXPECT_TRUE(c.d.rec.pods.empty());
    EXPECT_EQ(c.d.registry.Used_Count(), 0);
    EXPECT_TRUE(c.d.rec.final_scores.empty()) << "only the player's death is scored";
}

TEST(ScatterCargo, TheEndOfTheWreckHappensOnceEvenIfTheSequenceRunsAgainBeforeThePurge) {
    Cargo_Ship c(false);
    c.d.ship->Take_Hit(0, static_cast<uint8_t>(TDamage_Type::Psychic), c.d.Point_On_Side(1), 100);
    c.d.ship->destruction.death_timer = 20;
    // Update_All puts the ship on the kill list without purging it, so the sequence can run again
    // on an object still present.
    c.d.list.Update_All(20);
    ASSERT_TRUE(c.d.list.Is_Killed(c.d.ship->Get_Id()));
    const size_t pods = c.d.rec.pods.size();
    // Two more runs, the second with wreck_removed cleared: neither may add pods or another
    // destroyed report, and the inventory stays empty.
    c.d.rec.damage.Death_Sequence(*c.d.ship, 20);
    c.d.ship->destruction.wreck_removed = false;  // even with the flag lost, the kill list tells
    c.d.rec.damage.Death_Sequence(*c.d.ship, 20);
    EXPECT_EQ(c.d.rec.pods.size(), pods);
    EXPECT_EQ(c.d.rec.destroyed.size(), 1u);
    EXPECT_EQ(c.d.ship->Inventory().Entry_Count(), 0);
    c.d.list.Purge();
}

// --- Experience ---

struct ExperienceCase {
    const char* name;
    uint16_t level;
    uint16_t structure;  // the victim's internal maximum
    bool attacks_player;
    uint16_t player_level;
    int64_t want;
    friend void PrintTo(const ExperienceCase& c, std::ostream* os) { *os << c.name; }
};

const ExperienceCase kExperience[] = {
    {"level 2, internal 300, from a level-1 player: 2 x 400", 2, 300, true, 1, 800},
    {"the same from a level-4 player: 2 / 4 x 400", 2, 300, true, 4, 200},
    {"a ship that does not attack the player gives nothing", 2, 300, false, 1, 0},
    {"fractions are truncated: 5 / 3 x 350", 5, 100, true, 3, 583},
    {"a player ship of level 0 counts as level 1", 1, 100, true, 0, 150},
};

class Experience : public ::testing::TestWithParam<ExperienceCase> {};

// The rows agree with level / player level × (internal maximum + 50 × level), truncated: 2 / 1 ×
// (300 + 100) = 800, and 5 / 3 × (100 + 250) = 583.33 gives 583; a player level of 0 is taken as
// 1.
TEST_P(Experience, ThePlayerEarnsByTheLevelsAndTheVictimsInterior) {
    const ExperienceCase& c = GetParam();
    Damage_Ship d;
    d.ship->identity.level = c.level;
    d.ship->identity.attacks_player = c.attacks_player;
    d.Put(Part("Hull", c.structure), d.Add_Internal_Slot(100, 100));
    d.Fit();
    TShip* player = d.Add_Ship(520, 500);
    player->identity.computer_controlled = false;
    player->identity.level = c.player_level;
    // 100000 on side 2 destroys the hull whatever its structure.
    d.ship->Take_Hit(player->Get_Id(), 1, d.Point_On_Side(2), 100000);
    ASSERT_TRUE(d.ship->destruction.dying) << c.name;
    EXPECT_EQ(d.rec.experience, (std::vector<int64_t>{c.want})) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, Experience, ::testing::ValuesIn(kExperience), Row_Name());

TEST(Experience, NoneForAKillByAComputerShipOrByNobody) {
    Damage_Ship d;
    d.ship->identity.attacks_player = true;
    Fit_Small(d);
    TShip* other = d.Add_Ship(520, 500);
    // The killer is a computer ship, so no award follows.
    d.ship->Take_Hit(other->Get_Id(), 1, d.Point_On_Side(2), 1000);
    ASSERT_TRUE(d.ship->destruction.dying);
    EXPECT_TRUE(d.rec.experience.empty());
}

// --- Fighters ---

TEST(Death, ALaunchedFighterLeavesItsCarriersListsAndItsItemIsLost) {
    Damage_Ship d;
    TShip& carrier = *d.ship;
    TShip* fighter = d.Add_Ship(510, 500);
    Fit_Small(d, fighter);
    // The fighter's item is in the registry but in no ship's inventory, so the fighter's death
    // frees it.
    const uint16_t item = d.registry.Add_Component(Part("Wasp Fighter", 5));
    fighter->craft.is_launched_fighter = true;
    fighter->craft.carrier_id = carrier.Get_Id();
    fighter->craft.item_index = item;
    // 77 and 78 surround the fighter's id, so its removal must keep the others and their order.
    carrier.craft.fighters_out = {77, fighter->Get_Id(), 78};
    carrier.craft.fighters_recalled = {fighter->Get_Id()};

    fighter->Take_Hit(0, 1, d.Point_On_Side(1, fighter), 100);
    ASSERT_TRUE(fighter->destruction.dying);
    EXPECT_EQ(carrier.craft.fighters_out, (std::vector<uint16_t>{77, 78}));
    EXPECT_TRUE(carrier.craft.fighters_recalled.empty());
    EXPECT_EQ(d.registry.Get_Component(item), nullptr);
    EXPECT_EQ(fighter->craft.item_index, 0);
}

TEST(Death, AFightersItemThatIsBackInItsCarriersHoldIsKept) {
    Damage_Ship d;
    TShip& carrier = *d.ship;
    TShip* fighter = d.Add_Ship(510, 500);
    Fit_Small(d, fighter);
    // This time the item sits in the carrier's hold, so the fighter's death must leave it in the
    // registry.
    const uint16_t item = d.Put(Part("Wasp Fighter", 5), carrier.Slot_Count() + 1);
    fighter->craft.is_launched_fighter = true;
    fighter->craft.carrier_id = carrier.Get_Id();
    fighter->craft.item_index = item;
    fighter->Take_Hit(0, 1, d.Point_On_Side(1, fighter), 100);
    ASSERT_TRUE(fighter->destruction.dying);
    EXPECT_NE(d.registry.Get_Component(item), nullptr);
}

// --- Ramming ---

// Two ships: the checking one at (500.5, 500), radius 1, and a target at (500, 500) with the test
// model, whose mesh the checking ship touches.
struct Ram {
    TModel_Folder folder{"ram"};
    Damage_Ship d;
    TShip* target = nullptr;

    Ram() {
        // Half a unit from the target's centre, well inside its radius of 4, so the check finds
        // contact with the target's mesh.
        d.ship->Set_Position(500.5f, 500, 0);
        d.ship->Set_Radius(1);
        target = d.Add_Ship(500, 500);
        target->Set_Device(folder.device.get());
        target->Load_Visual("Marker.x", "", true, "");
        target->Set_Radius(4);
        target->Prepare_Frame();
    }
    // Gives the ship equal base shields on all sides, crew 5 and one hull, then fits it.
    void Fit(TShip* s, uint16_t hull, int32_t shields) {
        s->defence.base_shields = {shields, shields, shields, shields};
        s->defence.base_crew = 5;
        d.Put(Part("Hull", hull), d.Add_Internal_Slot(100, 100, s), 0.0, s);
        d.Fit(s);
    }
};

TEST(Ramming, ThePlayerTakesFiveTimesTheOthersInteriorAndShields) {
    Ram r;
    // Without the loaded model there would be no mesh for the player to touch.
    ASSERT_TRUE(r.target->Has_Model());
    TShip& player = *r.d.ship;
    player.identity.computer_controlled = false;
    r.Fit(&player, 1000, 5);
    r.Fit(r.target, 100, 10);
    // Rebuilt after fitting so the list's grid holds both ships before the check.
    r.d.list.Rebuild_Grid();
    r.d.rec.damage.Check_Collision(player);
    // 5 x (100 + 4 x 10) = 700 from the -x side (4): 5 shields, 695 inside.
    EXPECT_EQ(player.defence.shields[3], 0);
    EXPECT_EQ(player.defence.internal, 305);
    // The other takes the player's 1000 + 4 x 5.
    EXPECT_TRUE(r.target->destruction.dying);
    ASSERT_FALSE(r.d.rec.explosions.empty());
    EXPECT_EQ(r.d.rec.explosions[0].name, "Ship Explosion");
    EXPECT_EQ(r.d.rec.explosions[0].size, 0) << "the contact explosion keeps its own size";
}

TEST(Ramming, BothAmountsComeFromTheShipsAsTheyTouched) {
    Ram r;
    TShip& rammer = *r.d.ship;
    r.Fit(&rammer, 300, 5);
    r.Fit(r.target, 500, 10);
    r.d.list.Rebuild_Grid();
    // Both amounts come from the ships as they touched, so the rammer's death does not cut the
    // target's 320.
    r.d.rec.damage.Check_Collision(rammer);
    // The rammer takes 500 + 40 and dies; the target still takes 300 + 20: 10 shields on its
    // right side, 310 inside.
    EXPECT_TRUE(rammer.destruction.dying);
    EXPECT_EQ(r.target->defence.shields[1], 0);
    EXPECT_EQ(r.target->defence.internal, 190);
    // 310 off the target's 500 leaves 190, so it lives.
    EXPECT_FALSE(r.target->destruction.dying);
}

TEST(Ramming, SomethingThatIsNotAShipDeals1000AndTakesNothing) {
    Damage_Ship d;
    d.Put(Part("Hull", 2000), d.Add_Internal_Slot(100, 100));
    d.ship->defence.base_crew = 5;
    d.Fit();
    d.ship->Set_Radius(1);
    d.ship->Set_Position(502, 500, 0);
    // An asteroid at (500, 500); the ship of radius 1 at x = 502 touches it.
    Add_Object(d.list, kKind_Asteroid, 500, 500, 3, 7);
    d.list.Rebuild_Grid();
    d.rec.damage.Check_Collision(*d.ship);
    // 1000 off the hull of 2000, with nothing taken from the asteroid.
    EXPECT_EQ(d.ship->defence.internal, 1000);
    ASSERT_EQ(d.rec.explosions.size(), 1u);
    // One explosion only, at the asteroid's position.
    EXPECT_EQ(d.rec.explosions[0].at, (TVector{500, 500, 0}));
}

TEST(Ramming, AFighterOnItsWayHomeTouchesItsCarrierFreely) {
    for (uint16_t order : {kFighter_Order_Return, kFighter_Order_Attack}) {
        Ram r;
        TShip& fighter = *r.d.ship;
        r.Fit(&fighter, 1000, 0);
        r.Fit(r.target, 1000, 0);
        fighter.craft.is_launched_fighter = true;
        fighter.craft.carrier_id = r.target->Get_Id();
        fighter.craft.fighter_order = order;
        r.d.list.Rebuild_Grid();
        r.d.rec.damage.Check_Collision(fighter);
        // Returning, the fighter touches its carrier without damage; attacking, it takes the
        // carrier's 1000 with no shields, and its interior of 1000 falls to 0.
        EXPECT_EQ(fighter.defence.internal, order == kFighter_Order_Return ? 1000 : 0) << order;
    }
}

TEST(Ramming, ADyingShipOrOneThatCannotBeHitRamsNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        Ram r;
        TShip& rammer = *r.d.ship;
        r.Fit(&rammer, 1000, 0);
        r.Fit(r.target, 1000, 0);
        if (variant == 0) {
            rammer.destruction.dying = true;
        } else {
            rammer.craft.is_launched_fighter = true;
            // The second variant is a launched fighter whose launch timer is still running.
            rammer.craft.launch_timer = 3000;
        }
        r.d.list.Rebuild_Grid();
        r.d.rec.damage.Check_Collision(rammer);
        // Neither variant may damage the target or make an explosion.
        EXPECT_EQ(r.target->defence.internal, 1000) << variant;
        EXPECT_TRUE(r.d.rec.explosions.empty()) << variant;
    }
}

}  // namespace
