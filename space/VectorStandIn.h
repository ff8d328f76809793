/*
 * A small 3D float vector with component-wise subtraction, Euclidean length, point distance as the
 * length of the difference, and exact component-wise equality (so 0.0 and -0.0 compare equal).
 */
#pragma once
// TEMPORARY: removed once foundation/MatrixFunctions.h is on main.
#include <cmath>
struct TVector {
    float x = 0, y = 0, z = 0;
};
inline TVector Vector_Subtract(const TVector& a, const TVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline float Vector_Length(const TVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
inline float Point_Distance(const TVector& a, const TVector& b) {
    return Vector_Length(Vector_Subtract(a, b));
}
inline bool operator==(const TVector& a, const TVector& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
