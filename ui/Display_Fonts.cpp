/*
 * Maps each of the thirteen interface font numbers to a face, size, style and colour, finds a file
 * for each, and lays text out on a TUI_Canvas. Interface_Font_Folders builds the search list that
 * Interface_Font_File and Register_Interface_Fonts take. A player's single-face file is tried
 * first, then free per-style files in those folders and in fixed system folders. The text helpers
 * measure and draw in the canvas's current font, so Select_Font must run before them.
 */
#include "ui/Display_Fonts.h"

#include "device/WDX_Fonts.h"
#include "foundation/PathSettings.h"
#include "platform/ContentPath.h"
#include "ui/UI_Utf8.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace {

constexpr TUI_Color kWhite{255, 255, 255};
constexpr TUI_Color kSilver{192, 192, 192};
constexpr auto B = TInterface_Face::Body;
constexpr auto D = TInterface_Face::Display;

// Entry n - 1 is font n, read through Interface_Font; the fields are face, size in points, bold,
// italic and colour.
const std::array<TInterface_Font, kInterface_Font_Count> kFonts = {{
    {B, 12, true, false, kWhite},   // 1
    {D, 12, false, false, kWhite},  // 2
    {D, 12, false, false, kWhite},  // 3
    {B, 8, true, false, kWhite},    // 4
    {B, 12, true, false, kWhite},   // 5
    {B, 8, false, false, kWhite},   // 6
    {B, 8, true, false, kWhite},    // 7
    {D, 16, false, false, kWhite},  // 8
    {B, 10, false, false, kWhite},  // 9
    {B, 12, true, false, kSilver},  // 10
    {B, 8, false, false, kWhite},   // 11
    {B, 8, false, true, kWhite},    // 12
    {D, 20, false, false, kWhite},  // 13
}};

// The error_code overload keeps a missing or unreadable path from throwing; such a path simply
// counts as not a file.
bool Is_File(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The file in the first folder that has it (names matched without regard to case).
std::optional<std::filesystem::path> Find_In(const std::vector<std::filesystem::path>& folders,
                                             const std::string& name) {
    // Folders are tried in the order given, so a campaign's file shadows the program's file of the
    // same name; a name resolving to nothing or to a non-file is passed over.
    for (const auto& folder : folders) {
        std::optional<std::filesystem::path> p = Resolve_Content_Name(folder, name);
        if (p && Is_File(*p)) {
            return p;
        }
    }
    return std::nullopt;
}

const char* const kSystem_Folders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
};

// The free files for a face and style, in order of preference.
std::vector<std::string> Free_Files(TInterface_Face face, bool bold, bool italic) {
    // The display face takes no italic here, so italic is ignored for it; each list puts the
    // DejaVu file before the Liberation one.
    if (face == TInterface_Face::Display) {
        return {bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf",
                bold ? "LiberationMono-Bold.ttf" : "LiberationMono-Regular.ttf"};
    }
    if (bold && italic) {
        return {"DejaVuSans-BoldOblique.ttf", "LiberationSans-BoldItalic.ttf"};
    }
    if (bold) {
        return {"DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf"};
    }
    if (italic) {
        return {"DejaVuSans-Oblique.ttf", "LiberationSans-Italic.ttf"};
    }
    return {"DejaVuSans.ttf", "LiberationSans-Regular.ttf"};
}

}  // namespace

// A folder is added only when Resolve_Content_Name returns a path for it, so the list may hold
// two, one or no folders.
std::vector<std::filesystem::path> Interface_Font_Folders(const TPath_Settings& paths) {
    std::vector<std::filesystem::path> folders;
    if (auto campaign = paths.Campaign_Folder()) {
        if (auto fonts = Resolve_Content_Name(*campaign, "Fonts")) {
            folders.push_back(*fonts);
        }
    }
    if (auto fonts = Resolve_Content_Name(paths.Program_Data_Folder(), "Fonts")) {
        folders.push_back(*fonts);
    }
    return folders;
}

const TInterface_Font* Interface_Font(int n) {
    // For example n = 1 gives kFonts[0]; 0, 14 and negative numbers give nullptr.
    return n >= 1 && n <= kInterface_Font_Count ? &kFonts[n - 1] : nullptr;
}

std::optional<TInterface_Font_File> Interface_Font_File(int n,
                                                        const std::vector<std::filesystem::path>& folders) {
    const TInterface_Font* f = Interface_Font(n);
    if (!f) {
        return std::nullopt;
    }
    // A player's own copy of the named font wins; it is one face, so styles are synthesised.
    const std::string own = f->face == TInterface_Face::Body ? "trebuc.ttf" : "silicon.ttf";
    // The single face cannot supply the table's style, so bold and italic come back as synthetic
    // flags: font 10 found as trebuc.ttf returns synthetic_bold set.
    if (auto p = Find_In(folders, own)) {
        return TInterface_Font_File{*p, f->bold, f->italic};
    }
    std::vector<std::filesystem::path> all = folders;
    all.insert(all.end(), std::begin(kSystem_Folders), std::end(kSystem_Folders));
    // Free files already have the right style, so nothing is synthesised; font 12 (body, italic)
    // tries DejaVuSans-Oblique.ttf in every folder before LiberationSans-Italic.ttf in any.
    for (const std::string& name : Free_Files(f->face, f->bold, f->italic)) {
        if (auto p = Find_In(all, name)) {
            return TInterface_Font_File{*p, false, false};
        }
    }
    return std::nullopt;
}

void Select_Font(TUI_Canvas& canvas, int n) {
    if (const TInterface_Font* f = Interface_Font(n)) {
        canvas.Set_Current_Font(n, f->color);
    }
}

int Text_Width(TUI_Canvas& canvas, std::string_view text) {
    return canvas.Font_Text_Width(canvas.Current_Font(), text);
}

