/*
 * Tests the tagged save stream end to end: a TSave_Writer builds the bytes and a TSave_Reader must
 * read the same kinds back in the same order. Write_Everything and Check_Everything hold that
 * order and must change together. Round trips run under selectors with scramble tables and
 * selectors without them, in memory and through Save_To_File and From_File. The damaged-stream
 * cases feed hand-made bytes under selector 11 and require a failing reader to name its source,
 * keep its first error and return defaults from then on. Later tests check version parsing,
 * narrowing to float and the list copy helpers.
 */
#include "foundation/Io.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each int is narrowed to one char, so 0xFF becomes the byte FF. The expected streams below are
// built from these bytes.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

// Gives 16 entries from -7.0 up to 11.75 in steps of 1.25. Every one is exact in float, so
// Check_Everything can compare the matrix with ==.
TMatrix Sample_Matrix() {
    TMatrix m;
    for (int i = 0; i < 16; ++i) {
        m.m[static_cast<size_t>(i)] = static_cast<float>(i) * 1.25f - 7.0f;
    }
    return m;
}

// Writes one value of every kind, including the edges of each range.
void Write_Everything(TSave_Writer& w) {
    w.Write_Boolean(true);
    w.Write_Boolean(false);
    // Covers 0, 127/128 at the signed-byte edge and 255 at the top.
    for (int b : {0, 1, 127, 128, 200, 255}) {
        w.Write_Byte(static_cast<uint8_t>(b));
    }
    // 32767/32768 straddle the signed 16-bit edge, and 65535 is the top.
    for (int v : {0, 127, 128, 32767, 32768, 40000, 65535}) {
        w.Write_Word(static_cast<uint16_t>(v));
    }
    // The pairs -129/-128, -32769/-32768, 127/128 and 32767/32768 sit on each edge between the
    // one-, two- and four-byte integer tags.
    for (int32_t v : {INT_MIN, -32769, -32768, -129, -128, -1, 0, 127, 128, 32767, 32768, INT_MAX}) {
        w.Write_Integer(v);
    }
    // Takes in the smallest subnormal, DBL_MAX and both infinities. -0.0 is here because
    // Check_Everything also compares sign bits, and -0.0 == 0.0.
    for (double v : {0.0, -0.0, 1.5, -123456.789, 1e300, -1e-300, 4.9406564584124654e-324, DBL_MAX, HUGE_VAL,
                     -HUGE_VAL}) {
        w.Write_Float(v);
    }
    // The 768-byte string holds every byte value three times, so zero bytes and high bytes pass
    // through the string scrambler and the four-byte length.
    std::string all_bytes;
    for (int i = 0; i < 256; ++i) {
        all_bytes.push_back(static_cast<char>(i));
    }
    // Lengths 255 and 256 straddle the switch from the one-byte length (tag 6) to the four-byte
    // length (tag 12).
    for (const std::string& s : {std::string(), std::string("Vessel"), std::string(255, 'x'),
                                 std::string(256, 'y'), all_bytes + all_bytes + all_bytes}) {
        w.Write_String(s);
    }
    w.Write_Vector(TVector{1.5f, -2.25f, 1e30f});
    w.Write_Matrix(Sample_Matrix());
    w.Write_Color(0);
    w.Write_Color(0xFFFFFF);
    w.Write_Color(0x123456);
    w.Write_3D_Color(0xFF654321u);
    w.Write_String_List({"alpha", "", std::string(300, 'z')});
    TWordList words;
    for (uint16_t v : {0, 1, 65535, 40000}) {
        words.Add(v);
    }
    w.Write_Word_List(words);
    TbyteList bytes;
    for (uint8_t v : {0, 255, 7}) {
        bytes.Add(v);
    }
    w.Write_Byte_List(bytes);
    TLongintList ints;
    for (int32_t v : {INT_MIN, -1, 0, INT_MAX}) {
        ints.Add(v);
    }
    w.Write_Integer_List(ints);
    TDWordList dwords;
    // 0x7FFFFFFF is the largest 32-bit list value the writer accepts; RangeErrorsStopTheWriter
    // shows 0x80000000 refused.
    for (uint32_t v : {0u, 0xFFFFFFu, 0x7FFFFFFFu}) {
        dwords.Add(v);
    }
    w.Write_DWord_List(dwords);
    w.Write_Version();
}

