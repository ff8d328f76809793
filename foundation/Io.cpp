/*
 * Encodes and decodes a tagged binary save stream, where each value is one tag byte followed by a
 * little-endian payload. Integers take the smallest of 1, 2 or 4 bytes, floats are stored as
 * 80-bit extended numbers, and strings carry a 1- or 4-byte length. TSave_Writer appends to a byte
 * buffer and TSave_Reader walks a position through one, and both pass booleans, integers and
 * string bytes through a scrambler set up from a selector that is stored first. Reads must
 * therefore mirror the writes in kind and order. Errors stick: only the first is kept, later calls
 * do nothing or return zero-like defaults, and Save_To_File refuses to write.
 */
#include "foundation/Io.h"

#include "platform/FileSystem.h"
#include "platform/Random.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// These numbers are the tag bytes stored in the stream and checked when reading, so changing any
// of them stops existing saves from reading back.
enum : uint8_t {
    kTag_Int8 = 2,
    kTag_Int16 = 3,
    kTag_Int32 = 4,
    kTag_Extended = 5,
    kTag_String = 6,
    kTag_False = 8,
    kTag_True = 9,
    kTag_Long_String = 12,
};

// Also serves as the extended format's explicit integer bit, the top bit of its 64-bit
// significand.
constexpr uint64_t kSign_Bit = uint64_t{1} << 63;
constexpr uint64_t kFraction_Mask = (uint64_t{1} << 52) - 1;

// Builds the value from byte 7 down to byte 0, so byte 0 ends up least significant whatever the
// host's byte order.
uint64_t Load_Le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// Rounds kept + rest / (2 * half) to the nearest integer, ties to even.
uint64_t Round_Half_Even(uint64_t kept, uint64_t rest, uint64_t half) {
    // With half = 0x400: kept 5 and rest 0x400 is a tie with odd kept, giving 6; kept 4 with the
    // same rest stays 4; any rest above 0x400 rounds up.
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        return kept + 1;
    }
    return kept;
}

std::string Tag_Text(uint8_t tag) {
    return "tag " + std::to_string(tag);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Version

std::optional<TSave_Version> TSave_Version::Parse(std::string_view text) {
    // Only plain decimal digits are accepted, so a sign, a space or an empty part makes the whole
    // version fail.
    auto parse_number = [](std::string_view digits) -> std::optional<int32_t> {
        // Nine digits keep the number inside 32 bits.
        if (digits.empty() || digits.size() > 9) {
            return std::nullopt;
        }
        int32_t value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    };
    // "12.05" gives {12, 5}, "3" gives {3, 0}, and "3." fails because the minor part is empty.
    // "12.5" also gives {12, 5}, because leading zeros carry no weight.
    size_t dot = text.find('.');
    auto major_number = parse_number(text.substr(0, dot));
    if (!major_number) {
        return std::nullopt;
    }
    if (dot == std::string_view::npos) {
        return TSave_Version{*major_number, 0};
    }
    auto minor_number = parse_number(text.substr(dot + 1));
    if (!minor_number) {
        return std::nullopt;
    }
    return TSave_Version{*major_number, *minor_number};
}

std::string TSave_Version::Text() const {
    std::string text = std::to_string(major);
    text += '.';
    // Minors 0 to 9 get a leading zero, so {12, 5} prints as "12.05".
    if (minor >= 0 && minor < 10) {
        text += '0';
    }
    text += std::to_string(minor);
    return text;
}

// ---------------------------------------------------------------------------------------------
// 80-bit extended floats

void Double_To_Extended(double value, uint8_t out[10]) {
    // The double's 11-bit exponent (bias 1023) and 52-bit fraction are re-expressed with a 15-bit
    // exponent (bias 16383) and a 64-bit significand whose top bit is stored explicitly.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint16_t sign = (bits & kSign_Bit) != 0 ? 0x8000 : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & kFraction_Mask;
    uint16_t extended_exponent = 0;
    uint64_t significand = 0;
    if (exponent == 0x7FF) {
        extended_exponent = 0x7FFF;
        // Infinity has only the integer bit; a NaN keeps its payload and is made quiet.
        significand = fraction == 0 ? kSign_Bit : (0xC000000000000000ULL | (fraction << 11));
    } else if (exponent == 0) {
        // Zero keeps exponent 0 and significand 0, so only the sign survives.
        if (fraction != 0) {
            // A subnormal double is fraction * 2^-1074; the extended format holds it normalised.
            int shift = std::countl_zero(fraction);
            significand = fraction << shift;
            extended_exponent = static_cast<uint16_t>(16383 + 63 - 1074 - shift);
        }
    } else {
        // For example, 1.0 has exponent 1023, which becomes 16383 with significand 2^63. The
        // fraction moves up 11 bits to sit just under the integer bit.
        extended_exponent = static_cast<uint16_t>(exponent - 1023 + 16383);
        significand = kSign_Bit | (fraction << 11);
    }
    // Bytes 0 to 7 hold the significand little-endian; bytes 8 and 9 hold the sign and the
    // exponent.
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<uint8_t>(significand >> (8 * i));
    }
    const uint16_t top = static_cast<uint16_t>(sign | extended_exponent);
    out[8] = static_cast<uint8_t>(top & 0xFF);
    out[9] = static_cast<uint8_t>(top >> 8);
}

