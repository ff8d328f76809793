/*
 * Tests TData_File_Loader, which reads text that starts at a "*BEGIN*" line and skips the two
 * lines after it. Records of "Name := value" fields follow, separated by empty lines, up to
 * "*END*". Loading calls Begin_Load, then Process_Record once per record with its number, then
 * End_Load. Process_Record reads fields by name with Get_Field and the typed Read_ functions;
 * missing fields and bad values become errors tied to a line. Load_Data_File hands those errors to
 * the current error reporter or to a caller's list. With checking on, the loader also collects
 * warnings and check errors about the format's traps and asks a reference resolver about names,
 * while its ordinary errors stay the same.
 */
#include "foundation/DataFile_Loader.h"
#include "foundation/ErrorReport.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A loader whose record processing is given by the test.
class Script_Loader : public TData_File_Loader {
public:
    using Process = std::function<void(Script_Loader&, int32_t)>;
    // The test supplies the record processing as a function; the counters and the record numbers
    // let tests see which hooks ran and how often.
    Script_Loader(fs::path file, Process process)
        : TData_File_Loader(std::move(file)), process_(std::move(process)) {}
    int begin_calls = 0;
    int end_calls = 0;
    std::vector<int32_t> records;  // the numbers Process_Record was called with

protected:
    void Begin_Load() override { ++begin_calls; }
    void Process_Record(int32_t record_number) override {
        records.push_back(record_number);
        process_(*this, record_number);
    }
    void End_Load() override { ++end_calls; }

private:
    Process process_;
};

// Error lines as "line:text".
std::vector<std::string> Lines_Of(const TData_File_Error_List& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.Count(); ++i) {
        out.push_back(std::to_string(list.Line(i)) + ":" + list.Text(i));
    }
    return out;
}

const std::string H = "*BEGIN*\ns1\ns2\n";

// --- The asteroid field types of the worked example ---

struct Asteroid_Field_Type {
    std::string name;
    double spread = 0;
    uint16_t min = 0, max = 0;
    std::vector<std::string> xfiles;
    int32_t entries = 0;
};

class Asteroid_Type_Loader : public TData_File_Loader {
public:
    Asteroid_Type_Loader(fs::path file, std::vector<Asteroid_Field_Type>& types)
        : TData_File_Loader(std::move(file)), types_(types) {}

protected:
    // The count is taken before any read and includes comment lines, giving 8 for the first record
    // of the worked example.
    void Process_Record(int32_t) override {
        Asteroid_Field_Type t;
        t.entries = Fields().Count();
        t.name = Read_String("Stellar Object Type Name");
        // The name is set right after it is read, so any error later in the record names the
        // record by it.
        Set_Record_Name(t.name);
        t.spread = Read_Float("Field Spread");
        t.min = Read_Word("Number Of Asteroids Present Min");
        t.max = Read_Word("Number Of Asteroids Present Max");
        // The count read here decides how many numbered XFile names are read; a count of 0 reads
        // none.
        const uint16_t count = Read_Word("Number Of Field Space Object XFiles");
        for (uint16_t i = 1; i <= count; ++i) {
            t.xfiles.push_back(Read_String("Field Space Object XFile " + std::to_string(i) + " Name"));
        }
        types_.push_back(std::move(t));
    }

private:
    std::vector<Asteroid_Field_Type>& types_;
};

// The title line before *BEGIN* is ignored, and the second record spells some field names in other
// cases to show that names match without regard to case.
const char* kWorked_Example = "Stellar object types - asteroid fields\n"
                              "*BEGIN*\n"
                              "// This line is skipped.\n"
                              "// So is this one.\n"
                              "// Small rocky field\n"
                              "Stellar Object Type Name := Rocky Field\n"
                              "Field Spread := 750.5\n"
                              "Number Of Asteroids Present Min := 20\n"
                              "Number Of Asteroids Present Max := 40\n"
                              "Number Of Field Space Object XFiles := 2\n"
                              "Field Space Object XFile 1 Name := Asteroid Rock A\n"
                              "Field Space Object XFile 2 Name := Asteroid Rock B\n"
                              "\n"
                              "Stellar Object Type Name := Ice Field\n"
                              "Field Spread := 3000\n"
                              "Number of Asteroids Present Min := 5\n"
                              "number of asteroids present max := 10\n"
                              "Number Of Field Space Object XFiles := 1\n"
                              "Field Space Object XFile 1 Name := Asteroid Ice\n"
                              "*END*\n";

