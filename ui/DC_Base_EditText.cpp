/*
 * Edits one line of UTF-8 text, keeping the caret, the scroll start and every length in characters
 * and turning them into byte offsets with Utf8_Offset only when the string is read or changed.
 * Typing reaches Insert either from On_Text_Input or, for windows without text events, from
 * On_Key_Down through Key_Character; both paths run only while the field is focused and enabled.
 * On_Draw first works out scroll_ with Scroll_Start and then draws from there, and On_Mouse_Down
 * reads that stored scroll_, so a click hits the characters drawn in the last frame.
 */
#include "ui/DC_Base_EditText.h"

#include "ui/Display_Fonts.h"
#include "ui/UI_Keys.h"
#include "ui/UI_Utf8.h"

#include <algorithm>

namespace {

constexpr int kFont = 5;
constexpr int64_t kBlink_Ms = 500;

}  // namespace

TDC_EditText::TDC_EditText(TUI_Context& context) : TDisplay_Class(context) {
    blink_start_ = context.Now_Ms();
}

void TDC_EditText::Restart_Blink() {
    blink_start_ = context_.Now_Ms();
}

bool TDC_EditText::Caret_On() const {
    const int64_t elapsed = context_.Now_Ms() - blink_start_;
    // A negative elapsed time (the clock went back) keeps the caret on. Otherwise it is on in even
    // 500 ms periods: 1200 ms gives period 2, on; 700 ms gives period 1, off.
    return elapsed < 0 || (elapsed / kBlink_Ms) % 2 == 0;
}

void TDC_EditText::Set_Text(std::string_view text) {
    const std::string clean = Utf8_Printable(text);
    // The cut is taken at the byte offset of character max_length_, so a multi-byte character is
    // never split.
    text_ = clean.substr(0, Utf8_Offset(clean, max_length_));
    caret_ = Utf8_Length(text_);
    scroll_ = 0;
}

void TDC_EditText::Set_Max_Length(size_t characters) {
    // A length of 0 is raised to 1. When the current text is longer, it is cut at a character
    // boundary, and the caret is pulled back so it never passes the end.
    max_length_ = std::max<size_t>(1, characters);
    if (Utf8_Length(text_) > max_length_) {
        text_.resize(Utf8_Offset(text_, max_length_));
    }
    caret_ = std::min(caret_, Utf8_Length(text_));
}

void TDC_EditText::Set_Caret(size_t position) {
    caret_ = std::min(position, Utf8_Length(text_));
    Restart_Blink();
}

void TDC_EditText::Insert(std::string_view text) {
    // The inner min keeps the unsigned subtraction from wrapping if the text is already at or over
    // the limit. With a limit of 10 and 8 characters held, inserting "hello" adds "he" and moves
    // the caret 2 characters.
    const size_t room = max_length_ - std::min(max_length_, Utf8_Length(text_));
    const size_t count = std::min(room, Utf8_Length(text));
    if (count == 0) {
        return;
    }
    const std::string_view piece = text.substr(0, Utf8_Offset(text, count));
    text_.insert(Utf8_Offset(text_, caret_), piece);
    caret_ += count;
    Restart_Blink();
}

std::string TDC_EditText::Key_Character(int key, uint8_t shift) {
    const bool shifted = (shift & ui_shift::Shift) != 0;
    if (key >= 'A' && key <= 'Z') {
        return std::string(1, static_cast<char>(shifted ? key : key - 'A' + 'a'));
    }
    if (key >= '0' && key <= '9') {
        static const char kShifted[] = ")!@#$%^&*(";
        return std::string(1, shifted ? kShifted[key - '0'] : static_cast<char>(key));
    }
    switch (key) {
    case ui_key::Space:
        return " ";
    case ui_key::Comma:
        return ",";
    case ui_key::Period:
        return ".";
    default:
        return {};
    }
}

bool TDC_EditText::On_Key_Down(int key, uint8_t shift) {
    if (!focused_ || !Is_Enabled()) {
        return false;
    }
    const size_t length = Utf8_Length(text_);
    switch (key) {
    case ui_key::Backspace:
        // The erase runs over the bytes of one whole character, found from the byte offsets of two
        // neighbouring character positions. The key counts as used even at the start of the text,
        // so it never reaches other handlers.
        if (caret_ > 0) {
            const size_t from = Utf8_Offset(text_, caret_ - 1);
            text_.erase(from, Utf8_Offset(text_, caret_) - from);
            --caret_;
        }
        Restart_Blink();
        return true;
    case ui_key::Delete:
        if (caret_ < length) {
            const size_t from = Utf8_Offset(text_, caret_);
            text_.erase(from, Utf8_Offset(text_, caret_ + 1) - from);
        }
        Restart_Blink();
        return true;
    case ui_key::Left:
        Set_Caret(caret_ > 0 ? caret_ - 1 : 0);
        return true;
    case ui_key::Right:
        // Set_Caret clamps to the length, so Right at the end leaves the caret in place.
        Set_Caret(caret_ + 1);
        return true;
    case ui_key::Home:
        Set_Caret(0);
        return true;
    case ui_key::End:
        Set_Caret(length);
        return true;
    default:
        break;
    }
    const std::string typed = Key_Character(key, shift);
    if (typed.empty()) {
        return false;
    }
    // With text events the character arrives as text (in the player's own keyboard layout); the
    // key is still the field's, so no game command fires while typing.
    if (!context_.text_input_events) {
        Insert(typed);
    }
    return true;
}

