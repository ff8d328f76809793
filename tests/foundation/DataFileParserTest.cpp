/*
 * Checks TData_File_Parser and TData_File_Field_List against the data file rules. The parser scans
 * for a *BEGIN* line and skips the two lines after it. Field lines of the form name := value then
 * build records until an *END* line, a second empty line in a row or the end of the text. Read_All
 * drives a parser to its end and flattens records and errors into one string, so most rules are a
 * kSyntax row run by one parameterized test. The other tests pin down the parser's state calls
 * after reading and the case-insensitive name lookup of the field list.
 */
#include "foundation/DataFile_Parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every record the parser reads, as "name=value@line" entries joined by ", ", records by " | ".
std::string Read_All(const std::string& text, std::string* errors = nullptr) {
    TData_File_Error_List error_list;
    TData_File_Parser parser(text, &error_list);
    TData_File_Field_List fields;
    std::string out;
    // Reading stops when Read_Record returns false, as after two empty lines in a row, or once the
    // parser is finished after the end line. A record returned in the same call that finishes the
    // parser is still appended.
    for (;;) {
        const bool got = parser.Read_Record(fields);
        if (got) {
            if (!out.empty()) {
                out += " | ";
            }
            // Each field carries the line it was read on, so the expected strings also check line
            // counting.
            for (int32_t i = 0; i < fields.Count(); ++i) {
                out += (i ? ", " : "") + std::string(fields.Name(i)) + "=" + std::string(fields.Value(i)) +
                       "@" + std::to_string(fields.Line(i));
            }
        }
        if (!got || parser.Finished()) {
            break;
        }
    }
    // Errors are joined as "text@line;", so an empty string means the parser reported none.
    if (errors) {
        errors->clear();
        for (size_t i = 0; i < error_list.Count(); ++i) {
            *errors += error_list.Text(i) + "@" + std::to_string(error_list.Line(i)) + ";";
        }
    }
    return out;
}

// One row per rule: rule names the case, and records and errors are the expected Read_All outputs,
// where empty means none.
struct SyntaxCase {
    const char* rule;
    std::string text;
    const char* records;
    const char* errors;
};

// The head "*BEGIN*", two skipped lines; record lines start at line 4.
const std::string H = "*BEGIN*\ns1\ns2\n";