double Extended_To_Double(const uint8_t in[10]) {
    uint64_t significand = Load_Le64(in);
    const uint16_t top = static_cast<uint16_t>(in[8] | (in[9] << 8));
    const uint64_t sign = (top & 0x8000) != 0 ? kSign_Bit : 0;
    const int exponent = top & 0x7FFF;
    const uint64_t infinity_bits = uint64_t{0x7FF} << 52;
    if (exponent == 0x7FFF) {
        // Only the integer bit (or nothing) set: infinity; anything below it: NaN.
        if ((significand << 1) == 0) {
            return std::bit_cast<double>(sign | infinity_bits);
        }
        // Shifting right by 11 lines the extended fraction up with the double's; the mask drops
        // the integer bit and the old quiet bit, and the quiet bit is then forced on.
        uint64_t payload = (significand >> 11) & ((uint64_t{1} << 51) - 1);
        return std::bit_cast<double>(sign | infinity_bits | (uint64_t{1} << 51) | payload);
    }
    // A zero significand reads as a signed zero whatever the exponent.
    if (significand == 0) {
        return std::bit_cast<double>(sign);
    }
    // value = significand * 2^power; exponent 0 (denormal) scales like exponent 1. The integer bit is
    // not trusted: the significand is normalised here, so an unnormal still reads as its value.
    int64_t power = static_cast<int64_t>(exponent == 0 ? 1 : exponent) - 16383 - 63;
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    power -= shift;
    // After the shift the top bit is set, so the significand lies in [2^63, 2^64) and the value is
    // 1.f times 2^(power + 63).
    int64_t unbiased = power + 63;  // value = 1.f * 2^unbiased
    // Anything too large for a double becomes infinity with the stored sign.
    if (unbiased > 1023) {
        return std::bit_cast<double>(sign | infinity_bits);
    }
    uint64_t bits = 0;
    if (unbiased >= -1022) {
        // Keeps the top 53 bits and rounds on the 11 dropped bits, with 0x400 as the halfway
        // point.
        uint64_t kept = Round_Half_Even(significand >> 11, significand & 0x7FF, 0x400);
        // If all 53 kept bits are ones and the value rounds up, kept reaches 2^53; halving it and
        // raising the exponent keeps the value, and that step can itself overflow to infinity.
        if (kept == (uint64_t{1} << 53)) {
            kept >>= 1;
            ++unbiased;
            if (unbiased > 1023) {
                return std::bit_cast<double>(sign | infinity_bits);
            }
        }
        // The mask removes the implicit leading bit, which a double does not store.
        bits = sign | (static_cast<uint64_t>(unbiased + 1023) << 52) | (kept & kFraction_Mask);
    } else {
        // Subnormal result, counted in units of 2^-1074 and rounded once. Rounding up to 2^52 units
        // gives exactly the smallest normal number's bits.
        const int64_t units_shift = -1074 - power;  // at least 12 here
        uint64_t kept = 0;
        // Beyond a shift of 64 the value is under half a unit and kept stays 0, a signed zero.
        if (units_shift < 64) {
            kept =
                Round_Half_Even(significand >> units_shift, significand & ((uint64_t{1} << units_shift) - 1),
                                uint64_t{1} << (units_shift - 1));
        } else if (units_shift == 64) {
            // Shifting a 64-bit value by 64 is undefined, so this case is spelled out. The value
            // is significand / 2^64 units, between one half and one, and an exact half rounds to
            // the even 0.
            kept = Round_Half_Even(0, significand, kSign_Bit);
        }
        bits = sign | kept;
    }
    return std::bit_cast<double>(bits);
}

