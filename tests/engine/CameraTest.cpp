/*
 * Tests Place_Camera, which turns a followed object and the camera terms into an eye, a look-at
 * point, an up vector and a pan. It also tests Camera_Basis and TCamera_State::Apply. One table
 * checks every view mode for a ship at (100, 200, 0). A second table lists inputs for which
 * Place_Camera must keep the previous eye, look-at and up and set kept_previous. Further tests
 * trace the pan arithmetic for the followed, free and map cameras and sweep extreme and non-number
 * inputs.
 */
#include "engine/Camera.h"
#include "tests/support/RowName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

// Stands for corrupt values read from a save.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = std::numbers::pi_v<float>;

struct CameraCase {
    const char* name;
    int32_t mode;
    bool followed;
    float heading;
    TView_Distances distances;
    bool has_target;
    TVector target;
    // The eyes are compared within 1e-4, because headings such as pi/2 leave rounding in the
    // sines; look-at and up are compared exactly.
    TVector want_eye, want_look, want_up;
    friend void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }
};

// The followed ship is at p = (100, 200, 0); the free camera terms are the starting ones (zoom 1,
// pan (0, 100), tilt -25, height -15). Distances of 0 stand for S 10, O 50, B 10, H 5.
const CameraCase kCameras[] = {
    {"1 set offset: (p.x, p.y + tilt, -50 - height)",
     1,
     true,
     0,
     {},
     false,
     {},
     {100, 175, -35},
     {100, 200, 0},
     {0, 1, 0}},
    {"2 ship front: S ahead along the heading",
     2,
     true,
     0,
     {},
     false,
     {},
     {100, 210, 0},
     {100, 200, 0},
     {0, 0, -1}},
    {"2 ship front turned a quarter: heading pi/2 points along -x",
     2,
     true,
     kPi / 2,
     {20, 0, 0, 0},
     false,
     {},
     {80, 200, 0},
     {100, 200, 0},
     {0, 0, -1}},
    {"3 left side: heading + pi/2", 3, true, 0, {}, false, {}, {90, 200, 0}, {100, 200, 0}, {0, 0, -1}},
    {"4 right side: heading - pi/2", 4, true, 0, {}, false, {}, {110, 200, 0}, {100, 200, 0}, {0, 0, -1}},
    {"5 rear: heading + pi", 5, true, 0, {}, false, {}, {100, 190, 0}, {100, 200, 0}, {0, 0, -1}},
    {"6 high above: O straight up, absolute",
     6,
     true,
     0,
     {},
     false,
     {},
     {100, 200, -50},
     {100, 200, 0},
     {0, 1, 0}},
    {"6 high above with its own distance",
     6,
     true,
     0,
     {0, 120, 0, 0},
     false,
     {},
     {100, 200, -120},
     {100, 200, 0},
     {0, 1, 0}},
    {"7 above and behind: B behind, H up",
     7,
     true,
     0,
     {},
     false,
     {},
     {100, 190, -5},
     {100, 200, 0},
     {0, 0, -1}},
    {"7 with its own distances",
     7,
     true,
     0,
     {0, 0, 30, 12},
     false,
     {},
     {100, 170, -12},
     {100, 200, 0},
     {0, 0, -1}},
    {"8 without a target is 7", 8, true, 0, {}, false, {}, {100, 190, -5}, {100, 200, 0}, {0, 0, -1}},
    {"8 with a target: B away from the target",
     8,
     true,
     0,
     {},
     true,
     {200, 200, 0},
     {90, 200, -5},
     {100, 200, 0},
     {0, 0, -1}},
    {"8 with the target on the ship: straight above, up turned to +y",
     8,
     true,
     0,
     {},
     true,
     {100, 200, 0},
     {100, 200, -5},
     {100, 200, 0},
     {0, 1, 0}},
    {"an unknown mode from a save places as 7",
     12,
     true,
     0,
     {},
     false,
     {},
     {100, 190, -5},
     {100, 200, 0},
     {0, 0, -1}},
    {"nothing followed: the free camera", 7, false, 0, {}, false, {}, {0, 25, -35}, {0, 50, 0}, {0, 1, 0}},
};

class CameraModes : public ::testing::TestWithParam<CameraCase> {};

