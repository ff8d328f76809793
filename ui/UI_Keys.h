#pragma once
#include <cstdint>

// The key numbers and modifier bits the widget tree receives: the key numbers the key bindings
// store (the classic virtual-key codes), and the window's modifier and mouse-button bits.
namespace ui_key {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Page_Up = 33;
constexpr int Page_Down = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Delete = 46;
constexpr int Comma = 188;
constexpr int Period = 190;
}  // namespace ui_key

// Modifier bits of the shift argument.
namespace ui_shift {
constexpr uint8_t Shift = 1;
constexpr uint8_t Ctrl = 2;
constexpr uint8_t Alt = 4;
constexpr uint8_t Left = 8;
constexpr uint8_t Right = 16;
constexpr uint8_t Middle = 32;
}  // namespace ui_shift

// Mouse buttons.
namespace ui_mouse {
constexpr uint8_t Left = 1;
constexpr uint8_t Right = 2;
constexpr uint8_t Middle = 3;
}  // namespace ui_mouse
