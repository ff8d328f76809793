/*
 * Checks keyboard focus movement among a window's buttons and the mapping of gamepad input to key
 * presses. TNav_World adds three text buttons out of reading order plus a plain decoration
 * control, records button callbacks by name, and reads the focus back as the focused child's name.
 * The focus tests drive the window's KeyDown and MouseDown. The gamepad tests feed
 * TUI_Gamepad_Mapper::Update a state and a rising time value and compare the key presses it
 * returns.
 */
#include "UI_Test_Support.h"
#include "ui/DC_Base_TextButton.h"
#include "ui/UI_Gamepad.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

namespace {

// A window with three buttons added in the order Bottom, Top, Right: the focus moves in reading
// order (Top, Right, Bottom) whatever the order they were added in.
struct TNav_World {
    // Declared first so its context exists before the controls built from it.
    TUI_Test_World world;
    TDisplay_Class window{world.context};
    TDC_Text_Button bottom{world.context}, top{world.context}, right{world.context};
    // A plain control at (0, 0): the Tab sequences in the tests never stop on it, though it comes
    // first in reading order.
    TDisplay_Class decoration{world.context};
    std::vector<std::string> clicks;

    TNav_World() {
        window.Set_Bounds("Dlg", 0, 0, 1024, 768, false);
        window.Set_Visible(true);
        // Bottom is listed first so the add order differs from the reading order the focus
        // follows.
        const struct {
            TDC_Text_Button* b;
            const char* name;
            int x, y;
        } places[] = {{&bottom, "Bottom", 100, 300}, {&top, "Top", 100, 100}, {&right, "Right", 300, 100}};
        for (const auto& p : places) {
            p.b->Set_Style(1);
            // Style 1 sets the button's size; the focus frame test puts the right edge at 236, 3
            // past a 133-wide button at x 100.
            p.b->Place(p.name, p.x, p.y);
            p.b->Set_Visible(true);
            p.b->Set_Callback([this](const std::string& name) { clicks.push_back(name); });
            window.Add_Child_Control(p.b);
        }
        decoration.Set_Bounds("Decoration", 0, 0, 10, 10, false);
        decoration.Set_Visible(true);
        window.Add_Child_Control(&decoration);
    }
    // Empty when no child holds the focus.
    std::string Focus() const {
        TDisplay_Class* f = window.Focused_Child();
        return f ? f->Name() : "";
    }
};

// Reading order is top to bottom, then left to right: Top (100,100), Right (300,100), Bottom
// (100,300). Tab, Down and Right step forward; Shift+Tab, Up and Left step back. Both directions
// wrap, so Right from Bottom returns to Top and Up from Top goes to Bottom.
TEST(Navigation, TabAndArrowsMoveTheFocusInReadingOrderAndWrap) {
    TNav_World w;
    struct Step {
        int key;
        uint8_t shift;
        const char* want;
    };
    const Step steps[] = {
        {ui_key::Tab, 0, "Top"},   {ui_key::Tab, 0, "Right"}, {ui_key::Down, 0, "Bottom"},
        {ui_key::Right, 0, "Top"}, {ui_key::Up, 0, "Bottom"}, {ui_key::Tab, ui_shift::Shift, "Right"},
        {ui_key::Left, 0, "Top"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(w.window.KeyDown(s.key, s.shift));
        EXPECT_EQ(w.Focus(), s.want);
    }
    // Moving the focus never clicks a button.
    EXPECT_TRUE(w.clicks.empty());
}

// With no focus shown, the first Enter only puts the focus on the first button in reading order;
// the second Enter clicks it, firing the callback and one Button Click sound.
TEST(Navigation, EnterShowsTheFocusFirstThenClicksTheFocusedButton) {
    TNav_World w;
    EXPECT_TRUE(w.window.KeyDown(ui_key::Enter, 0));
    EXPECT_EQ(w.Focus(), "Top");
    EXPECT_TRUE(w.clicks.empty());
    EXPECT_TRUE(w.window.KeyDown(ui_key::Enter, 0));
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"Top"}));
    EXPECT_EQ(w.world.sound.Count("Button Click"), 1);
}

// Right is disabled and Bottom hidden, so Top is the only stop and the second Tab wraps back to
// it.
TEST(Navigation, HiddenAndDisabledButtonsAreSkipped) {
    TNav_World w;
    w.right.Set_Enabled(false);
    w.bottom.Set_Visible(false);
    w.window.KeyDown(ui_key::Tab, 0);
    w.window.KeyDown(ui_key::Tab, 0);
    EXPECT_EQ(w.Focus(), "Top");
}

