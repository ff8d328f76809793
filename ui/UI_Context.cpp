/*
 * A clock or log function set on the context takes precedence over the platform clock and the
 * process-wide debug log.
 */
#include "ui/UI_Context.h"

#include "foundation/DebugLog.h"
#include "platform/Clock.h"

TUI_Context::TUI_Context(TUI_Canvas& canvas_in, ISound& sound_in, IUI_Image_Sheets& sheets_in)
    : canvas(canvas_in), sound(sound_in), sheets(sheets_in) {}

int64_t TUI_Context::Now_Ms() const {
    return now_ms ? now_ms() : Tick_Ms();
}

void TUI_Context::Log(int level, const std::string& line) const {
    if (log) {
        log(level, line);
    } else {
        Log_Line(level, line);
    }
}
