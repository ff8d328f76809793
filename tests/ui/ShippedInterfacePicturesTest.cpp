// The interface pictures the program ships (made by tools/make_ui_art.py): every button sheet has
// a whole cell for each image and each of the four states at the size its button style draws, every
// cell is drawn (no transparent hole where a button should be), the states look different, and the
// message window's background has its size with transparent cut corners.
#include "device/WDX_Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kUI = fs::path(ORVANE_SOURCE_DATA_DIR) / "Images" / "UI";

bool Magenta(uint32_t argb) {
    return (argb & 0x00FFFFFF) == 0x00FF00FF;
}

struct SheetCase {
    const char* file;
    int cell_width, cell_height;
    int origin_x, origin_y;  // where the first cell starts
    int images;              // columns the interface uses
    friend void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.file; }
};

const SheetCase kSheets[] = {
    {"ButtonsMetal.bmp", 133, 39, 0, 0, 4},       {"ButtonsMetalLong.bmp", 196, 39, 0, 0, 4},
    {"ButtonsArrow.bmp", 29, 30, 0, 0, 10},       {"ButtonsBigIcon.bmp", 43, 50, 0, 0, 8},
    {"MiscBackgrounds.bmp", 23, 14, 121, 148, 2},
};

class ShippedSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(ShippedSheet, HoldsADrawnCellForEveryImageAndState) {
    const SheetCase& c = GetParam();
    std::string error;
    const std::optional<TImage> sheet = Load_Picture_File(kUI / c.file, &error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_GE(sheet->width, c.origin_x + c.images * c.cell_width) << c.file;
    ASSERT_GE(sheet->height, c.origin_y + 4 * c.cell_height) << c.file;
    for (int image = 0; image < c.images; ++image) {
        const int x = c.origin_x + image * c.cell_width + c.cell_width / 2;
        int differing_states = 0;
        uint32_t normal_sum = 0;
        for (int state = 0; state < 4; ++state) {
            const int top = c.origin_y + state * c.cell_height;
            EXPECT_FALSE(Magenta(sheet->At(x, top + c.cell_height / 2)))
                << c.file << " image " << image << " state " << state << " has a hole";
            // A checksum of the cell's middle row tells the states apart.
            uint32_t sum = 0;
            for (int dx = 0; dx < c.cell_width; ++dx) {
                for (int dy : {1, c.cell_height / 2, c.cell_height - 2}) {
                    sum = sum * 31 + (sheet->At(c.origin_x + image * c.cell_width + dx, top + dy) & 0xFFFFFF);
                }
            }
            if (state == 0) {
                normal_sum = sum;
            } else if (sum != normal_sum) {
                ++differing_states;
            }
        }
        EXPECT_EQ(differing_states, 3) << c.file << " image " << image << ": hovered, pressed and disabled "
                                       << "must each look different from normal";
    }
}
INSTANTIATE_TEST_SUITE_P(UI, ShippedSheet, ::testing::ValuesIn(kSheets));

TEST(ShippedPictures, TheMessageWindowBackgroundHasItsSizeAndCutCorners) {
    std::string error;
    const std::optional<TImage> background = Load_Picture_File(kUI / "Dlg_Difficulty.bmp", &error);
    ASSERT_TRUE(background) << error;
    EXPECT_EQ(background->width, 246);
    EXPECT_EQ(background->height, 309);
    for (auto [x, y] : {std::pair{0, 0}, {245, 0}, {0, 308}, {245, 308}}) {
        EXPECT_TRUE(Magenta(background->At(x, y))) << "corner " << x << "," << y;
    }
    for (auto [x, y] : {std::pair{123, 25}, {123, 150}, {123, 280}, {5, 150}, {240, 150}}) {
        EXPECT_FALSE(Magenta(background->At(x, y))) << "inside at " << x << "," << y;
    }
}

}  // namespace
