#pragma once
#include "foundation/Bytelist.h"
#include "foundation/DWordList.h"
#include "foundation/Encrypt.h"
#include "foundation/LongIntList.h"
#include "foundation/MatrixFunctions.h"
#include "foundation/Wordlist.h"
#include "platform/Random.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The save stream: the binary encoding of every saved file (campaign, maps, game slot files, high
// scores). A stream is a sequence of tagged values, all multi-byte numbers little-endian:
//   2: integer -128..127, 1 byte          3: integer -32768..32767, 2 bytes
//   4: other 32-bit integer, 4 bytes      5: float, 10 bytes of x87 80-bit extended precision
//   6: string below 256 bytes: 1 length byte, the bytes
//  12: string of 256 bytes or more: 4 length bytes, the bytes
//   8: boolean false                      9: boolean true
// Booleans, bytes, words, integers and strings pass through the stream's own scrambler; floats do
// not. A record must be read with exactly the kinds it was written with.

using TString_List = std::vector<std::string>;

// The longest string a save stream reads or writes; a longer length field marks a damaged file.
inline constexpr uint32_t kSave_String_Limit = 16u * 1024 * 1024;
// The largest save file a reader loads into memory.
inline constexpr uint64_t kSave_File_Limit = uint64_t{256} * 1024 * 1024;

// The writer's version of a saved file, written as text ("1.08") and compared as the integers
// (major, minor), so "1.10" is newer than "1.9". Record readers take it to skip the fields that
// older files lack.
struct TSave_Version {
    int32_t major = 0;
    int32_t minor = 0;

    // The version of the files this program writes: 1.08.
    static constexpr TSave_Version Current() { return TSave_Version{1, 8}; }
    // Parses "major.minor" (or a bare "major"), digits only; nullopt for anything else.
    static std::optional<TSave_Version> Parse(std::string_view text);
    // "major.minor" with the minor number in at least two digits: {1, 8} gives "1.08".
    std::string Text() const;

    // True when this version is (major, minor) or newer: At_Least(1, 4) holds for "1.04" and "1.08".
    bool At_Least(int32_t major_number, int32_t minor_number) const {
        return *this >= TSave_Version{major_number, minor_number};
    }
    // True when this version is (major, minor) or older: At_Most(1, 2) holds for "1.02" and "1.01".
    bool At_Most(int32_t major_number, int32_t minor_number) const {
        return *this <= TSave_Version{major_number, minor_number};
    }
    friend auto operator<=>(const TSave_Version&, const TSave_Version&) = default;
};

// The 80-bit extended encoding of a float, worked by hand so it is the same on every machine:
// 8 bytes of 64-bit significand with an explicit integer bit, then sign and 15-bit exponent (bias
// 16383). Every double converts exactly; infinities and NaN keep their sign.
void Double_To_Extended(double value, uint8_t out[10]);
// The nearest double (ties to even); too large gives infinity, too small zero, exponent 0x7FFF
// infinity or NaN.
double Extended_To_Double(const uint8_t in[10]);
// A read float narrowed for a 32-bit field: clamped to +-FLT_MAX, NaN becomes 0.
float Clamp_To_Single(double value);

// Writes a save stream into memory; Save_To_File puts it on disk. A write that breaks a range rule
// (a list count above 65535, a negative colour, a 32-bit list value above 2147483647, a string above
// the limit) fails the writer: later writes are ignored and Ok() stays false.
class TSave_Writer {
public:
    // Starts the stream: picks the selector 1 + a random 0..9 from the save stream's own generator
    // (seeded by the system, apart from any game's: saving never moves a game's random sequence),
    // writes it plainly and resets the scrambler.
    void Begin_Write_Stream();
    // The same, drawing the selector from random (tests replay a choice with a seeded generator).
    void Begin_Write_Stream(TRandom_Generator& random);
    // The same with a chosen selector (tests and tools).
    void Begin_Write_Stream(int32_t selector);

    void Write_Boolean(bool value);
    void Write_Byte(uint8_t value);
    void Write_Word(uint16_t value);
    void Write_Integer(int32_t value);
    // Not scrambled; does not move the scrambler's counter.
    void Write_Float(double value);
    void Write_String(std::string_view text);
    void Write_Vector(const TVector& v);
    // The 16 floats row by row.
    void Write_Matrix(const TMatrix& m);
    // Bytes red, green, blue of red + green * 256 + blue * 65536; a negative colour fails the writer.
    void Write_Color(int32_t color);
    // Bytes red, green, blue of red * 65536 + green * 256 + blue; the top byte is not saved.
    void Write_3D_Color(uint32_t color);
    // Each list: the count as a word, then every value.
    void Write_String_List(const TString_List& list);
    void Write_Word_List(const TWordList& list);
    void Write_Byte_List(const TbyteList& list);
    void Write_Integer_List(const TLongintList& list);
    void Write_DWord_List(const TDWordList& list);
    // A record count as a word, before that many records; a count above 65535 fails the writer.
    void Write_Count(size_t count, std::string_view what);
    // The version text of the files this program writes, as a string.
    void Write_Version() { Write_String(TSave_Version::Current().Text()); }

