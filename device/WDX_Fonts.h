#pragma once
#include "device/WDX_Image.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

// The fonts text is drawn in, each under a number chosen by the caller (the interface's font
// table). Text is laid out and rendered with SDL2_ttf, which needs no display, so the null device
// measures text exactly as the real one does.
class TWDX_Font_Table {
public:
    enum Style : uint8_t { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

    TWDX_Font_Table();
    ~TWDX_Font_Table();
    TWDX_Font_Table(const TWDX_Font_Table&) = delete;
    TWDX_Font_Table& operator=(const TWDX_Font_Table&) = delete;

    // Opens the font file at point_size (points at 96 dots per inch, as the interface sizes are
    // written) under the number handle, replacing what had it. False with error when the file cannot
    // be opened as a font or the size is not between 1 and 500.
    bool Register_Font(int handle, const std::filesystem::path& file, float point_size,
                       uint8_t style = Regular, std::string* error = nullptr);
    void Unregister_Font(int handle);
    void Clear();
    bool Has_Font(int handle) const;

    // Width and height in pixels of the text in the font; 0 for an unknown font. An empty text is 0
    // wide and one line high.
    int Text_Width(int handle, std::string_view text) const;
    int Text_Height(int handle, std::string_view text) const;

    // The text as a picture: white glyphs whose alpha is their coverage, tinted with rgb
    // (0x00RRGGBB). nullopt for an unknown font or an empty text.
    std::optional<TImage> Render(int handle, std::string_view text, uint32_t rgb) const;
    // The same text rasterised for a picture drawn scale times larger than the interface's own
    // pixels (a window bigger than the output): the glyphs are drawn at scale times the dots per
    // inch, so they stay sharp, and the picture is about scale times the measured size. A scale
    // within 1/64 of 1, or outside 1/4 ... 8, renders as Render does.
    std::optional<TImage> Render_Scaled(int handle, std::string_view text, uint32_t rgb, float scale) const;

    // The first of the free fonts shipped with the system that exists (DejaVu Sans, then
    // Liberation Sans), or empty when none is installed.
    static std::filesystem::path System_Font(bool bold);

private:
    struct TFont_Entry {
        TTF_Font* font = nullptr;
        std::filesystem::path file;
        float point_size = 0;
        uint8_t style = 0;
    };
    // The dots per inch a scale renders at (96 at scale 1).
    static int Scaled_Dpi(float scale);
    // The font of the handle opened at dpi, opened on first use; nullptr when it cannot be.
    TTF_Font* Scaled_Font(int handle, int dpi) const;
    void Close_Scaled(int handle);

    std::map<int, TFont_Entry> fonts_;
    // Fonts opened again at other resolutions, by handle and dots per inch.
    mutable std::map<std::pair<int, int>, TTF_Font*> scaled_;
    bool ttf_ready_ = false;
};
