/*
 * Turns the text of an input script into time-sorted window events and hands them out as game time
 * passes. Load reads the file with a size cap and passes its text to Parse. Parse checks every
 * line, collects one message per bad line, and replaces the stored events and rewinds the cursor
 * only when no line failed. Key names go through Key_From_Name after Parse strips any modifier
 * prefixes. Take_Due then advances a single cursor over the sorted events, so each event is handed
 * out once.
 */
#include "engine/Input_Script.h"

#include "platform/FileSystem.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace {

// Each byte goes through unsigned char because std::tolower on a negative char value is undefined
// behaviour.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct TKey_Name {
    const char* name;
    int key;
};

// These names are checked only after the single-character and F-key forms fail. Several names
// share one key, and "plus" gives the numeric keypad's add key rather than the main keyboard's.
constexpr TKey_Name kKey_Names[] = {
    {"backspace", vkey::Backspace},
    {"tab", vkey::Tab},
    {"enter", vkey::Enter},
    {"return", vkey::Enter},
    {"pause", vkey::Pause},
    {"escape", vkey::Escape},
    {"esc", vkey::Escape},
    {"space", vkey::Space},
    {"pageup", vkey::Page_Up},
    {"pagedown", vkey::Page_Down},
    {"end", vkey::End},
    {"home", vkey::Home},
    {"left", vkey::Left},
    {"up", vkey::Up},
    {"right", vkey::Right},
    {"down", vkey::Down},
    {"insert", vkey::Insert},
    {"delete", vkey::Delete},
    {"plus", vkey::Numpad_Add},
    {"numpadplus", vkey::Numpad_Add},
    {"numpadminus", vkey::Numpad_Subtract},
    {"semicolon", vkey::Semicolon},
    {"equals", vkey::Equals},
    {"=", vkey::Equals},
    {"comma", vkey::Comma},
    {"minus", vkey::Minus},
    {"-", vkey::Minus},
    {"period", vkey::Period},
    {"slash", vkey::Slash},
    {"grave", vkey::Grave},
    {"`", vkey::Grave},
    {"leftbracket", vkey::Left_Bracket},
    {"[", vkey::Left_Bracket},
    {"backslash", vkey::Backslash},
    {"\\", vkey::Backslash},
    {"rightbracket", vkey::Right_Bracket},
    {"]", vkey::Right_Bracket},
    {"quote", vkey::Quote},
};

// True only when the whole text is a decimal integer that fits int64_t. from_chars fails on empty
// text, on a leading '+' or blank, and on overflow. The end check refuses trailing characters, so
// "12ms" is not a number.
bool Read_Int(std::string_view text, int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// A single letter or digit gives its upper-case character code, so "a" and "A" both give 65 and
// "7" gives 55.
int Key_From_Name(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
        return std::toupper(static_cast<unsigned char>(lower[0]));
    }
    // "f1" to "f24" map to consecutive codes from vkey::F1, so "f12" reads 12 and gives vkey::F1 +
    // 11. "f0", "f25" and "f1x" fall through to the table, match nothing there, and give 0.
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
        int64_t n = 0;
        if (Read_Int(std::string_view(lower).substr(1), n) && n >= 1 && n <= 24) {
            return vkey::F1 + static_cast<int>(n) - 1;
        }
    }
    for (const TKey_Name& entry : kKey_Names) {
        if (lower == entry.name) {
            return entry.key;
        }
    }
    // 0 marks an unknown name; Parse reports such a key as an error.
    return 0;
}

bool TInput_Script::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    // A script is a few lines; anything past a megabyte is not one.
    std::string error;
    const std::optional<std::string> text = fs_util::Read_File(file, &error, 1 << 20);
    if (!text) {
        // The reader's own message is appended only when it supplied one.
        errors.push_back(file.string() + ": the script cannot be read" + (error.empty() ? "" : ": " + error));
        return false;
    }
    return Parse(*text, file.string(), errors);
}

