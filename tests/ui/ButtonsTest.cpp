/*
 * Tests for plain, toggle and text buttons: size by style, clicks routed through a root window,
 * the click sound, disabled behaviour, which sheet cell is drawn for each image column and state
 * row, toggle flipping, the pressed caption offset and custom drawing. Drawing is checked through
 * the recording canvas's operations, and sounds through the test world's sound log.
 */
#include "UI_Test_Support.h"
#include "ui/DC_Base_ButtonToggle.h"
#include "ui/DC_Base_TextButton.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

namespace {

// A visible 1024 x 768 root that children join, a log of clicked button names, and a registered
// style 1 sheet of 532 x 156, which is 4 x 133 by 4 x 39.
struct TButton_World {
    TUI_Test_World world;
    std::vector<std::string> clicks;
    TDisplay_Class root{world.context};

    TButton_World() {
        root.Set_Bounds("Main Window", 0, 0, 1024, 768, false);
        root.Set_Visible(true);
        // A sheet for style 1: four columns of 133 x 39 cells, four state rows.
        world.canvas.Add_Picture("/sheets/ButtonsMetal.bmp", 532, 156);
    }
    // Down then up at one point through the root, so the root's hit test chooses which child is
    // clicked.
    void Click(int x, int y) {
        root.MouseDown(ui_mouse::Left, 0, x, y);
        root.MouseUp(ui_mouse::Left, 0, x, y, false);
    }
};

TEST(Button, StyleSetsTheSizeAndPlaceTheBounds) {
    TUI_Test_World world;
    TDC_Button b(world.context);
    // Indexed by style, so row 0 is unused; each style sets its own width and height, while Place
    // keeps the given left.
    const int sizes[6][2] = {{0, 0}, {133, 39}, {196, 39}, {29, 30}, {43, 50}, {23, 14}};
    for (int style = 1; style <= 5; ++style) {
        b.Set_Style(style);
        b.Place("Button 1", 10, 20);
        EXPECT_EQ(b.Width(), sizes[style][0]) << style;
        EXPECT_EQ(b.Height(), sizes[style][1]) << style;
        EXPECT_EQ(b.Left(), 10);
        EXPECT_FALSE(b.Is_Modal());
    }
}

TEST(Button, AClickPlaysTheClickSoundOnceAndNamesTheButton) {
    TButton_World w;
    TDC_Button b(w.world.context);
    b.Set_Style(1);
    b.Place("Button 3", 100, 100);
    b.Set_Visible(true);
    b.Set_Callback([&](const std::string& name) { w.clicks.push_back(name); });
    w.root.Add_Child_Control(&b);
    // (150, 120) lies inside the 133 x 39 button placed at (100, 100).
    w.Click(150, 120);
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"Button 3"}));
    EXPECT_EQ(w.world.sound.Played(), (std::vector<std::string>{"Button Click"}));
}

TEST(Button, ADisabledButtonDrawsItsDisabledCellAndNeverClicks) {
    TButton_World w;
    TDC_Button b(w.world.context);
    b.Set_Style(1);
    b.Set_Image(2);
    b.Place("Button 1", 100, 100);
    b.Set_Visible(true);
    b.Set_Enabled(false);
    b.Set_Callback([&](const std::string& name) { w.clicks.push_back(name); });
    w.root.Add_Child_Control(&b);
    w.Click(150, 120);
    EXPECT_TRUE(w.clicks.empty());
    EXPECT_TRUE(w.world.sound.Played().empty());
    // A disabled button draws state row 3 whatever the mouse does.
    EXPECT_EQ(b.State_Row(), 3);
}

TEST(Button, TheCellFollowsImageColumnAndStateRow) {
    TUI_Test_World world;
    TUI_Recording_Canvas& canvas = world.canvas;
    canvas.Add_Picture("ButtonsMetal.bmp", 532, 156);
    // A provider that hands out the recorded sheet.
    struct TSheets : IUI_Image_Sheets {
        TUI_Picture sheet;
        TUI_Picture Button_Sheet(int style) override { return style == 1 ? sheet : TUI_Picture{}; }
        TUI_Picture Load_Interface_Picture(const std::string&) override { return {}; }
        void Release_Interface_Picture(const TUI_Picture&) override {}
    } sheets;
    sheets.sheet = canvas.Load_Picture("ButtonsMetal.bmp");
    TUI_Context context(canvas, world.sound, sheets);
    TDC_Button b(context);
    b.Set_Style(1);
    b.Set_Image(2);
    b.Place("Button 1", 100, 100);
    b.Set_Visible(true);
    struct Case {
        bool enabled, pressed_by_mouse, hovered;
        int row;
    };
    // Rows checked: 0 when idle, 1 when hovered, 3 when disabled even while hovered.
    for (const Case c :
         {Case{true, false, false, 0}, Case{true, false, true, 1}, Case{false, false, true, 3}}) {
        b.Set_Enabled(c.enabled);
        // Moving to (1000, 1000) leaves the button, which clears any hover from the previous case.
        b.MouseMove(0, c.hovered ? 150 : 1000, c.hovered ? 120 : 1000);
        canvas.Clear_Ops();
        b.Draw();
        ASSERT_EQ(canvas.Ops().size(), 1u);
        const auto& op = canvas.Ops()[0];
        EXPECT_EQ(op.kind, TUI_Recording_Canvas::TOp::Picture);
        // Image 2 picks the third 133-wide column, x 266 to 399, and each state row is 39 high.
        EXPECT_EQ(op.rect, Make_Rect(266, 39 * c.row, 399, 39 * c.row + 39)) << c.row;
        EXPECT_EQ(op.x, 100);
        EXPECT_EQ(op.y, 100);
    }
    b.Set_Enabled(true);
    // A press with no release gives the pressed row 2, y 78 to 117.
    b.MouseDown(ui_mouse::Left, 0, 150, 120);
    canvas.Clear_Ops();
    b.Draw();
    EXPECT_EQ(canvas.Ops()[0].rect, Make_Rect(266, 78, 399, 117));
}

