// The arena watcher's camera: the overview frames every living ship, Tab rides along with one
// ship after another, and the keys and the mouse move and zoom the free camera.
#include "device/WDX_Types.h"
#include "engine/Arena_Watcher.h"
#include "platform/KeyCodes.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class ArenaWatcher : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(list.Setup_Map(1600, 1600));
        camera.follow = false;
        camera.zoom = 8;
        camera.tilt = -25;
        camera.height = 40;
        for (const auto& [x, y] : {std::pair{300.0f, 500.0f}, {900.0f, 700.0f}, {600.0f, 1100.0f}}) {
            auto ship = std::make_unique<TShip>(registry);
            ship->Set_Position(x, y, 0);
            ship->Set_Radius(10);
            ship->Set_Name("Ship " + std::to_string(ships.size() + 1));
            ship->defence.internal_maximum = 40;
            ship->defence.internal = 30;
            ships.push_back(ship.get());
            list.Add(std::move(ship));
        }
    }
    void TearDown() override { list.Clear(); }

    static TWindow_Event Key(int key, uint8_t shift = 0) {
        TWindow_Event event;
        event.kind = TWindow_Event::Key_Down;
        event.key = key;
        event.shift = shift;
        return event;
    }
    // Where a point of the play plane appears for the camera as it stands (-1 ... 1 each way).
    TVector On_Screen(const TVector& point) const {
        const TCamera_Placement placement = Place_Camera(TFollow_Info{}, camera.Terms());
        const TCamera_Basis basis = Camera_Basis(placement.eye, placement.look_at, placement.up);
        const TVector v = Vector_Subtract(point, placement.eye);
        const float depth = -Vector_Dot(v, basis.back);
        const float t = std::tan(0.5235988f);
        return TVector{Vector_Dot(v, basis.right) / (depth * t * kWidth / kHeight),
                       Vector_Dot(v, basis.up) / (depth * t), depth};
    }

    TShip_Component_List registry;
    TSpace_Object_List list;
    TCamera_State camera;
    std::vector<const TShip*> ships;
};

TEST_F(ArenaWatcher, TabFollowsOneShipAfterAnotherAndMovesOnWhenItDies) {
    TArena_Watcher watcher(camera, 1000);
    EXPECT_EQ(watcher.Mode(), TArena_Watcher::TMode::Overview);
    EXPECT_EQ(watcher.Status(ships), "Overview");

    ASSERT_TRUE(watcher.Input(Key(vkey::Tab), ships, kHeight));
    EXPECT_EQ(watcher.Mode(), TArena_Watcher::TMode::Follow);
    EXPECT_TRUE(camera.follow);
    EXPECT_EQ(camera.followed_id, ships[0]->Get_Id());
    EXPECT_EQ(watcher.Status(ships), "Following Ship 1 - hull 75%");
    watcher.Input(Key(vkey::Tab), ships, kHeight);
    EXPECT_EQ(camera.followed_id, ships[1]->Get_Id());
    watcher.Input(Key(vkey::Tab, TWindow_Event::Shift_Shift), ships, kHeight);
    EXPECT_EQ(camera.followed_id, ships[0]->Get_Id());
    watcher.Input(Key(vkey::Tab, TWindow_Event::Shift_Shift), ships, kHeight);
    EXPECT_EQ(camera.followed_id, ships[2]->Get_Id()) << "backwards past the first is the last";
    watcher.Input(Key(vkey::Tab), ships, kHeight);
    EXPECT_EQ(camera.followed_id, ships[0]->Get_Id()) << "forwards past the last is the first";

    // The followed ship dies: the one placed after it takes its place; the last one left is kept.
    watcher.Update({ships[1], ships[2]}, 20, kWidth, kHeight);
    EXPECT_EQ(camera.followed_id, ships[1]->Get_Id());
    watcher.Update({ships[2]}, 20, kWidth, kHeight);
    EXPECT_EQ(camera.followed_id, ships[2]->Get_Id());
    watcher.Update({ships[0]}, 20, kWidth, kHeight);
    EXPECT_EQ(camera.followed_id, ships[0]->Get_Id()) << "after the last, round to the first";
    // Nobody left: the camera stays where it is, free.
    watcher.Update({}, 20, kWidth, kHeight);
    EXPECT_EQ(watcher.Mode(), TArena_Watcher::TMode::Free);
    EXPECT_FALSE(camera.follow);

    ASSERT_TRUE(watcher.Input(Key(vkey::Home), ships, kHeight));
    EXPECT_EQ(watcher.Mode(), TArena_Watcher::TMode::Overview);
    EXPECT_EQ(camera.followed_id, 0);
}

