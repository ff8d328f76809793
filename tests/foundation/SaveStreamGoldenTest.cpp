// Golden bytes of the save stream. Every expected byte below was worked out by hand from the encoding
// rules and the scrambler tables, never produced by the writer: a change in any table, key, tag or
// byte order breaks these tests, and with it every save file already on players' disks.
#include "foundation/Io.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// The frozen number tables and text keys, typed here again on purpose.
const uint32_t kTables[11][10] = {
    {0x5407CACF, 0x288A8C68, 0x2615731F, 0xA91FF91D, 0x6BBBBDB6, 0x19F67AA6, 0x9C146980, 0x729ED482,
     0x2ADB0D24, 0xE54F98BF},
    {0x9924A07D, 0x6DD182A1, 0x269245AC, 0xF96095A6, 0xF2CFDBB9, 0x496854EB, 0x131B3241, 0x1BC7171A,
     0x9F096668, 0x8474ADA5},
    {0xA13DF977, 0xBB0029D5, 0x51804B6D, 0x50C44925, 0x801E3470, 0xE9E478D3, 0xC3440AF6, 0x84F9A0E3,
     0xAB5A777B, 0x30227270},
    {0xD62E0708, 0x9FAC7DB0, 0xF99D70E3, 0xB7953EAB, 0x34F1B8B0, 0x89DFFC2F, 0xAE7E1600, 0x9C662B35,
     0xE868EB4D, 0xD02FF075},
    {0x8D888BEF, 0x3099C19D, 0x02FA3331, 0x70888BB3, 0x1A7A238C, 0x6FCAC55D, 0x520A7319, 0x708C1244,
     0x090A3225, 0x3D942EAC},
    {0x4A7DC1B8, 0x19FA423C, 0x9B7A9A67, 0x4EE82373, 0xF8F564AE, 0x5D42183D, 0x0FF8FD53, 0xC7796243,
     0x4B325036, 0xA904D31F},
    {0x16856A83, 0x04FD1AFA, 0x5B98BBE6, 0x30EC513C, 0xCA63D82B, 0x03CA1F27, 0xDC723E6B, 0x1F9A7308,
     0x1B15E40D, 0xFA425350},
    {0x56C9D227, 0x8FA1CBD9, 0x8B964FEE, 0x9F270C9A, 0xEDF2E4CD, 0x8E2BEBE1, 0x42CDA4B4, 0x25766F7A,
     0x3F1E3557, 0xCD1E9DB5},
    {0x10D7C293, 0x3D899C20, 0x7560D8AF, 0xB990B815, 0x0E22A7CA, 0xEF483DB5, 0xD5B0730C, 0x88CE4617,
     0x7AF91E77, 0x990F46B9},
    {0xB5AED248, 0xA1EBD998, 0xCF2945E1, 0x2337DC59, 0x8E58E1BC, 0x4458F6DE, 0xAD55EC28, 0xA393E2A3,
     0xC4353029, 0xEA98E8AD},
    {0xC191D1E5, 0x9A491487, 0x15147E1E, 0x6BFC2EC3, 0x78BEB02A, 0x5B554ABF, 0x947B49FB, 0x85600276,
     0x46DEB397, 0x486320B6},
};

// Key of selector s: piece s and piece (s + 4) mod 11 joined by "/", own piece first for even s.
const char* const kKeys[11] = {
    "cold iron drifts/ninefold wake",  // 0: pieces 0, 4
    "Tessaly Reach/beyond the rim",    // 1: pieces 5, 1
    "Marrow Gate/ashen beacon",        // 2: pieces 2, 6
    "long watch/silent lanterns",      // 3: pieces 7, 3
    "ninefold wake/Corvid Array",      // 4: pieces 4, 8
    "salt and static/Tessaly Reach",   // 5: pieces 9, 5
    "ashen beacon/ember tithe",        // 6: pieces 6, 10
    "cold iron drifts/long watch",     // 7: pieces 0, 7
    "Corvid Array/beyond the rim",     // 8: pieces 8, 1
    "Marrow Gate/salt and static",     // 9: pieces 2, 9
    "ember tithe/silent lanterns",     // 10: pieces 10, 3
};

}  // namespace

