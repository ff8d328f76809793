/*
 * Makes text fit to quote in a message: Printable_Message_Text walks the bytes, asks Utf8_Sequence
 * whether a printable UTF-8 character starts at each one, copies such characters whole and writes
 * every other byte as \xNN, counting characters until max_chars is reached.
 */
#include "platform/Message_Text.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence starting at i (shortest form, no surrogates, at most
// U+10FFFF), or 0 when the byte there does not start one.
size_t Utf8_Sequence(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        return 1;
    }
    size_t n = 0;
    uint32_t code = 0;
    // Lead bytes C0 and C1 are refused because they could only give overlong two-byte forms, and
    // leads above F4 would start code points past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused, so its lead byte gets escaped.
    if (i + n > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits; for example C3 A9 gives (0x03 << 6) | 0x29 = 0xE9,
        // two bytes long.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) {
        return 0;
    }
    // U+0080 to U+009F are control characters too.
    if (code < 0xA0) {
        return 0;
    }
    return n;
}

void Append_Escaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

std::string Printable_Message_Text(std::string_view text, size_t max_chars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        if (chars == max_chars) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8_Sequence(text, i);
        // A refused byte is escaped alone and the scan goes on at the next byte, so "\xC3(" comes
        // out as the escape for C3 followed by "(", and each stray continuation byte is escaped on
        // its own.
        if (n == 0 || (n == 1 && (c < 32 || c == 127))) {
            Append_Escaped(out, c);
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
        // An escaped byte counts as one character, like a whole UTF-8 letter; "..." is added only
        // when text remains, so exactly 60 characters with the default limit give no dots.
        ++chars;
    }
    return out;
}
