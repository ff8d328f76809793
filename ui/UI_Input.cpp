/*
 * Feeds window events and gamepad input into the widget tree. Dispatch_Window_Event routes one
 * event by kind to the root. TUI_Gamepad owns SDL's game controller subsystem and one open pad,
 * and Poll turns that pad's state into key presses through TUI_Gamepad_Mapper, which keeps
 * held-button state between calls.
 */
#include "ui/UI_Input.h"

#include "ui/UI_Keys.h"

#include <SDL2/SDL.h>

bool Dispatch_Window_Event(TDisplay_Class& root, const TWindow_Event& e) {
    // Only Shift, Ctrl and Alt reach key and wheel handlers; mouse handlers get e.shift with its
    // button bits.
    const uint8_t modifiers = e.shift & (ui_shift::Shift | ui_shift::Ctrl | ui_shift::Alt);
    switch (e.kind) {
    case TWindow_Event::Key_Down:
        return e.key != 0 && root.KeyDown(e.key, modifiers);
    case TWindow_Event::Text:
        return root.Text_Input(e.text);
    case TWindow_Event::Mouse_Down:
        return root.MouseDown(e.button, e.shift, e.x, e.y);
    case TWindow_Event::Mouse_Up:
        root.MouseUp(e.button, e.shift, e.x, e.y, false);
        // MouseUp's own result is dropped; the answer is whether the point lies on the root.
        return root.Hit_Test(e.x, e.y);
    case TWindow_Event::Mouse_Move:
        return root.MouseMove(e.shift, e.x, e.y);
    case TWindow_Event::Mouse_Wheel:
        return e.wheel != 0 && root.MouseWheel(e.wheel, modifiers, e.x, e.y);
    default:
        return false;
    }
}

TUI_Gamepad::TUI_Gamepad() {
    // ready_ records a successful init, so the destructor quits the subsystem only when it was
    // started.
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

TUI_Gamepad::~TUI_Gamepad() {
    if (pad_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
    }
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

std::vector<TUI_Key_Press> TUI_Gamepad::Poll(int64_t now_ms) {
    if (!ready_) {
        return {};
    }
    SDL_GameControllerUpdate();
    auto* pad = static_cast<SDL_GameController*>(pad_);
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
        pad_ = nullptr;
        // Clears held state so an unplugged pad leaves no direction repeating.
        mapper_.Reset();
    }
    if (!pad) {
        // Plugged-in pads are found without the event queue, which the window owns.
        for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) {
            if (SDL_IsGameController(i)) {
                // A failed open leaves pad null and the loop tries the next index.
                pad = SDL_GameControllerOpen(i);
            }
        }
        pad_ = pad;
        if (!pad) {
            return {};
        }
    }
    const auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    // SDL axes run from -32768 to 32767, so half tilt 16384 gives 0.50002, just past kStick_Press.
    const auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad, a) / 32767.0f; };
    TGamepad_State s;
    s.dpad_up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.dpad_down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.dpad_left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.dpad_right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.a = button(SDL_CONTROLLER_BUTTON_A);
    s.b = button(SDL_CONTROLLER_BUTTON_B);
    s.start = button(SDL_CONTROLLER_BUTTON_START);
    s.left_shoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.right_shoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s.stick_x = axis(SDL_CONTROLLER_AXIS_LEFTX);
    s.stick_y = axis(SDL_CONTROLLER_AXIS_LEFTY);
    return mapper_.Update(s, now_ms);
}
