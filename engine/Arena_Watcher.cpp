#include "engine/Arena_Watcher.h"

#include "device/WDX_Types.h"
#include "platform/KeyCodes.h"
#include "ships/SpaceObject_Ship.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half the vertical field of view of the game's projection (60 degrees).
const float kTan_Half_Fov = std::tan(0.5235988f);
// The overview keeps this much room round the outermost ships.
constexpr float kOverview_Margin = 40.0f;
// The overview eases toward its framing with this time constant.
constexpr double kEase_Ms = 400.0;
// One press of an arrow key moves the free camera by this share of the view's half height; one
// zoom step changes the zoom by this factor.
constexpr float kPan_Step = 0.12f;
constexpr float kZoom_Step = 1.15f;
// The overview keeps the fight inside this part of the picture (-1 ... 1 each way), clear of the
// status panel at the bottom.
constexpr float kScreen_Side = 0.92f;
constexpr float kScreen_Top = 0.9f;
constexpr float kScreen_Bottom = -0.8f;

}  // namespace

TArena_Watcher::TArena_Watcher(TCamera_State& camera, float far_plane)
    : camera_(camera), far_plane_(std::isfinite(far_plane) && far_plane > 1 ? far_plane : 1000.0f) {}

float TArena_Watcher::Max_Zoom() const {
    // The ray to the top of the screen leaves the eye half the field of view beyond the line of
    // sight; it meets the play plane at height / cos(tilt angle + half the field of view).
    auto far_edge = [this](float zoom) {
        const float height = 50.0f + zoom * camera_.height;
        const float angle = std::atan2(std::fabs(zoom * camera_.tilt), height) + std::atan(kTan_Half_Fov);
        return angle < 1.55f ? height / std::cos(angle) : std::numeric_limits<float>::max();
    };
    float low = kMin_Zoom, high = kMax_Zoom;
    if (far_edge(high) <= 0.95f * far_plane_) {
        return high;
    }
    for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (low + high);
        (far_edge(mid) <= 0.95f * far_plane_ ? low : high) = mid;
    }
    return low;
}

float TArena_Watcher::Half_View(float zoom) const {
    // The free camera's eye sits zoom x tilt behind and 50 + zoom x height above its look point.
    const float back = zoom * camera_.tilt;
    const float up = 50.0f + zoom * camera_.height;
    return std::sqrt(back * back + up * up) * kTan_Half_Fov;
}

TVector TArena_Watcher::Look_Point() const {
    const float z = camera_.zoom;
    return TVector{z * camera_.pan_x * 0.5f, z * camera_.pan_y * 0.5f, 0};
}

void TArena_Watcher::Set_Look_Point(float x, float y, float zoom) {
    camera_.zoom = std::clamp(zoom, kMin_Zoom, std::max(kMin_Zoom, Max_Zoom()));
    camera_.pan_x = x / (0.5f * camera_.zoom);
    camera_.pan_y = y / (0.5f * camera_.zoom);
}

void TArena_Watcher::Follow(const TShip* ship) {
    if (ship == nullptr) {
        return;
    }
    mode_ = TMode::Follow;
    camera_.follow = true;
    camera_.followed_id = ship->Get_Id();
    if (camera_.view_mode == kView_Map_Camera) {
        camera_.view_mode = kView_Above_And_Behind_Ship;
    }
}

void TArena_Watcher::Leave_Follow() {
    if (mode_ == TMode::Follow) {
        // The free camera starts over the ship that was followed.
        Set_Look_Point(camera_.look_at.x, camera_.look_at.y, camera_.zoom);
    }
    mode_ = TMode::Free;
    camera_.follow = false;
    camera_.followed_id = 0;
}

const TShip* TArena_Watcher::Neighbour(const std::vector<const TShip*>& ships, int direction) const {
    if (ships.empty()) {
        return nullptr;
    }
    const auto n = static_cast<int>(ships.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        at = ships[static_cast<size_t>(i)]->Get_Id() == camera_.followed_id ? i : at;
    }
    if (at < 0 || mode_ != TMode::Follow) {
        return ships[direction > 0 ? 0 : static_cast<size_t>(n - 1)];
    }
    return ships[static_cast<size_t>(((at + direction) % n + n) % n)];
}

