#pragma once
#include "ui/DC_Base_DisplayClass.h"

#include <functional>
#include <string>
#include <string_view>

// A one-line text field. While enabled and focused it takes typed text (UTF-8, from the window's
// text events) at its caret and the editing keys: Backspace and Delete remove the character
// before or after the caret, Left, Right, Home and End move it, all by whole characters. A long
// text scrolls sideways to keep the caret in view. The caret blinks every 500 ms.
class TDC_EditText : public TDisplay_Class {
public:
    using TMouse_Down = std::function<void(const std::string& name)>;

    explicit TDC_EditText(TUI_Context& context);

    // Replaces the text (cut to the maximum length, control characters left out); the caret goes
    // to its end.
    void Set_Text(std::string_view text);
    const std::string& Text() const { return text_; }
    void Set_Text_Color(TUI_Color color) { color_ = color; }
    TUI_Color Text_Color() const { return color_; }
    void Set_Focused(bool focused) { focused_ = focused; }
    bool Is_Focused() const { return focused_; }
    // The most characters the field holds (at least 1; 255 at first).
    void Set_Max_Length(size_t characters);
    // The caret's place, in characters from the start.
    size_t Caret() const { return caret_; }
    void Set_Caret(size_t position);
    // Called with the field's name whenever a mouse button goes down on it.
    void Set_Mouse_Down_Callback(TMouse_Down callback) { on_mouse_down_ = std::move(callback); }
    // Whether the caret is drawn at this moment.
    bool Caret_On() const;

    bool On_Key_Down(int key, uint8_t shift) override;
    bool On_Text_Input(std::string_view text) override;
    void On_Mouse_Down(uint8_t button, uint8_t shift, int x, int y) override;
    void On_Draw() override;
    bool Is_Focusable() const override { return true; }
    // Reaching the field with the keyboard makes it the one that types, and its sibling fields not.
    void On_Focus_Changed(bool has_focus) override;

private:
    // Inserts already cleaned text at the caret, as much as the maximum length allows.
    void Insert(std::string_view text);
    // The character a key types on a US keyboard for a window without text events; empty if none.
    static std::string Key_Character(int key, uint8_t shift);
    void Restart_Blink();
    // The first character shown, so that the caret stays inside the box.
    size_t Scroll_Start(int inner_width);

    std::string text_;
    size_t caret_ = 0;
    size_t max_length_ = 255;
    size_t scroll_ = 0;
    TUI_Color color_{255, 255, 255};
    bool focused_ = true;
    int64_t blink_start_ = 0;
    TMouse_Down on_mouse_down_;
};
