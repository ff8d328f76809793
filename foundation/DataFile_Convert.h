#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The value conversions every class data file loader uses. None of them reports an error to the
// game: a malformed value silently becomes the stated default, as stored files rely on. While a
// file is checked (orvane --check-data) a listener hears of each such value, so modders are warned.
//
// Integer text: leading blanks (bytes 0..32), an optional sign, then decimal digits, or hexadecimal
// digits after "$", "x" or "0x" (either letter case). Any other character, a trailing blank
// included, makes the value invalid. Decimal values must lie within the signed 32-bit range;
// hexadecimal ones may have at most 8 significant digits and those of 80000000 and above read as
// the negative number with the same 32 bits ($FFFFFFFF is -1).
//
// Decimal numbers: leading blanks, then [+|-] digits [. digits] [(e|E) [+|-] digits], with at least
// one digit before or after the full stop. The full stop is the separator whatever the locale; no
// thousands separators, no "inf", "nan" or hexadecimal forms. A value beyond the range of a 32-bit
// float (about 3.4e38) counts as invalid, so no infinity or NaN ever reaches the game.

// The value as it stands (values are already trimmed by the parser).
std::string Field_To_String(std::string_view value);
// True when the value, ASCII upper-cased, is "TRUE" or "YES"; anything else ("1", "" ...) is false.
bool Field_To_Boolean(std::string_view value);
// Integer text as a signed 32-bit number; 0 when invalid.
int32_t Field_To_Integer(std::string_view value);
// Integer text as an unsigned 16-bit number; 0 when invalid, negative or above 65535.
uint16_t Field_To_Word(std::string_view value);
// Integer text as an unsigned 8-bit number; 0 when invalid, negative or above 255.
uint8_t Field_To_Byte(std::string_view value);
// A decimal number; 0 when invalid.
double Field_To_Float(std::string_view value);
// "red, green, blue" as a 2D drawing colour: red + green * 256 + blue * 65536. The text before the
// first comma is red, the text between it and the next comma green, and all after that comma blue,
// each read as a byte (0 when invalid). One comma: red and blue; no comma: blue only.
uint32_t Field_To_Color(std::string_view value);
// The same three numbers as a colour for the 3D device: red * 65536 + green * 256 + blue, alpha 0.
uint32_t Field_To_3D_Color(std::string_view value);

// The strict readers behind the conversions, for code that must tell a bad value from a zero.
std::optional<int32_t> Parse_Data_Integer(std::string_view value);
std::optional<double> Parse_Data_Float(std::string_view value);

// Hears of every value a conversion reads in a way its author likely did not mean: a malformed
// number turned into 0, a boolean that is none of true, yes, false and no, a colour that is not
// three numbers from 0 to 255. problem completes a sentence about the value ("is not a whole number
// from 0 to 255; 0 is used"). A number or a colour that is not one is a mistake in the file (an
// error to the checker); a yes/no value that is neither reads as no, as the format says, and is
// only worth a warning.
class TField_Conversion_Listener {
public:
    enum class Severity { Warning, Error };
    virtual ~TField_Conversion_Listener() = default;
    virtual void Conversion_Problem(std::string_view value, std::string_view problem, Severity severity) = 0;
};

// Installs a listener for the conversions made on this thread while the watch lives, and puts the
// previous one back when it ends. Loaders install one while a file is checked; nothing else does,
// so the conversions stay silent in the game.
class TField_Conversion_Watch {
public:
    explicit TField_Conversion_Watch(TField_Conversion_Listener* listener);
    ~TField_Conversion_Watch();
    TField_Conversion_Watch(const TField_Conversion_Watch&) = delete;
    TField_Conversion_Watch& operator=(const TField_Conversion_Watch&) = delete;

private:
    TField_Conversion_Listener* previous_;
};