    bool Ok() const { return error_.empty(); }
    // The first range error, empty while the writer is fine.
    const std::string& Error() const { return error_; }
    int32_t Selector() const { return scrambler_.Selector(); }
    const std::string& Bytes() const { return bytes_; }
    std::string Take_Bytes() { return std::move(bytes_); }

    // Replaces the file atomically with the bytes written. False, with error, when the writer has
    // failed or the file cannot be written; the old file is then untouched.
    bool Save_To_File(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    void Put_Integer(int32_t value);
    void Put_String(const char* data, size_t length);
    void Fail(const std::string& problem);

    std::string bytes_;
    TScrambler scrambler_;
    std::string error_;
};

// Reads a save stream from memory or a file. Every length, count and value is checked before use:
// a damaged stream fails with a clear error naming the file and the byte, never reads out of
// bounds and never allocates more than the stream holds. Once failed, the reader stays failed and
// every later read returns its default (false, 0, "", zero vector, identity matrix, empty list), so
// callers check Ok() once per record.
class TSave_Reader {
public:
    // A reader over these bytes; name is used in error messages.
    explicit TSave_Reader(std::string bytes, std::string name = {});
    // A reader over the whole file; already failed (with the reason) when it cannot be read.
    static TSave_Reader From_File(const std::filesystem::path& path);

    // Reads the selector (a plain integer) and resets the scrambler.
    void Begin_Read_Stream();

    // Tag 8 or 9; any other tag fails the stream.
    bool Read_Boolean();
    // An integer that must be 0 to 255 as stored.
    uint8_t Read_Byte();
    // An integer that must be 0 to 65535 as stored.
    uint16_t Read_Word();
    int32_t Read_Integer();
    // Tag 5, or an integer tag whose value is taken as a float.
    double Read_Float();
    // Tag 6 or 12; the length must fit what is left and the string limit.
    std::string Read_String();
    // Three floats narrowed to 32 bits with Clamp_To_Single.
    TVector Read_Vector();
    TMatrix Read_Matrix();
    int32_t Read_Color();
    uint32_t Read_3D_Color();
    // Each list is cleared, then filled from a word count and that many values. A count above the
    // list's maximum, or a negative 32-bit list value, fails the stream; on failure the list is left
    // empty. Each returns Ok().
    bool Read_String_List(TString_List& list);
    bool Read_Word_List(TWordList& list);
    bool Read_Byte_List(TbyteList& list);
    bool Read_Integer_List(TLongintList& list);
    bool Read_DWord_List(TDWordList& list);
    // A version string; fails the stream when it is not a version text. Current() after a failure.
    TSave_Version Read_Version();

    bool Ok() const { return error_.empty(); }
    bool Failed() const { return !error_.empty(); }
    // The first error, naming the file and the byte; empty while the stream is fine.
    const std::string& Error() const { return error_; }
    // Marks the stream damaged for a reason found by a record reader (an unknown kind, a bad count);
    // the first reason is kept.
    void Fail(const std::string& problem);

    const std::string& Name() const { return name_; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }
    bool At_End() const { return position_ >= bytes_.size(); }
    int32_t Selector() const { return scrambler_.Selector(); }

private:
    std::optional<uint8_t> Take_Tag(const char* expected);
    bool Take(void* out, size_t count);
    std::optional<int32_t> Take_Integer(const char* expected);
    std::optional<int32_t> Take_Plain_Integer(uint8_t tag);
    template <typename List, typename Read_Value>
    bool Read_Number_List(List& list, const char* what, Read_Value read_value);

    std::string bytes_;
    std::string name_;
    size_t position_ = 0;
    size_t value_start_ = 0;  // where the value being read began, for error messages
    TScrambler scrambler_;
    std::string error_;
};

// Reads a record list: a word count, then the records, each by read_one(reader). The list is
// emptied first and grows only by records the stream held in full, so a damaged count cannot make
// it longer than the stream; nothing is read once the stream has failed.
template <typename T, typename Read_One>
void Read_Counted_Records(TSave_Reader& reader, std::vector<T>& list, Read_One&& read_one) {
    list.clear();
    for (uint16_t n = reader.Ok() ? reader.Read_Word() : 0; n > 0 && reader.Ok(); --n) {
        T record = read_one(reader);
        if (reader.Ok()) {
            list.push_back(std::move(record));
        }
    }
}

// Copy helpers: clear the destination, then append every value of the source in order.
void Copy_String_List(const TString_List& source, TString_List& destination);
void Copy_Word_List(const TWordList& source, TWordList& destination);
void Copy_Byte_List(const TbyteList& source, TbyteList& destination);
void Copy_Integer_List(const TLongintList& source, TLongintList& destination);
void Copy_DWord_List(const TDWordList& source, TDWordList& destination);