bool TArena_Watcher::Input(const TWindow_Event& event, const std::vector<const TShip*>& ships,
                           int output_height) {
    const bool free_camera = mode_ != TMode::Follow;
    auto pan = [this](float dx, float dy) {
        Leave_Follow();
        const TVector look = Look_Point();
        Set_Look_Point(look.x + dx, look.y + dy, camera_.zoom);
    };
    auto zoom = [this](float factor) {
        const TVector look = Look_Point();
        mode_ = TMode::Free;
        Set_Look_Point(look.x, look.y, camera_.zoom * factor);
    };
    switch (event.kind) {
    case TWindow_Event::Key_Down: {
        const float step = kPan_Step * Half_View(camera_.zoom);
        switch (event.key) {
        case vkey::Tab:
            Follow(Neighbour(ships, (event.shift & TWindow_Event::Shift_Shift) != 0 ? -1 : 1));
            return true;
        case vkey::Home:
            mode_ = TMode::Overview;
            camera_.follow = false;
            camera_.followed_id = 0;
            return true;
        case vkey::Left:
            pan(-step, 0);
            return true;
        case vkey::Right:
            pan(step, 0);
            return true;
        case vkey::Up:
            pan(0, step);
            return true;
        case vkey::Down:
            pan(0, -step);
            return true;
        case vkey::Page_Up:
        case vkey::Numpad_Add:
            if (!free_camera && event.key == vkey::Numpad_Add) {
                return false;  // the followed views' own tilt key
            }
            Leave_Follow();
            zoom(1.0f / kZoom_Step);
            return true;
        case vkey::Page_Down:
        case vkey::Numpad_Subtract:
            if (!free_camera && event.key == vkey::Numpad_Subtract) {
                return false;
            }
            Leave_Follow();
            zoom(kZoom_Step);
            return true;
        default:
            return false;
        }
    }
    case TWindow_Event::Mouse_Wheel:
        if (event.wheel == 0) {
            return false;
        }
        Leave_Follow();
        zoom(std::pow(kZoom_Step, static_cast<float>(-event.wheel)));
        return true;
    case TWindow_Event::Mouse_Down:
        if (event.button != 1) {
            return false;
        }
        dragging_ = true;
        drag_x_ = event.x;
        drag_y_ = event.y;
        return true;
    case TWindow_Event::Mouse_Up:
        if (event.button != 1 || !dragging_) {
            return false;
        }
        dragging_ = false;
        return true;
    case TWindow_Event::Mouse_Move: {
        if (!dragging_) {
            return false;
        }
        // The play plane under the cursor moves with it.
        const float per_pixel =
            2.0f * Half_View(camera_.zoom) / static_cast<float>(std::max(output_height, 1));
        const int dx = event.x - drag_x_;
        const int dy = event.y - drag_y_;
        drag_x_ = event.x;
        drag_y_ = event.y;
        if (dx != 0 || dy != 0) {
            pan(-static_cast<float>(dx) * per_pixel, static_cast<float>(dy) * per_pixel);
        }
        return true;
    }
    case TWindow_Event::Focus_Lost:
        dragging_ = false;
        return false;
    default:
        return false;
    }
}

