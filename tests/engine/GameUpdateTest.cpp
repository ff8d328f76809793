#include "EngineTestKit.h"

#include "engine/GameClock.h"
#include "foundation/GameOptions.h"
#include "tests/support/RowName.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A context with the default globals, a game update whose hooks log, and one object in the list.
struct TUpdate_Rig {
    TEvent_Log log = Make_Log();
    TGame_Context context;
    std::unique_ptr<TGame_Update> update;
    bool paused = false;
    bool running = false;
    TLogged_Object* rock = nullptr;

    TUpdate_Rig() {
        context.Create_Globals(nullptr);
        TGame_Update_Hooks hooks;
        hooks.refresh_buttons = [this] { log->push_back("buttons"); };
        hooks.music_step = [this](int64_t ms) { log->push_back("music " + std::to_string(ms)); };
        hooks.is_paused = [this] { return paused; };
        hooks.fade_messages = [this] { log->push_back("fade"); };
        hooks.on_date_step = [this] { log->push_back("date"); };
        hooks.try_transition = [this](int64_t ms) { log->push_back("transition " + std::to_string(ms)); };
        hooks.game_running = [this] { return running; };
        hooks.on_player_dead = [this] { log->push_back("dead"); };
        update = std::make_unique<TGame_Update>(context, std::move(hooks));
        auto object = std::make_unique<TLogged_Object>("rock", log);
        rock = object.get();
        context.Space_Objects()->Add(std::move(object));
    }
    ~TUpdate_Rig() { context.Destroy_Globals(); }
};

TEST(GameUpdate, RunsEveryStepInTheDocumentedOrder) {
    TUpdate_Rig rig;
    rig.update->Run(1000);
    rig.log->clear();
    rig.running = true;                         // and there is no player ship
    rig.context.Game_Options()->time_rate = 7;  // 1300 ms x 8 = 10400 scaled: one date step
    // The object kills itself in its update; the purge frees it after the transition.
    rig.rock->on_update = [](TLogged_Object& o) { o.List()->Kill(o.Get_Id()); };
    rig.update->Run(2300);
    EXPECT_EQ(*rig.log, (std::vector<std::string>{"buttons", "music 1300", "fade", "date", "update rock 1300",
                                                  "transition 1300", "free rock", "dead"}));
    EXPECT_EQ(rig.context.Game_Options()->game_date, 243701);
}

TEST(GameUpdate, TheFirstUpdateMeasuresNothingAndStepsNoObject) {
    TUpdate_Rig rig;
    rig.update->Run(123456789);
    EXPECT_EQ(rig.update->Last_Elapsed(), 0);
    EXPECT_EQ(*rig.log, (std::vector<std::string>{"buttons", "music 0", "transition 0"}));
    EXPECT_TRUE(rig.update->Clock().First_Update_Done());
}

TEST(GameUpdate, PausingStopsTheWorldButNotTheBlinkOrTheMusic) {
    TUpdate_Rig rig;
    rig.update->Run(1000);
    rig.paused = true;
    rig.running = true;
    rig.log->clear();
    const int32_t date = rig.context.Game_Options()->game_date;
    EXPECT_TRUE(rig.update->Blink());
    rig.update->Run(12001);  // 11001 ms: past a blink period and a date step's worth
    EXPECT_EQ(*rig.log, (std::vector<std::string>{"buttons", "music 11001"}));
    EXPECT_FALSE(rig.update->Blink());
    EXPECT_EQ(rig.context.Game_Options()->game_date, date);
    EXPECT_EQ(rig.update->Game_Clock().Accumulator(), 0);
}

TEST(GameUpdate, AClockThatStepsBackGivesZeroAndALongUptimeStillUpdates) {
    TUpdate_Rig rig;
    rig.update->Run(1000);
    rig.update->Run(400);
    EXPECT_EQ(rig.update->Last_Elapsed(), 0);
    // Past 2^31 ms of uptime the 64-bit clock goes on counting up.
    const int64_t late = (int64_t{1} << 31) + 5000;
    rig.update->Run(late);
    rig.log->clear();
    rig.update->Run(late + 20);
    EXPECT_EQ(rig.update->Last_Elapsed(), 20);
    EXPECT_NE(std::find(rig.log->begin(), rig.log->end(), "update rock 20"), rig.log->end());
}

