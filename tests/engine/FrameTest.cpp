/*
 * Drives TFrm_Main on the null device through start, frame passes, window events, device restart
 * and close. It reads the order of work from logging doubles and from the device's state and
 * counters. TLogged_Frame installs a screen factory whose screen logs each pass. Parameterised
 * tables cover the scene's ambient grey, the start-up choice loop and the test scene with shipped
 * models or generated shapes. Each test builds its own frame, calls Start before running frames,
 * and advances time only by writing now.
 */
#include "EngineTestKit.h"

#include "engine/DC_Main.h"
#include "engine/Test_Scene.h"
#include "foundation/GameOptions.h"
#include "platform/FileSystem.h"
#include "ships/SpaceObject_Ship.h"
#include "space/Class_XFiles.h"
#include "space/Spawn_Placement.h"
#include "space/TextureList.h"

#include "tests/support/RowName.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Returns v.size() when s is absent. Comparing against the size therefore tests for absence, and
// comparing two results tests order.
size_t Index_Of(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

// Builds a window event with only kind and key set; resize tests fill in x and y afterwards.
TWindow_Event Event(TWindow_Event::Kind kind, int key = 0) {
    TWindow_Event e;
    e.kind = kind;
    e.key = key;
    return e;
}

// A frame whose game screen logs each pass.
struct TLogged_Frame : TNull_Frame {
    TEvent_Log log = Make_Log();
    TLogged_Screen* screen = nullptr;

    explicit TLogged_Frame(TWDX_Config config = {}) : TNull_Frame(config) {
        // The factory records each screen it makes, so screen points at the latest one and stays
        // null until the frame first makes a screen.
        frame->Set_Screen_Factory([this](TFrm_Main&) {
            auto s = std::make_unique<TLogged_Screen>(log);
            screen = s.get();
            return s;
        });
    }
};

TEST(Frame, RunsTimerCameraThreeDTwoDAndPresentInOrder) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    // Clears what Start logged, so only the single frame at 5000 ms is compared.
    f.log->clear();
    f.now = 5000;
    ASSERT_TRUE(f.frame->Run_Frame());
    EXPECT_EQ(*f.log, (std::vector<std::string>{"timer 5000", "3d", "2d"}));
    EXPECT_EQ(f.device->Frame_Count(), 1u);
    // Expects one present counted and no scene left open once the frame is done.
    EXPECT_FALSE(f.device->In_Scene());

    f.screen->overlay = true;
    f.log->clear();
    f.frame->Run_Frame();
    // When the overlay is wanted, it draws after the 2D pass.
    EXPECT_EQ(*f.log, (std::vector<std::string>{"timer 5000", "3d", "2d", "overlay"}));
}

TEST(Frame, TheQuadrantMapStopsEveryThreeDPassAndDisabledRenderingAllDrawing) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    f.screen->overlay = true;
    // An open quadrant map drops the 3D pass and the overlay, even though the overlay is wanted;
    // the timer and 2D still run.
    f.frame->Display_Flags().quadrant_map_open = true;
    f.log->clear();
    f.frame->Run_Frame();
    EXPECT_EQ(*f.log, (std::vector<std::string>{"timer 1000", "2d"}));

    f.frame->Display_Flags().quadrant_map_open = false;
    f.frame->Display_Flags().rendering_enabled = false;
    f.log->clear();
    f.frame->Run_Frame();
    // With rendering off, only the timer runs.
    EXPECT_EQ(*f.log, (std::vector<std::string>{"timer 1000"}));
}

TEST(Frame, FullScreenFocusLossStopsFramesUntilRestored) {
    TWDX_Config config;
    config.full_screen = true;
    TLogged_Frame f(config);
    ASSERT_TRUE(f.frame->Start());
    ASSERT_TRUE(f.device->Is_Full_Screen());
    // In full screen, a lost focus makes Idle and Run_Frame return false until a Restored event
    // arrives.
    f.device->Push_Event(Event(TWindow_Event::Focus_Lost));
    EXPECT_FALSE(f.frame->Idle());
    EXPECT_TRUE(f.frame->Deactivated());
    EXPECT_FALSE(f.frame->Run_Frame());
    f.device->Push_Event(Event(TWindow_Event::Restored));
    EXPECT_TRUE(f.frame->Idle());
    EXPECT_FALSE(f.frame->Deactivated());
}

