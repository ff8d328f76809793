#include "device/WDX_Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEps = 1e-5f;

void Expect_Vector(TDX_Vector got, TDX_Vector want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

TEST(DeviceMath, LeftHandedRotationsTurnTheAxesTheDocumentedWay) {
    const float quarter = 3.14159265f / 2;
    // About z by +90 degrees: x goes to y. About x: y goes to z. About y: z goes to x.
    Expect_Vector(wdx::Transform_Point(wdx::Matrix_Rotation_Z(quarter), {1, 0, 0}), {0, 1, 0},
                  "z turns x to y");
    Expect_Vector(wdx::Transform_Point(wdx::Matrix_Rotation_X(quarter), {0, 1, 0}), {0, 0, 1},
                  "x turns y to z");
    Expect_Vector(wdx::Transform_Point(wdx::Matrix_Rotation_Y(quarter), {0, 0, 1}), {1, 0, 0},
                  "y turns z to x");
}

TEST(DeviceMath, MatrixProductAppliesTheLeftMatrixFirst) {
    // Scale by 2, then move by (1, 0, 0): (1, 1, 1) -> (2, 2, 2) -> (3, 2, 2).
    TDX_Matrix m = wdx::Matrix_Multiply(wdx::Matrix_Scaling(2, 2, 2), wdx::Matrix_Translation(1, 0, 0));
    Expect_Vector(wdx::Transform_Point(m, {1, 1, 1}), {3, 2, 2}, "scale then move");
    TDX_Matrix inverse;
    ASSERT_TRUE(wdx::Matrix_Inverse(m, inverse));
    Expect_Vector(wdx::Transform_Point(inverse, {3, 2, 2}), {1, 1, 1}, "inverse undoes it");
    TDX_Matrix flat = wdx::Matrix_Scaling(1, 0, 1);
    EXPECT_FALSE(wdx::Matrix_Inverse(flat, inverse));
}

TEST(DeviceMath, LookAtPutsTheTargetStraightAheadOnPositiveZ) {
    // Camera at (0, 0, -50) looking at the origin with y up: the origin is 50 ahead, x stays right.
    TDX_Matrix view = wdx::Look_At_LH({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    Expect_Vector(wdx::Transform_Point(view, {0, 0, 0}), {0, 0, 50}, "target");
    Expect_Vector(wdx::Transform_Point(view, {3, 4, 0}), {3, 4, 50}, "right and up kept");
    // A chase camera above and behind with up (0, 0, -1): "above" (negative z) is screen up.
    TDX_Matrix chase = wdx::Look_At_LH({0, -10, -5}, {0, 0, 0}, {0, 0, -1});
    TDX_Vector above = wdx::Transform_Point(chase, {0, 0, -1});
    EXPECT_GT(above.y, 0) << "a point above the target shows above it";
}

TEST(DeviceMath, DegenerateCamerasGiveFiniteViews) {
    const TDX_Matrix views[] = {
        wdx::Look_At_LH({5, 5, 5}, {5, 5, 5}, {0, 1, 0}),   // eye on the target
        wdx::Look_At_LH({0, 0, 0}, {0, 10, 0}, {0, 1, 0}),  // up along the view direction
        wdx::Look_At_LH({0, 0, 0}, {0, 0, 10}, {0, 0, 0}),  // no up at all
    };
    for (const TDX_Matrix& v : views) {
        for (float f : v.m) {
            EXPECT_TRUE(std::isfinite(f));
        }
    }
}

TEST(DeviceMath, PerspectiveScalesXByHeightOverWidthAndMapsDepthToZeroOne) {
    // fov pi/3: cot(pi/6) = sqrt(3). Output 1024 x 768: x scale = 0.75 * sqrt(3).
    const float near_plane = 1, far_plane = 1000;
    TDX_Matrix p = wdx::Perspective_LH(3.14159265f / 3, 768.0f / 1024.0f, near_plane, far_plane);
    EXPECT_NEAR(p(0, 0), 0.75f * std::sqrt(3.0f), kEps);
    EXPECT_NEAR(p(1, 1), std::sqrt(3.0f), kEps);
    TDX_Vector4 at_near = wdx::Transform_Vector4(p, {0, 0, near_plane, 1});
    TDX_Vector4 at_far = wdx::Transform_Vector4(p, {0, 0, far_plane, 1});
    EXPECT_NEAR(at_near.z / at_near.w, 0, kEps);
    EXPECT_NEAR(at_far.z / at_far.w, 1, kEps);
    // The same points in the GL clip space run from -1 to 1.
    TDX_Matrix gl = wdx::To_GL_Clip(p);
    TDX_Vector4 gl_near = wdx::Transform_Vector4(gl, {0, 0, near_plane, 1});
    TDX_Vector4 gl_far = wdx::Transform_Vector4(gl, {0, 0, far_plane, 1});
    EXPECT_NEAR(gl_near.z / gl_near.w, -1, kEps);
    EXPECT_NEAR(gl_far.z / gl_far.w, 1, 1e-4);
}

struct SphereCase {
    const char* name;
    TDX_Vector centre;
    float radius;
    bool visible;
};

TEST(DeviceMath, SphereInFrustumTable) {
    // Camera at the origin looking along +z, 90 degree field of view (the side planes are x = +-z),
    // square output, depth 1..100.
    TDX_Matrix p = wdx::Perspective_LH(3.14159265f / 2, 1.0f, 1, 100);
    const SphereCase cases[] = {
        {"straight ahead", {0, 0, 50}, 1, true},
        {"behind the camera", {0, 0, -10}, 1, false},
        {"behind but large enough to reach the near plane", {0, 0, -10}, 12, true},
        {"beyond the far plane", {0, 0, 120}, 5, false},
        {"beyond the far plane but touching it", {0, 0, 103}, 5, true},
        {"far to the left", {-60, 0, 20}, 5, false},
        {"left but its edge reaches in", {-24, 0, 20}, 5, true},
        {"NaN radius", {0, 0, 50}, NAN, false},
        {"negative radius", {0, 0, 50}, -1, false},
    };
    for (const SphereCase& c : cases) {
        EXPECT_EQ(wdx::Sphere_In_Frustum(p, c.centre, c.radius), c.visible) << c.name;
    }
}

}  // namespace

#include "device/WDX_Types.h"

namespace {

struct FitCase {
    const char* name;
    int drawable_w, drawable_h;
    TDX_Rect want;
};

TEST(OutputFit, ScalesTheOutputToFitAndCentresItWithBars) {
    const FitCase cases[] = {
        {"same size", 1024, 768, {0, 0, 1024, 768}},
        {"wide window: bars left and right", 2048, 768, {512, 0, 1536, 768}},
        {"tall window: bars above and below", 1024, 1000, {0, 116, 1024, 884}},
        {"half size", 512, 384, {0, 0, 512, 384}},
        {"full HD", 1920, 1080, {240, 0, 1680, 1080}},
        {"a window of no size", 0, 0, {0, 0, 1, 1}},
    };
    for (const FitCase& c : cases) {
        TDX_Rect r = Fit_Output(c.drawable_w, c.drawable_h, 1024, 768);
        EXPECT_EQ(r.left, c.want.left) << c.name;
        EXPECT_EQ(r.top, c.want.top) << c.name;
        EXPECT_EQ(r.right, c.want.right) << c.name;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.name;
    }
}

TEST(OutputFit, MapsWindowPointsToOutputPixels) {
    int x = 0, y = 0;
    // Full HD window: the output spans x 240..1680 at scale 1.40625.
    const TDX_Rect hd = Fit_Output(1920, 1080, 1024, 768);
    Window_To_Output(240, 0, 1920, 1080, 1920, 1080, hd, 1024, 768, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Window_To_Output(1679, 1079, 1920, 1080, 1920, 1080, hd, 1024, 768, x, y);
    EXPECT_EQ(x, 1023);
    EXPECT_EQ(y, 767);
    Window_To_Output(100, 500, 1920, 1080, 1920, 1080, hd, 1024, 768, x, y);
    EXPECT_LT(x, 0) << "on the left bar";
    // A high-density display: the window is 1024 x 768 points but 2048 x 1536 pixels.
    const TDX_Rect dense = Fit_Output(2048, 1536, 1024, 768);
    Window_To_Output(512, 384, 1024, 768, 2048, 1536, dense, 1024, 768, x, y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
}

}  // namespace
