#include "ProjectileTestKit.h"
#include "space/Class_XFiles.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace projectile_test;

namespace {

double Total(const std::vector<Hit>& hits) {
    return std::accumulate(hits.begin(), hits.end(), 0.0,
                           [](double sum, const Hit& h) { return sum + h.amount; });
}

// A hitting beam of speed 1 grows for G = (1 / 1) x (50 / 10) = 5 time units. Each step after growing
// earns 1 / (50 - 5) of the damage, delivered at the next step: the shares set at steps 4 ... 50 are
// delivered at steps 5 ... 51, 47 shares of 90 / 45 = 2. The beam ends at step 51 (elapsed 51 > 50).
TEST(Beam, GrowsBurnsFadesAndDeliversItsShareEachStep) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t gun = b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Beam, gun, target.Get_Id());
    auto* beam = dynamic_cast<TBeam*>(b.list.Find(id));
    ASSERT_NE(beam, nullptr);
    EXPECT_DOUBLE_EQ(beam->Grow_Time(), 5);
    EXPECT_DOUBLE_EQ(beam->Firing_Distance(), 50);
    b.Step(3);
    // Growing: the end has come (3 + 1) / 5 of the way.
    EXPECT_FLOAT_EQ(beam->End().x, 40);
    EXPECT_FLOAT_EQ(beam->Start().x, 0);
    EXPECT_DOUBLE_EQ(beam->Damage_Fraction(), 0);
    EXPECT_TRUE(target.hits.empty());
    b.Step(44);  // step 47: fading, the tail has run 2 / 5 of the way
    EXPECT_FLOAT_EQ(beam->Start().x, 20);
    EXPECT_FLOAT_EQ(beam->End().x, 50);
    b.Step(3);  // step 50: still there
    ASSERT_EQ(b.list.Find(id), beam);
    b.Step(1);
    EXPECT_EQ(b.list.Find(id), nullptr);
    ASSERT_EQ(target.hits.size(), 47u);
    EXPECT_DOUBLE_EQ(target.hits[0].amount, 2);
    EXPECT_DOUBLE_EQ(Total(target.hits), 94);
    EXPECT_EQ(target.hits[0].attacker, shooter.Get_Id());
    EXPECT_EQ(b.sound.played, std::vector<std::string>{"Ray.wav"});
    EXPECT_EQ(b.sound.stopped, std::vector<int32_t>{1});
}

// Firing point 0 (the ship's centre, which autofire uses) covers every direction whatever the arc
// test says; a firing point whose arc does not hold the target makes the beam fade at once: it is
// put at elapsed 45, burns steps 1 ... 6 and ends at step 7 (51 > 50), delivering 6 shares.
struct Arc_Case {
    uint16_t firing_point;
    size_t deliveries;
    friend void PrintTo(const Arc_Case& c, std::ostream* os) { *os << "firing point " << c.firing_point; }
};

class Beam_Arc : public ::testing::TestWithParam<Arc_Case> {};

TEST_P(Beam_Arc, FadesAtOnceOutsideTheArcButNeverForTheCentre) {
    Battle b;
    Never_In_Arc never;
    b.ship_services.weapons = &never;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t gun = b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200);
    b.Fire(shooter, TWeapon_Type::Beam, gun, target.Get_Id(), true, GetParam().firing_point);
    b.Step(60);
    EXPECT_EQ(target.hits.size(), GetParam().deliveries);
}

INSTANTIATE_TEST_SUITE_P(Projectiles, Beam_Arc, ::testing::Values(Arc_Case{0, 47}, Arc_Case{1, 6}));

TEST(Beam, AMissPassesAboveOrBelowAndNeverDamagesOrGlows) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TShip& target = b.Ship({50, 0, 0}, 3, /*shield=*/1);
    const uint16_t gun = b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Beam, gun, target.Get_Id(), /*beam_hit=*/false);
    auto* beam = dynamic_cast<TBeam*>(b.list.Find(id));
    ASSERT_NE(beam, nullptr);
    EXPECT_DOUBLE_EQ(beam->Duration(), 12.5);
    EXPECT_FALSE(beam->On_Shield());
    b.Step(5);
    // Two units above or below the (empty) bounding box, then two radii beyond the target.
    EXPECT_NEAR(std::fabs(beam->End().z), 2 + 6 * 2 / std::sqrt(50.0 * 50 + 4), 1e-4);
    EXPECT_GT(beam->End().x, 55);
    b.Step(7);  // step 12: elapsed 12, not yet past 12.5
    EXPECT_NE(b.list.Find(id), nullptr);
    b.Step(1);
    EXPECT_EQ(b.list.Find(id), nullptr);
    EXPECT_TRUE(b.damage.hits.empty());
    EXPECT_TRUE(b.space_effects.shield_hits.empty());
}

