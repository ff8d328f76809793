#pragma once
#include "sound/Sound.h"
#include "ui/UI_Canvas.h"
#include "ui/UI_Image_Sheets.h"

#include <cstdint>
#include <functional>
#include <string>

// Everything a control needs from outside the widget tree, handed to every control's constructor:
// where it draws, which pictures and sounds it asks for, the clock its carets blink by, and where
// its debug lines go. It also keeps the tree's shared state: the next control id and whether the
// player is steering the interface with the keyboard or a gamepad. A test makes its own context,
// so nothing here is process-wide.
struct TUI_Context {
    using TLog = std::function<void(int level, const std::string& line)>;
    using TClock = std::function<int64_t()>;

    TUI_Context(TUI_Canvas& canvas, ISound& sound, IUI_Image_Sheets& sheets);

    TUI_Canvas& canvas;
    ISound& sound;
    IUI_Image_Sheets& sheets;
    // The debug log (section, line); the process-wide debug log while unset.
    TLog log;
    // Milliseconds from a monotonic clock; the platform clock unless a test sets its own.
    TClock now_ms;
    // True when the window sends typed text as text events (edit fields then take characters only
    // from those and ignore the character keys' codes); false for a window that sends key codes
    // only, where edit fields type the keys as on a US keyboard.
    bool text_input_events = true;
    // Set when the player moves focus with the keyboard or a gamepad, cleared by any mouse press:
    // the focus frame is drawn and Enter acts only while it is set.
    bool keyboard_navigation = false;

    uint32_t Next_Id() { return ++last_id_; }
    void Reset_Ids() { last_id_ = 0; }
    void Log(int level, const std::string& line) const;
    int64_t Now_Ms() const;

private:
    uint32_t last_id_ = 0;
};
