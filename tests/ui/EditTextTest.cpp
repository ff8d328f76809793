/*
 * Checks the text field's editing, mainly through a table of sessions that each start from a text,
 * apply keys or typed text, and expect a final text and caret. The caret and the length limit
 * count UTF-8 characters, not bytes, and typed input drops invalid bytes and control characters.
 * Other tests cover US-keyboard typing when the window sends no text events, focus and enabled
 * gating through a parent window, drawing with a blinking caret and horizontal scrolling, and
 * click-to-place with the owner's callback. Layout numbers assume the test canvas's 7-pixel
 * characters.
 */
#include "UI_Test_Support.h"
#include "tests/support/RowName.h"
#include "ui/DC_Base_EditText.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One step of an editing session: a key (with shift) or typed text.
struct Step {
    // Key code, used only when text is null.
    int key = 0;
    // Shift flags sent with the key.
    uint8_t shift = 0;
    const char* text = nullptr;
};
// A key step; text stays null so the key is sent.
Step K(int key, uint8_t shift = 0) {
    return Step{key, shift, nullptr};
}
// A typed-text step; the key is 0 and unused.
Step T(const char* text) {
    return Step{0, 0, text};
}

// One editing session: the starting text, the steps applied in order, then the expected text and
// caret.
struct EditCase {
    const char* name;
    const char* start;
    std::vector<Step> steps;
    const char* want;
    // Caret position in characters, not bytes. For example, "Café" after Backspace leaves the
    // caret at 3.
    size_t want_caret;
    // Test output names the case by its description only.
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

using namespace ui_key;

// Each row starts with the caret after Set_Text, at the end of the text, which is why Home is
// needed before edits at the start. Multibyte rows check that one key removes or moves over one
// whole character.
const EditCase kEdits[] = {
    {"typed text goes in at the end", "", {T("Ada")}, "Ada", 3},
    {"backspace removes the last character", "Nova", {K(Backspace)}, "Nov", 3},
    {"backspace at the start does nothing", "Nova", {K(Home), K(Backspace)}, "Nova", 0},
    {"delete removes the character after the caret", "Nova", {K(Home), K(Delete)}, "ova", 0},
    {"delete at the end does nothing", "Nova", {K(Delete)}, "Nova", 4},
    {"text goes in at the caret", "Nva", {K(Left), K(Left), T("o")}, "Nova", 2},
    {"left stops at the start", "ab", {K(Left), K(Left), K(Left), T("x")}, "xab", 1},
    {"right stops at the end", "ab", {K(Home), K(Right), K(Right), K(Right), T("x")}, "abx", 3},
    {"end goes back to the end", "ab", {K(Home), K(End), T("c")}, "abc", 3},
    {"backspace removes a whole two-byte character", "Café", {K(Backspace)}, "Caf", 3},
    {"backspace removes a whole four-byte character", "ok\xF0\x9F\x9A\x80", {K(Backspace)}, "ok", 2},
    {"the caret moves over characters, not bytes", "Zoë!", {K(Left), K(Left), K(Delete)}, "Zo!", 2},
    {"delete removes a whole three-byte character",
     "\xE2\x82\xAC"
     "5",
     {K(Home), K(Delete)},
     "5",
     0},
    {"text in at a caret after multibyte characters", "ÅÄ", {K(Left), T("ß")}, "ÅßÄ", 2},
    {"invalid bytes and control characters are left out",
     "",
     {T("a\xFF"
        "b\x01"
        "c\x7F")},
     "abc",
     3},
    {"character keys are the field's but type nothing", "ab", {K('C'), K('1', ui_shift::Shift)}, "ab", 2},
};

// Fixture for the table-driven editing sessions in kEdits.
class EditTextEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTextEditing, KeysAndTextEditByCharacter) {
    const EditCase& c = GetParam();
    TUI_Test_World world;
    TDC_EditText edit(world.context);
    edit.Set_Text(c.start);
    for (const Step& s : c.steps) {
        // A step with text is typed input. Otherwise its key goes to On_Key_Down, and either way
        // the field must report the step handled.
        if (s.text) {
            EXPECT_TRUE(edit.On_Text_Input(s.text)) << c.name;
        } else {
            EXPECT_TRUE(edit.On_Key_Down(s.key, s.shift)) << c.name;
        }
    }
    EXPECT_EQ(edit.Text(), c.want) << c.name;
    EXPECT_EQ(edit.Caret(), c.want_caret) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Widgets, EditTextEditing, ::testing::ValuesIn(kEdits), Row_Name());

