/*
 * Checks TSettings_Store, which loads a file of "Name = value" lines and answers typed lookups
 * with a value, a status and the line it came from. It records a problem for each line it cannot
 * read and for each name set twice. Saving rewrites only the lines whose values changed, appends
 * new names and keeps every other byte. Load, Load_Text or Start_Empty comes first and names the
 * file that Save later replaces atomically. The free parsing and formatting functions decide which
 * value texts count as numbers. Each fixture test works in its own folder.
 */
#include "platform/SettingsStore.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Adding the test name gives each test its own folder, so folder listings see only that
        // test's files.
        dir_ = fs::temp_directory_path() /
               ("orvane-settings-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "settings.cfg";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A missing file reads back as "<missing>", so a comparison fails with a readable message
    // instead of an exception from value().
    std::string Read_Back() { return fs_util::Read_File(file_).value_or("<missing>"); }
    fs::path dir_, file_;
};

struct LineEndCase {
    const char* name;
    std::string bytes;
};

TEST_F(SettingsStoreTest, CrLfAndCrLfAllEndALine) {
    const LineEndCase cases[] = {
        {"LF", "A = 1\nB = two\nC = 3\n"},
        {"CR LF", "A = 1\r\nB = two\r\nC = 3\r\n"},
        {"CR", "A = 1\rB = two\rC = 3\r"},
        {"mixed, no final line end", "A = 1\rB = two\r\nC = 3"},
    };
    for (const LineEndCase& c : cases) {
        ASSERT_TRUE(fs_util::Write_File(file_, c.bytes));
        TSettings_Store store;
        ASSERT_TRUE(store.Load(file_)) << c.name;
        EXPECT_EQ(store.Get_Integer("A").value, 1) << c.name;
        EXPECT_EQ(store.Get_Text("B").value, "two") << c.name;
        EXPECT_EQ(store.Get_Integer("C").value, 3) << c.name;
        EXPECT_EQ(store.Get_Integer("C").line, 3) << c.name;
        EXPECT_TRUE(store.Problems().empty()) << c.name;
    }
}

struct IntegerCase {
    const char* text;
    bool ok;
    int32_t value;
};

TEST(SettingsValues, WholeNumbersAreDecimal32Bit) {
    // Blanks around the number and one sign are allowed and the whole 32-bit range is read; one
    // past INT32_MAX, exponents, hex, trailing or inner junk and a second sign are refused.
    const IntegerCase cases[] = {
        {"10", true, 10},
        {" 10 ", true, 10},
        {"+5", true, 5},
        {"-1", true, -1},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"1e3", false, 0},
        {"10x", false, 0},
        {"0x10", false, 0},
        {"", false, 0},
        {"1 0", false, 0},
        {"+-1", false, 0},
        {"ten", false, 0},
    };
    for (const IntegerCase& c : cases) {
        auto value = Settings_Parse_Integer(c.text);
        EXPECT_EQ(value.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && value) {
            EXPECT_EQ(*value, c.value) << c.text;
        }
    }
}

struct RealCase {
    const char* text;
    bool ok;
    double value;
};

TEST(SettingsValues, RealsArePlainFiniteDecimals) {
    // Exponents and a leading dot are allowed; infinities, NaN, hex floats, values that overflow
    // like 1e999, a lone dot and a comma as decimal mark are refused.
    const RealCase cases[] = {
        {"0", true, 0},      {"-10.5", true, -10.5}, {"1e2", true, 100}, {"+2.25", true, 2.25},
        {".5", true, 0.5},   {"inf", false, 0},      {"nan", false, 0},  {"-inf", false, 0},
        {"0x1p3", false, 0}, {"1e999", false, 0},    {".", false, 0},    {"1,5", false, 0},
        {"", false, 0},      {"5 5", false, 0},
    };
    for (const RealCase& c : cases) {
        auto value = Settings_Parse_Float(c.text);
        EXPECT_EQ(value.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && value) {
            EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
        }
    }
    // Formatting must round-trip exactly, including 0.1 and the tiny 1e-300, so a saved real reads
    // back as the same double.
    for (double v : {0.0, -10.0, 255.0, 0.1, -123.456, 1e-300}) {
        EXPECT_EQ(Settings_Parse_Float(Settings_Format_Float(v)), v) << v;
    }
}