void Check_Everything(TSave_Reader& r) {
    EXPECT_TRUE(r.Read_Boolean());
    EXPECT_FALSE(r.Read_Boolean());
    for (int b : {0, 1, 127, 128, 200, 255}) {
        EXPECT_EQ(r.Read_Byte(), b);
    }
    for (int v : {0, 127, 128, 32767, 32768, 40000, 65535}) {
        EXPECT_EQ(r.Read_Word(), v);
    }
    for (int32_t v : {INT_MIN, -32769, -32768, -129, -128, -1, 0, 127, 128, 32767, 32768, INT_MAX}) {
        EXPECT_EQ(r.Read_Integer(), v);
    }
    for (double v : {0.0, -0.0, 1.5, -123456.789, 1e300, -1e-300, 4.9406564584124654e-324, DBL_MAX, HUGE_VAL,
                     -HUGE_VAL}) {
        double got = r.Read_Float();
        EXPECT_EQ(got, v);
        // Needed because EXPECT_EQ treats 0.0 and -0.0 as equal.
        EXPECT_EQ(std::signbit(got), std::signbit(v));
    }
    std::string all_bytes;
    for (int i = 0; i < 256; ++i) {
        all_bytes.push_back(static_cast<char>(i));
    }
    for (const std::string& s : {std::string(), std::string("Vessel"), std::string(255, 'x'),
                                 std::string(256, 'y'), all_bytes + all_bytes + all_bytes}) {
        EXPECT_EQ(r.Read_String(), s);
    }
    EXPECT_EQ(r.Read_Vector(), (TVector{1.5f, -2.25f, 1e30f}));
    EXPECT_EQ(r.Read_Matrix(), Sample_Matrix());
    EXPECT_EQ(r.Read_Color(), 0);
    EXPECT_EQ(r.Read_Color(), 0xFFFFFF);
    EXPECT_EQ(r.Read_Color(), 0x123456);
    EXPECT_EQ(r.Read_3D_Color(), 0x654321u) << "the top byte is not saved";
    // The list starts with an entry, so the check that follows proves Read_String_List replaces
    // the contents rather than appending to them.
    TString_List strings{"left over"};
    EXPECT_TRUE(r.Read_String_List(strings));
    EXPECT_EQ(strings, (TString_List{"alpha", "", std::string(300, 'z')}));
    TWordList words;
    // The pre-filled 99 must be gone; a count of 4 proves the list was cleared first. Lists are
    // 1-based, so Get(1) is the first value.
    words.Add(99);
    EXPECT_TRUE(r.Read_Word_List(words));
    ASSERT_EQ(words.Count(), 4);
    EXPECT_EQ(words.Get(1), 0);
    EXPECT_EQ(words.Get(2), 1);
    EXPECT_EQ(words.Get(3), 65535);
    EXPECT_EQ(words.Get(4), 40000);
    TbyteList bytes;
    EXPECT_TRUE(r.Read_Byte_List(bytes));
    ASSERT_EQ(bytes.Count(), 3);
    EXPECT_EQ(bytes.Get(2), 255);
    TLongintList ints;
    EXPECT_TRUE(r.Read_Integer_List(ints));
    ASSERT_EQ(ints.Count(), 4);
    EXPECT_EQ(ints.Get(1), INT_MIN);
    EXPECT_EQ(ints.Get(4), INT_MAX);
    TDWordList dwords;
    EXPECT_TRUE(r.Read_DWord_List(dwords));
    ASSERT_EQ(dwords.Count(), 3);
    EXPECT_EQ(dwords.Get(3), 0x7FFFFFFFu);
    EXPECT_EQ(r.Read_Version(), TSave_Version::Current());
    EXPECT_TRUE(r.Ok()) << r.Error();
    EXPECT_TRUE(r.At_End());
}

}  // namespace

// Every selector with tables, and some without, reads back every kind of value unchanged.
TEST(SaveStream, EveryKindRoundTripsUnderEverySelector) {
    // 11, -1 and 1000000 have no tables, so values are written plain, and the selector itself must
    // still read back exactly.
    for (int32_t selector : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 1000000}) {
        TSave_Writer w;
        w.Begin_Write_Stream(selector);
        Write_Everything(w);
        ASSERT_TRUE(w.Ok()) << w.Error();
        TSave_Reader r(w.Bytes());
        r.Begin_Read_Stream();
        EXPECT_EQ(r.Selector(), selector);
        SCOPED_TRACE("selector " + std::to_string(selector));
        Check_Everything(r);
    }
}

