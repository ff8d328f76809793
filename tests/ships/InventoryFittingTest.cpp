// The inventory screen's fitting rules: picking up, putting down, swapping, using and dropping
// items, and every refusal with the message the player reads.
#include "ShipTestKit.h"
#include "ships/Inventory.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace ship_test;

namespace {

using E = TEffect_Type;
// Positions 1 to 9 are the nine slots, where fitting depends on docking and on each slot's allowed
// text; from here to kLast is the hold, 108 positions in all.
constexpr int32_t kHold = 10;   // first hold position of the nine-slot test ship
constexpr int32_t kLast = 117;  // last hold position

// Bundles the recording services, a test ship and the hand, so that every test sees the sounds,
// uses and spawns that the fitting code sends through the services.
struct Fitting {
    Recording_Services services;
    Test_Ship t;
    THeld_Item hand;

    Fitting() {
        t.ship.Set_Services(services.services);
        t.ship.identity.computer_controlled = false;
        // Recalculating once here gives the derived stats their starting values:
        // shields_maximum[0] starts at 1, which the tests below add to.
        t.ship.Recalculate();
    }
    // Registers a fresh instance and puts it in the hand only. It has no inventory entry, so a
    // placement has to come from the hand.
    uint16_t Hold(const TShip_Component& component) {
        const uint16_t index = t.registry.Add_Component(component);
        hand.Hold_Item(index);
        return index;
    }
    // Entries are numbered from 1 to Entry_Count. The copy is a snapshot that can be compared
    // before and after a click.
    std::vector<TInventory_Entry> Entries() const {
        std::vector<TInventory_Entry> entries;
        for (int32_t i = 1; i <= t.ship.Inventory().Entry_Count(); ++i) {
            entries.push_back(*t.ship.Inventory().Entry(i));
        }
        return entries;
    }
};

// The third Component argument is what the hold counts toward cargo_space. The base gun's 30 gives
// 30, and two crates of 3 give 6.
const TShip_Component kWard = Component("Ward", "Shield", 10, 10, {{E::Shields_Maximum, 20}});

// One refusal rule per row. setup may change the fitting first, as by fitting a component or
// blanking a slot's text, and it returns the item to be held. A want_code of 0 with an empty
// message is a silent refusal.
struct RefusalCase {
    const char* name;
    std::function<TShip_Component(Fitting&)> setup;  // prepares the ship, returns the held item
    int32_t position;
    bool docked;
    int32_t want_code;
    const char* want_message;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

// Codes 1 to 3 carry a message for the screen; code 0 rows are refused without one.
const RefusalCase kRefusals[] = {
    {"slots change only at a spacedock", [](Fitting&) { return kWard; }, 3, false, 1,
     "(Components can only be changed at spacedock)"},
    {"a component made for bases does not fit a ship",
     [](Fitting&) {
         // It is docked and the ward's placement fits slot 3, so only the vehicle-type rule can
         // refuse it.
         TShip_Component c = kWard;
         c.allowed_vehicle_types = "Base, Satellite";
         return c;
     },
     3, true, 2, "(This component cannot be placed on this vehicle type)"},
    {"at the limit a restricted component cannot even replace one of its own class",
     [](Fitting& f) {
         // The held nav computer targets position 8, where the first one already sits. A swap
         // would leave one, yet it is still refused, so the count includes the one being replaced.
         TShip_Component nav = Component("Nav Computer", "Inner Hull", 3, 3);
         nav.restriction_type = TRestriction_Type::Maximum_Number_Per_Ship;
         nav.restriction_value = 1;
         f.t.Put(nav, 8);
         return nav;
     },
     8, true, 3, "(Only 1 component allowed per ship)"},
    {"a slot takes only what its allowed text names",
     [](Fitting&) { return Component("Drive", "Engine", 1, 1); }, 3, true, 0, ""},
    {"a slot with an empty allowed text takes nothing",
     [](Fitting& f) {
         // slots is zero-based, so slots[2] is position 3, where a ward otherwise fits, as the
         // swap test shows.
         f.t.ship.slots[2].comp_type_allowed = "";
         return kWard;
     },
     3, true, 0, ""},
    {"a component whose requirements the captain does not meet",
     [](Fitting&) {
         // Level 5 is a requirement on the captain.
         TShip_Component c = kWard;
         c.requirements.Add_Requirement(
             TRequirement{TRequirement_Type::Level_Required, 5, TModifier_Type::Number, 0});
         return c;
     },
     3, true, 0, ""},
    {"a component whose requirements the ship does not meet",
     [](Fitting&) {
         // Crew 6 is a requirement on the ship.
         TShip_Component c = kWard;
         c.requirements.Add_Requirement(
             TRequirement{TRequirement_Type::Crew_Required, 6, TModifier_Type::Number, 0});
         return c;
     },
     3, true, 0, ""},
    {"position 0 is no position", [](Fitting&) { return kWard; }, 0, true, 0, ""},
    {"a position past the hold is no position", [](Fitting&) { return kWard; }, kLast + 1, true, 0, ""},
};

class RefusedPlacement : public ::testing::TestWithParam<RefusalCase> {};

// Every row must leave the hand holding the same index and the inventory equal to its snapshot,
// whatever the reason for the refusal.
TEST_P(RefusedPlacement, KeepsTheItemInHandAndTheInventoryUnchanged) {
    const RefusalCase& c = GetParam();
    Fitting f;
    // setup runs before Hold, so any component it fits is already aboard when the snapshot is
    // taken.
    const uint16_t held = f.Hold(c.setup(f));
    const std::vector<TInventory_Entry> before = f.Entries();
    const TFitting_Result result =
        Click_Position(TInventory_Button::Left, c.position, c.docked, f.t.ship, f.hand);
    EXPECT_FALSE(result.done) << c.name;
    EXPECT_EQ(result.code, c.want_code) << c.name;
    EXPECT_EQ(result.message, c.want_message) << c.name;
    EXPECT_EQ(f.hand.Held_Component(), held) << c.name;
    EXPECT_EQ(f.Entries(), before) << c.name;
    // Only refusals without a message buzz; those with one are shown by the screen. A click
    // outside the positions is not a placement at all.
    const bool on_a_position = c.position >= 1 && c.position <= kLast;
    const std::vector<std::string> want_sounds = c.want_code == 0 && on_a_position
                                                     ? std::vector<std::string>{"Cannot Place Component"}
                                                     : std::vector<std::string>{};
    EXPECT_EQ(f.services.interface_sounds, want_sounds) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusedPlacement, ::testing::ValuesIn(kRefusals), Row_Name());

// The hold ignores placement text and vehicle types, and docking as well: a base-only heavy beam
// weapon lands at kLast while the ship is undocked.
TEST(InventoryFitting, TheHoldTakesAnythingDockedOrNot) {
    Fitting f;
    TShip_Component odd = Component("Base Gun", "Weapon (Heavy)", 30, 30);
    odd.allowed_vehicle_types = "Base";
    odd.weapon_type = TWeapon_Type::Beam;
    const uint16_t held = f.Hold(odd);
    const TFitting_Result result = Click_Position(TInventory_Button::Left, kLast, false, f.t.ship, f.hand);
    EXPECT_TRUE(result.done);
    EXPECT_FALSE(f.hand.Is_Holding());
    // The hold entry carries zeros after its position, and cargo_space becomes the component's 30.
    const std::vector<TInventory_Entry> want{{held, kLast, 0, 0.0, 0, 0}};
    EXPECT_EQ(f.Entries(), want);  // a weapon in the hold has no bank
    EXPECT_EQ(f.t.ship.tonnage.cargo_space, 30);
    EXPECT_EQ(f.services.interface_sounds, std::vector<std::string>{"Put Down Item In Inventory"});
}

TEST(InventoryFitting, PuttingOntoAnOccupiedSlotSwapsTheOldComponentIntoTheHand) {
    Fitting f;
    // The first ward goes into slot 3, so 1 + 20 gives shields 21.
    const uint16_t old_ward = f.t.Put(kWard, 3);
    f.t.ship.Recalculate();
    ASSERT_EQ(f.t.ship.defence.shields_maximum[0], 21);
    const uint16_t new_ward = f.Hold(Component("Big Ward", "Shield", 12, 12, {{E::Shields_Maximum, 45}}));
    // The click replaces the entry rather than adding a second one at position 3. The shields are
    // recalculated on the spot: 1 + 45 = 46.
    const TFitting_Result result = Click_Position(TInventory_Button::Left, 3, true, f.t.ship, f.hand);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(f.hand.Held_Component(), old_ward);
    // A fitted entry carries 1 and kInternal_Section where a hold entry carries zeros.
    const std::vector<TInventory_Entry> want{{new_ward, 3, 0, 0.0, 1, kInternal_Section}};
    EXPECT_EQ(f.Entries(), want);  // the old entry went first: one entry at the position
    EXPECT_EQ(f.t.ship.defence.shields_maximum[0], 46);
}

// The gun may go in a light weapon slot or in inner hull. Only position 7, the weapon slot, gives
// it bank 1; at inner-hull position 8 it gets bank 0.
TEST(InventoryFitting, AWeaponStartsInBankOneOnlyInAWeaponSlot) {
    Fitting f;
    TShip_Component gun = Weapon("Gun", 500, 1);
    gun.placement_locations = "Weapon (Light), Inner Hull";
    const uint16_t a = f.Hold(gun);
    ASSERT_TRUE(Click_Position(TInventory_Button::Left, 7, true, f.t.ship, f.hand).done);
    const uint16_t b = f.Hold(gun);
    ASSERT_TRUE(Click_Position(TInventory_Button::Left, 8, true, f.t.ship, f.hand).done);
    EXPECT_EQ(f.t.ship.Inventory().Bank_At_Position(7), 1);
    EXPECT_EQ(f.t.ship.Inventory().Bank_At_Position(8), 0);
    EXPECT_EQ(f.t.ship.Inventory().Component_Index_At_Position(7), a);
    EXPECT_EQ(f.t.ship.Inventory().Component_Index_At_Position(8), b);
}

TEST(InventoryFitting, PickingUpFromASlotNeedsASpacedockButTheHoldIsAlwaysOpen) {
    Fitting f;
    const uint16_t ward = f.t.Put(kWard, 3);
    const uint16_t cell = f.t.Put(Component("Cell", "Cargo", 2, 2), kHold + 4);
    f.t.ship.Recalculate();

    // The undocked pickup from slot 3 is refused with code 1 and a message, so no sound is
    // recorded and the hand stays empty.
    TFitting_Result result = Click_Position(TInventory_Button::Left, 3, false, f.t.ship, f.hand);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.message, "(Components can only be changed at spacedock)");
    EXPECT_FALSE(f.hand.Is_Holding());

