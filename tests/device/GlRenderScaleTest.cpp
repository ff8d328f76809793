#include "device/WDX_GL.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// A window larger than the output: the renderer draws the back surface at the window's resolution
// (the render scale) while everything is still placed in output pixels, so fills, pictures and
// points land where they did, only with more pixels each.

namespace {

constexpr int kW = 128, kH = 96;

std::unique_ptr<TWDirectX_GL> Start_Device(int window_width, int window_height) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    TWDX_Config config;
    config.output_width = kW;
    config.output_height = kH;
    config.window_width = window_width;
    config.window_height = window_height;
    config.vsync = false;
    auto device = std::make_unique<TWDirectX_GL>(config);
    EXPECT_TRUE(device->Start()) << device->Last_Error();
    return device;
}

uint32_t Rgb(uint32_t argb) {
    return argb & 0x00FFFFFF;
}

struct ScaleCase {
    const char* name;
    int window_width, window_height;
    float want_scale;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

const ScaleCase kScales[] = {
    {"a window the output's size draws at 1", kW, kH, 1.0f},
    {"a window twice as large draws at 2", 2 * kW, 2 * kH, 2.0f},
    {"one and a half times, at 1.5", kW * 3 / 2, kH * 3 / 2, 1.5f},
    {"a wide window: the height decides", 4 * kW, 2 * kH, 2.0f},
    {"a window smaller than the output still draws at 1", kW / 2, kH / 2, 1.0f},
};

class RenderScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RenderScale, FollowsTheOutputsSizeInTheWindow) {
    const ScaleCase& c = GetParam();
    auto device = Start_Device(c.window_width, c.window_height);
    EXPECT_FLOAT_EQ(device->Render_Scale(), c.want_scale) << c.name;
    device->Clear_Viewport(0x102030);
    device->Present();
    auto frame = device->Read_Last_Frame();
    ASSERT_TRUE(frame) << c.name;
    EXPECT_EQ(frame->width, kW) << c.name;
    EXPECT_EQ(frame->height, kH) << c.name;
    auto full = device->Read_Last_Frame(true);
    ASSERT_TRUE(full) << c.name;
    EXPECT_EQ(full->width, static_cast<int>(kW * c.want_scale)) << c.name;
    EXPECT_EQ(Rgb(full->At(full->width - 1, full->height - 1)), 0x102030u) << c.name;
}
INSTANTIATE_TEST_SUITE_P(GlDevice, RenderScale, ::testing::ValuesIn(kScales), Row_Name());

TEST(GlRenderScale, FillsPicturesAndPointsArePlacedInOutputPixels) {
    auto device = Start_Device(2 * kW, 2 * kH);
    ASSERT_FLOAT_EQ(device->Render_Scale(), 2.0f);
    const TSurface_Id sprite = device->Create_Surface_From_Image(TImage(2, 2, 0xFF00FF00), false);
    device->Clear_Viewport(0);
    const TDX_Rect rect{10, 10, 20, 20};
    ASSERT_TRUE(device->Fill(TWDirectX::kBack_Surface, TWDirectX::Color_Match(255, 0, 0), &rect));
    ASSERT_TRUE(device->Blit(TWDirectX::kBack_Surface, 40, 30, sprite));
    // One point straight ahead of the camera lands on the output's centre.
    device->Set_View({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    device->Set_Projection(3.14159265f / 2, 1, 100);
    device->Set_Render_State(TRender_State::Lighting, 0);
    const TLit_Vertex point[1] = {Make_Lit_Vertex(0, 0, 10, 0xFFFFFFFF, 0, 0, 0)};
    ASSERT_TRUE(device->Begin_Scene());
    ASSERT_TRUE(device->Draw_Primitive(TPrimitive_Type::Point_List, point));
    device->End_Scene();
    device->Capture_Next_Present();
    device->Present();
    auto window = device->Captured_Window();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->width, 2 * kW);

    // The fill covers output pixels 10 ... 19: window pixels 20 ... 39.
    EXPECT_EQ(Rgb(window->At(20, 20)), 0xFF0000u);
    EXPECT_EQ(Rgb(window->At(39, 39)), 0xFF0000u);
    EXPECT_EQ(Rgb(window->At(19, 30)), 0u);
    EXPECT_EQ(Rgb(window->At(40, 30)), 0u);
    // The 2 x 2 picture at (40, 30) covers window pixels 80 ... 83, 60 ... 63.
    EXPECT_EQ(Rgb(window->At(80, 60)), 0x00FF00u);
    EXPECT_EQ(Rgb(window->At(83, 63)), 0x00FF00u);
    EXPECT_EQ(Rgb(window->At(84, 63)), 0u);
    // The point is as large as an output pixel: two by two window pixels.
    int lit = 0;
    for (int y = 80; y < 112; ++y) {
        for (int x = 112; x < 144; ++x) {
            lit += Rgb(window->At(x, y)) == 0xFFFFFFu;
        }
    }
    EXPECT_EQ(lit, 4);

    // Read in output pixels, the fill is where it was drawn.
    auto frame = device->Read_Last_Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Rgb(frame->At(15, 15)), 0xFF0000u);
    EXPECT_EQ(Rgb(frame->At(5, 5)), 0u);
}

}  // namespace
