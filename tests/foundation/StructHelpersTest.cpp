/*
 * Checks the small helpers: bounded integer and whole-step real random draws, byte clamping,
 * thousands grouping, case-folding token replacement with a count of tokens that have no value, 2D
 * distances that must not overflow 32-bit arithmetic, and rectangle construction. Each random test
 * seeds its own TRandom_Generator, so every run sees the same draws and the count bounds cannot
 * flake. One test instead seeds the global generator and compares it with a local one of the same
 * seed. Table tests loop over a local Case array and stream the input into the failure message;
 * token replacement runs as a value-parameterised suite.
 */
#include "foundation/Struct_Helpers.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The extreme 32-bit values make range widths and coordinate differences exceed what int32_t can
// hold.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// 7000 draws over the 7 values -3..3 give 1000 expected each; the 800..1200 window only fails on a
// strongly skewed draw.
TEST(RandomRange, StaysInBoundsAndCoversEveryValue) {
    TRandom_Generator random(1234);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        int32_t v = Random_Range(-3, 3, random);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        // Shifting by 3 maps -3..3 onto indexes 0..6; the ASSERTs above stop the loop before an
        // out-of-range value could index past the vector.
        ++seen[v + 3];
    }
    for (int count : seen) {
        EXPECT_GT(count, 800);  // 1000 expected each
        EXPECT_LT(count, 1200);
    }
}

// 5000 draws over 1..100 average 50 hits per value, so a missing value means part of the range is
// never produced.
TEST(RandomRange, ChanceTestRangeCoversOneToHundred) {
    TRandom_Generator random(99);
    std::set<int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        int32_t v = Random_Range(1, 100, random);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 100u);
}

// A reversed range returns low unchanged instead of swapping the bounds; the kMax32..kMin32 row
// checks that the width computation does not wrap into a valid range.
TEST(RandomRange, EqualOrReversedBoundsGiveLow) {
    TRandom_Generator random(5);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Random_Range(7, 7, random), 7);
        EXPECT_EQ(Random_Range(10, 5, random), 10);
        EXPECT_EQ(Random_Range(kMax32, kMin32, random), kMax32);
        EXPECT_EQ(Random_Range(0, -1, random), 0);
    }
}

// The full range spans 2^32 values, one more than int32_t can count, so the width must be computed
// in a wider type.
TEST(RandomRange, WholeThirtyTwoBitRangeDoesNotOverflow) {
    TRandom_Generator random(77);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int32_t v = Random_Range(kMin32, kMax32, random);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
    // A span just below the full range, and ranges touching either end.
    for (int i = 0; i < 200; ++i) {
        // Spans of 2^32 - 1 and of 2 values at either end of the int32_t range check the bounds
        // near the overflow edge.
        int32_t v = Random_Range(kMin32 + 1, kMax32, random);
        ASSERT_GE(v, kMin32 + 1);
        int32_t top = Random_Range(kMax32 - 1, kMax32, random);
        ASSERT_GE(top, kMax32 - 1);
        int32_t bottom = Random_Range(kMin32, kMin32 + 1, random);
        ASSERT_LE(bottom, kMin32 + 1);
    }
}

// Random_Range without a generator argument draws from Global_Random(), so reseeding it with 2024
// must reproduce the 20 draws of a fresh generator with the same seed.
TEST(RandomRange, DrawsFromTheGlobalGeneratorByDefault) {
    Global_Random().Seed(2024);
    std::vector<int32_t> from_global;
    for (int i = 0; i < 20; ++i) {
        from_global.push_back(Random_Range(1, 1000));
    }
    TRandom_Generator same(2024);
    std::vector<int32_t> from_local;
    for (int i = 0; i < 20; ++i) {
        from_local.push_back(Random_Range(1, 1000, same));
    }
    EXPECT_EQ(from_global, from_local);
}

// The tables imply the rule: the result is low plus a whole number k, with 0 <= k < whole part of
// (high - low), and low alone when that whole part is 0. For 2.5..6.0 the difference 3.5 has whole
// part 3, so k is 0, 1 or 2, giving 2.5, 3.5 and 4.5.
TEST(RandomRealRange, MovesFromLowInWholeStepsAndNeverReachesHigh) {
    struct Case {
        double low, high;
        std::set<double> want;  // every value that must appear, and nothing else
    };
    const Case cases[] = {
        {10.0, 10.9, {10.0}},                   // whole part 0
        {10.0, 11.5, {10.0}},                   // whole part 1
        {0.0, 5.0, {0.0, 1.0, 2.0, 3.0, 4.0}},  // never 5
        {2.5, 6.0, {2.5, 3.5, 4.5}},            // whole part of 3.5 is 3
        {-3.0, 0.0, {-3.0, -2.0, -1.0}},        // negative low
        {1.25, 3.75, {1.25, 2.25}},             // whole part of 2.5 is 2
    };
    TRandom_Generator random(31);
    for (const Case& c : cases) {
        std::set<double> seen;
        for (int i = 0; i < 500; ++i) {
            // 500 draws are enough for every case here to hit each of its at most five values.
            seen.insert(Random_Real_Range(c.low, c.high, random));
        }
        // Comparing whole sets fails both on a missing value and on any value outside want.
        EXPECT_EQ(seen, c.want) << c.low << " to " << c.high;
    }
}