// Selector 3: table 3 above, key "long watch/silent lanterns" (26 characters:
// l1 o2 n3 g4 _5 w6 a7 t8 c9 h10 /11 s12 i13 l14 e15 n16 t17 _18 l19 a20 n21 t22 e23 r24 n25 s26).
// N(C) is entry C mod 10 of table 3; C is the counter before the value.
const std::string kGolden = Bytes({
    0x02, 0x03,                    // selector 3, plain, tag 2
    0x08,                          // true; N(0)=D62E0708 even: inverted -> tag 8
    0x02, 0x78,                    // byte 200: C8 ^ B0 (N(1) low byte) = 78
    0x04, 0xA3, 0xEC, 0x00, 0x00,  // word 40000: 9C40 ^ 70E3 = ECA3 > 32767: tag 4
    0x04, 0x50, 0xC1, 0x6A, 0x48,  // integer -5: FFFFFFFB ^ B7953EAB = 486AC150
    0x06, 0x03, 0x06, 0x42, 0x14,  // "abc" at C=4: a^g, b^' ', c^w; C -> 7
    0x05, 0,    0,    0,    0,    0,    0,    0,    0xC0,
    0xFF, 0x3F,                    // 1.5 = 1.1b x 2^0: C000.. , 3FFF; not scrambled
    0x02, 0x32,                    // byte 7 at C=7: 07 ^ 35 = 32
    0x04, 0xED, 0x6D, 0x69, 0xE8,  // integer 100000: 000186A0 ^ E868EB4D = E8696DED
    0x05, 0,    0,    0,    0,    0,    0,    0,    0x80,
    0xFD, 0xBF,                                            // -0.25 = -1 x 2^-2: 8000.., sign|3FFD = BFFD
    0x02, 0x75,                                            // byte 0 at C=9: 00 ^ 75 = 75
    0x03, 0xF7, 0x00,                                      // byte 255 at C=10 (entry 0): FF ^ 08 = F7: tag 3
    0x06, 0x00,                                            // "" at C=11: no character, counter stays
    0x03, 0xB5, 0x7D,                                      // word 5 at C=11 (entry 1): 0005 ^ 7DB0 = 7DB5
    0x03, 0xF3, 0x00, 0x03, 0x8B, 0x00, 0x03, 0x80, 0x00,  // colour 302010: 10^E3, 20^AB, 30^B0
    0x02, 0x3F, 0x02, 0x20, 0x02, 0x05,                    // 3D colour 102030: 10^2F, 20^00, 30^35
    0x04, 0x4F, 0xEB, 0x00, 0x00,                          // word list count 2 at C=18: 0002 ^ EB4D
    0x04, 0x74, 0xF0, 0x00, 0x00,                          //   value 1 at C=19: 0001 ^ F075 = F074
    0x03, 0x0A, 0x07,                                      //   value 2 at C=20: 0002 ^ 0708 = 070A
    0x06, 0x02, 0x26, 0x1D,                                // "Hi" at C=21: H^n, i^t
    0x06, 0x04, 0x12, 0x0A, 0x17, 0x09,                    // "wxyz" at C=23: w^e x^r y^n z^s; C wraps to 1
    0x09,                                                  // false at C=1: 9FAC7DB0 even: inverted -> tag 9
    0x09,                                                  // true at C=2: F99D70E3 odd: kept -> tag 9
});

TEST(SaveStreamGolden, WriterProducesTheHandWorkedBytes) {
    TSave_Writer w;
    w.Begin_Write_Stream(3);
    w.Write_Boolean(true);
    w.Write_Byte(200);
    w.Write_Word(40000);
    w.Write_Integer(-5);
    w.Write_String("abc");
    w.Write_Float(1.5);
    w.Write_Byte(7);
    w.Write_Integer(100000);
    w.Write_Float(-0.25);
    w.Write_Byte(0);
    w.Write_Byte(255);
    w.Write_String("");
    w.Write_Word(5);
    w.Write_Color(0x302010);
    w.Write_3D_Color(0x102030);
    TWordList words;
    words.Add(1);
    words.Add(2);
    w.Write_Word_List(words);
    w.Write_String("Hi");
    w.Write_String("wxyz");
    w.Write_Boolean(false);
    w.Write_Boolean(true);
    ASSERT_TRUE(w.Ok()) << w.Error();
    EXPECT_EQ(Hex(w.Bytes()), Hex(kGolden));
}

