/*
 * Checks the vector and 4x4 matrix helpers against results worked by hand. The tests cover vector
 * arithmetic, transforms of row vectors with the translation in row 3, left-handed rotations about
 * the axes and about any axis, the order of multiplication, determinants, inversion and its
 * refusal threshold, line-plane intersection, and a ray-sphere test taken step by step. The
 * table-driven suites pass named rows through parameterized tests, and PrintTo and Row_Name give
 * each row its name in the output. Results are compared with a tolerance where trigonometry or
 * division is involved, and exactly where the arithmetic is exact in float.
 */
#include "foundation/MatrixFunctions.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The vector and matrix overloads compare one component at a time. A failure is tagged with what
// and, for matrices, the element number.
void Expect_Near(const TVector& got, const TVector& want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

void Expect_Near(const TMatrix& got, const TMatrix& want, float tolerance, const std::string& what) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(got.m[static_cast<size_t>(i)], want.m[static_cast<size_t>(i)], tolerance)
            << what << ", number " << i;
    }
}

// Copies the values into m in reading order, so each inner list is one row of the matrix. The
// tests write the translation as the last row.
TMatrix Rows(std::initializer_list<std::initializer_list<float>> rows) {
    TMatrix m;
    size_t i = 0;
    for (const auto& row : rows) {
        for (float v : row) {
            m.m[i++] = v;
        }
    }
    return m;
}

struct VectorCase {
    const char* name;
    // compute is a lambda, so each case is computed inside its own test rather than while the
    // table is built.
    std::function<TVector()> compute;
    TVector want;
    friend void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }
};

const VectorCase kVectors[] = {
    {"add",
     [] {
         return Vector_Add({1, 2, 3}, {4, -5, 6.5f});
     },
     {5, -3, 9.5f}},
    {"subtract",
     [] {
         return Vector_Subtract({1, 2, 3}, {4, -5, 6.5f});
     },
     {-3, 7, -3.5f}},
    {"scale",
     [] {
         return Vector_Scale({1, -2, 0.5f}, 4);
     },
     {4, -8, 2}},
    {"divide",
     [] {
         return Vector_Divide({3, -6, 9}, 3);
     },
     {1, -2, 3}},
    {"divide by zero is the zero vector",
     [] {
         // Dividing by zero gives the zero vector rather than infinities.
         return Vector_Divide({3, -6, 9}, 0);
     },
     {0, 0, 0}},
    {"normalize (0,3,4)",
     [] {
         return Vector_Normalize({0, 3, 4});
     },
     {0, 0.6f, 0.8f}},
    {"normalize a zero vector is the zero vector",
     [] {
         return Vector_Normalize({0, 0, 0});
     },
     {0, 0, 0}},
    {"normalize a tiny vector still gives length 1",
     [] {
         // The expected unit result shows that a tiny but nonzero vector is normalized and not
         // treated as zero.
         return Vector_Normalize({0, 0, 1e-30f});
     },
     {0, 0, 1}},
    {"cross x by y is z",
     [] {
         return Vector_Cross({1, 0, 0}, {0, 1, 0});
     },
     {0, 0, 1}},
    {"cross y by x is minus z",
     [] {
         return Vector_Cross({0, 1, 0}, {1, 0, 0});
     },
     {0, 0, -1}},
    // (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5)
    {"cross (2,3,4) by (5,6,7)",
     [] {
         return Vector_Cross({2, 3, 4}, {5, 6, 7});
     },
     {-3, 6, -3}},
    {"midpoint",
     [] {
         return Midpoint({0, 0, 0}, {2, 4, -6});
     },
     {1, 2, -3}},
    {"midpoint of negative points",
     [] {
         return Midpoint({-4, 10, 1}, {-2, 0, 1});
     },
     {-3, 5, 1}},
};

class VectorFunctions : public ::testing::TestWithParam<VectorCase> {};

}  // namespace