TEST_F(ArenaWatcher, TheOverviewFramesEveryLivingShipCloselyAndInFrontOfTheBackPlane) {
    for (const float far_plane : {1000.0f, 3000.0f}) {
        TArena_Watcher watcher(camera, far_plane);
        // A second of easing brings the camera all but onto its framing.
        for (int i = 0; i < 100; ++i) {
            watcher.Update(ships, 20, kWidth, kHeight);
        }
        float highest = 0;
        float farthest = 0;
        for (const TShip* ship : ships) {
            const TVector p = On_Screen(ship->Position());
            highest = std::max({highest, std::fabs(p.x), p.y, -p.y});
            if (far_plane > 2000) {
                EXPECT_LE(std::fabs(p.x), 0.93f) << ship->Get_Name();
                EXPECT_LE(p.y, 0.91f) << ship->Get_Name();
                EXPECT_GE(p.y, -0.81f) << ship->Get_Name();
            }
        }
        // The corner of the play plane at the top of the picture stays in front of the back plane.
        const TCamera_Placement placement = Place_Camera(TFollow_Info{}, camera.Terms());
        const float up = 50 + camera.zoom * camera.height;
        const float angle = std::atan2(std::fabs(camera.zoom * camera.tilt), up) + 0.5235988f;
        farthest = up / std::cos(angle);
        EXPECT_LE(farthest, far_plane) << "zoom " << camera.zoom;
        EXPECT_GT(Vector_Length(Vector_Subtract(placement.eye, placement.look_at)), 0);
        if (far_plane > 2000) {
            // Close: the outermost ship is near the edge of the picture, not lost in the middle.
            EXPECT_GT(highest, 0.6f);
        }
    }
}

TEST_F(ArenaWatcher, KeysWheelAndDragMoveAndZoomTheFreeCamera) {
    TArena_Watcher watcher(camera, 3000);
    camera.pan_x = 800 / (0.5f * camera.zoom);
    camera.pan_y = 800 / (0.5f * camera.zoom);
    const TVector start = watcher.Look_Point();
    ASSERT_TRUE(watcher.Input(Key(vkey::Right), ships, kHeight));
    EXPECT_EQ(watcher.Mode(), TArena_Watcher::TMode::Free);
    const TVector right = watcher.Look_Point();
    EXPECT_GT(right.x, start.x);
    EXPECT_FLOAT_EQ(right.y, start.y);
    watcher.Input(Key(vkey::Up), ships, kHeight);
    EXPECT_GT(watcher.Look_Point().y, start.y);

    // Zooming keeps the point looked at.
    const TVector before_zoom = watcher.Look_Point();
    const float zoom = camera.zoom;
    ASSERT_TRUE(watcher.Input(Key(vkey::Page_Up), ships, kHeight));
    EXPECT_LT(camera.zoom, zoom);
    EXPECT_NEAR(watcher.Look_Point().x, before_zoom.x, 1e-3);
    EXPECT_NEAR(watcher.Look_Point().y, before_zoom.y, 1e-3);
    TWindow_Event wheel;
    wheel.kind = TWindow_Event::Mouse_Wheel;
    wheel.wheel = -2;
    const float zoom_in = camera.zoom;
    ASSERT_TRUE(watcher.Input(wheel, ships, kHeight));
    EXPECT_NEAR(camera.zoom, zoom_in * 1.15f * 1.15f, 1e-3);
    for (int i = 0; i < 100; ++i) {
        watcher.Input(Key(vkey::Page_Down), ships, kHeight);
    }
    EXPECT_LE(camera.zoom, TArena_Watcher::kMax_Zoom);

    // Dragging to the right and down pulls the plane along: the camera moves left and up.
    const TVector before_drag = watcher.Look_Point();
    TWindow_Event press;
    press.kind = TWindow_Event::Mouse_Down;
    press.button = 1;
    press.x = 500;
    press.y = 400;
    ASSERT_TRUE(watcher.Input(press, ships, kHeight));
    TWindow_Event move = press;
    move.kind = TWindow_Event::Mouse_Move;
    move.x = 540;
    move.y = 420;
    ASSERT_TRUE(watcher.Input(move, ships, kHeight));
    EXPECT_LT(watcher.Look_Point().x, before_drag.x);
    EXPECT_GT(watcher.Look_Point().y, before_drag.y);
    TWindow_Event release = press;
    release.kind = TWindow_Event::Mouse_Up;
    ASSERT_TRUE(watcher.Input(release, ships, kHeight));
    EXPECT_FALSE(watcher.Input(move, ships, kHeight)) << "no drag without the button held";

    // Keys the watcher does not use are left to the game screen.
    EXPECT_FALSE(watcher.Input(Key(vkey::Space), ships, kHeight));
    EXPECT_FALSE(watcher.Input(Key('P'), ships, kHeight));
}

TEST_F(ArenaWatcher, LeavingAFollowedShipStartsTheFreeCameraOverIt) {
    TArena_Watcher watcher(camera, 3000);
    watcher.Input(Key(vkey::Tab), ships, kHeight);
    // As a frame would place it: looking at the followed ship.
    camera.look_at = ships[0]->Position();
    watcher.Input(Key(vkey::Left), ships, kHeight);
    EXPECT_EQ(watcher.Mode(), TArena_Watcher::TMode::Free);
    EXPECT_FALSE(camera.follow);
    EXPECT_LT(watcher.Look_Point().x, ships[0]->Position().x);
    EXPECT_NEAR(watcher.Look_Point().y, ships[0]->Position().y, 1e-2);
}

}  // namespace
