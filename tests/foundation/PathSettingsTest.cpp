/*
 * Tests how TPath_Settings turns a folder and a file name into a path, using a small tree of real
 * files. Data files are looked up first in the selected campaign folder and then in the program
 * folder. Names match in any case and with either slash, and any name that could leave its folder
 * is refused. Writable state such as save slots, logs and high scores sits under the user folder.
 * Set_Campaign_Directory changes what Resolve_Path, Resolve_Campaign_File and High_Score_File
 * return, so each test sets the campaign before it checks them.
 */
#include "foundation/PathSettings.h"
#include "platform/FileSystem.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh TTest_Folder. program_ holds the shipped tree and user_ is left empty,
// since the user-folder getters are only compared as paths.
class PathSettingsTest : public ::testing::Test {
protected:
    // Alpha ships its own Sounds/Laser.wav, CampaignData.txt and Data/Highscores.dat, while Beta
    // has only CampaignData.txt. That difference is what the precedence and high-score tests turn
    // on.
    void SetUp() override {
        program_ = folder_ / "program";
        user_ = folder_ / "user";
        Make(program_ / "Sounds" / "Laser.wav");
        Make(program_ / "Sounds" / "Beep.wav");
        Make(program_ / "Data" / "DebugSettings.txt");
        Make(program_ / "Images" / "UI" / "Dlg_Base.bmp");
        Make(program_ / "Campaigns" / "Alpha" / "Sounds" / "Laser.wav");
        Make(program_ / "Campaigns" / "Alpha" / "CampaignData.txt");
        Make(program_ / "Campaigns" / "Alpha" / "Data" / "Highscores.dat");
        Make(program_ / "Campaigns" / "Beta" / "CampaignData.txt");
        // secret.txt sits beside program_, outside every data folder, as a real target for the
        // "..\\..\\secret.txt" name that must be refused.
        Make(folder_ / "secret.txt");
    }
    void Make(const fs::path& file) {
        fs::create_directories(file.parent_path());
        // Each file holds its own name. ASSERT_TRUE inside a void helper ends only this helper, so
        // a failed write still lets SetUp go on.
        ASSERT_TRUE(fs_util::Write_File(file, file.filename().string()));
    }
    TTest_Folder folder_;
    fs::path program_, user_;
};

TEST_F(PathSettingsTest, TheCampaignCopyTakesPrecedenceOverTheProgramsOwn) {
    TPath_Settings paths(program_, user_);
    // With no campaign set, only the program folder is searched.
    EXPECT_EQ(paths.Resolve_Path("Sounds\\", "Laser.wav"), program_ / "Sounds" / "Laser.wav");

    ASSERT_TRUE(paths.Set_Campaign_Directory("Alpha"));
    EXPECT_EQ(paths.Resolve_Path("Sounds\\", "Laser.wav"),
              program_ / "Campaigns" / "Alpha" / "Sounds" / "Laser.wav");
    // Without a campaign copy the program's own file is taken.
    EXPECT_EQ(paths.Resolve_Path("Sounds\\", "Beep.wav"), program_ / "Sounds" / "Beep.wav");
    // A file that exists nowhere resolves to the program's spelling, which callers test.
    EXPECT_EQ(paths.Resolve_Path("Sounds\\", "Missing.wav"), program_ / "Sounds" / "Missing.wav");

    // An empty name clears the campaign, and lookups go back to the program folder.
    ASSERT_TRUE(paths.Set_Campaign_Directory(""));
    EXPECT_EQ(paths.Resolve_Path("Sounds\\", "Laser.wav"), program_ / "Sounds" / "Laser.wav");
}

TEST_F(PathSettingsTest, NamesMatchAnyCaseAndEitherSlash) {
    TPath_Settings paths(program_, user_);
    // "ALPHA" selects the folder spelled "Alpha" on disk. Campaign_Folder below returns the disk
    // spelling, not the spelling that was passed in.
    ASSERT_TRUE(paths.Set_Campaign_Directory("ALPHA"));
    EXPECT_EQ(paths.Resolve_Path("sounds/", "LASER.WAV"),
              program_ / "Campaigns" / "Alpha" / "Sounds" / "Laser.wav");
    // The folder part may hold a backslash in the middle and need not end with a slash.
    EXPECT_EQ(paths.Resolve_Path("images\\ui", "dlg_base.bmp"), program_ / "Images" / "UI" / "Dlg_Base.bmp");
    EXPECT_EQ(paths.Campaign_Folder(), program_ / "Campaigns" / "Alpha");
    EXPECT_EQ(paths.Resolve_Campaign_File("campaigndata.txt"),
              program_ / "Campaigns" / "Alpha" / "CampaignData.txt");
}

