#pragma once
#include "foundation/Struct_Helpers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the interface draws with: filled rectangles, copies from pictures, and text in the numbered
// interface fonts, all on the picture being drawn (1024 x 768 or the output's size). The device
// canvas draws through the graphics device; the recording canvas draws nothing and keeps a list of
// what it was asked to draw, with fixed text metrics, so widget tests can check every pixel
// position by hand.

// A 24-bit colour given as red, green, blue.
struct TUI_Color {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const TUI_Color&, const TUI_Color&) = default;
};

// A picture loaded for the interface; id 0 means the picture is missing.
struct TUI_Picture {
    uint32_t id = 0;
    int width = 0, height = 0;
    bool Valid() const { return id != 0; }
};

class TUI_Canvas {
public:
    virtual ~TUI_Canvas() = default;

    // The size of the picture being drawn, in pixels.
    virtual int Screen_Width() const = 0;
    virtual int Screen_Height() const = 0;

    // Fills the rectangle (right and bottom excluded), clipped to the screen.
    virtual void Fill_Rect(const TRect& rect, TUI_Color color) = 0;
    // Copies the source rectangle of the picture (the whole picture when source is null) with its
    // top-left at (x, y); the picture's transparent pixels are not copied. False when the picture is
    // missing or the source rectangle lies outside it.
    virtual bool Draw_Picture(const TUI_Picture& picture, int x, int y, const TRect* source = nullptr) = 0;

    // Loads a picture file with magenta (255, 0, 255) as its transparent colour. An invalid picture
    // (id 0) with the reason in error when the file is missing or not a picture.
    virtual TUI_Picture Load_Picture(const std::string& path, std::string* error = nullptr) = 0;
    virtual void Release_Picture(const TUI_Picture& picture) = 0;

    // Text in an interface font (1 ... 13): width and height in pixels; 0 for an unknown font. An
    // empty text is 0 wide and one line high.
    virtual int Font_Text_Width(int font, std::string_view text) const = 0;
    virtual int Font_Text_Height(int font, std::string_view text) const = 0;
    // Draws the text with its top-left at (x, y), with a transparent background.
    virtual void Font_Draw_Text(int font, int x, int y, std::string_view text, TUI_Color color) = 0;

    // The font and colour the text helpers of Display_Fonts use (set by Select_Font).
    int Current_Font() const { return font_; }
    TUI_Color Current_Color() const { return color_; }
    void Set_Current_Font(int font, TUI_Color color) {
        font_ = font;
        color_ = color;
    }
    void Set_Current_Color(TUI_Color color) { color_ = color; }

    // Outlines the rectangle with lines thickness pixels wide, inside its edges.
    void Frame_Rect(const TRect& rect, TUI_Color color, int thickness = 1);

private:
    int font_ = 1;
    TUI_Color color_{255, 255, 255};
};

// A canvas that draws nothing and records every request. Every code point of a text is
// char_width pixels wide and every text line_height pixels high, whatever the font, so tests can
// work out positions and line breaks by hand. Pictures "load" when their path was made known with
// Add_Picture.
class TUI_Recording_Canvas : public TUI_Canvas {
public:
    struct TOp {
        enum Kind : uint8_t { Fill, Picture, Text } kind = Fill;
        TRect rect;            // Fill: the rectangle; Picture: the source rectangle; Text: x, y as left, top
        TUI_Color color;       // Fill and Text
        uint32_t picture = 0;  // Picture
        int x = 0, y = 0;      // Picture and Text: where
        int font = 0;          // Text
        std::string text;      // Text
    };

    explicit TUI_Recording_Canvas(int width = 1024, int height = 768, int char_width = 7,
                                  int line_height = 14)
        : width_(width), height_(height), char_width_(char_width), line_height_(line_height) {}

    int Screen_Width() const override { return width_; }
    int Screen_Height() const override { return height_; }
    void Fill_Rect(const TRect& rect, TUI_Color color) override;
    bool Draw_Picture(const TUI_Picture& picture, int x, int y, const TRect* source = nullptr) override;
    TUI_Picture Load_Picture(const std::string& path, std::string* error = nullptr) override;
    void Release_Picture(const TUI_Picture& picture) override;
    int Font_Text_Width(int font, std::string_view text) const override;
    int Font_Text_Height(int font, std::string_view text) const override;
    void Font_Draw_Text(int font, int x, int y, std::string_view text, TUI_Color color) override;

    // Makes a picture of that size loadable under the path (compared exactly).
    void Add_Picture(const std::string& path, int width, int height);
    // How many pictures are loaded and not yet released.
    int Pictures_Held() const { return held_; }

    const std::vector<TOp>& Ops() const { return ops_; }
    void Clear_Ops() { ops_.clear(); }
    // The texts drawn, in order.
    std::vector<std::string> Texts() const;

private:
    struct TKnown {
        std::string path;
        int width, height;
    };
    int width_, height_, char_width_, line_height_;
    std::vector<TKnown> known_;
    std::vector<TOp> ops_;
    uint32_t next_picture_ = 1;
    int held_ = 0;
};