TEST(SaveStreamGolden, ReaderDecodesTheHandWorkedBytes) {
    TSave_Reader r(kGolden);
    r.Begin_Read_Stream();
    EXPECT_EQ(r.Selector(), 3);
    EXPECT_TRUE(r.Read_Boolean());
    EXPECT_EQ(r.Read_Byte(), 200);
    EXPECT_EQ(r.Read_Word(), 40000);
    EXPECT_EQ(r.Read_Integer(), -5);
    EXPECT_EQ(r.Read_String(), "abc");
    EXPECT_EQ(r.Read_Float(), 1.5);
    EXPECT_EQ(r.Read_Byte(), 7);
    EXPECT_EQ(r.Read_Integer(), 100000);
    EXPECT_EQ(r.Read_Float(), -0.25);
    EXPECT_EQ(r.Read_Byte(), 0);
    EXPECT_EQ(r.Read_Byte(), 255);
    EXPECT_EQ(r.Read_String(), "");
    EXPECT_EQ(r.Read_Word(), 5);
    EXPECT_EQ(r.Read_Color(), 0x302010);
    EXPECT_EQ(r.Read_3D_Color(), 0x102030u);
    TWordList words;
    EXPECT_TRUE(r.Read_Word_List(words));
    ASSERT_EQ(words.Count(), 2);
    EXPECT_EQ(words.Get(1), 1);
    EXPECT_EQ(words.Get(2), 2);
    EXPECT_EQ(r.Read_String(), "Hi");
    EXPECT_EQ(r.Read_String(), "wxyz");
    EXPECT_FALSE(r.Read_Boolean());
    EXPECT_TRUE(r.Read_Boolean());
    EXPECT_TRUE(r.Ok()) << r.Error();
    EXPECT_TRUE(r.At_End());
}

// Ten integers 0 written after Begin_Write_Stream(s) are the ten table entries themselves, each
// large enough for tag 4: this freezes every number table.
TEST(SaveStreamGolden, NumberTablesAreFrozen) {
    for (int s = 0; s <= 10; ++s) {
        std::string expected = Bytes({0x02, s});
        for (uint32_t n : kTables[s]) {
            expected += Bytes({0x04, static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                               static_cast<int>((n >> 16) & 0xFF), static_cast<int>(n >> 24)});
        }
        TSave_Writer w;
        w.Begin_Write_Stream(s);
        for (int i = 0; i < 10; ++i) {
            w.Write_Integer(0);
        }
        EXPECT_EQ(Hex(w.Bytes()), Hex(expected)) << "selector " << s;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Scrambler_Number(s, i), kTables[s][i]) << "selector " << s << " entry " << i;
        }
    }
}

// A string of 2L zero bytes at the start of a stream shows the key: the first character is kept
// (C = 0), then key characters 1..L, then the counter wraps to 1 for characters 1..L-1.
TEST(SaveStreamGolden, TextKeysAreFrozen) {
    for (int s = 0; s <= 10; ++s) {
        const std::string key = kKeys[s];
        ASSERT_EQ(std::string(Scrambler_Key(s)), key) << "selector " << s;
        const size_t length = key.size();
        std::string expected = Bytes({0x02, s, 0x06, static_cast<int>(2 * length), 0x00});
        expected += key;
        expected += key.substr(0, length - 1);
        TSave_Writer w;
        w.Begin_Write_Stream(s);
        w.Write_String(std::string(2 * length, '\0'));
        EXPECT_EQ(Hex(w.Bytes()), Hex(expected)) << "selector " << s;
    }
}