// NaN becomes 0, and values beyond float range, infinities included, are clamped to plus or minus
// FLT_MAX rather than turned into infinity.
float Clamp_To_Single(double value) {
    if (std::isnan(value)) {
        return 0.0f;
    }
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// ---------------------------------------------------------------------------------------------
// Writer

void TSave_Writer::Begin_Write_Stream() {
    std::random_device seed;
    // Two draws from the device form the 64-bit seed, one in the high half and one in the low
    // half.
    TRandom_Generator random((static_cast<uint64_t>(seed()) << 32u) | seed());
    Begin_Write_Stream(random);
}

void TSave_Writer::Begin_Write_Stream(TRandom_Generator& random) {
    // The selector is 1 plus a value drawn from Next_Below(10).
    Begin_Write_Stream(1 + static_cast<int32_t>(random.Next_Below(10)));
}

void TSave_Writer::Begin_Write_Stream(int32_t selector) {
    if (!Ok()) {
        return;
    }
    // The selector is stored with Put_Integer, so it bypasses the scrambler and is written before
    // Begin. Begin_Read_Stream reads it back the same unscrambled way.
    Put_Integer(selector);
    scrambler_.Begin(selector);
}

void TSave_Writer::Fail(const std::string& problem) {
    // Only the first problem is kept, so the message names the original cause.
    if (error_.empty()) {
        error_ = "Cannot write the save stream: " + problem;
    }
}

void TSave_Writer::Put_Integer(int32_t value) {
    // For example, -1 is stored as tag 2 and 0xFF, and 200 as tag 3, 0xC8, 0x00.
    if (value >= -128 && value <= 127) {
        bytes_.push_back(static_cast<char>(kTag_Int8));
        bytes_.push_back(static_cast<char>(static_cast<uint8_t>(value)));
    } else if (value >= -32768 && value <= 32767) {
        const uint16_t v = static_cast<uint16_t>(value);
        const char out[3] = {static_cast<char>(kTag_Int16), static_cast<char>(v & 0xFF),
                             static_cast<char>(v >> 8)};
        bytes_.append(out, 3);
    } else {
        const uint32_t v = static_cast<uint32_t>(value);
        const char out[5] = {static_cast<char>(kTag_Int32), static_cast<char>(v & 0xFF),
                             static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
                             static_cast<char>(v >> 24)};
        bytes_.append(out, 5);
    }
}

// Does not check Ok(), so callers must do it first. A length of 255 still takes the short form,
// while 256 takes tag 12 with a 4-byte length.
void TSave_Writer::Put_String(const char* data, size_t length) {
    if (length < 256) {
        bytes_.push_back(static_cast<char>(kTag_String));
        bytes_.push_back(static_cast<char>(static_cast<uint8_t>(length)));
    } else {
        const uint32_t v = static_cast<uint32_t>(length);
        const char out[5] = {static_cast<char>(kTag_Long_String), static_cast<char>(v & 0xFF),
                             static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
                             static_cast<char>(v >> 24)};
        bytes_.append(out, 5);
    }
    bytes_.append(data, length);
}

void TSave_Writer::Write_Boolean(bool value) {
    if (!Ok()) {
        return;
    }
    // The tag itself carries the scrambled value; a boolean has no payload byte.
    bytes_.push_back(static_cast<char>(scrambler_.Scramble_Boolean(value) ? kTag_True : kTag_False));
}

void TSave_Writer::Write_Byte(uint8_t value) {
    if (!Ok()) {
        return;
    }
    Put_Integer(scrambler_.Scramble_Byte(value));
}

void TSave_Writer::Write_Word(uint16_t value) {
    if (!Ok()) {
        return;
    }
    Put_Integer(scrambler_.Scramble_Word(value));
}

void TSave_Writer::Write_Integer(int32_t value) {
    if (!Ok()) {
        return;
    }
    Put_Integer(scrambler_.Scramble_Integer(value));
}

void TSave_Writer::Write_Float(double value) {
    if (!Ok()) {
        return;
    }
    // Floats skip the scrambler: one tag byte plus the 10 extended bytes.
    uint8_t out[11];
    out[0] = kTag_Extended;
    Double_To_Extended(value, out + 1);
    bytes_.append(reinterpret_cast<const char*>(out), sizeof out);
}

void TSave_Writer::Write_String(std::string_view text) {
    if (!Ok()) {
        return;
    }
    // The limit is checked before anything is appended, so a rejected string leaves the buffer
    // unchanged.
    if (text.size() > kSave_String_Limit) {
        Fail("a string of " + std::to_string(text.size()) + " bytes is longer than the " +
             std::to_string(kSave_String_Limit) + " a save can hold");
        return;
    }
    // The scrambled characters go straight into the buffer after the length.
    const size_t start = bytes_.size() + (text.size() < 256 ? 2 : 5);
    Put_String(text.data(), text.size());
    scrambler_.Scramble_Text(bytes_.data() + start, text.size());
}

void TSave_Writer::Write_Vector(const TVector& v) {
    Write_Float(v.x);
    Write_Float(v.y);
    Write_Float(v.z);
}

void TSave_Writer::Write_Matrix(const TMatrix& m) {
    // Each float element is widened to double and stored as an extended number.
    for (float value : m.m) {
        Write_Float(value);
    }
}

void TSave_Writer::Write_Color(int32_t color) {
    if (!Ok()) {
        return;
    }
    // Only the low three bytes are stored, lowest first; Read_Color rebuilds them in the same
    // order.
    if (color < 0) {
        Fail("colour " + std::to_string(color) + " is negative");
        return;
    }
    Write_Byte(static_cast<uint8_t>(color & 0xFF));
    Write_Byte(static_cast<uint8_t>((color >> 8) & 0xFF));
    Write_Byte(static_cast<uint8_t>((color >> 16) & 0xFF));
}

void TSave_Writer::Write_3D_Color(uint32_t color) {
    // The bytes are stored high first, the reverse of Write_Color, and Read_3D_Color undoes that
    // order.
    Write_Byte(static_cast<uint8_t>((color >> 16) & 0xFF));
    Write_Byte(static_cast<uint8_t>((color >> 8) & 0xFF));
    Write_Byte(static_cast<uint8_t>(color & 0xFF));
}

void TSave_Writer::Write_String_List(const TString_List& list) {
    if (!Ok()) {
        return;
    }
    // The count is stored as a word, so 65535 is the largest that fits.
    if (list.size() > 65535) {
        Fail("a list of " + std::to_string(list.size()) +
             " strings is longer than the 65535 a save can hold");
        return;
    }
    Write_Word(static_cast<uint16_t>(list.size()));
    for (const std::string& text : list) {
        Write_String(text);
    }
}

void TSave_Writer::Write_Count(size_t count, std::string_view what) {
    if (count > 65535) {
        Fail("a list of " + std::to_string(count) + " " + std::string(what) +
             " is longer than the 65535 a save can hold");
        return;
    }
    Write_Word(static_cast<uint16_t>(count));
}

void TSave_Writer::Write_Word_List(const TWordList& list) {
    // The count word comes first, as Read_Number_List expects, followed by the values.
    Write_Word(static_cast<uint16_t>(list.Count()));
    for (uint16_t value : list) {
        Write_Word(value);
    }
}

void TSave_Writer::Write_Byte_List(const TbyteList& list) {
    Write_Word(static_cast<uint16_t>(list.Count()));
    for (uint8_t value : list) {
        Write_Byte(value);
    }
}

void TSave_Writer::Write_Integer_List(const TLongintList& list) {
    Write_Word(static_cast<uint16_t>(list.Count()));
    for (int32_t value : list) {
        Write_Integer(value);
    }
}

void TSave_Writer::Write_DWord_List(const TDWordList& list) {
    if (!Ok()) {
        return;
    }
    // The values are saved as signed integers: above 2147483647 they would read back negative.
    for (uint32_t value : list) {
        // Every value is checked before the count is written, so a rejected list adds nothing to
        // the buffer.
        if (value > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
            Fail("32-bit list value " + std::to_string(value) + " is out of range");
            return;
        }
    }
    Write_Word(static_cast<uint16_t>(list.Count()));
    for (uint32_t value : list) {
        Write_Integer(static_cast<int32_t>(value));
    }
}

bool TSave_Writer::Save_To_File(const std::filesystem::path& path, std::string* error) const {
    // On error, the first problem is reported together with the path, and no file is touched.
    if (!Ok()) {
        if (error) {
            *error = error_ + " (\"" + path.string() + "\" was not written)";
        }
        return false;
    }
    return fs_util::Replace_File_Atomic(path, bytes_, error);
}

// ---------------------------------------------------------------------------------------------
// Reader

TSave_Reader::TSave_Reader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

TSave_Reader TSave_Reader::From_File(const std::filesystem::path& path) {
    std::string error;
    std::optional<std::string> bytes = fs_util::Read_File(path, &error, kSave_File_Limit);
    if (!bytes) {
        // A failed read still returns a reader, empty but carrying the error, so callers can test
        // Ok() in every case.
        TSave_Reader reader(std::string{}, path.string());
        reader.error_ = error;
        return reader;
    }
    return TSave_Reader(std::move(*bytes), path.string());
}

void TSave_Reader::Fail(const std::string& problem) {
    if (!error_.empty()) {
        return;
    }
    std::string where = name_.empty() ? "Save stream" : "Save file \"" + name_ + "\"";
    // Error offsets come from value_start_, which points at the tag byte of the value that failed.
    error_ = where + ": " + problem + " (at byte " + std::to_string(value_start_) + ")";
}

bool TSave_Reader::Take(void* out, size_t count) {
    if (count > Remaining()) {
        Fail("the stream ends inside a value");
        // Moving to the end makes every later read see the end of the stream as well.
        position_ = bytes_.size();
        return false;
    }
    std::memcpy(out, bytes_.data() + position_, count);
    position_ += count;
    return true;
}

std::optional<uint8_t> TSave_Reader::Take_Tag(const char* expected) {
    if (!Ok()) {
        return std::nullopt;
    }
    // Recorded before the tag is consumed, so an error points at the start of this value.
    value_start_ = position_;
    if (At_End()) {
        Fail(std::string("the stream ends where ") + expected + " was expected");
        return std::nullopt;
    }
    return static_cast<uint8_t>(bytes_[position_++]);
}

std::optional<int32_t> TSave_Reader::Take_Plain_Integer(uint8_t tag) {
    uint8_t b[4];
    switch (tag) {
    case kTag_Int8:
        if (!Take(b, 1)) {
            return std::nullopt;
        }
        // Each width is sign-extended: 0xFF reads as -1, and 0x00 0x80 as -32768.
        return static_cast<int32_t>(static_cast<int8_t>(b[0]));
    case kTag_Int16:
        if (!Take(b, 2)) {
            return std::nullopt;
        }
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8))));
    case kTag_Int32:
        if (!Take(b, 4)) {
            return std::nullopt;
        }
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                    (static_cast<uint32_t>(b[2]) << 16) |
                                    (static_cast<uint32_t>(b[3]) << 24));
    default:
        // Reports no error itself; callers only pass it integer tags.
        return std::nullopt;
    }
}