TEST(SaveStream, RandomSelectorIsOneToTenAndComesFromTheStreamsOwnGenerator) {
    // Drawn from its own generator every selector comes up.
    std::vector<int> seen(12, 0);
    for (int i = 0; i < 300; ++i) {
        TSave_Writer w;
        w.Begin_Write_Stream();
        // Begin_Write_Stream with no argument must pick a selector from 1 to 10, never 0.
        ASSERT_GE(w.Selector(), 1);
        ASSERT_LE(w.Selector(), 10);
        ++seen[static_cast<size_t>(w.Selector())];
    }
    for (int s = 1; s <= 10; ++s) {
        EXPECT_GT(seen[static_cast<size_t>(s)], 0) << s;
    }
    // Drawn from a given generator: the same seed gives the same selector.
    TRandom_Generator first(77), second(77);
    TSave_Writer a;
    a.Begin_Write_Stream(first);
    TSave_Writer b;
    b.Begin_Write_Stream(second);
    // Two generators seeded alike must give both writers the same selector.
    EXPECT_EQ(a.Selector(), b.Selector());
}

// Floats neither use nor move the counter: a stream of one float reads back under any selector, and
// a value after a float still unscrambles.
TEST(SaveStream, FloatsAreNotScrambled) {
    for (int32_t selector = 0; selector <= 10; ++selector) {
        TSave_Writer w;
        w.Begin_Write_Stream(selector);
        // A float sits between the header and the integer, so the integer only reads back if the
        // float left the counter where it was.
        w.Write_Float(-98.625);
        w.Write_Integer(31337);
        TSave_Reader r(w.Bytes());
        r.Begin_Read_Stream();
        EXPECT_EQ(r.Read_Float(), -98.625);
        EXPECT_EQ(r.Read_Integer(), 31337);
        EXPECT_TRUE(r.Ok());
    }
}

TEST(SaveStream, ReadFloatTakesAnIntegerTagAsItsValue) {
    // selector 1; 12345 = 3039 tag 3, plain; -7 tag 2; 100000 = 000186A0 tag 4.
    TSave_Reader r(Bytes({0x02, 0x01, 0x03, 0x39, 0x30, 0x02, 0xF9, 0x04, 0xA0, 0x86, 0x01, 0x00}));
    r.Begin_Read_Stream();
    EXPECT_EQ(r.Read_Float(), 12345.0);
    EXPECT_EQ(r.Read_Float(), -7.0);
    EXPECT_EQ(r.Read_Float(), 100000.0);
    EXPECT_TRUE(r.Ok()) << r.Error();
}

// The kinds must be read in the order written: word, "abc", integer read as word, integer, string
// fails on the string's tag.
TEST(SaveStream, ReadingOtherKindsThanWrittenFails) {
    // Selector 4 scrambles the values, so the tag mismatch is found even though the bytes are not
    // plain.
    TSave_Writer w;
    w.Begin_Write_Stream(4);
    w.Write_Word(17);
    w.Write_String("abc");
    w.Write_Integer(-40);
    TSave_Reader r(w.Bytes());
    r.Begin_Read_Stream();
    EXPECT_EQ(r.Read_Word(), 17);
    r.Read_Integer();
    EXPECT_TRUE(r.Failed());
    EXPECT_NE(r.Error().find("found tag 6"), std::string::npos) << r.Error();
}

