#include "ProjectileTestKit.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace projectile_test;

namespace {

TEST(Bolt, HitsAFastCrossingTargetWhereItWillBe) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    // Crossing at 1.5 units a step, sqrt(100^2 + 20^2) units away: the bolt (4 a step) needs that
    // distance / 4 steps, and aims 1.5 units ahead of the target for each of them.
    TSolid& target = b.Solid({100, -20, 0}, 3, {0, 1.5f, 0});
    const uint16_t gun = b.Weapon(TWeapon_Type::Bolt, "Pulse", 20, 1, 300);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Bolt, gun, target.Get_Id());
    ASSERT_NE(id, 0);
    const auto* bolt = dynamic_cast<const TBolt*>(b.list.Find(id));
    ASSERT_NE(bolt, nullptr);
    const double steps = std::sqrt(100.0 * 100 + 20 * 20) / 4;
    EXPECT_NEAR(bolt->Direction().y / bolt->Direction().x, (-20 + 1.5 * steps) / 100, 1e-5);
    EXPECT_EQ(b.sound.played, std::vector<std::string>{"Pulse.wav"});
    b.Step(40);
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_EQ(target.hits[0].attacker, shooter.Get_Id());
    EXPECT_EQ(target.hits[0].damage_type, static_cast<uint8_t>(TDamage_Type::Normal));
    // About 100 units flown: 20 - trunc(travelled / 10) lies between 9 and 11.
    EXPECT_GE(target.hits[0].amount, 9);
    EXPECT_LE(target.hits[0].amount, 11);
    EXPECT_EQ(b.list.Find(id), nullptr);
    EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), 1u);
}

TEST(Bolt, MissesATargetThatTurnsAwayAndEndsAtItsRange) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({100, -20, 0}, 3, {0, 1.5f, 0});
    const uint16_t gun = b.Weapon(TWeapon_Type::Bolt, "Pulse", 20, 1, 200);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Bolt, gun, target.Get_Id());
    target.velocity = TVector{0, -1.5f, 0};  // turns away as the bolt leaves
    // 4 units a step: after 51 moves it has flown 204 > 200 and ends at the 52nd step.
    b.Step(51);
    ASSERT_NE(b.list.Find(id), nullptr);
    b.Step(1);
    EXPECT_EQ(b.list.Find(id), nullptr);
    EXPECT_TRUE(target.hits.empty());
    EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), 1u);
}

TEST(Bolt, FliesOnWhenItsTargetIsGone) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({100, 0, 0}, 3);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Bolt, b.Weapon(TWeapon_Type::Bolt, "Pulse", 20, 0, 300),
                               target.Get_Id());
    b.list.Kill(target.Get_Id());
    b.Step(3);
    const auto* bolt = dynamic_cast<const TBolt*>(b.list.Find(id));
    ASSERT_NE(bolt, nullptr);
    EXPECT_FLOAT_EQ(bolt->Position().x, 12);
}

// Every way a flight ends without a hit: each ends at the next step with the weapon explosion and
// no damage.
struct End_Case {
    const char* name;
    TWeapon_Type type;
    int what;  // 0 target killed, 1 component removed, 2 launched without a target, 3 no weapon effect
    bool ends;
    friend void PrintTo(const End_Case& c, std::ostream* os) { *os << c.name; }
};

const End_Case kEnds[] = {
    {"torpedo loses its target", TWeapon_Type::Torpedo, 0, true},
    {"directed torpedo loses its target", TWeapon_Type::Directed_Torpedo, 0, true},
    {"bolt does not care about its target", TWeapon_Type::Bolt, 0, false},
    {"torpedo loses its component", TWeapon_Type::Torpedo, 1, true},
    {"directed torpedo loses its component", TWeapon_Type::Directed_Torpedo, 1, true},
    {"bolt loses its component", TWeapon_Type::Bolt, 1, true},
    {"bolt launched without a target", TWeapon_Type::Bolt, 2, true},
    {"directed torpedo launched without a target", TWeapon_Type::Directed_Torpedo, 2, true},
    {"bolt without speed", TWeapon_Type::Bolt, 3, true},
    {"directed torpedo without speed", TWeapon_Type::Directed_Torpedo, 3, true},
    {"torpedo without speed waits for its target", TWeapon_Type::Torpedo, 3, false},
};

class Flight_End : public ::testing::TestWithParam<End_Case> {};