TEST(Navigation, AMousePressHidesTheFocusAndEnterThenDoesNothing) {
    TNav_World w;
    w.window.KeyDown(ui_key::Tab, 0);
    EXPECT_TRUE(w.top.Has_Keyboard_Focus());
    // (600, 600) hits no button, yet the press still hides the focus, so the next Enter acts like
    // a first Enter.
    w.window.MouseDown(ui_mouse::Left, 0, 600, 600);
    EXPECT_FALSE(w.top.Has_Keyboard_Focus());
    w.window.KeyDown(ui_key::Enter, 0);  // shows the focus again, clicks nothing
    EXPECT_TRUE(w.clicks.empty());
}

TEST(Navigation, TheFocusedControlIsFramed) {
    TNav_World w;
    w.window.KeyDown(ui_key::Tab, 0);
    w.world.canvas.Clear_Ops();
    w.top.Draw();
    // The button is missing its sheet: a plain frame (fill + 4 edges), then the focus frame's four
    // edges 3 pixels outside the button.
    const auto& ops = w.world.canvas.Ops();
    ASSERT_GE(ops.size(), 9u);
    // Ops 0 to 4 are the plain frame. Op 5 is the focus frame's top edge, from 3 pixels left of
    // the button to 3 past its right.
    EXPECT_EQ(ops[5].rect, Make_Rect(97, 97, 236, 99));
    EXPECT_EQ(ops[5].color, (TUI_Color{92, 155, 255}));
}

// A visible modal child blocks navigation: KeyDown returns false and no button takes the focus.
TEST(Navigation, KeysDoNotNavigateUnderAModalChild) {
    TNav_World w;
    TDisplay_Class modal(w.world.context);
    modal.Set_Bounds("Dlg Message", 500, 500, 100, 100, true);
    modal.Set_Visible(true);
    w.window.Add_Child_Control(&modal);
    EXPECT_FALSE(w.window.KeyDown(ui_key::Tab, 0));
    EXPECT_EQ(w.Focus(), "");
}

// Buttons fire once, on the update where they go down: A is Enter, B is Escape, the right shoulder
// is Tab and the left shoulder is Shift+Tab.
TEST(Gamepad, ButtonsBecomeKeysOnceAPress) {
    TUI_Gamepad_Mapper pad;
    TGamepad_State s;
    s.a = true;
    EXPECT_EQ(pad.Update(s, 0), (std::vector<TUI_Key_Press>{{ui_key::Enter, 0}}));
    EXPECT_TRUE(pad.Update(s, 1000).empty());  // held: no repeat for buttons
    s.a = false;
    s.b = true;
    s.right_shoulder = true;
    // When both go down in one update, B's Escape comes before the shoulder's Tab.
    EXPECT_EQ(pad.Update(s, 1100), (std::vector<TUI_Key_Press>{{ui_key::Escape, 0}, {ui_key::Tab, 0}}));
    s = {};
    s.left_shoulder = true;
    EXPECT_EQ(pad.Update(s, 1200), (std::vector<TUI_Key_Press>{{ui_key::Tab, ui_shift::Shift}}));
}

// A held direction repeats 400 after the press and then every 120: presses at 0, 400 and 520, none
// at 399 or 519. Releasing resets the timer, so a new press at 610 fires at once.
TEST(Gamepad, AHeldDirectionRepeatsAfterADelay) {
    TUI_Gamepad_Mapper pad;
    TGamepad_State s;
    s.dpad_down = true;
    const std::vector<TUI_Key_Press> down{{ui_key::Down, 0}};
    EXPECT_EQ(pad.Update(s, 0), down);
    EXPECT_TRUE(pad.Update(s, 399).empty());
    EXPECT_EQ(pad.Update(s, 400), down);
    EXPECT_TRUE(pad.Update(s, 519).empty());
    EXPECT_EQ(pad.Update(s, 520), down);
    s.dpad_down = false;
    EXPECT_TRUE(pad.Update(s, 600).empty());
    s.dpad_down = true;
    EXPECT_EQ(pad.Update(s, 610), down);  // a new press is at once
}

// The stick has hysteresis: it must pass 0.5 to press, then stays held until it drops below a
// third. So -0.4 gives no new press and -0.3 releases.
TEST(Gamepad, TheStickPressesBeyondHalfAndReleasesBelowAThird) {
    TUI_Gamepad_Mapper pad;
    TGamepad_State s;
    s.stick_y = -0.45f;  // up, but not far enough
    EXPECT_TRUE(pad.Update(s, 0).empty());
    s.stick_y = -0.6f;
    EXPECT_EQ(pad.Update(s, 10), (std::vector<TUI_Key_Press>{{ui_key::Up, 0}}));
    s.stick_y = -0.4f;  // still held: no new press
    EXPECT_TRUE(pad.Update(s, 20).empty());
    s.stick_y = -0.3f;  // released
    EXPECT_TRUE(pad.Update(s, 30).empty());
    // After the release, a strong push right gives Right.
    s.stick_x = 0.9f;
    s.stick_y = 0;
    EXPECT_EQ(pad.Update(s, 40), (std::vector<TUI_Key_Press>{{ui_key::Right, 0}}));
}

}  // namespace
