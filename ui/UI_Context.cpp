#include "ui/UI_Context.h"

#include "platform/Clock.h"

TUI_Context::TUI_Context(TUI_Canvas& canvas_in, IUI_Sound& sound_in, IUI_Image_Sheets& sheets_in)
    : canvas(canvas_in), sound(sound_in), sheets(sheets_in) {}

int64_t TUI_Context::Now_Ms() const {
    return now_ms ? now_ms() : Tick_Ms();
}
