/*
 * Turns data file field text into numbers, booleans and colours, using 0 or false for bad input.
 * Each such default, or any odd reading, is reported to a listener kept per thread. The Field_To_
 * functions rest on the strict parsers Parse_Data_Integer and Parse_Data_Float, which give nullopt
 * for malformed text. Byte and word readers narrow an integer parse, and colours split on commas
 * into three such bytes. Tell reaches a listener only while a TField_Conversion_Watch on this
 * thread has one installed.
 */
#include "foundation/DataFile_Convert.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The listener of this thread while a file is checked; null in the game.
thread_local TField_Conversion_Listener* tls_listener = nullptr;

using Severity = TField_Conversion_Listener::Severity;

// Does nothing unless a watch has installed a listener on this thread.
void Tell(std::string_view value, std::string_view problem, Severity severity = Severity::Error) {
    if (tls_listener) {
        tls_listener->Conversion_Problem(value, problem, severity);
    }
}

// Control bytes and space are blank; the unsigned cast keeps bytes above 127 from counting as
// blank.
bool Is_Blank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}
bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

int Hex_Digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<int32_t> Parse_Hex(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t magnitude = 0;
    int significant = 0;
    for (char c : digits) {
        const int d = Hex_Digit(c);
        if (d < 0) {
            return std::nullopt;
        }
        // Counting starts at the first non-zero digit, so "$000000FF" is accepted while
        // "$100000000" (nine significant digits) is refused; eight digits keep magnitude within 32
        // bits.
        if (significant > 0 || d != 0) {
            if (++significant > 8) {
                return std::nullopt;
            }
        }
        magnitude = magnitude * 16 + static_cast<uint64_t>(d);
    }
    // Hexadecimal text gives the 32 bits of the number: 80000000 and above are negative.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) {
        // Negation works on the 32 bits: "-$1" gives bits FFFFFFFF, read as -1, and "-$FFFFFFFF"
        // gives 1.
        bits = 0u - bits;
    }
    return static_cast<int32_t>(bits);
}

std::optional<int32_t> Parse_Decimal(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // The limit 2^31 lets "-2147483648" through; positive values are cut to the int32 maximum
    // after the loop.
    constexpr int64_t kLimit = int64_t{1} << 31;  // the magnitude of the smallest int32
    int64_t magnitude = 0;
    for (char c : digits) {
        if (!Is_Digit(c)) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so a long run of digits cannot overflow the 64-bit magnitude.
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // "2147483648" passes the loop but is refused here.
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// An unsigned value within [0, max] read as integer text, or nullopt.
std::optional<uint32_t> Parse_Unsigned_Up_To(std::string_view value, uint32_t max) {
    // Hex text above 7FFFFFFF reads as negative and is refused, so "$FFFFFFFF" is not a valid word
    // or byte.
    const std::optional<int32_t> v = Parse_Data_Integer(value);
    if (!v || *v < 0 || static_cast<uint32_t>(*v) > max) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(*v);
}

struct Color_Parts {
    uint8_t red = 0, green = 0, blue = 0;
    bool well_formed = true;  // three valid byte values
};

Color_Parts Split_Color(std::string_view value) {
    Color_Parts c;
    // A bad part reads as 0 and clears well_formed; the other parts keep their values. Blanks
    // after a comma are accepted, but a blank before one spoils that part: "10 ,20,30" reads red
    // 0.
    auto byte = [&c](std::string_view part) -> uint8_t {
        const std::optional<uint32_t> b = Parse_Unsigned_Up_To(part, 255);
        if (!b) {
            c.well_formed = false;
        }
        return static_cast<uint8_t>(b.value_or(0));
    };
    // With a fourth number, "1,2,3,4" leaves "3,4" for blue, which is invalid and reads as 0.
    const size_t first = value.find(',');
    if (first == std::string_view::npos) {
        c.well_formed = false;
        c.blue = byte(value);
        return c;
    }
    const std::string_view rest = value.substr(first + 1);
    const size_t second = rest.find(',');
    c.red = byte(value.substr(0, first));
    if (second == std::string_view::npos) {
        c.well_formed = false;
        c.blue = byte(rest);
        return c;
    }
    c.green = byte(rest.substr(0, second));
    c.blue = byte(rest.substr(second + 1));
    return c;
}

Color_Parts Read_Color(std::string_view value) {
    const Color_Parts c = Split_Color(value);
    // The message names the values actually used, so the reader sees what will be drawn.
    if (!c.well_formed) {
        Tell(value, "is not three numbers from 0 to 255 separated by commas; it reads as red " +
                        std::to_string(c.red) + ", green " + std::to_string(c.green) + ", blue " +
                        std::to_string(c.blue));
    }
    return c;
}

}  // namespace

// "-0x10" gives -16, " +42" gives 42, and "" or "0x" give nullopt.
std::optional<int32_t> Parse_Data_Integer(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && Is_Blank(value[i])) {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    const std::string_view rest = value.substr(i);
    if (!rest.empty() && rest[0] == '$') {
        return Parse_Hex(rest.substr(1), negative);
    }
    if (!rest.empty() && (rest[0] == 'x' || rest[0] == 'X')) {
        return Parse_Hex(rest.substr(1), negative);
    }
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        return Parse_Hex(rest.substr(2), negative);
    }
    return Parse_Decimal(rest, negative);
}

