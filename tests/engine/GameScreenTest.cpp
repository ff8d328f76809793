// The game screen: the update in its documented order, the pauses, the fading messages, the
// window rules and the death test.
#include "ScreenTestKit.h"

#include <gtest/gtest.h>

namespace {

// With time_rate 7 each ms counts eight times, so 1300 ms scale to 10400, which passes one date
// step.
TEST(GameScreenUpdate, OneUpdateRunsItsStepsInTheDocumentedOrder) {
    TScreen_Rig rig;
    std::vector<std::string> steps;
    // Each step the screen runs reports its name through trace, so steps holds the exact order of
    // one On_Timer call.
    rig.screen->trace = [&](const char* step) { steps.push_back(step); };
    rig.Options().time_rate = 7;  // 1300 ms x 8 = 10400 scaled: one date step
    rig.screen->On_Timer(1000);   // the first update measures nothing and steps no object
    EXPECT_EQ(steps, (std::vector<std::string>{"buttons", "blink", "music", "grid", "clock", "transition",
                                               "purge", "death test", "death window"}));
    steps.clear();
    // 1300 ms after the first update: "fade", "date step" and "objects" now appear because time
    // was measured.
    rig.screen->On_Timer(2300);
    // There is no player ship while the game runs: the death test fires, once.
    EXPECT_EQ(steps, (std::vector<std::string>{"buttons", "blink", "music", "grid", "fade", "clock",
                                               "date step", "objects", "transition", "purge", "death test"}));
}

TEST(GameScreenUpdate, APausedGameKeepsOnlyTheButtonsTheBlinkAndTheMusic) {
    TScreen_Rig rig;
    rig.Add_Ship("Player", 1, 500, 500, true);
    std::vector<std::string> steps;
    rig.screen->trace = [&](const char* step) { steps.push_back(step); };
    const std::vector<std::string> paused{"buttons", "blink", "music"};
    // A user pause and a dialog pause each cut the update to the same three steps.
    rig.screen->Set_User_Pause(true);
    rig.screen->On_Timer(1000);
    EXPECT_EQ(steps, paused);
    steps.clear();
    rig.screen->Set_User_Pause(false);
    rig.screen->Set_Dialog_Pause(true);
    rig.screen->On_Timer(1100);
    EXPECT_EQ(steps, paused);
    steps.clear();
    // The forced value replaces the dialog pause while its flag is set.
    rig.screen->Set_Forced_Pause(true, false);
    // Forced pause on with value false overrides the dialog pause still set above.
    EXPECT_FALSE(rig.screen->Is_Paused());
    rig.screen->On_Timer(1200);
    // More steps than the three paused ones means the world stepped again.
    EXPECT_GT(steps.size(), paused.size());
    rig.screen->Set_Forced_Pause(false, true);
    EXPECT_FALSE(rig.screen->Forced_Pause_Flag());
    EXPECT_TRUE(rig.screen->Is_Paused());  // back to the dialog pause
}

TEST(GameScreenMessages, AYellowLineFadesOutIn128StepsAndGoesAtThe129th) {
    TScreen_Rig rig;
    // After 127 fades the red and green channels sit at 255 - 2 x 127 = 1 and blue stays 0. The
    // 128th fade reaches 0 with the line kept, and the 129th removes it.
    rig.screen->Add_Message("Speed set to full", 0xFFFF);
    for (int i = 0; i < 127; ++i) {
        rig.screen->Fade_Messages();
    }
    ASSERT_EQ(rig.screen->Messages().size(), 1u);
    EXPECT_EQ(rig.screen->Messages()[0].colour, RGB_Color(1, 1, 0));  // 255 - 2 x 127
    rig.screen->Fade_Messages();
    ASSERT_EQ(rig.screen->Messages().size(), 1u);
    EXPECT_EQ(rig.screen->Messages()[0].colour, 0u);
    rig.screen->Fade_Messages();
    EXPECT_TRUE(rig.screen->Messages().empty());
}

TEST(GameScreenMessages, AWhiteHeaderFadesIn64StepsAndIsClearedAtThe65th) {
    TScreen_Rig rig;
    rig.screen->Set_Header_Message("Ashfall Reach", 0xFFFFFF);
    for (int i = 0; i < 63; ++i) {
        rig.screen->Fade_Messages();
    }
    // The header loses 4 per channel per fade: 255 - 4 x 63 = 3. The 64th fade brings it to 0
    // while keeping the text, and the 65th clears the text.
    EXPECT_EQ(rig.screen->Header_Colour(), RGB_Color(3, 3, 3));
    rig.screen->Fade_Messages();
    EXPECT_EQ(rig.screen->Header_Colour(), 0u);
    EXPECT_EQ(rig.screen->Header_Text(), "Ashfall Reach");
    rig.screen->Fade_Messages();
    EXPECT_EQ(rig.screen->Header_Text(), "");
}

TEST(GameScreenWindows, OpeningAWindowPausesAndClosingTheLastOneResumes) {
    TScreen_Rig rig;
    TFake_Dialogs dialogs;
    rig.screen->Set_Dialogs(&dialogs);
    rig.screen->Open_Ship_Status();
    rig.screen->Open_Ship_Status();  // already open: not made twice
    // opened records each window name the fake was asked to make, so one entry proves the second
    // open was skipped.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Dlg Ship Status"}));
    EXPECT_TRUE(rig.screen->Is_Paused());
    rig.screen->Open_Mission_Status();
    rig.screen->Child_Closed("Dlg Mission Status");
    // Another pausing window is still open: the game stays paused behind it.
    EXPECT_TRUE(rig.screen->Is_Paused());
    rig.screen->Child_Closed("Dlg Ship Status");
    EXPECT_FALSE(rig.screen->Is_Paused());
}

TEST(GameScreenWindows, AWindowThatDoesNotExistPausesNothing) {
    TScreen_Rig rig;
    // No dialog fake is set; the open leaves the pause off and the list of open dialogs empty.
    rig.screen->Open_Inventory();
    EXPECT_FALSE(rig.screen->Is_Paused());
    EXPECT_TRUE(rig.screen->Open_Dialogs().empty());
}

TEST(GameScreenWindows, ThePlanetWindowRefusingAQuadrantMapLeavesNoSoftLock) {
    TScreen_Rig rig;
    TFake_Dialogs dialogs;
    rig.screen->Set_Dialogs(&dialogs);
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    const uint16_t planet = rig.Add_Object("Verrin", kKind_Planet, 510, 500)->Get_Id();
    ship->pilot.selected_target_id = planet;
    ship->capabilities.has_galaxy_map = false;
    rig.screen->Open_Planet(true);
    // Opening the planet window sets the forced pause flag, which must be cleared again by the
    // end.
    EXPECT_TRUE(rig.screen->Forced_Pause_Flag());
    TDialog_Result chose_jobs;
    chose_jobs.section_chosen = true;
    chose_jobs.object_id = planet;
    chose_jobs.section_type = 3;
    // A chosen section on the planet's id leads from the planet window to the jobs window.
    rig.screen->Child_Closed("Dlg Planet", chose_jobs);
    ASSERT_TRUE(rig.screen->Is_Open("Dlg Jobs"));
    TDialog_Result to_map;
    to_map.choice = 3;
    rig.screen->Child_Closed("Dlg Jobs", to_map);
    // No galaxy map: the map is refused with a message and nothing is open any more, so nothing
    // may keep the game paused and the keys blocked.
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"*** Quadrant Map unavailable ***"}));
    EXPECT_TRUE(rig.screen->Open_Dialogs().empty());
    EXPECT_FALSE(rig.screen->Is_Paused());
    EXPECT_FALSE(rig.screen->Forced_Pause_Flag());
}

