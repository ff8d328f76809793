#pragma once
#include "device/WDX.h"
#include "ui/UI_Canvas.h"

// The canvas of the game: draws on the device's back surface. Interface pictures are read from
// their files and their magenta pixels made transparent; text goes through the device's font
// table, where Register_Interface_Fonts has put the interface fonts under their numbers.
class TUI_Device_Canvas : public TUI_Canvas {
public:
    explicit TUI_Device_Canvas(TWDirectX& device) : device_(device) {}

    int Screen_Width() const override { return device_.Output_Width(); }
    int Screen_Height() const override { return device_.Output_Height(); }
    void Fill_Rect(const TRect& rect, TUI_Color color) override;
    bool Draw_Picture(const TUI_Picture& picture, int x, int y, const TRect* source = nullptr) override;
    TUI_Picture Load_Picture(const std::string& path, std::string* error = nullptr) override;
    void Release_Picture(const TUI_Picture& picture) override;
    int Font_Text_Width(int font, std::string_view text) const override;
    int Font_Text_Height(int font, std::string_view text) const override;
    void Font_Draw_Text(int font, int x, int y, std::string_view text, TUI_Color color) override;

    TWDirectX& Device() const { return device_; }

private:
    TWDirectX& device_;
};

// The picture with magenta (255, 0, 255) as its transparent colour, made ready for the device's
// black colour key: magenta becomes black and true black becomes the nearest visible colour.
TImage Key_Magenta(TImage image);
