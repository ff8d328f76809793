// The frame's view for the mouse: a point of space and the cursor over it agree both ways, and a
// right click picks the nearest object under the cursor.
#include "ScreenTestKit.h"

#include "engine/Frame_Game_View.h"

#include <gtest/gtest.h>

namespace {

struct View_Rig {
    TScreen_Rig rig;
    TFrame_Game_View view{*rig.f.frame, rig.f.context};

    View_Rig() {
        EXPECT_TRUE(rig.f.frame->Start());
        TWDirectX& device = rig.f.frame->Device();
        // Above and behind a point at (500, 500), looking down at it, as the chase view does.
        device.Set_Transform(TTransform_Kind::View,
                             wdx::Look_At_LH({500, 470, -40}, {500, 500, 0}, {0, 0, -1}));
        device.Set_Transform(TTransform_Kind::Projection,
                             wdx::Perspective_LH(0.8f, 768.0f / 1024.0f, 1.0f, 5000.0f));
    }
};

TEST(FrameView, APointOnThePlaneAndTheCursorOverItAgree) {
    View_Rig v;
    for (const TVector& p : {TVector{500, 500, 0}, TVector{520, 530, 0}, TVector{470, 560, 0}}) {
        int x = 0, y = 0;
        ASSERT_TRUE(World_To_Screen(v.rig.f.frame->Device(), p, x, y));
        TVector back{};
        ASSERT_TRUE(v.view.Project_Cursor(x, y, 0, back));
        EXPECT_NEAR(back.x, p.x, 0.5);
        EXPECT_NEAR(back.y, p.y, 0.5);
    }
    int x = 0, y = 0;
    EXPECT_FALSE(World_To_Screen(v.rig.f.frame->Device(), TVector{500, 300, -200}, x, y));  // behind the eye
}

TEST(FrameView, PickingTakesTheNearestObjectUnderTheCursor) {
    View_Rig v;
    TSpace_Object* far = v.rig.Add_Object("far", kKind_Planet, 500, 560);
    far->Set_Radius(10);
    TSpace_Object* near = v.rig.Add_Object("near", kKind_Asteroid, 500, 520);
    near->Set_Radius(3);
    int x = 0, y = 0;
    ASSERT_TRUE(World_To_Screen(v.rig.f.frame->Device(), near->Position(), x, y));
    EXPECT_EQ(v.view.Pick(x, y), near->Get_Id());
    ASSERT_TRUE(World_To_Screen(v.rig.f.frame->Device(), TVector{508, 560, 0}, x, y));
    EXPECT_EQ(v.view.Pick(x, y), far->Get_Id());
    EXPECT_EQ(v.view.Pick(0, 0), 0);
}

}  // namespace