TEST_P(VectorFunctions, GiveTheHandWorkedResult) {
    const VectorCase& c = GetParam();
    TVector got = c.compute();
    Expect_Near(got, c.want, 1e-6f, c.name);
    // NaN is checked separately, so a result that is not a number is named as such.
    EXPECT_FALSE(std::isnan(got.x) || std::isnan(got.y) || std::isnan(got.z)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(MatrixFunctions, VectorFunctions, ::testing::ValuesIn(kVectors), Row_Name());

TEST(MatrixFunctions, LengthDotAndDistance) {
    // Here 9 + 16 + 144 = 169 gives length 13, and 4 - 10 + 18 = 12 is the dot product. The points
    // are 3, 4 and 0 apart, which gives distance 5.
    EXPECT_FLOAT_EQ(Vector_Length({3, 4, 12}), 13);
    EXPECT_FLOAT_EQ(Vector_Dot({1, 2, 3}, {4, -5, 6}), 12);
    EXPECT_FLOAT_EQ(Point_Distance({1, 2, 3}, {4, 6, 3}), 5);
    EXPECT_EQ(Make_Vector4(1, 2, 3, 4), (TVector4{1, 2, 3, 4}));
    EXPECT_EQ(Make_Vector(1, 2, 3), (TVector{1, 2, 3}));
}

TEST(MatrixFunctions, TransformPointUsesRowVectorsAndRowThreeTranslation) {
    EXPECT_EQ(Transform_Point(Matrix_Identity(), {3, -4, 5}), (TVector{3, -4, 5}));
    TMatrix move = Matrix_Identity();
    move(3, 0) = 5;
    move(3, 1) = 6;
    move(3, 2) = 7;
    EXPECT_EQ(Transform_Point(move, {1, 1, 1}), (TVector{6, 7, 8}));
    EXPECT_EQ(move, Matrix_Translation(5, 6, 7));
    // x' = 1*1 + 1*4 + 2*7 + 10 = 29, y' = 2 + 5 + 16 + 11 = 34, z' = 3 + 6 + 18 + 12 = 39; w is ignored.
    TMatrix m = Rows({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 5}});
    EXPECT_EQ(Transform_Point(m, {1, 1, 2}), (TVector{29, 34, 39}));
    // (1, 1, 2, 0.5) x m: 1+4+14+5, 2+5+16+5.5, 3+6+18+6, 0+0+0+2.5.
    EXPECT_EQ(Transform_Vector4(m, {1, 1, 2, 0.5f}), (TVector4{24, 28.5f, 33, 2.5f}));
    // A scaling matrix multiplies each coordinate by its own factor.
    EXPECT_EQ(Transform_Point(Matrix_Scaling(2, 3, 4), {1, 1, 1}), (TVector{2, 3, 4}));
}

TEST(MatrixFunctions, RotationsFollowTheLeftHandedRows) {
    const double a = 0.3;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    // Each expected matrix is written as rows, with the sine signs placed for a left-handed
    // system.
    Expect_Near(Matrix_Rotation_X(a), Rows({{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}), 1e-7f,
                "x");
    Expect_Near(Matrix_Rotation_Y(a), Rows({{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}), 1e-7f,
                "y");
    Expect_Near(Matrix_Rotation_Z(a), Rows({{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), 1e-7f,
                "z");
    // A quarter turn: about z, x goes to y; about x, y goes to z; about y, z goes to x.
    Expect_Near(Transform_Point(Matrix_Rotation_Z(kPi / 2), {1, 0, 0}), {0, 1, 0}, 1e-6f, "z quarter");
    Expect_Near(Transform_Point(Matrix_Rotation_X(kPi / 2), {0, 1, 0}), {0, 0, 1}, 1e-6f, "x quarter");
    Expect_Near(Transform_Point(Matrix_Rotation_Y(kPi / 2), {0, 0, 1}), {1, 0, 0}, 1e-6f, "y quarter");
}

TEST(MatrixFunctions, AxisRotationAgreesWithTheAxisRotations) {
    // The axis is given at lengths 2, 3 and 0.5, so only its direction matters to the result.
    Expect_Near(Matrix_Rotation_Axis({0, 0, 2}, 0.7), Matrix_Rotation_Z(0.7), 1e-6f, "about z");
    Expect_Near(Matrix_Rotation_Axis({3, 0, 0}, -1.1), Matrix_Rotation_X(-1.1), 1e-6f, "about x");
    Expect_Near(Matrix_Rotation_Axis({0, 0.5f, 0}, 2.0), Matrix_Rotation_Y(2.0), 1e-6f, "about y");
    // A third of a turn about (1,1,1) cycles the axes: x to y, y to z, z to x.
    TMatrix r = Matrix_Rotation_Axis({1, 1, 1}, 2 * kPi / 3);
    Expect_Near(Transform_Point(r, {1, 0, 0}), {0, 1, 0}, 1e-6f, "x to y");
    Expect_Near(Transform_Point(r, {0, 1, 0}), {0, 0, 1}, 1e-6f, "y to z");
    Expect_Near(Transform_Point(r, {0, 0, 1}), {1, 0, 0}, 1e-6f, "z to x");
    // A zero axis gives the identity instead of dividing by zero.
    EXPECT_EQ(Matrix_Rotation_Axis({0, 0, 0}, 1.0), Matrix_Identity());
}

TEST(MatrixFunctions, MultiplyChainsLeftToRight) {
    // Matrix_Multiply(a, b) applies a first and b second. Moving the origin to (1,0,0) and then
    // turning gives (0,1,0), while turning first leaves the origin at the origin, so the move then
    // gives (1,0,0).
    TMatrix move_then_turn = Matrix_Multiply(Matrix_Translation(1, 0, 0), Matrix_Rotation_Z(kPi / 2));
    TMatrix turn_then_move = Matrix_Multiply(Matrix_Rotation_Z(kPi / 2), Matrix_Translation(1, 0, 0));
    Expect_Near(Transform_Point(move_then_turn, {0, 0, 0}), {0, 1, 0}, 1e-6f, "moved, then turned");
    Expect_Near(Transform_Point(turn_then_move, {0, 0, 0}), {1, 0, 0}, 1e-6f, "turned, then moved");
    TMatrix m = Rows({{2, 0, 1, 3}, {1, 1, 0, 2}, {0, 3, 1, 1}, {1, 0, 2, 1}});
    EXPECT_EQ(Matrix_Multiply(m, Matrix_Identity()), m);
    EXPECT_EQ(Matrix_Multiply(Matrix_Identity(), m), m);
}

struct DeterminantCase {
    const char* name;
    TMatrix m;
    float want;
    friend void PrintTo(const DeterminantCase& c, std::ostream* os) { *os << c.name; }
};

// Each row is checked by a shortcut: the triangular and diagonal rows by the product of the
// diagonal, 1*5*8*10 = 400. A row swap flips the sign of the identity's 1.
const DeterminantCase kDeterminants[] = {
    {"identity", Matrix_Identity(), 1},
    {"a zero row", Rows({{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {1, 1, 1, 1}}), 0},
    {"diagonal 2,3,4,5", Rows({{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 5}}), 120},
    {"upper triangular 1*5*8*10", Rows({{1, 2, 3, 4}, {0, 5, 6, 7}, {0, 0, 8, 9}, {0, 0, 0, 10}}), 400},
    {"two rows swapped", Rows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), -1},
    // Along row 0: 2*11 - 0 + 1*(-2) - 3*7 with the minors worked out by hand.
    {"full matrix", Rows({{2, 0, 1, 3}, {1, 1, 0, 2}, {0, 3, 1, 1}, {1, 0, 2, 1}}), -1},
};

class Determinants : public ::testing::TestWithParam<DeterminantCase> {};

TEST_P(Determinants, ExpandAlongRowZero) {
    EXPECT_FLOAT_EQ(Matrix_Determinant(GetParam().m), GetParam().want) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(MatrixFunctions, Determinants, ::testing::ValuesIn(kDeterminants), Row_Name());

TEST(MatrixFunctions, InverseIsTheAdjugateOverTheDeterminant) {
    TMatrix inverse;
    ASSERT_TRUE(Matrix_Inverse(Matrix_Identity(), inverse));
    EXPECT_EQ(inverse, Matrix_Identity());
    // Scale by (2, 4, 8) then move by (1, 2, 3): undo the move, then the scale.
    TMatrix m = Rows({{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 8, 0}, {1, 2, 3, 1}});
    ASSERT_TRUE(Matrix_Inverse(m, inverse));
    Expect_Near(inverse,
                Rows({{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0.125f, 0}, {-0.5f, -0.5f, -0.375f, 1}}),
                1e-7f, "scale and move");
    // Determinant -1, so the inverse is minus the adjugate: worked by elimination on paper.
    TMatrix full = Rows({{2, 0, 1, 3}, {1, 1, 0, 2}, {0, 3, 1, 1}, {1, 0, 2, 1}});
    ASSERT_TRUE(Matrix_Inverse(full, inverse));
    Expect_Near(inverse, Rows({{-11, 15, -5, 8}, {-3, 4, -1, 2}, {2, -3, 1, -1}, {7, -9, 3, -5}}), 1e-5f,
                "full");
}

TEST(MatrixFunctions, FailedInverseGivesTheIdentity) {
    TMatrix inverse = Rows({{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}});
    // A failed inverse overwrites the output with the identity, even when the output held other
    // values.
    EXPECT_FALSE(Matrix_Inverse(Rows({{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {1, 1, 1, 1}}), inverse));
    EXPECT_EQ(inverse, Matrix_Identity());
    // Determinant 1e-12 is below 1e-8: refused rather than divided by.
    inverse = TMatrix{};
    TMatrix tiny = Rows({{1e-3f, 0, 0, 0}, {0, 1e-3f, 0, 0}, {0, 0, 1e-3f, 0}, {0, 0, 0, 1e-3f}});
    EXPECT_FALSE(Matrix_Inverse(tiny, inverse));
    EXPECT_EQ(inverse, Matrix_Identity());
    // Determinant 1e-5 is well above it.
    TMatrix small = Rows({{0.1f, 0, 0, 0}, {0, 0.1f, 0, 0}, {0, 0, 0.1f, 0}, {0, 0, 0, 0.01f}});
    EXPECT_TRUE(Matrix_Inverse(small, inverse));
    EXPECT_NEAR(inverse(0, 0), 10, 1e-4);
    EXPECT_NEAR(inverse(3, 3), 100, 1e-3);
}

TEST(MatrixFunctions, LinePlaneIntersection) {
    TVector point;
    // The plane x = 10; the line from B = (0,0,0) towards A = (20,4,2) meets it half way.
    EXPECT_TRUE(
        Line_Plane_Intersection({20, 4, 2}, {0, 0, 0}, {10, 0, 0}, {10, 1000, 1000}, {10, 0, 1000}, point));
    Expect_Near(point, {10, 2, 1}, 1e-4f, "x = 10");
    // The plane z = 3 meets the line through (1,1,0) and (1,1,1) beyond A: it is a line, not a segment.
    EXPECT_TRUE(Line_Plane_Intersection({1, 1, 1}, {1, 1, 0}, {0, 0, 3}, {1, 0, 3}, {0, 1, 3}, point));
    Expect_Near(point, {1, 1, 3}, 1e-5f, "z = 3");
    // Parallel to x = 10: false, and Point is B.
    EXPECT_FALSE(
        Line_Plane_Intersection({1, 5, 5}, {1, 2, 3}, {10, 0, 0}, {10, 1000, 1000}, {10, 0, 1000}, point));
    EXPECT_EQ(point, (TVector{1, 2, 3}));
}

TEST(MatrixFunctions, LinePlaneWithCollinearPointsIsFalseNotNaN) {
    TVector point{9, 9, 9};
    // Three collinear points, or three equal points, define no plane. The call returns false, sets
    // the point to B and does not produce NaN.
    EXPECT_FALSE(Line_Plane_Intersection({20, 4, 2}, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, point));
    EXPECT_EQ(point, (TVector{1, 2, 3}));
    EXPECT_FALSE(Line_Plane_Intersection({20, 4, 2}, {1, 2, 3}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, point));
    EXPECT_EQ(point, (TVector{1, 2, 3}));
}

struct RayCase {
    const char* name;
    TVector origin, direction, centre;
    double radius, length;
    bool want;
    TVector want_hit;
    double want_fraction;
    friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

// Taken together, the rows show the order of the steps. First comes the projection C of the centre
// offset D onto the direction, and a centre behind the origin misses. An origin inside the sphere
// hits at the origin with fraction 0. A sphere that starts beyond the length by more than the
// radius misses. Then Q = r² - (D·D - C²), where a negative Q misses. The hit distance is C -
// sqrt(Q), it must not exceed the length, and the fraction is that distance over the length.
const RayCase kRays[] = {
    {"sphere ahead: first touch at 5 - 1", {0, 0, 0}, {1, 0, 0}, {5, 0, 0}, 1, 10, true, {4, 0, 0}, 0.4},
    {"sphere behind", {0, 0, 0}, {1, 0, 0}, {-5, 0, 0}, 1, 10, false, {}, 0},
    {"origin inside", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 2, 10, true, {0, 0, 0}, 0},
    // The centre is behind the origin, so step 2 rejects it before the inside test.
    {"origin inside but centre behind", {0, 0, 0}, {1, 0, 0}, {-0.5f, 0, 0}, 2, 10, false, {}, 0},
    {"sphere beyond the segment", {0, 0, 0}, {1, 0, 0}, {20, 0, 0}, 1, 10, false, {}, 0},
    {"ray passes beside", {0, 0, 0}, {1, 0, 0}, {5, 3, 0}, 1, 10, false, {}, 0},
    // C = 10, C - L = 0.5 <= 1, Q = 1 - 0 = 1, distance 9.5.
    {"touch near the end", {0, 0, 0}, {1, 0, 0}, {10.5f, 0, 0}, 1, 10, true, {9.5f, 0, 0}, 0.95},
    // C = 10, D.D = 100.64, Q = 1 - 0.64 = 0.36, distance 9.4.
    {"off-centre hit", {0, 0, 0}, {1, 0, 0}, {10, 0.8f, 0}, 1, 9.5, true, {9.4f, 0, 0}, 9.4 / 9.5},
    {"off-centre hit past the end", {0, 0, 0}, {1, 0, 0}, {10, 0.8f, 0}, 1, 9.3, false, {}, 0},
    // D = (0, 0, -100), C = 100, inside test fails, Q = 16 - 0, distance 100 - 4 = 96.
    {"picking length", {1, 1, 1}, {0, 0, -1}, {1, 1, -99}, 4, 999999, true, {1, 1, -95}, 96.0 / 999999},
};

class RaySphere : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaySphere, FollowsTheSteps) {
    const RayCase& c = GetParam();
    // The outputs start at -7 so a miss can be shown to leave hit unwritten. The fraction is
    // checked only on a hit.
    TVector hit{-7, -7, -7};
    double fraction = -7;
    bool got = Ray_Sphere_Intersection(c.origin, c.direction, c.centre, c.radius, c.length, hit, fraction);
    ASSERT_EQ(got, c.want) << c.name;
    if (got) {
        Expect_Near(hit, c.want_hit, 1e-4f, c.name);
        EXPECT_NEAR(fraction, c.want_fraction, 1e-6) << c.name;
    } else {
        EXPECT_EQ(hit, (TVector{-7, -7, -7})) << c.name << ": a miss leaves Hit alone";
    }
}
INSTANTIATE_TEST_SUITE_P(MatrixFunctions, RaySphere, ::testing::ValuesIn(kRays), Row_Name());
