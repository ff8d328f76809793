/*
 * Places the camera for one frame and keeps its basis. TCamera_State::Terms packs the stored view
 * mode, zoom, pan, tilt, height and map camera, together with the last camera set, into a
 * TCamera_Terms. Place_Camera turns those terms and the followed object into an eye, a look-at
 * point and an up vector; it falls back to the last camera when the result is degenerate.
 * TCamera_State::Apply stores the placement and rebuilds the orthonormal basis from it, so the
 * calls go Terms, Place_Camera, Apply.
 */
#include "engine/Camera.h"

#include <cmath>
#include <numbers>

namespace {

// The S, O, B and H distances used when a ship's own value is 0.
constexpr float kDefault_Side = 10, kDefault_Overhead = 50, kDefault_Behind = 10, kDefault_Height = 5;
constexpr float kMin_Eye_Distance = 1e-6f;

// A stored 0 means "use the default", so a distance of 0 itself can never be chosen.
float Or_Default(uint16_t value, float fallback) {
    return value == 0 ? fallback : static_cast<float>(value);
}

bool Finite(const TVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether a and b point along the same line (or either is zero).
bool Parallel(const TVector& a, const TVector& b) {
    // The cross product's length is |a||b| sin θ, so this accepts angles whose sine is at most
    // 1e-6; scale is 0 when either vector is zero.
    const TVector c = Vector_Cross(a, b);
    const float scale = Vector_Length(a) * Vector_Length(b);
    return scale == 0 || Vector_Length(c) <= 1e-6f * scale;
}

// The eye of the front, side and rear views: S along the heading turned by turn.
TVector Around(const TVector& p, float heading, float turn, float distance) {
    // Computed in double. The object moves along (-sin h, cos h), so turn 0 puts the eye ahead of
    // it: heading 0, turn 0 and distance 10 give the eye at (p.x, p.y + 10), and turn π puts it
    // behind.
    const double a = static_cast<double>(heading) + turn;
    return TVector{static_cast<float>(p.x + distance * -std::sin(a)),
                   static_cast<float>(p.y + distance * std::cos(a)), p.z};
}

}  // namespace

TCamera_Placement Place_Camera(const TFollow_Info& follow, const TCamera_Terms& terms) {
    TCamera_Placement out;
    out.pan_x = terms.pan_x;
    out.pan_y = terms.pan_y;
    const float z = terms.zoom;
    bool pan_follows = false;
    const TVector screen_up_chase{0, 0, -1};

    // Looks straight down from the map camera to the point beneath it on the plane z = 0.
    if (terms.view_mode == kView_Map_Camera) {
        out.eye = terms.map_camera;
        out.look_at = terms.map_camera;
        out.look_at.z = 0;
        out.up = TVector{0, 1, 0};
        pan_follows = true;
    } else if (follow.exists) {
        const TVector p = follow.position;
        const float a = follow.heading;
        const TView_Distances& d = follow.distances;
        const float side = Or_Default(d.side, kDefault_Side);
        const float behind = Or_Default(d.behind, kDefault_Behind);
        const float height = Or_Default(d.height, kDefault_Height);
        out.look_at = p;
        out.up = screen_up_chase;
        constexpr float pi = std::numbers::pi_v<float>;
        switch (terms.view_mode) {
        case kView_Set_Offset:
            // With the defaults (zoom 1, tilt -25, height -15) the eye sits at (p.x, p.y - 25,
            // -35).
            out.eye = TVector{p.x, p.y + z * terms.tilt, -50 - z * terms.height};
            out.up = TVector{0, 1, 0};
            break;
        case kView_Ship_Front:
            out.eye = Around(p, a, 0, side);
            break;
        case kView_Ship_Left_Side:
            out.eye = Around(p, a, pi / 2, side);
            break;
        case kView_Ship_Right_Side:
            out.eye = Around(p, a, -pi / 2, side);
            break;
        case kView_Ship_Rear:
            out.eye = Around(p, a, pi, side);
            break;
        case kView_High_Above_Ship:
            out.eye = TVector{p.x, p.y, -Or_Default(d.overhead, kDefault_Overhead)};
            out.up = TVector{0, 1, 0};
            break;
        // With b = a + π the eye lies opposite the direction of motion: heading 0 and B = 10 give
        // (p.x, p.y - 10, -H).
        default: {  // 7, 8, and any damaged mode
            const double b = static_cast<double>(a) + std::numbers::pi;
            out.eye = TVector{static_cast<float>(p.x - behind * std::sin(b)),
                              static_cast<float>(p.y + behind * std::cos(b)), -height};
            // Puts the eye B away from the ship on the side facing away from the target. If the
            // ship sits on the target, dir stays zero and the eye ends up straight above the ship.
            if (terms.view_mode == kView_Ship_And_Target && follow.has_target) {
                TVector dir = Vector_Subtract(p, follow.target_position);
                if (Vector_Length(dir) > 0) {
                    dir = Vector_Normalize(dir);
                }
                out.eye = TVector{p.x + behind * dir.x, p.y + behind * dir.y, -height};
            }
            break;
        }
        }
        pan_follows = true;
    } else {
        // With the default terms (pan 0 and 100, zoom 1) this looks at (0, 50, 0) from (0, 25,
        // -35).
        out.eye =
            TVector{z * terms.pan_x * 0.5f, z * terms.pan_y * 0.5f + z * terms.tilt, -50 - z * terms.height};
        out.look_at = TVector{z * terms.pan_x * 0.5f, z * terms.pan_y * 0.5f, 0};
        out.up = TVector{0, 1, 0};
    }

    // A camera on its own look-at point, or one that is not a number, has no view direction: the
    // basis, the view transform and the sound listener would all turn to NaN.
    const TVector direction = Vector_Subtract(out.look_at, out.eye);
    // The negated >= also catches a NaN length, which a plain < test would let through.
    if (!Finite(out.eye) || !Finite(out.look_at) || !(Vector_Length(direction) >= kMin_Eye_Distance)) {
        out.eye = terms.previous_eye;
        out.look_at = terms.previous_look_at;
        out.up = terms.previous_up;
        out.kept_previous = true;
        return out;
    }
    if (Parallel(direction, out.up)) {
        out.up = TVector{0, 1, 0};
        if (Parallel(direction, out.up)) {
            out.up = screen_up_chase;
        }
    }
    // The zoom comes from saved games: dividing by 0 or by a non-number would ruin the pan for good.
    if (pan_follows && std::isfinite(z) && z != 0) {
        out.pan_x = out.eye.x / 0.5f / z;
        out.pan_y = (out.eye.y - z * terms.tilt) / 0.5f / z;
    }
    return out;
}

// Gram–Schmidt: up loses its component along back and is normalised. Any zero-length vector is
// left as it is rather than divided by its length.
TCamera_Basis Camera_Basis(const TVector& eye, const TVector& look_at, const TVector& up) {
    TCamera_Basis basis;
    TVector back = Vector_Subtract(eye, look_at);
    if (Vector_Length(back) > 0) {
        back = Vector_Normalize(back);
    }
    TVector u = up;
    if (Vector_Length(u) > 0) {
        u = Vector_Normalize(u);
    }
    const float d = Vector_Dot(u, back);
    TVector up2 = Vector_Subtract(u, Vector_Scale(back, d));
    if (Vector_Length(up2) > 0) {
        up2 = Vector_Normalize(up2);
    }
    basis.back = back;
    basis.up = up2;
    basis.right = Vector_Cross(up2, back);
    return basis;
}

// The previous_* fields come from the last applied camera; they are what Place_Camera falls back
// to.
TCamera_Terms TCamera_State::Terms() const {
    TCamera_Terms t;
    t.view_mode = view_mode;
    t.zoom = zoom;
    t.pan_x = pan_x;
    t.pan_y = pan_y;
    t.tilt = tilt;
    t.height = height;
    t.map_camera = map_camera;
    t.previous_eye = eye;
    t.previous_look_at = look_at;
    t.previous_up = up;
    return t;
}

// A placement that kept the previous camera still carries the pan it received from the terms, so
// the stored pan does not change.
void TCamera_State::Apply(const TCamera_Placement& placement) {
    eye = placement.eye;
    look_at = placement.look_at;
    up = placement.up;
    pan_x = placement.pan_x;
    pan_y = placement.pan_y;
    basis = Camera_Basis(eye, look_at, up);
}
