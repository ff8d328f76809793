/*
 * Tests how dialogs and child windows are closed, freed and detached. TOwner opens a message
 * dialog under a probe root, and its closed handler reads the dialog's result before freeing it.
 * Tests check the result value, played sounds, button layout, drawing with a missing background,
 * and text placement. Other tests use bare probes to show how a child marked for killing is
 * announced once and detached while the parent draws or its timer fires. A revived child stays
 * attached, and destroying a parent clears every child's parent link, so the child is safe after
 * its parent is gone.
 */
#include "UI_Test_Support.h"
#include "ui/DC_Dlg_Message.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

namespace {

using Journal = std::vector<std::string>;

// The game screen's part in the dialog pattern: it opens a message window and frees it when the
// window reports that it closed.
struct TOwner {
    // Test world whose canvas records draw ops and whose sound and log lists are checked.
    TUI_Test_World world;
    Journal journal;
    // The root window that journals its events under the name "Main Window".
    TProbe root{world.context, journal};
    // The owner holds the dialog itself, and the close handler frees it.
    std::unique_ptr<TDC_Dlg_Message> dialog;
    // Stays -1 until the dialog reports that it closed.
    int32_t result = -1;

    TOwner() {
        root.Setup("Main Window", 0, 0, 1024, 768);
        root.on_closed = [this](const std::string& name) {
            // The result must be read before reset destroys the dialog. The name check ignores
            // other children closing.
            if (name == "Dlg Message" && dialog) {
                result = dialog->Result();
                dialog.reset();
            }
        };
    }
    void Open(int buttons) {
        dialog = std::make_unique<TDC_Dlg_Message>(world.context);
        // Button count, then the OK value 7 and the cancel value 3 that Result later gives.
        dialog->Show_Message("Notice", "Hello", buttons, 7, 3);
        dialog->Show_Centered("Dlg Message", true);
        dialog->Set_Visible(true);
        root.Add_Child_Control(dialog.get());
    }
};

TEST(DialogLifecycle, EscapeClosesTheWindowAfterTheKeyAndTheOwnerHearsOnce) {
    TOwner owner;
    owner.Open(2);
    // The key is handled, and the close reaches the owner only once, as the single journal entry
    // shows.
    EXPECT_TRUE(owner.root.KeyDown(ui_key::Escape, 0));
    EXPECT_EQ(owner.journal, (Journal{"Main Window:closed Dlg Message"}));
    EXPECT_EQ(owner.dialog, nullptr);
    // Freeing the dialog also removed it from the root's children.
    EXPECT_EQ(owner.root.Child_Count(), 0);
    EXPECT_EQ(owner.result, 3);  // the cancel value
    EXPECT_EQ(owner.world.sound.Played(), (std::vector<std::string>{"Window Opened", "Window Closed"}));
}

TEST(DialogLifecycle, ClickingOkPlaysTheClickAndGivesTheOkValue) {
    TOwner owner;
    owner.Open(2);
    // Centred: left (1024 - 246) / 2 = 389, top (768 - 309) / 2 = 229; "Button 2" sits at
    // (389 + 123 - 98, 229 + 237 - 43) = (414, 423), 196 x 39.
    TDisplay_Class* ok = owner.dialog->Find_Child("Button 2");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Left(), 414);
    EXPECT_EQ(ok->Top(), 423);
    // The press and release both fall inside the OK button, from (414, 423) to (610, 462).
    owner.root.MouseDown(ui_mouse::Left, 0, 420, 430);
    owner.root.MouseUp(ui_mouse::Left, 0, 420, 430, false);
    EXPECT_EQ(owner.dialog, nullptr);
    EXPECT_EQ(owner.result, 7);
    EXPECT_EQ(owner.world.sound.Played(),
              (std::vector<std::string>{"Window Opened", "Button Click", "Window Closed"}));
}