TEST(DataFileLoader, ReadsTheWorkedExample) {
    std::vector<Asteroid_Field_Type> types;
    Asteroid_Type_Loader loader("Asteroids.txt", types);
    loader.Load_Text(kWorked_Example);
    EXPECT_TRUE(loader.Errors().empty());
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].name, "Rocky Field");
    EXPECT_EQ(types[0].entries, 8);  // one comment entry and seven fields
    EXPECT_DOUBLE_EQ(types[0].spread, 750.5);
    EXPECT_EQ(types[0].min, 20);
    EXPECT_EQ(types[0].max, 40);
    EXPECT_EQ(types[0].xfiles, (std::vector<std::string>{"Asteroid Rock A", "Asteroid Rock B"}));
    EXPECT_EQ(types[1].name, "Ice Field");
    EXPECT_EQ(types[1].entries, 7);  // six fields, the last entered again at the "*END*" line
    EXPECT_DOUBLE_EQ(types[1].spread, 3000);
    EXPECT_EQ(types[1].min, 5);
    EXPECT_EQ(types[1].max, 10);
    EXPECT_EQ(types[1].xfiles, (std::vector<std::string>{"Asteroid Ice"}));
}

TEST(DataFileLoader, NamesTheRecordOfAMissingField) {
    std::string text = kWorked_Example;
    const std::string spread = "Field Spread := 3000\n";
    text.erase(text.find(spread), spread.size());
    std::vector<Asteroid_Field_Type> types;
    Asteroid_Type_Loader loader("Asteroids.txt", types);
    loader.Load_Text(text);
    EXPECT_EQ(
        Lines_Of(loader.Error_List()),
        (std::vector<std::string>{"14:Could not find field \"Field Spread\" in record \"Ice Field\"."}));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_DOUBLE_EQ(types[1].spread, 0);  // the loader goes on with the default
    EXPECT_EQ(types[1].max, 10);
}

// Until Set_Record_Name is called, a missing field names the record by its number. A name carries
// over to later records that set none, as record 4, a lone comment that still counts as a record,
// shows. Each error is at its record's first line: 4, 6, 9 and 11.
TEST(DataFileLoader, ReportsMissingFieldsByRecordNumberUntilARecordNameIsSet) {
    Script_Loader loader("x.txt", [](Script_Loader& l, int32_t) {
        std::string name;
        if (l.Get_Field("Name", name, /*required=*/false)) {
            l.Set_Record_Name(name);
        }
        std::string hull;
        // A required field that is absent makes Get_Field return false without filling the string.
        EXPECT_FALSE(l.Get_Field("Hull", hull, /*required=*/true));
        EXPECT_TRUE(hull.empty());
    });
    loader.Load_Text(H + "Cost := 5\n"          // 4: record 1, no name yet
                         "\n"                   //
                         "Name := Ice\n"        // 6: record 2
                         "Cost := 1\n"          //
                         "\n"                   //
                         "Name := Rock\n"       // 9: record 3
                         "\n"                   //
                         "// only a comment\n"  // 11: record 4 keeps the last name set
                         "*END*\n");
    EXPECT_EQ(Lines_Of(loader.Error_List()), (std::vector<std::string>{
                                                 "4:Could not find field \"Hull\" in record 1.",
                                                 "6:Could not find field \"Hull\" in record \"Ice\".",
                                                 "9:Could not find field \"Hull\" in record \"Rock\".",
                                                 "11:Could not find field \"Hull\" in record \"Rock\".",
                                             }));
    EXPECT_EQ(loader.records, (std::vector<int32_t>{1, 2, 3, 4}));
}

