#pragma once

// The game's key numbers. Key bindings, the settings file and the key handling all use the
// virtual-key numbers of the classic PC keyboard layout (65 for A, 112 for F1, 221 for "]"), so a
// stored binding means the same key everywhere. The window layer turns SDL's key events into these
// numbers here.
//
// SDL numbers are taken as plain integers so this table needs no SDL headers: a scancode is the
// USB HID keyboard usage of the physical key (SDL_SCANCODE_A = 4), a keycode is the character the
// key types under the current layout, or the scancode with bit 30 set for keys that type none.

namespace vkey {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Ctrl = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int Caps_Lock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Page_Up = 33;
inline constexpr int Page_Down = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Print_Screen = 44;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit_0 = 48;   // digits 0..9 are 48..57
inline constexpr int Letter_A = 65;  // letters A..Z are 65..90
inline constexpr int Left_Windows = 91;
inline constexpr int Right_Windows = 92;
inline constexpr int Menu = 93;
inline constexpr int Numpad_0 = 96;  // keypad digits 0..9 are 96..105
inline constexpr int Numpad_Multiply = 106;
inline constexpr int Numpad_Add = 107;
inline constexpr int Numpad_Subtract = 109;
inline constexpr int Numpad_Decimal = 110;
inline constexpr int Numpad_Divide = 111;
inline constexpr int F1 = 112;  // F1..F24 are 112..135
inline constexpr int Num_Lock = 144;
inline constexpr int Scroll_Lock = 145;
inline constexpr int Semicolon = 186;
inline constexpr int Equals = 187;
inline constexpr int Comma = 188;
inline constexpr int Minus = 189;
inline constexpr int Period = 190;
inline constexpr int Slash = 191;
inline constexpr int Grave = 192;  // the key left of "1"; opens the console
inline constexpr int Left_Bracket = 219;
inline constexpr int Backslash = 220;
inline constexpr int Right_Bracket = 221;
inline constexpr int Quote = 222;
inline constexpr int Extra_Backslash = 226;  // the extra key beside left Shift on ISO keyboards
}  // namespace vkey

// The key number of a physical key, by its SDL scancode, as it is labelled on a US keyboard; 0 for
// keys the game has no number for.
int Virtual_Key_From_Scancode(int sdl_scancode);

// The key number of an SDL key event. Letters and digits follow the current layout (the key that
// types "Z" is Z also on a German keyboard); every other key is taken by its physical position, so
// punctuation keys keep their US numbers on any layout. 0 for keys the game has no number for.
int Virtual_Key_From_Sdl(int sdl_keycode, int sdl_scancode);