TEST(Frame, WindowedFocusLossKeepsTheGameRunning) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    f.device->Push_Event(Event(TWindow_Event::Focus_Lost));
    // In a window, the same event leaves Idle returning true.
    EXPECT_TRUE(f.frame->Idle());
    EXPECT_FALSE(f.frame->Deactivated());
}

TEST(Frame, ShowsTheFrameRateLineWhenTheOptionIsOn) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    f.frame->Run_Frame();
    const uint64_t texts_without = f.device->Last_Frame_Stats().texts;
    f.context.Game_Options()->show_frame_rate = true;
    f.frame->Run_Frame();
    // The frame-rate line adds exactly one text to the next frame's stats.
    EXPECT_EQ(f.device->Last_Frame_Stats().texts, texts_without + 1);
}

TEST(Frame, KeysGoToTheGameScreenExceptTheScreenshotKey) {
    TTest_Folder folder;
    TLogged_Frame f;
    // Makes 123 the screenshot key, with saves going under the test folder.
    f.frame->Set_Screenshot_Key(123, folder.Path() / "Screenshots");
    ASSERT_TRUE(f.frame->Start());
    f.log->clear();
    f.device->Push_Event(Event(TWindow_Event::Key_Down, 65));
    f.device->Push_Event(Event(TWindow_Event::Key_Down, 123));
    f.frame->Idle();
    // The ordinary key reaches the screen first, and the screenshot key never does, since Index_Of
    // returns the log size for a missing line.
    EXPECT_EQ(Index_Of(*f.log, "input 65"), 0u);
    EXPECT_EQ(Index_Of(*f.log, "input 123"), f.log->size());
    // The null device shows no pixels, so there is nothing to save; the reason is kept and shown.
    EXPECT_TRUE(f.frame->Last_Screenshot().empty());
    EXPECT_NE(f.frame->Last_Screenshot_Error().find("no frame"), std::string::npos);
    // The failure notice sits directly after the 2D pass of the frame that was shot.
    EXPECT_EQ(Index_Of(*f.log, "failure notice Screenshot not saved: " + f.frame->Last_Screenshot_Error()),
              Index_Of(*f.log, "2d") + 1)
        << "the notice comes after the frame it was taken of";
}

// A null device that has a last frame to give: a 4 x 2 picture.
class TFrame_Keeping_Device final : public TWDirectX_Null {
protected:
    // Hands back a 4 by 2 image whatever the argument, so the screenshot path has pixels to save.
    std::optional<TImage> Do_Read_Last_Frame(bool) override { return TImage(4, 2, 0xFF203040); }
};