// Out-of-range values, rather than a flaky partial file, fail the writer, and nothing after them
// is written.
TEST(SaveStream, RangeErrorsStopTheWriter) {
    struct Case {
        const char* name;
        std::function<void(TSave_Writer&)> write;
        const char* message;
    };
    const Case cases[] = {
        {"negative colour", [](TSave_Writer& w) { w.Write_Color(-1); }, "colour -1 is negative"},
        {"32-bit list value above 2147483647",
         [](TSave_Writer& w) {
             TDWordList list;
             list.Add(5);
             list.Add(0x80000000u);
             w.Write_DWord_List(list);
         },
         "32-bit list value 2147483648 is out of range"},
        {"string list longer than a word count",
         [](TSave_Writer& w) { w.Write_String_List(TString_List(65536)); }, "65536 strings"},
        {"string above the limit",
         [](TSave_Writer& w) { w.Write_String(std::string(kSave_String_Limit + 1, 'q')); }, "16777217 bytes"},
    };
    for (const Case& c : cases) {
        TSave_Writer w;
        w.Begin_Write_Stream(2);
        // The integer 5 makes before non-empty, so the checks below show that the bytes already
        // written are kept and only the failed value is dropped.
        w.Write_Integer(5);
        const std::string before = w.Bytes();
        // Each case fails in the middle of a value. Later Write_Integer and Write_String calls
        // must add nothing, because the writer stays failed.
        c.write(w);
        EXPECT_FALSE(w.Ok()) << c.name;
        EXPECT_NE(w.Error().find(c.message), std::string::npos) << c.name << ": " << w.Error();
        EXPECT_EQ(w.Bytes(), before) << c.name << ": the failed value wrote nothing";
        w.Write_Integer(9);
        w.Write_String("after");
        EXPECT_EQ(w.Bytes(), before) << c.name << ": later writes are ignored";
    }
}

// 65535 is the largest count that fits a word; 65536 strings fail in RangeErrorsStopTheWriter.
TEST(SaveStream, StringListOfExactly65535EntriesIsAllowed) {
    TSave_Writer w;
    w.Begin_Write_Stream(5);
    w.Write_String_List(TString_List(65535, "k"));
    ASSERT_TRUE(w.Ok()) << w.Error();
    TSave_Reader r(w.Bytes());
    r.Begin_Read_Stream();
    TString_List list;
    EXPECT_TRUE(r.Read_String_List(list));
    EXPECT_EQ(list.size(), 65535u);
    EXPECT_EQ(list.back(), "k");
}

class SaveStreamFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes apart. remove_all first clears anything
        // an earlier run left behind.
        dir_ = fs::temp_directory_path() / ("orvane-io-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(fs_util::Create_Folders(dir_));
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SaveStreamFiles, WritesAndReadsAFile) {
    TSave_Writer w;
    w.Begin_Write_Stream(6);
    Write_Everything(w);
    std::string error;
    ASSERT_TRUE(w.Save_To_File(dir_ / "0.map", &error)) << error;
    TSave_Reader r = TSave_Reader::From_File(dir_ / "0.map");
    ASSERT_TRUE(r.Ok()) << r.Error();
    r.Begin_Read_Stream();
    Check_Everything(r);
}

TEST_F(SaveStreamFiles, MissingFileFailsWithItsName) {
    TSave_Reader r = TSave_Reader::From_File(dir_ / "nothing.map");
    EXPECT_TRUE(r.Failed());
    EXPECT_NE(r.Error().find("nothing.map"), std::string::npos) << r.Error();
    r.Begin_Read_Stream();
    EXPECT_EQ(r.Read_Integer(), 0);
    EXPECT_EQ(r.Read_String(), "");
}

TEST_F(SaveStreamFiles, FailedWriterLeavesTheOldFileAlone) {
    // The writer fails at Write_Color(-5), so Save_To_File must report the file name and leave
    // "old bytes" as they were.
    ASSERT_TRUE(fs_util::Write_File(dir_ / "game.id", "old bytes"));
    TSave_Writer w;
    w.Begin_Write_Stream(1);
    w.Write_Color(-5);
    std::string error;
    EXPECT_FALSE(w.Save_To_File(dir_ / "game.id", &error));
    EXPECT_NE(error.find("game.id"), std::string::npos) << error;
    EXPECT_EQ(fs_util::Read_File(dir_ / "game.id").value(), "old bytes");
}

