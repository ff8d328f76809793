// The screen the game shows when it cannot go on: the reasons, and a way out.
#include "EngineTestKit.h"

#include "engine/Message_Screen.h"

#include <gtest/gtest.h>

namespace {

struct TMessage_Frame : TNull_Frame {
    // This points at the screen that the frame owns through the factory's unique_ptr. It stays
    // null until the factory runs, which the tests check has happened by the end of Start.
    TMessage_Screen* screen = nullptr;

    explicit TMessage_Frame(std::vector<std::string> lines) {
        // The lambda copies lines into itself, because the factory may run after the constructor's
        // argument is gone.
        frame->Set_Screen_Factory([this, lines](TFrm_Main& f) {
            auto s = std::make_unique<TMessage_Screen>(f, "The content could not be loaded.", lines);
            screen = s.get();
            return s;
        });
    }
    uint64_t Texts_Of_A_Frame() {
        // Each call advances the fake clock by 20 before running a frame, then reports how many
        // texts the device drew in that frame.
        now += 20;
        frame->Run_Frame();
        return device->Last_Frame_Stats().texts;
    }
};

TWindow_Event Key(int key) {
    TWindow_Event e;
    e.kind = TWindow_Event::Key_Down;
    e.key = key;
    return e;
}

TEST(MessageScreen, ShowsTheTitleEveryReasonAndTheWayOut) {
    // Two reasons give four texts in all, as the comment on the expectation lists.
    TMessage_Frame f({"a/StartingPlayerShips.txt:85: Space Object XFile Name \"Kite\": no such class",
                      "a/ModelClasses.txt:8: XFile \"Kite.x\": the file is in neither folder"});
    ASSERT_TRUE(f.frame->Start());
    ASSERT_NE(f.screen, nullptr);
    EXPECT_EQ(f.Texts_Of_A_Frame(), 4u);  // the title, two reasons, "Press any key ..."
}

TEST(MessageScreen, CountsTheReasonsThatDoNotFit) {
    // Five hundred reasons cannot all fit on screen. The bounds show that some are drawn, and that
    // the rest are summed up instead of drawn one by one.
    TMessage_Frame f(
        std::vector<std::string>(500, "a/ComponentClasses.txt:12: Could not find field \"Name\"."));
    ASSERT_TRUE(f.frame->Start());
    const uint64_t texts = f.Texts_Of_A_Frame();
    EXPECT_GT(texts, 5u);
    EXPECT_LT(texts, 100u);  // the rest are counted in one line
}

TEST(MessageScreen, AKeyOrAClickClosesTheWindowButAModifierAloneDoesNot) {
    // Escape, Enter and a letter are each tried on a fresh frame. Shift goes first each time to
    // show that a modifier alone leaves the window open.
    for (int key : {27, 13, 65}) {
        TMessage_Frame f({"why"});
        ASSERT_TRUE(f.frame->Start());
        f.frame->Handle_Event(Key(16));  // Shift
        EXPECT_FALSE(f.frame->Close_Requested());
        f.frame->Handle_Event(Key(key));
        EXPECT_TRUE(f.frame->Close_Requested()) << key;
    }
    TMessage_Frame f({"why"});
    ASSERT_TRUE(f.frame->Start());
    // A left click (button 1) also closes it.
    TWindow_Event click;
    click.kind = TWindow_Event::Mouse_Down;
    click.button = 1;
    f.frame->Handle_Event(click);
    EXPECT_TRUE(f.frame->Close_Requested());
}

}  // namespace
