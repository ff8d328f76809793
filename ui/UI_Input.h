#pragma once
#include "device/WDX_Types.h"
#include "ui/DC_Base_DisplayClass.h"
#include "ui/UI_Gamepad.h"

#include <memory>
#include <vector>

// Hands one window event to the widget tree's root: keys, typed text, mouse buttons, moves and the
// wheel (mouse-up always unblocked at the root). Returns whether the tree used it (for keys, text
// and the wheel; a mouse event reports whether it landed on the root).
bool Dispatch_Window_Event(TDisplay_Class& root, const TWindow_Event& event);

// The game controllers plugged in (SDL2's game controller interface). Each frame Poll reads the
// first connected pad and returns the key presses its buttons and stick make, for the same key
// routing as the keyboard. With no pad, or no controller support, it returns nothing.
class TUI_Gamepad {
public:
    TUI_Gamepad();
    ~TUI_Gamepad();
    TUI_Gamepad(const TUI_Gamepad&) = delete;
    TUI_Gamepad& operator=(const TUI_Gamepad&) = delete;

    std::vector<TUI_Key_Press> Poll(int64_t now_ms);
    bool Connected() const { return pad_ != nullptr; }

private:
    bool ready_ = false;
    void* pad_ = nullptr;  // SDL_GameController
    TUI_Gamepad_Mapper mapper_;
};
