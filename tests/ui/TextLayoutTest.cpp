/*
 * Tests word wrapping, paragraph layout and the interface font table. Text is laid out on a
 * recording canvas, and Drawn keeps only the text operations with their positions, so each case
 * compares exactly what was placed where. Draw_Wrapped_Text returns the offset of the last line,
 * and Draw_Paragraphs returns whether all the text fit in the visible band. The font tests check
 * the numbered font table and how a font number resolves to a file in given folders.
 */
#include "tests/support/RowName.h"
#include "ui/Display_Fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include <ostream>

#include <filesystem>
#include <fstream>

namespace {

// Every character is 7 pixels wide and every line 14 high on the recording canvas.
struct Placed {
    std::string text;
    int x, y;
    friend bool operator==(const Placed&, const Placed&) = default;
    friend void PrintTo(const Placed& p, std::ostream* os) {
        *os << '"' << p.text << "\" at " << p.x << "," << p.y;
    }
};

// Drops fills and other ops so that only text placements are compared.
std::vector<Placed> Drawn(const TUI_Recording_Canvas& canvas) {
    std::vector<Placed> out;
    for (const auto& op : canvas.Ops()) {
        if (op.kind == TUI_Recording_Canvas::TOp::Text) {
            out.push_back({op.text, op.x, op.y});
        }
    }
    return out;
}

// width is the box width, max_height the drawing limit, and want_height the expected returned
// offset of the last line.
struct WrapCase {
    const char* name;
    const char* text;
    int width, max_height;
    std::vector<Placed> want;
    int want_height;
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

// In the first case, "two" starts at 28, four character widths after "one ", and "three" would
// overflow 70, so it moves to y 14, the returned value. In the last case, each word takes a line
// at 0, 14, 28 and 42; only the first two fall within 20 + 4, yet 42 is still returned.
const WrapCase kWraps[] = {
    {"words stay on a line while they fit",
     "one two three",
     70,
     500,
     {{"one", 0, 0}, {"two", 28, 0}, {"three", 0, 14}},
     14},
    {"a word wider than the box is broken and the words after it still drawn",
     "abcdefghijklmnopqrstuvwxyz end",
     50,
     500,
     // Five characters (35 + 8 < 50) a line; "uvwxyz " (49) fits whole, so "end" starts a line.
     {{"abcde", 0, 0},
      {"fghij", 0, 14},
      {"klmno", 0, 28},
      {"pqrst", 0, 42},
      {"uvwxyz", 0, 56},
      {"end", 0, 70}},
     70},
    {"a box narrower than a letter takes one letter a line",
     "abc",
     3,
     500,
     {{"a", 0, 0}, {"b", 0, 14}, {"c", 0, 28}},
     28},
    // Three two-byte characters (21 + 8 < 30) on the first line, the other two fit on the next.
    {"a broken word is cut between characters, not bytes",
     "ééééé",
     30,
     500,
     {{"ééé", 0, 0}, {"éé", 0, 14}},
     14},
    {"lines below the height + 4 are laid out but not drawn",
     "aa bb cc dd",
     21,
     20,
     {{"aa", 0, 0}, {"bb", 0, 14}},
     42},
};

class WrappedText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrappedText, BreaksLinesAndReportsTheLastLinesY) {
    const WrapCase& c = GetParam();
    TUI_Recording_Canvas canvas;
    // Font 6 gives the metrics the expected positions assume.
    Select_Font(canvas, 6);
    EXPECT_EQ(Draw_Wrapped_Text(canvas, 0, 0, false, 0, c.text, c.max_height, c.width), c.want_height)
        << c.name;
    EXPECT_EQ(Drawn(canvas), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Widgets, WrappedText, ::testing::ValuesIn(kWraps), Row_Name());

TEST(WrappedText, MeasuringDrawsNothingAndAGivenLineHeightIsUsed) {
    TUI_Recording_Canvas canvas;
    Select_Font(canvas, 6);
    EXPECT_EQ(Draw_Wrapped_Text(canvas, 10, 20, true, 20, "one two three", 500, 70), 20);
    EXPECT_TRUE(canvas.Ops().empty());
}

struct ParagraphCase {
    const char* name;
    int scroll, visible_height;
    std::vector<Placed> want;
    bool want_all_shown;
    friend void PrintTo(const ParagraphCase& c, std::ostream* os) { *os << c.name; }
};

// Paragraphs "ab cd" and "ef" in a box 70 wide: two blanks of indent (14 pixels), the second
// paragraph two lines (28 pixels) below the first.
const ParagraphCase kParagraphs[] = {
    {"everything fits", 0, 100, {{"ab", 14, 0}, {"cd", 35, 0}, {"ef", 14, 28}}, true},
    {"the box ends before the second paragraph", 0, 20, {{"ab", 14, 0}, {"cd", 35, 0}}, false},
    {"scrolled to the second paragraph", 28, 20, {{"ef", 14, 0}}, false},
};

class Paragraphs : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(Paragraphs, LayOutIndentedParagraphsWithinTheVisibleBand) {
    const ParagraphCase& c = GetParam();
    TUI_Recording_Canvas canvas;
    Select_Font(canvas, 6);
    EXPECT_EQ(Draw_Paragraphs(canvas, 0, 0, c.scroll, {"ab cd", "ef"}, c.visible_height, 70),
              c.want_all_shown)
        << c.name;
    EXPECT_EQ(Drawn(canvas), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Widgets, Paragraphs, ::testing::ValuesIn(kParagraphs), Row_Name());

// Fonts 1 to 13 exist. Select_Font ignores 0 and 14, keeping font 10 and its grey, and
// Interface_Font returns nullptr past 13.
TEST(Fonts, TheTableHasThirteenFontsAndOtherNumbersChangeNothing) {
    TUI_Recording_Canvas canvas;
    Select_Font(canvas, 10);
    EXPECT_EQ(canvas.Current_Font(), 10);
    EXPECT_EQ(canvas.Current_Color(), (TUI_Color{192, 192, 192}));
    Select_Font(canvas, 14);
    Select_Font(canvas, 0);
    EXPECT_EQ(canvas.Current_Font(), 10);
    ASSERT_NE(Interface_Font(12), nullptr);
    EXPECT_TRUE(Interface_Font(12)->italic);
    EXPECT_EQ(Interface_Font(13)->size, 20);
    EXPECT_EQ(Interface_Font(13)->face, TInterface_Face::Display);
    EXPECT_EQ(Interface_Font(14), nullptr);
}

// Every numbered font resolves to a file in the shipped folder and needs no synthetic bold.
TEST(Fonts, EveryFontHasAFreeFileShippedWithTheGame) {
    const std::vector<std::filesystem::path> folders{std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Fonts"};
    for (int n = 1; n <= kInterface_Font_Count; ++n) {
        auto file = Interface_Font_File(n, folders);
        ASSERT_TRUE(file) << n;
        EXPECT_EQ(file->file.parent_path(), folders[0]) << n;
        EXPECT_FALSE(file->synthetic_bold) << n;
    }
}

TEST(Fonts, APlayersOwnFontFileWinsAndIsStyledByTheRenderer) {
    // The process id keeps this folder apart from other runs sharing the temp dir.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("orvane_fonts_own-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "TREBUC.TTF") << "x"; }
    auto file = Interface_Font_File(1, {dir});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->file.filename(), "TREBUC.TTF");
    // The file found for font 1 is drawn with synthetic bold by the renderer. Font 2 does not pick
    // that file.
    EXPECT_TRUE(file->synthetic_bold);
    auto display = Interface_Font_File(2, {dir});
    ASSERT_TRUE(display);
    EXPECT_NE(display->file.filename(), "TREBUC.TTF");
    std::filesystem::remove_all(dir);
}

}  // namespace
