#pragma once
#include "ui/DC_Base_Button.h"

// A button that shows one of two images (on and off) and flips between them when clicked; the
// click callback sees the new state. Always takes the keyboard focus.
class TDC_Button_Toggle : public TDC_Button {
public:
    explicit TDC_Button_Toggle(TUI_Context& context);

    // The two sheet columns; the button shows the off image.
    void Set_Toggle_Images(int on_image, int off_image);
    bool Is_On() const { return Image() == on_image_; }
    void Set_On(bool on) { Set_Image(on ? on_image_ : off_image_); }

    bool Is_Focusable() const override { return true; }
    bool On_Key_Down(int key, uint8_t shift) override;

protected:
    // Flips, plays "Button Click" once and calls the callback when there is one.
    void Click() override;

private:
    int on_image_ = 0, off_image_ = 0;
};