// One key with shift, and the text it must type when no text events arrive.
struct LegacyKey {
    int key;
    uint8_t shift;
    const char* want;
    friend void PrintTo(const LegacyKey& c, std::ostream* os) {
        *os << "key " << c.key << " types " << c.want;
    }
};

// A window that sends no text events: keys type as on a US keyboard.
const LegacyKey kLegacy[] = {
    {'A', 0, "a"},
    {'Z', ui_shift::Shift, "Z"},
    {'7', 0, "7"},
    {'1', ui_shift::Shift, "!"},
    {'2', ui_shift::Shift, "@"},
    {'6', ui_shift::Shift, "^"},
    {'9', ui_shift::Shift, "("},
    {'0', ui_shift::Shift, ")"},
    {Space, 0, " "},
    {Comma, 0, ","},
    {Period, 0, "."},
};

// Fixture for the legacy-key table.
class EditTextLegacyKeys : public ::testing::TestWithParam<LegacyKey> {};

TEST_P(EditTextLegacyKeys, TypeTheirUsKeyboardCharacter) {
    const LegacyKey& c = GetParam();
    TUI_Test_World world;
    // Without text events, the field itself turns character keys into text. An unshifted letter
    // key gives the lower-case letter, and shifted digits give their US symbols.
    world.context.text_input_events = false;
    TDC_EditText edit(world.context);
    EXPECT_TRUE(edit.On_Key_Down(c.key, c.shift));
    EXPECT_EQ(edit.Text(), c.want);
}
INSTANTIATE_TEST_SUITE_P(Widgets, EditTextLegacyKeys, ::testing::ValuesIn(kLegacy));

// Keys that neither edit nor type are passed on, returning false.
TEST(EditText, OtherKeysAreNotHandled) {
    TUI_Test_World world;
    TDC_EditText edit(world.context);
    EXPECT_FALSE(edit.On_Key_Down(112, 0));  // F1
    EXPECT_FALSE(edit.On_Key_Down(Escape, 0));
}

TEST(EditText, AnUnfocusedOrDisabledFieldTakesNoKeysOrText) {
    TUI_Test_World world;
    TDisplay_Class root(world.context);
    // The field is reached only through the root, so these checks test the routing as well as the
    // field.
    root.Set_Bounds("Main Window", 0, 0, 1024, 768, false);
    root.Set_Visible(true);
    TDC_EditText edit(world.context);
    edit.Set_Bounds("Edit Box 1", 10, 10, 100, 20, false);
    edit.Set_Visible(true);
    edit.Set_Text("slot");
    root.Add_Child_Control(&edit);
    // A disabled field refuses both keys and text, so the root reports them unhandled.
    edit.Set_Enabled(false);
    EXPECT_FALSE(root.KeyDown(Backspace, 0));
    EXPECT_FALSE(root.Text_Input("x"));
    edit.Set_Enabled(true);
    // The field is enabled again but without focus, and it still takes nothing.
    edit.Set_Focused(false);
    EXPECT_FALSE(root.KeyDown(Backspace, 0));
    EXPECT_FALSE(root.Text_Input("x"));
    EXPECT_EQ(edit.Text(), "slot");
    // Once focus is back, typing appends at the caret, which is still at the end after Set_Text.
    edit.Set_Focused(true);
    EXPECT_TRUE(root.Text_Input("s"));
    EXPECT_EQ(edit.Text(), "slots");
}

// The limit of 4 is in characters. Three é and then two more keep four é (eight bytes), and the
// fifth is dropped. Set_Text is cut to the first four characters.
TEST(EditText, TheMaximumLengthCountsCharacters) {
    TUI_Test_World world;
    TDC_EditText edit(world.context);
    edit.Set_Max_Length(4);
    edit.On_Text_Input("ééé");
    edit.On_Text_Input("éé");
    EXPECT_EQ(edit.Text(), "éééé");
    edit.Set_Text("abcdefgh");
    EXPECT_EQ(edit.Text(), "abcd");
}