TEST_P(Flight_End, EndsAtTheNextStepWithoutDamage) {
    const End_Case& c = GetParam();
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({300, 0, 0}, 3);
    const char* display = c.type == TWeapon_Type::Bolt      ? "Pulse"
                          : c.type == TWeapon_Type::Torpedo ? "Fish"
                                                            : "Seeker";
    const uint16_t gun = b.Weapon(c.type, c.what == 3 ? "No Such Effect" : display, 20, 0, 1000);
    const uint16_t id = b.Fire(shooter, c.type, gun, c.what == 2 ? uint16_t{999} : target.Get_Id());
    ASSERT_NE(id, 0) << c.name;
    if (c.what >= 2) {
        // Nothing to aim at or no speed to get there with: over at the first step.
        b.Step(1);
        EXPECT_EQ(b.list.Find(id) == nullptr, c.ends) << c.name;
        EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), c.ends ? 1u : 0u) << c.name;
        EXPECT_TRUE(target.hits.empty()) << c.name;
        return;
    }
    b.Step(1);
    ASSERT_NE(b.list.Find(id), nullptr) << c.name;
    if (c.what == 0) {
        b.list.Kill(target.Get_Id());
    }
    if (c.what == 1) {
        b.registry.Remove_Component(gun);
    }
    b.list.Purge();
    b.Step(1);
    EXPECT_EQ(b.list.Find(id) == nullptr, c.ends) << c.name;
    EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), c.ends ? 1u : 0u) << c.name;
    if (c.what != 0) {
        EXPECT_TRUE(target.hits.empty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Projectiles, Flight_End, ::testing::ValuesIn(kEnds), Row_Name());

TEST(Torpedo, SparesItsShooterForTheFirstFortyPercentOfItsRange) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 5, /*shield=*/1);
    TSolid& target = b.Solid({0, 100, 0}, 3);
    // Range 20: the shooter is spared while travelled <= 8, four steps of 2.
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Torpedo,
                               b.Weapon(TWeapon_Type::Torpedo, "Fish", 20, 1, 20), target.Get_Id());
    b.Step(3);
    EXPECT_TRUE(b.damage.hits.empty());
    ASSERT_NE(b.list.Find(id), nullptr);
    // Turned back into its shooter's shield: from travelled 10 on, the shooter is an obstacle.
    auto* torpedo = dynamic_cast<TTorpedo*>(b.list.Find(id));
    torpedo->Set_Position(0, 2, 0);
    b.Step(1);  // travelled 6 -> 8: still spared
    EXPECT_TRUE(b.damage.hits.empty());
    torpedo->Set_Position(0, 2, 0);
    b.Step(1);  // travelled 8 -> 10
    torpedo->Set_Position(0, 2, 0);
    b.Step(1);  // travelled 10: hits the shield
    ASSERT_EQ(b.damage.hits.size(), 1u);
    EXPECT_EQ(b.damage.hits[0].ship, shooter.Get_Id());
    EXPECT_EQ(b.damage.hits[0].amount, 19);  // 20 - trunc(10 / 10)
    ASSERT_EQ(b.space_effects.shield_hits.size(), 1u);
    EXPECT_EQ(b.space_effects.shield_hits[0].shielded, shooter.Get_Id());
    EXPECT_EQ(b.space_effects.shield_hits[0].colour, kShield_Flash_Red);
}

TEST(Torpedo, ShootsDownAnIncomingTorpedoAndIsDestroyedOnlyOnce) {
    Battle b;
    TShip& left = b.Ship({0, 0, 0}, 3);
    TShip& right = b.Ship({60, 0, 0}, 3);
    const uint16_t gun = b.Weapon(TWeapon_Type::Torpedo, "Fish", 20, 0, 500);
    const uint16_t incoming = b.Fire(right, TWeapon_Type::Torpedo, gun, left.Get_Id());
    const uint16_t counter = b.Fire(left, TWeapon_Type::Torpedo, gun, incoming);
    ASSERT_TRUE(dynamic_cast<TTorpedo*>(b.list.Find(counter))->Target_Is_Projectile());
    // Two hits in one update make one explosion.
    b.list.Find(incoming)->Take_Hit(0, 1, TVector{}, 5);
    b.list.Find(incoming)->Take_Hit(0, 1, TVector{}, 5);
    EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), 1u);
    EXPECT_TRUE(b.list.Is_Killed(incoming));
    b.list.Purge();
    // Its target gone, the counter-torpedo ends too.
    b.Step(1);
    EXPECT_EQ(b.list.Find(counter), nullptr);
    EXPECT_TRUE(b.damage.hits.empty());
}

TEST(Torpedo, MeetsAnIncomingTorpedoInFlight) {
    Battle b;
    TShip& left = b.Ship({0, 0, 0}, 3);
    TShip& right = b.Ship({60, 0, 0}, 3);
    const uint16_t gun = b.Weapon(TWeapon_Type::Torpedo, "Fish", 20, 0, 500);
    const uint16_t incoming = b.Fire(right, TWeapon_Type::Torpedo, gun, left.Get_Id());
    const uint16_t counter = b.Fire(left, TWeapon_Type::Torpedo, gun, incoming);
    b.Step(20);
    EXPECT_EQ(b.list.Find(incoming), nullptr);
    EXPECT_EQ(b.list.Find(counter), nullptr);
    EXPECT_TRUE(b.damage.hits.empty());
    EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), 2u);
}

