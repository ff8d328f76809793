#pragma once
#include "engine/Camera.h"

#include <cstdint>
#include <string>
#include <vector>

class TShip;
class TSpace_Object_List;
struct TWindow_Event;

// How the arena's watcher looks at the fight. The camera frames every living ship by itself
// (overview), stays where the watcher moved it (free), or rides along with one ship (follow):
// - Tab follows the next living ship, Shift+Tab the one before; when the followed ship dies the
//   camera moves on to the next;
// - the arrow keys, or dragging with the left mouse button, move the free camera; Page Up and
//   Page Down, the mouse wheel, or + and - on the keypad zoom it;
// - Home goes back to the overview.
// The game's own view keys change how a followed ship is seen; everything else (pause, time rate)
// is left to the game screen.
class TArena_Watcher {
public:
    enum class TMode : uint8_t { Overview, Free, Follow };
    static constexpr float kMin_Zoom = 1.0f;
    static constexpr float kMax_Zoom = 40.0f;

    // far_plane: the projection's back clipping distance; the overview and the zoom keep the whole
    // view of the play plane nearer than that.
    TArena_Watcher(TCamera_State& camera, float far_plane);

    // A key or mouse event (output pixels, for an output output_height pixels high); true when the
    // watcher used it. ships are the living ships of the arena, in placing order.
    bool Input(const TWindow_Event& event, const std::vector<const TShip*>& ships, int output_height);
    // Once per frame, elapsed_ms of real time after the last: the overview eases toward framing
    // every living ship in an output of this width and height; a follow whose ship is gone moves on.
    void Update(const std::vector<const TShip*>& ships, int64_t elapsed_ms, int output_width,
                int output_height);

    TMode Mode() const { return mode_; }
    // The point the free camera looks at on the play plane.
    TVector Look_Point() const;
    // What the camera does, for the status line: "Overview", "Free camera", or "Following " and the
    // ship's name with its hull left in percent.
    std::string Status(const std::vector<const TShip*>& ships) const;

private:
    void Set_Look_Point(float x, float y, float zoom);
    // Half the height of the play plane the free camera sees at this zoom.
    float Half_View(float zoom) const;
    // Where a point of the play plane appears (-1 ... 1 across and up the picture of this aspect)
    // for the free camera at this zoom looking at (look_x, look_y); false behind the eye.
    bool Screen_Point(const TVector& point, float look_x, float look_y, float zoom, float aspect, float& x,
                      float& y) const;
    // The largest zoom at which the far edge of the view is within the back clipping distance.
    float Max_Zoom() const;
    void Follow(const TShip* ship);
    void Leave_Follow();
    const TShip* Neighbour(const std::vector<const TShip*>& ships, int direction) const;

    TCamera_State& camera_;
    float far_plane_;
    TMode mode_ = TMode::Overview;
    bool dragging_ = false;
    int drag_x_ = 0, drag_y_ = 0;
};