void TArena_Watcher::Update(const std::vector<const TShip*>& ships, int64_t elapsed_ms, int output_width,
                            int output_height) {
    if (mode_ == TMode::Follow) {
        const bool alive = std::any_of(ships.begin(), ships.end(), [this](const TShip* ship) {
            return ship->Get_Id() == camera_.followed_id;
        });
        if (!alive) {
            // The ship that followed it in the placing order takes its place.
            const TShip* next = nullptr;
            for (const TShip* ship : ships) {
                if (next == nullptr && ship->Get_Id() > camera_.followed_id) {
                    next = ship;
                }
            }
            if (next == nullptr && !ships.empty()) {
                next = ships.front();
            }
            if (next != nullptr) {
                Follow(next);
            } else {
                Leave_Follow();
            }
        }
        return;
    }
    if (mode_ != TMode::Overview || ships.empty()) {
        return;
    }
    float left = std::numeric_limits<float>::max(), right = -left, bottom = left, top = -left;
    for (const TShip* ship : ships) {
        const TVector p = ship->Position();
        left = std::min(left, p.x - kOverview_Margin);
        right = std::max(right, p.x + kOverview_Margin);
        bottom = std::min(bottom, p.y - kOverview_Margin);
        top = std::max(top, p.y + kOverview_Margin);
    }
    const float aspect = output_height > 0
                             ? static_cast<float>(output_width) / static_cast<float>(output_height)
                             : 4.0f / 3.0f;
    // The tilted camera sees more of the plane beyond its look point than before it, so the look
    // point is moved until the near and far edges of the fight sit evenly in the picture; the zoom
    // is the closest that holds the whole of it.
    const float centre_x = (left + right) / 2;
    auto framing = [&](float zoom, float& look_y) {
        look_y = (bottom + top) / 2;
        for (int i = 0; i < 8; ++i) {
            float x = 0, near_y = 0, far_y = 0;
            if (!Screen_Point(TVector{centre_x, bottom, 0}, centre_x, look_y, zoom, aspect, x, near_y) ||
                !Screen_Point(TVector{centre_x, top, 0}, centre_x, look_y, zoom, aspect, x, far_y)) {
                return false;
            }
            look_y += (near_y + far_y - (kScreen_Top + kScreen_Bottom)) / 2 * Half_View(zoom);
        }
        for (const float cx : {left, right}) {
            for (const float cy : {bottom, top}) {
                float x = 0, y = 0;
                if (!Screen_Point(TVector{cx, cy, 0}, centre_x, look_y, zoom, aspect, x, y) ||
                    std::fabs(x) > kScreen_Side || y < kScreen_Bottom || y > kScreen_Top) {
                    return false;
                }
            }
        }
        return true;
    };
    float low = kMin_Zoom, high = std::max(kMin_Zoom, Max_Zoom()), look_y = (bottom + top) / 2;
    if (!framing(high, look_y)) {
        low = high;  // the fight is larger than the farthest view: show its middle from there
    }
    for (int i = 0; i < 24 && high - low > 0.01f; ++i) {
        const float mid = 0.5f * (low + high);
        float y = 0;
        (framing(mid, y) ? high : low) = mid;
    }
    framing(high, look_y);
    const TVector look = Look_Point();
    const float ease =
        static_cast<float>(1.0 - std::exp(-static_cast<double>(std::max<int64_t>(elapsed_ms, 0)) / kEase_Ms));
    const float x = look.x + (centre_x - look.x) * ease;
    const float y = look.y + (look_y - look.y) * ease;
    const float z = camera_.zoom * std::pow(high / camera_.zoom, ease);
    Set_Look_Point(x, y, z);
}

bool TArena_Watcher::Screen_Point(const TVector& point, float look_x, float look_y, float zoom, float aspect,
                                  float& x, float& y) const {
    TCamera_Terms terms = camera_.Terms();
    terms.view_mode = kView_Above_And_Behind_Ship;
    terms.zoom = zoom;
    terms.pan_x = look_x / (0.5f * zoom);
    terms.pan_y = look_y / (0.5f * zoom);
    const TCamera_Placement placement = Place_Camera(TFollow_Info{}, terms);
    const TCamera_Basis basis = Camera_Basis(placement.eye, placement.look_at, placement.up);
    const TVector v = Vector_Subtract(point, placement.eye);
    const float depth = -Vector_Dot(v, basis.back);
    if (!(depth > 1.0f)) {
        return false;
    }
    x = Vector_Dot(v, basis.right) / (depth * kTan_Half_Fov * aspect);
    y = Vector_Dot(v, basis.up) / (depth * kTan_Half_Fov);
    return true;
}

std::string TArena_Watcher::Status(const std::vector<const TShip*>& ships) const {
    switch (mode_) {
    case TMode::Overview:
        return "Overview";
    case TMode::Free:
        return "Free camera";
    case TMode::Follow:
        for (const TShip* ship : ships) {
            if (ship->Get_Id() == camera_.followed_id) {
                const double maximum = ship->defence.internal_maximum;
                const int hull =
                    maximum > 0 ? static_cast<int>(std::lround(100.0 * ship->defence.internal / maximum)) : 0;
                return "Following " + ship->Get_Name() + " - hull " +
                       std::to_string(std::clamp(hull, 0, 100)) + "%";
            }
        }
        return "Following";
    }
    return {};
}
