/*
 * Keeps fonts under caller-chosen numbers with SDL_ttf, measures text, and renders it into tinted
 * ARGB pictures. Each entry in fonts_ owns an opened font. scaled_ caches copies of those fonts
 * reopened at other dots per inch, keyed by handle and dpi, so scaled rendering stays sharp.
 * Unregistering or clearing closes the scaled copies as well as the base font. Every text goes
 * through Clean_Text before SDL_ttf sees it, so measuring and rendering agree on the same string.
 */
#include "device/WDX_Fonts.h"

#include <SDL2/SDL_ttf.h>

#include <cmath>

namespace {

// Texts longer than this are cut before rendering; no interface line comes near it.
constexpr size_t kMax_Text_Bytes = 4096;

std::string Clean_Text(std::string_view text) {
    // Text past the limit is dropped before the characters are replaced.
    std::string s(text.substr(0, kMax_Text_Bytes));
    // SDL_ttf stops at a zero byte and draws control characters as boxes.
    for (char& c : s) {
        // Only these four characters become spaces; other control bytes are passed through.
        if (c == '\0' || c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return s;
}

// White glyphs of the text in the font, their alpha the coverage, tinted with rgb.
std::optional<TImage> Render_With(TTF_Font* font, std::string_view text, uint32_t rgb);

// Interface sizes are written in points at this many dots per inch.
constexpr int kBase_Dpi = 96;

}  // namespace

TWDX_Font_Table::TWDX_Font_Table() {
    // Every registration refuses to run when the library failed to start here.
    ttf_ready_ = TTF_Init() == 0;
}

TWDX_Font_Table::~TWDX_Font_Table() {
    // Fonts are closed before TTF_Quit, while the library is still running.
    Clear();
    if (ttf_ready_) {
        TTF_Quit();
    }
}

bool TWDX_Font_Table::Register_Font(int handle, const std::filesystem::path& file, float point_size,
                                    uint8_t style, std::string* error) {
    if (!ttf_ready_) {
        if (error) {
            *error = std::string("the font library could not start: ") + TTF_GetError();
        }
        return false;
    }
    // The condition is written as a negated range, so a NaN size is rejected too.
    if (!(point_size >= 1 && point_size <= 500)) {
        if (error) {
            *error = file.string() + ": font size out of range";
        }
        return false;
    }
    TTF_Font* font =
        TTF_OpenFontDPI(file.c_str(), static_cast<int>(std::lround(point_size)), kBase_Dpi, kBase_Dpi);
    if (!font) {
        if (error) {
            *error = file.string() + ": cannot open the font: " + TTF_GetError();
        }
        return false;
    }
    // Each style bit maps to the matching SDL_ttf flag, and the bits combine, so Bold | Italic
    // gives bold italic.
    int ttf_style = TTF_STYLE_NORMAL;
    if (style & Bold) {
        ttf_style |= TTF_STYLE_BOLD;
    }
    if (style & Italic) {
        ttf_style |= TTF_STYLE_ITALIC;
    }
    if (style & Underline) {
        ttf_style |= TTF_STYLE_UNDERLINE;
    }
    TTF_SetFontStyle(font, ttf_style);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The old font under this handle is closed only after the new one has opened, so a failed
    // registration keeps the previous font.
    Unregister_Font(handle);
    fonts_[handle] = TFont_Entry{font, file, point_size, style};
    return true;
}

void TWDX_Font_Table::Unregister_Font(int handle) {
    // Scaled copies are closed first, while the entry they were made from still exists. An unknown
    // handle does nothing.
    Close_Scaled(handle);
    auto it = fonts_.find(handle);
    if (it != fonts_.end()) {
        TTF_CloseFont(it->second.font);
        fonts_.erase(it);
    }
}

void TWDX_Font_Table::Clear() {
    for (auto& [key, font] : scaled_) {
        // Scaled entries can be null, because failed opens are cached, so they are checked. Base
        // entries are never null, since Register_Font stores only fonts that opened.
        if (font) {
            TTF_CloseFont(font);
        }
    }
    scaled_.clear();
    for (auto& [handle, entry] : fonts_) {
        TTF_CloseFont(entry.font);
    }
    fonts_.clear();
}

bool TWDX_Font_Table::Has_Font(int handle) const {
    return fonts_.count(handle) != 0;
}

int TWDX_Font_Table::Text_Width(int handle, std::string_view text) const {
    auto it = fonts_.find(handle);
    if (it == fonts_.end() || text.empty()) {
        return 0;
    }
    int w = 0, h = 0;
    // A measuring failure counts as zero width, the same as an unknown font.
    if (TTF_SizeUTF8(it->second.font, Clean_Text(text).c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

int TWDX_Font_Table::Text_Height(int handle, std::string_view text) const {
    auto it = fonts_.find(handle);
    if (it == fonts_.end()) {
        return 0;
    }
    if (text.empty()) {
        // An empty text, or a failed measurement, reports the font's line height, so an empty line
        // still takes up space.
        return TTF_FontHeight(it->second.font);
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(it->second.font, Clean_Text(text).c_str(), &w, &h) != 0) {
        return TTF_FontHeight(it->second.font);
    }
    return h;
}

std::optional<TImage> TWDX_Font_Table::Render(int handle, std::string_view text, uint32_t rgb) const {
    auto it = fonts_.find(handle);
    if (it == fonts_.end() || text.empty()) {
        return std::nullopt;
    }
    return Render_With(it->second.font, text, rgb);
}

std::optional<TImage> TWDX_Font_Table::Render_Scaled(int handle, std::string_view text, uint32_t rgb,
                                                     float scale) const {
    // Scale 2 gives 192 dpi. Scale 1.01 lies within 1/64 of 1, so it gives 96 and takes the plain
    // path.
    const int dpi = Scaled_Dpi(scale);
    if (dpi == kBase_Dpi) {
        return Render(handle, text, rgb);
    }
    // The handle and text are checked before Scaled_Font so that an unknown handle never opens
    // anything.
    if (fonts_.count(handle) == 0 || text.empty()) {
        return std::nullopt;
    }
    TTF_Font* font = Scaled_Font(handle, dpi);
    if (!font) {
        // If the font cannot be opened at that dpi, the text is rendered at the base size rather
        // than not at all.
        return Render(handle, text, rgb);
    }
    return Render_With(font, text, rgb);
}

int TWDX_Font_Table::Scaled_Dpi(float scale) {
    // NaN fails the range test and falls back to 96. A scale of 1.5 gives 144.
    if (!(scale >= 0.25f && scale <= 8.0f) || std::fabs(scale - 1.0f) < 1.0f / 64) {
        return kBase_Dpi;
    }
    return static_cast<int>(std::lround(kBase_Dpi * scale));
}

// This is const but fills the mutable cache on first use of each handle and dpi pair.
TTF_Font* TWDX_Font_Table::Scaled_Font(int handle, int dpi) const {
    const auto key = std::make_pair(handle, dpi);
    if (auto found = scaled_.find(key); found != scaled_.end()) {
        return found->second;
    }
    auto it = fonts_.find(handle);
    if (it == fonts_.end()) {
        return nullptr;
    }
    const TFont_Entry& entry = it->second;
    TTF_Font* font = TTF_OpenFontDPI(entry.file.c_str(), static_cast<int>(std::lround(entry.point_size)),
                                     static_cast<unsigned>(dpi), static_cast<unsigned>(dpi));
    if (font) {
        // The copy takes the base font's style and hinting, so it looks the same, only larger.
        TTF_SetFontStyle(font, TTF_GetFontStyle(entry.font));
        TTF_SetFontHinting(font, TTF_GetFontHinting(entry.font));
    }
    // A font that will not open is remembered as such, so it is not retried every frame.
    scaled_[key] = font;
    return font;
}

void TWDX_Font_Table::Close_Scaled(int handle) {
    // Erasing returns the next iterator, so removing entries does not skip the one after.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->first.first == handle) {
            if (it->second) {
                TTF_CloseFont(it->second);
            }
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

std::optional<TImage> Render_With(TTF_Font* font, std::string_view text, uint32_t rgb) {
    // Rendering in white leaves the coverage in alpha, so the tint can be applied afterwards
    // without SDL_ttf redoing the glyphs.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, Clean_Text(text).c_str(), white);
    if (!glyphs) {
        return std::nullopt;
    }
    // Converting to ARGB8888 lets every pixel be read as a 32-bit word with alpha in the top byte,
    // whatever format SDL_ttf returned.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) {
        return std::nullopt;
    }
    TImage image(argb->w, argb->h, 0);
    image.has_alpha = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch because a row in memory can be longer than its pixels.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // Only the coverage is kept, and the colour bytes come from rgb. With rgb 0x00EBF0FF
            // and half coverage 0x80, the pixel is 0x80EBF0FF.
            image.At(x, y) = (src[x] & 0xFF000000) | (rgb & 0x00FFFFFF);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace

std::filesystem::path TWDX_Font_Table::System_Font(bool bold) {
    const char* candidates[] = {
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
             : "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        bold ? "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
             : "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    };
    // The error_code overload makes a path that cannot be checked count as absent instead of
    // throwing.
    for (const char* c : candidates) {
        std::error_code ec;
        if (std::filesystem::exists(c, ec)) {
            return c;
        }
    }
    return {};
}
