// Reads arbitrary bytes through every save stream read primitive. The input is a script and a
// stream: the first byte gives the script length (0 to 31), the script's bytes choose the read
// primitive of each step in turn, and the rest is the stream. Whatever the stream holds, reading must
// never crash, read out of bounds or allocate without bound; a failed reader must stay failed and
// return defaults. Every value read successfully is written again and must read back the same.
#include "foundation/Io.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kOps = 16;
constexpr int kMax_Steps = 2048;

std::string Float_Text(double v) {
    if (std::isnan(v)) {
        return "nan";
    }
    return std::to_string(std::bit_cast<uint64_t>(v));
}

std::string Vector_Text(const TVector& v) {
    return Float_Text(v.x) + "," + Float_Text(v.y) + "," + Float_Text(v.z);
}

template <typename List> std::string List_Text(const List& list) {
    std::string out = std::to_string(list.Count()) + ":";
    for (auto v : list) {
        out += std::to_string(v) + ",";
    }
    return out;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Runs one step: reads with the primitive op, appends a text of the value to trace and, when the
// read succeeded and a writer is given, writes the value again.
void Step(int op, TSave_Reader& r, std::vector<std::string>& trace, TSave_Writer* w) {
    std::string text;
    switch (op) {
    case 0: {
        bool v = r.Read_Boolean();
        text = v ? "T" : "F";
        if (w && r.Ok()) {
            w->Write_Boolean(v);
        }
        break;
    }
    case 1: {
        uint8_t v = r.Read_Byte();
        text = std::to_string(v);
        if (w && r.Ok()) {
            w->Write_Byte(v);
        }
        break;
    }
    case 2: {
        uint16_t v = r.Read_Word();
        text = std::to_string(v);
        if (w && r.Ok()) {
            w->Write_Word(v);
        }
        break;
    }
    case 3: {
        int32_t v = r.Read_Integer();
        text = std::to_string(v);
        if (w && r.Ok()) {
            w->Write_Integer(v);
        }
        break;
    }
    case 4: {
        double v = r.Read_Float();
        text = Float_Text(v);
        if (w && r.Ok()) {
            w->Write_Float(v);
        }
        break;
    }
    case 5: {
        std::string v = r.Read_String();
        Check(v.size() <= kSave_String_Limit);
        text = v;
        if (w && r.Ok()) {
            w->Write_String(v);
        }
        break;
    }
    case 6: {
        TVector v = r.Read_Vector();
        Check(!std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z));
        text = Vector_Text(v);
        if (w && r.Ok()) {
            w->Write_Vector(v);
        }
        break;
    }
    case 7: {
        TMatrix m = r.Read_Matrix();
        for (float f : m.m) {
            Check(!std::isnan(f));
            text += Float_Text(f) + ",";
        }
        if (w && r.Ok()) {
            w->Write_Matrix(m);
        }
        break;
    }
    case 8: {
        int32_t v = r.Read_Color();
        Check(v >= 0 && v <= 0xFFFFFF);
        text = std::to_string(v);
        if (w && r.Ok()) {
            w->Write_Color(v);
        }
        break;
    }
    case 9: {
        uint32_t v = r.Read_3D_Color();
        Check(v <= 0xFFFFFF);
        text = std::to_string(v);
        if (w && r.Ok()) {
            w->Write_3D_Color(v);
        }
        break;
    }
    case 10: {
        TString_List v;
        r.Read_String_List(v);
        Check(r.Ok() || v.empty());
        for (const std::string& s : v) {
            text += s + "|";
        }
        if (w && r.Ok()) {
            w->Write_String_List(v);
        }
        break;
    }
    case 11: {
        TWordList v;
        r.Read_Word_List(v);
        Check(r.Ok() || v.Count() == 0);
        text = List_Text(v);
        if (w && r.Ok()) {
            w->Write_Word_List(v);
        }
        break;
    }
    case 12: {
        TbyteList v;
        r.Read_Byte_List(v);
        Check(r.Ok() || v.Count() == 0);
        text = List_Text(v);
        if (w && r.Ok()) {
            w->Write_Byte_List(v);
        }
        break;
    }
    case 13: {
        TLongintList v;
        r.Read_Integer_List(v);
        Check(r.Ok() || v.Count() == 0);
        text = List_Text(v);
        if (w && r.Ok()) {
            w->Write_Integer_List(v);
        }
        break;
    }
    case 14: {
        TDWordList v;
        r.Read_DWord_List(v);
        Check(r.Ok() || v.Count() == 0);
        for (uint32_t value : v) {
            Check(value <= 0x7FFFFFFFu);
        }
        text = List_Text(v);
        if (w && r.Ok()) {
            w->Write_DWord_List(v);
        }
        break;
    }
    default: {
        TSave_Version v = r.Read_Version();
        text = v.Text();
        if (w && r.Ok()) {
            w->Write_String(v.Text());
        }
        break;
    }
    }
    trace.push_back(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t script_length = std::min<size_t>(data[0] % 32, size - 1);
    const uint8_t* script = data + 1;
    auto op_at = [&](int step) {
        return script_length == 0 ? step % kOps : script[step % script_length] % kOps;
    };

    const size_t stream_size = size - 1 - script_length;
    TSave_Reader r(std::string(reinterpret_cast<const char*>(data + 1 + script_length), stream_size));
    r.Begin_Read_Stream();
    TSave_Writer w;
    w.Begin_Write_Stream(r.Selector());
    std::vector<std::string> first;
    int good_steps = 0;
    for (int step = 0; step < kMax_Steps && r.Ok() && !r.At_End(); ++step) {
        Step(op_at(step), r, first, &w);
        Check(r.Position() <= stream_size);
        if (r.Ok()) {
            good_steps = step + 1;
        }
    }
    Check(r.Position() <= stream_size);

    if (r.Failed()) {
        Check(!r.Error().empty());
        // A failed reader stays failed, keeps its first error and returns defaults.
        const std::string error = r.Error();
        Check(!r.Read_Boolean() && r.Read_Byte() == 0 && r.Read_Word() == 0 && r.Read_Integer() == 0);
        Check(r.Read_Float() == 0 && r.Read_String().empty() && r.Read_Color() == 0 &&
              r.Read_3D_Color() == 0);
        Check(r.Read_Vector() == TVector{} && r.Read_Matrix() == Matrix_Identity());
        Check(r.Error() == error);
    }

    // The values read, written again under the same selector, read back the same.
    Check(w.Ok());
    TSave_Reader again(w.Take_Bytes());
    again.Begin_Read_Stream();
    Check(again.Ok());
    std::vector<std::string> second;
    for (int step = 0; step < good_steps; ++step) {
        Step(op_at(step), again, second, nullptr);
        Check(again.Ok());
    }
    Check(again.At_End());
    for (int step = 0; step < good_steps; ++step) {
        Check(first[static_cast<size_t>(step)] == second[static_cast<size_t>(step)]);
    }
    return 0;
}
