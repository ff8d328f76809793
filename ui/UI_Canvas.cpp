/*
 * Implements the outline helper shared by every canvas and the recording canvas, which appends
 * each draw request to ops_ and answers text metrics from its fixed character width and line
 * height. Pictures exist for it only under paths made known by Add_Picture.
 */
#include "ui/UI_Canvas.h"

#include "ui/UI_Utf8.h"

#include <algorithm>

void TUI_Canvas::Frame_Rect(const TRect& r, TUI_Color color, int thickness) {
    // t is clamped to at least 1 and at most half the smaller side, so opposite strips never
    // overlap: thickness 5 on a 6 x 20 rectangle gives t = 3.
    const int t = std::max(1, std::min({thickness, r.Width() / 2, r.Height() / 2}));
    if (r.Width() <= 0 || r.Height() <= 0) {
        return;
    }
    Fill_Rect(Make_Rect(r.left, r.top, r.right, r.top + t), color);
    Fill_Rect(Make_Rect(r.left, r.bottom - t, r.right, r.bottom), color);
    // The side strips run only between the top and bottom strips, so no corner pixel is filled
    // twice.
    Fill_Rect(Make_Rect(r.left, r.top + t, r.left + t, r.bottom - t), color);
    Fill_Rect(Make_Rect(r.right - t, r.top + t, r.right, r.bottom - t), color);
}

void TUI_Recording_Canvas::Fill_Rect(const TRect& rect, TUI_Color color) {
    TOp op;
    op.kind = TOp::Fill;
    op.rect = rect;
    op.color = color;
    ops_.push_back(op);
}

bool TUI_Recording_Canvas::Draw_Picture(const TUI_Picture& picture, int x, int y, const TRect* source) {
    if (!picture.Valid()) {
        return false;
    }
    TRect whole = Make_Rect(0, 0, picture.width, picture.height);
    TRect src = source ? *source : whole;
    // Rejects the same source rectangles as the device canvas, so tests see the same false
    // results.
    if (src.left < 0 || src.top < 0 || src.right > picture.width || src.bottom > picture.height ||
        src.Width() <= 0 || src.Height() <= 0) {
        return false;
    }
    TOp op;
    op.kind = TOp::Picture;
    op.rect = src;
    op.picture = picture.id;
    op.x = x;
    op.y = y;
    ops_.push_back(op);
    return true;
}

TUI_Picture TUI_Recording_Canvas::Load_Picture(const std::string& path, std::string* error) {
    for (const TKnown& k : known_) {
        // Each load of a known path gets a new id, even when that path was loaded before, and adds
        // one to the count Pictures_Held reports.
        if (k.path == path) {
            ++held_;
            return TUI_Picture{next_picture_++, k.width, k.height};
        }
    }
    if (error) {
        *error = path + ": no such picture";
    }
    return {};
}

void TUI_Recording_Canvas::Release_Picture(const TUI_Picture& picture) {
    // Any valid id counts down, whether or not this canvas issued it.
    if (picture.Valid()) {
        --held_;
    }
}

int TUI_Recording_Canvas::Font_Text_Width(int font, std::string_view text) const {
    if (font < 1 || font > 13) {
        return 0;
    }
    // Counts code points, not bytes: "héllo" is 5 code points, 35 pixels at the default width of
    // 7.
    return static_cast<int>(Utf8_Length(text)) * char_width_;
}

int TUI_Recording_Canvas::Font_Text_Height(int font, std::string_view) const {
    return font < 1 || font > 13 ? 0 : line_height_;
}

void TUI_Recording_Canvas::Font_Draw_Text(int font, int x, int y, std::string_view text, TUI_Color color) {
    TOp op;
    op.kind = TOp::Text;
    op.font = font;
    op.x = x;
    op.y = y;
    op.rect = Make_Rect(x, y, x, y);
    op.color = color;
    op.text = std::string(text);
    ops_.push_back(op);
}

void TUI_Recording_Canvas::Add_Picture(const std::string& path, int width, int height) {
    known_.push_back({path, width, height});
}

std::vector<std::string> TUI_Recording_Canvas::Texts() const {
    std::vector<std::string> out;
    for (const TOp& op : ops_) {
        if (op.kind == TOp::Text) {
            out.push_back(op.text);
        }
    }
    return out;
}
