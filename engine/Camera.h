#pragma once
#include "foundation/MatrixFunctions.h"

#include <cstdint>

// The camera's view modes: 1 to 8 follow the player ship, 9 is the map camera.
enum TView_Mode : int32_t {
    kView_Set_Offset = 1,
    kView_Ship_Front = 2,
    kView_Ship_Left_Side = 3,
    kView_Ship_Right_Side = 4,
    kView_Ship_Rear = 5,
    kView_High_Above_Ship = 6,
    kView_Above_And_Behind_Ship = 7,
    kView_Ship_And_Target = 8,
    kView_Map_Camera = 9,
};

// The four viewing distances of a ship; 0 stands for the default of each.
struct TView_Distances {
    uint16_t side = 0;      // S: eye distance in the front, side and rear views [10]
    uint16_t overhead = 0;  // O: eye height in the view high above the ship [50]
    uint16_t behind = 0;    // B: horizontal distance of the eye above and behind [10]
    uint16_t height = 0;    // H: eye height above and behind [5]
};

// What the camera knows of the followed object this frame.
struct TFollow_Info {
    bool exists = false;  // an object is followed (id above 0, follow on, the object exists)
    TVector position{};
    float heading = 0;  // radians; the object moves along (-sin h, cos h, 0)
    TView_Distances distances;
    bool has_target = false;  // the object's target exists
    TVector target_position{};
};

// The camera's own terms: the view mode, the free camera and the map camera, and the camera set
// last frame (kept when this frame's placement would be degenerate).
struct TCamera_Terms {
    int32_t view_mode = kView_Above_And_Behind_Ship;
    float zoom = 1;
    float pan_x = 0;
    float pan_y = 100;
    float tilt = -25;
    float height = -15;
    TVector map_camera{};
    TVector previous_eye{}, previous_look_at{}, previous_up{0, 1, 0};
};

// Where the camera goes this frame, and the free camera's pan made to follow the eye.
struct TCamera_Placement {
    TVector eye{}, look_at{}, up{0, 1, 0};
    float pan_x = 0, pan_y = 100;
    // The placement was degenerate (eye on the look-at point, or not finite) and the previous camera
    // was kept.
    bool kept_previous = false;
};

// Places the camera for one frame. Map camera in mode 9; otherwise relative to the followed object
// when there is one, else the free camera. The eye sits at negative z looking toward the play plane;
// the chase views use (0, 0, -1) as the screen's up. A placement whose eye is within 1e-6 of its
// look-at point, or that is not finite, keeps the previous camera; an up parallel to the view
// direction becomes (0, 1, 0) (or (0, 0, -1) when that is parallel too). The pan follows the eye
// after a followed or map placement, only when the zoom is finite and not 0. A view mode outside
// 1 to 9 (a damaged save) places as mode 7.
TCamera_Placement Place_Camera(const TFollow_Info& follow, const TCamera_Terms& terms);

// The camera's orthonormal basis: back points from the look-at point to the eye, up' is up made
// square to it, right = up' x back.
struct TCamera_Basis {
    TVector right{}, up{}, back{};
};
TCamera_Basis Camera_Basis(const TVector& eye, const TVector& look_at, const TVector& up);

// The camera as the game keeps it (the display object will hold it): the view mode, the followed
// object, the free and map camera terms and the last camera set with its basis.
struct TCamera_State {
    int32_t view_mode = kView_Above_And_Behind_Ship;
    uint16_t followed_id = 0;
    bool follow = true;
    float zoom = 1;
    float pan_x = 0;
    float pan_y = 100;
    float tilt = -25;
    float height = -15;
    TVector map_camera{};
    TVector eye{}, look_at{}, up{0, 1, 0};
    TCamera_Basis basis;

    TCamera_Terms Terms() const;
    // Stores a placement: the camera, its basis and the pan.
    void Apply(const TCamera_Placement& placement);
};
