#pragma once
#include "ui/UI_Canvas.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The interface font table (fonts 1 to 13: face, size, style and colour) and the text helpers
// every window uses: measuring, drawing, word wrapping and paragraph boxes. The two faces are
// free fonts shipped in the "Fonts" folder: DejaVu Sans stands in for the body face (it stays
// legible down to the 8-point sizes) and DejaVu Sans Mono for the display face. A player or modder who puts
// "trebuc.ttf" or "silicon.ttf" in a Fonts folder gets that file instead.

class TPath_Settings;
class TWDX_Font_Table;

enum class TInterface_Face : uint8_t { Body, Display };

struct TInterface_Font {
    TInterface_Face face = TInterface_Face::Body;
    int size = 12;  // points at 96 dots per inch
    bool bold = false;
    bool italic = false;
    TUI_Color color{255, 255, 255};
};

constexpr int kInterface_Font_Count = 13;

// Font n (1 ... 13), or nullptr for any other number.
const TInterface_Font* Interface_Font(int n);

// The file that draws font n, and whether the renderer must embolden or slant it itself (when the
// file is a single face such as a player's "trebuc.ttf").
struct TInterface_Font_File {
    std::filesystem::path file;
    bool synthetic_bold = false;
    bool synthetic_italic = false;
};

// The Fonts folders to search, first searched first: the campaign's (when a campaign is set),
// then the program's.
std::vector<std::filesystem::path> Interface_Font_Folders(const TPath_Settings& paths);

// Looks for font n's file in the Fonts folders, first folder first (a campaign's before the
// program's), then in the system's font folders; nullopt when none exists.
std::optional<TInterface_Font_File> Interface_Font_File(int n,
                                                        const std::vector<std::filesystem::path>& folders);

// Makes font n (face, size, style and colour) the canvas's current font; other numbers change
// nothing.
void Select_Font(TUI_Canvas& canvas, int n);

// In the current font.
int Text_Width(TUI_Canvas& canvas, std::string_view text);
int Text_Height(TUI_Canvas& canvas, std::string_view text);
// Draws the text in the current font and colour with its top-left at (x, y).
void Draw_Text(TUI_Canvas& canvas, int x, int y, std::string_view text);

// Lays the text out in a box width pixels wide from (x, y): words (each up to and including the
// next blank) go on a line while they fit; a word wider than a whole line is broken, at least one
// character to a line. Lines are drawn (unless measure_only) while their y is at most
// y + max_height + 4. The line height is the text's unless line_height is positive. Returns the last
// line's y minus y.
int Draw_Wrapped_Text(TUI_Canvas& canvas, int x, int y, bool measure_only, int line_height,
                      std::string_view text, int max_height, int width);

// Lays out paragraphs, each indented by two blanks and separated by an empty line, in a box width
// pixels wide, scrolled up by scroll pixels, drawing the words whose line lies within the visible
// height. Returns true when the whole text was laid out, false when it goes on below the box.
bool Draw_Paragraphs(TUI_Canvas& canvas, int x, int y, int scroll, const std::vector<std::string>& paragraphs,
                     int visible_height, int width);

// Opens every interface font (1 ... 13) in the device's font table under its number, from the Fonts
// folders (first folder first) or the system's fonts. False, with one line per font that could not
// be opened in errors, when any is missing; the others are registered all the same.
bool Register_Interface_Fonts(TWDX_Font_Table& table, const std::vector<std::filesystem::path>& folders,
                              std::vector<std::string>* errors = nullptr);
