/*
 * Exercises the scrolling list control inside a whole-screen root: page scrolling, wheel
 * scrolling, the up and down scroll buttons, row hit-testing, the row height floor, clearing,
 * drawing and keyboard selection. Each test builds a TList_World, which fills the list with
 * numbered items, places it at (100, 100) and records every row passed to the select callback. The
 * test then drives the list through the root's mouse, wheel and key entry points or through the
 * list's own methods. Sounds and draw operations are read back from the test world's recording
 * sound and canvas.
 */
#include "UI_Test_Support.h"
#include "tests/support/RowName.h"
#include "ui/DC_Base_List.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A list of 4 visible rows (88 pixels of 22) at (100, 100), 200 wide, inside a whole-screen root.
struct TList_World {
    // Declared first because members are built in declaration order, and root and list need its
    // context to exist; it also owns the recording sound and canvas the assertions read.
    TUI_Test_World world;
    TDisplay_Class root{world.context};
    TDC_List list{world.context};
    // Rows reported to the select callback, in call order; scrolling alone never adds to it.
    std::vector<int> selections;

    explicit TList_World(int items) {
        root.Set_Bounds("Main Window", 0, 0, 1024, 768, false);
        root.Set_Visible(true);
        // Items are numbered from 1, matching the 1-based rows that First_Row and Selected return.
        for (int i = 1; i <= items; ++i) {
            list.Add_Item("Item " + std::to_string(i));
        }
        // Height 88 with the default row height of 22 gives the 4 visible rows the tests count on.
        list.Set_Bounds("Ship List", 100, 100, 200, 88, false);
        list.Set_Visible(true);
        // The lambda captures this, so recorded rows land in this object's selections vector.
        list.Set_Select_Callback([this](const std::string&, int row) { selections.push_back(row); });
        // Attached to the root so the root's MouseDown, MouseWheel and KeyDown calls in the tests
        // reach the list.
        root.Add_Child_Control(&list);
    }
    // A full click: a press then a release at the same point, both routed from the root.
    void Click(int x, int y) {
        root.MouseDown(ui_mouse::Left, 0, x, y);
        root.MouseUp(ui_mouse::Left, 0, x, y, false);
    }
};

// With 10 items and 4 rows, a page moves First_Row by 4 (1 to 5), but the next page is clamped to
// 10 - 4 + 1 = 7 so the last page stays full; scrolling up from 7 gives 3, then 1. The up button
// is off on the first page and the down button off on the last.
TEST(List, ScrollingTenItemsFourRowsAtATimeClampsAtTheEnd) {
    TList_World w(10);
    EXPECT_EQ(w.list.Visible_Rows(), 4);
    EXPECT_FALSE(w.list.Button_Up().Is_Enabled());
    EXPECT_TRUE(w.list.Button_Down().Is_Enabled());
    w.list.Scroll_Down();
    EXPECT_EQ(w.list.First_Row(), 5);  // rows 5 to 8
    w.list.Scroll_Down();
    EXPECT_EQ(w.list.First_Row(), 7);  // rows 7 to 10: clamped
    EXPECT_FALSE(w.list.Button_Down().Is_Enabled());
    EXPECT_TRUE(w.list.Button_Up().Is_Enabled());
    w.list.Scroll_Up();
    EXPECT_EQ(w.list.First_Row(), 3);
    w.list.Scroll_Up();
    EXPECT_EQ(w.list.First_Row(), 1);
}

TEST(List, TheScrollButtonsSitAtTheRightEdgeAndScrollWhenClicked) {
    TList_World w(10);
    // "Button Down" at (100 + 200 - 32, 100 + 88 - 32) = (268, 156), 29 x 30.
    EXPECT_EQ(w.list.Button_Down().Left(), 268);
    EXPECT_EQ(w.list.Button_Down().Top(), 156);
    // The up button sits 2 pixels below the list's top: 100 + 2 = 102.
    EXPECT_EQ(w.list.Button_Up().Top(), 102);
    // (280, 170) is inside the down button's 29 x 30 box starting at (268, 156), so this is a page
    // scroll, not a row click.
    w.Click(280, 170);
    EXPECT_EQ(w.list.First_Row(), 5);
    EXPECT_TRUE(w.selections.empty());  // a click on a scroll button selects no row
    // Only the button's sound plays; no Select Item sound follows.
    EXPECT_EQ(w.world.sound.Played(), (std::vector<std::string>{"Button Click"}));
}