// Non-finite bounds return low as given; a NaN low comes back as NaN, which never compares equal,
// so it is checked with isnan.
TEST(RandomRealRange, ReversedOrNonFiniteBoundsGiveLow) {
    TRandom_Generator random(8);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Random_Real_Range(10.0, 5.0, random), 10.0);
    EXPECT_EQ(Random_Real_Range(-1.0, -100.0, random), -1.0);
    EXPECT_EQ(Random_Real_Range(0.0, inf, random), 0.0);
    EXPECT_EQ(Random_Real_Range(0.0, nan, random), 0.0);
    EXPECT_EQ(Random_Real_Range(-inf, 0.0, random), -inf);
    EXPECT_TRUE(std::isnan(Random_Real_Range(nan, 10.0, random)));
}

// Highs just below, at and far above 2^32 would expose a step count squeezed into 32 bits. With
// low 0, every result must be a whole number below high.
TEST(RandomRealRange, HugeRangesStayWholeAndBelowHigh) {
    TRandom_Generator random(3);
    for (double high : {4294967295.0, 4294967296.0, 1e12, 1e300}) {
        for (int i = 0; i < 200; ++i) {
            double v = Random_Real_Range(0.0, high, random);
            ASSERT_GE(v, 0.0) << high;
            ASSERT_LT(v, high) << high;
            ASSERT_EQ(v, std::floor(v)) << high;
        }
    }
}

// The value is int64_t while the bounds are bytes, so values far outside 0..255 must clamp without
// narrowing first; equal bounds such as 128..128 give that bound.
TEST(ClampByte, ClampsSignedValuesToByteBounds) {
    struct Case {
        int64_t value;
        uint8_t low, high, want;
    };
    const Case cases[] = {
        {15, 10, 20, 15},
        {10, 10, 20, 10},
        {20, 10, 20, 20},
        {9, 10, 20, 10},
        {21, 10, 20, 20},
        {-5, 0, 255, 0},
        {300, 0, 255, 255},
        {-2147483648LL, 3, 9, 3},
        {std::numeric_limits<int64_t>::max(), 3, 9, 9},
        {256, 0, 255, 255},
        {0, 0, 0, 0},
        {128, 128, 128, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clamp_Byte(c.value, c.low, c.high), c.want) << c.value;
    }
}

// The int64_t minimum cannot be negated within int64_t, so its row checks that the sign is handled
// without overflowing the magnitude.
TEST(FormatThousands, GroupsDigitsByThreeFromTheRight) {
    struct Case {
        int64_t number;
        const char* want;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format_Thousands(c.number), c.want) << c.number;
    }
}

// Tokens and values pair by index; want_missing is the expected count of tokens that have an empty
// or absent value and occur in the text.
struct TokenCase {
    const char* name;
    std::vector<std::string> tokens;
    std::vector<std::string> values;
    std::string text;
    std::string want;
    int32_t want_missing;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw struct bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplaceTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ReplaceTokens, ReplacesEachTokenOnceAndCountsTokensWithoutValue) {
    const TokenCase& c = GetParam();
    // Starting at 99 catches an implementation that only adds to the count without resetting it.
    int32_t missing = 99;  // must start again at 0
    EXPECT_EQ(Replace_Tokens(c.tokens, c.values, c.text, missing), c.want) << c.name;
    EXPECT_EQ(missing, c.want_missing) << c.name;
}