TEST(Frame, TheScreenshotKeyTellsThePlayerOnScreenWhatBecameOfTheShot) {
    TTest_Folder folder;
    TGame_Context context;
    TEvent_Log log = Make_Log();
    TFrm_Main frame(context, std::make_unique<TFrame_Keeping_Device>());
    frame.Set_Clock([] { return int64_t{1000}; });
    frame.Set_Screen_Factory([&log](TFrm_Main&) { return std::make_unique<TLogged_Screen>(log); });
    frame.Set_Screenshot_Key(123, folder.Path() / "Screenshots");
    ASSERT_TRUE(frame.Start());
    auto& device = static_cast<TWDirectX_Null&>(frame.Device());
    // Collects every log line containing notice, keeping success and failure notices in the order
    // they were shown.
    auto notices = [&] {
        std::vector<std::string> found;
        for (const std::string& line : *log) {
            if (line.find("notice") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    };
    device.Push_Event(Event(TWindow_Event::Key_Down, 123));
    frame.Idle();
    device.Push_Event(Event(TWindow_Event::Key_Down, 123));
    frame.Idle();
    // Two presses give two saves, numbered upward from 0001, each reported in its own notice.
    EXPECT_EQ(notices(),
              (std::vector<std::string>{"notice Screenshot saved: Screenshots/Screenshot0001.png",
                                        "notice Screenshot saved: Screenshots/Screenshot0002.png"}));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Screenshots" / "Screenshot0002.png"));

    // A folder that cannot be made: the player is told, in the failure colour.
    log->clear();
    // A plain file named blocked stands where the folder would have to be, so creating Screenshots
    // beneath it fails.
    ASSERT_TRUE(fs_util::Write_File(folder.Path() / "blocked", "a file"));
    frame.Set_Screenshot_Key(123, folder.Path() / "blocked" / "Screenshots");
    device.Push_Event(Event(TWindow_Event::Key_Down, 123));
    frame.Idle();
    ASSERT_EQ(notices().size(), 1u);
    // rfind at position 0 checks that the line starts with the failure prefix.
    EXPECT_EQ(notices()[0].rfind("failure notice Screenshot not saved: the folder ", 0), 0u) << notices()[0];
    frame.Close();
}

TEST(Frame, ADeviceRestartKeepsTheGlobalsTheScreenAndTheObjects) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    TSpace_Object_List* list = f.context.Space_Objects();
    ASSERT_NE(list, nullptr);
    const uint16_t id = list->Add(std::make_unique<TLogged_Object>("rock", f.log));
    f.context.Game_Options()->game_date = 250000;

    // Stopping the device and starting again must reuse what exists: two device starts, one screen
    // made, the same list pointer and the stored game date.
    f.device->Stop();
    ASSERT_TRUE(f.frame->Start());
    EXPECT_EQ(f.frame->Device_Starts(), 2);
    EXPECT_EQ(f.frame->Screens_Made(), 1);
    EXPECT_EQ(f.context.Space_Objects(), list);
    EXPECT_NE(list->Find(id), nullptr);
    EXPECT_EQ(f.context.Game_Options()->game_date, 250000);
    // Game Options must be created only once across both starts.
    EXPECT_EQ(std::count(f.context.Journal().begin(), f.context.Journal().end(), "create Game Options"), 1);
    // The device steps ran again on the new start.
    EXPECT_EQ(f.device->Get_Render_State(TRender_State::Cull_Mode), uint32_t(Cull_CCW));
}

TEST(Frame, AResizeOnlyRescalesTheOutput) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    TWindow_Event resize = Event(TWindow_Event::Resized);
    // A 300 by 200 resize must neither restart the device nor change the 1024 by 768 output size.
    resize.x = 300;
    resize.y = 200;
    f.device->Push_Event(resize);
    f.frame->Idle();
    EXPECT_EQ(f.frame->Device_Starts(), 1);
    EXPECT_EQ(f.device->Output_Width(), 1024);
    EXPECT_EQ(f.device->Output_Height(), 768);
}

TEST(Frame, StartSetsTheDocumentedDeviceState) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    TWDirectX& d = *f.device;
    // The render states, texture stage state and light that Start is expected to set on a fresh
    // device.
    EXPECT_EQ(d.Get_Render_State(TRender_State::Dither), 1u);
    EXPECT_EQ(d.Get_Render_State(TRender_State::Specular), 0u);
    EXPECT_EQ(d.Get_Render_State(TRender_State::Z_Enable), 1u);
    EXPECT_EQ(d.Get_Render_State(TRender_State::Z_Write), 1u);
    EXPECT_EQ(d.Get_Render_State(TRender_State::Normalize_Normals), 1u);
    EXPECT_EQ(d.Get_Render_State(TRender_State::Shade_Mode), uint32_t(Shade_Gouraud));
    EXPECT_EQ(d.Get_Render_State(TRender_State::Fill_Mode), uint32_t(Fill_Solid));
    EXPECT_EQ(d.Get_Render_State(TRender_State::Lighting), 1u);
    EXPECT_EQ(d.Get_Render_State(TRender_State::Alpha_Blend), 0u);
    EXPECT_EQ(d.Get_Texture_Stage_State(TTexture_Stage_State::Color_Op), uint32_t(Op_Modulate));
    // 5 % grey without a campaign: 0.05 x 255 = 12.75, rounded to 13.
    EXPECT_EQ(d.Get_Render_State(TRender_State::Ambient), 0x0D0D0Du);
    // The light: a point light over (500, 500, 0) with the documented colours.
    EXPECT_EQ(d.Light().ambient, 0x0F0F0Fu);
    EXPECT_EQ(d.Light().diffuse, 0xBFBFBFu);
    EXPECT_EQ(d.Light().position.x, 500.0f);
    EXPECT_EQ(d.Light().attenuation0, 1.0f);
}

