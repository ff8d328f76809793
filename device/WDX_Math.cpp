/*
 * Single-precision 3D vector and 4x4 matrix math, camera and projection builders, and a sphere
 * test against a view volume. Points are row vectors multiplied on the left, as Transform_Vector4
 * sums in[i] * m(i, j), so translation sits in row 3 and Matrix_Multiply(a, b) applies a first,
 * then b. Look_At_LH and Perspective_LH give clip depth from 0 to w, To_GL_Clip remaps it to
 * -w..w, and Sphere_In_Frustum tests against the six planes of any combined matrix. Degenerate
 * input falls back to the identity or an unchanged vector instead of NaN.
 */
#include "device/WDX_Math.h"

#include <cmath>

namespace wdx {

TDX_Vector Make_Vector(float x, float y, float z) {
    return {x, y, z};
}
TDX_Vector Vector_Add(TDX_Vector a, TDX_Vector b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
TDX_Vector Vector_Subtract(TDX_Vector a, TDX_Vector b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TDX_Vector Vector_Scale(TDX_Vector v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
float Vector_Dot(TDX_Vector a, TDX_Vector b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TDX_Vector Vector_Cross(TDX_Vector a, TDX_Vector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector_Length(TDX_Vector v) {
    return std::sqrt(Vector_Dot(v, v));
}

// A zero, NaN or infinite length returns v unchanged instead of dividing by it; (3, 4, 0) has
// length 5 and becomes (0.6, 0.8, 0).
TDX_Vector Vector_Normalize(TDX_Vector v) {
    float length = Vector_Length(v);
    if (!(length > 0) || !std::isfinite(length)) {
        return v;
    }
    return Vector_Scale(v, 1.0f / length);
}

// A value-initialised TDX_Matrix is the identity; every builder below starts from it and
// overwrites only the entries it needs.
TDX_Matrix Matrix_Identity() {
    return TDX_Matrix{};
}

// Row-by-column product; Matrix_Multiply(Matrix_Scaling(2, 2, 2), Matrix_Translation(1, 0, 0))
// maps the point (1, 0, 0) to (3, 0, 0), scaling before moving.
TDX_Matrix Matrix_Multiply(const TDX_Matrix& a, const TDX_Matrix& b) {
    TDX_Matrix r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a(row, k) * b(k, column);
            }
            r(row, column) = sum;
        }
    }
    return r;
}

TDX_Matrix Matrix_Translation(float x, float y, float z) {
    TDX_Matrix r;
    r(3, 0) = x;
    r(3, 1) = y;
    r(3, 2) = z;
    return r;
}

TDX_Matrix Matrix_Scaling(float x, float y, float z) {
    TDX_Matrix r;
    r(0, 0) = x;
    r(1, 1) = y;
    r(2, 2) = z;
    return r;
}

// A positive angle turns y toward z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
TDX_Matrix Matrix_Rotation_X(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    TDX_Matrix r;
    r(1, 1) = c;
    r(1, 2) = s;
    r(2, 1) = -s;
    r(2, 2) = c;
    return r;
}

// At 90 degrees (1, 0, 0) becomes (0, 0, -1).
TDX_Matrix Matrix_Rotation_Y(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    TDX_Matrix r;
    r(0, 0) = c;
    r(0, 2) = -s;
    r(2, 0) = s;
    r(2, 2) = c;
    return r;
}

// At 90 degrees (1, 0, 0) becomes (0, 1, 0).
TDX_Matrix Matrix_Rotation_Z(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    TDX_Matrix r;
    r(0, 0) = c;
    r(0, 1) = s;
    r(1, 0) = -s;
    r(1, 1) = c;
    return r;
}

// Builds the adjugate from signed 3x3 cofactors, worked in double to limit rounding, and takes the
// determinant from the first row of m against those cofactors. A determinant below 1e-12 in size,
// NaN or infinite leaves the identity and returns false; otherwise Matrix_Scaling(2, 2, 2),
// determinant 8, inverts to Matrix_Scaling(0.5, 0.5, 0.5).
bool Matrix_Inverse(const TDX_Matrix& matrix, TDX_Matrix& inverse) {
    double m[16], inv[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = matrix.m[i];
    }
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (!(std::fabs(det) >= 1e-12) || !std::isfinite(det)) {
        inverse = TDX_Matrix{};
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        inverse.m[i] = static_cast<float>(inv[i] / det);
    }
    return true;
}

// w is taken as 1 with no divide, so row 3 is added as translation; Transform_Direction leaves row
// 3 out so directions are not moved.
TDX_Vector Transform_Point(const TDX_Matrix& m, TDX_Vector p) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
            p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

TDX_Vector Transform_Direction(const TDX_Matrix& m, TDX_Vector v) {
    return {v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
            v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]};
}

TDX_Vector4 Transform_Vector4(const TDX_Matrix& m, TDX_Vector4 v) {
    float in[4] = {v.x, v.y, v.z, v.w}, out[4];
    for (int j = 0; j < 4; ++j) {
        out[j] = in[0] * m(0, j) + in[1] * m(1, j) + in[2] * m(2, j) + in[3] * m(3, j);
    }
    return {out[0], out[1], out[2], out[3]};
}

TDX_Matrix Look_At_LH(TDX_Vector eye, TDX_Vector at, TDX_Vector up) {
    // A camera whose eye sits on its look-at point, or whose up lies along the view direction,
    // has no defined orientation; fall back to a sane axis instead of producing NaN.
    TDX_Vector z = Vector_Subtract(at, eye);
    if (!(Vector_Length(z) > 1e-12f)) {
        z = {0, 0, 1};
    }
    z = Vector_Normalize(z);
    // x is up cross forward; if up lies along the view, world y is tried, then -z, so a view
    // straight down gets x = (-1, 0, 0).
    TDX_Vector x = Vector_Cross(up, z);
    if (!(Vector_Length(x) > 1e-6f)) {
        x = Vector_Cross(TDX_Vector{0, 1, 0}, z);
        if (!(Vector_Length(x) > 1e-6f)) {
            x = Vector_Cross(TDX_Vector{0, 0, -1}, z);
        }
    }
    x = Vector_Normalize(x);
    TDX_Vector y = Vector_Cross(z, x);
    // The basis vectors go in as columns, the inverse of the camera's rotation; row 3 then brings
    // the eye to the origin, so Transform_Point(r, eye) gives (0, 0, 0).
    TDX_Matrix r;
    r(0, 0) = x.x;
    r(0, 1) = y.x;
    r(0, 2) = z.x;
    r(1, 0) = x.y;
    r(1, 1) = y.y;
    r(1, 2) = z.y;
    r(2, 0) = x.z;
    r(2, 1) = y.z;
    r(2, 2) = z.z;
    r(3, 0) = -Vector_Dot(x, eye);
    r(3, 1) = -Vector_Dot(y, eye);
    r(3, 2) = -Vector_Dot(z, eye);
    return r;
}

// View depth z becomes clip z = z * far / depth - near * far / depth with clip w = z; with near 1
// and far 101, z = 101 gives 101 * 1.01 - 1.01 = 101, divided by w to 1, and z = 1 gives 0.
TDX_Matrix Perspective_LH(float fov_y, float aspect_h_over_w, float near_plane, float far_plane) {
    TDX_Matrix r;
    float y_scale = 1.0f / std::tan(fov_y / 2);
    float depth = far_plane - near_plane;
    // A zero field of view makes y_scale infinite, and equal near and far planes make depth 0.
    if (!std::isfinite(y_scale) || !(std::fabs(depth) > 0)) {
        return r;  // a projection that cannot be built leaves the identity
    }
    // x also takes height over width, so a 90-degree view (y_scale 1) on a 4:3 screen scales x by
    // 0.75.
    r(0, 0) = aspect_h_over_w * y_scale;
    r(1, 1) = y_scale;
    r(2, 2) = far_plane / depth;
    r(2, 3) = 1;
    r(3, 2) = -near_plane * far_plane / depth;
    r(3, 3) = 0;
    return r;
}

// Multiplying after the projection replaces clip z by 2z - w, so depth 0 becomes -w and depth w
// becomes w, the range OpenGL clips to.
TDX_Matrix To_GL_Clip(const TDX_Matrix& projection) {
    TDX_Matrix depth;  // z' = 2z - w
    depth(2, 2) = 2;
    depth(3, 2) = -1;
    return Matrix_Multiply(projection, depth);
}

bool Sphere_In_Frustum(const TDX_Matrix& m, TDX_Vector centre, float radius) {
    if (!(radius >= 0)) {
        return false;
    }
    // Plane j of the clip volume in the sphere's own space; a point is inside when every
    // plane gives a distance of at least 0.
    auto column = [&](int j) { return TDX_Vector4{m(0, j), m(1, j), m(2, j), m(3, j)}; };
    // Planes come from columns because points are row vectors: x >= -w is column 3 plus column 0,
    // and so on.
    TDX_Vector4 cx = column(0), cy = column(1), cz = column(2), cw = column(3);
    const TDX_Vector4 planes[6] = {
        {cw.x + cx.x, cw.y + cx.y, cw.z + cx.z, cw.w + cx.w},  // left
        {cw.x - cx.x, cw.y - cx.y, cw.z - cx.z, cw.w - cx.w},  // right
        {cw.x + cy.x, cw.y + cy.y, cw.z + cy.z, cw.w + cy.w},  // bottom
        {cw.x - cy.x, cw.y - cy.y, cw.z - cy.z, cw.w - cy.w},  // top
        cz,                                                    // near (depth 0)
        {cw.x - cz.x, cw.y - cz.y, cw.z - cz.z, cw.w - cz.w},  // far (depth w)
    };
    for (const TDX_Vector4& p : planes) {
        // The normal is normalised so distance is in the sphere's units; a zero normal cannot
        // reject anything. With the identity, the left plane is (1, 0, 0, 1), so centre (-3, 0, 0)
        // with radius 1 has distance -2 and is outside.
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (!(length > 0)) {
            continue;
        }
        float distance = (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w) / length;
        if (!(distance >= -radius)) {
            return false;  // wholly outside this plane (or NaN)
        }
    }
    return true;
}

}  // namespace wdx