// In the expectations, ", " separates the fields of one record and " | " separates records.
// "Cannot find *BEGIN*" is the only error any row expects.
const SyntaxCase kSyntax[] = {
    // Line ends.
    {"LF ends a line", H + "A := 1\nB := 2\n*END*\n", "A=1@4, B=2@5, B=2@5", ""},
    {"CR ends a line", "*BEGIN*\rs1\rs2\rA := 1\rB := 2\r*END*\r", "A=1@4, B=2@5, B=2@5", ""},
    {"CR LF ends a line once", "*BEGIN*\r\ns1\r\ns2\r\nA := 1\r\nB := 2\r\n*END*\r\n", "A=1@4, B=2@5, B=2@5",
     ""},
    {"LF then CR are two line ends", H + "A := 1\n\rB := 2\n*END*", "A=1@4 | B=2@6, B=2@6", ""},
    {"character 26 ends the file",
     H + "A := 1\n\x1a"
         "B := 2\n*END*\n",
     "A=1@4, A=1@4", ""},
    {"character 26 inside a line ends it there", H + "A := 1\nB := 2\x1a\n*END*\n", "A=1@4, A=1@4", ""},
    // Start marker and the two skipped lines.
    {"text and fields before *BEGIN* are ignored", "A := 0\n// note\nxx *BEGIN* yy\ns1\ns2\nB := 1\n*END*",
     "B=1@6, B=1@6", ""},
    {"the two lines after *BEGIN* are skipped even as fields", "*BEGIN*\nA := 1\nB := 2\nC := 3\n*END*",
     "C=3@4, C=3@4", ""},
    {"a skipped line holding *END* does not end the data", "*BEGIN*\n*END*\nx\nC := 3\n*END*", "C=3@4, C=3@4",
     ""},
    {"a file ending inside the skipped lines loads nothing", "*BEGIN*\ns1", "", ""},
    {"a terminated *BEGIN* last line loads nothing without error", "title\n*BEGIN*\n", "", ""},
    {"an unterminated *BEGIN* last line is not found", "title\n*BEGIN*", "", "Cannot find *BEGIN*@2;"},
    {"no *BEGIN* at all", "A := 1\n*END*\n", "", "Cannot find *BEGIN*@2;"},
    {"an empty file", "", "", "Cannot find *BEGIN*@1;"},
    {"*END* before *BEGIN* stops the scan", "*END*\n*BEGIN*\ns1\ns2\nA := 1\n*END*", "",
     "Cannot find *BEGIN*@1;"},
    {"*BEGIN* and *END* on one line is an end line", "*BEGIN* *END*\ns1\ns2\nA := 1\n", "",
     "Cannot find *BEGIN*@1;"},
    {"markers match letter case exactly", "*begin*\nA := 1\n", "", "Cannot find *BEGIN*@3;"},
    // End of the data.
    {"*END* anywhere in a line ends the data", H + "A := 1\nfoo *END* bar\nB := 2\n*END*\n", "A=1@4, A=1@4",
     ""},
    {"a field whose value holds *END* is an end line", H + "A := 1\nB := the *END*\nC := 3\n", "A=1@4, A=1@4",
     ""},
    {"*end* in lower case is not a marker", H + "A := *end*\n*END*", "A=*end*@4, A=*end*@4", ""},
    {"an unterminated last field line is not read", H + "A := 1\nB := 2", "A=1@4, A=1@4", ""},
    {"a terminated last field line is read", H + "A := 1\nB := 2\n", "A=1@4, B=2@5, B=2@5", ""},
    {"reading on past the end gives an end line", H + "A := 1\n\n", "A=1@4", ""},
    // Field lines.
    {"blanks and control characters around name and value are removed",
     H + "A:=1\n   B   :=   2   \n\tC\t:=\t3\x01\n*END*", "A=1@4, B=2@5, C=3@6, C=3@6", ""},
    {"a further := belongs to the value", H + "A := b := c\n*END*", "A=b := c@4, A=b := c@4", ""},
    {"text after // on a field line is part of the value", H + "A := x // y\n*END*", "A=x // y@4, A=x // y@4",
     ""},
    {"a field line with // before := has a name beginning with //", H + "// A := 1\n*END*",
     "// A=1@4, // A=1@4", ""},
    {"an empty value is a field", H + "A :=\n*END*", "A=@4, A=@4", ""},
    {"bytes above 127 are kept as they are", H + "N\xc3\xa4me := W\xc3\xa9rt\xc2\xa0\n*END*",
     "N\xc3\xa4me=W\xc3\xa9rt\xc2\xa0@4, N\xc3\xa4me=W\xc3\xa9rt\xc2\xa0@4", ""},
    // Comments and record ends.
    {"a comment line is entered under //", H + "// hello\nA := 1\n*END*", "//=@4, A=1@5, A=1@5", ""},
    {"a comment between records belongs to the next record", H + "A := 1\n\n// c\nB := 2\n*END*",
     "A=1@4 | //=@6, B=2@7, B=2@7", ""},
    {"a record of comments only is a record", H + "// a\n// b\n\nA := 1\n*END*",
     "//=@4, //=@5 | A=1@7, A=1@7", ""},
    {"a field line with an empty name ends the record", H + "A := 1\n := 2\nB := 3\n*END*",
     "A=1@4 | B=3@6, B=3@6", ""},
    {"a line of blanks ends the record", H + "A := 1\n  \t \nB := 2\n*END*", "A=1@4 | B=2@6, B=2@6", ""},
    {"a line of other text ends the record", H + "A := 1\nhello\nB := 2\n*END*", "A=1@4 | B=2@6, B=2@6", ""},
    {"two empty lines end loading silently", H + "A := 1\n\n\nB := 2\n*END*", "A=1@4", ""},
    {"an empty line right after the skipped lines ends loading", H + "\nA := 1\n*END*", "", ""},
    {"a name given twice keeps both entries", H + "A := 1\na := 2\n*END*", "A=1@4, a=2@5, a=2@5", ""},
};

// gtest finds this overload by argument-dependent lookup, so a failing row is printed as its rule
// instead of the raw bytes of its text.
void PrintTo(const SyntaxCase& c, std::ostream* os) {
    *os << c.rule;
}

class DataFileSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(DataFileSyntax, ReadsTheRecordsAndErrorsTheRulesGive) {
    const SyntaxCase& c = GetParam();
    std::string errors;
    EXPECT_EQ(Read_All(c.text, &errors), c.records) << c.rule;
    EXPECT_EQ(errors, c.errors) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(Rules, DataFileSyntax, ::testing::ValuesIn(kSyntax));

// Shifting each mark by pad bytes, from 1 to 40, puts the := separators, the CR LF ends, the //
// and *END* at every offset within and across block boundaries. The expectations also show two
// things. A line holding // but no := is entered as a comment even with text before it. *END*
// after other text still ends the data.
TEST(DataFileParser, FindsLineEndsAndMarkersWhereverTheyFallInTheText) {
    // The reader looks at sixteen bytes at a time; every mark is tried at every place in a block.
    for (size_t pad = 1; pad <= 40; ++pad) {
        const std::string name(pad, 'a');
        const std::string text =
            H + name + " := v:=w\r\n" + std::string(pad, 'b') + "// c\r\n" + std::string(pad, 'c') + "*END*";
        const std::string want = name + "=v:=w@4, //=@5, //=@5";
        EXPECT_EQ(Read_All(text), want) << pad;
    }
}

// Once the *END* line has come back with the last record, Finished is true. A further Read_Record
// returns false and leaves the field list empty, so "B := 2" after *END* is never read.
TEST(DataFileParser, IsFinishedAfterTheEndLineAndReadsNothingMore) {
    TData_File_Parser parser(H + "A := 1\n*END*\nB := 2\n\n");
    TData_File_Field_List fields;
    EXPECT_TRUE(parser.Read_Record(fields));
    EXPECT_TRUE(parser.Finished());
    EXPECT_FALSE(parser.Read_Record(fields));
    EXPECT_TRUE(fields.Empty());
}

TEST(DataFileParser, FindsTheFirstRecordAfterAnEmptyRecord) {
    TData_File_Parser parser(H + "A := 1\n\n\n\n// c\nB := 2\n*END*\n");
    TData_File_Field_List fields;
    EXPECT_TRUE(parser.Read_Record(fields));
    EXPECT_FALSE(parser.Read_Record(fields));
    EXPECT_FALSE(parser.Finished());
    EXPECT_EQ(parser.Line_Number(), 6);  // the second of the empty lines
    EXPECT_EQ(parser.Find_Next_Record_Line(), 8);
}

// The result is the number of a final line that has no line end and holds a field, which is then
// not read. It is 0 when that line is only blanks or is *END*, and 0 when the text ends with a
// line end.
TEST(DataFileParser, TellsOfAnUnterminatedLastLine) {
    struct Case {
        std::string text;
        int32_t want;
    };
    const Case cases[] = {
        {H + "A := 1\nB := 2", 5},
        {H + "A := 1\n   ", 0},
        {H + "A := 1\n*END*", 0},
        {H + "A := 1\nB := 2\n", 0},
    };
    for (const Case& c : cases) {
        TData_File_Parser parser(c.text);
        TData_File_Field_List fields;
        while (parser.Read_Record(fields) && !parser.Finished()) {
        }
        EXPECT_EQ(parser.Unterminated_Last_Line(), c.want) << c.text;
    }
}

// Find returns the index of the last entry whose name matches, folding only ASCII letters. It
// returns -1 when nothing matches, as for a shorter name or an empty one. Here index 2 wins over
// index 0. The two-byte UTF-8 letter must match byte for byte, while the ASCII rest may differ in
// case.
TEST(DataFileFieldList, FindsTheLastEntryOfANameWithoutRegardToAsciiCase) {
    TData_File_Field_List fields;
    fields.Add("Number Of Sections", "2", 1);
    fields.Add("//", "", 2);
    fields.Add("number of sections", "3", 3);
    fields.Add("\xc3\x84rger", "x", 4);
    EXPECT_EQ(fields.Find("NUMBER OF SECTIONS"), 2);
    EXPECT_EQ(fields.Value(fields.Find("Number of Sections")), "3");
    EXPECT_EQ(fields.Find("//"), 1);
    EXPECT_EQ(fields.Find("\xc3\xa4rger"), -1);  // UTF-8 letters are not folded
    EXPECT_EQ(fields.Find("\xc3\x84RGER"), 3);
    EXPECT_EQ(fields.Find("Number Of Section"), -1);
    EXPECT_EQ(fields.Find(""), -1);
}

// With 200 distinct names plus one repeated in upper case, Find must still return the last entry
// of a name. An entry added after a Find must be visible to the next Find. Clear must leave no
// name findable and reset First_Line to 0.
TEST(DataFileFieldList, FindsNamesInALargeRecordThroughItsIndex) {
    TData_File_Field_List fields;
    for (int i = 1; i <= 200; ++i) {
        const std::string number = std::to_string(i);
        fields.Add("Section " + number + " Name", std::string("S").append(number), i);
    }
    fields.Add("SECTION 7 NAME", "again", 201);
    EXPECT_EQ(fields.Value(fields.Find("section 7 name")), "again");
    EXPECT_EQ(fields.Value(fields.Find("Section 150 Name")), "S150");
    EXPECT_EQ(fields.Find("Section 201 Name"), -1);
    EXPECT_EQ(fields.Find("Section 1"), -1);
    fields.Add("section 150 NAME", "later", 202);  // an entry added after a lookup is found too
    EXPECT_EQ(fields.Value(fields.Find("Section 150 Name")), "later");
    fields.Clear();
    EXPECT_EQ(fields.Find("Section 7 Name"), -1);
    EXPECT_EQ(fields.First_Line(), 0);
}

}  // namespace