TEST_F(SettingsStoreTest, MissingFileIsEmptyAndSavingCreatesItsFolder) {
    // Neither folder exists, yet Load succeeds with an empty store, and Save must create both.
    file_ = dir_ / "deeper" / "orvane" / "settings.cfg";
    TSettings_Store store;
    ASSERT_TRUE(store.Load(file_));
    EXPECT_EQ(store.Get_Text("Play Sounds").status, TSetting_Status::Missing);
    store.Set_Text("Play Sounds", "false");
    std::string error;
    ASSERT_TRUE(store.Save(&error)) << error;
    TSettings_Store again;
    ASSERT_TRUE(again.Load(file_));
    // Looked up in lowercase, the name still finds the value, because names ignore case.
    EXPECT_EQ(again.Get_Text("play sounds").value, "false");
    std::string text = Read_Back();
    EXPECT_EQ(text.rfind("# ", 0), 0u) << "a new file opens with a note for the player";
    EXPECT_NE(text.find("\nPlay Sounds = false\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, DamagedAndUnknownLinesStayAsWrittenAndOnlyChangedValuesAreRewritten) {
    const std::string original = "# my settings\r\n"
                                 "\r\n"
                                 "Play Sounds = true\r\n"
                                 "this line is damaged\r\n"
                                 "  Sound Volume Level=7   \r\n"
                                 "= no name\r\n"
                                 "Mod Setting = 42\r\n"
                                 "Music Volume Level = loud\r\n"
                                 "Brightness Increase = 5.0\r\n";
    ASSERT_TRUE(fs_util::Write_File(file_, original));
    TSettings_Store store;
    ASSERT_TRUE(store.Load(file_));
    ASSERT_EQ(store.Problems().size(), 2u);
    EXPECT_EQ(store.Problems()[0],
              "settings.cfg:4: no \"=\" on the line \"this line is damaged\"; the line is "
              "kept but not read");
    EXPECT_EQ(store.Problems()[1],
              "settings.cfg:6: no setting name before \"=\"; the line is kept but not read");
    EXPECT_EQ(store.Get_Integer("Music Volume Level").status, TSetting_Status::Invalid);
    EXPECT_EQ(store.Get_Integer("Music Volume Level").line, 8);
    // Blanks around the name and value, with none around "=", still read as 7.
    EXPECT_EQ(store.Get_Integer("Sound Volume Level").value, 7);

    // Setting values the file already holds changes nothing, whatever their spelling there.
    store.Set_Integer("Sound Volume Level", 7);
    // The file says 5.0 and the call passes 5; the values match, so the store stays unchanged.
    store.Set_Float("Brightness Increase", 5);
    store.Set_Text("Play Sounds", "true");
    EXPECT_FALSE(store.Changed());

    // Only this line is rewritten, in the plain "Name = value" form, and the new setting is
    // appended at the end.
    store.Set_Integer("Sound Volume Level", 3);
    store.Set_Text("New Value", "x");
    ASSERT_TRUE(store.Save());
    // Every line keeps its CR LF; the rewritten line keeps its own and the new line takes the file's.
    EXPECT_EQ(Read_Back(), "# my settings\r\n"
                           "\r\n"
                           "Play Sounds = true\r\n"
                           "this line is damaged\r\n"
                           "Sound Volume Level = 3\r\n"
                           "= no name\r\n"
                           "Mod Setting = 42\r\n"
                           "Music Volume Level = loud\r\n"
                           "Brightness Increase = 5.0\r\n"
                           "New Value = x\r\n");
}

struct KeptBytesCase {
    const char* name;
    std::string original;
    std::string want;  // after "Key 1" is set to 5
};

TEST_F(SettingsStoreTest, LinesTheGameDoesNotChangeAreKeptByteForByte) {
    // Each case sets Key 1 to 5: where Key 1 exists only its value changes and its own line end
    // stays; where it is absent the new line follows the file's line ends, with one added first
    // when the last line had none.
    const KeptBytesCase cases[] = {
        {"a lone CR inside an unknown line", "Mod = a\rb\nKey 1 = 4\n", "Mod = a\rb\nKey 1 = 5\n"},
        {"mixed line ends", "A\r\nB = 1\rKey 1 = 4\r\nC\n", "A\r\nB = 1\rKey 1 = 5\r\nC\n"},
        {"no final line end", "# note\r\nx", "# note\r\nx\r\nKey 1 = 5\r\n"},
        {"NUL and high bytes", std::string("\0\xff\x80 = \x01\n\n", 9),
         std::string("\0\xff\x80 = \x01\n\nKey 1 = 5\n", 19)},
        {"only CR line ends", "A = 1\rB = 2\r", "A = 1\rB = 2\rKey 1 = 5\r"},
    };
    for (const KeptBytesCase& c : cases) {
        ASSERT_TRUE(fs_util::Write_File(file_, c.original));
        TSettings_Store store;
        ASSERT_TRUE(store.Load(file_)) << c.name;
        store.Set_Integer("Key 1", 5);
        ASSERT_TRUE(store.Save()) << c.name;
        EXPECT_EQ(Read_Back(), c.want) << c.name;
    }

    // A file of binary data keeps every byte; the new value only follows it.
    std::string garbage;
    uint32_t seed = 7;
    for (int i = 0; i < 4094; ++i) {
        // A fixed linear congruential sequence from seed 7 gives the same 4094 bytes on every run,
        // taking bits 16 to 23 of each state.
        seed = seed * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(seed >> 16));
    }
    ASSERT_TRUE(fs_util::Write_File(file_, garbage));
    TSettings_Store store;
    ASSERT_TRUE(store.Load(file_));
    store.Set_Text("Install Directory", "/opt/orvane/");
    ASSERT_TRUE(store.Save());
    const std::string saved = Read_Back();
    ASSERT_GE(saved.size(), garbage.size());
    EXPECT_EQ(saved.substr(0, garbage.size()), garbage);
    const std::string added = saved.substr(garbage.size());
    const size_t start = added.find_first_not_of("\r\n");
    // One or two line-end bytes come before the new line, depending on which line end the store
    // picks for this data.
    EXPECT_TRUE(start >= 1 && start <= 2) << "a line end, then the new line";
    EXPECT_EQ(added.substr(start, 32), "Install Directory = /opt/orvane/");
}

TEST_F(SettingsStoreTest, ProblemsQuoteTheFileTextInPrintableForm) {
    TSettings_Store store;
    // Load_Text reads the given text as the file's content and names its problems after file_.
    store.Load_Text(file_, "\x1b]0;title\x07\n\x01 = 1\n\x01 = 2\n");
    const std::vector<std::string> problems = store.Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              "settings.cfg:1: no \"=\" on the line \"\\x1B]0;title\\x07\"; the line is kept but not read");
    // A repeated name is reported at its first line, and the later line is the one that counts.
    EXPECT_EQ(problems[1], "settings.cfg:2: \"\\x01\" is set again on line 3, which counts");
    ASSERT_EQ(store.Problem_Lines().size(), 2u);
    EXPECT_TRUE(store.Problem_Lines()[0].unread);
    EXPECT_EQ(store.Problem_Lines()[0].line, 1);
    // A repeated name is still read, so only the line without "=" is marked unread.
    EXPECT_FALSE(store.Problem_Lines()[1].unread);
}