std::optional<int32_t> TSave_Reader::Take_Integer(const char* expected) {
    std::optional<uint8_t> tag = Take_Tag(expected);
    if (!tag) {
        return std::nullopt;
    }
    if (*tag != kTag_Int8 && *tag != kTag_Int16 && *tag != kTag_Int32) {
        Fail(std::string("expected ") + expected + " (an integer, tag 2, 3 or 4) but found " +
             Tag_Text(*tag));
        return std::nullopt;
    }
    return Take_Plain_Integer(*tag);
}

void TSave_Reader::Begin_Read_Stream() {
    std::optional<int32_t> selector = Take_Integer("the stream selector");
    // If the selector cannot be read, the scrambler is never begun, but the error is already set.
    if (selector) {
        scrambler_.Begin(*selector);
    }
}

bool TSave_Reader::Read_Boolean() {
    std::optional<uint8_t> tag = Take_Tag("a boolean");
    if (!tag) {
        return false;
    }
    // Any other tag means the reader is out of step with the record: reading on would report
    // success with garbage, so the stream fails here.
    if (*tag != kTag_False && *tag != kTag_True) {
        Fail("expected a boolean (tag 8 or 9) but found " + Tag_Text(*tag));
        return false;
    }
    // The stored value goes through the same Scramble_Boolean call the writer made.
    return scrambler_.Scramble_Boolean(*tag == kTag_True);
}

