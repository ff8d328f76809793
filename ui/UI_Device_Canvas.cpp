/*
 * Carries out canvas requests on the device's back surface: rectangles as fills, pictures as blits
 * from device surfaces built from loaded images, and text through the device's numbered fonts.
 * Load_Picture passes each image through Key_Magenta before it becomes a surface; Release_Picture
 * hands that surface back.
 */
#include "ui/UI_Device_Canvas.h"

TImage Key_Magenta(TImage image) {
    for (uint32_t& p : image.pixels) {
        // Only the colour bits are compared; the top byte is ignored and then overwritten.
        const uint32_t rgb = p & 0x00FFFFFF;
        if (rgb == 0x00FF00FF) {
            // Magenta becomes black with the top byte set, the device's colour key.
            p = 0xFF000000;
        } else if (rgb == 0) {
            p = 0xFF010101;  // black stays visible: one step above the key
        }
    }
    return image;
}

void TUI_Device_Canvas::Fill_Rect(const TRect& rect, TUI_Color color) {
    // Empty or inverted rectangles are dropped before reaching the device.
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    const TDX_Rect r{rect.left, rect.top, rect.right, rect.bottom};
    device_.Fill(TWDirectX::kBack_Surface, TWDirectX::Color_Match(color.r, color.g, color.b), &r);
}

bool TUI_Device_Canvas::Draw_Picture(const TUI_Picture& picture, int x, int y, const TRect* source) {
    if (!picture.Valid()) {
        return false;
    }
    // Without a source the whole picture is blitted and no bounds check is needed.
    if (!source) {
        return device_.Blit(TWDirectX::kBack_Surface, x, y, picture.id);
    }
    if (source->left < 0 || source->top < 0 || source->right > picture.width ||
        source->bottom > picture.height || source->Width() <= 0 || source->Height() <= 0) {
        return false;
    }
    const TDX_Rect r{source->left, source->top, source->right, source->bottom};
    return device_.Blit(TWDirectX::kBack_Surface, x, y, picture.id, &r);
}

TUI_Picture TUI_Device_Canvas::Load_Picture(const std::string& path, std::string* error) {
    std::optional<TImage> image = Load_Picture_File(path, error);
    if (!image) {
        return {};
    }
    // The size is read before the image is moved into Key_Magenta.
    const int w = image->width, h = image->height;
    const TSurface_Id id = device_.Create_Surface_From_Image(Key_Magenta(std::move(*image)), true, path);
    // Id 0 from the device is its refusal, and also what TUI_Picture treats as missing.
    if (id == 0) {
        if (error) {
            *error = path + ": the device refused the picture";
        }
        return {};
    }
    return TUI_Picture{id, w, h};
}

void TUI_Device_Canvas::Release_Picture(const TUI_Picture& picture) {
    if (picture.Valid()) {
        device_.Release_Surface(picture.id);
    }
}

int TUI_Device_Canvas::Font_Text_Width(int font, std::string_view text) const {
    return device_.Text_Width(font, text);
}

int TUI_Device_Canvas::Font_Text_Height(int font, std::string_view text) const {
    return device_.Text_Height(font, text);
}

void TUI_Device_Canvas::Font_Draw_Text(int font, int x, int y, std::string_view text, TUI_Color color) {
    device_.Text_Out(TWDirectX::kBack_Surface, x, y, font, RGB_Color(color.r, color.g, color.b), text);
}
