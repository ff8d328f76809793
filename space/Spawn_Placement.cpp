#include "space/Spawn_Placement.h"

#include "space/SpaceObjectList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The most points a search tests against the objects before it gives up: enough to sweep a large
// map ring by ring, few enough that a full map costs a bounded moment. Points off the map are not
// tested, but no more than ten times as many are looked at in all.
constexpr int32_t kMax_Tries = 20000;
constexpr int32_t kMax_Points = 10 * kMax_Tries;
// Rings searched when the list has no map to bound them.
constexpr int32_t kRings_Without_Map = 200;

bool Inside_Map(const TSpace_Object_List& list, const TVector& point, double radius) {
    const double width = list.Map_Width();
    const double height = list.Map_Height();
    if (width <= 0 || height <= 0) {
        return std::isfinite(point.x) && std::isfinite(point.y);
    }
    // A map narrower than the object still takes it across its middle.
    const double x_margin = std::min(radius, width / 2);
    const double y_margin = std::min(radius, height / 2);
    return point.x >= x_margin && point.x <= width - x_margin && point.y >= y_margin &&
           point.y <= height - y_margin;
}

}  // namespace

bool Is_Spawn_Spot_Clear(const TSpace_Object_List& list, const TVector& point, double radius, double gap,
                         uint16_t except_id) {
    if (!(radius >= 0) || !(gap >= 0) || !std::isfinite(point.z) || !Inside_Map(list, point, radius)) {
        return false;
    }
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const TSpace_Object* other = list.Get_By_Slot(slot);
        if (other == nullptr || other->Get_Id() == except_id || !Is_Collision_Kind(other->Get_Kind()) ||
            list.Is_Killed(other->Get_Id())) {
            continue;
        }
        const double reach = radius + std::max(other->Get_Radius(), other->Grid_Radius()) + gap;
        const double dx = static_cast<double>(point.x) - other->Position().x;
        const double dy = static_cast<double>(point.y) - other->Position().y;
        const double dz = static_cast<double>(point.z) - other->Position().z;
        if (dx * dx + dy * dy + dz * dz <= reach * reach) {
            return false;
        }
    }
    return true;
}

std::optional<TVector> Find_Spawn_Spot(const TSpace_Object_List& list, const TVector& wanted, double radius,
                                       TRandom_Generator& random, double gap, uint16_t except_id) {
    if (!(radius >= 0) || !(gap >= 0) || !std::isfinite(wanted.x) || !std::isfinite(wanted.y) ||
        !std::isfinite(wanted.z)) {
        return std::nullopt;
    }
    if (Is_Spawn_Spot_Clear(list, wanted, radius, gap, except_id)) {
        return wanted;
    }
    // Rings close enough that an object fits between any two of them, far enough apart that a wide
    // search stays short.
    const double spacing = std::max(1.0, radius + gap / 2);
    int32_t rings = kRings_Without_Map;
    if (list.Map_Width() > 0 && list.Map_Height() > 0) {
        // Far enough to reach every corner of the map from wherever the search starts.
        const double far_x = std::max(std::fabs(wanted.x), std::fabs(list.Map_Width() - wanted.x));
        const double far_y = std::max(std::fabs(wanted.y), std::fabs(list.Map_Height() - wanted.y));
        rings = static_cast<int32_t>(std::min(1e6, std::ceil(std::hypot(far_x, far_y) / spacing)));
    }
    int32_t tries = 0;
    int32_t looked_at = 0;
    for (int32_t ring = 1; ring <= rings && tries < kMax_Tries && looked_at < kMax_Points; ++ring) {
        const double distance = ring * spacing;
        // Points about one spacing apart around the ring.
        const int32_t points = std::max(6, static_cast<int32_t>(std::ceil(2 * std::numbers::pi * ring)));
        const double start = random.Next_Unit() * 2 * std::numbers::pi;
        for (int32_t n = 0; n < points && tries < kMax_Tries && looked_at < kMax_Points; ++n) {
            ++looked_at;
            const double angle = start + 2 * std::numbers::pi * n / points;
            const TVector point{static_cast<float>(wanted.x + distance * std::cos(angle)),
                                static_cast<float>(wanted.y + distance * std::sin(angle)), wanted.z};
            if (!Inside_Map(list, point, radius)) {
                continue;  // off the map: not a try, so a search from an edge still goes far enough
            }
            ++tries;
            if (Is_Spawn_Spot_Clear(list, point, radius, gap, except_id)) {
                return point;
            }
        }
    }
    return std::nullopt;
}
