#pragma once
#include <cstdint>

// The vector and matrix types the device layer works in, with the few helpers the game takes from
// it. The layout is the game's own: three floats for a vector; sixteen row-major floats for a
// matrix that acts on row vectors (point x matrix), translation in row 3.

struct TDX_Vector {
    float x = 0, y = 0, z = 0;
};

struct TDX_Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct TDX_Matrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity
    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }
};

namespace wdx {

TDX_Vector Make_Vector(float x, float y, float z);
TDX_Vector Vector_Add(TDX_Vector a, TDX_Vector b);
TDX_Vector Vector_Subtract(TDX_Vector a, TDX_Vector b);
TDX_Vector Vector_Scale(TDX_Vector v, float s);
float Vector_Dot(TDX_Vector a, TDX_Vector b);
TDX_Vector Vector_Cross(TDX_Vector a, TDX_Vector b);
float Vector_Length(TDX_Vector v);
// The unit vector along v; v itself when its length is 0 or not finite.
TDX_Vector Vector_Normalize(TDX_Vector v);

TDX_Matrix Matrix_Identity();
// a x b: a acts on the point first.
TDX_Matrix Matrix_Multiply(const TDX_Matrix& a, const TDX_Matrix& b);
TDX_Matrix Matrix_Translation(float x, float y, float z);
TDX_Matrix Matrix_Scaling(float x, float y, float z);
// Left-handed rotations (positive angles turn y toward z, z toward x and x toward y).
TDX_Matrix Matrix_Rotation_X(float radians);
TDX_Matrix Matrix_Rotation_Y(float radians);
TDX_Matrix Matrix_Rotation_Z(float radians);
// The inverse; false (and the identity) when the matrix cannot be inverted.
bool Matrix_Inverse(const TDX_Matrix& m, TDX_Matrix& inverse);

// (p, 1) x m, without the division by w.
TDX_Vector Transform_Point(const TDX_Matrix& m, TDX_Vector p);
// (v, 0) x m: turns a direction, ignoring the translation.
TDX_Vector Transform_Direction(const TDX_Matrix& m, TDX_Vector v);
TDX_Vector4 Transform_Vector4(const TDX_Matrix& m, TDX_Vector4 v);

// The view matrix of a camera at eye looking at the point at, with up showing the screen's up
// direction, for the left-handed world (the camera looks along +z of view space).
TDX_Matrix Look_At_LH(TDX_Vector eye, TDX_Vector at, TDX_Vector up);
// The projection with vertical field of view fov_y (radians) whose x scale is multiplied by
// aspect = output height / output width; view depth near..far maps to 0..1.
TDX_Matrix Perspective_LH(float fov_y, float aspect_h_over_w, float near_plane, float far_plane);
// The same projection for a renderer whose clip depth runs from -w to w (OpenGL).
TDX_Matrix To_GL_Clip(const TDX_Matrix& projection);

// Whether the sphere (model space centre and radius) touches the view volume of the combined
// world x view x projection matrix (depth 0..w). A sphere with a negative or NaN radius is not
// in view.
bool Sphere_In_Frustum(const TDX_Matrix& world_view_projection, TDX_Vector centre, float radius);

}  // namespace wdx
