/*
 * Checks TGame_Options as a value object: the defaults of a fresh instance, the date kept in
 * hundredths and its text, the stale-map rule, time-rate scaling of milliseconds, reals and
 * vectors, copying a captain record, and finding debug switches by console word. Every test builds
 * its own default-constructed instance. The table-driven tests build a new one for each row, so a
 * time_rate or date set by one row cannot carry into the next.
 */
#include "foundation/GameOptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GameOptions, StartWithTheDocumentedDefaults) {
    TGame_Options o;
    EXPECT_EQ(o.difficulty, 2);
    EXPECT_EQ(o.reserved_word, 0);
    EXPECT_EQ(o.player_level, 0);
    EXPECT_EQ(o.reserved_text, "");
    EXPECT_EQ(o.game_date, 243700);
    EXPECT_EQ(o.map_saved_date, 0);
    EXPECT_EQ(o.captain_name, "");
    EXPECT_EQ(o.captain_level, 0);
    EXPECT_EQ(o.captain_experience, 0);
    EXPECT_EQ(o.radar_mode, 1);
    EXPECT_EQ(o.time_rate, 4);
    EXPECT_EQ(o.readout_mode, 1);
    EXPECT_EQ(o.next_campaign_name, "");
    EXPECT_FALSE(o.show_background_grid);
    EXPECT_FALSE(o.show_frame_rate);
    for (bool b : o.debug_switches) {
        EXPECT_FALSE(b);
    }
    // The filter and window-toggle arrays are compared whole. A change to their length or order
    // fails here, as does a change of value.
    EXPECT_EQ(o.system_map_filters, (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(o.system_map_view, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_TRUE(o.mission_status_toggle);
    EXPECT_EQ(o.window_toggles,
              (std::array<bool, 10>{true, true, true, true, true, false, false, false, false, false}));
}

struct DateCase {
    int32_t date;
    const char* want;
};

// Date_Text splits the date by 100 and prints the remainder as two digits, so 243701 gives 2437
// and 01. The sign leads the whole text even when the whole part is zero: -5 gives -0.05. The
// int32 limits pin the output at both ends, where negating the minimum would not fit in int32.
TEST(GameOptions, DateTextIsTheDateInHundredthsWithTwoDecimals) {
    const DateCase cases[] = {
        {243700, "2437.00"},
        {243700 + 50, "2437.50"},
        {243701, "2437.01"},
        {0, "0.00"},
        {5, "0.05"},
        {-5, "-0.05"},
        {-250, "-2.50"},
        {99999999, "999999.99"},
        {100000000, "1000000.00"},
        {std::numeric_limits<int32_t>::max(), "21474836.47"},
        {std::numeric_limits<int32_t>::min(), "-21474836.48"},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(TGame_Options::Date_Text(c.date), c.want) << c.date;
    }
    // Fifty advances from the default 243700 reach 243750, which shows that each Advance_Date adds
    // one hundredth.
    TGame_Options o;
    for (int i = 0; i < 50; ++i) {
        o.Advance_Date();
    }
    EXPECT_EQ(o.Date_Text(), "2437.50");
    // At the int32 maximum the date stays where it is instead of wrapping to a negative value.
    o.game_date = std::numeric_limits<int32_t>::max();
    o.Advance_Date();
    EXPECT_EQ(o.game_date, std::numeric_limits<int32_t>::max());
}

struct StaleCase {
    int32_t date, map_date;
    bool stale;
};

TEST(GameOptions, AMapIsStaleWhenTheDatesDifferByMoreThanTen) {
    // Stale means the dates differ by more than 10 in either order, so 100 against 110 is exactly
    // 10 and still fresh. The last row pairs dates whose difference does not fit in int32, and it
    // still expects stale.
    const StaleCase cases[] = {
        {100, 110, false}, {100, 111, true},
        {110, 100, false}, {111, 100, true},
        {100, 100, false}, {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), true},
    };
    for (const StaleCase& c : cases) {
        TGame_Options o;
        o.game_date = c.date;
        o.map_saved_date = c.map_date;
        EXPECT_EQ(o.Map_Is_Stale(), c.stale) << c.date << " / " << c.map_date;
    }
}

struct ScaleCase {
    int rate;
    int64_t ms, want_ms;
    double amount, want_amount;
};

TEST(GameOptions, TheTimeRateScalesMillisecondsAndAmounts) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // Rate 4 is a factor of 1, and each step doubles it: rate 1 is 1/8, 2 is 1/4, 3 is 1/2, 5 is
    // 2, 6 is 4 and 7 is 8. Rates 0, 8 and 255 leave both values unchanged. Scale_Ms truncates
    // toward zero: 20 at rate 1 is 2 and -7 at rate 3 is -3, while Scale_Real keeps 2.5 and -3.5.
    // Results beyond int64 saturate; 2147483647 times 8 shows there is no 32-bit wrap.
    const ScaleCase cases[] = {
        {1, 20, 2, 20, 2.5},       {1, -20, -2, -1, -0.125},
        {2, 20, 5, 20, 5},         {3, -7, -3, -7, -3.5},
        {3, 7, 3, 1, 0.5},         {4, 20, 20, 0.3, 0.3},
        {5, 20, 40, 1.5, 3},       {6, 20, 80, 1, 4},
        {7, 20, 160, 1, 8},        {7, 2147483647, 17179869176, -1, -8},
        {7, kMax / 4, kMax, 0, 0}, {7, kMin / 4, kMin, 0, 0},
        {6, kMax, kMax, 0, 0},     {5, kMin, kMin, 0, 0},
        {0, 20, 20, 3, 3},         {8, 20, 20, 3, 3},
        {255, -9, -9, 3, 3},
    };
    for (const ScaleCase& c : cases) {
        TGame_Options o;
        o.time_rate = static_cast<uint8_t>(c.rate);
        EXPECT_EQ(o.Scale_Ms(c.ms), c.want_ms) << "rate " << c.rate << " ms " << c.ms;
        EXPECT_DOUBLE_EQ(o.Scale_Real(c.amount), c.want_amount)
            << "rate " << c.rate << " amount " << c.amount;
    }
}

