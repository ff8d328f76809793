// Smoke: how many smoke points a damaged interior shows, none without an interior or while dying,
// and the puffs they emit away from the ship's centre.
#include "DamageTestKit.h"

#include "tests/support/ModelTestSupport.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace damage_test;

namespace {

// damage is taken from a part of structure 100, so the internal value is 100 minus the damage.
// With hull 150 and damage 60: internal 40, n = 2, 40 / 37.5 truncates to 1, giving 2 − 1 = 1
// point.
struct SmokeCase {
    const char* name;
    int32_t hull_tonnage;
    double damage;  // of an internal maximum of 100
    size_t want_points;
    friend void PrintTo(const SmokeCase& c, std::ostream* os) { *os << c.name; }
};

// n = min(hull tonnage / 150 + 1, 5); points = n - truncate(internal / (75 / n)) below 75 internal.
const SmokeCase kSmoke[] = {
    {"above three quarters: no smoke", 600, 24, 0},
    {"exactly three quarters with n = 1: 1 - 1 = 0", 0, 25, 0},
    {"just below, n = 1: one point", 0, 26, 1},
    {"a wreck of a small hull still has one", 149, 100, 1},
    {"n = 2 at 150 kT, internal 40: 2 - 1", 150, 60, 1},
    {"n = 2, internal 37: 2 - 0", 150, 63, 2},
    {"n = 5 at 600 kT, internal 74: 5 - 4", 600, 26, 1},
    {"n = 5, internal 14: all five", 600, 86, 5},
    {"n stays 5 for the largest hulls", 100000, 100, 5},
};

class Smoke : public ::testing::TestWithParam<SmokeCase> {};

// Each call is a 20 ms step. The point count follows the rule above the table, and smoke_on must
// be true exactly when at least one point exists.
TEST_P(Smoke, PointsGrowAsTheInteriorFalls) {
    const SmokeCase& c = GetParam();
    Damage_Ship d;
    d.ship->tonnage.base_hull_tonnage = c.hull_tonnage;
    d.Put(Part("Hull", 100), d.Add_Internal_Slot(100, 100), c.damage);
    d.Fit();
    d.rec.damage.Update_Smoke(*d.ship, 20);
    EXPECT_EQ(d.ship->destruction.smoke_points.size(), c.want_points) << c.name;
    EXPECT_EQ(d.ship->destruction.smoke_on, c.want_points > 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Damage, Smoke, ::testing::ValuesIn(kSmoke), Row_Name());

// A ship with no internal structure never smokes, and a dying ship drops both its smoke flag and
// all its points.
TEST(Smoke, NoneWithoutAnInteriorOrWhileDying) {
    Damage_Ship d;
    d.Fit();
    ASSERT_EQ(d.ship->defence.internal_maximum, 0);
    d.rec.damage.Update_Smoke(*d.ship, 20);
    EXPECT_FALSE(d.ship->destruction.smoke_on);

    Damage_Ship wreck;
    wreck.Put(Part("Hull", 100), wreck.Add_Internal_Slot(100, 100), 90);
    wreck.Fit();
    wreck.rec.damage.Update_Smoke(*wreck.ship, 20);
    ASSERT_TRUE(wreck.ship->destruction.smoke_on);
    wreck.ship->destruction.dying = true;
    wreck.rec.damage.Update_Smoke(*wreck.ship, 20);
    EXPECT_FALSE(wreck.ship->destruction.smoke_on);
    EXPECT_TRUE(wreck.ship->destruction.smoke_points.empty());
}

// Hull 600 with damage 86 gives internal 14 and five points. Damage 26 gives internal 74, and 74 /
// 15 truncates to 4, leaving 5 − 4 = 1 point, which must be the first one unmoved. Full repair
// gives internal 100, above 75, so the smoke goes out.
TEST(Smoke, PointsThatRemainKeepTheirPlaceAndRepairsPutThemOut) {
    Damage_Ship d;
    d.ship->tonnage.base_hull_tonnage = 600;
    const uint16_t hull = d.Put(Part("Hull", 100), d.Add_Internal_Slot(100, 100), 86);
    d.Fit();
    d.rec.damage.Update_Smoke(*d.ship, 20);
    ASSERT_EQ(d.ship->destruction.smoke_points.size(), 5u);
    const TSmoke_Point first = d.ship->destruction.smoke_points[0];
    d.registry.Get_Component(hull)->damage = 26;
    d.ship->Recalculate();
    d.rec.damage.Update_Smoke(*d.ship, 20);
    ASSERT_EQ(d.ship->destruction.smoke_points.size(), 1u);
    EXPECT_EQ(d.ship->destruction.smoke_points[0], first);
    d.registry.Get_Component(hull)->damage = 0;
    d.ship->Recalculate();
    d.rec.damage.Update_Smoke(*d.ship, 20);
    EXPECT_FALSE(d.ship->destruction.smoke_on);
}

// A loaded model gives the smoke points real positions. Offsets are measured from (500, 500, 0),
// the ship's centre in this kit, and each drift must have length 0.05 and point along its offset.
TEST(Smoke, EveryPointPuffsAwayFromTheCentreEvery20To40Ms) {
    TModel_Folder folder("smoke");
    Damage_Ship d;
    d.ship->Set_Device(folder.device.get());
    d.ship->Load_Visual("Marker.x", "", true, "");
    ASSERT_TRUE(d.ship->Has_Model());
    d.ship->Prepare_Frame();
    d.ship->tonnage.base_hull_tonnage = 600;
    d.Put(Part("Hull", 100), d.Add_Internal_Slot(100, 100), 86);
    d.Fit();
    // At 1X a step is 20 ms: the first step never reaches 21, the second always reaches 40.
    d.rec.damage.Update_Smoke(*d.ship, 20);
    EXPECT_TRUE(d.rec.puffs.empty());
    d.rec.damage.Update_Smoke(*d.ship, 20);
    ASSERT_EQ(d.rec.puffs.size(), 5u);
    for (const auto& [at, drift] : d.rec.puffs) {
        const double ox = at.x - 500.0, oy = at.y - 500.0, oz = at.z;
        const double length = std::sqrt(ox * ox + oy * oy + oz * oz);
        ASSERT_GT(length, 0.5) << "a point of the model, away from its centre";
        EXPECT_NEAR(std::sqrt(drift.x * drift.x + drift.y * drift.y + drift.z * drift.z), 0.05, 1e-6);
        // The dot product of drift and offset equals 0.05 times the offset's length only when the
        // drift points straight outward.
        EXPECT_NEAR(drift.x * ox + drift.y * oy + drift.z * oz, 0.05 * length, 1e-5) << "straight outward";
    }
    // Emitting the puffs resets the smoke timer.
    EXPECT_EQ(d.ship->destruction.smoke_timer, 0);
}

}  // namespace
