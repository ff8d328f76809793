/*
 * Tests how TUI_Image_Sheets finds and keeps interface pictures. Folders are searched in order,
 * file names match whatever their letter case, sheets are loaded once and released on Reload,
 * missing files are logged once, and names leading outside a folder are refused. Each test builds
 * scratch folders under the test temp directory and creates placeholder files there. The recording
 * canvas maps each full path to made-up dimensions, so a returned width shows which file was
 * chosen. The last test checks that a campaign's picture and font folders are listed before the
 * program's.
 */
#include "ui/UI_Image_Sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Scratch folders named per process id. Any leftovers are removed before creating them and again
// on destruction, so each test starts with empty folders.
struct TFolders {
    fs::path root = fs::path(testing::TempDir()) / ("orvane_ui_sheets-" + std::to_string(::getpid()));
    fs::path campaign = root / "campaign";
    fs::path program = root / "program";
    TFolders() {
        fs::remove_all(root);
        fs::create_directories(campaign);
        fs::create_directories(program);
    }
    ~TFolders() { fs::remove_all(root); }
    // Writes one byte, only so the file exists for the folder search.
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
};

TEST(ImageSheets, TheFirstFolderThatHasTheFileWinsWhateverItsLetterCase) {
    TFolders f;
    TFolders::Touch(f.campaign / "buttonsmetal.BMP");
    TFolders::Touch(f.program / "ButtonsMetal.bmp");
    TFolders::Touch(f.program / "ButtonsArrow.bmp");
    TUI_Recording_Canvas canvas;
    canvas.Add_Picture((f.campaign / "buttonsmetal.BMP").string(), 532, 156);
    // The program's copy has a distinct 1 × 1 size, so a width of 532 proves the campaign's
    // differently cased file was picked.
    canvas.Add_Picture((f.program / "ButtonsMetal.bmp").string(), 1, 1);
    canvas.Add_Picture((f.program / "ButtonsArrow.bmp").string(), 290, 120);
    TUI_Image_Sheets sheets(canvas, {f.campaign, f.program});
    EXPECT_EQ(sheets.Button_Sheet(1).width, 532);
    EXPECT_EQ(sheets.Button_Sheet(3).width, 290);
    // Exactly the two requested sheets are held by the canvas.
    EXPECT_EQ(canvas.Pictures_Held(), 2);
    EXPECT_EQ(sheets.Button_Sheet(1).id, sheets.Button_Sheet(1).id);  // kept, not loaded again
    EXPECT_EQ(canvas.Pictures_Held(), 2);
    sheets.Reload();
    // Reload hands every held picture back to the canvas.
    EXPECT_EQ(canvas.Pictures_Held(), 0);
}

TEST(ImageSheets, AMissingPictureIsReportedOnceAndUnknownStylesHaveNone) {
    TFolders f;
    TUI_Recording_Canvas canvas;
    std::vector<std::string> log;
    // No files exist in either folder, so every load fails.
    TUI_Image_Sheets sheets(canvas, {f.campaign, f.program}, [&](const std::string& l) { log.push_back(l); });
    EXPECT_FALSE(sheets.Button_Sheet(2).Valid());
    EXPECT_FALSE(sheets.Button_Sheet(2).Valid());
    EXPECT_FALSE(sheets.Load_Interface_Picture("Dlg_Stats.bmp").Valid());
    EXPECT_FALSE(sheets.Load_Interface_Picture("Dlg_Stats.bmp").Valid());
    EXPECT_FALSE(sheets.Button_Sheet(0).Valid());
    EXPECT_FALSE(sheets.Button_Sheet(6).Valid());
    // Two logs for six failed requests. Repeating a missing name does not log again, and styles 0
    // and 6 have no sheet to report.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("ButtonsMetalLong.bmp"), std::string::npos);
    EXPECT_NE(log[1].find("Dlg_Stats.bmp"), std::string::npos);
}

TEST(ImageSheets, NamesThatLeaveTheFolderAreRefused) {
    TFolders f;
    TFolders::Touch(f.root / "secret.bmp");
    TUI_Recording_Canvas canvas;
    // The canvas could serve this path, so a refusal comes from the name check and not from a
    // missing file.
    canvas.Add_Picture((f.program / ".." / "secret.bmp").string(), 5, 5);
    TUI_Image_Sheets sheets(canvas, {f.program});
    EXPECT_FALSE(sheets.Load_Interface_Picture("../secret.bmp").Valid());
    EXPECT_FALSE(sheets.Load_Interface_Picture("/etc/passwd").Valid());
}

}  // namespace

#include "foundation/PathSettings.h"
#include "ui/Display_Fonts.h"

namespace {

TEST(ImageSheets, ACampaignsFoldersComeBeforeTheProgramsForPicturesAndFonts) {
    TFolders f;
    const fs::path program = f.root / "data";
    fs::create_directories(program / "images" / "ui");
    fs::create_directories(program / "Fonts");
    fs::create_directories(program / "Campaigns" / "Veil" / "Images" / "UI");
    fs::create_directories(program / "Campaigns" / "Veil" / "fonts");
    // Program data folder first, then the user folder.
    TPath_Settings paths(program, f.root / "user");
    // With no campaign set, only the program's folders are searched.
    EXPECT_EQ(Interface_Picture_Folders(paths), (std::vector<fs::path>{program / "images" / "ui"}));
    EXPECT_EQ(Interface_Font_Folders(paths), (std::vector<fs::path>{program / "Fonts"}));
    // The campaign's folders come first, ahead of the program's.
    ASSERT_TRUE(paths.Set_Campaign_Directory("Veil"));
    EXPECT_EQ(
        Interface_Picture_Folders(paths),
        (std::vector<fs::path>{program / "Campaigns" / "Veil" / "Images" / "UI", program / "images" / "ui"}));
    EXPECT_EQ(Interface_Font_Folders(paths),
              (std::vector<fs::path>{program / "Campaigns" / "Veil" / "fonts", program / "Fonts"}));
}

}  // namespace