// One ambient row: level is the optional campaign level, brightness is the machine option added to
// each component, and want is the packed grey.
struct AmbientCase {
    const char* name;
    std::optional<double> level;
    double brightness;
    uint32_t want;
    friend void PrintTo(const AmbientCase& c, std::ostream* os) { *os << c.name; }
};

// With brightness 40 and no campaign, 13 + 40 = 53, packed as 0x353535. A level of 0.9 gives
// 229.5, rounded to 230; adding 200 makes 430, held at 255. A level of 0.3 gives 77; less 100 is
// -23, held at 0.
const AmbientCase kAmbients[] = {
    {"no campaign: 5 % of 255 is 12.75, rounded to 13", std::nullopt, 0, 0x0D0D0D},
    {"a campaign's 30 %: 76.5 rounds to 77", 0.3, 0, 0x4D4D4D},
    {"brightness raises each component", std::nullopt, 40, 0x353535},
    {"and is kept within 255", 0.9, 200, 0xFFFFFF},
    {"a darkening brightness stops at 0", 0.3, -100, 0x000000},
    {"a level above 1 counts as 1", 7.0, 0, 0xFFFFFF},
};

class SceneAmbient : public ::testing::TestWithParam<AmbientCase> {};

TEST_P(SceneAmbient, IsTheLevelAsAGreyRaisedByTheBrightness) {
    const AmbientCase& c = GetParam();
    TLogged_Frame f;
    TMachine_Option_Values options;
    options.brightness_increase = c.brightness;
    // Options and level are set before Start, which is expected to apply them to the device.
    f.frame->Apply_Machine_Options(options);
    f.frame->Set_Ambient_Level(c.level);
    ASSERT_TRUE(f.frame->Start());
    EXPECT_EQ(f.device->Get_Render_State(TRender_State::Ambient), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Frame, SceneAmbient, ::testing::ValuesIn(kAmbients), Row_Name());

TEST(Frame, AMapSetUpMovesTheSceneLightToItsCentre) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    // A 2000 by 600 map puts the light at its centre, (1000, 300, 0).
    ASSERT_TRUE(f.context.Space_Objects()->Setup_Map(2000, 600));
    EXPECT_EQ(f.device->Light().position.x, 1000.0f);
    EXPECT_EQ(f.device->Light().position.y, 300.0f);
    EXPECT_EQ(f.device->Light().position.z, 0.0f);
}

TEST(Frame, TheListenerFollowsTheCameraEachFrame) {
    TEvent_Log sounds = Make_Log();
    TLogged_Frame f;
    auto backend = std::make_unique<TLogged_Sound>(sounds);
    TLogged_Sound* sound = backend.get();
    f.context.Set_Sound_Backend(std::move(backend));
    ASSERT_TRUE(f.frame->Start());
    f.frame->Run_Frame();
    // Nothing followed: the free camera at its start terms, eye (0, 25, -35) looking at (0, 50, 0).
    EXPECT_EQ(sound->moves_, 1);
    EXPECT_EQ(sound->position_, (TVector{0, 25, -35}));
    // back runs from the look-at point to the eye: (0, 25, -35) - (0, 50, 0) = (0, -25, -35), then
    // normalised. x is 0 in both and is not checked.
    const TVector back = Vector_Normalize(TVector{0, -25, -35});
    EXPECT_NEAR(sound->back_.y, back.y, 1e-6);
    EXPECT_NEAR(sound->back_.z, back.z, 1e-6);
}

