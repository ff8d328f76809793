#pragma once
#include "engine/Game_Screen_Seams.h"

class TFrm_Main;
class TGame_Context;
class TWDirectX;

// Where a point of space appears on the output with the camera last set on the device; false when
// it lies behind the eye.
bool World_To_Screen(const TWDirectX& device, const TVector& point, int& x, int& y);

// The game view the mouse commands use until the display object exists: the camera the frame set
// on the device this frame turns a cursor into a ray, which meets the play plane or an object. There
// is no HUD panel yet, so no click lands in one.
class TFrame_Game_View final : public IGame_View {
public:
    TFrame_Game_View(TFrm_Main& frame, TGame_Context& context) : frame_(frame), context_(context) {}

    THud_Rect Hud_Rect() const override { return {}; }
    bool Project_Cursor(int x, int y, double height, TVector& point) const override;
    // The object whose bounding sphere the cursor's ray meets nearest the eye (the player's own ship
    // and objects that cannot be targeted included; the caller sorts them out).
    uint16_t Pick(int x, int y) const override;
    uint16_t Followed_Id() const override;

private:
    // The ray under the cursor: origin and unit direction in world space. False without a camera.
    bool Cursor_Ray(int x, int y, TVector& origin, TVector& direction) const;

    TFrm_Main& frame_;
    TGame_Context& context_;
};
