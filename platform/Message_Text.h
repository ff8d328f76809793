#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text taken from a file the player or a modder wrote, made safe to quote in a message on the
// terminal, in the log or on screen: a damaged or binary file must never send control bytes to the
// player's terminal nor fill the screen with one line.

// The text with control characters (below 32, 127 and the C1 range), and bytes that are not part of
// valid UTF-8, written as \xNN; valid UTF-8 letters are kept. A text longer than max_chars
// characters is cut there and ends in "...".
std::string Printable_Message_Text(std::string_view text, size_t max_chars = 60);
