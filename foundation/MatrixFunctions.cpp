/*
 * Vector and 4x4 matrix arithmetic for row vectors, plus line-plane and ray-sphere tests. Each
 * function widens its float inputs to double, computes, and narrows once at the end through
 * From_Doubles or a cast, so each component is rounded a single time. The determinant and inverse
 * share one path: Minor builds a 3x3 determinant, Cofactor signs it, Determinant_Double expands
 * row 0, and Matrix_Inverse divides the transposed cofactors by that determinant. Degenerate
 * inputs (a zero divisor, a zero-length vector or axis, a near-singular matrix, a parallel line)
 * give a zero vector, the identity or false rather than NaN.
 */
#include "foundation/MatrixFunctions.h"

#include <cmath>

namespace {

// Narrows each double component to float once, after all the arithmetic is done.
TVector From_Doubles(double x, double y, double z) {
    return TVector{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Rejects results holding NaN or infinity before they are returned.
bool Is_Finite(const TVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The dot product summed in double; Vector_Length, Vector_Normalize, Matrix_Rotation_Axis and
// Line_Plane_Intersection build on it.
double Dot_Double(const TVector& a, const TVector& b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

// The 3x3 determinant of m without row skip_row and column skip_column, expanded along its first row.
double Minor(const TMatrix& m, int skip_row, int skip_column) {
    // a gathers the nine entries left after skipping one row and one column; r and c advance only
    // for kept entries, so they stay within 0 to 2.
    double a[3][3];
    int r = 0;
    for (int row = 0; row < 4; ++row) {
        if (row == skip_row) {
            continue;
        }
        int c = 0;
        for (int column = 0; column < 4; ++column) {
            if (column == skip_column) {
                continue;
            }
            a[r][c++] = m(row, column);
        }
        ++r;
    }
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// Applies the checkerboard sign (-1)^(row + column): for example (0, 0) keeps the minor and (0, 1)
// negates it.
double Cofactor(const TMatrix& m, int row, int column) {
    double minor = Minor(m, row, column);
    return ((row + column) % 2 == 0) ? minor : -minor;
}

// Laplace expansion along row 0 needs four 3x3 determinants. For the identity only m(0, 0) is
// non-zero and its minor is the 3x3 identity, so the result is 1.
double Determinant_Double(const TMatrix& m) {
    double det = 0;
    for (int column = 0; column < 4; ++column) {
        det += m(0, column) * Cofactor(m, 0, column);
    }
    return det;
}

}  // namespace

TVector Make_Vector(float x, float y, float z) {
    return TVector{x, y, z};
}

TVector4 Make_Vector4(float x, float y, float z, float w) {
    return TVector4{x, y, z, w};
}

TVector Vector_Add(const TVector& a, const TVector& b) {
    return TVector{a.x + b.x, a.y + b.y, a.z + b.z};
}

TVector Vector_Subtract(const TVector& a, const TVector& b) {
    return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}

TVector Vector_Scale(const TVector& v, float s) {
    return TVector{v.x * s, v.y * s, v.z * s};
}

TVector Vector_Divide(const TVector& v, float s) {
    // A zero divisor returns (0, 0, 0) instead of infinities.
    if (s == 0) {
        return TVector{};
    }
    // Division runs in double; a NaN component still gives a non-finite result, which the check
    // below turns into (0, 0, 0).
    TVector result = From_Doubles(static_cast<double>(v.x) / s, static_cast<double>(v.y) / s,
                                  static_cast<double>(v.z) / s);
    return Is_Finite(result) ? result : TVector{};
}

float Vector_Length(const TVector& v) {
    return static_cast<float>(std::sqrt(Dot_Double(v, v)));
}

TVector Vector_Normalize(const TVector& v) {
    // Squaring in double keeps large vectors usable: a component of 2e19 squares to 4e38, past the
    // float maximum of about 3.4e38 but well inside double.
    double length = std::sqrt(Dot_Double(v, v));
    // !(length > 0) also catches a NaN length, since every comparison with NaN is false.
    if (!(length > 0) || !std::isfinite(length)) {
        return TVector{};
    }
    return From_Doubles(v.x / length, v.y / length, v.z / length);
}

float Vector_Dot(const TVector& a, const TVector& b) {
    return static_cast<float>(Dot_Double(a, b));
}

TVector Vector_Cross(const TVector& a, const TVector& b) {
    // Each product is formed in double before subtracting, so near-parallel inputs lose less
    // precision to cancellation.
    return From_Doubles(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y,
                        static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z,
                        static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x);
}

float Point_Distance(const TVector& a, const TVector& b) {
    return Vector_Length(Vector_Subtract(a, b));
}

TVector Midpoint(const TVector& a, const TVector& b) {
    // Computed as a + (b - a) / 2 in double, where b - a cannot overflow for any pair of floats.
    return From_Doubles(a.x + (static_cast<double>(b.x) - a.x) / 2,
                        a.y + (static_cast<double>(b.y) - a.y) / 2,
                        a.z + (static_cast<double>(b.z) - a.z) / 2);
}

TMatrix Matrix_Identity() {
    TMatrix m;
    // TMatrix value-initialises to all zeros, so only the diagonal needs setting.
    m(0, 0) = m(1, 1) = m(2, 2) = m(3, 3) = 1;
    return m;
}

TMatrix Matrix_Multiply(const TMatrix& a, const TMatrix& b) {
    TMatrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Row of a times column of b, accumulated in double and rounded to float once per
                // element.
                sum += static_cast<double>(a(row, k)) * b(k, column);
            }
            result(row, column) = static_cast<float>(sum);
        }
    }
    return result;
}

TMatrix Matrix_Translation(float x, float y, float z) {
    TMatrix m = Matrix_Identity();
    // Row 3 holds the translation because points multiply on the left: (x, y, z, 1) x m adds row 3
    // to the result.
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

TMatrix Matrix_Scaling(float x, float y, float z) {
    TMatrix m;
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    // m(3, 3) = 1 keeps w of a transformed (v, 1) at 1; the rest of row 3 and column 3 stays zero.
    m(3, 3) = 1;
    return m;
}

TMatrix Matrix_Rotation_X(double angle) {
    float c = static_cast<float>(std::cos(angle));
    float s = static_cast<float>(std::sin(angle));
    TMatrix m = Matrix_Identity();
    // Worked case: angle pi/2 gives c = 0 and s = 1, so the point (0, 1, 0) maps to row 1, which
    // is (0, 0, 1).
    m(1, 1) = c;
    m(1, 2) = s;
    m(2, 1) = -s;
    m(2, 2) = c;
    return m;
}

TMatrix Matrix_Rotation_Y(double angle) {
    float c = static_cast<float>(std::cos(angle));
    float s = static_cast<float>(std::sin(angle));
    TMatrix m = Matrix_Identity();
    m(0, 0) = c;
    m(0, 2) = -s;
    m(2, 0) = s;
    m(2, 2) = c;
    return m;
}

TMatrix Matrix_Rotation_Z(double angle) {
    float c = static_cast<float>(std::cos(angle));
    float s = static_cast<float>(std::sin(angle));
    TMatrix m = Matrix_Identity();
    m(0, 0) = c;
    m(0, 1) = s;
    m(1, 0) = -s;
    m(1, 1) = c;
    return m;
}

TMatrix Matrix_Rotation_Axis(const TVector& axis, double angle) {
    // The axis is normalised in double here, so callers may pass any non-zero length.
    double length = std::sqrt(Dot_Double(axis, axis));
    if (!(length > 0) || !std::isfinite(length)) {
        return Matrix_Identity();
    }
    double x = axis.x / length, y = axis.y / length, z = axis.z / length;
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    TMatrix m = Matrix_Identity();
    // The axis-angle matrix written for row vectors, the transpose of the column-vector form. With
    // axis (0, 0, 1), x = y = 0, z = 1 and t + c = 1, so the entries reduce to those of
    // Matrix_Rotation_Z.
    m(0, 0) = static_cast<float>(t * x * x + c);
    m(0, 1) = static_cast<float>(t * x * y + s * z);
    m(0, 2) = static_cast<float>(t * x * z - s * y);
    m(1, 0) = static_cast<float>(t * x * y - s * z);
    m(1, 1) = static_cast<float>(t * y * y + c);
    m(1, 2) = static_cast<float>(t * y * z + s * x);
    m(2, 0) = static_cast<float>(t * x * z + s * y);
    m(2, 1) = static_cast<float>(t * y * z - s * x);
    m(2, 2) = static_cast<float>(t * z * z + c);
    return m;
}

TVector Transform_Point(const TMatrix& m, const TVector& v) {
    double x = v.x, y = v.y, z = v.z;
    // Flat indices 0, 4, 8 and 12 are column 0 of rows 0 to 3, so each output is a column dotted
    // with (x, y, z, 1); column 3, the w column, is not read.
    return From_Doubles(x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12],
                        x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13],
                        x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14]);
}

