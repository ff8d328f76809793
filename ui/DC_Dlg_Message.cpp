/*
 * A modal message box with a fixed background and two captioned buttons named "Button 1" and
 * "Button 2". Button_Clicked matches on those names. Show_Message sets the text and chooses one or
 * two buttons. A click or Escape records choice_ and marks the dialog dead, so its parent removes
 * it after the event. The background picture loaded in the constructor is released in the
 * destructor.
 */
#include "ui/DC_Dlg_Message.h"

#include "ui/Display_Fonts.h"
#include "ui/UI_Keys.h"

TDC_Dlg_Message::TDC_Dlg_Message(TUI_Context& context)
    : TDisplay_Class(context), button_1_(context), button_2_(context) {
    context_.sound.Play_Interface_Sound("Window Opened");
    background_ = context_.sheets.Load_Interface_Picture("Dlg_Difficulty.bmp");
    int n = 1;
    for (TDC_Text_Button* b : {&button_1_, &button_2_}) {
        b->Set_Style(2);
        b->Set_Image(0);
        // These names must match the strings Button_Clicked compares and On_Reposition passes to
        // Place.
        b->Set_Name("Button " + std::to_string(n++));
        b->Set_Callback([this](const std::string& name) { Button_Clicked(name); });
        b->Set_Visible(true);
        Add_Child_Control(b);
    }
    button_1_.Set_Caption("Close");
    button_2_.Set_Caption("OK");
    button_2_.Set_Visible(false);
}

TDC_Dlg_Message::~TDC_Dlg_Message() {
    context_.sound.Play_Interface_Sound("Window Closed");
    context_.sheets.Release_Interface_Picture(background_);
}

void TDC_Dlg_Message::Show_Message(const std::string& title, const std::string& text, int buttons,
                                   int32_t value_if_ok, int32_t value_if_cancelled) {
    title_ = title;
    text_ = text;
    value_ok_ = value_if_ok;
    value_cancel_ = value_if_cancelled;
    // Any count other than 2 shows only the Close button.
    if (buttons == 2) {
        button_1_.Set_Caption("Cancel");
        button_2_.Set_Caption("OK");
        button_2_.Set_Visible(true);
    } else {
        button_1_.Set_Caption("Close");
        button_2_.Set_Visible(false);
    }
}

void TDC_Dlg_Message::On_Reposition() {
    int n = 1;
    for (TDC_Text_Button* b : {&button_1_, &button_2_}) {
        // Both buttons start 98 pixels left of the centre. Button 1 sits at top + 237, and button
        // 2 is 43 pixels above it at top + 194.
        b->Place("Button " + std::to_string(n), left_ + width_ / 2 - 98, top_ + 237 - (n - 1) * 43);
        ++n;
    }
}

void TDC_Dlg_Message::On_Draw() {
    TUI_Canvas& canvas = context_.canvas;
    Draw_Picture_Or_Frame(background_, left_, top_, Get_Width(), Get_Height());
    Select_Font(canvas, 2);
    Draw_Text(canvas, left_ + width_ / 2 - Text_Width(canvas, title_) / 2, top_ + 25, title_);
    Select_Font(canvas, 6);
    Draw_Wrapped_Text(canvas, left_ + 18, top_ + 63, false, 0, text_, 181, 210);
}

bool TDC_Dlg_Message::On_Key_Down(int key, uint8_t) {
    if (key == ui_key::Escape) {
        // Escape acts as button 1, which reads Cancel or Close.
        Button_Clicked("Button 1");
        return true;
    }
    return false;
}

void TDC_Dlg_Message::Button_Clicked(const std::string& button_name) {
    if (button_name == "Button 1") {
        choice_ = 1;
    } else if (button_name == "Button 2") {
        choice_ = 2;
    } else {
        return;
    }
    Set_Kill_Object(true);
}
