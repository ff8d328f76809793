/*
 * Draws the button's picture through TDC_Button first, so the caption lands on top; an empty
 * caption draws nothing more. The caption is centred by measuring its size in font 3.
 */
#include "ui/DC_Base_TextButton.h"

#include "ui/Display_Fonts.h"

TDC_Text_Button::TDC_Text_Button(TUI_Context& context) : TDC_Button(context) {}

void TDC_Text_Button::On_Draw() {
    TDC_Button::On_Draw();
    if (caption_.empty()) {
        return;
    }
    TUI_Canvas& canvas = context_.canvas;
    Select_Font(canvas, 3);
    const int shift = pressed_ ? 1 : 0;
    const int x = left_ + width_ / 2 - Text_Width(canvas, caption_) / 2 + 1 + shift;
    const int y = top_ + height_ / 2 + caption_offset_ - Text_Height(canvas, caption_) / 2 + 1 + shift;
    Draw_Text(canvas, x, y, caption_);
}
