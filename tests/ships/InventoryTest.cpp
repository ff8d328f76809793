// The inventory list: entries and their accessors, lookups by position, renumbering, story items,
// reload timers and the save record's limits.
#include "ships/Inventory.h"
#include "ShipTestKit.h"
#include "foundation/Io.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace ship_test;

namespace {

using E = TEffect_Type;

// registry is declared before inventory, so it is built first; the list is constructed from it.
struct Registry_And_Inventory {
    TShip_Component_List registry;
    TInventory_List inventory{registry};

    uint16_t Add(const TShip_Component& component) { return registry.Add_Component(component); }
};

TEST(Inventory, AccessorsIgnoreEntryNumbersOutsideOneToCount) {
    Registry_And_Inventory r;
    const uint16_t gun = r.Add(Weapon("Gun", 500, 2));
    // The Add_Entry arguments are component index, position, section, facing, reload and bank, as
    // the accessors below confirm.
    r.inventory.Add_Entry(gun, 3, kInternal_Section, 1, 250.0, 2);
    // Entries are numbered 1 to Entry_Count. The numbers 0, -1, count + 1 and 65536 get null or
    // zero from every getter, and the setter and Delete_Entry ignore them.
    for (int32_t bad : {0, -1, 2, 65536}) {
        EXPECT_EQ(r.inventory.Entry(bad), nullptr) << bad;
        EXPECT_EQ(r.inventory.Entry_Component(bad), nullptr) << bad;
        EXPECT_EQ(r.inventory.Entry_Component_Index(bad), 0) << bad;
        EXPECT_EQ(r.inventory.Entry_Position(bad), 0) << bad;
        EXPECT_EQ(r.inventory.Entry_Bank(bad), 0) << bad;
        EXPECT_EQ(r.inventory.Entry_Reload(bad), 0.0) << bad;
        EXPECT_EQ(r.inventory.Entry_Facing(bad), 0) << bad;
        EXPECT_EQ(r.inventory.Entry_Section(bad), 0) << bad;
        r.inventory.Set_Entry_Reload(bad, 999.0);
        r.inventory.Delete_Entry(bad);
    }
    // The ignored Set_Entry_Reload and Delete_Entry calls leave the one entry whole, with its
    // reload still 250 and not 999.
    ASSERT_EQ(r.inventory.Entry_Count(), 1);
    EXPECT_EQ(r.inventory.Entry_Component(1)->name, "Gun");
    EXPECT_EQ(r.inventory.Entry_Position(1), 3);
    EXPECT_EQ(r.inventory.Entry_Bank(1), 2);
    EXPECT_EQ(r.inventory.Entry_Reload(1), 250.0);
    EXPECT_EQ(r.inventory.Entry_Facing(1), 1);
    EXPECT_EQ(r.inventory.Entry_Section(1), kInternal_Section);
}

TEST(Inventory, LookupsByPositionTakeTheLastEntryThere) {
    Registry_And_Inventory r;
    const uint16_t a = r.Add(Component("A", "Cargo", 1, 1));
    const uint16_t b = r.Add(Component("B", "Cargo", 1, 1));
    // The list itself accepts two entries at one position. Lookups by position read the later one,
    // b with bank 3.
    r.inventory.Add_Entry(a, 12, 0, 0, 0, 1);
    r.inventory.Add_Entry(b, 12, 0, 0, 0, 3);
    EXPECT_EQ(r.inventory.Component_Index_At_Position(12), b);
    EXPECT_EQ(r.inventory.Bank_At_Position(12), 3);
    EXPECT_EQ(r.inventory.Component_At_Position(13), nullptr);
    EXPECT_EQ(r.inventory.Bank_At_Position(13), 0);
    // Setting a bank by position changes every entry there, so both become 4. Bank 5 is refused,
    // as is a position with no entry.
    EXPECT_TRUE(r.inventory.Set_Bank_At_Position(12, 4));
    EXPECT_EQ(r.inventory.Entry_Bank(1), 4);
    EXPECT_EQ(r.inventory.Entry_Bank(2), 4);
    EXPECT_FALSE(r.inventory.Set_Bank_At_Position(12, 5));
    EXPECT_FALSE(r.inventory.Set_Bank_At_Position(13, 1));
    // Only the last entry at 12 is removed, which uncovers a.
    r.inventory.Remove_At_Position(12);
    ASSERT_EQ(r.inventory.Entry_Count(), 1);
    EXPECT_EQ(r.inventory.Component_Index_At_Position(12), a);
    r.inventory.Remove_At_Position(40);  // nothing there
    EXPECT_EQ(r.inventory.Entry_Count(), 1);
}

TEST(Inventory, RemapChangesEachEntryAtMostOnce) {
    // Old {3, 5} to new {5, 8}: the entry that was 3 becomes 5 and must not then become 8.
    Registry_And_Inventory r;
    // Add_Entry does not check the registry, so these bare indexes 3, 5 and 7 are enough for a
    // remap.
    r.inventory.Add_Entry(3, 1, 1, 1, 0, 0);
    r.inventory.Add_Entry(5, 2, 1, 2, 0, 0);
    r.inventory.Add_Entry(7, 20, 0, 0, 0, 0);
    const std::vector<uint16_t> old_indexes{3, 5};
    const std::vector<uint16_t> new_indexes{5, 8};
    r.inventory.Remap_Components(old_indexes, new_indexes);
    std::vector<uint16_t> indexes;
    r.inventory.Component_Indexes(indexes);
    // 7 is in neither list and is left alone.
    EXPECT_EQ(indexes, (std::vector<uint16_t>{5, 8, 7}));
}

TEST(Inventory, StoryItemsAreFoundAndRemovedByEventIdButIdZeroMeansNone) {
    Registry_And_Inventory r;
    TShip_Component dispatch = Component("Sealed Dispatch", "Cargo", 1, 1);
    dispatch.event_id = 60002;
    const uint16_t plain = r.Add(Component("Ore", "Cargo", 1, 1));
    const uint16_t story_a = r.Add(dispatch);
    const uint16_t story_b = r.Add(dispatch);
    r.inventory.Add_Entry(plain, 3, 1, 1, 0, 0);  // an ordinary fitted part: event id 0
    r.inventory.Add_Entry(story_a, 20, 0, 0, 0, 0);
    r.inventory.Add_Entry(plain, 21, 0, 0, 0, 0);
    r.inventory.Add_Entry(story_b, 22, 0, 0, 0, 0);

    // Ids of 0 or below match nothing, so ordinary parts with event id 0 are never taken for story
    // items.
    EXPECT_FALSE(r.inventory.Has_Event_Items(0, 1));
    EXPECT_FALSE(r.inventory.Has_Event_Items(-4, 1));
    r.inventory.Remove_Event_Items(0);
    EXPECT_EQ(r.inventory.Entry_Count(), 4);

    // The second argument is a minimum count: the two dispatches meet 2 but not 3.
    EXPECT_TRUE(r.inventory.Has_Event_Items(60002, 2));
    EXPECT_FALSE(r.inventory.Has_Event_Items(60002, 3));
    r.inventory.Remove_Event_Items(60002);
    std::vector<uint16_t> indexes;
    r.inventory.Component_Indexes(indexes);
    EXPECT_EQ(indexes, (std::vector<uint16_t>{plain, plain}));
    // Removing entries from the list does not free registry instances; the ship-level removal in
    // the fitting tests does.
    EXPECT_EQ(r.registry.Used_Count(), 3);  // the registry keeps the instances
}

TEST(Inventory, AnEntryWhoseInstanceIsGoneIsSkippedByEveryQuery) {
    Registry_And_Inventory r;
    TShip_Component hot = Component("Hot", "Inner Hull", 1, 1, {{E::Energy_Maximum, 40}});
    hot.illegal_cargo = true;
    hot.event_id = 9;
    const uint16_t gone = r.Add(hot);
    const uint16_t kept = r.Add(Component("Cold", "Inner Hull", 1, 1, {{E::Energy_Maximum, 5}}));
    r.inventory.Add_Entry(gone, 1, 2, 1, 100, 1);
    r.inventory.Add_Entry(kept, 2, 2, 1, 0, 0);
    // The entry for gone stays in the list, but its instance no longer exists.
    r.registry.Remove_Component(gone);

    EXPECT_EQ(r.inventory.Entry_Component(1), nullptr);
    EXPECT_EQ(r.inventory.Component_At_Position(1), nullptr);
    // Only the kept component's 5 is summed; the removed one's 40 is skipped.
    EXPECT_DOUBLE_EQ(r.inventory.Installed_Effect_Sum(E::Energy_Maximum, 9), 5.0);
    EXPECT_FALSE(r.inventory.Installed_Has_Effect(E::Energy_Maximum, 1, false));
    EXPECT_FALSE(r.inventory.Carries_Illegal());
    EXPECT_FALSE(r.inventory.Has_Event_Items(9, 1));
    EXPECT_FALSE(r.inventory.Bank_Readiness(1).found);
    double energy = 50;
    // The skipped entry neither reloads nor draws energy, so its reload stays at 100 and energy
    // stays at 50.
    r.inventory.Advance_Reloads(20, energy);
    EXPECT_EQ(r.inventory.Entry_Reload(1), 100.0);
    EXPECT_EQ(energy, 50);
}

TEST(Inventory, ReloadsDrawTheirShareOfEnergyAndEarlierEntriesAreServedFirst) {
    Registry_And_Inventory r;
    // Reload 1000 ms and 10 energy a shot: a 20 ms step draws 20 / 1000 * 10 = 0.2.
    const uint16_t gun = r.Add(Weapon("Gun", 1000, 10));
    r.inventory.Add_Entry(gun, 1, 2, 1, 1000, 1);
    r.inventory.Add_Entry(gun, 2, 2, 1, 15, 1);
    r.inventory.Add_Entry(gun, 3, 2, 1, 0, 1);  // ready: draws nothing

    // Entries 1 and 2 each draw 0.2, so energy goes from 1.0 to 0.6. Entry 2's 15 ms is within the
    // 20 ms step, so it ends at 0.
    double energy = 1.0;
    r.inventory.Advance_Reloads(20, energy);
    EXPECT_DOUBLE_EQ(r.inventory.Entry_Reload(1), 980);
    EXPECT_DOUBLE_EQ(r.inventory.Entry_Reload(2), 0);  // not above the step: ready
    EXPECT_DOUBLE_EQ(r.inventory.Entry_Reload(3), 0);
    EXPECT_NEAR(energy, 0.6, 1e-12);

    // Energy for one draw only: the first reloading entry takes it, the second waits.
    r.inventory.Set_Entry_Reload(2, 500);
    // Entry 1 draws 0.2 and leaves 0.1, which is less than entry 2's 0.2, so entry 2 keeps its
    // 500.
    energy = 0.3;
    r.inventory.Advance_Reloads(20, energy);
    EXPECT_DOUBLE_EQ(r.inventory.Entry_Reload(1), 960);
    EXPECT_DOUBLE_EQ(r.inventory.Entry_Reload(2), 500);
    EXPECT_NEAR(energy, 0.1, 1e-12);
}

TEST(Inventory, AShipWithNoEnergyReloadsNothingEvenAFreeWeapon) {
    Registry_And_Inventory r;
    const uint16_t free_gun = r.Add(Weapon("Free Gun", 1000, 0));
    r.inventory.Add_Entry(free_gun, 1, 2, 1, 300, 1);
    double energy = 0;
    // At zero energy nothing reloads, even when the draw would be 0. Any positive energy lets the
    // free gun tick down from 300 to 280.
    r.inventory.Advance_Reloads(20, energy);
    EXPECT_DOUBLE_EQ(r.inventory.Entry_Reload(1), 300);
    energy = 0.001;
    r.inventory.Advance_Reloads(20, energy);
    EXPECT_DOUBLE_EQ(r.inventory.Entry_Reload(1), 280);
}

TEST(Inventory, DisruptionDelaysOneFittedWeaponInABank) {
    Registry_And_Inventory r;
    const uint16_t gun = r.Add(Weapon("Gun", 1000, 1));
    const uint16_t plate = r.Add(Component("Plate", "Armor", 1, 1));
    r.inventory.Add_Entry(plate, 1, 1, 1, 0, 1);  // not a weapon
    r.inventory.Add_Entry(gun, 2, 2, 1, 0, 0);    // no bank
    r.inventory.Add_Entry(gun, 20, 0, 0, 0, 1);   // in the hold
    // None of the three qualifies: the plate is not a weapon, one gun has bank 0, and the gun at
    // 20 lies above the limit of 9 given as the second argument.
    r.inventory.Disrupt_Reload(1500, 9);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.inventory.Entry_Reload(i), 0) << i;
    }
    r.inventory.Add_Entry(gun, 3, 2, 1, 200, 2);
    TRandom_Generator random(7);
    // With a seeded generator and one entry that qualifies, entry 4 takes the delay, 200 + 1500 =
    // 1700, and entry 3 stays at 0.
    r.inventory.Disrupt_Reload(1500, 9, random);
    EXPECT_EQ(r.inventory.Entry_Reload(4), 1700);
    EXPECT_EQ(r.inventory.Entry_Reload(3), 0);
}

