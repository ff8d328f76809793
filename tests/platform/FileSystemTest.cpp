/*
 * Checks the fs_util helpers against a fresh folder under the temporary directory. They write,
 * read, append, copy and delete whole files with binary content, and a failed read must name the
 * file. Atomic replacement must leave no temporary file behind, and folders are listed and
 * emptied. Each test starts from a folder holding the nested folders a/b and removes it
 * afterwards.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orvane-fs-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(fs_util::Create_Folders(dir_ / "a" / "b"));
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FileSystemTest, WritesReadsAppendsCopiesAndDeletes) {
    fs::path f = dir_ / "a" / "one.txt";
    // The explicit length keeps the NUL byte, so the checks show that reads and writes do not stop
    // at it.
    ASSERT_TRUE(fs_util::Write_File(f, std::string("ab\0c", 4)));
    EXPECT_EQ(fs_util::Read_File(f).value(), std::string("ab\0c", 4));
    ASSERT_TRUE(fs_util::Append_File(f, "de"));
    EXPECT_EQ(fs_util::Read_File(f).value(), std::string("ab\0cde", 6));
    ASSERT_TRUE(fs_util::Copy_File(f, dir_ / "two.txt"));
    EXPECT_EQ(fs_util::Read_File(dir_ / "two.txt").value(), std::string("ab\0cde", 6));
    EXPECT_TRUE(fs_util::Delete_File(dir_ / "two.txt"));
    EXPECT_FALSE(fs_util::Exists(dir_ / "two.txt"));
    // Deleting a file that does not exist still counts as success.
    EXPECT_TRUE(fs_util::Delete_File(dir_ / "never.txt"));
}

TEST_F(FileSystemTest, ReadFailuresNameTheFile) {
    std::string error;
    EXPECT_FALSE(fs_util::Read_File(dir_ / "missing.txt", &error).has_value());
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    // A folder cannot be read as a file.
    EXPECT_FALSE(fs_util::Read_File(dir_ / "a", &error).has_value());
    ASSERT_TRUE(fs_util::Write_File(dir_ / "big.txt", "0123456789"));
    // The third argument is a size limit; 10 bytes against a limit of 5 fails with "too large".
    EXPECT_FALSE(fs_util::Read_File(dir_ / "big.txt", &error, 5).has_value());
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST_F(FileSystemTest, AtomicReplaceLeavesNoTemporaryFile) {
    fs::path f = dir_ / "settings.cfg";
    ASSERT_TRUE(fs_util::Write_File(f, "old"));
    ASSERT_TRUE(fs_util::Replace_File_Atomic(f, "new"));
    EXPECT_EQ(fs_util::Read_File(f).value(), "new");
    // Only the target remains, so the temporary file used for the replace did not stay in the
    // folder.
    EXPECT_EQ(fs_util::List_Folder(dir_, fs_util::List_Kind::Files),
              std::vector<std::string>{"settings.cfg"});
    std::string error;
    EXPECT_FALSE(fs_util::Replace_File_Atomic(dir_ / "nofolder" / "x.cfg", "x", &error));
    EXPECT_FALSE(error.empty());
    // The message names the file the caller asked for, not the temporary one beside it.
    EXPECT_EQ(error,
              "Cannot write \"" + (dir_ / "nofolder" / "x.cfg").string() + "\": No such file or directory");
}

TEST_F(FileSystemTest, ListsAndEmptiesFolders) {
    fs_util::Write_File(dir_ / "b.txt", "");
    fs_util::Write_File(dir_ / "a.txt", "");
    // The listing is sorted by name: b.txt was written first yet comes second.
    EXPECT_EQ(fs_util::List_Folder(dir_, fs_util::List_Kind::Files),
              (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(fs_util::List_Folder(dir_, fs_util::List_Kind::Folders), std::vector<std::string>{"a"});
    // With no kind given, files and folders are both listed: a, a.txt and b.txt.
    EXPECT_EQ(fs_util::List_Folder(dir_).size(), 3u);
    EXPECT_TRUE(fs_util::Empty_Folder(dir_));
    // Empty_Folder removes the files here but leaves the subfolder a.
    EXPECT_EQ(fs_util::List_Folder(dir_), std::vector<std::string>{"a"});
    // A missing folder lists as empty rather than failing.
    EXPECT_TRUE(fs_util::List_Folder(dir_ / "missing").empty());
}

}  // namespace
