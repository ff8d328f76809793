/*
 * Tests Check_Data_Folder, which looks in a folder for each file named in a TData_Check_Registry,
 * runs the check function registered for it through a TData_Check_Context, and gathers the report
 * lines, counts and exit code into a TData_Check_Result. A small ship loader serves as the content
 * loader, and the registry maps two file names to the same check. The tests cover a fixture folder
 * with errors and warnings, a clean file, warnings without errors, a folder with no known file, a
 * missing folder or a path that is a file, an unreadable file and a check that throws.
 */
#include "foundation/DataFile_Check.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A ship class loader of the kind every content loader is, for the tests only.
class Ship_Test_Loader : public TData_File_Loader {
public:
    using TData_File_Loader::TData_File_Loader;

protected:
    // The record name is set only when "Ship Name" is present, so a record without it is reported
    // under the last name set; passing true makes the missing field an error.
    void Process_Record(int32_t) override {
        std::string name;
        if (Get_Field("Ship Name", name, true)) {
            Set_Record_Name(name);
        }
        // The returned values are discarded: these reads report bad values, and reading a field
        // keeps it out of the unused-field warning that the unread "Colour" gets.
        Read_Word("Hull");
        Read_Float("Speed");
        const std::string ship_class = Read_String("Class");
        // The comparison is case-sensitive, so the fixture's "frigate" is reported as an unknown
        // value.
        if (ship_class != "Scout" && ship_class != "Frigate") {
            Report_Unknown_Value(ship_class, "Class");
        }
    }
};

// Builds a loader for the file the context has found and lets the context run it, so the loader's
// errors and warnings reach the result.
void Check_Ships(TData_Check_Context& c) {
    Ship_Test_Loader loader(c.File());
    c.Check_Loader(loader);
}

// Both names share one check; the note listing the looked-for files gives them in the order they
// are added here.
TData_Check_Registry Test_Registry() {
    TData_Check_Registry registry;
    registry.Add("Ships.txt", Check_Ships);
    registry.Add("Clean.txt", Check_Ships);
    return registry;
}

// ORVANE_TEST_FIXTURES is given at compile time; the fixtures for these tests are under its
// data_check folder.
const std::string kFixtures = std::string(ORVANE_TEST_FIXTURES) + "/data_check";

// Each line is path, line number and message; warnings carry "warning:" and come in line order
// with the errors, and the summary comes last. Any error makes the exit code 1.
TEST(DataCheck, ListsTheGameErrorsAndTheTrapsOfAFolderByFileAndLine) {
    const std::string folder = kFixtures + "/campaign";
    const TData_Check_Result result = Check_Data_Folder(folder, Test_Registry());
    const std::string ships = folder + "/SHIPS.TXT";  // found without regard to letter case
    const std::vector<std::string> want = {
        ships + ":11: value \"70000\" of field \"Hull\" is not a whole number from 0 to 65535; 0 is used",
        ships + ":13: Unknown value \"frigate\" for Class in record \"Heron\".",
        ships + ":15: Could not find field \"Ship Name\" in record \"Heron\".",
        ships + ":17: value \"fast\" of field \"Speed\" is not a decimal number (such as -12.5 or 3e4) "
                "within the range of the game; 0 is used",
        ships + ":19: warning: field \"Colour\" is not used by the game here; is its name misspelt?",
        ships + ":21: warning: records after line 21 ignored: two record-ending lines in a row (such as two "
                "empty lines) end the data, so the record at line 22 and all after it are not read",
        "2 files checked in \"" + folder + "\": 4 errors, 2 warnings",
    };
    EXPECT_EQ(result.lines, want);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.files_checked, 2);
    EXPECT_EQ(result.errors, 4);
    EXPECT_EQ(result.warnings, 2);
}

