/*
 * Tests the conversions from field text to integers, unsigned words and bytes, floats, booleans,
 * colours and strings. Each Field_To_ function returns a default such as 0 or false for text it
 * rejects, and tells the listener of the innermost live TField_Conversion_Watch, with a severity;
 * outside any watch nothing is told. The Parse_Data_ functions give an empty optional for the same
 * rejected text. Most tests are tables of text, the expected result and whether the text is valid
 * or told, run by parameterised gtest suites.
 */
#include "foundation/DataFile_Convert.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// Collects the values the conversions tell of.
class Recording_Listener : public TField_Conversion_Listener {
public:
    // Joins value and problem with a space, so tests compare whole "value problem" strings;
    // severities go into a parallel vector at the same index.
    void Conversion_Problem(std::string_view value, std::string_view problem, Severity severity) override {
        told.push_back(std::string(value) + " " + std::string(problem));
        severities.push_back(severity);
    }
    std::vector<std::string> told;
    std::vector<Severity> severities;
};

// want is the Field_To_Integer result, which is 0 for invalid text; valid says whether
// Parse_Data_Integer returns a value.
struct IntegerCase {
    const char* text;
    int32_t want;
    bool valid;
};

// Accepted text is an optional sign after optional leading blanks, then decimal digits or
// hexadecimal after "$", "x", "X", "0x" or "0X". Hexadecimal keeps 32 bits: "$80000000" is 2^31
// and reads as INT32_MIN, while "$100000000" has nine significant digits and is rejected.
const IntegerCase kIntegers[] = {
    {"0", 0, true},
    {"123", 123, true},
    {"-123", -123, true},
    {"+7", 7, true},
    {"0042", 42, true},
    {"  42", 42, true},  // leading blanks are allowed
    {"\t42", 42, true},
    {"42 ", 0, false},  // a trailing blank is not
    {"1 2", 0, false},
    {"", 0, false},
    {"-", 0, false},
    {"+", 0, false},
    {"- 1", 0, false},
    {"12abc", 0, false},
    {"1.5", 0, false},
    {"1e3", 0, false},
    {"2147483647", 2147483647, true},
    {"-2147483648", INT32_MIN, true},
    {"2147483648", 0, false},
    {"-2147483649", 0, false},
    {"99999999999999999999999", 0, false},
    {"$10", 16, true},
    {"x1F", 31, true},
    {"X1f", 31, true},
    {"0x10", 16, true},
    {"0X10", 16, true},
    {"-$10", -16, true},
    {"$7FFFFFFF", 2147483647, true},
    {"$80000000", INT32_MIN, true},  // 32 bits of hexadecimal wrap to negative
    {"$FFFFFFFF", -1, true},
    {"$000000010", 16, true},  // leading zeros are not significant digits
    {"$100000000", 0, false},  // nine significant digits
    {"$", 0, false},
    {"0x", 0, false},
    {"x", 0, false},
    {"$1G", 0, false},
    {"$ 1", 0, false},
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to name a failing case by its
// text instead of printing the struct's bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class IntegerConversion : public ::testing::TestWithParam<IntegerCase> {};

// The watch is live for the whole test, so rejected text must be told exactly once and accepted
// text never.
TEST_P(IntegerConversion, ReadsIntegerTextOrGivesZero) {
    const IntegerCase& c = GetParam();
    Recording_Listener listener;
    TField_Conversion_Watch watch(&listener);
    EXPECT_EQ(Field_To_Integer(c.text), c.want) << c.text;
    EXPECT_EQ(Parse_Data_Integer(c.text).has_value(), c.valid) << c.text;
    EXPECT_EQ(listener.told.size(), c.valid ? 0u : 1u) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Values, IntegerConversion, ::testing::ValuesIn(kIntegers));

struct UnsignedCase {
    const char* text;
    uint32_t want_word;
    uint32_t want_byte;
};

// Out-of-range values become 0 and are not clipped: "256" is word 256 but byte 0. "$FFFFFFFF"
// reads as -1, which is negative and so 0 in both forms.
const UnsignedCase kUnsigned[] = {
    {"0", 0, 0},       {"1", 1, 1},       {"255", 255, 255},   {"256", 256, 0},     {"65535", 65535, 0},
    {"65536", 0, 0},   {"70000", 0, 0},   {"-1", 0, 0},        {"1 2", 0, 0},       {"$10", 16, 16},
    {"$FF", 255, 255}, {"0x100", 256, 0}, {"$FFFF", 65535, 0}, {"$FFFFFFFF", 0, 0},  // that is -1
    {"  7", 7, 7},     {"", 0, 0},        {"abc", 0, 0},
};

void PrintTo(const UnsignedCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class UnsignedConversion : public ::testing::TestWithParam<UnsignedCase> {};

TEST_P(UnsignedConversion, GiveZeroWhenInvalidNegativeOrTooLarge) {
    const UnsignedCase& c = GetParam();
    EXPECT_EQ(Field_To_Word(c.text), c.want_word) << c.text;
    EXPECT_EQ(Field_To_Byte(c.text), c.want_byte) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Values, UnsignedConversion, ::testing::ValuesIn(kUnsigned));

// Only values turned into zero are told; the in-range "65535" and "255" are silent, and each
// message names the range of its own function.
TEST(UnsignedConversion, TellOfEveryValueTurnedIntoZero) {
    Recording_Listener listener;
    TField_Conversion_Watch watch(&listener);
    Field_To_Word("65535");
    Field_To_Word("65536");
    Field_To_Byte("255");
    Field_To_Byte("-1");
    ASSERT_EQ(listener.told.size(), 2u);
    EXPECT_EQ(listener.told[0], "65536 is not a whole number from 0 to 65535; 0 is used");
    EXPECT_EQ(listener.told[1], "-1 is not a whole number from 0 to 255; 0 is used");
}

struct FloatCase {
    const char* text;
    double want;
    bool valid;
};

// Accepted text is an optional sign, digits with an optional point and an optional exponent.
// Underflow reads as 0 and is valid, but a value beyond a 32-bit float, such as "3.5e38", is
// rejected, as are nan, inf, hexadecimal floats, commas and trailing blanks.
const FloatCase kFloats[] = {
    {"750.5", 750.5, true},
    {"3000", 3000, true},
    {"-2.25", -2.25, true},
    {"+1.5", 1.5, true},
    {".5", 0.5, true},
    {"5.", 5, true},
    {"00012.50", 12.5, true},
    {"1e3", 1000, true},
    {"1E3", 1000, true},
    {"1.5e-2", 0.015, true},
    {"-1e+2", -100, true},
    {"  2.5", 2.5, true},
    {"3.4e38", 3.4e38, true},
    {"123456789012345678901234567890", 1.2345678901234568e29, true},
    {"1e-999", 0, true},  // too small to hold is zero, not an error
    {"0.000001e-99999999999999999999", 0, true},
    {"0e99999999999", 0, true},
    {"2.5 ", 0, false},
    {"1,5", 0, false},  // a comma is never the decimal separator
    {"1,000.5", 0, false},
    {".", 0, false},
    {"-", 0, false},
    {"", 0, false},
    {"e5", 0, false},
    {"1e", 0, false},
    {"1e+", 0, false},
    {"1.2.3", 0, false},
    {"nan", 0, false},
    {"NaN", 0, false},
    {"inf", 0, false},
    {"-inf", 0, false},
    {"infinity", 0, false},
    {"0x1p3", 0, false},
    {"1e999", 0, false},
    {"-1e999", 0, false},
    {"1e99999999999999999999", 0, false},
    {"3.5e38", 0, false},  // beyond a 32-bit float
    {"1 000", 0, false},
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class FloatConversion : public ::testing::TestWithParam<FloatCase> {};

// EXPECT_DOUBLE_EQ allows four units in the last place, so the 30-digit case is compared with the
// nearest double.
TEST_P(FloatConversion, ReadsDecimalNumbersStrictly) {
    const FloatCase& c = GetParam();
    Recording_Listener listener;
    TField_Conversion_Watch watch(&listener);
    EXPECT_DOUBLE_EQ(Field_To_Float(c.text), c.want) << c.text;
    EXPECT_EQ(Parse_Data_Float(c.text).has_value(), c.valid) << c.text;
    EXPECT_EQ(listener.told.size(), c.valid ? 0u : 1u) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Values, FloatConversion, ::testing::ValuesIn(kFloats));

// Switches to the first comma-decimal locale the system has; if none is installed, the test runs
// under the previous locale and labels itself "C".
TEST(FloatConversion, IgnoresTheLocale) {
    const char* comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    // The text is copied because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : comma_locales) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            found = name;
            break;
        }
    }
    const double full_stop = Field_To_Float("1.5");
    const double comma = Field_To_Float("1,5");
    // The locale is restored before any expectation runs, so a failure cannot leave later tests in
    // a comma locale.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_DOUBLE_EQ(full_stop, 1.5) << (found ? found : "C");
    EXPECT_DOUBLE_EQ(comma, 0.0) << (found ? found : "C");
}

struct BooleanCase {
    const char* text;
    bool want;
    // True when the text should be told, as a warning, and read as false.
    bool told;
};

// Only the whole words True, Yes, False and No are accepted, without regard to case; "1", "y" and
// "on" are told and read as false.
const BooleanCase kBooleans[] = {
    {"yes", true, false}, {"True", true, false},   {"YES", true, false}, {"tRuE", true, false},
    {"no", false, false}, {"FALSE", false, false}, {"1", false, true},   {"y", false, true},
    {"", false, true},    {"yes!", false, true},   {"on", false, true},
};

TEST(BooleanConversion, OnlyTrueAndYesAreTrue) {
    for (const BooleanCase& c : kBooleans) {
        Recording_Listener listener;
        TField_Conversion_Watch watch(&listener);
        EXPECT_EQ(Field_To_Boolean(c.text), c.want) << c.text;
        EXPECT_EQ(listener.told.size(), c.told ? 1u : 0u) << c.text;
    }
}

struct ColorCase {
    const char* text;
    uint32_t want_2d;  // red in the low byte
    uint32_t want_3d;  // red in bits 16..23
    bool told;
};

// The 2D form puts red in the low byte and the 3D form puts blue there: "255,128,0" gives 0x0080FF
// and 0xFF8000. Malformed text is still split at commas: "10,20" gives red 10 and blue 20, and in
// "1,2,3,4" the blue part "3,4" is invalid and reads as 0.
const ColorCase kColors[] = {
    {"255,128,0", 0x0080FF, 0xFF8000, false},
    {"10, 20, 30", 0x1E140A, 0x0A141E, false},
    {"$FF,0,0", 0x0000FF, 0xFF0000, false},
    {"0,0,0", 0, 0, false},
    {"255", 0xFF0000, 0x0000FF, true},      // no comma: blue only
    {"10,20", 0x14000A, 0x0A0014, true},    // one comma: red and blue
    {"1,2,3,4", 0x000201, 0x010200, true},  // the blue part "3,4" is invalid
    {"300,0,0", 0, 0, true},
    {"255 ,0,0", 0, 0, true},  // a trailing blank makes the red part invalid
    {"", 0, 0, true},
    {",,", 0, 0, true},
};

TEST(ColorConversion, SplitsRedGreenBlueIntoBothForms) {
    for (const ColorCase& c : kColors) {
        Recording_Listener listener;
        TField_Conversion_Watch watch(&listener);
        EXPECT_EQ(Field_To_Color(c.text), c.want_2d) << c.text;
        EXPECT_EQ(Field_To_3D_Color(c.text), c.want_3d) << c.text;
        // Both forms are converted under the same listener, so malformed text is told twice, once
        // by each function.
        EXPECT_EQ(listener.told.size(), c.told ? 2u : 0u) << c.text;
    }
}

TEST(ColorConversion, TellsHowAMalformedColourReads) {
    Recording_Listener listener;
    TField_Conversion_Watch watch(&listener);
    Field_To_Color("255");
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(
        listener.told[0],
        "255 is not three numbers from 0 to 255 separated by commas; it reads as red 0, green 0, blue 255");
}

// A number that is no number is told as an Error, while an unknown yes/no word is only a Warning.
TEST(ConversionSeverity, ANumberThatIsNoneIsAnErrorAndAStrayYesNoOnlyAWarning) {
    using Severity = TField_Conversion_Listener::Severity;
    Recording_Listener listener;
    TField_Conversion_Watch watch(&listener);
    Field_To_Integer("twenty");
    Field_To_Word("-3");
    Field_To_Byte("300");
    Field_To_Float("1,5");
    Field_To_Color("255");
    Field_To_Boolean("Ture");
    EXPECT_EQ(listener.severities,
              (std::vector<Severity>{Severity::Error, Severity::Error, Severity::Error, Severity::Error,
                                     Severity::Error, Severity::Warning}));
}

TEST(StringConversion, KeepsTheValueAsItStands) {
    // No trimming and no comment stripping: blanks and "//" are kept.
    EXPECT_EQ(Field_To_String("  a := b // c "), "  a := b // c ");
    EXPECT_EQ(Field_To_String(""), "");
}

// A watch replaces the current listener while it lives and restores the outer one when destroyed:
// "x" reaches inner, "y" reaches outer, and "bad" and "z" reach no one.
TEST(ConversionWatch, IsSilentOutsideAWatchAndRestoresTheOuterListener) {
    Recording_Listener outer, inner;
    Field_To_Word("bad");  // no listener: nothing to tell
    {
        TField_Conversion_Watch a(&outer);
        {
            TField_Conversion_Watch b(&inner);
            Field_To_Word("x");
        }
        Field_To_Word("y");
    }
    Field_To_Word("z");
    EXPECT_EQ(inner.told.size(), 1u);
    ASSERT_EQ(outer.told.size(), 1u);
    EXPECT_EQ(outer.told[0].substr(0, 2), "y ");
}

}  // namespace