TEST(DialogLifecycle, OneButtonWindowShowsOnlyClose) {
    TOwner owner;
    owner.Open(1);
    auto* close = dynamic_cast<TDC_Text_Button*>(owner.dialog->Find_Child("Button 1"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Caption(), "Close");
    // With one button, Close sits at top + 237, which is 43 lower than the OK button in the
    // two-button layout.
    EXPECT_EQ(close->Top(), 229 + 237);
    EXPECT_FALSE(owner.dialog->Find_Child("Button 2")->Is_Visible());
}

TEST(DialogLifecycle, AParentThatLeavesADeadChildStillFinishesAndDetachesIt) {
    TUI_Test_World world;
    Journal journal;
    auto child = std::make_unique<TProbe>(world.context, journal);
    {
        // The probe does not free the child, so the test can still inspect it after the
        // announcement.
        TProbe parent(world.context, journal);  // its Child_Closed frees nothing
        parent.Setup("Parent", 0, 0, 100, 100);
        child->Setup("Child", 0, 0, 10, 10);
        parent.Add_Child_Control(child.get());
        child->Set_Kill_Object(true);
        // The draw finds the child marked for killing, announces it to the parent, and detaches
        // it.
        parent.Draw();
        EXPECT_EQ(journal, (Journal{"Parent:draw", "Parent:closed Child"}));
        EXPECT_EQ(parent.Child_Count(), 0);
        EXPECT_EQ(child->Parent(), nullptr);
        // The child is already detached, so a second draw adds only the draw entry.
        parent.Draw();  // announced once only
        EXPECT_EQ(journal.size(), 3u);
    }
    child.reset();  // outlives its old parent without reaching back to it
}

TEST(DialogLifecycle, AChildOutlivingItsParentNoLongerReachesIt) {
    TUI_Test_World world;
    auto parent = std::make_unique<TDisplay_Class>(world.context);
    TDisplay_Class child(world.context);
    parent->Add_Child_Control(&child);
    parent.reset();
    EXPECT_EQ(child.Parent(), nullptr);
}

TEST(DialogLifecycle, ARevivedChildStays) {
    TUI_Test_World world;
    Journal journal;
    TProbe parent(world.context, journal), child(world.context, journal);
    parent.Setup("Parent", 0, 0, 100, 100);
    child.Setup("Child", 0, 0, 10, 10);
    parent.Add_Child_Control(&child);
    // The closed handler clears the kill mark, so the child is kept rather than detached.
    parent.on_closed = [&](const std::string&) { child.Set_Kill_Object(false); };
    child.Set_Kill_Object(true);
    // A timer tick also runs the kill check, not only a draw.
    parent.TimerFired();
    EXPECT_EQ(parent.Child_Count(), 1);
}

TEST(DialogLifecycle, DestroyingAParentDetachesEveryChild) {
    TUI_Test_World world;
    TDisplay_Class a(world.context), b(world.context);
    {
        TDisplay_Class parent(world.context);
        parent.Add_Child_Control(&a);
        parent.Add_Child_Control(&b);
    }
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), nullptr);
}

TEST(DialogLifecycle, MissingBackgroundDrawsAPlainFrameAndIsReportedOnce) {
    TOwner owner;
    owner.Open(1);
    // The test canvas has no Dlg_Difficulty.bmp, so the dialog falls back to a fill.
    owner.world.canvas.Clear_Ops();
    owner.root.Draw();
    // The first thing the dialog draws is the frame's fill over its whole rectangle.
    const auto& ops = owner.world.canvas.Ops();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].kind, TUI_Recording_Canvas::TOp::Fill);
    // The fill covers the centred 246 × 309 rectangle from (389, 229).
    EXPECT_EQ(ops[0].rect, Make_Rect(389, 229, 389 + 246, 229 + 309));
    owner.dialog.reset();
    // Opening a second dialog loads the background again, yet the failure must appear in the log
    // only once.
    owner.Open(1);
    int reports = 0;
    for (const std::string& line : owner.world.log) {
        reports += line.find("\"Dlg_Difficulty.bmp\" cannot be loaded") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
}

TEST(DialogLifecycle, TitleAndTextAreDrawnWhereTheWindowSaysWithFonts2And6) {
    TOwner owner;
    owner.Open(1);
    owner.world.canvas.Clear_Ops();
    owner.dialog->Draw();
    std::vector<TUI_Recording_Canvas::TOp> texts;
    for (const auto& op : owner.world.canvas.Ops()) {
        if (op.kind == TUI_Recording_Canvas::TOp::Text) {
            texts.push_back(op);
        }
    }
    // Three texts: the title, the message, and the one button's caption.
    ASSERT_EQ(texts.size(), 3u);
    // Title "Notice": 6 x 7 = 42 wide, x = 389 + 123 - 21 = 491, y = 229 + 25.
    EXPECT_EQ(texts[0].text, "Notice");
    EXPECT_EQ(texts[0].font, 2);
    EXPECT_EQ(texts[0].x, 491);
    EXPECT_EQ(texts[0].y, 254);
    EXPECT_EQ(texts[1].text, "Hello");
    EXPECT_EQ(texts[1].font, 6);
    // The message starts 18 in and 63 down from the dialog's corner.
    EXPECT_EQ(texts[1].x, 389 + 18);
    EXPECT_EQ(texts[1].y, 229 + 63);
    // The caption "Close" (35 x 14) on the 196 x 39 button at (414, 466):
    // x = 414 + 98 - 17 + 1 = 496, y = 466 + 19 - 7 + 1 = 479.
    EXPECT_EQ(texts[2].text, "Close");
    EXPECT_EQ(texts[2].font, 3);
    EXPECT_EQ(texts[2].x, 496);
    EXPECT_EQ(texts[2].y, 479);
}

}  // namespace