// An unknown value is reported at its field's line when the current record has that field,
// otherwise at the record's first line. The record is shown quoted, by number until a name is set:
// the "Grean" report comes before Set_Record_Name and so says "2", while the later "Shiny" says
// "Ice".
TEST(DataFileLoader, ReportsUnknownValuesAtTheirField) {
    Script_Loader loader("x.txt", [](Script_Loader& l, int32_t) {
        std::string value;
        l.Get_Field("Color Type", value, true);
        l.Report_Unknown_Value(value, "Color Type");
        if (l.Get_Field("Name", value, false)) {
            l.Set_Record_Name(value);
        }
        l.Report_Unknown_Value("Shiny", "Finish");  // a field not in the record: the record's line
    });
    loader.Load_Text(H + "X := 1\nColor Type := Blu\n\nName := Ice\ncolor type := Grean\n*END*\n");
    EXPECT_EQ(Lines_Of(loader.Error_List()), (std::vector<std::string>{
                                                 "5:Unknown value \"Blu\" for Color Type in record \"1\".",
                                                 "4:Unknown value \"Shiny\" for Finish in record \"1\".",
                                                 "8:Unknown value \"Grean\" for Color Type in record \"2\".",
                                                 "7:Unknown value \"Shiny\" for Finish in record \"Ice\".",
                                             }));
}

// When a field repeats, the last one is used, and the lower-case "COST" still matches "Cost".
TEST(DataFileLoader, FindsTheLastOfARepeatedFieldWithoutRegardToCase) {
    std::string found;
    Script_Loader loader("x.txt", [&found](Script_Loader& l, int32_t) { l.Get_Field("COST", found, true); });
    loader.Load_Text(H + "Cost := 1\ncost := 2\nOther := 3\n*END*\n");
    EXPECT_EQ(found, "2");
    EXPECT_TRUE(loader.Errors().empty());
}

// Read_Color and Read_3D_Color read "1,2,3" as 0x030201 and 0x010203. A missing required field
// gives 0 and one error, while a missing optional field (false) gives an empty string and no
// error.
TEST(DataFileLoader, TypedReadsGiveTheDefaultForAMissingField) {
    Script_Loader loader("x.txt", [](Script_Loader& l, int32_t) {
        EXPECT_EQ(l.Read_String("S"), "text");
        EXPECT_TRUE(l.Read_Boolean("B"));
        EXPECT_EQ(l.Read_Integer("I"), -5);
        EXPECT_EQ(l.Read_Word("W"), 65535);
        EXPECT_EQ(l.Read_Byte("Y"), 200);
        EXPECT_DOUBLE_EQ(l.Read_Float("F"), 2.5);
        EXPECT_EQ(l.Read_Color("C"), 0x030201u);
        EXPECT_EQ(l.Read_3D_Color("C"), 0x010203u);
        EXPECT_EQ(l.Read_Word("Missing Required"), 0);
        EXPECT_EQ(l.Read_String("Missing Optional", false), "");
    });
    loader.Load_Text(H + "S := text\nB := Yes\nI := -5\nW := 65535\nY := 200\nF := 2.5\nC := 1,2,3\n*END*\n");
    EXPECT_EQ(loader.Errors(),
              (std::vector<std::string>{"Could not find field \"Missing Required\" in record 1."}));
}

TEST(DataFileLoader, AFileThatCannotBeReadGivesOneLineAndCallsNothing) {
    const fs::path dir = fs::temp_directory_path() / ("orvane-loader-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Folder.txt");
    for (const fs::path& file : {dir / "Missing.txt", dir / "Folder.txt"}) {
        Script_Loader loader(file, [](Script_Loader&, int32_t) {});
        loader.Load();
        EXPECT_EQ(Lines_Of(loader.Error_List()),
                  (std::vector<std::string>{"0:Unable to load data file: \"" + file.string() + "\"."}));
        EXPECT_NE(loader.Failure_Reason().find(file.string()), std::string::npos) << loader.Failure_Reason();
        EXPECT_EQ(loader.begin_calls, 0);
        EXPECT_EQ(loader.end_calls, 0);
        EXPECT_TRUE(loader.records.empty());
    }
    fs::remove_all(dir);
}

