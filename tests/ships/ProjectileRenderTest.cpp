#include "ProjectileTestKit.h"
#include "device/WDX_GL.h"
#include "device/WDX_Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>

// Weapons drawn by the real renderer into SDL's offscreen driver: a bolt is a streak along its
// flight, a torpedo a square facing the camera, a beam a ray from muzzle to target with its flare.
// With ORVANE_TEST_SCREENSHOTS set the picture is written there as projectiles.png.

using namespace projectile_test;

namespace {

constexpr uint32_t kSpace = 0x000000;

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};

// The bounds of the lit pixels within a band of rows.
Box Lit(const TImage& image, int row0, int row1) {
    Box b;
    for (int y = row0; y < row1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.At(x, y) & 0xFFFFFF) != kSpace) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
        }
    }
    return b;
}

TEST(ProjectileRender, ABoltStreaksAlongItsFlightAndABeamRunsToItsTarget) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    TWDX_Config config;
    config.output_width = 400;
    config.output_height = 300;
    config.vsync = false;
    auto device = std::make_unique<TWDirectX_GL>(config);
    if (!device->Start()) {
        GTEST_SKIP() << "no OpenGL: " << device->Last_Error();
    }
    Battle b;
    // A white sheet: every frame shows as a solid rectangle, added to the black of space.
    const TSurface_Id sheet = device->Create_Surface_From_Image(TImage(16, 16, 0xFFFFFFFF), true, "sheet");
    for (int32_t n = 1; n <= b.effects.Count(); ++n) {
        b.effects.Effect(n)->surface = sheet;
    }
    b.effects.Effect(1)->width = 16;  // "Pulse": a long, thin bolt
    b.effects.Effect(1)->height = 2;
    b.effects.Effect(1)->speed = 0.25;
    b.effects.Effect(5)->width = 0;  // no flare in the picture
    b.effects.Effect(5)->height = 0;
    TShip& gunner = b.Ship({-60, 30, 0}, 3);
    TSolid& far_right = b.Solid({300, 30, 0}, 3);
    TShip& lancer = b.Ship({-60, -30, 0}, 3);
    TSolid& beam_target = b.Solid({40, -30, 0}, 3);
    const uint16_t bolt = b.Fire(gunner, TWeapon_Type::Bolt,
                                 b.Weapon(TWeapon_Type::Bolt, "Pulse", 20, 0, 900), far_right.Get_Id());
    const uint16_t beam = b.Fire(lancer, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 20, 0, 900),
                                 beam_target.Get_Id());
    b.Step(10);
    ASSERT_NE(b.list.Find(bolt), nullptr);
    ASSERT_NE(b.list.Find(beam), nullptr);

    device->Clear_Viewport(kSpace, 1.0f);
    // Looking down on the play plane from above (negative z): screen right +x, screen up +y.
    device->Set_View({0, 0, -200}, {0, 0, 0}, {0, 1, 0});
    device->Set_Projection(std::numbers::pi_v<float> / 3, 1.0f, 2000.0f);
    ASSERT_TRUE(device->Begin_Scene());
    for (uint16_t id : {bolt, beam}) {
        b.list.Find(id)->Set_Device(device.get());
        b.list.Find(id)->Draw();
    }
    device->End_Scene();
    device->Present();
    const auto frame = device->Read_Last_Frame();
    ASSERT_TRUE(frame);
    if (const char* folder = std::getenv("ORVANE_TEST_SCREENSHOTS")) {
        std::filesystem::create_directories(folder);
        Save_Png(std::filesystem::path(folder) / "projectiles.png", *frame);
    }
    // The bolt in the upper half: 16 units long across the screen, 2 units high.
    const Box streak = Lit(*frame, 0, frame->height / 2);
    ASSERT_GE(streak.x1, 0) << "the bolt was not drawn";
    EXPECT_GT(streak.Width(), 5 * streak.Height());
    // The beam in the lower half: from the muzzle at x = -60 to the target at x = 40.
    const Box ray = Lit(*frame, frame->height / 2, frame->height);
    ASSERT_GE(ray.x1, 0) << "the beam was not drawn";
    EXPECT_GT(ray.Width(), 20 * ray.Height() / 2);
    EXPECT_LT(ray.x0, frame->width / 2 - 40);
    EXPECT_GT(ray.x1, frame->width / 2 + 20);
}

}  // namespace
