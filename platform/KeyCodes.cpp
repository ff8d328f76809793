/*
 * Translates keyboard events into the game's key numbers. Letters and main-row digits follow the
 * keycode the layout reports, and everything else goes through a table indexed by scancode that is
 * built at compile time.
 */
#include "platform/KeyCodes.h"

#include <array>
#include <cstddef>

namespace {

// Key numbers by scancode (USB HID keyboard usage), 0 where the game has none.
constexpr std::array<unsigned char, 232> Make_Scancode_Table() {
    // The array is zero-initialized, so scancodes with no assignment map to 0.
    std::array<unsigned char, 232> t{};
    for (int i = 0; i < 26; ++i) {
        // Letters are filled as a run from vkey::Letter_A, so the letter key numbers must be
        // consecutive; scancode 6 gives Letter_A + 2.
        t[4 + i] = static_cast<unsigned char>(vkey::Letter_A + i);  // A..Z
    }
    for (int i = 0; i < 9; ++i) {
        // Digit keys map to their ASCII codes, the same values Virtual_Key_From_Sdl returns for
        // them.
        t[30 + i] = static_cast<unsigned char>('1' + i);  // 1..9
    }
    t[39] = '0';
    t[40] = vkey::Enter;
    t[41] = vkey::Escape;
    t[42] = vkey::Backspace;
    t[43] = vkey::Tab;
    t[44] = vkey::Space;
    t[45] = vkey::Minus;
    t[46] = vkey::Equals;
    t[47] = vkey::Left_Bracket;
    t[48] = vkey::Right_Bracket;
    t[49] = vkey::Backslash;
    t[50] = vkey::Backslash;  // ISO keyboards report the key beside Enter here
    t[51] = vkey::Semicolon;
    t[52] = vkey::Quote;
    t[53] = vkey::Grave;
    t[54] = vkey::Comma;
    t[55] = vkey::Period;
    t[56] = vkey::Slash;
    t[57] = vkey::Caps_Lock;
    for (int i = 0; i < 12; ++i) {
        t[58 + i] = static_cast<unsigned char>(vkey::F1 + i);  // F1..F12
    }
    t[70] = vkey::Print_Screen;
    t[71] = vkey::Scroll_Lock;
    t[72] = vkey::Pause;
    t[73] = vkey::Insert;
    t[74] = vkey::Home;
    t[75] = vkey::Page_Up;
    t[76] = vkey::Delete;
    t[77] = vkey::End;
    t[78] = vkey::Page_Down;
    t[79] = vkey::Right;
    t[80] = vkey::Left;
    t[81] = vkey::Down;
    t[82] = vkey::Up;
    t[83] = vkey::Num_Lock;
    t[84] = vkey::Numpad_Divide;
    t[85] = vkey::Numpad_Multiply;
    t[86] = vkey::Numpad_Subtract;
    t[87] = vkey::Numpad_Add;
    t[88] = vkey::Enter;  // keypad Enter
    for (int i = 0; i < 9; ++i) {
        // Keypad 1..9 are taken as Numpad_0 + 1 onward, so keypad 0 follows 9 in scancode order
        // but comes first in key numbers.
        t[89 + i] = static_cast<unsigned char>(vkey::Numpad_0 + 1 + i);  // keypad 1..9
    }
    t[98] = vkey::Numpad_0;
    t[99] = vkey::Numpad_Decimal;
    t[100] = vkey::Extra_Backslash;
    t[101] = vkey::Menu;
    for (int i = 0; i < 12; ++i) {
        t[104 + i] = static_cast<unsigned char>(vkey::F1 + 12 + i);  // F13..F24
    }
    t[118] = vkey::Menu;
    // Left and right modifiers collapse to one Ctrl, Shift and Alt; only the Windows keys keep
    // their side.
    t[224] = vkey::Ctrl;
    t[225] = vkey::Shift;
    t[226] = vkey::Alt;
    t[227] = vkey::Left_Windows;
    t[228] = vkey::Ctrl;
    t[229] = vkey::Shift;
    t[230] = vkey::Alt;
    t[231] = vkey::Right_Windows;
    return t;
}

constexpr std::array<unsigned char, 232> kBy_Scancode = Make_Scancode_Table();

}  // namespace

int Virtual_Key_From_Scancode(int sdl_scancode) {
    // Negative or too-large scancodes return 0 instead of indexing past the table.
    if (sdl_scancode < 0 || sdl_scancode >= static_cast<int>(kBy_Scancode.size())) {
        return 0;
    }
    return kBy_Scancode[static_cast<std::size_t>(sdl_scancode)];
}

int Virtual_Key_From_Sdl(int sdl_keycode, int sdl_scancode) {
    // Both letter cases give the same key: 'c' and 'C' each return Letter_A + 2.
    if (sdl_keycode >= 'a' && sdl_keycode <= 'z') {
        return vkey::Letter_A + (sdl_keycode - 'a');
    }
    if (sdl_keycode >= 'A' && sdl_keycode <= 'Z') {
        return vkey::Letter_A + (sdl_keycode - 'A');
    }
    // Digits follow the layout only on the main row: keypad keys never type a plain digit code.
    if (sdl_keycode >= '0' && sdl_keycode <= '9') {
        return sdl_keycode;
    }
    return Virtual_Key_From_Scancode(sdl_scancode);
}
