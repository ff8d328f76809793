/*
 * Checks that TRandom_Generator replays the same sequence for a seed and keeps bounded draws in
 * range. It also checks that the clock's ticks never go back and that its log stamp has a fixed
 * pattern.
 */
#include "platform/Random.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RandomGenerator, SameSeedReplaysTheSameSequence) {
    TRandom_Generator a(42), b(42), c(43);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        sa.push_back(a.Next_U32());
        sb.push_back(b.Next_U32());
        sc.push_back(c.Next_U32());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seed restarts the sequence, so the first draw repeats.
    a.Seed(42);
    EXPECT_EQ(a.Next_U32(), sa[0]);
}

TEST(RandomGenerator, BoundedDrawsStayInRangeAndCoverIt) {
    TRandom_Generator g(7);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        uint32_t v = g.Next_Below(6);
        ASSERT_LT(v, 6u);
        ++seen[v];
    }
    for (int count : seen) {
        // 6000 draws over 6 values average 1000 each; the window from 800 to 1200 allows for
        // chance spread.
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
    // Bounds of 0 and 1 both yield 0.
    EXPECT_EQ(g.Next_Below(0), 0u);
    EXPECT_EQ(g.Next_Below(1), 0u);
    for (int i = 0; i < 1000; ++i) {
        double u = g.Next_Unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(Clock, TicksNeverGoBackwardsAndStampHasItsPattern) {
    int64_t a = Tick_Ms();
    int64_t b = Tick_Ms();
    EXPECT_LE(a, b);
    TLocal_Date_Time t{2026, 3, 7, 9, 5, 4};
    // The year is cut to its last two digits, and every field is padded to two digits.
    EXPECT_EQ(Format_Log_Stamp(t), "26.03.07 09.05.04");
    TLocal_Date_Time now = Local_Now();
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}
