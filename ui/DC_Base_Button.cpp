/*
 * Draws a picture button from one cell of a per-style sprite sheet and turns a release over it, or
 * Enter or Space while it has the keyboard focus, into a click. The style fixes the cell size, so
 * Set_Style must come before Place. A click plays the interface sound and calls the callback with
 * the button's name.
 */
#include "ui/DC_Base_Button.h"

#include "ui/UI_Keys.h"

namespace {

struct TStyle_Size {
    int width, height;
};
// Indexed by style; entry 0 only pads the table so that style n is kStyles[n].
constexpr TStyle_Size kStyles[] = {{0, 0}, {133, 39}, {196, 39}, {29, 30}, {43, 50}, {23, 14}};
// Style 5 cells sit in the misc sprites sheet from this corner.
constexpr int kStyle5_Left = 121, kStyle5_Top = 148;

}  // namespace

int TDC_Button::Style_Width(int style) {
    return style >= 1 && style <= 5 ? kStyles[style].width : 0;
}

int TDC_Button::Style_Height(int style) {
    return style >= 1 && style <= 5 ? kStyles[style].height : 0;
}

TDC_Button::TDC_Button(TUI_Context& context) : TDisplay_Class(context) {}

void TDC_Button::Set_Style(int style) {
    style_ = style;
    image_width_ = Style_Width(style);
    image_height_ = Style_Height(style);
}

// Takes its size from Set_Style, so a button placed before its style is set gets 0 x 0 bounds.
void TDC_Button::Place(const std::string& name, int x, int y) {
    Set_Bounds(name, x, y, image_width_, image_height_, false);
}

void TDC_Button::Set_Custom_Draw(TCustom_Draw routine, bool draw_first) {
    custom_draw_ = std::move(routine);
    custom_draw_first_ = draw_first;
}

// Disabled wins over pressed, and pressed wins over hovered.
int TDC_Button::State_Row() const {
    if (!Is_Enabled()) {
        return 3;
    }
    if (pressed_) {
        return 2;
    }
    return hover_ ? 1 : 0;
}

void TDC_Button::Draw_Button_Picture() {
    if (style_ < 1 || style_ > 5 || image_ < 0) {
        return;
    }
    const int w = image_width_, h = image_height_;
    const int row = State_Row();
    // Example: style 1, image 2, hovered picks the source (266, 39) to (399, 78). Style 5 uses the
    // same arithmetic, offset by kStyle5_Left and kStyle5_Top.
    TRect source = style_ == 5 ? Make_Rect(kStyle5_Left + image_ * w, kStyle5_Top + row * h,
                                           kStyle5_Left + (image_ + 1) * w, kStyle5_Top + (row + 1) * h)
                               : Make_Rect(image_ * w, row * h, (image_ + 1) * w, (row + 1) * h);
    Draw_Picture_Or_Frame(context_.sheets.Button_Sheet(style_), left_, top_, w, h, &source);
}

void TDC_Button::On_Draw() {
    // With draw_first, the routine paints over an inset panel that is blue when lit and grey
    // otherwise, and the picture is drawn last, on top of both.
    if (custom_draw_ && custom_draw_first_) {
        const bool lit = Is_Enabled() && (pressed_ || hover_);
        context_.canvas.Fill_Rect(Make_Rect(left_ + 2, top_ + 2, left_ + width_ - 2, top_ + height_ - 2),
                                  lit ? TUI_Color{0, 0, 255} : TUI_Color{71, 71, 71});
        custom_draw_(*this);
        if (!no_picture_) {
            Draw_Button_Picture();
        }
        return;
    }
    if (!no_picture_) {
        Draw_Button_Picture();
    }
    if (custom_draw_) {
        custom_draw_(*this);
    }
}

void TDC_Button::Click() {
    // A button with no callback makes no sound.
    if (!on_click_) {
        return;
    }
    context_.sound.Play_Interface_Sound("Button Click");
    // The callback may free this button (through its owner); take what it needs first.
    TClick callback = on_click_;
    const std::string name = Name();
    callback(name);
}

void TDC_Button::On_Mouse_Up(uint8_t, uint8_t, int x, int y, bool blocked) {
    if (!blocked && Hit_Test(x, y) && Is_Enabled()) {
        Click();
    }
}

bool TDC_Button::On_Key_Down(int key, uint8_t) {
    // The key is claimed only when it clicked; any other key goes on to siblings and to
    // navigation.
    if ((key == ui_key::Enter || key == ui_key::Space) && Has_Keyboard_Focus() && Is_Focusable()) {
        Click();
        return true;
    }
    return false;
}