TEST(Beam, OnRaisedShieldsItEndsAtTheShieldAndGlowsUntilItEnds) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TShip& target = b.Ship({50, 0, 0}, 5, /*shield=*/1);
    const uint16_t gun = b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Beam, gun, target.Get_Id());
    auto* beam = dynamic_cast<TBeam*>(b.list.Find(id));
    ASSERT_TRUE(beam->On_Shield());
    b.Step(3);
    EXPECT_TRUE(b.space_effects.shield_hits.empty());  // no glow while growing
    b.Step(2);
    EXPECT_FLOAT_EQ(beam->End().x, 45);
    const uint16_t glow_id = beam->Shield_Hit_Id();
    EXPECT_NE(glow_id, 0);
    ASSERT_EQ(b.space_effects.shield_hits.size(), 1u);
    const auto& glow = b.space_effects.shield_hits[0];
    EXPECT_EQ(glow.shielded, target.Get_Id());
    EXPECT_EQ(glow.source, shooter.Get_Id());
    EXPECT_EQ(glow.colour, 0x00FF8000u);
    EXPECT_TRUE(glow.lasting && glow.following);
    b.Step(50);
    EXPECT_EQ(b.space_effects.shield_hits.size(), 1u);
    ASSERT_EQ(b.space_effects.stopped.size(), 1u);
    EXPECT_EQ(b.space_effects.stopped[0], glow_id);
    EXPECT_EQ(b.list.Find(id), nullptr);
    EXPECT_EQ(b.damage.hits.size(), 47u);
    EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), 0u);  // no burning on shields
}

TEST(Beam, IsNotBlockedByItsOwnShooter) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 10);
    b.Solid({-30, 0, 0}, 10);  // beside it, for a crowded grid
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t id =
        b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200), target.Get_Id());
    b.Step(30);
    EXPECT_NE(b.list.Find(id), nullptr);
    EXPECT_FALSE(target.hits.empty());
    EXPECT_TRUE(b.damage.hits.empty());  // the shooter takes nothing
}

TEST(Beam, EndsWhenSomethingSolidComesBetween) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& blocker = b.Solid({25, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t id =
        b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200), target.Get_Id());
    b.Step(1);  // grown to 20: short of the blocker
    EXPECT_NE(b.list.Find(id), nullptr);
    b.Step(1);  // grown to 30: through it
    EXPECT_EQ(b.list.Find(id), nullptr);
    EXPECT_TRUE(target.hits.empty());
    EXPECT_TRUE(blocker.hits.empty());
}

TEST(Beam, WithoutSpeedItNeitherGrowsNorDividesByZero) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Still", 90, 0, 200),
                               target.Get_Id());
    auto* beam = dynamic_cast<TBeam*>(b.list.Find(id));
    EXPECT_DOUBLE_EQ(beam->Grow_Time(), 0);
    b.Step(60);
    EXPECT_EQ(b.list.Find(id), nullptr);
    // Fifty shares of 1 / 50, delivered at steps 2 ... 51: the whole damage.
    ASSERT_EQ(target.hits.size(), 50u);
    EXPECT_NEAR(Total(target.hits), 90, 1e-9);
}

TEST(Beam, EndsAtOnceWhenItsShooterIsGone) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t id =
        b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200), target.Get_Id());
    b.Step(10);
    b.list.Kill(shooter.Get_Id());
    b.list.Purge();
    const size_t before = target.hits.size();
    b.Step(1);
    EXPECT_EQ(b.list.Find(id), nullptr);
    EXPECT_EQ(target.hits.size(), before + 1);  // the share already earned
}

// --- Mines ---

// Mines of a component with blast radius 10, armed after 1 s, dealing 30 less 1 per unit of distance.
struct Mine_Field : Battle {
    uint16_t mine_component = Weapon(TWeapon_Type::Mine, "", 30, 10, 10);
    TShip& layer = Ship({0, 0, 0}, 3);

    TMine& Lay() {
        const uint16_t id = launcher.Lay_Mine(layer, mine_component);
        EXPECT_NE(id, 0);
        layer.Set_Position(500, 500, 0);  // the layer sails on
        return *dynamic_cast<TMine*>(list.Find(id));
    }
};

TEST(Mine, ArmsAfterItsDelayAndBlowsUpOnHullContact) {
    Mine_Field f;
    TMine& mine = f.Lay();
    const uint16_t mine_id = mine.Get_Id();
    EXPECT_EQ(mine.Arming_Delay(), 1000);
    EXPECT_DOUBLE_EQ(mine.Blast_Radius(), 10);
    TSolid& victim = f.Solid({5, 0, 0}, 4);  // its surface touches the mine
    f.Step(50);                              // 50 x 20 ms = 1000, not yet past the delay
    EXPECT_FALSE(mine.Armed());
    EXPECT_TRUE(victim.hits.empty());
    EXPECT_TRUE(mine.Blink_On());  // flipped at 520 ms
    f.Step(1);
    EXPECT_EQ(f.list.Find(mine_id), nullptr);
    ASSERT_EQ(victim.hits.size(), 1u);
    EXPECT_EQ(victim.hits[0].attacker, f.layer.Get_Id());
    EXPECT_DOUBLE_EQ(victim.hits[0].amount, 25);  // 30 - 5
    EXPECT_EQ(f.Explosions_Named("Mine Blast"), 1u);
    // The exploded mine's instance leaves the registry.
    EXPECT_EQ(f.registry.Get_Component(f.mine_component), nullptr);
}