// Outside 0 to 10 there are no tables: numbers are combined with 0, strings are left unchanged, and
// nothing reads out of bounds.
TEST(SaveStreamGolden, SelectorWithoutTablesLeavesValuesPlain) {
    TSave_Writer w;
    w.Begin_Write_Stream(11);
    w.Write_Integer(1000);
    w.Write_String("xy");
    w.Write_Boolean(true);
    w.Write_Word(9);
    // 11 tag 2; 1000 = 03E8 tag 3; "xy" unchanged; N = 0 is even, so true is inverted to tag 8.
    EXPECT_EQ(Hex(w.Bytes()),
              Hex(Bytes({0x02, 0x0B, 0x03, 0xE8, 0x03, 0x06, 0x02, 'x', 'y', 0x08, 0x02, 0x09})));
    TSave_Reader r(w.Bytes());
    r.Begin_Read_Stream();
    EXPECT_EQ(r.Read_Integer(), 1000);
    EXPECT_EQ(r.Read_String(), "xy");
    EXPECT_TRUE(r.Read_Boolean());
    EXPECT_EQ(r.Read_Word(), 9);
    EXPECT_TRUE(r.Ok()) << r.Error();
}

// A byte that scrambles to 200 needs tag 3, a word that scrambles to 40000 tag 4. Selector 3:
// N(0) low byte 08, so byte C0 ^ 08 = C8 (200); N(1) low word 7DB0, so word E1F0 ^ 7DB0 = 9C40 (40000).
TEST(SaveStreamGolden, ScrambledValuesTakeTheWiderIntegerTags) {
    TSave_Writer w;
    w.Begin_Write_Stream(3);
    w.Write_Byte(0xC0);
    w.Write_Word(0xE1F0);
    EXPECT_EQ(Hex(w.Bytes()), Hex(Bytes({0x02, 0x03, 0x03, 0xC8, 0x00, 0x04, 0x40, 0x9C, 0x00, 0x00})));
    TSave_Reader r(w.Bytes());
    r.Begin_Read_Stream();
    EXPECT_EQ(r.Read_Byte(), 0xC0);
    EXPECT_EQ(r.Read_Word(), 0xE1F0);
    EXPECT_TRUE(r.Ok()) << r.Error();
}

// Strings of 255 bytes keep the one-byte length (tag 6); from 256 bytes the length takes four bytes
// (tag 12). Selector 11 leaves the characters plain.
TEST(SaveStreamGolden, LongStringsSwitchToTheFourByteLength) {
    TSave_Writer w;
    w.Begin_Write_Stream(11);
    w.Write_String(std::string(255, 'a'));
    w.Write_String(std::string(256, 'b'));
    const std::string& b = w.Bytes();
    ASSERT_EQ(b.size(), 2u + 2 + 255 + 5 + 256);
    EXPECT_EQ(Hex(b.substr(2, 2)), Hex(Bytes({0x06, 0xFF})));
    EXPECT_EQ(Hex(b.substr(2 + 2 + 255, 5)), Hex(Bytes({0x0C, 0x00, 0x01, 0x00, 0x00})));
}

struct ExtendedCase {
    const char* name;
    double value;
    std::vector<int> bytes;  // significand low byte first, then exponent low, sign|exponent high
    friend void PrintTo(const ExtendedCase& c, std::ostream* os) { *os << c.name; }
};