TEST(Inventory, BankReadinessLooksAtTheBanksWorkingWeapons) {
    Registry_And_Inventory r;
    const uint16_t fast = r.Add(Weapon("Fast", 400, 1));
    const uint16_t slow = r.Add(Weapon("Slow", 3000, 1));
    TShip_Component broken = Weapon("Broken", 9000, 1, 5);
    broken.damage = 5;
    const uint16_t dead = r.Add(broken);
    r.inventory.Add_Entry(fast, 1, 2, 1, 120, 1);
    r.inventory.Add_Entry(slow, 2, 2, 1, 2500, 1);
    r.inventory.Add_Entry(dead, 3, 2, 1, 0, 1);
    // least_reload is the smallest remaining reload among working weapons, 120.
    // greatest_effective_reload is the largest full reload time, 3000; the damaged 9000 gun is
    // left out.
    const TBank_Readiness one = r.inventory.Bank_Readiness(1);
    EXPECT_TRUE(one.found);
    EXPECT_DOUBLE_EQ(one.least_reload, 120);
    EXPECT_EQ(one.greatest_effective_reload, 3000);
    // An empty bank reports not found, the sentinel 99999999 and 0.
    const TBank_Readiness two = r.inventory.Bank_Readiness(2);
    EXPECT_FALSE(two.found);
    EXPECT_DOUBLE_EQ(two.least_reload, 99999999);
    EXPECT_EQ(two.greatest_effective_reload, 0);
}