// The name "clean.TXT" still finds the fixture file by ignoring case; with one file the summary
// says "1 file", not "files".
TEST(DataCheck, ACleanFolderExitsWithZero) {
    TData_Check_Registry registry;
    registry.Add("clean.TXT", Check_Ships);
    const std::string folder = kFixtures + "/campaign";
    const TData_Check_Result result = Check_Data_Folder(folder, registry);
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"1 file checked in \"" + folder + "\": 0 errors, 0 warnings"}));
    EXPECT_EQ(result.exit_code, 0);
}

// The process id in the folder name keeps parallel test runs apart. The two empty lines after
// *BEGIN* are the skipped lines, and the unread "Paint" field gives the single warning, which
// alone leaves the exit code 0.
TEST(DataCheck, WarningsAloneDoNotFail) {
    const fs::path dir = fs::temp_directory_path() / ("orvane-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(fs_util::Write_File(dir / "Ships.txt", "*BEGIN*\n\n\nShip Name := A\nHull := 1\nSpeed := 1\n"
                                                       "Class := Scout\nPaint := Red\n*END*\n"));
    const TData_Check_Result result = Check_Data_Folder(dir, Test_Registry());
    EXPECT_EQ(result.warnings, 1);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.exit_code, 0);
    fs::remove_all(dir);
}

// When no registered file is present, the result is one note and exit code 0; the note lists the
// registered names, or says none are known when the registry is empty.
TEST(DataCheck, AFolderWithNoKnownFileSaysSoAndPasses) {
    const std::string folder = kFixtures + "/nothing_known";
    TData_Check_Result result = Check_Data_Folder(folder, Test_Registry());
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"note: no class data file this version can check was found in \"" +
                                        folder + "\" (it looks for Ships.txt, Clean.txt)"}));
    EXPECT_EQ(result.exit_code, 0);
    result = Check_Data_Folder(folder, TData_Check_Registry());
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"note: no class data file this version can check was found in \"" +
                                        folder + "\" (it knows none yet)"}));
    EXPECT_EQ(result.exit_code, 0);
}

// A missing folder and a path that names a file both fail with exit code 1 and a single message
// saying which case it was.
TEST(DataCheck, AMissingFolderFails) {
    const std::string folder = kFixtures + "/no_such_folder";
    const TData_Check_Result result = Check_Data_Folder(folder, Test_Registry());
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"orvane: cannot check \"" + folder + "\": there is no such folder"}));
    EXPECT_EQ(result.exit_code, 1);
    const TData_Check_Result file = Check_Data_Folder(kFixtures + "/README.md", Test_Registry());
    EXPECT_EQ(file.exit_code, 1);
    EXPECT_NE(file.lines.at(0).find("it is not a folder"), std::string::npos);
}

// A folder named Ships.txt makes the file unreadable; the loader's error comes first and a note
// with the reason second, both prefixed by the path.
TEST(DataCheck, AFileThatCannotBeReadIsAnErrorWithItsReason) {
    const fs::path dir = fs::temp_directory_path() / ("orvane-check-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Ships.txt");  // a folder where the file should be
    const TData_Check_Result result = Check_Data_Folder(dir, Test_Registry());
    const std::string shown = (dir / "Ships.txt").string();
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0], shown + ": Unable to load data file: \"" + shown + "\".");
    EXPECT_EQ(result.lines[1].rfind(shown + ": note: ", 0), 0u) << result.lines[1];
    EXPECT_EQ(result.exit_code, 1);
    fs::remove_all(dir);
}

// An exception from a check is caught and reported as "the check stopped" with its message;
// together with the summary that makes two lines, and exit code 1.
TEST(DataCheck, ACheckThatThrowsIsReportedAsAnError) {
    TData_Check_Registry registry;
    registry.Add("Clean.txt", [](TData_Check_Context&) { throw std::runtime_error("out of memory"); });
    const std::string folder = kFixtures + "/campaign";
    const TData_Check_Result result = Check_Data_Folder(folder, registry);
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[0], folder + "/Clean.txt: the check stopped: out of memory");
    EXPECT_EQ(result.exit_code, 1);
}

}  // namespace
