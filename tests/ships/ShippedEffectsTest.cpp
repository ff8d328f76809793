/*
 * Checks the same campaign's bitmap effects through the game's own loader and effect list. The
 * fixture loads the file in SetUp before each test and skips the test when the file is absent. The
 * tests then read loaded_, errors_ and effects_. Lookups return a 16-bit index, and 0 means not
 * found.
 */
#include "ships/Class_Comp.h"
#include "space/BitmapEffects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The default campaign's bitmap effects: they load cleanly and give every weapon what its
// projectile needs to fly and be seen, and the effects that weapons and mines ask for by name.

namespace {

const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

class ShippedEffects : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kCampaign / "BitmapEffects.txt")) {
            GTEST_SKIP() << "the default campaign has no bitmap effects file yet";
        }
        std::vector<std::string> errors;
        // The loader's messages are copied into errors_ so that LoadWithoutErrors can report each
        // one as its own failure.
        loaded_ = Load_Bitmap_Effects(effects_, kCampaign / "BitmapEffects.txt", errors);
        errors_ = errors;
    }
    TBitmap_Effect_List effects_;
    bool loaded_ = false;
    std::vector<std::string> errors_;
};

TEST_F(ShippedEffects, LoadWithoutErrors) {
    EXPECT_TRUE(loaded_);
    for (const std::string& e : errors_) {
        ADD_FAILURE() << e;
    }
    EXPECT_GT(effects_.Count(), 0);
}

TEST_F(ShippedEffects, GiveEveryFiredWeaponAMovingVisibleProjectile) {
    TComp_Class_List classes;
    std::vector<std::string> errors;
    // The load result is not checked here; an empty class list would leave weapons at 0 and fail
    // the final expectation.
    classes.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", &errors, 1.0);
    int weapons = 0;
    for (int32_t i = 1; i <= classes.Comp_Class_Count(); ++i) {
        const TComp_Class& c = *classes.Get_Comp_Class(i);
        if (c.weapon_type == TWeapon_Type::Not_Set || c.weapon_type == TWeapon_Type::Mine) {
            continue;
        }
        ++weapons;
        // A nonzero result is the index that Effect takes to reach the record.
        const uint16_t n = effects_.Find_Bitmap_Effect(TBitmap_Effect_Type::Weapon, Enum_Name(c.weapon_type),
                                                       c.display_effect);
        ASSERT_NE(n, 0) << c.class_name << ": no " << Enum_Name(c.weapon_type) << " effect \""
                        << c.display_effect << "\"";
        const TBitmap_Effect& e = *effects_.Effect(n);
        EXPECT_GT(e.speed, 0) << e.effect_name;
        EXPECT_GT(e.frame_count, 0) << e.effect_name;
        EXPECT_GT(e.width, 0) << e.effect_name;
        if (c.weapon_type == TWeapon_Type::Directed_Torpedo) {
            EXPECT_GT(e.turn_rate, 0) << e.effect_name;
        }
        if (c.weapon_type == TWeapon_Type::Beam) {
            // Growing and fading take (1 / speed) x 5 of a hit's 50 time units: well below half.
            EXPECT_LT(5 / e.speed, 25) << e.effect_name;
        }
    }
    EXPECT_GT(weapons, 0);
}

TEST_F(ShippedEffects, HoldTheEffectsWeaponsAndMinesAskForByName) {
    using T = TBitmap_Effect_Type;
    EXPECT_NE(effects_.Find_Bitmap_Effect(T::Firing_Flare, "Firing Flare Standard", "Main Firing Flare"), 0);
    EXPECT_NE(
        effects_.Find_Bitmap_Effect(T::Blinking_Light, "Blinking Light Standard", "Yellow Blinking Light"),
        0);
    // Random_Bitmap_Effect takes no name, so this only checks that the Weapon Explosion family
    // yields some nonzero index.
    EXPECT_NE(effects_.Random_Bitmap_Effect(T::Explosion, "Weapon Explosion"), 0);
    EXPECT_NE(effects_.Find_Bitmap_Effect(T::Shield_Hit, "Shield Hit Standard", "Shield Hit 1"), 0);
}

}  // namespace
