/*
 * Turns gamepad state polled each frame into the key presses the interface already handles,
 * keeping per-direction and per-button held state between calls. Update needs every poll with a
 * rising clock for repeats to work; Reset forgets all held state.
 */
#include "ui/UI_Gamepad.h"

#include "ui/UI_Keys.h"

std::vector<TUI_Key_Press> TUI_Gamepad_Mapper::Update(const TGamepad_State& s, int64_t now_ms) {
    std::vector<TUI_Key_Press> out;
    // The stick, with a gap between press and release so a stick resting near the edge does not
    // flicker.
    const float pushes[4] = {-s.stick_y, s.stick_y, -s.stick_x, s.stick_x};
    for (int i = 0; i < 4; ++i) {
        // A released direction needs a push above kStick_Press, a held one stays until it falls to
        // kStick_Release or below; negative stick_y counts as up.
        stick_[i] = stick_[i] ? pushes[i] > kStick_Release : pushes[i] > kStick_Press;
    }
    const bool dpad[4] = {s.dpad_up, s.dpad_down, s.dpad_left, s.dpad_right};
    const int keys[4] = {ui_key::Up, ui_key::Down, ui_key::Left, ui_key::Right};
    for (int i = 0; i < 4; ++i) {
        const bool down = dpad[i] || stick_[i];
        THeld& h = directions_[i];
        // A new press sends the key at once, then again after kRepeat_Delay_Ms and every
        // kRepeat_Interval_Ms while held.
        if (down && !h.down) {
            out.push_back({keys[i], 0});
            h.next_repeat = now_ms + kRepeat_Delay_Ms;
        } else if (down && now_ms >= h.next_repeat) {
            out.push_back({keys[i], 0});
            h.next_repeat = now_ms + kRepeat_Interval_Ms;
        }
        h.down = down;
    }
    const bool buttons[5] = {s.a, s.b, s.start, s.left_shoulder, s.right_shoulder};
    const TUI_Key_Press presses[5] = {{ui_key::Enter, 0},
                                      {ui_key::Escape, 0},
                                      {ui_key::Escape, 0},
                                      {ui_key::Tab, ui_shift::Shift},
                                      {ui_key::Tab, 0}};
    for (int i = 0; i < 5; ++i) {
        // Buttons fire only on the press edge and never repeat: A is Enter, B and Start Escape,
        // the shoulders Shift+Tab and Tab.
        if (buttons[i] && !buttons_[i]) {
            out.push_back(presses[i]);
        }
        buttons_[i] = buttons[i];
    }
    return out;
}

void TUI_Gamepad_Mapper::Reset() {
    *this = TUI_Gamepad_Mapper{};
}