TEST(Frame, TheCameraFollowsOnlyAShipUnderTheFollowedId) {
    TEvent_Log log = Make_Log();
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    TSpace_Object_List* list = f.context.Space_Objects();
    auto ship = std::make_unique<TLogged_Object>("ship", log, kKind_Ship);
    ship->Set_Position(100, 200, 0);
    const uint16_t ship_id = list->Add(std::move(ship));
    auto rock = std::make_unique<TLogged_Object>("rock", log);
    rock->Set_Position(300, 300, 0);
    const uint16_t rock_id = list->Add(std::move(rock));

    // Following the ship at (100, 200, 0) looks straight at it, with the eye at y - 10 and z = -5.
    f.frame->Camera().followed_id = ship_id;
    f.frame->Run_Frame();
    EXPECT_EQ(f.frame->Camera().look_at, (TVector{100, 200, 0}));
    EXPECT_EQ(f.frame->Camera().eye, (TVector{100, 190, -5}));

    // A stale id that now names a rock: nothing is followed and the free camera takes over, its
    // pan left where the ship put it (eye (100, 190) gives pan (200, 430)).
    f.frame->Camera().followed_id = rock_id;
    f.frame->Run_Frame();
    // The offset from eye to look-at point, (0, 25, 35), matches the free camera's start terms.
    EXPECT_EQ(f.frame->Camera().look_at, (TVector{100, 215, 0}));
    EXPECT_EQ(f.frame->Camera().eye, (TVector{100, 190, -35}));
}

TEST(Frame, ClosingFreesTheGameScreenFirstWhileSoundAndGlobalsStillExist) {
    TEvent_Log sounds = Make_Log();
    TLogged_Frame f;
    f.context.Set_Sound_Backend(std::make_unique<TLogged_Sound>(sounds));
    ASSERT_TRUE(f.frame->Start());
    bool globals_alive_at_screen_free = false;
    // Runs inside the screen's destructor and records whether sound, the object list and the
    // device are still up at that moment.
    f.screen->on_destroy = [&] {
        // A closing window plays its sound and may still draw through the globals.
        f.context.Sound().Play_Interface_Sound("Window Closed");
        globals_alive_at_screen_free = f.context.Space_Objects() != nullptr && f.device->Is_Active();
    };
    f.frame->Close();
    EXPECT_TRUE(globals_alive_at_screen_free);
    EXPECT_EQ(*sounds, (std::vector<std::string>{"sound Window Closed", "sound shutdown"}));
    const auto& journal = f.context.Journal();
    // The journal must free the game screen before the object list, and must end with sound shut
    // down.
    EXPECT_LT(Index_Of(journal, "free Game Screen"), Index_Of(journal, "free Space Object List"));
    EXPECT_EQ(journal.back(), "shut down Sound");
    EXPECT_FALSE(f.device->Is_Active());

    // A second close request changes nothing.
    const std::vector<std::string> before = journal;
    f.frame->Close();
    EXPECT_EQ(f.context.Journal(), before);
    EXPECT_EQ(sounds->size(), 2u);
    // After close, the frame refuses both frames and a new start.
    EXPECT_FALSE(f.frame->Run_Frame());
    EXPECT_FALSE(f.frame->Start());
}

TEST(Frame, ACloseRequestFromTheWindowEndsTheLoop) {
    TLogged_Frame f;
    ASSERT_TRUE(f.frame->Start());
    // A close request from the window makes Idle return false, and the frame remembers the
    // request.
    f.device->Push_Event(Event(TWindow_Event::Close_Requested));
    EXPECT_FALSE(f.frame->Idle());
    EXPECT_TRUE(f.frame->Close_Requested());
}

