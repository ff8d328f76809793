// Texts from campaign files and typed by the player go through the interface's text layout and
// the edit field: any bytes and any box size must lay out in bounded time without a fault.
#include "ui/DC_Base_EditText.h"
#include "ui/Display_Fonts.h"
#include "ui/UI_Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // At least four header bytes are needed, and the cap keeps the text short so each run stays
    // quick.
    if (size < 4 || size > 4096) {
        return 0;
    }
    // The byte is read as signed, so widths run from -128 to 127; byte 0xF0 gives -16, which also
    // makes the edit box 40 + -16 = 24 wide.
    const int width = static_cast<int8_t>(data[0]);
    const int max_height = data[1];
    const int char_width = 1 + data[2] % 16;
    const uint8_t keys = data[3];
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    TUI_Recording_Canvas canvas(1024, 768, char_width, 14);
    Select_Font(canvas, 6);
    Draw_Wrapped_Text(canvas, 0, 0, false, 0, text, max_height, width);
    Draw_Paragraphs(canvas, 0, 0, max_height, {text, text.substr(0, text.size() / 2)}, 200, width);
    const std::string clean = Utf8_Printable(text);
    // Filtering to printable text may only drop characters, and the offset of the last character
    // must land exactly on the byte size.
    if (Utf8_Length(clean) > Utf8_Length(text) || Utf8_Offset(text, Utf8_Length(text)) != text.size()) {
        __builtin_trap();
    }

    TNull_Sound sound;
    TUI_Image_Sheets sheets(canvas, {});
    TUI_Context context(canvas, sound, sheets);
    // A fixed clock makes any time-based behaviour of the field repeat identically from run to
    // run.
    context.now_ms = [] { return int64_t{0}; };
    TDC_EditText edit(context);
    edit.Set_Bounds("Edit", 0, 0, 40 + width, 20, false);
    edit.Set_Visible(true);
    edit.Set_Max_Length(1 + keys % 64);
    edit.Set_Text(text);
    const int editing[] = {8, 46, 37, 39, 36, 35};
    for (size_t i = 0; i < text.size() && i < 64; ++i) {
        // Each byte picks one of the six editing keys, then up to three bytes are typed, which can
        // split a multi-byte character.
        edit.On_Key_Down(editing[static_cast<uint8_t>(text[i]) % 6], 0);
        edit.On_Text_Input(text.substr(i, 3));
        edit.Draw();
    }
    if (Utf8_Length(edit.Text()) > static_cast<size_t>(1 + keys % 64) || edit.Caret() > Utf8_Length(edit.Text())) {
        __builtin_trap();
    }
    return 0;
}
