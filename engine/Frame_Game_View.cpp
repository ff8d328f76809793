/*
 * Converts between screen pixels and world space using the view and projection that the frame last
 * set on the device. World_To_Screen sends a point forward through the combined view-projection
 * matrix. Cursor_Ray runs the inverse of that matrix, unprojecting the cursor at two depths to get
 * a ray. Project_Cursor meets that ray with a horizontal plane, and Pick tests it against each
 * live object's bounding sphere. None of them change device or list state; failure comes back as
 * false or id 0.
 */
#include "engine/Frame_Game_View.h"

#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "space/SpaceObjectList.h"

#include <cmath>
#include <limits>

bool World_To_Screen(const TWDirectX& device, const TVector& point, int& x, int& y) {
    // The product of view then projection takes a world point to clip space in one transform.
    const TDX_Matrix view_projection = wdx::Matrix_Multiply(
        device.Get_Transform(TTransform_Kind::View), device.Get_Transform(TTransform_Kind::Projection));
    const TDX_Vector4 p = wdx::Transform_Vector4(view_projection, TDX_Vector4{point.x, point.y, point.z, 1});
    // A w of zero or below puts the point at or behind the eye; the negated test also rejects NaN.
    if (!(p.w > 1e-6f)) {
        return false;
    }
    const float nx = p.x / p.w, ny = p.y / p.w;
    // Points more than ten times outside the -1 ... 1 range are refused, so a point just in front
    // of the eye cannot yield huge pixel values.
    if (!std::isfinite(nx) || !std::isfinite(ny) || std::fabs(nx) > 10 || std::fabs(ny) > 10) {
        return false;
    }
    // Normalized -1 ... 1 maps to 0 ... width; y is flipped because screen rows grow downward.
    // Example: width 1024 and nx 0 give x 512.
    x = static_cast<int>(std::lround((nx + 1) * 0.5f * static_cast<float>(device.Output_Width())));
    y = static_cast<int>(std::lround((1 - ny) * 0.5f * static_cast<float>(device.Output_Height())));
    return true;
}

bool TFrame_Game_View::Cursor_Ray(int x, int y, TVector& origin, TVector& direction) const {
    TWDirectX& device = frame_.Device();
    const int width = device.Output_Width(), height = device.Output_Height();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const TDX_Matrix view_projection = wdx::Matrix_Multiply(
        device.Get_Transform(TTransform_Kind::View), device.Get_Transform(TTransform_Kind::Projection));
    TDX_Matrix inverse;
    if (!wdx::Matrix_Inverse(view_projection, inverse)) {
        return false;
    }
    // The pixel's centre (+0.5) is used. On a 1024-wide output, x 0 gives nx of about -0.999, and
    // the top row gives ny near 1.
    const float nx = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 1.0f;
    const float ny = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    // Unprojects the cursor at normalized depth z, failing on a w near zero or any non-finite
    // coordinate; depths 0 and 1 give the two ends of the ray.
    auto unproject = [&](float z, TVector& out) {
        const TDX_Vector4 p = wdx::Transform_Vector4(inverse, TDX_Vector4{nx, ny, z, 1});
        if (std::fabs(p.w) < 1e-12f) {
            return false;
        }
        out = TVector{p.x / p.w, p.y / p.w, p.z / p.w};
        return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
    };
    TVector near_point{}, far_point{};
    if (!unproject(0, near_point) || !unproject(1, far_point)) {
        return false;
    }
    const TVector d{far_point.x - near_point.x, far_point.y - near_point.y, far_point.z - near_point.z};
    // The length is taken in double to normalize the direction. A zero or NaN length (both
    // unprojected points the same) yields no ray.
    const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    if (!(length > 1e-9)) {
        return false;
    }
    origin = near_point;
    direction = TVector{static_cast<float>(d.x / length), static_cast<float>(d.y / length),
                        static_cast<float>(d.z / length)};
    return true;
}

bool TFrame_Game_View::Project_Cursor(int x, int y, double height, TVector& point) const {
    TVector origin{}, direction{};
    // A ray nearly parallel to the plane gives no usable meeting point.
    if (!Cursor_Ray(x, y, origin, direction) || std::fabs(direction.z) < 1e-6) {
        return false;
    }
    // Solves origin.z + t * direction.z = height; with a unit direction, t is the distance along
    // the ray. Example: origin z 100, direction z -0.5 and height 0 give t 200.
    const double t = (height - origin.z) / direction.z;
    // A negative t puts the plane behind the eye; the negated test also rejects NaN.
    if (!(t >= 0) || !std::isfinite(t)) {
        return false;
    }
    // z is set to height itself rather than computed, so rounding cannot move the point off the
    // plane.
    point = TVector{static_cast<float>(origin.x + t * direction.x),
                    static_cast<float>(origin.y + t * direction.y), static_cast<float>(height)};
    return true;
}

uint16_t TFrame_Game_View::Pick(int x, int y) const {
    const TSpace_Object_List* list = context_.Space_Objects();
    TVector origin{}, direction{};
    if (list == nullptr || !Cursor_Ray(x, y, origin, direction)) {
        return 0;
    }
    uint16_t best_id = 0;
    double best_t = std::numeric_limits<double>::max();
    // Slots are 1-based up to Count; empty slots and killed objects are skipped.
    for (int32_t slot = 1; slot <= list->Count(); ++slot) {
        const TSpace_Object* object = list->Get_By_Slot(slot);
        if (object == nullptr || list->Is_Killed(object->Get_Id())) {
            continue;
        }
        const TVector& c = object->Position();
        const double ox = c.x - origin.x, oy = c.y - origin.y, oz = c.z - origin.z;
        // t projects the centre onto the unit ray, giving the distance along it to the point
        // nearest the centre.
        const double t = ox * direction.x + oy * direction.y + oz * direction.z;
        if (t < 0) {
            continue;
        }
        // (dx, dy, dz) is the perpendicular offset from the ray to the centre. Its squared length
        // is compared to radius squared, so no square root is needed. With t < best_t the hit
        // nearest the eye wins, and on a tie the lower slot keeps it.
        const double dx = ox - t * direction.x, dy = oy - t * direction.y, dz = oz - t * direction.z;
        // Small objects get a little room, so a ship far away can still be clicked.
        const double radius = std::max(object->Get_Radius(), 2.0) * 1.2;
        if (dx * dx + dy * dy + dz * dz <= radius * radius && t < best_t) {
            best_t = t;
            best_id = object->Get_Id();
        }
    }
    // 0 when no sphere is met.
    return best_id;
}

uint16_t TFrame_Game_View::Followed_Id() const {
    const TCamera_State& camera = frame_.Camera();
    // 0 while the camera is not following, even if an id is still stored.
    return camera.follow ? camera.followed_id : 0;
}