uint8_t TSave_Reader::Read_Byte() {
    std::optional<int32_t> stored = Take_Integer("a byte");
    if (!stored) {
        return 0;
    }
    // The range is checked on the stored, scrambled value, before Scramble_Byte is applied.
    if (*stored < 0 || *stored > 255) {
        Fail("byte value " + std::to_string(*stored) + " is outside 0 to 255");
        return 0;
    }
    return scrambler_.Scramble_Byte(static_cast<uint8_t>(*stored));
}

uint16_t TSave_Reader::Read_Word() {
    std::optional<int32_t> stored = Take_Integer("a word");
    if (!stored) {
        return 0;
    }
    if (*stored < 0 || *stored > 65535) {
        Fail("word value " + std::to_string(*stored) + " is outside 0 to 65535");
        return 0;
    }
    return scrambler_.Scramble_Word(static_cast<uint16_t>(*stored));
}

int32_t TSave_Reader::Read_Integer() {
    std::optional<int32_t> stored = Take_Integer("an integer");
    if (!stored) {
        return 0;
    }
    return scrambler_.Scramble_Integer(*stored);
}

double TSave_Reader::Read_Float() {
    std::optional<uint8_t> tag = Take_Tag("a float");
    if (!tag) {
        return 0;
    }
    if (*tag == kTag_Extended) {
        uint8_t b[10];
        if (!Take(b, 10)) {
            return 0;
        }
        return Extended_To_Double(b);
    }
    // Integer tags are accepted as floats and converted to double.
    if (*tag == kTag_Int8 || *tag == kTag_Int16 || *tag == kTag_Int32) {
        std::optional<int32_t> value = Take_Plain_Integer(*tag);
        // A null result means Take has already recorded the failure.
        return value ? static_cast<double>(*value) : 0.0;
    }
    Fail("expected a float (tag 5, or an integer) but found " + Tag_Text(*tag));
    return 0;
}