TEST(GameUpdate, MessagesFadeAtMostOncePerUpdate) {
    TUpdate_Rig rig;
    rig.update->Run(0);
    rig.log->clear();
    rig.update->Run(500);  // ten fade periods
    EXPECT_EQ(std::count(rig.log->begin(), rig.log->end(), "fade"), 1);
    rig.log->clear();
    rig.update->Run(550);  // 50 ms does not exceed 50
    EXPECT_EQ(std::count(rig.log->begin(), rig.log->end(), "fade"), 0);
    rig.update->Run(551);  // 51 ms since the last fade step
    EXPECT_EQ(std::count(rig.log->begin(), rig.log->end(), "fade"), 1);
}

TEST(GameUpdate, ADeadPlayerIsReportedOnlyWhileAGameRuns) {
    TUpdate_Rig rig;
    rig.update->Run(0);
    rig.log->clear();
    rig.update->Run(20);
    EXPECT_EQ(std::count(rig.log->begin(), rig.log->end(), "dead"), 0);

    // A live player ship: nothing to report.
    auto ship = std::make_unique<TLogged_Object>("ship", rig.log, kKind_Ship);
    rig.context.Set_Player_Ship_Id(rig.context.Space_Objects()->Add(std::move(ship)));
    rig.running = true;
    rig.update->Run(40);
    EXPECT_EQ(std::count(rig.log->begin(), rig.log->end(), "dead"), 0);

    // The id now names an object that is not a ship (ids are reused): the player ship is gone.
    rig.context.Set_Player_Ship_Id(rig.rock->Get_Id());
    rig.update->Run(60);
    EXPECT_EQ(std::count(rig.log->begin(), rig.log->end(), "dead"), 1);
}

// The game clock at each time rate, frames of a fixed length: the frame on which the first date
// step falls. Worked out from the rule "scaled total > 10000", the total being floor(n x ms x factor)
// with the remainder carried.
struct ClockCase {
    const char* name;
    uint8_t rate;
    int64_t frame_ms;
    int64_t want_frame;
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

const ClockCase kClocks[] = {
    {"1/8X with 5 ms frames: 5n/8 > 10000 first at n = 16002", 1, 5, 16002},
    {"1/4X with 3 ms frames: 3n/4 > 10000 first at n = 13335", 2, 3, 13335},
    {"1/2X with 1 ms frames: n/2 > 10000 first at n = 20002", 3, 1, 20002},
    {"1X with 20 ms frames: a little more than 10 seconds, n = 501", 4, 20, 501},
    {"8X with 20 ms frames: 160n > 10000 first at n = 63", 7, 20, 63},
};

class GameClockCarry : public ::testing::TestWithParam<ClockCase> {};

TEST_P(GameClockCarry, TheDateStepsWhenTheScaledTimeExceedsTenSeconds) {
    const ClockCase& c = GetParam();
    TGame_Clock clock;
    const TimeRate rate(c.rate);
    int64_t first = 0;
    for (int64_t n = 1; n <= 100000 && first == 0; ++n) {
        if (clock.Advance(rate, c.frame_ms)) {
            first = n;
        }
    }
    EXPECT_EQ(first, c.want_frame) << c.name;
    EXPECT_EQ(clock.Accumulator(), 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(GameClock, GameClockCarry, ::testing::ValuesIn(kClocks), Row_Name());

TEST(GameClock, NegativeTimeAddsNothing) {
    TGame_Clock clock;
    EXPECT_FALSE(clock.Advance(TimeRate(4), -50000));
    EXPECT_EQ(clock.Accumulator(), 0);
}

TEST(GameUpdate, ShortFramesAtTheSlowestRateStillMoveTheDate) {
    TUpdate_Rig rig;
    rig.context.Game_Options()->time_rate = 1;
    const int32_t date = rig.context.Game_Options()->game_date;
    int64_t now = 0;
    rig.update->Run(now);  // the first update measures nothing
    for (int i = 0; i < 16001; ++i) {
        rig.update->Run(now += 5);
    }
    EXPECT_EQ(rig.context.Game_Options()->game_date, date);
    rig.update->Run(now += 5);
    EXPECT_EQ(rig.context.Game_Options()->game_date, date + 1);
}

TEST(UpdateClock, MeasuresFromTheLastMark) {
    TUpdate_Clock clock;
    EXPECT_EQ(clock.Elapsed(5000), 0);
    EXPECT_FALSE(clock.First_Update_Done());
    clock.Mark(5000);
    EXPECT_EQ(clock.Elapsed(5017), 17);
    EXPECT_EQ(clock.Elapsed(4000), 0);
}

}  // namespace