// Only view_mode is set in the terms, so every row runs with the starting free camera terms.
TEST_P(CameraModes, PlacesEyeLookAtAndUp) {
    const CameraCase& c = GetParam();
    TFollow_Info follow;
    follow.exists = c.followed;
    follow.position = TVector{100, 200, 0};
    follow.heading = c.heading;
    follow.distances = c.distances;
    follow.has_target = c.has_target;
    follow.target_position = c.target;
    TCamera_Terms terms;
    terms.view_mode = c.mode;
    const TCamera_Placement p = Place_Camera(follow, terms);
    EXPECT_FALSE(p.kept_previous) << c.name;
    EXPECT_NEAR(p.eye.x, c.want_eye.x, 1e-4) << c.name;
    EXPECT_NEAR(p.eye.y, c.want_eye.y, 1e-4) << c.name;
    EXPECT_NEAR(p.eye.z, c.want_eye.z, 1e-4) << c.name;
    EXPECT_EQ(p.look_at, c.want_look) << c.name;
    EXPECT_EQ(p.up, c.want_up) << c.name;
}
// Row_Name names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Camera, CameraModes, ::testing::ValuesIn(kCameras), Row_Name());

// A followed placement writes the pan back from the eye, so leaving the ship later starts the free
// camera where the eye stood.
TEST(Camera, AFollowedPlacementMovesThePanToTheEye) {
    TFollow_Info follow;
    follow.exists = true;
    follow.position = TVector{100, 200, 0};
    TCamera_Terms terms;  // mode 7: eye (100, 190, -5)
    const TCamera_Placement p = Place_Camera(follow, terms);
    EXPECT_FLOAT_EQ(p.pan_x, 200);                // 100 / 0.5 / 1
    EXPECT_FLOAT_EQ(p.pan_y, (190 + 25) / 0.5f);  // (eye.y - zoom x tilt) / 0.5 / zoom
}

// The free look-at is the pan times 0.5 times the zoom, so (40, 100) × 0.5 × 2 gives (40, 100).
// The eye shifts by zoom × tilt in y (100 − 50) and sits at −50 − zoom × height in z (−50 + 30).
TEST(Camera, TheFreeCameraLeavesThePanAlone) {
    TCamera_Terms terms;
    terms.pan_x = 40;
    terms.zoom = 2;
    const TCamera_Placement p = Place_Camera(TFollow_Info{}, terms);
    EXPECT_EQ(p.eye, (TVector{40, 100 - 50, -50 + 30}));
    EXPECT_EQ(p.look_at, (TVector{40, 100, 0}));
    EXPECT_EQ(p.pan_x, 40);
    EXPECT_EQ(p.pan_y, 100);
}

// The pan is worked back from the eye with zoom 1 and tilt −25: pan_x = 500 / 0.5 = 1000, pan_y =
// (500 + 25) / 0.5 = 1050.
TEST(Camera, TheMapCameraLooksStraightDownAtItsPoint) {
    TCamera_Terms terms;
    terms.view_mode = kView_Map_Camera;
    terms.map_camera = TVector{500, 500, -300};
    const TCamera_Placement p = Place_Camera(TFollow_Info{}, terms);
    EXPECT_EQ(p.eye, (TVector{500, 500, -300}));
    EXPECT_EQ(p.look_at, (TVector{500, 500, 0}));
    EXPECT_EQ(p.up, (TVector{0, 1, 0}));
    EXPECT_FLOAT_EQ(p.pan_x, 1000);
    EXPECT_FLOAT_EQ(p.pan_y, 1050);
}