int Text_Height(TUI_Canvas& canvas, std::string_view text) {
    return canvas.Font_Text_Height(canvas.Current_Font(), text);
}

void Draw_Text(TUI_Canvas& canvas, int x, int y, std::string_view text) {
    if (!text.empty()) {
        canvas.Font_Draw_Text(canvas.Current_Font(), x, y, text, canvas.Current_Color());
    }
}

int Draw_Wrapped_Text(TUI_Canvas& canvas, int x, int y, bool measure_only, int line_height,
                      std::string_view text, int max_height, int width) {
    const int lh = line_height > 0 ? line_height : Text_Height(canvas, text);
    int cx = x, cy = y;
    const auto draw = [&](std::string_view s) {
        // Lines whose top lies more than four pixels below the box are measured but not drawn, so
        // the returned value still covers the whole text.
        if (!measure_only && cy <= y + max_height + 4) {
            // The blank that ends a word takes its place but is not drawn.
            Draw_Text(canvas, cx, cy, s.ends_with(' ') ? s.substr(0, s.size() - 1) : s);
        }
    };
    size_t pos = 0;
    std::string carried;  // the rest of a word broken at the end of the previous line
    while (pos < text.size() || !carried.empty()) {
        std::string word;
        if (!carried.empty()) {
            word.swap(carried);
        } else {
            // A word runs up to and including its blank, so its measured width counts the blank
            // and a word that fits only without it moves to the next line.
            const size_t blank = text.find(' ', pos);
            const size_t end = blank == std::string_view::npos ? text.size() : blank + 1;
            word = std::string(text.substr(pos, end - pos));
            pos = end;
        }
        const int ww = Text_Width(canvas, word);
        if (cx > x && cx + ww > x + width) {
            cx = x;
            cy += lh;
        }
        if (cx == x && ww > width) {
            // As many leading characters as keep the width + 8 below the line's width, but always
            // at least one, so even a box narrower than a letter makes progress.
            const size_t chars = Utf8_Length(word);
            // With 7-pixel characters and width 50, an 11-character word grows take while (take +
            // 1) * 7 + 8 < 50, stopping at 5: five characters are drawn and the other six, blank
            // included, carry to the next line, where they fit.
            size_t take = 1;
            while (take < chars &&
                   Text_Width(canvas, std::string_view(word).substr(0, Utf8_Offset(word, take + 1))) + 8 <
                       width) {
                ++take;
            }
            const size_t cut = Utf8_Offset(word, take);
            draw(std::string_view(word).substr(0, cut));
            carried = word.substr(cut);
            // When the cut took the whole word, as with a one-character word, the line goes on
            // after it instead of breaking.
            if (!carried.empty()) {
                cx = x;
                cy += lh;
            } else {
                cx += Text_Width(canvas, word);
            }
            continue;
        }
        draw(word);
        cx += ww;
    }
    return cy - y;
}

bool Draw_Paragraphs(TUI_Canvas& canvas, int x, int y, int scroll, const std::vector<std::string>& paragraphs,
                     int visible_height, int width) {
    if (paragraphs.empty()) {
        return true;
    }
    std::string joined;
    for (const std::string& p : paragraphs) {
        // The two leading blanks split into two empty words, each advancing by a blank's width,
        // which gives the indent; ***BREAK*** is a marker word ending the paragraph.
        joined += "  " + p + " ***BREAK*** ";
    }
    const int lh = Text_Height(canvas, paragraphs.front());
    // top and bottom are unscrolled coordinates; a word is drawn at cy - scroll only when its line
    // lies between them, and every line uses the first paragraph's height.
    const int top = y + scroll, bottom = y + scroll + visible_height;
    int cx = x, cy = y;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const size_t blank = rest.find(' ');
        const std::string_view word = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        if (word == "***BREAK***") {
            cx = x;
            // A paragraph end skips one empty line; passing below the visible box stops the layout
            // and reports that more text follows.
            cy += 2 * lh;
            if (cy > bottom) {
                return false;
            }
            continue;
        }
        const int w = Text_Width(canvas, std::string(word) + " ");
        if (cx > x && cx + w > x + width) {
            cx = x;
            cy += lh;
            if (cy > bottom) {
                return false;
            }
        }
        // A word wider than the box is not drawn but still advances cx, and lines above the
        // scrolled top are laid out undrawn so later positions stay right.
        if (!word.empty() && Text_Width(canvas, word) <= width && cy >= top && cy <= bottom) {
            Draw_Text(canvas, cx, cy - scroll, word);
        }
        cx += w;
    }
    return true;
}

bool Register_Interface_Fonts(TWDX_Font_Table& table, const std::vector<std::filesystem::path>& folders,
                              std::vector<std::string>* errors) {
    // Every number is tried even after a failure, so one missing file does not keep the rest from
    // registering.
    bool all = true;
    for (int n = 1; n <= kInterface_Font_Count; ++n) {
        const TInterface_Font* f = Interface_Font(n);
        std::optional<TInterface_Font_File> file = Interface_Font_File(n, folders);
        std::string error;
        uint8_t style = TWDX_Font_Table::Regular;
        // Style flags are set only for a player's single-face file; free files register as
        // Regular.
        if (file && file->synthetic_bold) {
            style |= TWDX_Font_Table::Bold;
        }
        if (file && file->synthetic_italic) {
            style |= TWDX_Font_Table::Italic;
        }
        if (!file) {
            error = "interface font " + std::to_string(n) + ": no font file found";
        } else if (table.Register_Font(n, file->file, static_cast<float>(f->size), style, &error)) {
            continue;
        }
        all = false;
        if (errors) {
            errors->push_back(error);
        }
    }
    return all;
}