// The rows fix the rules: tokens match with ASCII letter case ignored, run in list order against
// the text as left by earlier tokens, replace left to right without rescanning inserted text, and
// skip empty tokens. A token with no value is counted once, and only when its exact-case spelling
// is present; "<A><B><A>" with two empty values counts 2.
const TokenCase kTokenCases[] = {
    {"plain replacement", {"<SHIP>"}, {"Kestrel"}, "Escort the <SHIP> home.", "Escort the Kestrel home.", 0},
    {"every occurrence", {"<SHIP>"}, {"Kestrel"}, "<SHIP>, <SHIP>!", "Kestrel, Kestrel!", 0},
    {"any letter case is replaced",
     {"<Ship>"},
     {"Kestrel"},
     "<SHIP> <ship> <sHiP>",
     "Kestrel Kestrel Kestrel",
     0},
    {"no token, no change", {"<SHIP>"}, {""}, "Nothing here.", "Nothing here.", 0},
    {"empty value counted once per token, both removed", {"<SHIP>"}, {""}, "<SHIP> and <SHIP>", " and ", 1},
    {"other letter case removed but not counted", {"<SHIP>"}, {""}, "go to <ship>", "go to ", 0},
    {"several tokens in order",
     {"<NAME>", "<SYSTEM>"},
     {"Vess", "Arkan"},
     "<NAME> waits at <SYSTEM>.",
     "Vess waits at Arkan.",
     0},
    {"two tokens without value count two", {"<A>", "<B>"}, {"", ""}, "<A><B><A>", "", 2},
    {"fewer values than tokens: the missing value counts as empty",
     {"<A>", "<B>", "<C>"},
     {"x"},
     "<A>-<B>-<C>",
     "x--",
     2},
    {"no values at all", {"<A>"}, {}, "<A>", "", 1},
    {"a token absent from the text is not counted even without value",
     {"<A>", "<B>"},
     {"", "b"},
     "<B>",
     "b",
     0},
    {"empty token is skipped", {"", "<A>"}, {"zz", "y"}, "ab<A>", "aby", 0},
    {"empty token with empty value is not counted", {""}, {""}, "abc", "abc", 0},
    {"value containing its own token is not rescanned", {"<A>"}, {"<A><A>"}, "<A>", "<A><A>", 0},
    {"value containing its token in other case is not rescanned", {"x"}, {"XX"}, "x.x", "XX.XX", 0},
    {"value containing the token's tail is not rescanned", {"ab"}, {"a"}, "aab", "aa", 0},
    {"overlapping occurrences replace left to right", {"aa"}, {"b"}, "aaa", "ba", 0},
    {"later tokens see text inserted by earlier ones", {"<A>", "<B>"}, {"<B>", "b"}, "<A>", "b", 0},
    {"missing is judged on the text as it stands", {"<A>", "<B>"}, {"<B>", ""}, "<A>", "", 1},
    {"only ASCII letters fold: other bytes must match exactly",
     {"<\xC4>"},
     {"v"},
     "<\xE4> <\xC4>",
     "<\xE4> v",
     0},
    {"UTF-8 text around tokens is kept", {"<NAME>"}, {"Ærin"}, "Grüße, <name>.", "Grüße, Ærin.", 0},
    {"empty text", {"<A>"}, {""}, "", "", 0},
};
// Row_Name is passed as the name generator, so each instantiated test is named per row rather than
// by index.
INSTANTIATE_TEST_SUITE_P(Texts, ReplaceTokens, ::testing::ValuesIn(kTokenCases), Row_Name());

// 46341 squared is 2147488281, above the int32_t limit; kMax32 - kMin32 is 4294967295, which needs
// 64 bits before squaring.
TEST(Distance2D, EuclideanWithoutIntegerOverflow) {
    struct Case {
        int32_t x1, y1, x2, y2;
        double want;
    };
    const Case cases[] = {
        {0, 0, 3, 4, 5.0},
        {-3, -4, 0, 0, 5.0},
        {7, 7, 7, 7, 0.0},
        {0, 0, 46341, 0, 46341.0},             // dx squared passes the 32-bit limit
        {0, 0, 30000, 40000, 50000.0},         // the sum of squares passes it
        {kMin32, 0, kMax32, 0, 4294967295.0},  // the difference itself passes it
        {0, kMin32, 0, kMax32, 4294967295.0},
        {kMin32, kMin32, kMax32, kMax32, 4294967295.0 * std::sqrt(2.0)},
    };
    // EXPECT_DOUBLE_EQ allows a few units of rounding, which the sqrt(2) row needs.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Distance_2D(c.x1, c.y1, c.x2, c.y2), c.want)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// The result is the larger of the absolute axis differences and comes back as int64_t; kMin32 to
// kMax32 gives 4294967295.
TEST(DistanceMax2D, LargerAxisDifferenceWithoutOverflow) {
    struct Case {
        int32_t x1, y1, x2, y2;
        int64_t want;
    };
    const Case cases[] = {
        {0, 0, 3, -7, 7},
        {10, 2, -5, 1, 15},
        {4, 4, 4, 4, 0},
        {kMin32, 0, kMax32, 0, 4294967295LL},
        {0, kMax32, 0, kMin32, 4294967295LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Distance_Max_2D(c.x1, c.y1, c.x2, c.y2), c.want);
    }
}

// Width and Height come from the edges: 110 - 10 = 100 and 70 - 20 = 50. The last check shows
// equality compares every edge, because one differing bottom is enough.
TEST(MakeRect, HoldsTheFourEdges) {
    TRect r = Make_Rect(10, 20, 110, 70);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r, (TRect{10, 20, 110, 70}));
    EXPECT_NE(r, Make_Rect(10, 20, 110, 71));
}

}  // namespace