// CRLF line ends are accepted: the two empty CRLF lines are the skipped lines, and the value reads
// as "7" without the carriage return.
TEST(DataFileLoader, ReadsAFileFromDisk) {
    const fs::path file =
        fs::temp_directory_path() / ("orvane-loader-" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(fs_util::Write_File(file, "*BEGIN*\r\n\r\n\r\nCost := 7\r\n*END*\r\n"));
    std::string cost;
    Script_Loader loader(file, [&cost](Script_Loader& l, int32_t) { l.Get_Field("Cost", cost, true); });
    loader.Load();
    EXPECT_TRUE(loader.Errors().empty());
    EXPECT_EQ(cost, "7");
    EXPECT_EQ(loader.begin_calls, 1);
    EXPECT_EQ(loader.end_calls, 1);
    fs::remove(file);
}

TEST(DataFileLoader, AThrowingSubclassBecomesAnErrorLineAndKeepsWhatWasBuilt) {
    std::vector<std::string> built;
    Script_Loader loader("Broken.txt", [&built](Script_Loader& l, int32_t n) {
        if (n == 2) {
            throw std::runtime_error("no room for the object");
        }
        built.push_back(l.Read_String("Name"));
    });
    loader.Load_Text(H + "Name := A\n\nName := B\n\nName := C\n*END*\n");
    EXPECT_EQ(built, (std::vector<std::string>{"A"}));
    EXPECT_EQ(Lines_Of(loader.Error_List()),
              (std::vector<std::string>{"6:Unable to load data file: \"Broken.txt\"."}));
    EXPECT_EQ(loader.Failure_Reason(), "no room for the object");
    EXPECT_EQ(loader.end_calls, 0);
}

// Without *BEGIN*, Begin_Load and End_Load still run once each, but no record is processed.
TEST(DataFileLoader, AMissingStartMarkerLoadsNothing) {
    Script_Loader loader("x.txt", [](Script_Loader&, int32_t) {});
    loader.Load_Text("Name := A\n\nName := B\n");
    EXPECT_EQ(loader.Errors(), (std::vector<std::string>{"Cannot find *BEGIN*"}));
    EXPECT_TRUE(loader.records.empty());
    EXPECT_EQ(loader.begin_calls, 1);
    EXPECT_EQ(loader.end_calls, 1);
}

// Two empty lines in a row end the data with no error, so "Name := B" is never read.
TEST(DataFileLoader, TwoEmptyLinesEndLoadingWithoutAnError) {
    Script_Loader loader("x.txt", [](Script_Loader& l, int32_t) { l.Read_String("Name"); });
    loader.Load_Text(H + "Name := A\n\n\nName := B\n*END*\n");
    EXPECT_TRUE(loader.Errors().empty());
    EXPECT_EQ(loader.records, (std::vector<int32_t>{1}));
    EXPECT_EQ(loader.end_calls, 1);
}

// The error from the first load is gone after the second, so errors do not build up across loads.
TEST(DataFileLoader, EachLoadStartsWithNoErrors) {
    Script_Loader loader("x.txt", [](Script_Loader& l, int32_t) { l.Read_String("Name"); });
    loader.Load_Text(H + "Other := A\n*END*\n");
    EXPECT_EQ(loader.Errors().size(), 1u);
    loader.Load_Text(H + "Name := A\n*END*\n");
    EXPECT_TRUE(loader.Errors().empty());
}

// Add_Error places its message at the named field's line, or at the record's first line when no
// field is named.
TEST(DataFileLoader, AddErrorNamesTheLineOfItsField) {
    Script_Loader loader("x.txt", [](Script_Loader& l, int32_t) {
        l.Add_Error("Hull too small.", "Hull");
        l.Add_Error("Record too odd.");
    });
    loader.Load_Text(H + "Name := A\nHull := 1\n*END*\n");
    EXPECT_EQ(Lines_Of(loader.Error_List()),
              (std::vector<std::string>{"5:Hull too small.", "4:Record too odd."}));
}

// On failure, one report with the header, the file name and the errors goes to the reporter that
// TScoped_Error_Reporter installed, and the call returns false. A clean load returns true and adds
// no report.
TEST(LoadDataFile, ShowsTheErrorsUnderTheHeaderAndFileName) {
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    Script_Loader bad("Missing/Nebulae.txt", [](Script_Loader&, int32_t) {});
    EXPECT_FALSE(Load_Data_File(bad, "Stellar Object Type - Nebulae Class Data File Errors: "));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].header, "Stellar Object Type - Nebulae Class Data File Errors: ");
    EXPECT_EQ(reporter.reports[0].file_name, "Missing/Nebulae.txt");
    EXPECT_EQ(reporter.reports[0].errors,
              (std::vector<std::string>{"Unable to load data file: \"Missing/Nebulae.txt\"."}));

    const fs::path file = fs::temp_directory_path() / ("orvane-clean-" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(fs_util::Write_File(file, H + "Name := A\n*END*\n"));
    Script_Loader good(file, [](Script_Loader& l, int32_t) { l.Read_String("Name"); });
    EXPECT_TRUE(Load_Data_File(good, "Header: "));
    EXPECT_EQ(reporter.reports.size(), 1u);
    fs::remove(file);
}

