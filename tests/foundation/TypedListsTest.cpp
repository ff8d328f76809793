/*
 * Checks four fixed-width list types that share one behaviour: positions count from 1, a full list
 * grows by a step that depends on its capacity, growth stops at each type's maximum, and a bad
 * position or size throws a list error whose message the tests compare. One parameterised test
 * runs the same growth table against every type. The single tests cover lookup, delete, resizing,
 * copying and the byte list's separate range check.
 */
#include "foundation/Bytelist.h"
#include "foundation/DWordList.h"
#include "foundation/LongIntList.h"
#include "foundation/Wordlist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The message of the list error thrown by call, or "" when nothing is thrown.
template <typename F> std::string List_Error_Of(F call) {
    // Only EList_Error is caught, so any other exception, such as ERange_Error, leaves the helper
    // and fails the test; an empty result means the call returned normally.
    try {
        call();
    } catch (const EList_Error& e) {
        return e.what();
    }
    return "";
}

struct GrowthCase {
    int32_t capacity;
    int32_t want;
    // Lets googletest show a failing case by its starting capacity.
    friend void PrintTo(const GrowthCase& c, std::ostream* os) { *os << "capacity " << c.capacity; }
};

// Add on a full list grows by 4 up to capacity 4, by 8 from 5 to 8, by 16 above 8.
const GrowthCase kGrowth[] = {{0, 4}, {4, 8}, {5, 13}, {8, 16}, {9, 25}, {1, 5}, {16, 32}};

}  // namespace

class ListGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(ListGrowth, FullListGrowsByItsStep) {
    const GrowthCase& c = GetParam();
    TWordList words;
    // Set_Count leaves the capacity equal to the count, as the next assertion checks, so the list
    // is full and the following Add must grow it.
    words.Set_Count(c.capacity);
    ASSERT_EQ(words.Capacity(), c.capacity);
    EXPECT_EQ(words.Add(7), c.capacity) << "Add returns the position before adding, from 0";
    EXPECT_EQ(words.Capacity(), c.want);
    // The zero fillers take positions 1 to capacity, so the added 7 sits at capacity + 1; with
    // capacity 5, Add returns 5 and Get(6) gives 7.
    EXPECT_EQ(words.Get(c.capacity + 1), 7);

    // The other three types must grow by the same steps from the same starting capacity.
    TbyteList bytes;
    bytes.Set_Count(c.capacity);
    bytes.Add(1);
    EXPECT_EQ(bytes.Capacity(), c.want);
    TLongintList ints;
    ints.Set_Count(c.capacity);
    ints.Add(1);
    EXPECT_EQ(ints.Capacity(), c.want);
    TDWordList dwords;
    dwords.Set_Count(c.capacity);
    dwords.Add(1);
    EXPECT_EQ(dwords.Capacity(), c.want);
}
INSTANTIATE_TEST_SUITE_P(TypedLists, ListGrowth, ::testing::ValuesIn(kGrowth));

TEST(TypedLists, NewListIsEmptyAndAddDoesNotGrowWithRoomLeft) {
    TWordList words;
    EXPECT_EQ(words.Count(), 0);
    EXPECT_EQ(words.Capacity(), 0);
    // With room reserved ahead, ten adds fit exactly and the capacity stays 10.
    words.Set_Capacity(10);
    for (uint16_t v = 1; v <= 10; ++v) {
        words.Add(v);
    }
    EXPECT_EQ(words.Capacity(), 10);
    EXPECT_EQ(words.Count(), 10);
}

TEST(TypedLists, PositionsCountFromOneAndBadOnesAreInvalidIndex) {
    TWordList words;
    for (uint16_t v : {10, 20, 30}) {
        words.Add(v);
    }
    EXPECT_EQ(words.Get(1), 10);
    EXPECT_EQ(words.Get(3), 30);
    // Position 0, a position one past the count and a negative position are all refused with the
    // same message.
    EXPECT_EQ(List_Error_Of([&] { words.Get(0); }), "Invalid Index");
    EXPECT_EQ(List_Error_Of([&] { words.Get(4); }), "Invalid Index");
    EXPECT_EQ(List_Error_Of([&] { words.Get(-1); }), "Invalid Index");
    EXPECT_EQ(List_Error_Of([&] { words.Put(4, 1); }), "Invalid Index");
    EXPECT_EQ(List_Error_Of([&] { words.Delete(0); }), "Invalid Index");
    // Nothing changed.
    EXPECT_EQ(words.Count(), 3);
    EXPECT_EQ(words.Get(2), 20);
    words.Put(2, 25);
    EXPECT_EQ(words.Get(2), 25);
    // Index_Of answers with a 1-based position, and with -1 when the value is absent.
    EXPECT_EQ(words.Index_Of(30), 3);
    EXPECT_EQ(words.Index_Of(99), -1);
}