TEST(Button, StyleFiveCellsComeFromTheMiscSheetCorner) {
    TUI_Test_World world;
    struct TSheets : IUI_Image_Sheets {
        TUI_Picture Button_Sheet(int style) override {
            return style == 5 ? TUI_Picture{9, 256, 256} : TUI_Picture{};
        }
        TUI_Picture Load_Interface_Picture(const std::string&) override { return {}; }
        void Release_Interface_Picture(const TUI_Picture&) override {}
    } sheets;
    TUI_Context context(world.canvas, world.sound, sheets);
    TDC_Button b(context);
    b.Set_Style(5);
    b.Set_Image(1);
    b.Place("LRS Button", 10, 10);
    b.Set_Visible(true);
    b.Draw();
    ASSERT_EQ(world.canvas.Ops().size(), 1u);
    // For style 5 with image 1 the cell is expected 23 x 14, starting at x 121 + 23 and y 148 on
    // that sheet.
    EXPECT_EQ(world.canvas.Ops()[0].rect, Make_Rect(121 + 23, 148, 121 + 46, 148 + 14));
}

TEST(ToggleButton, AClickFlipsPlaysOneClickAndTheCallbackSeesTheNewState) {
    TButton_World w;
    TDC_Button_Toggle t(w.world.context);
    t.Set_Style(3);
    // Per the checks below, the off state shows image 4 and the on state shows image 2.
    t.Set_Toggle_Images(2, 4);
    t.Place("Opt 1", 100, 100);
    t.Set_Visible(true);
    std::vector<bool> seen;
    // The callback reads Is_On, so it records the state after the flip: true on the first click,
    // false on the second.
    t.Set_Callback([&](const std::string&) { seen.push_back(t.Is_On()); });
    w.root.Add_Child_Control(&t);
    EXPECT_FALSE(t.Is_On());
    EXPECT_EQ(t.Image(), 4);
    w.Click(110, 110);
    EXPECT_TRUE(t.Is_On());
    EXPECT_EQ(t.Image(), 2);
    w.Click(110, 110);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.world.sound.Count("Button Click"), 2);
}

TEST(ToggleButton, FlipsWithoutACallbackAndNotWhenDisabled) {
    TButton_World w;
    TDC_Button_Toggle t(w.world.context);
    t.Set_Style(3);
    t.Set_Toggle_Images(2, 4);
    t.Place("Opt 1", 100, 100);
    t.Set_Visible(true);
    w.root.Add_Child_Control(&t);
    w.Click(110, 110);
    EXPECT_TRUE(t.Is_On());
    t.Set_Enabled(false);
    // A disabled toggle neither flips nor plays a sound, so the click count stays 1.
    w.Click(110, 110);
    EXPECT_TRUE(t.Is_On());
    EXPECT_EQ(w.world.sound.Count("Button Click"), 1);
}

TEST(TextButton, CaptionMovesOnePixelWhilePressed) {
    TButton_World w;
    TDC_Text_Button b(w.world.context);
    b.Set_Style(1);
    b.Set_Caption("OK");
    b.Place("Button 1", 100, 100);
    b.Set_Visible(true);
    b.Set_Callback([](const std::string&) {});
    w.root.Add_Child_Control(&b);
    const auto caption_at = [&] {
        w.world.canvas.Clear_Ops();
        b.Draw();
        for (const auto& op : w.world.canvas.Ops()) {
            if (op.kind == TUI_Recording_Canvas::TOp::Text) {
                return std::make_pair(op.x, op.y);
            }
        }
        return std::make_pair(-1, -1);
    };
    // "OK" is 14 x 14: x = 100 + 66 - 7 + 1 = 160, y = 100 + 19 - 7 + 1 = 113.
    EXPECT_EQ(caption_at(), std::make_pair(160, 113));
    // A press with no release keeps the button pressed, and the caption moves by (+1, +1).
    w.root.MouseDown(ui_mouse::Left, 0, 110, 110);
    EXPECT_EQ(caption_at(), std::make_pair(161, 114));
}

TEST(Button, CustomDrawFirstFillsThenDrawsThenThePicture) {
    TUI_Test_World world;
    TDC_Button b(world.context);
    b.Set_Style(4);
    b.Place("Main Button 1", 10, 20);
    b.Set_Visible(true);
    b.Set_No_Picture(true);
    int calls = 0;
    b.Set_Custom_Draw([&](TDC_Button&) { ++calls; }, true);
    b.Draw();
    // Only the fill is recorded, because No_Picture skips the sheet cell and the custom draw
    // callback draws nothing itself.
    ASSERT_EQ(world.canvas.Ops().size(), 1u);
    // (left + 2, top + 2) to (left + width - 3, top + height - 3), both corners drawn, grey.
    EXPECT_EQ(world.canvas.Ops()[0].rect, Make_Rect(12, 22, 51, 68));
    // The fill is a fixed grey of 71, 71, 71.
    EXPECT_EQ(world.canvas.Ops()[0].color, (TUI_Color{71, 71, 71}));
    EXPECT_EQ(calls, 1);
}

}  // namespace