struct KeptCase {
    const char* name;
    int32_t mode;
    bool followed;
    TVector position;
    TVector map_camera;
    float zoom;
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

// Each of these would give an eye on its look-at point or a camera that is not a number.
const KeptCase kKept[] = {
    {"map camera at its default (0, 0, 0): eye on the look-at point", 9, false, {}, {0, 0, 0}, 1},
    {"map camera in the play plane", 9, false, {}, {300, 300, 0}, 1},
    {"map camera not a number", 9, false, {}, {kNaN, 0, -100}, 1},
    {"followed object at a position that is not a number", 7, true, {kNaN, 5, 0}, {}, 1},
    {"free camera with a zoom that is not a number", 7, false, {}, {}, kNaN},
    {"free camera with an infinite zoom", 7, false, {}, {}, std::numeric_limits<float>::infinity()},
};

class CameraKept : public ::testing::TestWithParam<KeptCase> {};

// Every row sets the previous eye, look-at and up. Place_Camera must return exactly those, and the
// pan must not move.
TEST_P(CameraKept, KeepsThePreviousCamera) {
    const KeptCase& c = GetParam();
    TFollow_Info follow;
    follow.exists = c.followed;
    follow.position = c.position;
    TCamera_Terms terms;
    terms.view_mode = c.mode;
    terms.map_camera = c.map_camera;
    terms.zoom = c.zoom;
    terms.previous_eye = TVector{1, 2, -30};
    terms.previous_look_at = TVector{1, 2, 0};
    terms.previous_up = TVector{0, 1, 0};
    const TCamera_Placement p = Place_Camera(follow, terms);
    EXPECT_TRUE(p.kept_previous) << c.name;
    EXPECT_EQ(p.eye, terms.previous_eye) << c.name;
    EXPECT_EQ(p.look_at, terms.previous_look_at) << c.name;
    EXPECT_EQ(p.up, terms.previous_up) << c.name;
    EXPECT_EQ(p.pan_y, terms.pan_y) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Camera, CameraKept, ::testing::ValuesIn(kKept), Row_Name());

// The pan formula divides by the zoom, so a zoom of 0 or a non-number leaves pan_x and pan_y as
// given, while the eye is still placed.
TEST(Camera, AZoomOfZeroOrNotANumberLeavesThePanAsItWas) {
    // Zooms come from saved games; the followed placement itself does not use the zoom in mode 7.
    for (float zoom : {0.0f, kNaN}) {
        TFollow_Info follow;
        follow.exists = true;
        follow.position = TVector{100, 200, 0};
        TCamera_Terms terms;
        terms.zoom = zoom;
        terms.pan_x = 7;
        terms.pan_y = 8;
        const TCamera_Placement p = Place_Camera(follow, terms);
        EXPECT_FALSE(p.kept_previous);
        EXPECT_EQ(p.pan_x, 7) << zoom;
        EXPECT_EQ(p.pan_y, 8) << zoom;
    }
}

// Sweeps modes 0 to 10, following an object in the even modes and using the free camera in the odd
// ones. Each mode is tried with zero, ordinary, huge, non-number and infinite values everywhere.
// Applying the placement must never leave a non-number in the basis.
TEST(Camera, NoPlacementEverGivesABasisThatIsNotANumber) {
    const float values[] = {0, 1, -1, 1e30f, kNaN, std::numeric_limits<float>::infinity()};
    for (int mode = 0; mode <= 10; ++mode) {
        for (float v : values) {
            TFollow_Info follow;
            follow.exists = mode % 2 == 0;
            follow.position = TVector{v, v, v};
            follow.heading = v;
            follow.has_target = true;
            follow.target_position = TVector{v, 0, v};
            TCamera_Terms terms;
            terms.view_mode = mode;
            terms.zoom = v;
            terms.map_camera = TVector{v, v, v};
            TCamera_State state;
            state.Apply(Place_Camera(follow, terms));
            for (const TVector& b : {state.basis.right, state.basis.up, state.basis.back}) {
                EXPECT_FALSE(std::isnan(b.x) || std::isnan(b.y) || std::isnan(b.z)) << mode << " " << v;
            }
        }
    }
}

// Traced: back is (0, 0, −1). The up (0, 2, −2) has a component of 2 along back; removing it
// leaves (0, 2, 0), which normalises to (0, 1, 0). Crossing that with back gives right = (−1, 0,
// 0).
TEST(Camera, BasisOfACameraLookingDownTheZAxis) {
    // back = eye - look-at normalised, up' = up made square to it, right = up' x back.
    const TCamera_Basis b = Camera_Basis(TVector{0, 0, -10}, TVector{0, 0, 0}, TVector{0, 2, -2});
    EXPECT_EQ(b.back, (TVector{0, 0, -1}));
    EXPECT_EQ(b.up, (TVector{0, 1, 0}));
    EXPECT_EQ(b.right, (TVector{-1, 0, 0}));
}

}  // namespace
