#pragma once
#include "ui/DC_Base_DisplayClass.h"

#include <functional>
#include <string>

// A picture button: one cell of its style's button sheet, chosen by image column and by state
// (normal, hovered, pressed, disabled). A click (release over it, not blocked) plays
// "Button Click" and calls the click callback with the button's name. A button with a callback
// takes the keyboard focus; Enter or Space then clicks it.
class TDC_Button : public TDisplay_Class {
public:
    using TClick = std::function<void(const std::string& button_name)>;
    using TCustom_Draw = std::function<void(TDC_Button& button)>;

    // Cell size of each style (1 ... 5); 0 x 0 for any other.
    static int Style_Width(int style);
    static int Style_Height(int style);

    explicit TDC_Button(TUI_Context& context);

    // Sets the style and takes width and height from it.
    void Set_Style(int style);
    int Style() const { return style_; }
    // Selects the sheet column.
    void Set_Image(int image) { image_ = image; }
    int Image() const { return image_; }
    // Set_Bounds with the style's size, not modal.
    void Place(const std::string& name, int x, int y);
    void Set_Callback(TClick on_click) { on_click_ = std::move(on_click); }
    bool Has_Callback() const { return static_cast<bool>(on_click_); }
    // A routine that draws over (or, with draw_first, under) the picture.
    void Set_Custom_Draw(TCustom_Draw routine, bool draw_first = false);
    void Set_No_Picture(bool no_picture) { no_picture_ = no_picture; }
    // The sheet row drawn now: 3 disabled, 2 pressed, 1 hovered, else 0.
    int State_Row() const;

    int Get_Width() override { return image_width_; }
    int Get_Height() override { return image_height_; }
    void On_Draw() override;
    void On_Mouse_Up(uint8_t button, uint8_t shift, int x, int y, bool blocked) override;
    bool On_Key_Down(int key, uint8_t shift) override;
    bool Is_Focusable() const override { return static_cast<bool>(on_click_); }

protected:
    // What a click does: plays "Button Click" and calls the callback.
    virtual void Click();
    // Draws the button's picture (or a plain frame when its sheet is missing).
    void Draw_Button_Picture();

private:
    int style_ = 0;
    int image_ = 0;
    int image_width_ = 0, image_height_ = 0;
    bool no_picture_ = false;
    bool custom_draw_first_ = false;
    TClick on_click_;
    TCustom_Draw custom_draw_;
};
