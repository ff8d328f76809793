/*
 * Checks Player_Status_Line, which turns an object list and a player's ship id into one line of
 * text. Each row of kStatus gets a fresh Player_System. The row's setup may change the ship or the
 * list, and it returns the id to report on. The test then compares the line with the row's
 * expected text. A separate test covers a missing object list.
 */
#include "engine/Player_Status.h"

#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A rock, for a player's ship id that now names something else.
class Rock final : public TSpace_Object {
public:
    // Reports the asteroid kind and type, so an id that resolves to this object names something
    // that is not a ship.
    uint8_t Get_Kind() const override { return kKind_Asteroid; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Asteroid; }
};

// A system called "Verrin Reach" whose player's ship has a hull of 105 and four shields of 10.
struct Player_System {
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip* ship = nullptr;
    uint16_t ship_id = 0;

    Player_System() {
        list.Setup_Map(1000, 1000);
        list.Set_Map_Name("Verrin Reach");
        auto made = std::make_unique<TShip>(registry);
        made->defence.internal_maximum = 105;
        made->defence.internal = 105;
        made->defence.shields_maximum = {10, 10, 10, 10};
        made->defence.shields = {10, 10, 10, 10};
        // The raw pointer is taken before the move, since made is empty afterwards. From Add on
        // the list owns the ship, and ship_id is the id Add handed back.
        ship = made.get();
        ship_id = list.Add(std::move(made));
    }
};

struct StatusCase {
    const char* name;
    std::function<uint16_t(Player_System&)> setup;  // gives the player's ship id to report on
    const char* want;
    // GoogleTest calls this to print a parameter, so failures show the row's name rather than the
    // struct's bytes.
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

const StatusCase kStatus[] = {
    {"a whole ship", [](Player_System& s) { return s.ship_id; },
     "player: alive hull=105/105 shields=40/40 map=Verrin Reach"},
    {"hull and shields to the nearest point, the four shields added up",
     [](Player_System& s) {
         // Worked: a hull of 56.6 shows as 57, and the shields 0 + 2.4 + 10 + 0.2 = 12.6 show as
         // 13 of 40.
         s.ship->defence.internal = 56.6;
         s.ship->defence.shields = {0, 2.4, 10, 0.2};
         return s.ship_id;
     },
     "player: alive hull=57/105 shields=13/40 map=Verrin Reach"},
    {"a dying ship is destroyed",
     [](Player_System& s) {
         // Only the dying flag changes. Hull and shields stay full, yet the line reports
         // destroyed.
         s.ship->destruction.dying = true;
         return s.ship_id;
     },
     "player: destroyed map=Verrin Reach"},
    {"a ship gone from the list is destroyed",
     [](Player_System& s) {
         // Kill followed by Purge takes the ship out of the list, so the old id no longer finds
         // it.
         s.list.Kill(s.ship_id);
         s.list.Purge();
         return s.ship_id;
     },
     "player: destroyed map=Verrin Reach"},
    {"an id that names a rock now is destroyed",
     [](Player_System& s) {
         // The rock's own id is returned while the ship stays whole, so the destroyed line comes
         // from the id naming a non-ship.
         auto rock = std::make_unique<Rock>();
         return s.list.Add(std::move(rock));
     },
     "player: destroyed map=Verrin Reach"},
    {"no player's ship is none", [](Player_System&) { return uint16_t{0}; }, "player: none"},
};

class PlayerStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PlayerStatus, SaysWhatBecameOfThePlayer) {
    const StatusCase& c = GetParam();
    // A new system for each row keeps one row's changes out of the next.
    Player_System system;
    const uint16_t id = c.setup(system);
    EXPECT_EQ(Player_Status_Line(&system.list, id), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Headless, PlayerStatus, ::testing::ValuesIn(kStatus), Row_Name());

TEST(PlayerStatus, WithoutAnObjectListThereIsNoPlayer) {
    // A null list gives none even for a nonzero id such as 5.
    EXPECT_EQ(Player_Status_Line(nullptr, 5), "player: none");
}

}  // namespace