bool TDC_EditText::On_Text_Input(std::string_view text) {
    if (!focused_ || !Is_Enabled()) {
        return false;
    }
    Insert(Utf8_Printable(text));
    return true;
}

void TDC_EditText::On_Mouse_Down(uint8_t, uint8_t, int x, int) {
    // The caret goes to the character boundary nearest the click.
    TUI_Canvas& canvas = context_.canvas;
    Select_Font(canvas, kFont);
    const std::string_view shown = std::string_view(text_).substr(Utf8_Offset(text_, scroll_));
    const size_t count = Utf8_Length(shown);
    size_t best = 0;
    int best_distance = -1;
    // Each character boundary from 0 to the shown length is measured. On a tie the earlier
    // boundary wins, because only a strictly smaller distance replaces the best.
    for (size_t i = 0; i <= count; ++i) {
        const int cx = left_ + 3 + Text_Width(canvas, shown.substr(0, Utf8_Offset(shown, i)));
        const int d = std::abs(cx - x);
        if (best_distance < 0 || d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    Set_Caret(scroll_ + best);
    if (on_mouse_down_) {
        // The copy is what runs, so the handler stays alive even if the callback installs a
        // different one.
        TMouse_Down callback = on_mouse_down_;
        callback(Name());
    }
}

void TDC_EditText::On_Focus_Changed(bool has_focus) {
    if (!has_focus || !Parent()) {
        return;
    }
    // Only siblings that are edit fields are touched: the field that gained focus becomes the only
    // one of them that types.
    for (int i = 1; i <= Parent()->Child_Count(); ++i) {
        if (auto* field = dynamic_cast<TDC_EditText*>(Parent()->Child(i))) {
            field->Set_Focused(field == this);
        }
    }
    Restart_Blink();
}

size_t TDC_EditText::Scroll_Start(int inner_width) {
    TUI_Canvas& canvas = context_.canvas;
    const auto width_between = [&](size_t from, size_t to) {
        const size_t a = Utf8_Offset(text_, from), b = Utf8_Offset(text_, to);
        return Text_Width(canvas, std::string_view(text_).substr(a, b - a));
    };
    // Text that fits whole is never scrolled. Otherwise scrolling starts from the old start, or
    // from the caret if the caret has moved left of it. It then advances one character at a time
    // until the text up to the caret fits, with 3 pixels kept free for the caret bar.
    if (Text_Width(canvas, text_) <= inner_width) {
        return 0;
    }
    size_t start = std::min(scroll_, caret_);
    while (start < caret_ && width_between(start, caret_) > inner_width - 3) {
        ++start;
    }
    return start;
}

void TDC_EditText::On_Draw() {
    TUI_Canvas& canvas = context_.canvas;
    Select_Font(canvas, kFont);
    canvas.Set_Current_Color(color_);
    // Three pixels of padding on each side. The width never drops below 1, even in a box 6 pixels
    // wide or narrower.
    const int inner = std::max(1, width_ - 6);
    scroll_ = Scroll_Start(inner);
    std::string_view shown = std::string_view(text_).substr(Utf8_Offset(text_, scroll_));
    // Cut whole characters off the end until the rest fits the box.
    size_t count = Utf8_Length(shown);
    while (count > 0 && Text_Width(canvas, shown.substr(0, Utf8_Offset(shown, count))) > inner) {
        --count;
    }
    shown = shown.substr(0, Utf8_Offset(shown, count));
    const int y = top_ + height_ / 2 - Text_Height(canvas, shown) / 2 + 1;
    Draw_Text(canvas, left_ + 3, y, shown);
    if (focused_ && Is_Enabled() && Caret_On()) {
        // Bytes from the scroll start to the caret. The min clamps a caret past the trimmed tail
        // to the end of the drawn text.
        const size_t before = Utf8_Offset(text_, caret_) - Utf8_Offset(text_, scroll_);
        const int x = left_ + 3 + Text_Width(canvas, shown.substr(0, std::min(before, shown.size()))) + 1;
        // A white bar 2 pixels wide, running from 2 pixels below the box top to 2 pixels above its
        // bottom, whatever the text colour.
        canvas.Fill_Rect(Make_Rect(x, top_ + 2, x + 2, top_ + height_ - 2), TUI_Color{255, 255, 255});
    }
}