TEST(GameOptions, TheTimeRateScalesVectors) {
    const float factors[] = {0, 0.125f, 0.25f, 0.5f, 1, 2, 4, 8, 1};  // rates 0 to 8
    for (int rate = 0; rate <= 8; ++rate) {
        TGame_Options o;
        o.time_rate = static_cast<uint8_t>(rate);
        // Rate 0 uses 1 in place of the table's 0, and entry 8 is 1, so both out-of-range rates
        // expect the vector unchanged, as in the millisecond cases.
        float f = rate == 0 ? 1 : factors[rate];
        // Exact equality holds because every factor is a power of two and each product is exact in
        // float.
        EXPECT_EQ(o.Scale_Vector(TVector{8, -16, 2.5f}), (TVector{8 * f, -16 * f, 2.5f * f})) << rate;
    }
}

TEST(GameOptions, RecordCaptainCopiesTheHighScoreRecord) {
    TGame_Options o;
    CaptainRecord captain;
    captain.captain_name = "Ines Varro";
    captain.ship_name = "Lantern's Due";
    captain.ship_class_text = "Corvette";
    captain.level = 12;
    captain.experience = 45210;
    captain.rank_text = "Commander II";
    o.Record_Captain(captain);
    EXPECT_EQ(o.captain_name, "Ines Varro");
    EXPECT_EQ(o.ship_name, "Lantern's Due");
    EXPECT_EQ(o.ship_class_text, "Corvette");
    EXPECT_EQ(o.captain_level, 12);
    EXPECT_EQ(o.captain_experience, 45210);
    EXPECT_EQ(o.captain_rank_text, "Commander II");
    // Record_Captain also sets player_level from the record's level, besides the captain fields.
    EXPECT_EQ(o.player_level, 12);
}

TEST(GameOptions, DebugSwitchesAreFoundByTheirConsoleWord) {
    TGame_Options o;
    const char* words[] = {"hideship",    "stop",      "nomove",       "playeristarget",   "showfiringpoints",
                           "inv",         "sysmapall", "showtargetid", "listfiringpoints", "collisiongrid",
                           "hidereticle", "lrs",       "movecomps",    "showmodelcenter"};
    // Word i must map to debug_switches[i]. The result is a pointer into the array itself, so a
    // caller can flip the switch through it.
    for (size_t i = 0; i < std::size(words); ++i) {
        bool* flag = o.Find_Debug_Switch(words[i]);
        ASSERT_EQ(flag, &o.debug_switches[i]) << words[i];
    }
    // The lookup is case-sensitive, so "LRS" is not found. An unknown word gives nullptr rather
    // than some default switch.
    EXPECT_EQ(o.Find_Debug_Switch("LRS"), nullptr);
    EXPECT_EQ(o.Find_Debug_Switch("warp"), nullptr);
}

}  // namespace