// The grammar is checked by hand before from_chars, which is given only the text after the sign;
// forms such as "inf" are refused here. "1." and ".5" are accepted, but "." is not.
std::optional<double> Parse_Data_Float(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && Is_Blank(value[i])) {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    const size_t number_start = i;
    size_t whole_digits = 0, fraction_digits = 0;
    while (i < value.size() && Is_Digit(value[i])) {
        ++i, ++whole_digits;
    }
    if (i < value.size() && value[i] == '.') {
        ++i;
        while (i < value.size() && Is_Digit(value[i])) {
            ++i, ++fraction_digits;
        }
    }
    if (whole_digits + fraction_digits == 0) {
        return std::nullopt;
    }
    int64_t exponent = 0;  // saturated, only used to tell overflow from underflow
    if (i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
            exponent_negative = value[i] == '-';
            ++i;
        }
        size_t exponent_digits = 0;
        while (i < value.size() && Is_Digit(value[i])) {
            // The exponent stops growing at one million, so long exponent digit runs cannot
            // overflow; only its sign matters below.
            if (exponent < 1'000'000) {
                exponent = exponent * 10 + (value[i] - '0');
            }
            ++i, ++exponent_digits;
        }
        if (exponent_digits == 0) {
            return std::nullopt;
        }
        if (exponent_negative) {
            exponent = -exponent;
        }
    }
    // Any trailing character, a blank included, refuses the value.
    if (i != value.size()) {
        return std::nullopt;
    }
    double result = 0;
    const char* first = value.data() + number_start;
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, result, std::chars_format::general);
    if (end != last) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is a plain 0; too large is not a usable number. The decimal magnitude
        // is the place of the first non-zero digit plus the exponent.
        int64_t place = 0;
        size_t seen = 0;  // digits passed, the full stop not counted
        for (size_t j = number_start; j < value.size() && seen < whole_digits + fraction_digits; ++j) {
            if (value[j] == '.') {
                continue;
            }
            if (value[j] != '0') {
                // This gives the power of ten of the first non-zero digit: in "0.0012", the 1
                // follows three digits with one whole digit, so its place is 1 - 3 - 1 = -3.
                place = static_cast<int64_t>(whole_digits) - static_cast<int64_t>(seen) - 1;
                break;
            }
            ++seen;
        }
        // "0.0012e-320" has place -3 plus -320, below zero, so it reads as 0; "5e400" gives 0 +
        // 400 and is refused.
        return place + exponent < 0 ? std::optional<double>(0.0) : std::nullopt;
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    // Values finite as double but beyond float range, such as "1e39", are refused so every result
    // fits a 32-bit float.
    if (!std::isfinite(result) || std::fabs(result) > static_cast<double>(FLT_MAX)) {
        return std::nullopt;
    }
    // The sign is applied here because from_chars saw only the unsigned digits.
    return negative ? -result : result;
}

std::string Field_To_String(std::string_view value) {
    return std::string(value);
}

bool Field_To_Boolean(std::string_view value) {
    // Only the value is upper-cased: "yes" and "Yes" match, but " yes" with a leading blank does
    // not.
    auto upper_equals = [value](std::string_view word) {
        if (value.size() != word.size()) {
            return false;
        }
        for (size_t i = 0; i < value.size(); ++i) {
            const char c = value[i];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != word[i]) {
                return false;
            }
        }
        return true;
    };
    if (upper_equals("TRUE") || upper_equals("YES")) {
        return true;
    }
    // Empty or unknown text also gives false, but with a warning, unlike the explicit false words.
    if (!upper_equals("FALSE") && !upper_equals("NO")) {
        Tell(value, "is not True, Yes, False or No; false is used", Severity::Warning);
    }
    return false;
}

int32_t Field_To_Integer(std::string_view value) {
    const std::optional<int32_t> v = Parse_Data_Integer(value);
    if (!v) {
        Tell(value, "is not a whole number from -2147483648 to 2147483647; 0 is used");
    }
    return v.value_or(0);
}

uint16_t Field_To_Word(std::string_view value) {
    const std::optional<uint32_t> v = Parse_Unsigned_Up_To(value, 65535);
    if (!v) {
        Tell(value, "is not a whole number from 0 to 65535; 0 is used");
    }
    // "$FFFF" gives 65535, while "$10000" (65536) and "-1" give 0.
    return static_cast<uint16_t>(v.value_or(0));
}

uint8_t Field_To_Byte(std::string_view value) {
    const std::optional<uint32_t> v = Parse_Unsigned_Up_To(value, 255);
    if (!v) {
        Tell(value, "is not a whole number from 0 to 255; 0 is used");
    }
    return static_cast<uint8_t>(v.value_or(0));
}

double Field_To_Float(std::string_view value) {
    const std::optional<double> v = Parse_Data_Float(value);
    if (!v) {
        Tell(value, "is not a decimal number (such as -12.5 or 3e4) within the range of the game; 0 is used");
    }
    return v.value_or(0.0);
}

uint32_t Field_To_Color(std::string_view value) {
    const Color_Parts c = Read_Color(value);
    // "255,128,0" gives 255 + 128 * 256 = 33023.
    return uint32_t{c.red} | (uint32_t{c.green} << 8) | (uint32_t{c.blue} << 16);
}

uint32_t Field_To_3D_Color(std::string_view value) {
    const Color_Parts c = Read_Color(value);
    // The same "255,128,0" gives 255 * 65536 + 128 * 256 = 16744448.
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | uint32_t{c.blue};
}

TField_Conversion_Watch::TField_Conversion_Watch(TField_Conversion_Listener* listener)
    : previous_(tls_listener) {
    tls_listener = listener;
}

TField_Conversion_Watch::~TField_Conversion_Watch() {
    tls_listener = previous_;
}
