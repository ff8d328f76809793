/*
 * Flips a two-image button between its on and off columns on each click, so Is_On reads the state
 * straight from the shown image.
 */
#include "ui/DC_Base_ButtonToggle.h"

#include "ui/UI_Keys.h"

TDC_Button_Toggle::TDC_Button_Toggle(TUI_Context& context) : TDC_Button(context) {}

void TDC_Button_Toggle::Set_Toggle_Images(int on_image, int off_image) {
    on_image_ = on_image;
    off_image_ = off_image;
    Set_Image(off_image);
}

void TDC_Button_Toggle::Click() {
    // Flipped first so the callback sees the new state; without a callback the sound still plays.
    Set_On(!Is_On());
    if (Has_Callback()) {
        TDC_Button::Click();
    } else {
        context_.sound.Play_Interface_Sound("Button Click");
    }
}

bool TDC_Button_Toggle::On_Key_Down(int key, uint8_t) {
    if ((key == ui_key::Enter || key == ui_key::Space) && Has_Keyboard_Focus()) {
        Click();
        return true;
    }
    return false;
}