// At time 5000, Set_Caret restarts the blink, so text and caret draw as two ops.
TEST(EditText, DrawsTextAndABlinkingCaretAfterIt) {
    TUI_Test_World world;
    TDC_EditText edit(world.context);
    edit.Set_Bounds("Name Edit 1", 100, 200, 150, 24, false);
    edit.Set_Visible(true);
    edit.Set_Text("Kestrel");
    world.now = 5000;
    edit.Set_Caret(7);  // restarts the blink: the caret shows for 500 ms
    world.canvas.Clear_Ops();
    edit.Draw();
    const auto& ops = world.canvas.Ops();
    ASSERT_EQ(ops.size(), 2u);
    // Font 5 at (left + 3, top + 12 - 7 + 1).
    EXPECT_EQ(ops[0].text, "Kestrel");
    EXPECT_EQ(ops[0].font, 5);
    EXPECT_EQ(ops[0].x, 103);
    EXPECT_EQ(ops[0].y, 206);
    // The caret: 2 wide from left + 3 + 49 + 1, from top + 2 to top + height - 3.
    EXPECT_EQ(ops[1].rect, Make_Rect(153, 202, 155, 222));
    // At 5600 the caret is in its off half (5500 to 6000), so only the text is drawn.
    world.now = 5600;
    world.canvas.Clear_Ops();
    edit.Draw();
    EXPECT_EQ(world.canvas.Ops().size(), 1u);  // off for the next 500 ms
    world.now = 6000;
    // At 6000 the blink cycle starts over and the caret shows again.
    EXPECT_TRUE(edit.Caret_On());
}

TEST(EditText, ALongTextScrollsToKeepTheCaretInTheBox) {
    TUI_Test_World world;
    TDC_EditText edit(world.context);
    // 76 wide: 70 pixels inside, ten characters of 7.
    edit.Set_Bounds("Name Edit 1", 0, 0, 76, 20, false);
    edit.Set_Visible(true);
    edit.Set_Text("abcdefghijklmnop");  // 16 characters, caret at the end
    edit.Draw();
    ASSERT_FALSE(world.canvas.Texts().empty());
    // The caret must fit: at most (70 - 3) / 7 = 9 characters before it, so "hijklmnop" shows.
    EXPECT_EQ(world.canvas.Texts()[0], "hijklmnop");
    edit.On_Key_Down(Home, 0);
    world.canvas.Clear_Ops();
    edit.Draw();
    EXPECT_EQ(world.canvas.Texts()[0], "abcdefghij");
}

TEST(EditText, AClickPutsTheCaretAtTheNearestCharacterAndCallsTheOwner) {
    TUI_Test_World world;
    TDisplay_Class root(world.context);
    root.Set_Bounds("Main Window", 0, 0, 1024, 768, false);
    root.Set_Visible(true);
    TDC_EditText edit(world.context);
    edit.Set_Bounds("Name Edit 2", 100, 100, 150, 24, false);
    edit.Set_Visible(true);
    edit.Set_Text("Orvane");
    std::vector<std::string> called;
    edit.Set_Mouse_Down_Callback([&](const std::string& name) { called.push_back(name); });
    root.Add_Child_Control(&edit);
    // Characters start at 103 and are 7 wide: x = 118 is nearest the boundary after 2 (117).
    root.MouseDown(ui_mouse::Left, 0, 118, 110);
    EXPECT_EQ(edit.Caret(), 2u);
    // The callback receives the field's own name, and it is called once for the click.
    EXPECT_EQ(called, (std::vector<std::string>{"Name Edit 2"}));
}

TEST(EditText, TabMovesTypingToTheNextField) {
    TUI_Test_World world;
    TDisplay_Class root(world.context);
    root.Set_Bounds("Dlg", 0, 0, 1024, 768, false);
    root.Set_Visible(true);
    TDC_EditText ship(world.context), captain(world.context);
    ship.Set_Bounds("Name Edit 1", 10, 10, 100, 20, false);
    captain.Set_Bounds("Name Edit 2", 10, 40, 100, 20, false);
    for (TDC_EditText* e : {&ship, &captain}) {
        e->Set_Visible(true);
        root.Add_Child_Control(e);
    }
    // Only the first field takes typing at the start.
    captain.Set_Focused(false);
    root.Text_Input("Wren");
    root.KeyDown(Tab, 0);  // shows the focus on the first field
    root.KeyDown(Tab, 0);  // moves it to the second
    root.Text_Input("Ida");
    EXPECT_EQ(ship.Text(), "Wren");
    EXPECT_EQ(captain.Text(), "Ida");
    // Moving focus takes it from the first field, so only one field types at a time.
    EXPECT_FALSE(ship.Is_Focused());
}

}  // namespace