TEST(Inventory, SameClassCountIgnoresLetterCaseAndTheHold) {
    Registry_And_Inventory r;
    const uint16_t a = r.Add(Component("Nav Computer", "Outer Hull", 1, 1));
    const uint16_t b = r.Add(Component("NAV COMPUTER", "Outer Hull", 1, 1));
    r.inventory.Add_Entry(a, 1, 2, 1, 0, 0);
    r.inventory.Add_Entry(b, 2, 2, 1, 0, 0);
    r.inventory.Add_Entry(a, 30, 0, 0, 0, 0);
    // Names are compared without regard to case. The first argument limits the positions counted:
    // 9 counts positions 1 and 2 but not 30, and 1 counts only position 1.
    EXPECT_EQ(r.inventory.Count_Same_Class_Installed(9, *r.registry.Get_Component(a)), 2);
    EXPECT_EQ(r.inventory.Count_Same_Class_Installed(1, *r.registry.Get_Component(a)), 1);
}

TEST(Inventory, StoreGoodsFlagsAreClearedOnEveryEntry) {
    Registry_And_Inventory r;
    TShip_Component bought = Component("Cell", "Cargo", 1, 1);
    bought.store_goods = true;
    const uint16_t index = r.Add(bought);
    r.inventory.Add_Entry(index, 30, 0, 0, 0, 0);
    // The flag is cleared on the registry's instance through the list.
    r.inventory.Clear_Store_Goods();
    EXPECT_FALSE(r.registry.Get_Component(index)->store_goods);
}

