#pragma once
#include <array>
#include <cstddef>
#include <vector>

// Vectors and 4x4 matrices of the 3D world, and the pure functions on them. Points are row vectors
// multiplied on the left of a matrix (point x matrix), so an affine matrix keeps its translation in
// row 3 and transforms chain left to right: Matrix_Multiply(A, B) applies A first, then B.
// Intermediate arithmetic runs in double; results are stored as 32-bit floats.

// A position, velocity or offset: x, y, z in world units (z is height).
struct TVector {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const TVector&, const TVector&) = default;
};

using TVector_Array = std::vector<TVector>;

struct TVector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    friend bool operator==(const TVector4&, const TVector4&) = default;
};

// Sixteen floats in row-major order: element (row r, column c), both from 0, is m[r * 4 + c].
// A value-initialised matrix is all zeros; Matrix_Identity() gives the identity.
struct TMatrix {
    std::array<float, 16> m{};
    float& operator()(int row, int column) { return m[static_cast<size_t>(row * 4 + column)]; }
    float operator()(int row, int column) const { return m[static_cast<size_t>(row * 4 + column)]; }
    friend bool operator==(const TMatrix&, const TMatrix&) = default;
};

TVector Make_Vector(float x, float y, float z);
TVector4 Make_Vector4(float x, float y, float z, float w);

TVector Vector_Add(const TVector& a, const TVector& b);
TVector Vector_Subtract(const TVector& a, const TVector& b);
TVector Vector_Scale(const TVector& v, float s);
// Each component divided by s; (0, 0, 0) when s is 0 or the result would not be finite.
TVector Vector_Divide(const TVector& v, float s);
float Vector_Length(const TVector& v);
// The vector of length 1 along v; (0, 0, 0) for a zero (or non-finite) vector, never NaN.
TVector Vector_Normalize(const TVector& v);
float Vector_Dot(const TVector& a, const TVector& b);
TVector Vector_Cross(const TVector& a, const TVector& b);
float Point_Distance(const TVector& a, const TVector& b);
// a + (b - a) / 2.
TVector Midpoint(const TVector& a, const TVector& b);

TMatrix Matrix_Identity();
// The product a x b: a point transformed by it is transformed by a, then by b.
TMatrix Matrix_Multiply(const TMatrix& a, const TMatrix& b);
// The translation by (x, y, z), held in row 3.
TMatrix Matrix_Translation(float x, float y, float z);
// The scaling diag(x, y, z, 1).
TMatrix Matrix_Scaling(float x, float y, float z);
// Left-handed rotations by angle radians. About x: rows (1,0,0), (0,cos,sin), (0,-sin,cos); about y:
// rows (cos,0,-sin), (0,1,0), (sin,0,cos); about z: rows (cos,sin,0), (-sin,cos,0), (0,0,1).
TMatrix Matrix_Rotation_X(double angle);
TMatrix Matrix_Rotation_Y(double angle);
TMatrix Matrix_Rotation_Z(double angle);
// The rotation by angle radians about the axis (normalised here) in the same left-handed sense as the
// three above; the identity for a zero axis.
TMatrix Matrix_Rotation_Axis(const TVector& axis, double angle);

// The point (v, 1) x m without the division by w: moves a model-space point into world space.
TVector Transform_Point(const TMatrix& m, const TVector& v);
// The full row-vector product v x m.
TVector4 Transform_Vector4(const TMatrix& m, const TVector4& v);
// The determinant, by cofactor expansion along row 0.
float Matrix_Determinant(const TMatrix& m);
// The inverse (adjugate over determinant). False, with inverse set to the identity, when the
// determinant's size is below 1e-8 or not finite.
bool Matrix_Inverse(const TMatrix& m, TMatrix& inverse);

// Where the line through b towards a meets the plane through p1, p2, p3. False, with point = b, when
// the line is parallel to the plane or the three points do not span a plane.
bool Line_Plane_Intersection(const TVector& a, const TVector& b, const TVector& p1, const TVector& p2,
                             const TVector& p3, TVector& point);
// Whether the segment from origin, length long along the unit direction, meets the sphere. On true,
// hit is the first point on the sphere (origin itself when it is inside) and fraction its share of
// the length. An origin inside the sphere whose centre lies behind it counts as a miss. On false,
// hit and fraction are left unchanged.
bool Ray_Sphere_Intersection(const TVector& origin, const TVector& direction, const TVector& centre,
                             double radius, double length, TVector& hit, double& fraction);
