#include "device/WDX_GL.h"
#include "ui/Display_Fonts.h"
#include "ui/UI_Device_Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

// Interface text in a window larger than the interface's 1024 x 768 canvas: the real renderer
// (SDL's offscreen driver when there is no display) draws the same lines in a window the size of
// the output and in one twice as large. Layout stays in canvas pixels; at twice the size the glyphs
// are rasterised at the window's resolution, so their edges stay as sharp as at 1x instead of
// being the 1x picture stretched. Set ORVANE_SCREENSHOT_DIR to keep the windows for a look.

namespace {

namespace fs = std::filesystem;

const fs::path kData = ORVANE_SOURCE_DATA_DIR;
constexpr int kW = 320, kH = 96;
const char* const kTitle = "Lantern Gate Traffic 042";
const char* const kLine = "Hold at the outer marker until the convoy clears.";

int Luminance(uint32_t p) {
    return (int((p >> 16) & 0xFF) * 3 + int((p >> 8) & 0xFF) * 6 + int(p & 0xFF)) / 10;
}

struct Ink {
    int solid = 0;                                               // near white
    int intermediate = 0;                                        // neither background nor text: the soft edge
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // box of everything not background
};

Ink Measure(const TImage& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int l = Luminance(image.At(x, y));
            if (l <= 24) {
                continue;
            }
            if (l >= 232) {
                ++ink.solid;
            } else {
                ++ink.intermediate;
            }
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// What a window twice the output's size showed before: the 1x picture stretched with bilinear
// filtering.
TImage Stretched_Twice(const TImage& small) {
    TImage big(small.width * 2, small.height * 2);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            const double sx = std::clamp((x + 0.5) / 2 - 0.5, 0.0, small.width - 1.0);
            const double sy = std::clamp((y + 0.5) / 2 - 0.5, 0.0, small.height - 1.0);
            const int x0 = int(sx), y0 = int(sy);
            const int x1 = std::min(x0 + 1, small.width - 1), y1 = std::min(y0 + 1, small.height - 1);
            const double fx = sx - x0, fy = sy - y0;
            uint32_t out = 0xFF000000;
            for (int shift : {0, 8, 16}) {
                auto c = [&](int px, int py) { return double((small.At(px, py) >> shift) & 0xFF); };
                const double v = (c(x0, y0) * (1 - fx) + c(x1, y0) * fx) * (1 - fy) +
                                 (c(x0, y1) * (1 - fx) + c(x1, y1) * fx) * fy;
                out |= uint32_t(std::lround(v)) << shift;
            }
            big.At(x, y) = out;
        }
    }
    return big;
}

struct Rendered {
    TImage window;
    TImage frame;       // Read_Last_Frame: output pixels
    TImage full_frame;  // Read_Last_Frame(true): the back surface's own pixels
    float render_scale = 0;
    int title_width = 0, title_height = 0;
};

Rendered Render_Text(int window_scale) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    Rendered r;
    TWDX_Config config;
    config.output_width = kW;
    config.output_height = kH;
    config.window_width = kW * window_scale;
    config.window_height = kH * window_scale;
    config.vsync = false;
    TWDirectX_GL device(config);
    EXPECT_TRUE(device.Start()) << device.Last_Error();
    std::vector<std::string> errors;
    EXPECT_TRUE(Register_Interface_Fonts(device.Fonts(), {kData / "Fonts"}, &errors))
        << (errors.empty() ? "" : errors[0]);
    TUI_Device_Canvas canvas(device);
    r.render_scale = device.Render_Scale();
    r.title_width = canvas.Font_Text_Width(1, kTitle);
    r.title_height = canvas.Font_Text_Height(1, kTitle);
    device.Clear_Viewport(0);
    canvas.Font_Draw_Text(1, 12, 10, kTitle, TUI_Color{255, 255, 255});
    canvas.Font_Draw_Text(6, 12, 40, kLine, TUI_Color{255, 255, 255});
    canvas.Font_Draw_Text(9, 12, 64, kLine, TUI_Color{255, 255, 255});
    device.Capture_Next_Present();
    device.Present();
    if (auto window = device.Captured_Window()) {
        r.window = *window;
    }
    if (auto frame = device.Read_Last_Frame()) {
        r.frame = *frame;
    }
    if (auto frame = device.Read_Last_Frame(true)) {
        r.full_frame = *frame;
    }
    return r;
}

