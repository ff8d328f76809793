/*
 * Tests the device-backed interface canvas on the null device. They cover magenta keying, the
 * shipped button sheets and a dialog picture loaded through TUI_Image_Sheets, and a button
 * blitting its cell. They also register fonts from the data folder, including one broken font
 * file, route window events into a probe window, and poll a gamepad when none is attached. Every
 * test builds its own device, canvas and sheets. Pictures and fonts come from the source data
 * folder, so those files must be there.
 */
#include "UI_Test_Support.h"
#include "device/WDX_Null.h"
#include "ui/DC_Base_Button.h"
#include "ui/Display_Fonts.h"
#include "ui/UI_Device_Canvas.h"
#include "ui/UI_Input.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The program's interface pictures folder, which is the only folder the sheet tests search.
const fs::path kUI = fs::path(ORVANE_SOURCE_DATA_DIR) / "Images" / "UI";

// Keying maps pure magenta to colour 0, which is the key. Pure black would then be taken for the
// key, so it is nudged to 0x010101 to stay visible. Any other colour passes through unchanged,
// alpha included.
TEST(DeviceCanvas, MagentaBecomesTheColourKeyAndBlackStaysVisible) {
    TImage image(3, 1);
    image.At(0, 0) = 0xFFFF00FF;
    image.At(1, 0) = 0xFF000000;
    image.At(2, 0) = 0xFF2B323B;
    TImage keyed = Key_Magenta(image);
    EXPECT_EQ(keyed.At(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(keyed.At(1, 0) & 0xFFFFFF, 0x010101u);
    EXPECT_EQ(keyed.At(2, 0), 0xFF2B323Bu);
}

// Expected cell size for one button style's sheet, and the fewest columns the windows draw from
// it.
struct SheetCase {
    const char* file;
    int cell_width, cell_height, min_columns;
};

TEST(DeviceCanvas, TheShippedSheetsLoadWithWholeCellsForEveryStyle) {
    TWDirectX_Null device;
    TUI_Device_Canvas canvas(device);
    std::vector<std::string> log;
    // Every load problem goes to the log, so an empty log at the end means every picture was
    // found.
    TUI_Image_Sheets sheets(canvas, {kUI}, [&](const std::string& l) { log.push_back(l); });
    // Styles 1 to 4: whole cells, four state rows, at least the columns the windows use.
    const SheetCase cases[] = {{"ButtonsMetal.bmp", 133, 39, 1},
                               {"ButtonsMetalLong.bmp", 196, 39, 1},
                               {"ButtonsArrow.bmp", 29, 30, 9},
                               {"ButtonsBigIcon.bmp", 43, 50, 8}};
    // Each sheet must split into whole cells across and exactly four state rows down. For
    // ButtonsArrow, a width that is a multiple of 29 and at least 9 × 29 = 261 passes.
    for (int style = 1; style <= 4; ++style) {
        const SheetCase& c = cases[style - 1];
        const TUI_Picture sheet = sheets.Button_Sheet(style);
        ASSERT_TRUE(sheet.Valid()) << c.file;
        EXPECT_EQ(sheet.width % c.cell_width, 0) << c.file;
        EXPECT_GE(sheet.width / c.cell_width, c.min_columns) << c.file;
        EXPECT_EQ(sheet.height, 4 * c.cell_height) << c.file;
    }
    // Style 5: two columns of 23 x 14 from (121, 148) in the misc sprites.
    const TUI_Picture misc = sheets.Button_Sheet(5);
    ASSERT_TRUE(misc.Valid());
    // The two columns and four rows must fit inside the misc sprites: 121 + 46 = 167 across and
    // 148 + 56 = 204 down.
    EXPECT_GE(misc.width, 121 + 2 * 23);
    EXPECT_GE(misc.height, 148 + 4 * 14);
    const TUI_Picture dialog = sheets.Load_Interface_Picture("Dlg_Difficulty.bmp");
    EXPECT_EQ(dialog.width, 246);
    EXPECT_EQ(dialog.height, 309);
    // The dialog picture is handed back once it has been measured.
    sheets.Release_Interface_Picture(dialog);
    EXPECT_TRUE(log.empty());
    // Every cell's corner is transparent (chamfered or round), so buttons sit on any background.
    const TImage* pixels = device.Surface_Pixels(sheets.Button_Sheet(1).id);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->At(0, 0) & 0xFFFFFF, 0u);
    // (133, 39) is the top-left pixel of the cell in the second column and second row, so this
    // checks an inner cell's corner and not only the sheet's.
    EXPECT_EQ(pixels->At(133, 39) & 0xFFFFFF, 0u);
}

TEST(DeviceCanvas, ButtonsDrawTheirCellThroughTheDevice) {
    TWDirectX_Null device;
    ASSERT_TRUE(device.Start());
    TUI_Device_Canvas canvas(device);
    TRecording_Sound sound;
    TUI_Image_Sheets sheets(canvas, {kUI});
    TUI_Context context(canvas, sound, sheets);
    TDC_Button button(context);
    button.Set_Style(3);
    button.Place("Button Up", 10, 10);
    button.Set_Visible(true);
    // Blit count before drawing, so that one Draw can be shown to cost exactly one blit.
    const uint64_t blits = device.Current_Stats().blits;
    button.Draw();
    EXPECT_EQ(device.Current_Stats().blits, blits + 1);
    // The canvas reports the 1024-wide interface layout even on the null device.
    EXPECT_EQ(canvas.Screen_Width(), 1024);
}

TEST(InterfaceFonts, RegisterEveryFontWithItsSize) {
    TWDirectX_Null device;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        Register_Interface_Fonts(device.Fonts(), {fs::path(ORVANE_SOURCE_DATA_DIR) / "Fonts"}, &errors))
        << errors[0];
    // Fonts are numbered from 1 up to kInterface_Font_Count, and there is no font 0.
    for (int n = 1; n <= kInterface_Font_Count; ++n) {
        EXPECT_TRUE(device.Fonts().Has_Font(n)) << n;
    }
    // 8-point text is smaller than 12-point, and 20-point larger still.
    EXPECT_LT(device.Text_Height(6, "Ag"), device.Text_Height(5, "Ag"));
    EXPECT_LT(device.Text_Height(3, "Ag"), device.Text_Height(13, "Ag"));
    EXPECT_GT(device.Text_Width(1, "Orvane"), 0);
    // Numbers past the interface set stay unregistered.
    EXPECT_FALSE(device.Fonts().Has_Font(14));
}

