#include "device/WDX_GL.h"
#include "sound/Recording_Sound.h"
#include "ui/DC_Dlg_Message.h"
#include "ui/Display_Fonts.h"
#include "ui/UI_Device_Canvas.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// The message window drawn by the real renderer (SDL's offscreen driver when there is no display):
// the shipped pictures, the shipped fonts and the widget tree together. Set ORVANE_SCREENSHOT_DIR
// to keep the frame as "ui_message_window.png" for a look.

namespace {

namespace fs = std::filesystem;

const fs::path kData = ORVANE_SOURCE_DATA_DIR;

uint32_t Rgb(uint32_t argb) {
    return argb & 0x00FFFFFF;
}

// How many pixels of the rectangle are near white (text in fonts 2, 3 and 6 is white).
int Bright_Pixels(const TImage& frame, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t p = frame.At(x, y);
            n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
        }
    }
    return n;
}

TEST(Screenshot, AMessageWindowWithButtonsAndTextOnTheRealDevice) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    TWDX_Config config;
    config.vsync = false;
    TWDirectX_GL device(config);
    ASSERT_TRUE(device.Start()) << device.Last_Error();
    std::vector<std::string> font_errors;
    ASSERT_TRUE(Register_Interface_Fonts(device.Fonts(), {kData / "Fonts"}, &font_errors))
        << (font_errors.empty() ? "" : font_errors[0]);

    TUI_Device_Canvas canvas(device);
    TRecording_Sound sound;
    std::vector<std::string> log;
    TUI_Image_Sheets sheets(canvas, {kData / "Images" / "UI"},
                            [&](const std::string& l) { log.push_back(l); });
    TUI_Context context(canvas, sound, sheets);
    TDisplay_Class root(context);
    root.Set_Bounds("Main Window", 0, 0, 1024, 768, false);
    root.Set_Visible(true);
    TDC_Dlg_Message dialog(context);
    dialog.Show_Message("Docking Request",
                        "Lantern Gate traffic control asks you to hold at the outer marker until the convoy "
                        "from Halvard has cleared the lane. Accept the holding pattern?",
                        2, 1, 0);
    dialog.Show_Centered("Dlg Message", true);
    dialog.Set_Visible(true);
    root.Add_Child_Control(&dialog);
    // The pointer rests on "OK": that button shows its hovered cell.
    root.MouseMove(0, 500, 440);

    device.Clear_Viewport(0);
    root.Draw();
    device.Present();
    std::optional<TImage> frame = device.Read_Last_Frame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 1024);
    if (const char* dir = std::getenv("ORVANE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Save_Png(fs::path(dir) / "ui_message_window.png", *frame));
    }
    EXPECT_TRUE(log.empty()) << log[0];

    std::optional<TImage> background = Load_Picture_File(kData / "Images" / "UI" / "Dlg_Difficulty.bmp");
    std::optional<TImage> buttons = Load_Picture_File(kData / "Images" / "UI" / "ButtonsMetalLong.bmp");
    ASSERT_TRUE(background && buttons);
    // The window sits at ((1024 - 246) / 2, (768 - 309) / 2) = (389, 229).
    const int left = 389, top = 229;
    EXPECT_EQ(Rgb(frame->At(10, 10)), 0u) << "outside the window the screen stays clear";
    EXPECT_EQ(Rgb(frame->At(left, top)), 0u) << "the cut corner is transparent, not magenta";
    for (auto [x, y] : {std::pair{8, 200}, {120, 51}, {240, 150}, {14, 7}}) {
        EXPECT_EQ(Rgb(frame->At(left + x, top + y)), Rgb(background->At(x, y)))
            << "background at " << x << "," << y;
    }
    // "Button 1" ("Cancel") at (414, 466) in its normal cell (row 0); "Button 2" ("OK") at
    // (414, 423) in its hovered cell (row 1), its left edge lit blue.
    EXPECT_EQ(Rgb(frame->At(414 + 10, 466 + 8)), Rgb(buttons->At(10, 8)));
    EXPECT_EQ(Rgb(frame->At(414 + 0, 423 + 20)), Rgb(buttons->At(0, 39 + 20)));
    EXPECT_EQ(Rgb(buttons->At(0, 39 + 20)), 0x2F6FD6u);
    // Text: the title in its band, the message in its field, the captions on the buttons.
    EXPECT_GT(Bright_Pixels(*frame, left + 20, top + 20, left + 226, top + 46), 60) << "title";
    EXPECT_GT(Bright_Pixels(*frame, left + 14, top + 58, left + 232, top + 184), 300) << "message";
    EXPECT_GT(Bright_Pixels(*frame, 414, 466, 414 + 196, 466 + 39), 40) << "Cancel";
    EXPECT_GT(Bright_Pixels(*frame, 414, 423, 414 + 196, 423 + 39), 15) << "OK";
    EXPECT_EQ(Bright_Pixels(*frame, 0, 0, 380, 768), 0) << "nothing drawn beside the window";
}

}  // namespace