TEST(CrispText, TextInATwiceLargerWindowIsRasterisedAtTheWindowsResolution) {
    const Rendered one = Render_Text(1);
    const Rendered two = Render_Text(2);
    ASSERT_EQ(one.window.width, kW);
    ASSERT_EQ(two.window.width, 2 * kW);
    ASSERT_EQ(two.window.height, 2 * kH);
    EXPECT_FLOAT_EQ(one.render_scale, 1.0f);
    EXPECT_FLOAT_EQ(two.render_scale, 2.0f);
    if (const char* dir = std::getenv("ORVANE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Save_Png(fs::path(dir) / "crisp_text_1x.png", one.window));
        EXPECT_TRUE(Save_Png(fs::path(dir) / "crisp_text_2x.png", two.window));
        EXPECT_TRUE(Save_Png(fs::path(dir) / "crisp_text_2x_stretched.png", Stretched_Twice(one.window)));
    }

    // Measurements stay in canvas pixels whatever the window.
    EXPECT_EQ(two.title_width, one.title_width);
    EXPECT_EQ(two.title_height, one.title_height);

    const Ink small = Measure(one.window);
    const Ink sharp = Measure(two.window);
    const Ink stretched = Measure(Stretched_Twice(one.window));
    ASSERT_GT(small.solid, 200) << "no text was drawn";
    RecordProperty("soft_edge_pixels_1x", small.intermediate);
    RecordProperty("soft_edge_pixels_2x", sharp.intermediate);
    RecordProperty("soft_edge_pixels_2x_stretched", stretched.intermediate);

    // The same layout: the text covers the same canvas area, twice as large in the window.
    EXPECT_NEAR(sharp.left, 2 * small.left, 3);
    EXPECT_NEAR(sharp.top, 2 * small.top, 3);
    EXPECT_NEAR(sharp.right, 2 * small.right + 1, 4);
    EXPECT_NEAR(sharp.bottom, 2 * small.bottom + 1, 4);
    // About four times the ink.
    const double small_ink = small.solid + small.intermediate / 2.0;
    const double sharp_ink = sharp.solid + sharp.intermediate / 2.0;
    EXPECT_GT(sharp_ink, 3.0 * small_ink);
    EXPECT_LT(sharp_ink, 5.0 * small_ink);

    // Sharp edges: the soft edge grows with the outline (about twice), not with the area as a
    // stretched picture's does (four times and more).
    EXPECT_LT(sharp.intermediate, 3 * small.intermediate);
    EXPECT_LT(sharp.intermediate * 4, stretched.intermediate * 3)
        << "sharp " << sharp.intermediate << " stretched " << stretched.intermediate;
    EXPECT_GT(sharp.solid, stretched.solid) << "more of the glyphs is fully covered";
}

TEST(CrispText, TheLastFrameReadsInOutputPixelsOrAtFullResolution) {
    const Rendered two = Render_Text(2);
    ASSERT_EQ(two.frame.width, kW);
    ASSERT_EQ(two.frame.height, kH);
    ASSERT_EQ(two.full_frame.width, 2 * kW);
    ASSERT_EQ(two.full_frame.height, 2 * kH);
    // The output-sized frame shows the text where the canvas put it.
    const Ink small = Measure(two.frame);
    const Rendered one = Render_Text(1);
    const Ink reference = Measure(one.frame);
    EXPECT_NEAR(small.left, reference.left, 1);
    EXPECT_NEAR(small.top, reference.top, 1);
    EXPECT_NEAR(small.right, reference.right, 2);
    EXPECT_NEAR(small.bottom, reference.bottom, 2);
    // The full frame is what the window showed.
    const Ink full = Measure(two.full_frame);
    const Ink window = Measure(two.window);
    EXPECT_EQ(full.solid, window.solid);
    EXPECT_EQ(full.intermediate, window.intermediate);
}

}  // namespace
