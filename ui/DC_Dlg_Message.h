#pragma once
#include "ui/DC_Base_DisplayClass.h"
#include "ui/DC_Base_TextButton.h"

#include <cstdint>
#include <string>

// The message window: a title, a wrapped text and one ("Close") or two ("Cancel", "OK") buttons on
// the dialog background. Every dialog follows its pattern: "Window Opened" when created and
// "Window Closed" when destroyed; Escape acts as "Button 1"; a button marks the window dead and its
// owner reads Result in Child_Closed and frees it.
class TDC_Dlg_Message : public TDisplay_Class {
public:
    explicit TDC_Dlg_Message(TUI_Context& context);
    ~TDC_Dlg_Message() override;

    // Stores title and text; with buttons = 2 shows "Cancel" and "OK", otherwise only "Close".
    void Show_Message(const std::string& title, const std::string& text, int buttons, int32_t value_if_ok,
                      int32_t value_if_cancelled);
    // The OK value when "Button 2" closed the window, otherwise the cancel value.
    int32_t Result() const { return choice_ == 2 ? value_ok_ : value_cancel_; }
    // 0 while open, then 1 ("Button 1" or Escape) or 2 ("Button 2").
    int Choice() const { return choice_; }
    const std::string& Title() const { return title_; }
    const std::string& Text() const { return text_; }

    int Get_Width() override { return 246; }
    int Get_Height() override { return 309; }
    void On_Reposition() override;
    void On_Draw() override;
    bool On_Key_Down(int key, uint8_t shift) override;

private:
    void Button_Clicked(const std::string& button_name);

    TUI_Picture background_;
    TDC_Text_Button button_1_;
    TDC_Text_Button button_2_;
    std::string title_, text_;
    int choice_ = 0;
    int32_t value_ok_ = 0, value_cancel_ = 0;
};