TEST(TypedLists, DeleteMovesTheLaterValuesDown) {
    TLongintList ints;
    for (int32_t v : {-1, -2, -3, -4}) {
        ints.Add(v);
    }
    // Deleting position 2 of four values shifts -3 and -4 one place down.
    ints.Delete(2);
    ASSERT_EQ(ints.Count(), 3);
    EXPECT_EQ(ints.Get(1), -1);
    EXPECT_EQ(ints.Get(2), -3);
    EXPECT_EQ(ints.Get(3), -4);
    ints.Delete(3);
    EXPECT_EQ(ints.Count(), 2);
    EXPECT_EQ(ints.Capacity(), 4) << "deleting keeps the capacity";
}

TEST(TypedLists, SetCountFillsNewPositionsWithZero) {
    TWordList words;
    words.Add(5);
    words.Add(6);
    words.Set_Count(1);
    words.Set_Count(3);
    EXPECT_EQ(words.Get(1), 5);
    EXPECT_EQ(words.Get(2), 0) << "a value beyond the old count never comes back";
    EXPECT_EQ(words.Get(3), 0);
    // -1 is below any count, and 32761 is one above TWordList's maximum of 32760, so both are
    // refused and the count stays 3.
    EXPECT_EQ(List_Error_Of([&] { words.Set_Count(-1); }), "Invalid Index");
    EXPECT_EQ(List_Error_Of([&] { words.Set_Count(32761); }), "Invalid Index");
    EXPECT_EQ(words.Count(), 3);
}

TEST(TypedLists, SetCapacityKeepsValuesAndRefusesBadSizes) {
    TDWordList dwords;
    dwords.Add(0xFF0000u);
    dwords.Add(0x00FF00u);
    dwords.Set_Capacity(100);
    EXPECT_EQ(dwords.Get(2), 0x00FF00u);
    // A capacity of 1 is below the current count of 2, and 16381 is one past TDWordList's maximum
    // of 16380; neither changes the capacity.
    EXPECT_EQ(List_Error_Of([&] { dwords.Set_Capacity(1); }), "Invalid Index");
    EXPECT_EQ(List_Error_Of([&] { dwords.Set_Capacity(16381); }), "Invalid Index");
    EXPECT_EQ(dwords.Capacity(), 100);
    // Clear drops the storage as well as the values.
    dwords.Clear();
    EXPECT_EQ(dwords.Count(), 0);
    EXPECT_EQ(dwords.Capacity(), 0);
}

// Growing by 16 from 32752 would pass 32760: growth is clamped so the last places still fill.
template <typename List> void Fill_To_The_Limit(int32_t start) {
    List list;
    list.Set_Count(start);
    // The loop fills every place left, so if growth refused the overshoot, Add would throw here
    // and the test would fail before its checks.
    while (list.Count() < List::kMax_Capacity) {
        list.Add(1);
    }
    EXPECT_EQ(list.Capacity(), List::kMax_Capacity);
    EXPECT_EQ(List_Error_Of([&] { list.Add(2); }), "Invalid Index");
    EXPECT_EQ(list.Count(), List::kMax_Capacity);
}

TEST(TypedLists, GrowthStopsAtTheMaximumInsteadOfFailingEarly) {
    Fill_To_The_Limit<TWordList>(32752);
    Fill_To_The_Limit<TbyteList>(65512);
    // 16368 + 16 is 16384, past 16380, so the clamp is exercised for the 32-bit lists too; the
    // byte list's 65512 + 16 likewise passes 65520.
    Fill_To_The_Limit<TLongintList>(16368);
    Fill_To_The_Limit<TDWordList>(16368);
    EXPECT_EQ(TWordList::kMax_Capacity, 32760);
    EXPECT_EQ(TbyteList::kMax_Capacity, 65520);
    EXPECT_EQ(TLongintList::kMax_Capacity, 16380);
    EXPECT_EQ(TDWordList::kMax_Capacity, 16380);
}

// Byte list positions are 16-bit: 0 (or anything outside 1..65535) is a range error, checked before
// any position arithmetic, while a position past the count is the usual "Invalid Index".
TEST(TypedLists, ByteListPositionZeroIsARangeError) {
    TbyteList bytes;
    bytes.Add(9);
    // Position 0 throws ERange_Error, not the list error, so these checks use EXPECT_THROW rather
    // than List_Error_Of.
    EXPECT_THROW(bytes.Get(0), ERange_Error);
    EXPECT_THROW(bytes.Put(0, 1), ERange_Error);
    EXPECT_THROW(bytes.Delete(0), ERange_Error);
    // 65536 is one past the 16-bit range.
    EXPECT_THROW(bytes.Get(65536), ERange_Error);
    EXPECT_EQ(List_Error_Of([&] { bytes.Get(2); }), "Invalid Index");
    EXPECT_EQ(bytes.Get(1), 9);
}

TEST(TypedLists, CopiesAndMovesAreIndependent) {
    TWordList a;
    a.Add(1);
    // b is a copy, so changing it leaves a at 1.
    TWordList b = a;
    b.Put(1, 2);
    EXPECT_EQ(a.Get(1), 1);
    TWordList c = std::move(b);
    EXPECT_EQ(c.Get(1), 2);
    // Equality compares the stored values: c differs from a until its single value is set back to
    // 1.
    EXPECT_FALSE(a == c);
    c.Put(1, 1);
    EXPECT_TRUE(a == c);
}