// Events are built in a local vector, so a failing script leaves the previously stored events and
// cursor as they were.
bool TInput_Script::Parse(std::string_view text, const std::string& name, std::vector<std::string>& errors) {
    std::vector<TScript_Event> events;
    // Only messages added by this call decide failure; messages already in the vector from earlier
    // calls do not.
    const size_t errors_before = errors.size();
    std::istringstream lines{std::string(text)};
    std::string line;
    int line_number = 0;
    while (std::getline(lines, line)) {
        ++line_number;
        // Everything from the first '#' is dropped, so "100 press A # note" keeps only the event.
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        // Blank and comment-only lines are skipped without error. line_number has already counted
        // them, so messages still name the file's real line.
        if (w.empty()) {
            continue;
        }
        auto bad = [&](const std::string& message) {
            errors.push_back(name + ":" + std::to_string(line_number) + ": " + message);
        };
        int64_t at = 0;
        // A bad time rejects only this line. Parsing goes on so that every bad line in the file is
        // reported in one pass.
        if (!Read_Int(w[0], at) || at < 0) {
            bad("the time \"" + w[0] + "\" is not a number of milliseconds");
            continue;
        }
        // A line holding only a time gets an empty verb and ends in the final catch-all message.
        const std::string verb = w.size() > 1 ? Lower(w[1]) : std::string();
        TScript_Event e;
        e.at_ms = at;
        // Word counts must match exactly, so "100 quit now" is an error rather than a quit.
        if (verb == "quit" && w.size() == 2) {
            e.quit = true;
            events.push_back(e);
        } else if ((verb == "down" || verb == "up" || verb == "press") && w.size() == 3) {
            std::string key_name = w[2];
            uint8_t shift = 0;
            // Modifier prefixes are peeled in any order, so "Ctrl+Shift+A" sets both bits and
            // leaves "A". The size checks stop a bare "Ctrl+" from being stripped to nothing; it
            // reaches Key_From_Name whole and is reported as unknown.
            for (;;) {
                const std::string lower = Lower(key_name);
                if (lower.starts_with("ctrl+") && lower.size() > 5) {
                    shift |= TWindow_Event::Shift_Ctrl;
                    key_name.erase(0, 5);
                } else if (lower.starts_with("shift+") && lower.size() > 6) {
                    shift |= TWindow_Event::Shift_Shift;
                    key_name.erase(0, 6);
                } else if (lower.starts_with("alt+") && lower.size() > 4) {
                    shift |= TWindow_Event::Shift_Alt;
                    key_name.erase(0, 4);
                } else {
                    break;
                }
            }
            const int key = Key_From_Name(key_name);
            if (key == 0) {
                // The message quotes the key as it was written, modifiers included.
                bad("unknown key \"" + w[2] + "\"");
                continue;
            }
            e.event.key = key;
            e.event.shift = shift;
            e.event.kind = verb == "up" ? TWindow_Event::Key_Up : TWindow_Event::Key_Down;
            events.push_back(e);
            // push_back copies e, so changing e for the key-up leaves the stored key-down as it
            // was. "100 press A" yields a down at 100 and an up at 150.
            if (verb == "press") {
                e.at_ms = at + 50;
                e.event.kind = TWindow_Event::Key_Up;
                events.push_back(e);
            }
        } else if (verb == "click" && w.size() == 5) {
            const std::string button = Lower(w[2]);
            int64_t x = 0, y = 0;
            // The 0 to 100000 bound keeps the casts to int below from overflowing.
            if ((button != "left" && button != "right") || !Read_Int(w[3], x) || !Read_Int(w[4], y) ||
                x < 0 || y < 0 || x > 100000 || y > 100000) {
                bad("a click is \"<ms> click left|right <x> <y>\"");
                continue;
            }
            e.event.button = button == "left" ? 1 : 2;
            e.event.x = static_cast<int>(x);
            e.event.y = static_cast<int>(y);
            e.event.kind = TWindow_Event::Mouse_Down;
            events.push_back(e);
            // A click is a down and an up at the same time; the stable sort later keeps the down
            // first.
            e.event.kind = TWindow_Event::Mouse_Up;
            events.push_back(e);
        } else if (verb == "move" && w.size() == 4) {
            int64_t x = 0, y = 0;
            if (!Read_Int(w[2], x) || !Read_Int(w[3], y) || x < 0 || y < 0 || x > 100000 || y > 100000) {
                bad("a move is \"<ms> move <x> <y>\"");
                continue;
            }
            e.event.kind = TWindow_Event::Mouse_Move;
            e.event.x = static_cast<int>(x);
            e.event.y = static_cast<int>(y);
            events.push_back(e);
        } else {
            bad("expected \"<ms> down|up|press <key>\", \"<ms> click left|right <x> <y>\", \"<ms> move <x> "
                "<y>\" "
                "or \"<ms> quit\"");
        }
    }
    if (errors.size() != errors_before) {
        return false;
    }
    // Equal times keep file order, so a click's Mouse_Down stays ahead of its Mouse_Up, and "100
    // down A" written before "100 up A" stays first.
    std::stable_sort(events.begin(), events.end(),
                     [](const TScript_Event& a, const TScript_Event& b) { return a.at_ms < b.at_ms; });
    events_ = std::move(events);
    next_ = 0;
    return true;
}

// Events at exactly now_ms are due. next_ only moves forward, so an earlier now_ms on a later call
// returns nothing. With events at 0, 50, 50 and 200, a call with now_ms 50 returns three events
// and leaves next_ at 3.
std::vector<TScript_Event> TInput_Script::Take_Due(int64_t now_ms) {
    std::vector<TScript_Event> due;
    while (next_ < events_.size() && events_[next_].at_ms <= now_ms) {
        due.push_back(events_[next_++]);
    }
    return due;
}