TEST_F(PathSettingsTest, CampaignOnlyFilesNeverFallBack) {
    TPath_Settings paths(program_, user_);
    std::string error;
    // With no campaign set there is nothing to return, and the error text must say so.
    EXPECT_FALSE(paths.Resolve_Campaign_File("CampaignData.txt", &error).has_value());
    EXPECT_NE(error.find("no campaign"), std::string::npos);
    ASSERT_TRUE(paths.Set_Campaign_Directory("Beta"));
    // DebugSettings.txt exists only under program_/Data. The campaign-only lookup still gives a
    // path inside Beta, and that file does not exist.
    auto file = paths.Resolve_Campaign_File("DebugSettings.txt");
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(fs_util::Exists(*file));
    EXPECT_EQ(file->parent_path(), program_ / "Campaigns" / "Beta");
}

TEST_F(PathSettingsTest, NamesThatWouldLeaveTheirFolderAreRefused) {
    TPath_Settings paths(program_, user_);
    ASSERT_TRUE(paths.Set_Campaign_Directory("Alpha"));
    // The names cover parent steps, absolute POSIX and backslash roots, a drive root, a
    // drive-relative name, an empty name and a parent step after a normal one.
    const char* refused_files[] = {
        "..\\..\\secret.txt", "/etc/passwd", "\\etc\\passwd", "C:\\x.wav", "c:x.wav", "", "a/../../b"};
    for (const char* name : refused_files) {
        std::string error;
        EXPECT_FALSE(paths.Resolve_Path("Sounds\\", name, &error).has_value()) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_FALSE(paths.Resolve_Campaign_File(name).has_value()) << name;
    }

    // A campaign name must be exactly one plain folder name, so separators, roots, drives, "." and
    // ".." are all refused.
    const char* refused_campaigns[] = {"..",   "..\\..",    "Alpha/Sounds", "Alpha\\Sounds",
                                       "/tmp", "C:\\Alpha", "c:a",          "."};
    for (const char* name : refused_campaigns) {
        std::string error;
        EXPECT_FALSE(paths.Set_Campaign_Directory(name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(paths.Campaign_Directory(), "Alpha") << name << ": a refused name leaves the old one";
    }
}

TEST_F(PathSettingsTest, WritableStateLivesInTheUserDataFolder) {
    TPath_Settings paths(program_, user_);
    EXPECT_EQ(paths.Program_Data_Folder(), program_);
    EXPECT_EQ(paths.User_Data_Folder(), user_);
    EXPECT_EQ(paths.Current_Game_Folder(), user_ / "CurrGame");
    EXPECT_EQ(paths.Temp_Folder(), user_ / "Temp");
    EXPECT_EQ(paths.Log_File(), user_ / "Log.txt");
    // Slots run from 1 to 10, and each folder name pads the number to two digits.
    EXPECT_EQ(paths.Slot_Folder(1), user_ / "Savegames" / "slot01");
    EXPECT_EQ(paths.Slot_Folder(9), user_ / "Savegames" / "slot09");
    EXPECT_EQ(paths.Slot_Folder(10), user_ / "Savegames" / "slot10");
    EXPECT_FALSE(paths.Slot_Folder(0).has_value());
    EXPECT_FALSE(paths.Slot_Folder(11).has_value());
    EXPECT_FALSE(paths.Slot_Folder(-1).has_value());
    EXPECT_EQ(Slot_Folder_Name(3), "slot03");
    EXPECT_EQ(paths.Campaigns_Folder(), program_ / "Campaigns");
    EXPECT_EQ(paths.Program_Images_Folder(), program_ / "Images");
    // With no campaign selected there is no campaign images folder.
    EXPECT_FALSE(paths.Campaign_Images_Folder().has_value());
}

TEST_F(PathSettingsTest, ACampaignWithItsOwnHighScoreTableKeepsItApart) {
    TPath_Settings paths(program_, user_);
    // Beta ships no Data/Highscores.dat, so it shares the user-wide table. Alpha ships one, so its
    // table goes under user_/Campaigns with the disk spelling "Alpha", even when it was selected
    // as "alpha".
    EXPECT_EQ(paths.High_Score_File(), user_ / "Highscores.dat");
    ASSERT_TRUE(paths.Set_Campaign_Directory("Beta"));
    EXPECT_EQ(paths.High_Score_File(), user_ / "Highscores.dat");
    ASSERT_TRUE(paths.Set_Campaign_Directory("Alpha"));
    EXPECT_EQ(paths.High_Score_File(), user_ / "Campaigns" / "Alpha" / "Highscores.dat");
    ASSERT_TRUE(paths.Set_Campaign_Directory("alpha"));
    EXPECT_EQ(paths.High_Score_File(), user_ / "Campaigns" / "Alpha" / "Highscores.dat");
    // The shipped copy stays reachable (read only) through the path rule.
    EXPECT_EQ(paths.Resolve_Path("Data\\", "Highscores.dat"),
              program_ / "Campaigns" / "Alpha" / "Data" / "Highscores.dat");
}

}  // namespace
