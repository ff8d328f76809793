/*
 * Checks the two functions that turn SDL key events into virtual-key numbers. On a US layout the
 * key symbol and the physical scancode agree, and both functions must give the same number. On
 * other layouts Virtual_Key_From_Sdl takes letters from the key's label and every other key from
 * its US position. Keys with no number give 0.
 */
#include "platform/KeyCodes.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

namespace {

// The expected numbers are those of the classic PC virtual-key table, written out by hand.
struct KeyCase {
    const char* name;
    int keycode;
    int scancode;
    int want;
};

TEST(KeyCodes, MapsTheUsLayoutToVirtualKeyNumbers) {
    // Left and right Shift share one number, as do both Ctrl keys, and keypad Enter gives 13 like
    // the main Enter, so these numbers cannot tell the sides or the keypad apart; the keypad
    // digits and operators, by contrast, have their own numbers from 96 on.
    const KeyCase cases[] = {
        {"A", SDLK_a, SDL_SCANCODE_A, 65},
        {"Z", SDLK_z, SDL_SCANCODE_Z, 90},
        {"1", SDLK_1, SDL_SCANCODE_1, 49},
        {"0", SDLK_0, SDL_SCANCODE_0, 48},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, 112},
        {"F8", SDLK_F8, SDL_SCANCODE_F8, 119},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, 123},
        {"F13", SDLK_F13, SDL_SCANCODE_F13, 124},
        {"F24", SDLK_F24, SDL_SCANCODE_F24, 135},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {"Up", SDLK_UP, SDL_SCANCODE_UP, 38},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {"End", SDLK_END, SDL_SCANCODE_END, 35},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {"Numpad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {"Numpad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, 97},
        {"Numpad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {"Numpad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
        {"Numpad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
        {"Numpad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
        {"Numpad .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
        {"Numpad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
        {"Numpad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {";", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
        {"=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
        {",", SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
        {"-", SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {".", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
        {"/", SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
        {"`", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192},
        {"[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
        {"\\", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
        {"]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
        {"'", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
        {"Left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {"Right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {"Left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {"Right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {"Left Alt", SDLK_LALT, SDL_SCANCODE_LALT, 18},
        {"Menu", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 93},
        {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19},
    };
    for (const KeyCase& c : cases) {
        // Virtual_Key_From_Scancode goes by position alone, so every US key must give the same
        // number from it.
        EXPECT_EQ(Virtual_Key_From_Sdl(c.keycode, c.scancode), c.want) << c.name;
        EXPECT_EQ(Virtual_Key_From_Scancode(c.scancode), c.want) << c.name;
    }
}

TEST(KeyCodes, OtherLayoutsKeepLetterNamesAndUsPositionsForTheRest) {
    // Only letters follow the label: the German key labelled Z gives 90 although it sits on the US
    // Y position, while a key whose label is no Latin letter, such as the French digit row or a
    // Cyrillic letter, gives the number of the US key in that place.
    const KeyCase cases[] = {
        // German: the key labelled Z sits where US has Y; "ß" sits on the US "-" key.
        {"German Z", 'z', SDL_SCANCODE_Y, 90},
        {"German Y", 'y', SDL_SCANCODE_Z, 89},
        {"German sharp s", 0xDF, SDL_SCANCODE_MINUS, 189},
        {"German u umlaut", 0xFC, SDL_SCANCODE_LEFTBRACKET, 219},
        // French: letters by label, the digit row by position (it types "&", "é" ... unshifted).
        {"French A", 'a', SDL_SCANCODE_Q, 65},
        {"French M", 'm', SDL_SCANCODE_SEMICOLON, 77},
        {"French 1 key", '&', SDL_SCANCODE_1, 49},
        {"French 2 key", 0xE9, SDL_SCANCODE_2, 50},
        // Cyrillic letters have no Latin name: the US letter of the same key.
        {"Russian ef", 0x0444, SDL_SCANCODE_A, 65},
        // ISO keyboards: the extra key by left Shift, and the key beside Enter.
        {"ISO extra key", '<', SDL_SCANCODE_NONUSBACKSLASH, 226},
        {"ISO hash key", '#', SDL_SCANCODE_NONUSHASH, 220},
    };
    for (const KeyCase& c : cases) {
        // Only Virtual_Key_From_Sdl is checked here, as the scancode alone carries no label.
        EXPECT_EQ(Virtual_Key_From_Sdl(c.keycode, c.scancode), c.want) << c.name;
    }
}

TEST(KeyCodes, KeysWithoutANumberGiveZero) {
    EXPECT_EQ(Virtual_Key_From_Scancode(SDL_SCANCODE_UNKNOWN), 0);
    // Values outside the scancode range, -1 and SDL_NUM_SCANCODES, also give 0.
    EXPECT_EQ(Virtual_Key_From_Scancode(-1), 0);
    EXPECT_EQ(Virtual_Key_From_Scancode(SDL_NUM_SCANCODES), 0);
    // A key within the range but without a virtual-key entry, like the mute key, gives 0 from both
    // functions.
    EXPECT_EQ(Virtual_Key_From_Scancode(SDL_SCANCODE_AUDIOMUTE), 0);
    EXPECT_EQ(Virtual_Key_From_Sdl(SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE), 0);
}

}  // namespace