TEST(Torpedo, AStaleTargetIdNamingAnotherKindCountsAsGone) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    const uint16_t gun = b.Weapon(TWeapon_Type::Torpedo, "Fish", 20, 0, 500);
    auto torpedo = std::make_unique<TTorpedo>(b.Services());
    TTorpedo& t = *torpedo;
    const uint16_t id = b.list.Add(std::move(torpedo));
    t.Set_Display_Effect("Fish");
    // The id now names a beam (an effect-like object), not the ship the torpedo was fired at.
    auto beam = std::make_unique<TBeam>(b.Services());
    const uint16_t beam_id = b.list.Add(std::move(beam));
    t.Launch(shooter.Get_Id(), beam_id, gun);
    b.Step(1);
    EXPECT_EQ(b.list.Find(id), nullptr);
    EXPECT_EQ(b.Explosions_Named("Weapon Explosion"), 1u);
}

TEST(DirectedTorpedo, TurnsTheShortWayByAtMostItsTurnRate) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({1, -100, 0}, 3);  // just right of dead astern
    const uint16_t gun = b.Weapon(TWeapon_Type::Directed_Torpedo, "Seeker", 20, 0, 500);
    const uint16_t id = b.Fire(shooter, TWeapon_Type::Directed_Torpedo, gun, target.Get_Id());
    auto* torpedo = dynamic_cast<TDirected_Torpedo*>(b.list.Find(id));
    ASSERT_NE(torpedo, nullptr);
    EXPECT_DOUBLE_EQ(torpedo->Heading(), 0);
    b.Step(1);
    // The target's bearing is atan2(-1, -100), just past -pi + 0.01: turning right (negative) is shorter.
    EXPECT_NEAR(torpedo->Heading(), -0.1, 1e-9);
    // Forward at heading -0.1 is (sin 0.1, cos 0.1) times 2.
    EXPECT_NEAR(torpedo->Position().x, 2 * std::sin(0.1), 1e-5);
    EXPECT_NEAR(torpedo->Position().y, 2 * std::cos(0.1), 1e-5);
}

TEST(DirectedTorpedo, AWoundUpHeadingStillTurnsTheShortWay) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({-10, 100, 0}, 3);  // bearing atan2(10, 100) = 0.0997
    const uint16_t gun = b.Weapon(TWeapon_Type::Directed_Torpedo, "Seeker", 20, 0, 500);
    auto* torpedo = dynamic_cast<TDirected_Torpedo*>(
        b.list.Find(b.Fire(shooter, TWeapon_Type::Directed_Torpedo, gun, target.Get_Id())));
    ASSERT_NE(torpedo, nullptr);
    torpedo->Set_Heading(20 * std::numbers::pi);  // ten turns round while circling
    b.Step(1);
    EXPECT_NEAR(torpedo->Heading(), 20 * std::numbers::pi + std::atan2(10.0, 100.0), 1e-9);
}

}  // namespace

namespace {

// At 8X a bolt of speed 4 moves 32 units a step. Its reach is the larger of its speed and the
// time-scaled speed, so a ship lying between two of its positions is still hit instead of being
// passed through; at 1X the reach is the plain speed, as always.
TEST(Bolt, DoesNotPassThroughShipsAtHighTimeRates) {
    Battle b;
    b.list.Set_Time_Rate(7);
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({112, 0, 0}, 3);  // positions 96 and 128 are both 16 away
    b.Fire(shooter, TWeapon_Type::Bolt, b.Weapon(TWeapon_Type::Bolt, "Pulse", 20, 0, 500), target.Get_Id());
    b.Step(6);
    EXPECT_EQ(target.hits.size(), 1u);
}

TEST(Beam, GrowingAndFadingNeverTakeMoreThanHalfItsTime) {
    Battle b;
    b.effects.Effect(4)->speed = 0.01;  // "Ray": (1 / 0.01) x 5 = 500 time units
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t id =
        b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200), target.Get_Id());
    EXPECT_DOUBLE_EQ(dynamic_cast<TBeam*>(b.list.Find(id))->Grow_Time(), 25);
    b.Step(60);
    EXPECT_EQ(b.list.Find(id), nullptr);
    // Shares of 1 / 25 set at steps 24 ... 50 (once elapsed + 1 >= 25), delivered at steps 25 ... 51.
    ASSERT_EQ(target.hits.size(), 27u);
    EXPECT_DOUBLE_EQ(target.hits[0].amount, 90.0 / 25);
}

TEST(Beam, OnAShieldCentredOnItsStartItEndsAtTheTarget) {
    Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TShip& target = b.Ship({0, 0, 0}, 5, /*shield=*/1);  // the same spot: no direction to the shield
    const uint16_t id =
        b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200), target.Get_Id());
    auto* beam = dynamic_cast<TBeam*>(b.list.Find(id));
    ASSERT_TRUE(beam->On_Shield());
    b.Step(6);
    EXPECT_TRUE(std::isfinite(beam->End().x));
    EXPECT_FLOAT_EQ(beam->End().x, 0);
}

}  // namespace
