/*
 * Counts the draw calls each kind of projectile makes through the null device. Bolts, torpedoes
 * and directed torpedoes draw their current frame once. A projectile whose weapon effect is
 * missing or has no frames draws nothing, and a directed torpedo stops drawing once its shooter is
 * purged. A beam draws itself and its flare, then only itself while fading. Drawn_Battle points
 * every effect at one sheet and keeps a scene open for its own lifetime, and Draws reads the
 * device's draw-call counter before and after a single Draw.
 */
#include "ProjectileTestKit.h"
#include "device/WDX_Null.h"

#include <gtest/gtest.h>

using namespace projectile_test;

namespace {

// A battle drawn through the null device, every effect with a sprite sheet.
struct Drawn_Battle : Battle {
    TWDirectX_Null device;

    // Every effect shares one 16 x 16 surface, so whether a projectile is drawn depends on its
    // effect and state rather than on a missing sheet. The scene begun here stays open until the
    // destructor ends it.
    Drawn_Battle() {
        device.Start();
        const TSurface_Id sheet = device.Create_Surface(16, 16, "sheet");
        for (int32_t n = 1; n <= effects.Count(); ++n) {
            effects.Effect(n)->surface = sheet;
        }
        device.Begin_Scene();
    }
    ~Drawn_Battle() { device.End_Scene(); }

    // The draw calls the object makes.
    uint64_t Draws(uint16_t id) {
        // An id no longer in the list gives 0, so a purged or unknown projectile counts as drawing
        // nothing.
        TSpace_Object* object = list.Find(id);
        if (object == nullptr) {
            return 0;
        }
        // The device is attached on every call, because objects are created by the launcher
        // without it.
        object->Set_Device(&device);
        // The counter is cumulative over the scene, so only the difference isolates this one Draw.
        const uint64_t before = device.Current_Stats().draw_calls;
        object->Draw();
        return device.Current_Stats().draw_calls - before;
    }
};

TEST(ProjectileDraw, BoltsAndTorpedoesShowTheirCurrentFrame) {
    Drawn_Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({200, 0, 0}, 3);
    const uint16_t bolt = b.Fire(shooter, TWeapon_Type::Bolt,
                                 b.Weapon(TWeapon_Type::Bolt, "Pulse", 20, 0, 500), target.Get_Id());
    const uint16_t torpedo = b.Fire(shooter, TWeapon_Type::Torpedo,
                                    b.Weapon(TWeapon_Type::Torpedo, "Fish", 20, 0, 500), target.Get_Id());
    const uint16_t seeker =
        b.Fire(shooter, TWeapon_Type::Directed_Torpedo,
               b.Weapon(TWeapon_Type::Directed_Torpedo, "Seeker", 20, 0, 500), target.Get_Id());
    const uint16_t blind =
        b.Fire(shooter, TWeapon_Type::Torpedo, b.Weapon(TWeapon_Type::Torpedo, "No Such Effect", 20, 0, 500),
               target.Get_Id());
    b.Step(7);  // the frame counter passes 5: frame 2 of 2
    EXPECT_EQ(dynamic_cast<TTorpedo*>(b.list.Find(bolt))->Frame(), 2);
    EXPECT_EQ(b.Draws(bolt), 1u);
    EXPECT_EQ(b.Draws(torpedo), 1u);
    EXPECT_EQ(b.Draws(seeker), 1u);
    EXPECT_EQ(b.Draws(blind), 0u);  // no weapon effect: not drawn
    // A directed torpedo is drawn only while its shooter exists.
    b.list.Kill(shooter.Get_Id());
    // Purging removes the killed shooter, so the directed torpedo can no longer find it; the plain
    // torpedo fired by the same ship still draws.
    b.list.Purge();
    EXPECT_EQ(b.Draws(seeker), 0u);
    EXPECT_EQ(b.Draws(torpedo), 1u);
}

TEST(ProjectileDraw, AnEffectWithoutFramesDrawsNothing) {
    Drawn_Battle b;
    b.effects.Effect(1)->frame_count = 0;  // "Pulse"
    b.effects.Effect(1)->frames.clear();
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({200, 0, 0}, 3);
    const uint16_t bolt = b.Fire(shooter, TWeapon_Type::Bolt,
                                 b.Weapon(TWeapon_Type::Bolt, "Pulse", 20, 0, 500), target.Get_Id());
    // With no frames the frame stays at 1 however many steps pass, and Draw makes no call.
    b.Step(8);
    EXPECT_EQ(dynamic_cast<TTorpedo*>(b.list.Find(bolt))->Frame(), 1);
    EXPECT_EQ(b.Draws(bolt), 0u);
}

TEST(ProjectileDraw, ABeamDrawsItselfAndItsFlareUntilItFades) {
    Drawn_Battle b;
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t id =
        b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200), target.Get_Id());
    EXPECT_EQ(b.Draws(id), 0u);  // nothing before its first step
    // Ten steps bring the beam into its drawn state, with both the beam and the flare present.
    b.Step(10);
    EXPECT_EQ(b.Draws(id), 2u);  // beam and flare
    EXPECT_TRUE(b.list.Find(id)->Is_On_Screen());
    b.Step(37);  // fading: no flare
    EXPECT_EQ(b.Draws(id), 1u);
}

}  // namespace
