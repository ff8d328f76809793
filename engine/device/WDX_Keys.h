#pragma once
#include <cstdint>

// The game's key numbers are the Windows virtual-key codes its key bindings store (8 Backspace,
// 13 Enter, 27 Escape, 32 space, 37..40 arrows, 48..57 digits, 65..90 letters, 96..105 keypad
// digits, 112..123 F1..F12, 186..222 punctuation on a US keyboard).

// The key number of an SDL key code (SDL_Keycode), or 0 when the key has none.
int Virtual_Key_From_Sdl(int32_t sdl_keycode);