// --- The save record ---

std::string Bytes_Of(const std::function<void(TSave_Writer&)>& write) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(3);
    write(writer);
    // The writer must still be Ok once the callback has written, so a broken write fails the test
    // before any reading starts.
    EXPECT_TRUE(writer.Ok());
    return writer.Take_Bytes();
}

TEST(InventorySave, EntriesComeBackAsTheyWere) {
    Registry_And_Inventory r;
    // Indexes are stored as unsigned 16-bit words, so 40000 and 65535 survive the round trip.
    r.inventory.Add_Entry(40000, 1, 1, 1, 0, 0);  // indices above 32767 are ordinary
    r.inventory.Add_Entry(2, 5, 2, 3, 1234.5, 4);
    r.inventory.Add_Entry(65535, 117, 0, 0, 0, 0);  // the last hold position of a nine-slot ship
    const std::string bytes = Bytes_Of([&](TSave_Writer& w) { r.inventory.Write(w); });
    TSave_Reader reader(bytes, "inventory");
    reader.Begin_Read_Stream();
    TInventory_List loaded(r.registry);
    // 9 is the slot count, so positions up to 117 are accepted.
    ASSERT_TRUE(loaded.Read(reader, 9)) << reader.Error();
    EXPECT_TRUE(loaded == r.inventory);
}