TVector4 Transform_Vector4(const TMatrix& m, const TVector4& v) {
    float out[4];
    for (int j = 0; j < 4; ++j) {
        // Output j is v dotted with column j, so a w of 0 leaves out the translation row and a w
        // of 1 adds it.
        out[j] = static_cast<float>(static_cast<double>(v.x) * m(0, j) + static_cast<double>(v.y) * m(1, j) +
                                    static_cast<double>(v.z) * m(2, j) + static_cast<double>(v.w) * m(3, j));
    }
    return TVector4{out[0], out[1], out[2], out[3]};
}

float Matrix_Determinant(const TMatrix& m) {
    return static_cast<float>(Determinant_Double(m));
}

bool Matrix_Inverse(const TMatrix& m, TMatrix& inverse) {
    // Computed once and reused to divide every cofactor. For example Matrix_Scaling(0.001, 0.001,
    // 0.001) has determinant 1e-9, under the 1e-8 limit, so it is refused.
    double det = Determinant_Double(m);
    // A tiny determinant would blow the adjugate up into meaningless numbers: the caller gets the
    // identity instead, so a failed inversion can never feed garbage into a transform.
    if (!std::isfinite(det) || std::fabs(det) < 1e-8) {
        inverse = Matrix_Identity();
        return false;
    }
    TMatrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The adjugate is the transposed matrix of cofactors.
            result(row, column) = static_cast<float>(Cofactor(m, column, row) / det);
        }
    }
    // inverse is written only after every element is computed from m, so the same matrix may be
    // passed as both arguments.
    inverse = result;
    return true;
}