TEST(InterfaceFonts, AMissingFontIsReportedAndTheOthersStillRegister) {
    TWDirectX_Null device;
    // The process id keeps the folder apart from other test processes running at the same time.
    const fs::path dir = fs::path(testing::TempDir()) / ("orvane_bad_font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "silicon.ttf") << "not a font"; }
    std::vector<std::string> errors;
    // The broken file sits in the first folder. The test expects it to be taken over the data
    // folder's good copy, so registration reports failure while the other fonts still load.
    EXPECT_FALSE(
        Register_Interface_Fonts(device.Fonts(), {dir, fs::path(ORVANE_SOURCE_DATA_DIR) / "Fonts"}, &errors));
    EXPECT_EQ(errors.size(), 4u);  // fonts 2, 3, 8 and 13 use the display face
    EXPECT_TRUE(device.Fonts().Has_Font(1));
    EXPECT_FALSE(device.Fonts().Has_Font(2));
    fs::remove_all(dir);
}

TEST(WindowEvents, ReachTheTreeThroughItsRoutingEntryPoints) {
    TUI_Test_World world;
    std::vector<std::string> journal;
    TProbe root(world.context, journal);
    root.Setup("Root", 0, 0, 1024, 768);
    root.handles_keys = true;
    root.handles_wheel = true;
    TWindow_Event e;
    e.kind = TWindow_Event::Key_Down;
    e.key = ui_key::Escape;
    e.shift = TWindow_Event::Shift_Shift | TWindow_Event::Shift_Left;
    // Left and right shift flags together must still reach the root as a key press, which the
    // journal records by code as key27.
    EXPECT_TRUE(Dispatch_Window_Event(root, e));
    e = {};
    e.kind = TWindow_Event::Mouse_Down;
    e.button = 1;
    e.x = 5;
    e.y = 6;
    EXPECT_TRUE(Dispatch_Window_Event(root, e));
    e.kind = TWindow_Event::Mouse_Up;
    // A button release is journalled but its return value is not checked.
    Dispatch_Window_Event(root, e);
    e.kind = TWindow_Event::Mouse_Wheel;
    e.wheel = -1;
    EXPECT_TRUE(Dispatch_Window_Event(root, e));
    e = {};
    e.kind = TWindow_Event::Focus_Lost;
    // Losing focus is not handled by the tree, and nothing is added to the journal.
    EXPECT_FALSE(Dispatch_Window_Event(root, e));
    EXPECT_EQ(journal, (std::vector<std::string>{"Root:key27", "Root:down", "Root:up", "Root:wheel-1"}));
}

}  // namespace

namespace {

TEST(Gamepad, WithNoPadPluggedInPollingGivesNoKeys) {
    TUI_Gamepad pad;
    // With no pad connected, neither poll yields keys, whatever the argument.
    EXPECT_TRUE(pad.Poll(0).empty());
    EXPECT_TRUE(pad.Poll(1000).empty());
    EXPECT_FALSE(pad.Connected());
}

}  // namespace
