/*
 * Checks that Resolve_Content_Name turns a stored content name, written with either slash in any
 * letter case, into a real path under a root folder, matching each existing part
 * case-insensitively. It must refuse empty, absolute, drive-letter and climbing names, and a link
 * that leads out of the root, each time with an error message. Each test builds a small tree in
 * the temporary folder, plus a sibling folder outside the root, and removes both afterwards.
 */
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ContentPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent test runs from sharing folders.
        root_ = fs::temp_directory_path() / ("orvane-content-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Images" / "UI");
        fs_util::Write_File(root_ / "Images" / "UI" / "Dlg_Base.bmp", "x");
        fs_util::Write_File(root_ / "Sounds.txt", "y");
        outside_ = root_.parent_path() / ("orvane-outside-" + std::to_string(::getpid()));
        fs::create_directories(outside_);
        fs_util::Write_File(outside_ / "secret.txt", "s");
    }
    void TearDown() override {
        fs::remove_all(root_);
        fs::remove_all(outside_);
    }
    fs::path root_, outside_;
};

struct NameCase {
    const char* name;
    const char* want;  // relative to root, "" when refused
};

TEST_F(ContentPathTest, ResolvesAnyCaseAndEitherSlash) {
    // Doubled slashes and a leading "." collapse, and a missing file still resolves, using the
    // real spelling of the folders that exist and the given spelling for the rest.
    const NameCase cases[] = {
        {"Images\\UI\\Dlg_Base.bmp", "Images/UI/Dlg_Base.bmp"},
        {"images\\ui\\DLG_BASE.BMP", "Images/UI/Dlg_Base.bmp"},
        {"images/ui/dlg_base.bmp", "Images/UI/Dlg_Base.bmp"},
        {".\\Images\\\\UI\\Dlg_Base.bmp", "Images/UI/Dlg_Base.bmp"},
        {"SOUNDS.TXT", "Sounds.txt"},
        {"images\\Missing.bmp", "Images/Missing.bmp"},
        {"nothing\\here.bmp", "nothing/here.bmp"},
    };
    for (const NameCase& c : cases) {
        std::string error;
        auto path = Resolve_Content_Name(root_, c.name, &error);
        ASSERT_TRUE(path.has_value()) << c.name << ": " << error;
        EXPECT_EQ(*path, root_ / c.want) << c.name;
    }
}

TEST_F(ContentPathTest, RefusesNamesThatLeaveTheRoot) {
    const char* refused[] = {"",
                             "\\",
                             "..\\x.txt",
                             "Images\\..\\..\\x",
                             "/etc/passwd",
                             "\\etc\\passwd",
                             "C:\\Windows\\x.ini",
                             "c:x",
                             "Images/../../secret.txt"};
    for (const char* name : refused) {
        std::string error;
        EXPECT_FALSE(Resolve_Content_Name(root_, name, &error).has_value()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST_F(ContentPathTest, RefusesALinkThatLeadsOutside) {
    // The link is named Escape while the name asks for escape, so it is reached only through the
    // case-insensitive match, and the error must then say the target lies outside.
    fs::create_directory_symlink(outside_, root_ / "Escape");
    std::string error;
    EXPECT_FALSE(Resolve_Content_Name(root_, "escape\\secret.txt", &error).has_value());
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
}

TEST(EqualFoldAscii, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(Equal_Fold_Ascii("Dlg_Base.BMP", "dlg_base.bmp"));
    EXPECT_FALSE(Equal_Fold_Ascii("a", "b"));
    // Only ASCII letters fold, so these two-byte letters compare unequal.
    EXPECT_FALSE(Equal_Fold_Ascii("\xC3\x84", "\xC3\xA4"));  // UTF-8 letters are left alone
    // A shorter string never matches a longer one, even when it is a prefix.
    EXPECT_FALSE(Equal_Fold_Ascii("ab", "abc"));
}

}  // namespace
