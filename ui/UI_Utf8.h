#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 texts counted and cut by code point, so that editing and word breaking never split a
// character. Invalid bytes count as one code point each, so a bad text can still be edited away.

// The number of code points in the text.
size_t Utf8_Length(std::string_view text);
// The byte offset where code point number index (from 0) starts; the text's size when index is at
// or past the end.
size_t Utf8_Offset(std::string_view text, size_t index);
// The byte length of the code point starting at offset (1 for an invalid byte, 0 at the end).
size_t Utf8_Char_Size(std::string_view text, size_t offset);
// The text with invalid sequences and control characters (below 32, and 127) left out: what an
// edit field accepts from typed text.
std::string Utf8_Printable(std::string_view text);