std::string TSave_Reader::Read_String() {
    std::optional<uint8_t> tag = Take_Tag("a string");
    if (!tag) {
        return {};
    }
    uint32_t length = 0;
    if (*tag == kTag_String) {
        uint8_t b = 0;
        if (!Take(&b, 1)) {
            return {};
        }
        length = b;
    } else if (*tag == kTag_Long_String) {
        uint8_t b[4];
        if (!Take(b, 4)) {
            return {};
        }
        length = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                 (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    } else {
        Fail("expected a string (tag 6 or 12) but found " + Tag_Text(*tag));
        return {};
    }
    // The length comes from the file: it is checked against what is there before anything is
    // allocated.
    if (length > kSave_String_Limit) {
        Fail("string length " + std::to_string(length) + " is above the limit of " +
             std::to_string(kSave_String_Limit) + " bytes");
        return {};
    }
    if (length > Remaining()) {
        Fail("string length " + std::to_string(length) + " is more than the " + std::to_string(Remaining()) +
             " bytes left");
        // A truncated string moves the position to the end, just as Take does.
        position_ = bytes_.size();
        return {};
    }
    // The bytes are copied first and unscrambled in place, mirroring the writer's in-place
    // scramble.
    std::string text(bytes_.data() + position_, length);
    position_ += length;
    scrambler_.Scramble_String(text);
    return text;
}

TVector TSave_Reader::Read_Vector() {
    TVector v;
    v.x = Clamp_To_Single(Read_Float());
    v.y = Clamp_To_Single(Read_Float());
    v.z = Clamp_To_Single(Read_Float());
    // If any of the three reads fails, the result is a zero vector rather than a partly filled
    // one.
    return Ok() ? v : TVector{};
}

TMatrix TSave_Reader::Read_Matrix() {
    TMatrix m;
    for (float& value : m.m) {
        value = Clamp_To_Single(Read_Float());
    }
    // On failure the result is the identity matrix, not a partly read one.
    return Ok() ? m : Matrix_Identity();
}

int32_t TSave_Reader::Read_Color() {
    int32_t red = Read_Byte();
    int32_t green = Read_Byte();
    int32_t blue = Read_Byte();
    // Stored bytes 0x10, 0x20, 0x30 give 0x302010.
    return Ok() ? red + green * 256 + blue * 65536 : 0;
}

uint32_t TSave_Reader::Read_3D_Color() {
    uint32_t red = Read_Byte();
    uint32_t green = Read_Byte();
    uint32_t blue = Read_Byte();
    // The same stored bytes give 0x102030.
    return Ok() ? red * 65536 + green * 256 + blue : 0;
}

bool TSave_Reader::Read_String_List(TString_List& list) {
    list.clear();
    uint16_t count = Read_Word();
    // Every string takes at least two bytes, which bounds what may be reserved up front.
    list.reserve(std::min<size_t>(count, Remaining() / 2));
    for (uint16_t i = 0; i < count && Ok(); ++i) {
        list.push_back(Read_String());
    }
    // On failure the list is emptied, so callers never see a partial list.
    if (!Ok()) {
        list.clear();
    }
    return Ok();
}

template <typename List, typename Read_Value>
bool TSave_Reader::Read_Number_List(List& list, const char* what, Read_Value read_value) {
    list.Clear();
    uint16_t count = Read_Word();
    if (!Ok()) {
        return false;
    }
    // The count is checked before Set_Capacity, so a count read from the file cannot exceed the
    // list's limit.
    if (count > List::kMax_Capacity) {
        Fail(std::string(what) + " count " + std::to_string(count) + " is above the list's limit of " +
             std::to_string(List::kMax_Capacity));
        return false;
    }
    try {
        list.Set_Capacity(count);
        for (uint16_t i = 0; i < count && Ok(); ++i) {
            auto value = read_value();
            // A value is added only if its read succeeded, so a failed read never leaves its zero
            // default in the list.
            if (Ok()) {
                list.Add(value);
            }
        }
    } catch (const EList_Error& e) {
        // Cannot happen after the count check; kept so a list error can never escape a read.
        Fail(std::string(what) + ": " + e.what());
    }
    if (!Ok()) {
        list.Clear();
    }
    return Ok();
}

bool TSave_Reader::Read_Word_List(TWordList& list) {
    return Read_Number_List(list, "word list", [this] { return Read_Word(); });
}

bool TSave_Reader::Read_Byte_List(TbyteList& list) {
    return Read_Number_List(list, "byte list", [this] { return Read_Byte(); });
}

bool TSave_Reader::Read_Integer_List(TLongintList& list) {
    return Read_Number_List(list, "integer list", [this] { return Read_Integer(); });
}

bool TSave_Reader::Read_DWord_List(TDWordList& list) {
    return Read_Number_List(list, "32-bit list", [this]() -> uint32_t {
        int32_t value = Read_Integer();
        // The check applies to the unscrambled value, the one the list would hold.
        if (Ok() && value < 0) {
            Fail("32-bit list value " + std::to_string(value) + " is negative");
            return 0;
        }
        return static_cast<uint32_t>(value);
    });
}

TSave_Version TSave_Reader::Read_Version() {
    std::string text = Read_String();
    if (!Ok()) {
        // On failure the result is Current(), but the error stays set, so callers must check Ok().
        return TSave_Version::Current();
    }
    std::optional<TSave_Version> version = TSave_Version::Parse(text);
    if (!version) {
        // Only the first 40 characters are quoted, which keeps a long or garbled string out of the
        // message.
        Fail("\"" + text.substr(0, 40) + "\" is not a version");
        return TSave_Version::Current();
    }
    return *version;
}

// ---------------------------------------------------------------------------------------------
// Copy helpers

void Copy_String_List(const TString_List& source, TString_List& destination) {
    // Without this guard, clearing the destination would also empty the source.
    if (&source == &destination) {
        return;
    }
    destination.clear();
    destination.insert(destination.end(), source.begin(), source.end());
}

namespace {

template <typename List> void Copy_Number_List(const List& source, List& destination) {
    if (&source == &destination) {
        return;
    }
    destination.Clear();
    // Capacity is set once to the source's count before any values are added.
    destination.Set_Capacity(source.Count());
    for (auto value : source) {
        destination.Add(value);
    }
}

}  // namespace

void Copy_Word_List(const TWordList& source, TWordList& destination) {
    Copy_Number_List(source, destination);
}

void Copy_Byte_List(const TbyteList& source, TbyteList& destination) {
    Copy_Number_List(source, destination);
}

void Copy_Integer_List(const TLongintList& source, TLongintList& destination) {
    Copy_Number_List(source, destination);
}

void Copy_DWord_List(const TDWordList& source, TDWordList& destination) {
    Copy_Number_List(source, destination);
}
