/*
 * Exercises TMachine_Options as it reads and writes a settings.cfg text file in a temporary folder
 * made for each test. The tests cover defaults when the file is absent, how each kind of value is
 * parsed, clamped or rejected with a warning that names the line, and how damaged, unknown and
 * repeated lines survive a store. They also check the key-binding and brightness helpers. The
 * fixture writes the given text as the whole file and reads it into a fresh object, so each read
 * starts from the defaults plus that file alone. Store_Machine_Options writes back to the same
 * path, and Read_Back returns the text for comparison. Checks of the form rfind(prefix, 0) == 0
 * test that the stored text starts with prefix.
 */
#include "foundation/MachineOptions.h"
#include "platform/FileSystem.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;

namespace {

// The default bindings as the documentation lists them, command 1 first.
const int32_t kDocumented_Bindings[48] = {
    49,  50,  51, 52, 221, 219, 220, 8,  81, 87,  69,   73,   85,   89,   84,   79,
    187, 189, 82, 90, 88,  67,  86,  66, 78, 112, 113,  114,  115,  116,  117,  118,
    119, 71,  32, 75, 76,  70,  83,  37, 39, 77,  1082, 1084, 1065, 1070, 1066, 1076,
};

class MachineOptionsTest : public ::testing::Test {
protected:
    fs::path Settings() const { return folder_ / "config/settings.cfg"; }
    // The config folder is created before writing, so the write does not depend on it already
    // existing. A failed write is only an EXPECT, so the read still runs and reports what it
    // found.
    TMachine_Options Read(const std::string& file_text) {
        fs::create_directories(Settings().parent_path());
        EXPECT_TRUE(fs_util::Write_File(Settings(), file_text));
        TMachine_Options options(Settings(), "/Opt/Orvane");
        options.Read_Machine_Options();
        return options;
    }
    // A missing file reads back as the text <missing>, so a comparison fails visibly instead of
    // matching an empty string.
    std::string Read_Back() const { return fs_util::Read_File(Settings()).value_or("<missing>"); }
    TTest_Folder folder_;
};

TEST_F(MachineOptionsTest, WithNoSettingsFileEverythingTakesItsDefault) {
    TMachine_Options o(Settings(), "/Opt/Orvane Games/Bin");
    o.Read_Machine_Options();
    EXPECT_TRUE(o.Warnings().empty());
    EXPECT_TRUE(o.play_sounds);
    EXPECT_TRUE(o.play_music);
    EXPECT_FALSE(o.generate_debug_output);
    EXPECT_EQ(o.sound_volume, 10);
    EXPECT_EQ(o.music_volume, 6);
    // The install path given to the constructor is lowercased and given a trailing slash.
    EXPECT_EQ(o.install_directory, "/opt/orvane games/bin/");
    EXPECT_EQ(o.display_driver_text, "");
    EXPECT_EQ(o.display_driver_index, -1);
    EXPECT_EQ(o.video_mode_text, "");
    EXPECT_EQ(o.video_mode_index, -1);
    EXPECT_EQ(o.device_3d_text, "");
    EXPECT_EQ(o.device_3d_index, -1);
    EXPECT_FALSE(o.anti_aliasing);
    EXPECT_EQ(o.back_clipping_plane, 1000);
    EXPECT_FALSE(o.system_memory_surfaces);
    EXPECT_TRUE(o.stellar_detail_high);
    EXPECT_TRUE(o.background_detail_high);
    EXPECT_EQ(o.last_saved_game_slot, 0);
    EXPECT_EQ(o.brightness_increase, 0);
    for (int n = 1; n <= 48; ++n) {
        EXPECT_EQ(o.Key_Binding(n), kDocumented_Bindings[n - 1]) << "Key " << n;
        EXPECT_EQ(Default_Key_Binding(n), kDocumented_Bindings[n - 1]) << "Key " << n;
    }
    // Command numbers outside 1 to 48 give -1 instead of a binding.
    EXPECT_EQ(o.Key_Binding(0), -1);
    EXPECT_EQ(o.Key_Binding(49), -1);
    EXPECT_EQ(Default_Key_Binding(TKey_Command::Launch_Fighter), 1076);
    EXPECT_FALSE(fs_util::Exists(Settings())) << "reading never creates the file";
}

struct BooleanCase {
    const char* name;
    const char* text;
    bool want;
};

// Settings that are on by default turn off only for the word false, in any case. Anything else,
// including no, 0 and an empty value, leaves them on. Video Memory Usage sets
// system_memory_surfaces, which is off by default and the reverse holds: only true turns it on.
TEST_F(MachineOptionsTest, OnlyTheWordFalseTurnsADefaultOnSettingOff) {
    const BooleanCase cases[] = {
        {"Play Sounds", "False", false},
        {"Play Sounds", "FALSE", false},
        {"Play Sounds", "no", true},
        {"Play Sounds", "0", true},
        {"Play Sounds", "", true},
        {"Play Music", "false", false},
        {"Generate Debug Output", "yes", true},
        {"Generate Debug Output", "false", false},
        {"Stellar Detail Level High", "off", true},
        {"Background Detail Level High", "False", false},
        // The one setting that is off by default turns on only for the word true.
        {"Video Memory Usage", "TRUE", true},
        {"Video Memory Usage", "yes", false},
    };
    for (const BooleanCase& c : cases) {
        TMachine_Options o = Read(std::string(c.name) + " = " + c.text + "\n");
        // Any name not matched earlier falls through to system_memory_surfaces, which is the field
        // for Video Memory Usage.
        bool got = std::string(c.name) == "Play Sounds"                    ? o.play_sounds
                   : std::string(c.name) == "Play Music"                   ? o.play_music
                   : std::string(c.name) == "Generate Debug Output"        ? o.generate_debug_output
                   : std::string(c.name) == "Stellar Detail Level High"    ? o.stellar_detail_high
                   : std::string(c.name) == "Background Detail Level High" ? o.background_detail_high
                                                                           : o.system_memory_surfaces;
        EXPECT_EQ(got, c.want) << c.name << " = " << c.text;
    }
    // A word other than true or false is reported, and its line stays as the player wrote it.
    TMachine_Options o = Read("Play Sounds = no\n");
    ASSERT_EQ(o.Warnings().size(), 1u);
    EXPECT_EQ(o.Warnings()[0],
              "settings.cfg:1: \"Play Sounds\": \"no\" is neither true nor false; true is used");
    ASSERT_TRUE(o.Store_Machine_Options());
    // After storing, the file still starts with the line as the player wrote it. The line is not
    // rewritten to true.
    EXPECT_EQ(Read_Back().rfind("Play Sounds = no\n", 0), 0u);
}

struct RangeCase {
    const char* line;
    int32_t sound, music, far, slot;
    double brightness;
};

TEST_F(MachineOptionsTest, ValuesOutsideTheirRangeAreBroughtBackIntoIt) {
    // Volumes are clamped to 0 to 10, so 11 and 255 give 10 and -1 gives 0. A value that is not a
    // number falls back to the default. For the clipping plane and the save slot, a value out of
    // range falls back to the default (1000 or 0) instead of being clamped: slot 11 gives 0, not
    // 10. Brightness is clamped to -255 to 255, but nan and inf both give 0.
    const RangeCase cases[] = {
        {"Sound Volume Level = 11", 10, 6, 1000, 0, 0},
        {"Sound Volume Level = 255", 10, 6, 1000, 0, 0},
        {"Sound Volume Level = -1", 0, 6, 1000, 0, 0},
        {"Sound Volume Level = loud", 10, 6, 1000, 0, 0},
        {"Music Volume Level = 4", 10, 4, 1000, 0, 0},
        {"Music Volume Level = 99999", 10, 10, 1000, 0, 0},
        {"Back Clipping Plane = 1", 10, 6, 1000, 0, 0},
        {"Back Clipping Plane = 0", 10, 6, 1000, 0, 0},
        {"Back Clipping Plane = -5000", 10, 6, 1000, 0, 0},
        {"Back Clipping Plane = 2", 10, 6, 2, 0, 0},
        {"Back Clipping Plane = 40000", 10, 6, 40000, 0, 0},
        {"Last Saved Game Slot = 10", 10, 6, 1000, 10, 0},
        {"Last Saved Game Slot = 11", 10, 6, 1000, 0, 0},
        {"Last Saved Game Slot = 256", 10, 6, 1000, 0, 0},
        {"Last Saved Game Slot = -1", 10, 6, 1000, 0, 0},
        {"Brightness Increase = -12.5", 10, 6, 1000, 0, -12.5},
        {"Brightness Increase = 300", 10, 6, 1000, 0, 255},
        {"Brightness Increase = -1e300", 10, 6, 1000, 0, -255},
        {"Brightness Increase = nan", 10, 6, 1000, 0, 0},
        {"Brightness Increase = inf", 10, 6, 1000, 0, 0},
    };
    for (const RangeCase& c : cases) {
        TMachine_Options o = Read(std::string(c.line) + "\n");
        EXPECT_EQ(o.sound_volume, c.sound) << c.line;
        EXPECT_EQ(o.music_volume, c.music) << c.line;
        EXPECT_EQ(o.back_clipping_plane, c.far) << c.line;
        EXPECT_EQ(o.last_saved_game_slot, c.slot) << c.line;
        EXPECT_EQ(o.brightness_increase, c.brightness) << c.line;
    }
    TMachine_Options o = Read("Sound Volume Level = 50\n");
    ASSERT_EQ(o.Warnings().size(), 1u);
    // The warning names the value that was used, here the upper bound 10.
    EXPECT_EQ(o.Warnings()[0], "settings.cfg:1: \"Sound Volume Level\": 50 is outside 0 to 10; 10 is used");
}

TEST_F(MachineOptionsTest, ADamagedValueCostsOnlyItself) {
    // Each bad value affects only its own setting. The lines after a damaged one are still read,
    // and a line that parses leaves no warning.
    TMachine_Options o = Read("Play Sounds = false\n"
                              "Sound Volume Level = loud\n"
                              "Music Volume Level = 3\n"
                              "3D Device Index = two\n"
                              "Video Mode Index = 7\n"
                              "Key 1 = 1049\n");
    EXPECT_FALSE(o.play_sounds);
    EXPECT_EQ(o.sound_volume, 10);
    EXPECT_EQ(o.music_volume, 3);
    EXPECT_EQ(o.device_3d_index, -1);
    EXPECT_EQ(o.video_mode_index, 7);
    EXPECT_EQ(o.Key_Binding(1), 1049);
    ASSERT_EQ(o.Warnings().size(), 2u);
    EXPECT_EQ(o.Warnings()[0],
              "settings.cfg:2: \"Sound Volume Level\": \"loud\" is not a whole number; 10 is used");
    EXPECT_EQ(o.Warnings()[1],
              "settings.cfg:4: \"3D Device Index\": \"two\" is not a whole number; -1 is used");
}

TEST_F(MachineOptionsTest, StoredBindingsMeanVirtualKeysWithTheCtrlOffset) {
    TMachine_Options o =
        Read("Play Sounds = true\nKey 1 = 49\nKey 2 = 50\nKey 3 = 51\nKey 4 = 52\nKey 5 = 1082\n");
    // Command 5 is Increase_Speed_Quarter, and the stored 1082 is returned unchanged.
    EXPECT_EQ(o.Key_Binding(TKey_Command::Increase_Speed_Quarter), 1082);  // Ctrl + R
    EXPECT_EQ(o.Key_Binding(4), 52);
    // Key 6 has no line, so it keeps its default.
    EXPECT_EQ(o.Key_Binding(6), 219);
    EXPECT_TRUE(o.Warnings().empty());
}

TEST_F(MachineOptionsTest, AMissingBindingTakesItsDefaultAloneAndTheLaterOnesAreKept) {
    std::string text;
    for (int n = 1; n <= 48; ++n) {
        if (n != 20) {
            text += "Key " + std::to_string(n) + " = " + std::to_string(500 + n) + "\n";
        }
    }
    TMachine_Options o = Read(text);
    for (int n = 1; n <= 48; ++n) {
        // Only the missing command takes its default, and commands after it keep the file's
        // values. A missing line gives no warning.
        EXPECT_EQ(o.Key_Binding(n), n == 20 ? kDocumented_Bindings[n - 1] : 500 + n) << n;
    }
    EXPECT_TRUE(o.Warnings().empty());
}

TEST_F(MachineOptionsTest, ADamagedBindingTakesItsDefaultAloneAndItsLineIsKept) {
    std::string text;
    for (int n = 1; n <= 48; ++n) {
        text += "Key " + std::to_string(n) + " = " +
                (n == 1 ? std::string("banana") : std::to_string(500 + n)) + "\n";
    }
    text += "Key 30 = 12x\n";  // a later line of the same name counts, and it is damaged too
    TMachine_Options o = Read(text);
    // The damaged value falls back to the default of that command alone; it is not set to 0 or -1.
    EXPECT_EQ(o.Key_Binding(1), 49);
    EXPECT_EQ(o.Key_Binding(30), 116);  // F5
    for (int n = 2; n <= 48; ++n) {
        if (n != 30) {
            EXPECT_EQ(o.Key_Binding(n), 500 + n) << n;
        }
    }
    ASSERT_EQ(o.Warnings().size(), 3u);
    // The repeated-setting warning comes before the value warnings, and the value warnings follow
    // in line order, 1 and then 49.
    EXPECT_EQ(o.Warnings()[0], "settings.cfg:30: \"Key 30\" is set again on line 49, which counts");
    EXPECT_EQ(o.Warnings()[1],
              "settings.cfg:1: \"Key 1\": \"banana\" is not a key number; its default 49 is used");
    EXPECT_EQ(o.Warnings()[2],
              "settings.cfg:49: \"Key 30\": \"12x\" is not a key number; its default 116 is used");

    // Storing keeps the damaged lines as the player wrote them until those keys are rebound.
    ASSERT_TRUE(o.Store_Machine_Options());
    std::string stored = Read_Back();
    // Damaged lines keep their text and their place in the file when stored.
    EXPECT_EQ(stored.rfind("Key 1 = banana\nKey 2 = 502\n", 0), 0u) << stored;
    EXPECT_NE(stored.find("\nKey 30 = 12x\n"), std::string::npos) << stored;
    o.Set_Key_Binding(1, 1082);
    ASSERT_TRUE(o.Store_Machine_Options());
    // Rebinding Key 1 replaces its damaged line in place, and the line after it is unchanged.
    EXPECT_EQ(Read_Back().rfind("Key 1 = 1082\nKey 2 = 502\n", 0), 0u) << Read_Back();
}

TEST_F(MachineOptionsTest, ResetKeyBindingsFillsUnsetOnesOrAll) {
    TMachine_Options o(Settings(), "/p");
    // The bindings are set before any read, on an object built with no file.
    o.Set_Key_Binding(1, 0);     // unbound by the controls window
    o.Set_Key_Binding(2, -1);    // unset
    o.Set_Key_Binding(3, 1050);  // rebound
    o.Set_Key_Binding(49, 7);    // no such command: ignored
    // With false, only bindings equal to -1 take their default. Unbound (0) and rebound keys stay
    // as they are.
    o.Reset_Key_Bindings(false);
    EXPECT_EQ(o.Key_Binding(1), 0);
    EXPECT_EQ(o.Key_Binding(2), 50);
    EXPECT_EQ(o.Key_Binding(3), 1050);
    // With true, every binding returns to its default, including the unbound key 1.
    o.Reset_Key_Bindings(true);
    EXPECT_EQ(o.Key_Binding(1), 49);
    EXPECT_EQ(o.Key_Binding(3), 51);
}

// Each step moves by 5 and stops at the limit instead of passing it: 253 + 5 gives 255 and -252 -
// 5 gives -255. NaN counts as 0, so one increase gives 5.
TEST_F(MachineOptionsTest, BrightnessStepsByFiveAndStopsAt255) {
    TMachine_Options o(Settings(), "/p");
    for (int i = 0; i < 60; ++i) {
        o.Increase_Brightness();
    }
    EXPECT_EQ(o.brightness_increase, 255);
    o.brightness_increase = 253;
    o.Increase_Brightness();
    EXPECT_EQ(o.brightness_increase, 255);
    o.brightness_increase = -252;
    o.Decrease_Brightness();
    EXPECT_EQ(o.brightness_increase, -255);
    for (int i = 0; i < 200; ++i) {
        o.Decrease_Brightness();
    }
    EXPECT_EQ(o.brightness_increase, -255);
    o.brightness_increase = NAN;
    o.Increase_Brightness();
    EXPECT_EQ(o.brightness_increase, 5);
}

struct BrightCase {
    double brightness;
    uint32_t color, want;
};

TEST_F(MachineOptionsTest, ApplyBrightnessRaisesEachChannelWithinAByte) {
    // Each of the low three bytes gets the brightness added, is truncated toward zero and clamped
    // to 0 to 255. For 2.9, the channel 1 becomes 3.9 and then 3. NaN leaves every channel as it
    // was.
    const BrightCase cases[] = {
        {-10, 0x000564FF, 0x00005AF5},   // (5, 100, 255) -> (0, 90, 245)
        {0, 0xFF123456, 0x00123456},     // the top byte is cleared
        {10, 0x00FA0064, 0x00FF0A6E},    // (250, 0, 100) -> (255, 10, 110)
        {-0.5, 0x00000102, 0x00000001},  // truncated toward zero: 0.5 -> 0, 1.5 -> 1
        {2.9, 0x00010203, 0x00030405},  {255, 0x00000000, 0x00FFFFFF},
        {-255, 0x00FFFFFF, 0x00000000}, {NAN, 0x00102030, 0x00102030},
    };
    for (const BrightCase& c : cases) {
        TMachine_Options o(Settings(), "/p");
        o.brightness_increase = c.brightness;
        EXPECT_EQ(o.Apply_Brightness(c.color), c.want) << c.brightness << " on " << std::hex << c.color;
    }
}

TEST_F(MachineOptionsTest, StoredOptionsReadBackTheSame) {
    TMachine_Options o(Settings(), "/Opt/Orvane");
    o.play_sounds = false;
    o.play_music = false;
    o.generate_debug_output = true;
    o.sound_volume = 3;
    o.music_volume = 0;
    o.display_driver_text = "Primary Display";
    o.display_driver_index = 0;
    o.video_mode_text = " 1280x1024 ";
    o.video_mode_index = 4;
    // The texts have surrounding spaces, quotes and an " = " inside them to show that such text
    // survives a round trip unchanged.
    o.device_3d_text = "\"GL\" = 3.3";
    o.device_3d_index = 1;
    o.back_clipping_plane = 25000;
    o.system_memory_surfaces = true;
    o.stellar_detail_high = false;
    o.background_detail_high = false;
    o.last_saved_game_slot = 10;
    o.brightness_increase = -37.5;
    o.Set_Key_Binding(TKey_Command::Full_Speed, 1070);
    o.Set_Key_Binding(48, 0);
    std::string error;
    ASSERT_TRUE(o.Store_Machine_Options(&error)) << error;

    TMachine_Options back(Settings(), "/Opt/Orvane");
    back.Read_Machine_Options();
    EXPECT_TRUE(back.Warnings().empty()) << back.Warnings()[0];
    // Casting both to TMachine_Option_Values makes == compare only the values part of the two
    // objects.
    EXPECT_TRUE(static_cast<const TMachine_Option_Values&>(back) ==
                static_cast<const TMachine_Option_Values&>(o));
    std::string text = Read_Back();
    EXPECT_NE(text.find("\nPlay Sounds = false\n"), std::string::npos);
    // The install directory is stored in the lowercased form with its trailing slash.
    EXPECT_NE(text.find("\nInstall Directory = /opt/orvane/\n"), std::string::npos);
    EXPECT_NE(text.find("\nBrightness Increase = -37.5\n"), std::string::npos);
    // Full_Speed is command 7, so its binding is stored as Key 7. An explicit 0 for key 48 is
    // stored as 0 rather than replaced by the default.
    EXPECT_NE(text.find("\nKey 7 = 1070\n"), std::string::npos);
    EXPECT_NE(text.find("\nKey 48 = 0\n"), std::string::npos);
    EXPECT_EQ(text.find("Anti"), std::string::npos) << "anti-aliasing is not stored";
}

TEST_F(MachineOptionsTest, DamagedAndUnknownLinesStayUntilThePlayerChangesThatSetting) {
    // The file has a comment, a damaged value, an unknown setting, a line without "=", and a value
    // out of range.
    const std::string original = "# mine\n"
                                 "Sound Volume Level = loud\n"
                                 "My Mod Option = 12\n"
                                 "half a line\n"
                                 "Last Saved Game Slot = 42\n";
    TMachine_Options o = Read(original);
    ASSERT_TRUE(o.Store_Machine_Options());
    std::string text = Read_Back();
    // The first store keeps every original line as written at the start of the file. Settings the
    // file did not have are appended after it with their current values.
    EXPECT_EQ(text.rfind(original, 0), 0u) << "every original line is kept as written:\n" << text;
    EXPECT_NE(text.find("\nMusic Volume Level = 6\n"), std::string::npos);
    EXPECT_NE(text.find("\nKey 48 = 1076\n"), std::string::npos);

    // Storing again changes nothing; changing the volume replaces its damaged line in place.
    ASSERT_TRUE(o.Store_Machine_Options());
    // A second store with nothing changed writes the same text, byte for byte.
    EXPECT_EQ(Read_Back(), text);
    o.sound_volume = 4;
    ASSERT_TRUE(o.Store_Machine_Options());
    std::string changed = Read_Back();
    // Only the changed setting's line is rewritten, in place. The out-of-range slot line stays as
    // 42 because that setting was not changed.
    EXPECT_EQ(changed.rfind("# mine\nSound Volume Level = 4\nMy Mod Option = 12\nhalf a line\n"
                            "Last Saved Game Slot = 42\n",
                            0),
              0u)
        << changed;

    TMachine_Options back(Settings(), "/Opt/Orvane");
    back.Read_Machine_Options();
    EXPECT_EQ(back.sound_volume, 4);
    // On reading again, the kept 42 is still out of range and gives 0.
    EXPECT_EQ(back.last_saved_game_slot, 0);
    ASSERT_EQ(back.Warnings().size(), 3u);
    EXPECT_EQ(back.Warnings()[0],
              "settings.cfg:4: no \"=\" on the line \"half a line\"; the line is kept but not read");
    EXPECT_EQ(back.Warnings()[1], "settings.cfg:3: unknown setting \"My Mod Option\" is kept as written");
    EXPECT_EQ(back.Warnings()[2],
              "settings.cfg:5: \"Last Saved Game Slot\": 42 is outside 0 to 10; 0 is used");
}

TEST_F(MachineOptionsTest, ABadlyDamagedFileGivesABoundedListOfWarnings) {
    // Many lines the game does not know are counted in one warning, with the first line numbers.
    std::string text = "Music Volume Level = 2\n";
    for (int i = 0; i < 100; ++i) {
        text += "Stray " + std::to_string(i) + " = 1\n";
    }
    TMachine_Options o = Read(text);
    EXPECT_EQ(o.music_volume, 2);
    ASSERT_EQ(o.Warnings().size(), 1u);
    EXPECT_EQ(o.Warnings()[0], "settings.cfg: 100 lines are not settings the game knows (lines 2, 3, 4, 5, 6 "
                               "and 95 more); they are kept as written in " +
                                   Settings().string());

    // Warnings of other kinds stop at 40 and say how many more there were.
    std::string repeated;
    // 101 identical lines give 100 repeat warnings, each naming the next line. The first 40 are
    // listed, and the last entry counts the other 60.
    for (int i = 0; i < 101; ++i) {
        repeated += "Key 1 = 49\n";
    }
    TMachine_Options r = Read(repeated);
    ASSERT_EQ(r.Warnings().size(), 41u);
    EXPECT_EQ(r.Warnings()[0], "settings.cfg:1: \"Key 1\" is set again on line 2, which counts");
    EXPECT_EQ(r.Warnings()[40], "... and 60 more lines of settings.cfg that were ignored or corrected");
}

TEST_F(MachineOptionsTest, AFileOfBinaryDataGivesOneLineWithTheCountAndNoControlBytes) {
    // Bytes of every value, in lines of varied length, with a few "=" among them so that some
    // lines look like settings with strange names.
    std::string garbage;
    // A fixed seed makes the bytes the same on every run, so a failure can be reproduced.
    uint32_t seed = 12345;
    for (int i = 0; i < 4094; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(seed >> 16));
    }
    TMachine_Options o = Read(garbage);
    // All the garbage lines are counted in the single summary warning.
    ASSERT_EQ(o.Warnings().size(), 1u) << o.Warnings()[1];
    const std::string& w = o.Warnings()[0];
    EXPECT_EQ(w.rfind("settings.cfg: ", 0), 0u) << w;
    EXPECT_NE(w.find(" lines are not settings the game knows (lines 1, "), std::string::npos) << w;
    // Every byte of that warning is printable ASCII, so no raw byte from the file reaches it.
    for (char c : w) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 32 && b < 127) << "byte " << int(b) << " in: " << w;
    }

    // A few such lines are listed one by one, their text quoted with unprintable bytes escaped.
    TMachine_Options few = Read("\x1b[2J\x01 hi\xff\n\xc3\xa9t\xc3\xa9\t= 1\n");
    ASSERT_EQ(few.Warnings().size(), 2u);
    EXPECT_EQ(
        few.Warnings()[0],
        "settings.cfg:1: no \"=\" on the line \"\\x1B[2J\\x01 hi\\xFF\"; the line is kept but not read");
    EXPECT_EQ(few.Warnings()[1], "settings.cfg:2: unknown setting \"\xc3\xa9t\xc3\xa9\" is kept as written");
}

