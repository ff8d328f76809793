#pragma once
#include <cstdint>
#include <vector>

// A gamepad drives the interface through the same key routing as the keyboard: the d-pad and the
// left stick move the focus (arrow keys, repeating while held), A is Enter, B and Start are Escape,
// the shoulder buttons are Shift+Tab and Tab.

// What the pad reports at one moment. Stick values run from -1 to 1, negative y being up.
struct TGamepad_State {
    bool dpad_up = false, dpad_down = false, dpad_left = false, dpad_right = false;
    bool a = false, b = false, start = false;
    bool left_shoulder = false, right_shoulder = false;
    float stick_x = 0, stick_y = 0;
};

// A key press for the widget tree: key number and modifier bits.
struct TUI_Key_Press {
    int key = 0;
    uint8_t shift = 0;
    friend bool operator==(const TUI_Key_Press&, const TUI_Key_Press&) = default;
};

// Turns successive pad states into key presses: one press when a button goes down, and for a held
// direction a repeat after kRepeat_Delay_Ms, then every kRepeat_Interval_Ms.
class TUI_Gamepad_Mapper {
public:
    static constexpr int64_t kRepeat_Delay_Ms = 400;
    static constexpr int64_t kRepeat_Interval_Ms = 120;
    // The stick counts as pushed beyond kStick_Press and as released below kStick_Release.
    static constexpr float kStick_Press = 0.5f;
    static constexpr float kStick_Release = 0.35f;

    // The presses since the previous state, in a fixed order (directions, then A, B, Start,
    // shoulders).
    std::vector<TUI_Key_Press> Update(const TGamepad_State& state, int64_t now_ms);
    // Forgets what was held (a pad was unplugged).
    void Reset();

private:
    struct THeld {
        bool down = false;
        int64_t next_repeat = 0;
    };
    THeld directions_[4];  // up, down, left, right
    bool stick_[4] = {};
    bool buttons_[5] = {};  // a, b, start, left shoulder, right shoulder
};