// Doubles and their 80-bit form, worked by hand: exponent' = exponent - 1023 + 16383, the
// significand gains its explicit integer bit and moves up 11 bits.
const ExtendedCase kExtended[] = {
    {"one: 3FFF, 8000..", 1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {"minus two: sign | 4000", -2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
    {"zero", 0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"negative zero keeps its sign", -0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
    {"0.1: 3FB999999999999A -> 3FFB, CCCCCCCCCCCCD000",
     0.1,
     {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    {"largest double: 43FE, FFFFFFFFFFFFF800",
     DBL_MAX,
     {0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}},
    {"smallest normal 2^-1022: 3C01", DBL_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x3C}},
    {"smallest subnormal 2^-1074 is normal here: 3BCD",
     4.9406564584124654e-324,
     {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
    {"plus infinity: 7FFF, 8000..", HUGE_VAL, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    {"minus infinity", -HUGE_VAL, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
};

class ExtendedFloats : public ::testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedFloats, EncodeAndDecodeByHand) {
    const ExtendedCase& c = GetParam();
    uint8_t out[10];
    Double_To_Extended(c.value, out);
    std::string got(reinterpret_cast<const char*>(out), 10);
    std::string want;
    for (int b : c.bytes) {
        want.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(Hex(got), Hex(want)) << c.name;
    uint8_t in[10];
    std::memcpy(in, want.data(), 10);
    double back = Extended_To_Double(in);
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(SaveStream, ExtendedFloats, ::testing::ValuesIn(kExtended), Row_Name());

struct DecodeCase {
    const char* name;
    uint64_t significand;
    int top;  // sign and exponent
    double want;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

constexpr double kTiny = 4.9406564584124654e-324;  // 2^-1074

// 80-bit values a double cannot hold exactly: rounded once, to nearest with ties to even.
const DecodeCase kDecode[] = {
    {"halfway above one rounds to even (down)", 0x8000000000000400ULL, 0x3FFF, 1.0},
    {"just above halfway rounds up", 0x8000000000000401ULL, 0x3FFF, 1.0 + 0x1p-52},
    {"halfway above an odd significand rounds up", 0x8000000000000C00ULL, 0x3FFF, 1.0 + 0x1p-51},
    {"an unnormal (no integer bit) still reads its value", 0x4000000000000000ULL, 0x3FFF, 0.5},
    {"too large for a double is infinity", 0x8000000000000000ULL, 0x4400, HUGE_VAL},
    {"rounding past the largest double is infinity", 0xFFFFFFFFFFFFFC00ULL, 0x43FE, HUGE_VAL},
    {"just below that halfway stays the largest", 0xFFFFFFFFFFFFFBFFULL, 0x43FE, DBL_MAX},
    {"negative overflow is minus infinity", 0x8000000000000000ULL, 0xC400, -HUGE_VAL},
    {"2^-1075 is a tie between 0 and 2^-1074: even, 0", 0x8000000000000000ULL, 0x3BCC, 0.0},
    {"just above 2^-1075 rounds to 2^-1074", 0x8000000000000001ULL, 0x3BCC, kTiny},
    {"1.5 x 2^-1075 rounds to 2^-1074", 0xC000000000000000ULL, 0x3BCC, kTiny},
    {"3 x 2^-1075 is a tie between 1 and 2 units: even, 2", 0xC000000000000000ULL, 0x3BCD, 2 * kTiny},
    {"far below any double is zero", 0x8000000000000000ULL, 0x0001, 0.0},
    {"extended denormal is zero", 0x0000000000000001ULL, 0x0000, 0.0},
    {"exponent 7FFF without fraction bits is infinity", 0x0000000000000000ULL, 0x7FFF, HUGE_VAL},
};

class ExtendedDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ExtendedDecode, RoundsOnceToNearestEven) {
    const DecodeCase& c = GetParam();
    uint8_t in[10];
    for (int i = 0; i < 8; ++i) {
        in[i] = static_cast<uint8_t>(c.significand >> (8 * i));
    }
    in[8] = static_cast<uint8_t>(c.top & 0xFF);
    in[9] = static_cast<uint8_t>(c.top >> 8);
    EXPECT_EQ(Extended_To_Double(in), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(SaveStream, ExtendedDecode, ::testing::ValuesIn(kDecode), Row_Name());

TEST(SaveStreamGolden, NotANumberSurvivesBothWays) {
    uint8_t out[10];
    Double_To_Extended(std::nan(""), out);
    // A quiet NaN: exponent 7FFF and the two top significand bits set.
    EXPECT_EQ(out[9] & 0x7F, 0x7F);
    EXPECT_EQ(out[8], 0xFF);
    EXPECT_EQ(out[7] & 0xC0, 0xC0);
    EXPECT_TRUE(std::isnan(Extended_To_Double(out)));
    const uint8_t negative_nan[10] = {1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF};
    double v = Extended_To_Double(negative_nan);
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::signbit(v));
}