bool Line_Plane_Intersection(const TVector& a, const TVector& b, const TVector& p1, const TVector& p2,
                             const TVector& p3, TVector& point) {
    // point is set to b first, so each false return below leaves it at b.
    point = b;
    // The plane normal from two edges out of p1; its sign does not matter, since num and den below
    // both carry it and it cancels in t.
    TVector cross = Vector_Cross(Vector_Subtract(p1, p3), Vector_Subtract(p1, p2));
    // Three points on one line span no plane: their cross product is zero and has no direction.
    if (!Is_Finite(cross) || Dot_Double(cross, cross) == 0) {
        return false;
    }
    TVector normal = Vector_Normalize(cross);
    TVector direction = Vector_Subtract(a, b);
    double den = Dot_Double(direction, normal);
    double num = Dot_Double(Vector_Subtract(p1, b), normal);
    // den is zero when the line runs parallel to the plane.
    if (den == 0 || !std::isfinite(den) || !std::isfinite(num)) {
        return false;
    }
    // Worked case: b = (0, 0, 0), a = (0, 0, 2) and the plane through (0, 0, 1), (1, 0, 1) and (0,
    // 1, 1) give normal (0, 0, -1), den = -2, num = -1, t = 0.5 and point (0, 0, 1).
    double t = num / den;
    TVector result = From_Doubles(b.x + direction.x * t, b.y + direction.y * t, b.z + direction.z * t);
    if (!Is_Finite(result)) {
        return false;
    }
    point = result;
    return true;
}

bool Ray_Sphere_Intersection(const TVector& origin, const TVector& direction, const TVector& centre,
                             double radius, double length, TVector& hit, double& fraction) {
    // c is the distance along direction to the point nearest the centre; a c of zero or below puts
    // the centre level with or behind the origin, a miss even when the origin is inside.
    TVector d = Vector_Subtract(centre, origin);
    double c = Vector_Dot(d, direction);
    if (!(c > 0)) {
        return false;
    }
    // Even the nearest surface point along the ray, at c - radius, lies past the end of the
    // segment.
    if (c - length > radius) {
        return false;
    }
    double dd = Vector_Dot(d, d);
    double radius_squared = radius * radius;
    // An origin inside or on the sphere is itself the hit, at fraction 0.
    if (dd <= radius_squared) {
        hit = origin;
        fraction = 0;
        return true;
    }
    // dd - c * c is the squared distance from the centre to the ray's line; a negative q means the
    // line passes outside the sphere.
    double q = radius_squared - (dd - c * c);
    if (!(q >= 0)) {
        return false;
    }
    // The entry point, sqrt(q) before the closest approach. Worked case: origin (0, 0, 0),
    // direction (1, 0, 0), centre (5, 0, 0), radius 1 and length 10 give c = 5, dd = 25, q = 1,
    // distance 4, hit (4, 0, 0) and fraction 0.4.
    double distance = c - std::sqrt(q);
    if (distance > length) {
        return false;
    }
    hit = From_Doubles(origin.x + direction.x * distance, origin.y + direction.y * distance,
                       origin.z + direction.z * distance);
    // Guards the division for a zero length.
    fraction = length > 0 ? distance / length : 0;
    return true;
}