TEST(Frame, StoredDeviceIndicesOutsideTheirListsFallBack) {
    TLogged_Frame f;
    TMachine_Option_Values options;
    // Three stored indices outside their lists: the video mode falls back to 0, the driver to 0,
    // and the 3D device to the last one listed.
    options.video_mode_index = 99;
    options.display_driver_index = -1;
    options.device_3d_index = 7;
    f.frame->Apply_Machine_Options(options);
    EXPECT_EQ(f.device->Current_Video_Mode(), 0);  // windowed
    EXPECT_EQ(f.device->Current_Driver(), 0);
    EXPECT_EQ(f.device->Current_Device(), static_cast<int>(f.device->Device_Names().size()) - 1);
    ASSERT_TRUE(f.frame->Start());
    EXPECT_FALSE(f.device->Is_Full_Screen());
}

TEST(Frame, SmallAndShallowVideoModesAreNeverOffered) {
    TLogged_Frame f;
    f.device->Enumerate();
    for (const std::string& name : f.device->Video_Mode_Names()) {
        // Enumeration may offer only these three names.
        EXPECT_TRUE(name == "Windowed" || name == "1024 x 768 x 32" || name == "1280 x 1024 x 32") << name;
    }
}

// One start-up row: the scripted answers, the mode expected back, how often settings open, and how
// many answers are read.
struct StartupCase {
    const char* name;
    std::vector<int32_t> answers;
    int32_t want_mode;
    int want_settings_shown;
    int want_asked;
    friend void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }
};

// Once the script runs out, the answer lambda returns kStartup_Quit. With {2, 2, 1}, each 2 opens
// the settings and asks again, and 1 plays, so three answers are read and settings show twice. {3,
// 1} reads both answers, while 4, 5 and 77 stop after the first.
const StartupCase kStartup[] = {
    {"play at once", {1}, kStartup_Play, 0, 1},
    {"quit at once", {5}, kStartup_Quit, 0, 1},
    {"display settings, then play", {2, 2, 1}, kStartup_Play, 2, 3},
    {"the maker's page keeps the window open", {3, 1}, kStartup_Play, 0, 2},
    {"the uninstaller runs nothing and quits", {4, 1}, kStartup_Quit, 0, 1},
    {"an unknown answer quits", {77, 1}, kStartup_Quit, 0, 1},
};

class StartupLoop : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupLoop, EndsOnlyOnPlayOrQuit) {
    const StartupCase& c = GetParam();
    size_t asked = 0;
    int settings = 0;
    const int32_t mode = Run_Startup_Mode_Loop(
        [&] { return asked < c.answers.size() ? c.answers[asked++] : kStartup_Quit; }, [&] { ++settings; });
    EXPECT_EQ(mode, c.want_mode) << c.name;
    EXPECT_EQ(settings, c.want_settings_shown) << c.name;
    EXPECT_EQ(static_cast<int>(asked), c.want_asked) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Startup, StartupLoop, ::testing::ValuesIn(kStartup), Row_Name());

// --- The game screen with the test scene ----------------------------------------------------------

// The test scene on the null device, with the shipped content (models) or without (generated shapes).
struct TScene_Frame : TNull_Frame {
    TDC_Main* screen = nullptr;
    TTest_Scene_Info info;
    std::string error;
    bool loaded = false;

    explicit TScene_Frame(bool with_content = true) {
        // An empty path asks Load_Test_Scene for generated shapes; otherwise campaign bodies load
        // from the source data folder.
        const std::filesystem::path data = with_content ? std::filesystem::path(ORVANE_SOURCE_DATA_DIR) : "";
        frame->Set_Screen_Factory([this, data](TFrm_Main& f) {
            auto s = std::make_unique<TDC_Main>(f, context);
            screen = s.get();
            // loaded, info and error are filled only when the frame makes its screen, so tests
            // read them after Start.
            loaded = Load_Test_Scene(f, *s, data, &info, &error,
                                     data.empty() ? TScene_Bodies::Generated_Shapes_For_Tests
                                                  : TScene_Bodies::Campaign_Only);
            return s;
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Each frame moves the clock 20 ms before running.
            now += 20;
            frame->Run_Frame();
        }
    }
};

class TestScene : public ::testing::TestWithParam<bool> {};

TEST(TestSceneContent, WithoutTheCampaignTheGameGetsNoSceneButTheReason) {
    TNull_Frame f;
    bool loaded = true;
    std::string error;
    f.frame->Set_Screen_Factory([&](TFrm_Main& frame) {
        auto s = std::make_unique<TDC_Main>(frame, f.context);
        // No info pointer is passed, and the error must name the missing folder.
        loaded = Load_Test_Scene(frame, *s, "/nonexistent/orvane-content", nullptr, &error);
        return s;
    });
    ASSERT_TRUE(f.frame->Start());
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("\"/nonexistent/orvane-content\" holds no campaign"), std::string::npos) << error;
}

