// Scripts of timed input: key names, the line forms, their errors and the order events come out.
#include "engine/Input_Script.h"
#include "platform/KeyCodes.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    int key;
    // PrintTo makes gtest show the key's name instead of the struct's bytes when a case fails.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};
// Letters match in either case ("z" gives 'Z'), and the function keys count up from F1, so "f12"
// is F1 + 11. A symbol and its word, such as "=" and "Equals", give the same code. An unknown
// name, a function key past the range and the empty name all give 0.
const NameCase kNames[] = {
    {"A", 'A'},
    {"z", 'Z'},
    {"7", '7'},
    {"F1", vkey::F1},
    {"f12", vkey::F1 + 11},
    {"Space", 32},
    {"LEFT", 37},
    {"Escape", 27},
    {"Equals", 187},
    {"=", 187},
    {"Minus", 189},
    {"Grave", 192},
    {"[", 219},
    {"RightBracket", 221},
    {"Plus", 107},
    {"Backspace", 8},
    {"F25", 0},
    {"Hyperspace", 0},
    {"", 0},
};
class KeyNames : public ::testing::TestWithParam<NameCase> {};
TEST_P(KeyNames, GiveTheGamesKeyNumbers) {
    EXPECT_EQ(Key_From_Name(GetParam().name), GetParam().key) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(Script, KeyNames, ::testing::ValuesIn(kNames), Row_Name());

TEST(InputScript, ReadsEveryLineFormAndHandsEventsOutInTimeOrder) {
    TInput_Script script;
    std::vector<std::string> errors;
    // The lines are deliberately out of time order. Trailing "#" comments and blank lines must be
    // skipped.
    ASSERT_TRUE(script.Parse("# a comment\n"
                             "200 press Ctrl+R   # recall the fighters\n"
                             "100 down Right\n"
                             "\n"
                             "300 click right 640 400\n"
                             "300 move 10 20\n"
                             "900 quit\n",
                             "s.txt", errors));
    EXPECT_TRUE(errors.empty());
    // Take_Due includes events due exactly at the given time, so the event at 100 comes out here.
    std::vector<TScript_Event> due = script.Take_Due(100);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].event.kind, TWindow_Event::Key_Down);
    EXPECT_EQ(due[0].event.key, vkey::Right);
    due = script.Take_Due(300);
    // The five events are the Ctrl+R press, its release at 250, the click's down and up at 300,
    // and the move. Events with the same time keep their order in the file, so the click comes
    // before the move.
    ASSERT_EQ(due.size(), 5u);
    EXPECT_EQ(due[0].event.key, 'R');
    EXPECT_EQ(due[0].event.shift, TWindow_Event::Shift_Ctrl);
    EXPECT_EQ(due[1].event.kind, TWindow_Event::Key_Up);  // released 50 ms later
    EXPECT_EQ(due[1].at_ms, 250);
    EXPECT_EQ(due[2].event.kind, TWindow_Event::Mouse_Down);
    // In a script, "right" means button 2.
    EXPECT_EQ(due[2].event.button, 2);
    EXPECT_EQ(due[2].event.x, 640);
    EXPECT_EQ(due[3].event.kind, TWindow_Event::Mouse_Up);
    EXPECT_EQ(due[4].event.kind, TWindow_Event::Mouse_Move);
    EXPECT_FALSE(script.Finished());
    // The quit line is an event of its own, and the script counts as finished only once it has
    // been taken.
    due = script.Take_Due(100000);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_TRUE(due[0].quit);
    EXPECT_TRUE(script.Finished());
}

TEST(InputScript, EveryBadLineIsReportedWithItsNumberAndNothingIsKept) {
    TInput_Script script;
    std::vector<std::string> errors;
    EXPECT_FALSE(script.Parse("10 down A\n"
                              "soon down A\n"
                              "-5 down A\n"
                              "20 down Hyperspace\n"
                              "30 click middle 1 2\n"
                              "40 jump\n",
                              "s.txt", errors));
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "s.txt:2: the time \"soon\" is not a number of milliseconds");
    EXPECT_EQ(errors[2], "s.txt:4: unknown key \"Hyperspace\"");
    EXPECT_TRUE(errors[4].starts_with("s.txt:6: expected"));
    EXPECT_TRUE(script.Events().empty());
}

TEST(InputScript, AMissingFileIsAnError) {
    TInput_Script script;
    std::vector<std::string> errors;
    // A file that cannot be opened yields exactly one error and a false result.
    EXPECT_FALSE(script.Load("/nonexistent/orvane-script.txt", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].find("cannot be read") != std::string::npos);
}

}  // namespace