// The list is replaced, not appended to, and no report goes to the error reporter.
TEST(LoadDataFile, CanHandTheErrorsToTheCallerInstead) {
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    std::vector<std::string> list = {"an old line"};
    Script_Loader bad("Missing.txt", [](Script_Loader&, int32_t) {});
    EXPECT_FALSE(Load_Data_File(bad, list));
    EXPECT_EQ(list, (std::vector<std::string>{"Unable to load data file: \"Missing.txt\"."}));
    EXPECT_TRUE(reporter.reports.empty());
}

// --- Checking: warnings about the format's silent traps ---

void Read_Checked_Fields(Script_Loader& l, int32_t) {
    l.Set_Record_Name(l.Read_String("Name"));
    l.Read_Word("Count");
    l.Read_Float("Scale", false);
    l.Read_Boolean("Visible", false);
    l.Read_Color("Tint", false);
}

struct CheckCase {
    const char* trap;
    std::string text;
    std::vector<std::string> warnings;      // "line:text"
    std::vector<std::string> check_errors;  // the same
};

const CheckCase kChecks[] = {
    {"a clean file",
     H + "Name := A\nCount := 2\nScale := 1.5\nVisible := no\nTint := 1, 2, 3\n*END*\n",
     {},
     {}},
    {"records after an empty record",
     H + "Name := A\nCount := 1\n\n\nName := B\nCount := 2\n*END*\n",
     {"7:records after line 7 ignored: two record-ending lines in a row (such as two empty lines) end the "
      "data, "
      "so the record at line 8 and all after it are not read"},
     {}},
    {"empty lines before the end lose nothing", H + "Name := A\nCount := 1\n\n\n\n*END*\n", {}, {}},
    {"values a conversion turns into its default: a number that is none is an error",
     H + "Name := A\nCount := 70000\nScale := 1,5\nVisible := 1\nTint := 255\n*END*\n",
     {"7:value \"1\" of field \"Visible\" is not True, Yes, False or No; false is used"},
     {"5:value \"70000\" of field \"Count\" is not a whole number from 0 to 65535; 0 is used",
      "6:value \"1,5\" of field \"Scale\" is not a decimal number (such as -12.5 or 3e4) within the range of "
      "the "
      "game; 0 is used",
      "8:value \"255\" of field \"Tint\" is not three numbers from 0 to 255 separated by commas; it reads as "
      "red "
      "0, green 0, blue 255"}},
    {"a field no loader reads",
     H + "Name := A\nCount := 1\nCuont := 2\n// Old := 3\n// note\n*END*\n",
     {"6:field \"Cuont\" is not used by the game here; is its name misspelt?"},
     {}},
    {"a field given twice",
     H + "Name := A\nCount := 1\ncount := 2\n*END*\n",
     {"5:field \"Count\" is given again at line 6; only the last value is used"},
     {}},
    {"a last line with no line end",
     H + "Name := A\nCount := 1",
     {},
     {"5:the data has no line \"*END*\", and the last line is not read because no line end follows it: the "
      "file may be cut short; end the data with a line \"*END*\""}},
    {"data without an end line, as in a file cut short",
     H + "Name := A\nCount := 1\n",
     {},
     {"5:the data has no line \"*END*\": the file may be cut short; end the data with a line \"*END*\""}},
    {"a missing field is only an error", H + "Name := A\n*END*\n", {}, {}},
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.trap;
}

class DataFileChecking : public ::testing::TestWithParam<CheckCase> {};