struct Shield_Case {
    const char* name;
    float x;        // the ship's distance from the mine
    double shield;  // toward the mine
    bool triggers;
    double damage;
    friend void PrintTo(const Shield_Case& c, std::ostream* os) { *os << c.name; }
};

const Shield_Case kShield_Cases[] = {
    {"raised shields within blast radius + radius", 12, 1, true, 22},  // 30 - (12 - 4)
    {"lowered shields passing near", 12, 0, false, 0},
    {"shields too weak to count", 12, 0.5, false, 0},
    {"raised shields beyond reach", 15, 1, false, 0},
    {"shields around the mine: point blank, not more", 2, 1, true, 30},
};

class Mine_Shields : public ::testing::TestWithParam<Shield_Case> {};

TEST_P(Mine_Shields, ReactsToRaisedShieldsWithinReach) {
    const Shield_Case& c = GetParam();
    Mine_Field f;
    const uint16_t mine_id = f.Lay().Get_Id();
    TShip& ship = f.Ship({c.x, 0, 0}, 4, c.shield);
    f.Step(51);
    EXPECT_EQ(f.list.Find(mine_id) == nullptr, c.triggers) << c.name;
    ASSERT_EQ(f.damage.hits.size(), c.triggers ? 1u : 0u) << c.name;
    if (c.triggers) {
        EXPECT_DOUBLE_EQ(f.damage.hits[0].amount, c.damage) << c.name;
        ASSERT_EQ(f.space_effects.shield_hits.size(), 1u) << c.name;
        EXPECT_EQ(f.space_effects.shield_hits[0].shielded, ship.Get_Id()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Projectiles, Mine_Shields, ::testing::ValuesIn(kShield_Cases), Row_Name());

TEST(Mine, DamagesItsOwnLayerToo) {
    Mine_Field f;
    const uint16_t mine_id = f.launcher.Lay_Mine(f.layer, f.mine_component);
    f.damage.shields[f.layer.Get_Id()] = 1;  // the layer stays on the mine with its shields up
    f.Step(51);
    EXPECT_EQ(f.list.Find(mine_id), nullptr);
    ASSERT_EQ(f.damage.hits.size(), 1u);
    EXPECT_EQ(f.damage.hits[0].ship, f.layer.Get_Id());
    EXPECT_DOUBLE_EQ(f.damage.hits[0].amount, 30);  // distance 0, less the radius, is point blank
}

TEST(Mine, StaysHarmlessForGoodOnceItsComponentIsGone) {
    Mine_Field f;
    const uint16_t mine_id = f.Lay().Get_Id();
    f.registry.Remove_Component(f.mine_component);
    TSolid& victim = f.Solid({5, 0, 0}, 4);
    f.Step(200);
    EXPECT_NE(f.list.Find(mine_id), nullptr);
    EXPECT_TRUE(victim.hits.empty());
}

struct Fake_Presets : IPreset_Models {
    TClass_XFile mine_class;
    TPreset_Model Find_Preset(std::string_view name) const override {
        return name == "Spiky Mine" ? TPreset_Model{&mine_class, nullptr, 0} : TPreset_Model{};
    }
};

TEST(Mine, IsLaidWithItsPresetModelsPoseAndLights) {
    Mine_Field f;
    Fake_Presets presets;
    presets.mine_class.start_rotate_x = 25;  // a quarter turn
    presets.mine_class.lights = {{1, 0, 0}, {0, 1, 0}};
    f.launcher.Set_Preset_Models(&presets);
    TShip_Component* c = f.registry.Get_Component(f.mine_component);
    c->model_file = "Spiky Mine";
    c->name = "Spiky Mine";
    TMine& mine = f.Lay();
    EXPECT_EQ(mine.Get_Displayed_Name(), "Spiky Mine");
    EXPECT_EQ(mine.Light_Count(), 2);
    EXPECT_FLOAT_EQ(mine.Position().x, 0);
    EXPECT_EQ(mine.Layer_Id(), f.layer.Get_Id());
    // Not drawn (no model loaded), so its lights are not parts this frame.
    EXPECT_EQ(mine.Part_Count(), 0);
    EXPECT_EQ(f.launcher.Lay_Mine(f.layer, 999), 0);  // no such instance
}

}  // namespace
