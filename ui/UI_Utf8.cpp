/*
 * Valid_Sequence measures one well-formed UTF-8 sequence. Utf8_Char_Size turns a rejection into a
 * one-byte step for Utf8_Length and Utf8_Offset, while Utf8_Printable drops rejected bytes.
 */
#include "ui/UI_Utf8.h"

#include <cstdint>

namespace {

// The length of the well-formed sequence at offset, or 0 when it is not one (overlong forms,
// surrogates and values above U+10FFFF included).
size_t Valid_Sequence(std::string_view text, size_t offset) {
    const auto b = [&](size_t i) { return static_cast<uint8_t>(text[offset + i]); };
    const size_t left = text.size() - offset;
    const uint8_t c = b(0);
    if (c < 0x80) {
        return 1;
    }
    // Bounds-checked, so a sequence cut off by the text's end is rejected: "\xE2\x82" at the end
    // yields 0.
    const auto cont = [&](size_t i) { return i < left && (b(i) & 0xC0) == 0x80; };
    // 0xC0 and 0xC1 start only overlong forms; lone continuation bytes 0x80-0xBF fall through to
    // 0.
    if (c >= 0xC2 && c <= 0xDF) {
        return cont(1) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) {
            return 0;
        }
        // E0 below A0 is overlong; ED from A0 encodes surrogates.
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0)) {
            return 0;
        }
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) {
            return 0;
        }
        // F0 below 90 is overlong; F4 from 90 exceeds U+10FFFF; F5 and up reach the final return.
        if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

}  // namespace

size_t Utf8_Char_Size(std::string_view text, size_t offset) {
    if (offset >= text.size()) {
        return 0;
    }
    const size_t n = Valid_Sequence(text, offset);
    return n == 0 ? 1 : n;
}

size_t Utf8_Length(std::string_view text) {
    size_t count = 0;
    // Each step is at least 1, so the loop ends; "a\xC3\xA9\xFF" steps 1, 2, 1 and counts 3.
    for (size_t i = 0; i < text.size(); i += Utf8_Char_Size(text, i)) {
        ++count;
    }
    return count;
}

size_t Utf8_Offset(std::string_view text, size_t index) {
    size_t i = 0;
    while (index > 0 && i < text.size()) {
        i += Utf8_Char_Size(text, i);
        --index;
    }
    return i;
}

std::string Utf8_Printable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = Valid_Sequence(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const auto c = static_cast<uint8_t>(text[i]);
        // Multi-byte sequences are kept whatever they encode; only single bytes are filtered.
        if (n > 1 || (c >= 32 && c != 127)) {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}