TEST_F(SettingsStoreTest, NamesIgnoreCaseAndTheLastLineOfANameCounts) {
    ASSERT_TRUE(fs_util::Write_File(file_, "Key 1 = 10\nkey 1 = 11\nKEY 2 = 12\n"));
    TSettings_Store store;
    ASSERT_TRUE(store.Load(file_));
    EXPECT_EQ(store.Get_Integer("Key 1").value, 11);
    EXPECT_EQ(store.Get_Integer("key 2").value, 12);
    ASSERT_EQ(store.Problems().size(), 1u);
    EXPECT_EQ(store.Problems()[0], "settings.cfg:1: \"key 1\" is set again on line 2, which counts");
    auto names = store.Names();
    ASSERT_EQ(names.size(), 2u);
    // Names lists each name once, with the spelling and line of its first appearance.
    EXPECT_EQ(names[0], (std::pair<std::string, int>("Key 1", 1)));
    EXPECT_EQ(names[1], (std::pair<std::string, int>("KEY 2", 3)));

    store.Set_Integer("Key 1", 20);
    ASSERT_TRUE(store.Save());
    // After saving, the repeated name is left on one line that holds the new value.
    EXPECT_EQ(Read_Back(), "Key 1 = 20\nKEY 2 = 12\n");
}