TEST_F(MachineOptionsTest, StoreInstallDirectoryWritesOnlyThatValue) {
    TMachine_Options o(Settings(), "/Games/ORVANE/");
    // With no file, storing the install directory writes that setting and none of the others.
    ASSERT_TRUE(o.Store_Install_Directory());
    std::string text = Read_Back();
    EXPECT_NE(text.find("\nInstall Directory = /games/orvane/\n"), std::string::npos);
    EXPECT_EQ(text.find("Play Sounds"), std::string::npos);
    ASSERT_TRUE(fs_util::Write_File(Settings(), "Play Sounds = false\nInstall Directory = /old/\n"));
    ASSERT_TRUE(o.Store_Install_Directory());
    // With a file present, only the install directory line changes and the rest of the file is
    // left as it was.
    EXPECT_EQ(Read_Back(), "Play Sounds = false\nInstall Directory = /games/orvane/\n");
}

TEST_F(MachineOptionsTest, AnUnreadableSettingsFileGivesDefaultsAndIsLeftAlone) {
    // A folder at the settings path makes the file unreadable.
    fs::create_directories(Settings());  // a folder where the file should be
    TMachine_Options o(Settings(), "/p");
    o.Read_Machine_Options();
    EXPECT_EQ(o.sound_volume, 10);
    ASSERT_EQ(o.Warnings().size(), 1u);
    // Reading gives every default and one warning that says so.
    EXPECT_NE(o.Warnings()[0].find("every setting takes its default"), std::string::npos);
    std::string error;
    // Storing fails with an error text, and the folder is not replaced.
    EXPECT_FALSE(o.Store_Machine_Options(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs_util::Is_Directory(Settings()));
}

}  // namespace