TEST_F(SaveStreamFiles, ErrorsNameTheFileAndTheByte) {
    // selector 1, then a string of length 9 with two bytes left.
    ASSERT_TRUE(fs_util::Write_File(dir_ / "3.map", Bytes({0x02, 0x01, 0x06, 0x09, 'a', 'b'})));
    TSave_Reader r = TSave_Reader::From_File(dir_ / "3.map");
    r.Begin_Read_Stream();
    r.Read_String();
    ASSERT_TRUE(r.Failed());
    EXPECT_NE(r.Error().find("3.map"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("at byte 2"), std::string::npos) << r.Error();
}

// ---------------------------------------------------------------------------------------------
// Damaged streams. Selector 11 has no tables, so the bytes below hold the values plainly.

namespace {

enum class Op {
    Begin,
    Boolean,
    Byte,
    Word,
    Integer,
    Float,
    String,
    Vector,
    Color,
    String_List,
    Word_List,
    Byte_List,
    Integer_List,
    DWord_List,
    Version,
};

// Each list case checks that a list read either succeeds or leaves the list empty, never
// half-filled.
void Run_Op(TSave_Reader& r, Op op) {
    switch (op) {
    case Op::Begin:
        r.Begin_Read_Stream();
        break;
    case Op::Boolean:
        r.Read_Boolean();
        break;
    case Op::Byte:
        r.Read_Byte();
        break;
    case Op::Word:
        r.Read_Word();
        break;
    case Op::Integer:
        r.Read_Integer();
        break;
    case Op::Float:
        r.Read_Float();
        break;
    case Op::String:
        r.Read_String();
        break;
    case Op::Vector:
        r.Read_Vector();
        break;
    case Op::Color:
        r.Read_Color();
        break;
    case Op::String_List: {
        TString_List l;
        r.Read_String_List(l);
        EXPECT_TRUE(l.empty() || r.Ok());
        break;
    }
    case Op::Word_List: {
        TWordList l;
        r.Read_Word_List(l);
        EXPECT_TRUE(l.Count() == 0 || r.Ok());
        break;
    }
    case Op::Byte_List: {
        TbyteList l;
        r.Read_Byte_List(l);
        EXPECT_TRUE(l.Count() == 0 || r.Ok());
        break;
    }
    case Op::Integer_List: {
        TLongintList l;
        r.Read_Integer_List(l);
        EXPECT_TRUE(l.Count() == 0 || r.Ok());
        break;
    }
    case Op::DWord_List: {
        TDWordList l;
        r.Read_DWord_List(l);
        EXPECT_TRUE(l.Count() == 0 || r.Ok());
        break;
    }
    case Op::Version:
        r.Read_Version();
        break;
    }
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    Op op;  // read after Begin_Read_Stream (Op::Begin: only the selector is read)
    const char* message;
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kSel = Bytes({0x02, 0x0B});  // selector 11

// The counts are traced from the bytes: 03 F9 7F is 0x7FF9 = 32761, 04 F1 FF 00 00 is 0xFFF1 =
// 65521, and 03 FD 3F is 0x3FFD = 16381. Tag 2 and tag 3 are signed, so 02 FF reads as -1 and 03
// 00 80 reads as -32768.
const DamagedCase kDamaged[] = {
    {"empty file", "", Op::Begin, "the stream ends where the stream selector was expected"},
    {"selector cut short", Bytes({0x03, 0x01}), Op::Begin, "the stream ends inside a value"},
    {"selector is not an integer", Bytes({0x06, 0x00}), Op::Begin, "found tag 6"},
    {"nothing after the selector", kSel, Op::Integer, "the stream ends where an integer was expected"},
    {"integer cut short", kSel + Bytes({0x04, 0x01, 0x02}), Op::Integer, "the stream ends inside a value"},
    {"unknown tag", kSel + Bytes({0x07}), Op::Integer, "found tag 7"},
    {"boolean tag holding an integer", kSel + Bytes({0x02, 0x01}), Op::Boolean,
     "expected a boolean (tag 8 or 9) but found tag 2"},
    {"boolean tag holding a string", kSel + Bytes({0x06, 0x00}), Op::Boolean, "found tag 6"},
    {"byte above 255", kSel + Bytes({0x03, 0x00, 0x01}), Op::Byte, "byte value 256 is outside 0 to 255"},
    {"negative byte", kSel + Bytes({0x02, 0xFF}), Op::Byte, "byte value -1 is outside 0 to 255"},
    {"word above 65535", kSel + Bytes({0x04, 0x00, 0x00, 0x01, 0x00}), Op::Word,
     "word value 65536 is outside 0 to 65535"},
    {"negative word", kSel + Bytes({0x03, 0x00, 0x80}), Op::Word, "word value -32768 is outside"},
    {"float tag for an integer", kSel + Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), Op::Integer,
     "found tag 5"},
    {"float cut short", kSel + Bytes({0x05, 0, 0, 0}), Op::Float, "the stream ends inside a value"},
    {"string where a float belongs", kSel + Bytes({0x06, 0x00}), Op::Float, "expected a float"},
    {"boolean where a string belongs", kSel + Bytes({0x09}), Op::String, "expected a string (tag 6 or 12)"},
    {"short string longer than the file", kSel + Bytes({0x06, 0x05, 'a', 'b'}), Op::String,
     "string length 5 is more than the 2 bytes left"},
    {"long string length cut short", kSel + Bytes({0x0C, 0x00, 0x01}), Op::String, "ends inside a value"},
    {"long string longer than the file", kSel + Bytes({0x0C, 0x00, 0x00, 0x00, 0x01, 'x'}), Op::String,
     "string length 16777216 is more than the 1 bytes left"},
    {"long string above the limit", kSel + Bytes({0x0C, 0x01, 0x00, 0x00, 0x01}), Op::String,
     "string length 16777217 is above the limit"},
    {"long string length of 4 GiB", kSel + Bytes({0x0C, 0xFF, 0xFF, 0xFF, 0xFF}), Op::String,
     "string length 4294967295 is above the limit"},
    {"vector cut after two floats", kSel + Bytes({0x02, 0x01, 0x02, 0x02}), Op::Vector,
     "the stream ends where a float was expected"},
    {"colour with a byte out of range", kSel + Bytes({0x02, 0x01, 0x03, 0x2C, 0x01, 0x02, 0x00}), Op::Color,
     "byte value 300"},
    {"string list with fewer strings than its count", kSel + Bytes({0x02, 0x03, 0x06, 0x01, 'a'}),
     Op::String_List, "the stream ends where a string was expected"},
    {"word list count above 32760", kSel + Bytes({0x03, 0xF9, 0x7F}), Op::Word_List,
     "word list count 32761 is above the list's limit of 32760"},
    {"byte list count above 65520", kSel + Bytes({0x04, 0xF1, 0xFF, 0x00, 0x00}), Op::Byte_List,
     "byte list count 65521 is above the list's limit of 65520"},
    {"integer list count above 16380", kSel + Bytes({0x03, 0xFD, 0x3F}), Op::Integer_List,
     "integer list count 16381 is above the list's limit of 16380"},
    {"32-bit list count above 16380", kSel + Bytes({0x03, 0xFD, 0x3F}), Op::DWord_List,
     "32-bit list count 16381 is above the list's limit of 16380"},
    {"32-bit list with a negative value", kSel + Bytes({0x02, 0x02, 0x02, 0x05, 0x02, 0xFF}), Op::DWord_List,
     "32-bit list value -1 is negative"},
    {"word list shorter than its count", kSel + Bytes({0x03, 0x00, 0x10, 0x02, 0x01}), Op::Word_List,
     "the stream ends where a word was expected"},
    {"list count that is not a word", kSel + Bytes({0x02, 0xF0}), Op::Integer_List,
     "word value -16 is outside"},
    {"version that is not a version", kSel + Bytes({0x06, 0x03, 'a', 'b', 'c'}), Op::Version,
     "\"abc\" is not a version"},
};

class DamagedStreams : public ::testing::TestWithParam<DamagedCase> {};

}  // namespace

TEST_P(DamagedStreams, FailWithAClearErrorAndStayFailed) {
    const DamagedCase& c = GetParam();
    // The second argument names the source, and every error below must contain that name.
    TSave_Reader r(c.bytes, "damaged.sav");
    r.Begin_Read_Stream();
    // For Op::Begin the damage is in the selector itself, so the reader is already failed and no
    // further read is run.
    if (c.op != Op::Begin) {
        ASSERT_TRUE(r.Ok()) << c.name << ": " << r.Error();
        Run_Op(r, c.op);
    }
    ASSERT_TRUE(r.Failed()) << c.name;
    EXPECT_NE(r.Error().find(c.message), std::string::npos) << c.name << ": " << r.Error();
    EXPECT_NE(r.Error().find("damaged.sav"), std::string::npos) << r.Error();
    const std::string first = r.Error();
    // Every later read returns its default and the first error is kept.
    EXPECT_FALSE(r.Read_Boolean());
    EXPECT_EQ(r.Read_Byte(), 0);
    EXPECT_EQ(r.Read_Word(), 0);
    EXPECT_EQ(r.Read_Integer(), 0);
    EXPECT_EQ(r.Read_Float(), 0.0);
    EXPECT_EQ(r.Read_String(), "");
    EXPECT_EQ(r.Read_Vector(), TVector{});
    EXPECT_EQ(r.Read_Matrix(), Matrix_Identity());
    EXPECT_EQ(r.Read_Color(), 0);
    EXPECT_EQ(r.Read_3D_Color(), 0u);
    TWordList words;
    // The list is filled before the call so the test can show that a failed reader still empties
    // it.
    words.Add(3);
    EXPECT_FALSE(r.Read_Word_List(words));
    EXPECT_EQ(words.Count(), 0);
    // A second Fail must not replace the message the first failure set.
    r.Fail("a later reason");
    EXPECT_EQ(r.Error(), first);
}
INSTANTIATE_TEST_SUITE_P(SaveStream, DamagedStreams, ::testing::ValuesIn(kDamaged), Row_Name());

// Every prefix of a good stream fails cleanly when read as the full record, and every single-byte
// change either reads or fails cleanly: no crash, no read past the end (the sanitizers watch).
TEST(SaveStream, EveryTruncationAndByteFlipFailsCleanly) {
    TSave_Writer w;
    w.Begin_Write_Stream(7);
    Write_Everything(w);
    const std::string good = w.Bytes();
    // read_all reads back in Write_Everything's order and counts: 6 bytes, 7 words, 12 integers,
    // 10 floats, 5 strings and 3 colours.
    auto read_all = [](TSave_Reader& r) {
        r.Begin_Read_Stream();
        for (Op op : {Op::Boolean, Op::Boolean}) {
            Run_Op(r, op);
        }
        for (int i = 0; i < 6; ++i) {
            r.Read_Byte();
        }
        for (int i = 0; i < 7; ++i) {
            r.Read_Word();
        }
        for (int i = 0; i < 12; ++i) {
            r.Read_Integer();
        }
        for (int i = 0; i < 10; ++i) {
            r.Read_Float();
        }
        for (int i = 0; i < 5; ++i) {
            r.Read_String();
        }
        r.Read_Vector();
        r.Read_Matrix();
        for (int i = 0; i < 3; ++i) {
            r.Read_Color();
        }
        r.Read_3D_Color();
        for (Op op :
             {Op::String_List, Op::Word_List, Op::Byte_List, Op::Integer_List, Op::DWord_List, Op::Version}) {
            Run_Op(r, op);
        }
    };
    {
        TSave_Reader r(good);
        read_all(r);
        ASSERT_TRUE(r.Ok()) << r.Error();
    }
    // The prefixes are 0, 7, 14 and so on bytes, each shorter than the full stream, so every one
    // must end up failed.
    for (size_t length = 0; length < good.size(); length += 7) {
        TSave_Reader r(good.substr(0, length));
        read_all(r);
        EXPECT_TRUE(r.Failed()) << "prefix of " << length << " bytes";
    }
    for (size_t i = 0; i < good.size(); i += 5) {
        std::string bad = good;
        // XOR with 0x5A changes every fifth byte. A changed byte may still read as valid data, so
        // the test only checks that the position never passes the end.
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        TSave_Reader r(bad);
        read_all(r);
        EXPECT_LE(r.Position(), bad.size());
    }
}

// ---------------------------------------------------------------------------------------------
// Versions

TEST(SaveVersion, ParsesAndComparesAsNumbers) {
    ASSERT_TRUE(TSave_Version::Parse("1.08").has_value());
    // The minor part is read as a number, so "1.08" gives minor 8.
    EXPECT_EQ(*TSave_Version::Parse("1.08"), (TSave_Version{1, 8}));
    EXPECT_EQ(*TSave_Version::Parse("2"), (TSave_Version{2, 0}));
    // As text "1.9" sorts after "1.10"; as numbers it is older.
    EXPECT_LT(*TSave_Version::Parse("1.9"), *TSave_Version::Parse("1.10"));
    EXPECT_LT(*TSave_Version::Parse("1.99"), *TSave_Version::Parse("2.0"));
    EXPECT_EQ(*TSave_Version::Parse("1.02"), *TSave_Version::Parse("1.2"));
    for (const char* bad :
         {"", "1.", ".5", "1.0a", "-1.0", " 1.08", "1.08 ", "1.2.3", "abc", "1,08", "1234567890.1"}) {
        // The test expects Parse to reject leading or trailing spaces, a sign, a third part, a
        // comma, a missing side and any letter.
        EXPECT_FALSE(TSave_Version::Parse(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(SaveVersion, AtLeastAndAtMostMatchTheOlderFileRules) {
    // Current() is 1.08, as the Text check and ReadVersionReturnsTheWrittenVersion both show.
    TSave_Version v102{1, 2}, v103{1, 3}, v104{1, 4}, v108 = TSave_Version::Current();
    EXPECT_TRUE(v102.At_Most(1, 2));
    EXPECT_FALSE(v103.At_Most(1, 2));
    EXPECT_FALSE(v103.At_Least(1, 4));
    EXPECT_TRUE(v104.At_Least(1, 4));
    EXPECT_TRUE(v108.At_Least(1, 4));
    EXPECT_TRUE((TSave_Version{1, 10}).At_Least(1, 9));
    EXPECT_TRUE((TSave_Version{2, 0}).At_Least(1, 99));
    // Text always writes the minor part with two digits, so 3.0 becomes "3.00".
    EXPECT_EQ(v108.Text(), "1.08");
    EXPECT_EQ((TSave_Version{1, 10}).Text(), "1.10");
    EXPECT_EQ((TSave_Version{3, 0}).Text(), "3.00");
}

TEST(SaveVersion, ReadVersionReturnsTheWrittenVersion) {
    TSave_Writer w;
    w.Begin_Write_Stream(8);
    // A plain string "1.03" reads back through Read_Version, so a version is stored as its text.
    w.Write_String("1.03");
    w.Write_Version();
    TSave_Reader r(w.Bytes());
    r.Begin_Read_Stream();
    EXPECT_EQ(r.Read_Version(), (TSave_Version{1, 3}));
    EXPECT_EQ(r.Read_Version(), (TSave_Version{1, 8}));
    EXPECT_TRUE(r.Ok()) << r.Error();
}

// ---------------------------------------------------------------------------------------------
// Narrowing floats for 32-bit fields

TEST(SaveStream, ReadVectorClampsToTheFloatRange) {
    TSave_Writer w;
    w.Begin_Write_Stream(2);
    w.Write_Float(1e300);
    w.Write_Float(-HUGE_VAL);
    w.Write_Float(std::nan(""));
    TSave_Reader r(w.Bytes());
    r.Begin_Read_Stream();
    TVector v = r.Read_Vector();
    EXPECT_TRUE(r.Ok());
    // A double beyond float range clamps to the largest finite float rather than becoming
    // infinity, and -HUGE_VAL clamps to -FLT_MAX.
    EXPECT_EQ(v.x, FLT_MAX);
    EXPECT_EQ(v.y, -FLT_MAX);
    EXPECT_EQ(v.z, 0.0f) << "NaN never reaches a position";
    EXPECT_EQ(Clamp_To_Single(0.5), 0.5f);
    // -3.0e38 is inside float range, so it is narrowed and not clamped.
    EXPECT_EQ(Clamp_To_Single(-3.0e38), -3.0e38f);
}

// ---------------------------------------------------------------------------------------------
// Copy helpers

TEST(SaveStream, CopyHelpersReplaceTheDestination) {
    TWordList a, b;
    a.Add(4);
    a.Add(5);
    b.Add(9);
    Copy_Word_List(a, b);
    EXPECT_EQ(a, b);
    // Copying a list onto itself must keep both of its entries.
    Copy_Word_List(b, b);
    EXPECT_EQ(b.Count(), 2);
    TbyteList c, d;
    c.Add(1);
    // d starts empty and c has one entry, so this case covers copying into an empty destination.
    Copy_Byte_List(c, d);
    EXPECT_EQ(c, d);
    TLongintList e, f;
    e.Add(-1);
    f.Add(3);
    f.Add(4);
    Copy_Integer_List(e, f);
    EXPECT_EQ(e, f);
    TDWordList g, h;
    g.Add(0xFFFFFFFFu);
    Copy_DWord_List(g, h);
    EXPECT_EQ(g, h);
    TString_List s{"x", "y"}, t{"old"};
    Copy_String_List(s, t);
    EXPECT_EQ(s, t);
}
