#pragma once
#include "device/WDX_Types.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A script of timed input that drives the game without a person at the keyboard (under a virtual
// display, in tests). One event per line, times in milliseconds of game-update time from the start,
// in any order (they are sorted, keeping the file's order for equal times); "#" starts a comment:
//
//   <ms> down <key>        a key goes down; <key> is a name (A, 7, F1, Space, Left, Escape, Plus,
//   <ms> up <key>          Minus, Equals, LeftBracket, Grave ...) with optional Ctrl+ / Shift+ / Alt+
//   <ms> press <key>       down, then up 50 ms later
//   <ms> click left|right <x> <y>   a mouse button pressed and released at output pixels
//   <ms> move <x> <y>      the mouse moves
//   <ms> quit              the game closes
//
// Key names match without regard to letter case.

// The key number of a key name ("A" 65, "F1" 112, "Space" 32); 0 when the name is unknown.
int Key_From_Name(std::string_view name);

struct TScript_Event {
    int64_t at_ms = 0;
    bool quit = false;
    TWindow_Event event;
};

class TInput_Script {
public:
    // Reads a script file; false with "file:line: message" lines for every bad line (nothing is
    // kept then).
    bool Load(const std::filesystem::path& file, std::vector<std::string>& errors);
    // The same on text in memory; name is used in the messages.
    bool Parse(std::string_view text, const std::string& name, std::vector<std::string>& errors);

    // The events due at or before now_ms that were not handed out yet, in order.
    std::vector<TScript_Event> Take_Due(int64_t now_ms);
    bool Finished() const { return next_ >= events_.size(); }
    const std::vector<TScript_Event>& Events() const { return events_; }

private:
    std::vector<TScript_Event> events_;
    size_t next_ = 0;
};