// With 3 items and 4 rows the last-page clamp would be 3 - 4 + 1 = 0, so First_Row stays at 1 for
// both the page scroll and the wheel.
TEST(List, FewerItemsThanRowsNeverScrollsBelowTheFirstRow) {
    TList_World w(3);
    w.list.Scroll_Down();
    EXPECT_EQ(w.list.First_Row(), 1);
    EXPECT_FALSE(w.list.Button_Down().Is_Enabled());
    w.root.MouseWheel(-3, 0, 150, 150);
    EXPECT_EQ(w.list.First_Row(), 1);
}

// One row-click case: the y to click, the row expected to be selected (0 for none) and the
// expected count of Select Item sounds, which also equals the count of callbacks.
struct RowClick {
    const char* name;
    int y;
    int want_selected;
    int want_sounds;
    // PrintTo makes gtest show the case name in failure messages.
    friend void PrintTo(const RowClick& c, std::ostream* os) { *os << c.name; }
};

// Rows are 22 high from the list's top at 100: row 1 is y 100..121, row 2 from 122, row 3 from 144.
const RowClick kRow_Clicks[] = {
    {"the first row", 100, 1, 1},
    {"the last pixel of row 1", 121, 1, 1},
    {"the first pixel of row 2", 122, 2, 1},
    {"row 3", 150, 3, 1},
    {"the empty area below the last item", 170, 0, 0},
    {"the list's bottom edge", 188, 0, 0},
};

class ListRowClick : public ::testing::TestWithParam<RowClick> {};

TEST_P(ListRowClick, SelectsTheRowUnderThePointOrNothing) {
    const RowClick& c = GetParam();
    TList_World w(3);
    // x 120 is left of the scroll buttons at 268, so only the row area is hit.
    w.Click(120, c.y);
    // The expected rows follow (y - 100) / 22 + 1: y 121 gives row 1 and y 122 gives row 2. y 170
    // gives row 4, past the 3 items, so nothing is selected.
    EXPECT_EQ(w.list.Selected(), c.want_selected) << c.name;
    EXPECT_EQ(w.world.sound.Count("Select Item"), c.want_sounds) << c.name;
    EXPECT_EQ(w.selections.size(), static_cast<size_t>(c.want_sounds)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Widgets, ListRowClick, ::testing::ValuesIn(kRow_Clicks), Row_Name());

// A clicked row is offset by First_Row - 1, so the same point selects a different item after
// scrolling.
TEST(List, ARowClickCountsFromTheFirstVisibleRow) {
    TList_World w(10);
    w.list.Scroll_Down();
    w.Click(120, 130);  // second visible row: row 6
    EXPECT_EQ(w.list.Selected(), 6);
    EXPECT_EQ(w.selections, (std::vector<int>{6}));
}

// Wheel case: the first row to start from, the wheel steps (negative is towards the player) and
// the expected first row afterwards.
struct WheelCase {
    const char* name;
    int start_first;
    int steps;
    int want_first;
    friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }
};

// Each step moves one row, clamped to 1..7 for 10 items and 4 rows: 1 - (-2) = 3, 5 - 3 = 2, 2 - 5
// = -3 clamps to 1, and 6 + 4 = 10 clamps to 7.
const WheelCase kWheel[] = {
    {"towards the player scrolls down a row a step", 1, -2, 3},
    {"away from the player scrolls up", 5, 3, 2},
    {"never above the first row", 2, 5, 1},
    {"never past the last page", 6, -4, 7},
};

class ListWheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(ListWheel, ScrollsByOneRowPerStepWithinThePages) {
    const WheelCase& c = GetParam();
    TList_World w(10);
    w.list.Set_First_Row(c.start_first);
    // (150, 150) is over the list's rows, and the root reports the wheel as handled.
    EXPECT_TRUE(w.root.MouseWheel(c.steps, 0, 150, 150));
    EXPECT_EQ(w.list.First_Row(), c.want_first) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Widgets, ListWheel, ::testing::ValuesIn(kWheel), Row_Name());