// Only one message window is open at a time. Each close opens the next queued one, whose title is
// texts[0] of the last request, and the game resumes once the queue is empty.
TEST(GameScreenWindows, MessageWindowsWaitTheirTurnInOrder) {
    TScreen_Rig rig;
    TFake_Dialogs dialogs;
    rig.screen->Set_Dialogs(&dialogs);
    rig.screen->Show_Message_Dialog("First", "one", 1, 0, 0);
    rig.screen->Show_Message_Dialog("Second", "two", 1, 0, 0);
    rig.screen->Show_Message_Dialog("Third", "three", 1, 0, 0);
    EXPECT_EQ(dialogs.opened.size(), 1u);
    rig.screen->Child_Closed("Dlg Message");
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(dialogs.last_request.texts[0], "Second");
    rig.screen->Child_Closed("Dlg Message");
    EXPECT_EQ(dialogs.last_request.texts[0], "Third");
    rig.screen->Child_Closed("Dlg Message");
    EXPECT_FALSE(rig.screen->Is_Paused());
}

TEST(GameScreenWindows, AFailedLoadFromTheGameMenuGoesBackToTheStartMenu) {
    TScreen_Rig rig;
    TFake_Dialogs dialogs;
    rig.screen->Set_Dialogs(&dialogs);
    rig.screen->Open_Game_Menu();
    TDialog_Result load;
    load.choice = 1;
    rig.screen->Child_Closed("Dlg Game Menu", load);
    ASSERT_TRUE(rig.screen->Is_Open("Dlg Load Save"));
    // The game menu's load choice opens the load window in mode 1.
    EXPECT_EQ(dialogs.last_request.mode, 1);
    TDialog_Result failed;
    failed.load_failed = true;
    // A failed load ends the running game and opens the start menu in its place.
    rig.screen->Child_Closed("Dlg Load Save", failed);
    EXPECT_TRUE(rig.screen->Is_Open("Dlg Start Menu"));
    EXPECT_FALSE(rig.screen->Game_Running());
}