TEST_F(SettingsStoreTest, TextsKeepTheirBlanksAndQuotesThroughARoundTrip) {
    const std::string texts[] = {"plain", " leading", "trailing ",     "\"quoted\"",
                                 "a = b", "",         "#not a comment"};
    TSettings_Store store;
    // Start_Empty names the file without reading it, so Save writes these texts from scratch.
    store.Start_Empty(file_);
    for (size_t i = 0; i < std::size(texts); ++i) {
        store.Set_Text("T" + std::to_string(i), texts[i]);
    }
    // A line break cannot stay inside a value of a line-based file; it comes back as a space.
    store.Set_Text("Broken", "two\nlines");
    ASSERT_TRUE(store.Save());
    TSettings_Store again;
    ASSERT_TRUE(again.Load(file_));
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(again.Get_Text("T" + std::to_string(i)).value, texts[i]) << i;
    }
    EXPECT_EQ(again.Get_Text("Broken").value, "two lines");
    EXPECT_TRUE(again.Problems().empty());
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directories(file_);  // a folder where the file should be
    fs_util::Write_File(file_ / "inside.txt", "keep me");
    TSettings_Store store;
    std::string error;
    // Load fails because the path is a folder, and the store then refuses to Save over it, so the
    // folder's content survives.
    EXPECT_FALSE(store.Load(file_, &error));
    EXPECT_NE(error.find("settings.cfg"), std::string::npos);
    store.Set_Text("Play Sounds", "false");
    EXPECT_FALSE(store.Save(&error));
    EXPECT_NE(error.find("left as it is"), std::string::npos);
    EXPECT_EQ(fs_util::Read_File(file_ / "inside.txt").value(), "keep me");
}

TEST_F(SettingsStoreTest, SavingIsAtomicAndLeavesNoTemporaryFiles) {
    ASSERT_TRUE(fs_util::Write_File(file_, "A = 1\n"));
    TSettings_Store store;
    ASSERT_TRUE(store.Load(file_));
    store.Set_Integer("A", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read_Back(), "A = 2\n");
    EXPECT_EQ(fs_util::List_Folder(dir_), std::vector<std::string>{"settings.cfg"});

    // When the rename cannot happen the old contents stay whole and the temporary file goes.
    fs::path blocked = dir_ / "blocked.cfg";
    // A non-empty folder at the target path makes the final rename fail.
    fs::create_directories(blocked / "full");
    TSettings_Store other;
    other.Start_Empty(blocked);
    other.Set_Integer("A", 3);
    std::string error;
    EXPECT_FALSE(other.Save(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs_util::Is_Directory(blocked / "full"));
    // Only the two named entries remain, so the failed save left no temporary file behind.
    EXPECT_EQ(fs_util::List_Folder(dir_), (std::vector<std::string>{"blocked.cfg", "settings.cfg"}));
}

}  // namespace