struct BadEntry {
    const char* name;
    uint16_t count;
    uint16_t position;
    uint16_t bank;
    double reload;
    const char* want_error;
    friend void PrintTo(const BadEntry& c, std::ostream* os) { *os << c.name; }
};

// A nine-slot ship has positions 1 ... 117.
const BadEntry kBad_Entries[] = {
    {"more entries than positions", 118, 1, 0, 0, "the inventory has 118 entries but only 117 positions"},
    {"position 0", 1, 0, 0, 0, "inventory entry 1 is at position 0, outside 1 to 117"},
    {"a position past the hold", 1, 118, 0, 0, "inventory entry 1 is at position 118, outside 1 to 117"},
    {"a bank above 4", 1, 4, 5, 0, "inventory entry 1 is in weapon bank 5, outside 0 to 4"},
    {"a negative reload", 1, 4, 1, -1,
     "inventory entry 1 has a reload time that is not a number of 0 or more"},
    {"a reload that is not a number", 1, 4, 1, std::numeric_limits<double>::quiet_NaN(),
     "inventory entry 1 has a reload time that is not a number of 0 or more"},
    {"two entries at one position", 2, 4, 1, 0,
     "inventory entry 2 is at position 4, which an earlier entry already holds"},
};

class InventoryBadRecord : public ::testing::TestWithParam<BadEntry> {};

TEST_P(InventoryBadRecord, FailsTheLoadWithAClearErrorAndLeavesTheListEmpty) {
    const BadEntry& c = GetParam();
    const std::string bytes = Bytes_Of([&](TSave_Writer& w) {
        w.Write_Word(c.count);
        // At most two entries are written even when the header says 118. The count check must fail
        // before any entry is read.
        for (int32_t i = 0; i < std::min<int32_t>(c.count, 2); ++i) {
            w.Write_Word(1);
            w.Write_Word(c.position);
            w.Write_Word(c.bank);
            w.Write_Float(c.reload);
            w.Write_Byte(1);
            w.Write_Byte(1);
        }
    });
    TSave_Reader reader(bytes, "bad.map");
    reader.Begin_Read_Stream();
    TShip_Component_List registry;
    TInventory_List inventory(registry);
    // Starting with an entry shows that a failed Read leaves the list empty rather than keeping
    // its old contents.
    inventory.Add_Entry(1, 1, 1, 1, 0, 0);
    EXPECT_FALSE(inventory.Read(reader, 9)) << c.name;
    EXPECT_NE(reader.Error().find(c.want_error), std::string::npos) << c.name << ": " << reader.Error();
    EXPECT_EQ(inventory.Entry_Count(), 0) << c.name;
    // Reading entries never adds to the registry.
    EXPECT_EQ(registry.Component_Count(), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Limits, InventoryBadRecord, ::testing::ValuesIn(kBad_Entries), Row_Name());

TEST(InventorySave, AnIndexThatNamesNoInstanceIsFoundOnceTheRegistryIsRead) {
    Registry_And_Inventory r;
    const uint16_t real = r.Add(Component("Real", "Cargo", 1, 1));
    r.inventory.Add_Entry(real, 10, 0, 0, 0, 0);
    r.inventory.Add_Entry(41000, 11, 0, 0, 0, 0);
    std::string error;
    // The check reports the entry's number, its position and the missing index.
    EXPECT_FALSE(r.inventory.Check_Components(r.registry, error));
    EXPECT_EQ(error, "inventory entry 2 (position 11) refers to component 41000, which does not exist");
    // Once the dangling entry is removed, the same check passes.
    r.inventory.Remove_At_Position(11);
    EXPECT_TRUE(r.inventory.Check_Components(r.registry, error));
}

}  // namespace
