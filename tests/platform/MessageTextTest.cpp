/*
 * Checks Printable_Message_Text, which writes each control byte, DEL, C1 control and byte of
 * broken UTF-8 as an uppercase \xHH escape, keeps valid UTF-8 as it is, and cuts text longer than
 * max_chars with "...".
 */
#include "platform/Message_Text.h"

#include <gtest/gtest.h>

namespace {

struct PrintableCase {
    const char* name;
    std::string text;
    size_t max_chars;
    std::string want;
};

TEST(MessageText, ControlBytesAndBrokenUtf8AreEscapedAndLongTextsCut) {
    // A broken sequence is escaped byte by byte, whether it is cut short, overlong, a surrogate or
    // a lone continuation byte.
    const PrintableCase cases[] = {
        {"plain text stays", "Play Sounds = true", 60, "Play Sounds = true"},
        {"terminal escape and bell", "\x1b[31mred\x07", 60, "\\x1B[31mred\\x07"},
        {"tab, CR, LF and NUL", std::string("a\tb\rc\nd\0e", 9), 60, "a\\x09b\\x0Dc\\x0Ad\\x00e"},
        {"DEL", "x\x7fy", 60, "x\\x7Fy"},
        {"valid UTF-8 letters stay", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80", 60,
         "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80"},
        {"a C1 control in UTF-8 form",
         "a\xc2\x9b"
         "b",
         60, "a\\xC2\\x9Bb"},
        {"a lone continuation byte", "a\x80z", 60, "a\\x80z"},
        {"an overlong slash", "\xc0\xaf", 60, "\\xC0\\xAF"},
        {"a surrogate", "\xed\xa0\x80", 60, "\\xED\\xA0\\x80"},
        {"a sequence cut at the end", "ok\xe2\x82", 60, "ok\\xE2\\x82"},
        {"cut after max characters", "abcdefgh", 5, "abcde..."},
        {"an escaped byte counts as one character", "\x01\x02\x03", 2, "\\x01\\x02..."},
        {"exactly max characters is not cut", "abcde", 5, "abcde"},
    };
    for (const PrintableCase& c : cases) {
        // For "\x01\x02\x03" with a maximum of 2, the first two escapes count as two characters,
        // the third byte passes the limit, and "..." takes its place.
        EXPECT_EQ(Printable_Message_Text(c.text, c.max_chars), c.want) << c.name;
    }
}

}  // namespace