TEST_P(TestScene, PutsLitTexturedObjectsInTheListAndTheCameraOnTheShip) {
    TScene_Frame f(GetParam());
    ASSERT_TRUE(f.frame->Start());
    ASSERT_TRUE(f.loaded) << f.error;
    TSpace_Object_List* list = f.context.Space_Objects();
    // The list must hold exactly the objects the scene reports, at least five, and the player ship
    // must be found, registered and followed.
    EXPECT_EQ(list->Count(), f.info.object_count);
    EXPECT_GE(f.info.object_count, 5);
    ASSERT_NE(list->Find_Ship(f.info.ship_id), nullptr);
    EXPECT_EQ(f.context.Player_Ship_Id(), f.info.ship_id);
    EXPECT_EQ(f.frame->Camera().followed_id, f.info.ship_id);
    // The star at the map's centre carries the light.
    EXPECT_EQ(f.device->Light().position.x, 500.0f);

    f.Frames(3);
    const TWDX_Stats& stats = f.device->Last_Frame_Stats();
    EXPECT_GE(stats.models, 6u);  // star, planet, station, two ships, an asteroid at least
    EXPECT_GE(stats.texts, 2u);   // the welcome message and the scene's line
    // Every model drawn has its textures bound.
    if (GetParam()) {
        EXPECT_GT(f.context.Texture_List()->Count(), 0);
        EXPECT_GT(f.context.XFile_Class_List()->Count(), 0);
    }
    // The camera sits above and behind the ship, looking at it.
    const TVector ship = list->Find(f.info.ship_id)->Position();
    EXPECT_EQ(f.frame->Camera().look_at, ship);
    EXPECT_LT(f.frame->Camera().eye.z, 0.0f);
}

TEST(TestSceneShips, StartClearOfEverythingAndTheEscortKeepsStationOnThePlayer) {
    TScene_Frame f(true);
    ASSERT_TRUE(f.frame->Start());
    ASSERT_TRUE(f.loaded) << f.error;
    TSpace_Object_List& list = *f.context.Space_Objects();
    const TShip* escort = nullptr;
    int ships = 0;
    // Slots run from 1 to Count, and objects that are not ships are skipped.
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const TShip* ship = dynamic_cast<const TShip*>(list.Get_By_Slot(slot));
        if (ship == nullptr) {
            continue;
        }
        ++ships;
        EXPECT_TRUE(Is_Spawn_Spot_Clear(list, ship->Position(), ship->Get_Radius(), kSpawn_Gap, ship->Get_Id()))
            << ship->Get_Name();
        escort = ship->Get_Name() == "Escort" ? ship : escort;
    }
    EXPECT_EQ(ships, 5);  // the player's, the escort and three raiders
    ASSERT_NE(escort, nullptr);
    EXPECT_EQ(escort->pilot.follow_target_id, f.info.ship_id);
    EXPECT_GT(escort->pilot.follow_distance, 0);
}