// The same text is loaded with and without checking; the errors and processed records must match,
// and only the checked loader may have warnings or check errors.
TEST_P(DataFileChecking, WarnsAboutSilentTrapsWithoutChangingTheErrors) {
    const CheckCase& c = GetParam();
    Script_Loader checked("x.txt", Read_Checked_Fields);
    checked.Set_Checking(true);
    checked.Load_Text(c.text);
    EXPECT_EQ(Lines_Of(checked.Warnings()), c.warnings) << c.trap;
    EXPECT_EQ(Lines_Of(checked.Check_Errors()), c.check_errors) << c.trap;

    Script_Loader plain("x.txt", Read_Checked_Fields);
    plain.Load_Text(c.text);
    EXPECT_EQ(plain.Errors(), checked.Errors()) << c.trap;
    EXPECT_EQ(plain.records, checked.records) << c.trap;
    EXPECT_TRUE(plain.Warnings().Empty()) << c.trap;
    EXPECT_TRUE(plain.Check_Errors().Empty()) << c.trap;
}

INSTANTIATE_TEST_SUITE_P(Traps, DataFileChecking, ::testing::ValuesIn(kChecks));

// --- Checking: names that refer to other records or files ---

TEST(DataFileChecking, ANameTheResolverCannotFindIsAnErrorAtItsField) {
    std::vector<std::string> asked;
    // A number given to Check_Reference (here 2) is passed on to the resolver with the kind, name
    // and context. Each string the resolver returns becomes a check error at the field's line, and
    // an empty list means the name was found.
    auto read = [](Script_Loader& l, int32_t) {
        l.Set_Record_Name(l.Read_String("Name"));
        const std::string model = l.Read_String("Model");
        l.Check_Reference(kData_Reference_Model_Class, model, "Model", "some context", 2);
        l.Check_Reference(kData_Reference_Texture, l.Read_String("Skin", false), "Skin");
    };
    const std::string text = H + "Name := A\nModel := Kite\nSkin :=\n\nName := B\nModel := Kiet\n*END*\n";
    Script_Loader checked("x.txt", read);
    checked.Set_Checking(true);
    checked.Set_Reference_Resolver([&](const TData_Reference& r) {
        asked.push_back(std::string(r.kind) + "|" + std::string(r.name) + "|" + std::string(r.context) + "|" +
                        std::to_string(r.number));
        return r.name == "Kite" ? std::vector<std::string>{}
                                : std::vector<std::string>{"no such class", "nor anything like it"};
    });
    checked.Load_Text(text);
    // An empty name refers to nothing and is not looked up.
    EXPECT_EQ(asked, (std::vector<std::string>{"model class|Kite|some context|2",
                                               "model class|Kiet|some context|2"}));
    EXPECT_EQ(Lines_Of(checked.Check_Errors()),
              (std::vector<std::string>{"9:Model \"Kiet\" in record \"B\": no such class",
                                        "9:Model \"Kiet\" in record \"B\": nor anything like it"}));
    EXPECT_TRUE(checked.Errors().empty());

    // The game checks nothing, even with a resolver set.
    asked.clear();
    Script_Loader plain("x.txt", read);
    plain.Set_Reference_Resolver([&](const TData_Reference&) {
        asked.emplace_back("asked");
        return std::vector<std::string>{"no"};
    });
    plain.Load_Text(text);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(plain.Check_Errors().Empty());
}

TEST(DataFileChecking, AConversionAfterAMissingFieldIsNotWarnedTwice) {
    Script_Loader loader("x.txt", [](Script_Loader& l, int32_t) {
        std::string value;
        l.Get_Field("Count", value, true);
        Field_To_Word(value);
        l.Get_Field("Scale", value, true);
        Field_To_Float(value);
    });
    loader.Set_Checking(true);
    loader.Load_Text(H + "Scale := big\n*END*\n");
    EXPECT_EQ(loader.Errors(), (std::vector<std::string>{"Could not find field \"Count\" in record 1."}));
    EXPECT_EQ(
        Lines_Of(loader.Check_Errors()),
        (std::vector<std::string>{"4:value \"big\" of field \"Scale\" is not a decimal number (such as -12.5 "
                                  "or 3e4) within the range of the game; 0 is used"}));
}

}  // namespace