    // Taking from the hold works undocked and recalculates at once: cargo_space drops from the
    // cell's 2 to 0.
    result = Click_Position(TInventory_Button::Left, kHold + 4, false, f.t.ship, f.hand);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(f.hand.Held_Component(), cell);
    EXPECT_EQ(f.t.ship.tonnage.cargo_space, 0);  // recalculated

    // Put it back, then take the shield out at a spacedock.
    ASSERT_TRUE(Click_Position(TInventory_Button::Left, kHold, false, f.t.ship, f.hand).done);
    // Taking the ward out again leaves only the base shield value of 1.
    result = Click_Position(TInventory_Button::Left, 3, true, f.t.ship, f.hand);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(f.hand.Held_Component(), ward);
    EXPECT_EQ(f.t.ship.defence.shields_maximum[0], 1);
    // The refused click at 179 added nothing, so only the three successful moves appear.
    EXPECT_EQ(f.services.interface_sounds,
              (std::vector<std::string>{"Pick Up Item From Inventory", "Put Down Item In Inventory",
                                        "Pick Up Item From Inventory"}));
    // A click on an empty position with nothing in hand does nothing.
    f.hand.Clear();
    EXPECT_FALSE(Click_Position(TInventory_Button::Left, 4, true, f.t.ship, f.hand).done);
}

// The kit at slot 8 counts as fitted and cannot be used; the empty hold position kHold + 3 has
// nothing to use. The copy at kHold + 2 is used even when undocked.
TEST(InventoryFitting, TheRightButtonUsesHoldItemsButNeverAFittedPart) {
    Fitting f;
    TShip_Component kit = Component("Armor Patch Kit", "Cargo", 1, 1, {{E::Armor_Amount, 30}});
    const uint16_t fitted = f.t.Put(kit, 8);
    const uint16_t carried = f.t.Put(kit, kHold + 2);
    (void)fitted;
    EXPECT_FALSE(Click_Position(TInventory_Button::Right, 8, true, f.t.ship, f.hand).done);
    EXPECT_FALSE(Click_Position(TInventory_Button::Right, kHold + 3, true, f.t.ship, f.hand).done);
    EXPECT_TRUE(Click_Position(TInventory_Button::Right, kHold + 2, false, f.t.ship, f.hand).done);
    // services.used records each (index, position) that was passed to the use service. It has one
    // pair, so the refused clicks never reached it.
    EXPECT_EQ(f.services.used, (std::vector<std::pair<uint16_t, int32_t>>{{carried, kHold + 2}}));
    // When the service reports failure, the click reports not done.
    f.services.use_works = false;
    EXPECT_FALSE(Click_Position(TInventory_Button::Right, kHold + 2, false, f.t.ship, f.hand).done);
}

// The hand still names an index whose instance is gone. Put_Down drops that stale index instead of
// making an entry for it.
TEST(InventoryFitting, AHandNamingAnInstanceThatIsGoneIsEmptiedNotPlaced) {
    Fitting f;
    const uint16_t index = f.Hold(kWard);
    f.t.registry.Remove_Component(index);
    EXPECT_FALSE(Put_Down(kHold, f.t.ship, true, f.hand).done);
    EXPECT_FALSE(f.hand.Is_Holding());
    EXPECT_EQ(f.t.ship.Inventory().Entry_Count(), 0);
}

// The pod goes radius units behind the ship along its heading: with the nose toward -x, x is 100 +
// 4 = 104 and y stays at 200.
TEST(InventoryFitting, DroppingIntoSpacePutsAPodOneRadiusBehindTheShip) {
    Fitting f;
    f.t.ship.Set_Position(100, 200, 0);
    f.t.ship.Set_Radius(4);
    f.t.ship.flight.heading = 3.14159265358979323846 / 2;  // nose toward -x, so behind is +x
    EXPECT_FALSE(Drop_In_Space(&f.t.ship, f.hand));        // nothing held
    const uint16_t held = f.Hold(kWard);
    // Without a ship there is nowhere to drop, and the hand keeps the item.
    EXPECT_FALSE(Drop_In_Space(nullptr, f.hand));
    EXPECT_EQ(f.hand.Held_Component(), held);

    f.services.spawn_works = false;  // no "Cargo" preset: the item stays in hand
    EXPECT_FALSE(Drop_In_Space(&f.t.ship, f.hand));
    EXPECT_EQ(f.hand.Held_Component(), held);

    f.services.spawn_works = true;
    EXPECT_TRUE(Drop_In_Space(&f.t.ship, f.hand));
    EXPECT_FALSE(f.hand.Is_Holding());
    ASSERT_EQ(f.services.spawned.size(), 1u);
    EXPECT_EQ(f.services.spawned[0].first, held);
    EXPECT_NEAR(f.services.spawned[0].second.x, 104.0, 1e-4);
    EXPECT_NEAR(f.services.spawned[0].second.y, 200.0, 1e-4);
    // The only recorded call is the sound, and it comes only from the drop that worked.
    EXPECT_EQ(f.services.calls, std::vector<std::string>{"play Put Down Item In Space"});
}

TEST(InventoryFitting, BeforeASaveTheHeldItemGoesIntoTheHoldUnlessItIsFull) {
    Fitting f;
    const uint16_t held = f.Hold(kWard);
    // The first stow takes the first free hold position, kHold.
    EXPECT_TRUE(Stow_Held_Item(f.hand, &f.t.ship));
    EXPECT_FALSE(f.hand.Is_Holding());
    EXPECT_EQ(f.t.ship.Inventory().Component_Index_At_Position(kHold), held);

    // Crates fill kHold + 1 to kLast. With the ward at kHold, all 108 hold positions are taken.
    for (int32_t p = kHold + 1; p <= kLast; ++p) {
        f.t.Put(Component("Crate", "Cargo", 1, 1), p);
    }
    EXPECT_EQ(f.t.ship.Free_Cargo_Positions(), 0);
    const uint16_t second = f.Hold(kWard);
    EXPECT_FALSE(Stow_Held_Item(f.hand, &f.t.ship));
    EXPECT_EQ(f.hand.Held_Component(), second);  // kept in hand; the save goes on without it
    EXPECT_FALSE(Stow_Held_Item(f.hand, nullptr));
}

TEST(InventoryFitting, TheHandHoldsOneItemAtATime) {
    THeld_Item hand;
    // Index 0 names no item and is refused. Once 40000 is held, a second Hold_Item is refused and
    // the hand keeps 40000.
    EXPECT_FALSE(hand.Hold_Item(0));
    EXPECT_TRUE(hand.Hold_Item(40000));
    EXPECT_FALSE(hand.Hold_Item(7));
    // Take_Held_Item returns the index and empties the hand, so the next take gives 0.
    EXPECT_EQ(hand.Take_Held_Item(), 40000);
    EXPECT_EQ(hand.Take_Held_Item(), 0);
}

TEST(ShipHold, AddToCargoFillsTheFirstFreeHoldPositionAndRefusesWhenFull) {
    Test_Ship t;
    const TShip_Component crate = Component("Crate", "Cargo", 3, 1);
    const uint16_t first = t.registry.Add_Component(crate);
    t.ship.Inventory().Add_Entry(first, kHold, 0, 0, 0, 0);
    // 108 hold positions less the one taken at kHold leaves 107.
    EXPECT_EQ(t.ship.Free_Cargo_Positions(), 107);
    const uint16_t second = t.registry.Add_Component(crate);
    // The second crate goes to the first free hold position after kHold. Two crates of 3 give a
    // cargo_space of 6.
    EXPECT_TRUE(t.ship.Add_To_Cargo(second));
    EXPECT_EQ(t.ship.Inventory().Entry_Position(2), kHold + 1);
    EXPECT_EQ(t.ship.tonnage.cargo_space, 6);
    // Index 0 and an index with no instance are refused.
    EXPECT_FALSE(t.ship.Add_To_Cargo(0));
    EXPECT_FALSE(t.ship.Add_To_Cargo(999));
    EXPECT_FALSE(t.ship.Add_To_Cargo(second));  // already aboard: never copied
    while (t.ship.Free_Cargo_Positions() > 0) {
        ASSERT_TRUE(t.ship.Add_To_Cargo(t.registry.Add_Component(crate)));
    }
    // With every hold position full, the next Add_To_Cargo is refused and the entry count stays
    // the same.
    const int32_t entries = t.ship.Inventory().Entry_Count();
    EXPECT_FALSE(t.ship.Add_To_Cargo(t.registry.Add_Component(crate)));
    EXPECT_EQ(t.ship.Inventory().Entry_Count(), entries);
}

TEST(ShipHold, UsableItemsAreTheHoldsKitsMinesWhenTheShipLaysThemAndFightersWhileThereIsRoom) {
    Test_Ship t;
    TShip_Component mine = Component("Contact Mine", "Cargo", 1, 1);
    mine.weapon_type = TWeapon_Type::Mine;
    const TShip_Component wing = Component("Kestrel Wing", "Cargo", 5, 5, {{E::Is_Unit, 1}});
    const uint16_t kit = t.Put(Component("Energy Core", "Cargo", 1, 1, {{E::Energy_Amount, 80}}), kHold);
    const uint16_t mine_index = t.Put(mine, kHold + 1);
    const uint16_t wing_index = t.Put(wing, kHold + 2);
    t.Put(Component("Ore", "Cargo", 1, 1), kHold + 3);
    t.Put(Component("Energy Core", "Inner Hull", 1, 1, {{E::Energy_Amount, 80}}), 8);  // fitted
    t.ship.Recalculate();

    std::vector<uint16_t> indices;
    std::vector<int32_t> positions;
    // Without a mine layer or fighter bay, only the hold's energy kit counts. The plain ore and
    // the fitted copy at slot 8 never do.
    t.ship.Usable_Items(indices, positions);
    EXPECT_EQ(indices, std::vector<uint16_t>{kit});
    EXPECT_EQ(positions, std::vector<int32_t>{kHold});

    t.ship.Inventory().Remove_At_Position(8);
    // A rack that lays mines and launches fighters makes the mine and the wing usable too, listed
    // in hold order. Usable_Items replaces the vectors' contents on each call.
    t.Put(Component("Rack", "Inner Hull", 1, 1, {{E::Lays_Mines, 1}, {E::Launches_Recovers_Fighters, 1}}), 8);
    t.ship.Recalculate();
    t.ship.Usable_Items(indices, positions);
    EXPECT_EQ(indices, (std::vector<uint16_t>{kit, mine_index, wing_index}));

    // One fighter out fills the capacity of 1, so the wing drops off while the mine stays.
    t.ship.craft.fighters_out = {77};  // capacity 1 is used
    t.ship.Usable_Items(indices, positions);
    EXPECT_EQ(indices, (std::vector<uint16_t>{kit, mine_index}));
}

TEST(ShipHold, StoryItemsByEventIdIgnoreIdZero) {
    Test_Ship t;
    TShip_Component dispatch = Component("Dispatch", "Cargo", 1, 1);
    dispatch.event_id = 60002;
    t.Put(Component("Plate", "Armor", 5, 5), 1);
    const uint16_t dispatch_index = t.Put(dispatch, kHold);
    t.ship.Recalculate();
    // Event id 0 means no story item: the query is false and the removal leaves both entries.
    EXPECT_FALSE(t.ship.Has_Items_With_Event_Id(0, 1));
    t.ship.Remove_Items_With_Event_Id(0);
    EXPECT_EQ(t.ship.Inventory().Entry_Count(), 2);
    EXPECT_TRUE(t.ship.Has_Items_With_Event_Id(60002, 1));
    // Removing through the ship also recalculates, so the dispatch's 1 leaves cargo_space at 0.
    t.ship.Remove_Items_With_Event_Id(60002);
    EXPECT_EQ(t.ship.Inventory().Entry_Count(), 1);
    EXPECT_EQ(t.ship.tonnage.cargo_space, 0);
    // The story took the item out of the game: its registry instance is freed.
    EXPECT_EQ(t.registry.Get_Component(dispatch_index), nullptr);
}

}  // namespace