TEST(GameScreenDeath, TheDeathWindowOpensOnceAndLeadsToTheStartMenu) {
    TScreen_Rig rig;
    TFake_Dialogs dialogs;
    rig.screen->Set_Dialogs(&dialogs);
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    rig.screen->On_Timer(1000);
    // A live player ship: the death test opens nothing.
    EXPECT_TRUE(dialogs.opened.empty());
    rig.List().Kill(ship->Get_Id());
    // The first update after the kill opens the death window.
    rig.screen->On_Timer(1020);
    rig.screen->Set_Dialog_Pause(false);  // even unpaused, a second death window never opens
    rig.screen->On_Timer(1040);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Dlg Dead"}));
    rig.screen->Child_Closed("Dlg Dead");
    EXPECT_TRUE(rig.screen->Is_Open("Dlg Start Menu"));
    EXPECT_FALSE(rig.screen->Game_Running());
    // The game stays paused behind the start menu after the death window closes.
    EXPECT_TRUE(rig.screen->Is_Paused());
}

TEST(GameScreenDeath, ASpectatorWatchingWithoutAShipNeverDies) {
    TScreen_Rig rig;
    TFake_Dialogs dialogs;
    rig.screen->Set_Dialogs(&dialogs);
    rig.screen->Set_Spectator(true);
    // The last argument false adds the raider as a non-player ship, so there is no player ship to
    // lose.
    rig.Add_Ship("Raider", 2, 500, 500, false);
    rig.screen->On_Timer(1000);
    rig.screen->On_Timer(1020);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(rig.screen->Game_Running());
    EXPECT_FALSE(rig.screen->Is_Paused());
}

TEST(GameScreenButtons, TheShuttleButtonShowsForALandingSiteAndWorksInReach) {
    TScreen_Rig rig;
    TShip* ship = rig.Add_Ship("Player", 1, 500, 500, true);
    TSpace_Object* planet = rig.Add_Object("Verrin", kKind_Planet, 530, 500);
    // A landing site with an allowed distance of 20.
    planet->Set_Landing_Site("Verrin Port", "", 20);
    ship->pilot.selected_target_id = planet->Get_Id();
    rig.screen->On_Timer(1000);
    EXPECT_TRUE(rig.screen->Buttons().shuttle_visible);
    EXPECT_FALSE(rig.screen->Buttons().shuttle_enabled);  // 30 away, 20 allowed
    EXPECT_EQ(rig.screen->Buttons().shuttle_caption, "Shuttle Over");
    // Now 15 from the planet, inside the 20 allowed, so the button is enabled.
    ship->Set_Position(515, 500, 0);
    rig.screen->On_Timer(1020);
    EXPECT_TRUE(rig.screen->Buttons().shuttle_enabled);
    // A dying ship hides the shuttle button altogether.
    ship->destruction.dying = true;
    rig.screen->On_Timer(1040);
    EXPECT_FALSE(rig.screen->Buttons().shuttle_visible);
}

}  // namespace