// (280, 170) is over the down button, yet the wheel still moves the list by one row, from 1 to 2,
// rather than a page.
TEST(List, TheWheelOverAScrollButtonStillScrollsTheList) {
    TList_World w(10);
    w.root.MouseWheel(-1, 0, 280, 170);
    EXPECT_EQ(w.list.First_Row(), 2);
}

// Zero or negative heights are raised to 1, so Visible_Rows becomes the list height itself: 88 / 1
// = 88.
TEST(List, RowHeightIsAtLeastOnePixel) {
    TList_World w(10);
    w.list.Set_Row_Height(0);
    EXPECT_EQ(w.list.Row_Height(), 1);
    EXPECT_EQ(w.list.Visible_Rows(), 88);
    w.list.Set_Row_Height(-5);
    EXPECT_EQ(w.list.Row_Height(), 1);
}

// After scrolling to 5 and selecting 6, clearing resets First_Row to 1 and Selected to 0, the
// no-selection value.
TEST(List, ClearingTheItemsGoesBackToTheFirstRow) {
    TList_World w(10);
    w.list.Scroll_Down();
    w.list.Set_Selected(6);
    w.list.Clear_Items();
    EXPECT_EQ(w.list.First_Row(), 1);
    EXPECT_EQ(w.list.Selected(), 0);
}

// The scroll buttons are hidden and the canvas is cleared first, so the recorded ops are exactly
// one black fill over (100, 100)-(300, 188) and one text op per visible row.
TEST(List, DrawsTheVisibleRowsWithTheSelectedOneGreen) {
    TList_World w(10);
    w.list.Scroll_Down();
    w.list.Set_Selected(6);
    w.list.Show_Scroll_Buttons(false);
    w.world.canvas.Clear_Ops();
    w.list.Draw();
    const auto& ops = w.world.canvas.Ops();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].rect, Make_Rect(100, 100, 300, 188));
    EXPECT_EQ(ops[0].color, (TUI_Color{0, 0, 0}));
    const char* texts[] = {"Item 5", "Item 6", "Item 7", "Item 8"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ops[1 + i].text, texts[i]);
        EXPECT_EQ(ops[1 + i].font, 4);
        EXPECT_EQ(ops[1 + i].x, 104);
        // Text is inset 4 pixels from the list's corner, and each row is 22 below the last: 104,
        // 126, 148, 170.
        EXPECT_EQ(ops[1 + i].y, 104 + 22 * i);
        // Index 1 is Item 6, the selected row, drawn green; the other rows are white.
        EXPECT_EQ(ops[1 + i].color, i == 1 ? (TUI_Color{0, 255, 0}) : (TUI_Color{255, 255, 255}));
    }
}

// Keys reach the list only after the root gives it the focus. Down selects row 1; End selects 10
// and scrolls it onto the last page (First_Row 7); Page_Up moves 4 rows to 6 and scrolls it to the
// top. Each of the three selections fires the callback and plays one Select Item sound.
TEST(List, KeysMoveTheSelectionOnlyWithTheFocus) {
    TList_World w(10);
    // The first Down moves the focus to the list (the only focusable child) and selects nothing.
    EXPECT_TRUE(w.root.KeyDown(ui_key::Down, 0));
    EXPECT_EQ(w.root.Focused_Child(), &w.list);
    EXPECT_EQ(w.list.Selected(), 0);
    w.root.KeyDown(ui_key::Down, 0);
    EXPECT_EQ(w.list.Selected(), 1);
    w.root.KeyDown(ui_key::End, 0);
    EXPECT_EQ(w.list.Selected(), 10);
    EXPECT_EQ(w.list.First_Row(), 7);  // scrolled into view
    w.root.KeyDown(ui_key::Page_Up, 0);
    EXPECT_EQ(w.list.Selected(), 6);
    EXPECT_EQ(w.list.First_Row(), 6);
    EXPECT_EQ(w.selections, (std::vector<int>{1, 10, 6}));
    EXPECT_EQ(w.world.sound.Count("Select Item"), 3);
}

}  // namespace