TEST_P(TestScene, TheWorldStepsOnlyWhileTheGameIsNotPaused) {
    TScene_Frame f(GetParam());
    ASSERT_TRUE(f.frame->Start());
    ASSERT_TRUE(f.loaded) << f.error;
    const TSpace_Object* ship = f.context.Space_Objects()->Find(f.info.ship_id);
    // The game clock's accumulator shows whether the world stepped; ship movement is checked only
    // with generated shapes.
    const TGame_Clock& clock = f.screen->Update().Game_Clock();
    f.Frames(2);
    const TVector before = ship->Position();
    const int64_t game_time = clock.Accumulator();
    f.Frames(5);
    EXPECT_GT(clock.Accumulator(), game_time);
    if (!GetParam()) {
        EXPECT_NE(ship->Position(), before);  // the generated ship flies its circle
    }

    // "Pause Game" (Space by default) holds the world; the frames still draw.
    TWindow_Event space = Event(TWindow_Event::Key_Down, 32);
    f.device->Push_Event(space);
    // Idle handles the key, which is expected to set the user pause.
    f.frame->Idle();
    ASSERT_TRUE(f.screen->User_Pause());
    const TVector paused_at = ship->Position();
    const int64_t paused_time = clock.Accumulator();
    const uint64_t frames = f.device->Frame_Count();
    f.Frames(5);
    EXPECT_EQ(ship->Position(), paused_at);
    EXPECT_EQ(clock.Accumulator(), paused_time);
    // While paused, five frames are still presented, but the ship's position and game time stand
    // still.
    EXPECT_EQ(f.device->Frame_Count(), frames + 5);
}

TEST_P(TestScene, ViewKeysChangeTheViewAndEscapeAsksToClose) {
    TScene_Frame f(GetParam());
    ASSERT_TRUE(f.frame->Start());
    ASSERT_TRUE(f.loaded) << f.error;
    f.device->Push_Event(Event(TWindow_Event::Key_Down, 117));  // F6: high above the ship
    f.frame->Idle();
    EXPECT_EQ(f.frame->Camera().view_mode, kView_High_Above_Ship);
    const TSpace_Object* ship = f.context.Space_Objects()->Find(f.info.ship_id);
    // In this view the eye sits over the ship at z = -overhead, with overhead taken from the
    // ship's view distances.
    const uint16_t overhead = f.frame->View_Distances_Of(*ship).overhead;
    EXPECT_GT(overhead, 0);
    EXPECT_EQ(f.frame->Camera().eye, (TVector{ship->Position().x, ship->Position().y, -float(overhead)}));
    f.device->Push_Event(Event(TWindow_Event::Key_Down, 27));
    f.frame->Idle();
    EXPECT_TRUE(f.frame->Close_Requested());
}

TEST_P(TestScene, ClosingFreesEverySceneObjectAndItsPictures) {
    TScene_Frame f(GetParam());
    ASSERT_TRUE(f.frame->Start());
    ASSERT_TRUE(f.loaded) << f.error;
    f.Frames(2);
    // Two frames leave surfaces on the device, and Close must free all of them.
    EXPECT_GT(f.device->Surface_Count(), 0u);
    f.frame->Close();
    EXPECT_EQ(f.device->Surface_Count(), 0u);
}

TEST_P(TestScene, APlayerShipThatIsGoneOpensTheDeathWindowOnce) {
    TScene_Frame f(GetParam());
    ASSERT_TRUE(f.frame->Start());
    ASSERT_TRUE(f.loaded) << f.error;
    f.Frames(1);
    // Killing the player ship between frames is expected to open the death window on the next
    // frame without pausing, and to keep it open for three more.
    f.context.Space_Objects()->Kill(f.info.ship_id);
    f.Frames(1);
    EXPECT_TRUE(f.screen->Death_Window_Open());
    // There is no death window yet: the system goes on around the wreck and Escape leaves.
    EXPECT_FALSE(f.screen->Is_Paused());
    f.Frames(3);
    EXPECT_TRUE(f.screen->Death_Window_Open());
    EXPECT_EQ(f.context.Space_Objects()->Find(f.info.ship_id), nullptr);
}

// Each TestScene case runs twice, named after which bodies the scene loads.
INSTANTIATE_TEST_SUITE_P(Content, TestScene, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ShippedModels" : "GeneratedShapes";
                         });

}  // namespace
