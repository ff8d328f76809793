// Fuzzes the class data file reader: the parser, a loader that asks for every field it finds (and a
// few it does not) through every conversion, and the checker's warnings. Besides crashes and
// sanitizer reports it checks that checking a file never changes its error lines, and that the
// conversions stay within their documented ranges.
#include "foundation/DataFile_Convert.h"
#include "foundation/DataFile_Loader.h"
#include "foundation/DataFile_Parser.h"
#include "platform/ContentPath.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void Convert_Everything(std::string_view value) {
    const std::optional<int32_t> integer = Parse_Data_Integer(value);
    Require(Field_To_Integer(value) == integer.value_or(0));
    const uint16_t word = Field_To_Word(value);
    Require(word == (integer && *integer >= 0 && *integer <= 65535 ? *integer : 0));
    const uint8_t byte = Field_To_Byte(value);
    Require(byte == (integer && *integer >= 0 && *integer <= 255 ? *integer : 0));
    const double real = Field_To_Float(value);
    Require(std::isfinite(real) && std::fabs(real) <= 3.5e38);
    const uint32_t color = Field_To_Color(value);
    const uint32_t color_3d = Field_To_3D_Color(value);
    Require(color <= 0xFFFFFF && color_3d <= 0xFFFFFF);
    // The same three bytes in the other order.
    Require(((color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16)) == color_3d);
    Field_To_Boolean(value);
    Require(Field_To_String(value) == value);
}

class Fuzz_Loader : public TData_File_Loader {
public:
    using TData_File_Loader::TData_File_Loader;

protected:
    void Process_Record(int32_t record_number) override {
        const TData_File_Field_List& fields = Fields();
        for (int32_t i = 0; i < fields.Count(); ++i) {
            const std::string name(fields.Name(i));
            std::string value;
            Require(Get_Field(name, value, true));
            const int32_t found = fields.Find(name);
            Require(found >= i && Equal_Fold_Ascii(fields.Name(found), name) && value == fields.Value(found));
            Convert_Everything(value);
            if (i % 3 == 0) {
                Set_Record_Name(value);
            }
            if (i % 4 == 1) {
                Report_Unknown_Value(value, name);
            }
        }
        std::string missing;
        Get_Field("No Such Field " + std::to_string(record_number), missing, record_number % 2 == 0);
        Read_Word("Number Of Items", false);
        Read_Color("Color", false);
        Read_Boolean("Enabled", false);
        Read_Float("Spread", false);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The parser alone, on bytes it does not own.
    TData_File_Error_List errors;
    TData_File_Parser parser(std::string_view(text), &errors);
    TData_File_Field_List fields;
    int32_t last_line = 0;
    while (parser.Read_Record(fields)) {
        for (int32_t i = 0; i < fields.Count(); ++i) {
            Require(fields.Line(i) >= last_line && fields.Line(i) <= parser.Line_Number());
            Require(!fields.Name(i).empty());
            last_line = fields.Line(i);
        }
        if (parser.Finished()) {
            break;
        }
    }
    if (!parser.Finished()) {
        parser.Find_Next_Record_Line();
    }

    // The loader as the game runs it, and as the checker runs it: the same error lines.
    Fuzz_Loader plain("fuzz.txt");
    plain.Load_Text(text);
    Fuzz_Loader checked("fuzz.txt");
    checked.Set_Checking(true);
    checked.Load_Text(text);
    Require(plain.Errors() == checked.Errors());
    Require(plain.Warnings().Empty());
    Require(plain.Check_Errors().Empty());

    // The conversions on the raw bytes.
    if (size <= 64) {
        Convert_Everything(text);
    }
    return 0;
}
