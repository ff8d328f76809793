/*
 * Exercises the ship weapons control on ships placed in a 1000 by 1000 test system. The tests
 * cover firing arcs, whether a weapon may fire, beam hit chances, hostility, target choice, bank
 * fire, autofire, hold items, mines, and launching and recovering fighters. Each test builds a
 * Battle, whose constructor wires a recording launcher, rules, captain, speech log, sound log and
 * spawner into the services that every added ship receives. Calls into the weapons therefore leave
 * traces that the test then checks. Where the weapons draw random numbers, a test seeds the global
 * generator and a second generator with the same seed, replays the same draws, and expects the
 * outcome those draws give.
 */
#include "ShipTestKit.h"
#include "foundation/Struct_Helpers.h"
#include "platform/Random.h"
#include "ships/Ship_Weapons_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using ship_test::Component;
using ship_test::Test_Slots;

// Headings are in radians, so a heading of kPi / 2 in the arc table is a quarter turn.
constexpr double kPi = 3.14159265358979323846;

// Every shot and mine the ships hand over; no projectile objects are made.
struct Recording_Launcher final : IProjectile_Launcher {
    // Every shot is stored, even when works is false, so a test can see an attempt that produced
    // no projectile.
    std::vector<TProjectile_Launch> shots;
    std::vector<uint16_t> mines;
    bool works = true;
    // The shot is pushed before works is checked. The result is a nonzero id counting up from
    // 40001, or 0 to stand for a failed launch.
    uint16_t Launch(TShip&, const TProjectile_Launch& shot) override {
        shots.push_back(shot);
        return works ? static_cast<uint16_t>(40000 + shots.size()) : 0;
    }
    // A failed lay records nothing and returns 0. The mine tests rely on this when they check that
    // the mine stays in the hold.
    uint16_t Lay_Mine(TShip&, uint16_t component_index) override {
        if (!works) {
            return 0;
        }
        mines.push_back(component_index);
        return static_cast<uint16_t>(45000 + mines.size());
    }
};

// Alliances set pair by pair (row = the asking race), offsets by object type.
struct Test_Rules final : ICampaign_Rules {
    // The arrays are 21 wide so that race numbers 0 to 20 index them directly. Battle sets only
    // each race's entry for itself; any other pair stays false until a test sets it.
    std::array<std::array<bool, 21>, 21> allied{};
    double scaling = 1.0;
    std::array<int32_t, 20> attack_offset{};
    std::array<int32_t, 20> defense_offset{};
    // Any race number above 20 on either side is never allied, whatever the table holds.
    bool Races_Allied(uint16_t row, uint16_t column) const override {
        return row <= 20 && column <= 20 && allied[row][column];
    }
    double Weapon_Scaling_Factor() const override { return scaling; }
    // The array is indexed by the numeric value of the object type. Tests set only the Ship and
    // Torpedo entries; every other type gets 0.
    int32_t Attack_Offset(TSpace_Object_Type type) const override {
        return attack_offset[static_cast<size_t>(type)];
    }
    int32_t Defense_Offset(TSpace_Object_Type type) const override {
        return defense_offset[static_cast<size_t>(type)];
    }
};

// Supplies the captain's level, which is used for the player's beam chance, and a hostility value
// for each race.
struct Test_Captain final : NullCaptain {
    int32_t level = 1;
    std::array<double, 21> hostility{};
    int32_t Level() const override { return level; }
    // Races above 20 read as hostility 0. A nonzero value for the player's race turns that race's
    // ships on the player in the hostility tests.
    double Race_Hostility(uint16_t race) const override { return race <= 20 ? hostility[race] : 0; }
};

struct Speech_Log final : IShip_Speech {
    std::vector<std::pair<int32_t, uint16_t>> events;
    void Check_Speech(TShip&, int32_t) override {}
    // Events are kept in arrival order as (event code, object id) pairs, so tests can compare the
    // whole sequence.
    void Speech_Event(TShip&, int32_t event, uint16_t about) override { events.push_back({event, about}); }
};

struct Sound_Log final : TNull_Sound {
    std::vector<std::string> played;
    // The "ui " and "3d " prefixes let expectations tell interface sounds from positional sounds.
    void Play_Interface_Sound(std::string_view name) override { played.push_back("ui " + std::string(name)); }
    // Returns 1 as a sound handle; move and stop requests are ignored.
    int32_t Play_3D_Sound(std::string_view name, const TVector&, bool) override {
        played.push_back("3d " + std::string(name));
        return 1;
    }
    void Move_3D_Sound(int32_t, const TVector&) override {}
    void Stop_Sound(int32_t) override {}
};

// A torpedo in flight as the weapons see it: kind 5, aimed at an object.
class Fake_Torpedo final : public TSpace_Object {
public:
    // The target id is what autofire compares with its own ship's id when deciding whether a
    // torpedo threatens it.
    explicit Fake_Torpedo(uint16_t target) : target_(target) {}
    uint8_t Get_Kind() const override { return kKind_Torpedo; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Torpedo; }
    uint16_t Get_Target_Id() const override { return target_; }

private:
    uint16_t target_;
};

// A non-ship object placed near a hunter, which target choice is expected to pass over.
class Fake_Planet final : public TSpace_Object {
public:
    uint8_t Get_Kind() const override { return kKind_Planet; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Planet; }
};

// Declared early because Test_Spawner keeps a Battle pointer and its Spawn_Fighter body, defined
// after Battle, calls Add_Ship.
struct Battle;

// Makes fighters as computer ships of the carrier's list, as the campaign would.
struct Test_Spawner final : IFighter_Spawner {
    // Set by the Battle constructor. Spawn_Fighter dereferences it, so a spawner only works inside
    // a constructed Battle.
    Battle* battle = nullptr;
    bool works = true;
    struct Call {
        std::string class_name;
        std::string name;
        uint16_t race;
        uint16_t level;
    };
    // Every request is logged before the works check, so a failed spawn still shows its class
    // name, name, race and level.
    std::vector<Call> calls;
    uint16_t Spawn_Fighter(TShip& carrier, std::string_view class_name, const std::string& name,
                           uint16_t race, uint16_t level, const TVector& position) override;
};

// A 1000 x 1000 system, its ships lent the real weapons and recording services around them.
struct Battle {
    // One component registry is shared by every ship of the battle. Put adds components here, and
    // the tests expect a used item to leave it.
    TShip_Component_List registry;
    TSpace_Object_List list;
    DebugSwitches debug;
    TShip_Weapons_Control weapons;
    Recording_Launcher launcher;
    Test_Rules rules;
    Test_Captain captain;
    Speech_Log speech;
    Sound_Log sound;
    Test_Spawner spawner;
    // Services start with null implementations; the constructor then replaces the members the
    // weapons use.
    TShip_Services services = Ship_Services_With_Nulls();

    // The services and the spawner keep addresses of this Battle's members. A Battle must
    // therefore stay where it was constructed, and must not be copied or moved.
    Battle() {
        list.Setup_Map(1000, 1000);
        list.Set_Debug_Switches(&debug);
        // Races 1 to 20 are each allied with themselves; races 0 and 21 are left out on purpose,
        // for the out-of-range test.
        for (uint16_t race = 1; race <= 20; ++race) {
            rules.allied[race][race] = true;
        }
        spawner.battle = this;
        services.weapons = &weapons;
        services.projectiles = &launcher;
        services.campaign = &rules;
        services.captain = &captain;
        services.speech = &speech;
        services.sound = &sound;
        services.fighters = &spawner;
    }

    // A computer ship of race 1 with the nine-slot test layout (its weapon slot uses firing point
    // 1) at a point, facing a heading.
    TShip* Add_Ship(float x, float y, double heading = 0.0, uint16_t race = 1, bool computer = true) {
        // The ship is built on the shared registry and given the battle's services before it joins
        // the list.
        auto owned = std::make_unique<TShip>(registry);
        owned->Set_Services(services);
        owned->slots = Test_Slots();
        owned->Set_Position(x, y, 0);
        owned->Set_Radius(5);
        owned->flight.heading = heading;
        owned->identity.race_index = race;
        owned->identity.computer_controlled = computer;
        owned->identity.level = 1;
        TShip* ship = owned.get();
        // The list takes ownership. The returned raw pointer stays usable for as long as the
        // Battle holds the list.
        list.Add(std::move(owned));
        // The ship's frame is prepared once placed. Tests that add a firing point afterwards call
        // Prepare_Frame again before using it.
        ship->Prepare_Frame();
        return ship;
    }

    uint16_t Put(TShip& ship, const TShip_Component& component, int32_t position, uint16_t bank = 0) {
        // Registers a copy of the component, then files it in the ship's inventory at the position
        // and bank given. The section and facing come from the slot at that position, or 0 for
        // positions with no slot, such as the hold.
        const uint16_t index = registry.Add_Component(component);
        const TShip_Slot* slot = ship.Slot(position);
        ship.Inventory().Add_Entry(index, static_cast<uint16_t>(position), slot ? slot->ship_section : 0,
                                   slot ? slot->ship_side_facing : 0, 0.0, bank);
        // Recalculate lets capabilities such as lays_mines or fighter_capacity follow from the
        // fitted components before the test asserts on them.
        ship.Recalculate();
        return index;
    }
};

uint16_t Test_Spawner::Spawn_Fighter(TShip& carrier, std::string_view class_name, const std::string& name,
                                     uint16_t race, uint16_t level, const TVector& position) {
    // The call is logged before the works check, so a failed spawn is still visible to the test.
    calls.push_back({std::string(class_name), name, race, level});
    if (!works) {
        return 0;
    }
    // The fighter joins as a computer ship of the requested race at the spawn position; it is then
    // retyped as a fighter and given the name and level. Its id is returned, or 0 when spawning
    // fails.
    TShip* fighter = battle->Add_Ship(position.x, position.y, 0.0, race);
    fighter->identity.vehicle_type = TSpace_Object_Type::Fighter;
    fighter->identity.ship_name = name;
    fighter->identity.level = level;
    (void)carrier;
    return fighter->Get_Id();
}

// The inventory position of the test layout's light weapon slot, and the first hold position.
constexpr int32_t kWeapon_Slot = 7;
// Hold positions run from kHold upward; the tests also use kHold + 1 to kHold + 3.
constexpr int32_t kHold = 10;

// A weapon of a type: damage 10 at point blank, less 1 per 10 units, range 100, reload 1000 ms,
// aimed at ships, bases, fighters and satellites.
TShip_Component Gun(TWeapon_Type type = TWeapon_Type::Bolt) {
    // Damage falls by damage_decrease_per_10 for each 10 units of range. At 90 units, 10 - 9
    // leaves 1, which the fire table still expects to count as a hit.
    TShip_Component c = Component("Gun", "Weapon (Light)", 8, 10);
    c.weapon_type = type;
    c.damage_at_level = 10;
    c.damage_decrease_per_10 = 1;
    c.maximum_range = 100;
    c.reload_time = 1000;
    c.display_effect = "Test Bolt";
    for (TSpace_Object_Type t : {TSpace_Object_Type::Ship, TSpace_Object_Type::Base,
                                 TSpace_Object_Type::Fighter, TSpace_Object_Type::Satellite}) {
        // weapon_targets is indexed by object type minus 1, so object types start at 1.
        c.weapon_targets[static_cast<size_t>(t) - 1] = true;
    }
    return c;
}

// --- Firing arcs ---

struct Arc_Case {
    const char* name;
    double heading;  // of the shooter, radians
    uint16_t start;  // arc, tenths of a degree
    uint16_t end;
    float fx;      // firing point in model space
    float dx, dy;  // target relative to the shooter's centre
    uint16_t firing_point;
    bool inside;
    friend void PrintTo(const Arc_Case& c, std::ostream* os) { *os << c.name; }
};

// Arcs run clockwise in tenths of a degree from the nose, and 3150 to 450 wraps through 0. For
// example, (50, 50) lies at 45 degrees, on the edge, while (52, 50) lies at about 46.1 degrees,
// outside. In the firing point rows, a point at x = 40 sees (40, 20) as dead ahead (0, 20); a
// point at x = -40 sees it as (80, 20), about 76 degrees, outside. At heading kPi / 2, the row
// expectations put the nose along -x.
const Arc_Case kArcs[] = {
    {"dead ahead in a 90 degree front arc", 0, 3150, 450, 0, 0, 50, 1, true},
    {"abeam to the right is outside it", 0, 3150, 450, 0, 50, 0, 1, false},
    {"45 degrees right is on its edge", 0, 3150, 450, 0, 50, 50, 1, true},
    {"45 degrees left is on its other edge", 0, 3150, 450, 0, -50, 50, 1, true},
    {"just past the right edge is outside", 0, 3150, 450, 0, 52, 50, 1, false},
    {"behind is outside", 0, 3150, 450, 0, 0, -50, 1, false},
    {"a rear arc takes what is behind", 0, 1350, 2250, 0, 0, -50, 1, true},
    {"a rear arc ignores what is ahead", 0, 1350, 2250, 0, 0, 50, 1, false},
    {"a right arc runs clockwise from the nose", 0, 0, 900, 0, 50, 0, 1, true},
    {"a right arc ignores the left", 0, 0, 900, 0, -50, 0, 1, false},
    {"the arc turns with the ship", kPi / 2, 3150, 450, 0, -50, 0, 1, true},
    {"the old nose direction is abeam after a turn", kPi / 2, 3150, 450, 0, 0, 50, 1, false},
    {"a full arc takes abeam", 0, 0, 3600, 0, 50, 0, 1, true},
    {"a full arc takes behind", 0, 0, 3600, 0, 0, -50, 1, true},
    {"firing point 0 has no arc: astern is outside", 0, 3150, 450, 0, 0, -50, 0, false},
    {"firing point 0 has no arc: dead ahead is outside", 0, 3150, 450, 0, 0, 50, 0, false},
    {"a firing point the model lacks covers nothing", 0, 0, 3600, 0, 0, 50, 2, false},
    {"the arc is measured from the firing point", 0, 3150, 450, 40, 40, 20, 1, true},
    {"the arc is not measured from the centre", 0, 3150, 450, -40, 40, 20, 1, false},
};

class In_Arc_Table : public ::testing::TestWithParam<Arc_Case> {};

TEST_P(In_Arc_Table, TargetsInsideTheFiringPointsArc) {
    const Arc_Case& c = GetParam();
    Battle b;
    TShip* shooter = b.Add_Ship(500, 500, c.heading);
    // The first firing point added gets index 1, which is why the rows use 1. Index 0 has no arc,
    // and index 2 names a point the model does not have.
    shooter->Add_Firing_Point(TVector{c.fx, 0, 0}, c.start, c.end);
    shooter->Prepare_Frame();
    TShip* target = b.Add_Ship(500 + c.dx, 500 + c.dy);
    EXPECT_EQ(b.weapons.In_Arc(*shooter, target->Get_Id(), c.firing_point), c.inside) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Weapons, In_Arc_Table, ::testing::ValuesIn(kArcs), Row_Name());

// 999 is an id that no object in the battle carries.
TEST(ShipWeapons, NoTargetIsInNoArc) {
    Battle b;
    TShip* shooter = b.Add_Ship(500, 500);
    EXPECT_FALSE(b.weapons.In_Arc(*shooter, 999, 0));
}

// --- Can the weapon fire ---

struct Fire_Case {
    const char* name;
    float distance;  // straight ahead unless abeam
    bool abeam;
    double reload;
    TWeapon_Type weapon;
    TSpace_Object_Type target_type;
    bool dying;
    bool can_fire;
    friend void PrintTo(const Fire_Case& c, std::ostream* os) { *os << c.name; }
};

// Ranges are measured straight ahead along +y. Rows at 90 and 95 bracket the point where the range
// falloff leaves no damage, while the maximum range of 100 is still not reached.
const Fire_Case kFires[] = {
    {"a ready bolt at a ship ahead in range", 50, false, 0, TWeapon_Type::Bolt, TSpace_Object_Type::Ship,
     false, true},
    {"half a millisecond of reload left", 50, false, 0.5, TWeapon_Type::Bolt, TSpace_Object_Type::Ship, false,
     false},
    {"beyond the maximum range", 150, false, 0, TWeapon_Type::Bolt, TSpace_Object_Type::Ship, false, false},
    {"in range but the damage has fallen to 0", 95, false, 0, TWeapon_Type::Bolt, TSpace_Object_Type::Ship,
     false, false},
    {"damage 1 left at 90", 90, false, 0, TWeapon_Type::Bolt, TSpace_Object_Type::Ship, false, true},
    {"out of the arc", 50, true, 0, TWeapon_Type::Bolt, TSpace_Object_Type::Ship, false, false},
    {"a type the weapon may not aim at", 50, false, 0, TWeapon_Type::Bolt, TSpace_Object_Type::Mine, false,
     false},
    {"a dying target", 50, false, 0, TWeapon_Type::Bolt, TSpace_Object_Type::Ship, true, false},
    {"a beam", 50, false, 0, TWeapon_Type::Beam, TSpace_Object_Type::Ship, false, true},
    {"a torpedo", 50, false, 0, TWeapon_Type::Torpedo, TSpace_Object_Type::Base, false, true},
    {"a mine is laid, never fired", 50, false, 0, TWeapon_Type::Mine, TSpace_Object_Type::Ship, false, false},
};

class Can_Fire_Table : public ::testing::TestWithParam<Fire_Case> {};

TEST_P(Can_Fire_Table, ReadyWeaponsFireAtLivingShipsInRangeAndArc) {
    const Fire_Case& c = GetParam();
    Battle b;
    TShip* shooter = b.Add_Ship(500, 500);
    shooter->Add_Firing_Point(TVector{}, 3150, 450);
    // An abeam target sits at +x, which is outside the 315 to 45 degree front arc; otherwise it
    // sits ahead at +y.
    TShip* target = c.abeam ? b.Add_Ship(500 + c.distance, 500) : b.Add_Ship(500, 500 + c.distance);
    target->identity.vehicle_type = c.target_type;
    target->destruction.dying = c.dying;
    // The gun is the ship's first inventory entry and sits in bank 1; the later Entry(1) and
    // Set_Entry_Reload(1, ...) calls refer to it.
    const uint16_t gun = b.Put(*shooter, Gun(c.weapon), kWeapon_Slot, 1);
    // Any reload above 0, even half a millisecond, blocks firing.
    shooter->Inventory().Set_Entry_Reload(1, c.reload);
    const TInventory_Entry& entry = *shooter->Inventory().Entry(1);
    EXPECT_EQ(b.weapons.Can_Fire_At(*shooter, *b.registry.Get_Component(gun), entry, target->Get_Id()),
              c.can_fire)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Weapons, Can_Fire_Table, ::testing::ValuesIn(kFires), Row_Name());

// Adding Torpedo to weapon_targets is not enough: bank fire at a torpedo is refused even inside a
// full arc.
TEST(ShipWeapons, OnlyShipsAreFiredAtByBanks) {
    Battle b;
    TShip* shooter = b.Add_Ship(500, 500);
    shooter->Add_Firing_Point(TVector{}, 0, 3600);
    auto torpedo = std::make_unique<Fake_Torpedo>(shooter->Get_Id());
    torpedo->Set_Position(500, 530, 0);
    const uint16_t torpedo_id = b.list.Add(std::move(torpedo));
    TShip_Component gun = Gun();
    gun.weapon_targets[static_cast<size_t>(TSpace_Object_Type::Torpedo) - 1] = true;
    const uint16_t index = b.Put(*shooter, gun, kWeapon_Slot, 1);
    EXPECT_FALSE(b.weapons.Can_Fire_At(*shooter, *b.registry.Get_Component(index),
                                       *shooter->Inventory().Entry(1), torpedo_id));
}

// --- Beam accuracy ---

struct Beam_Case {
    const char* name;
    int32_t attack;
    int32_t defense;
    float distance;
    uint16_t shooter_level;
    uint16_t target_level;
    int32_t chance;
    friend void PrintTo(const Beam_Case& c, std::ostream* os) { *os << c.name; }
};

// Expected chances are truncated, for example 33.3 gives 33, and are held between 5 and 95.
const Beam_Case kBeams[] = {
    // D = 0 + 50 - 30 = 20: 10 / 30 x 100 = 33.3.
    {"attack 10 against defense 0 at 100", 10, 0, 100, 1, 1, 33},
    // D = 3: A = 1 and D = 3 + 5 = 8: 1 / 9 x 100 = 11.1.
    {"a negative attack moves over to the defense", -5, 3, 60, 1, 1, 11},
    // D = 0 + 0 - 30 = -30: A = 10 + 30 = 40, D = 1: 40 / 41 x 100 = 97.5, limited.
    {"a negative defense moves over to the attack", 10, 0, 0, 1, 1, 95},
    // D = 1000: 1 / 1001 x 100 = 0.1, limited.
    {"never below 5", 1, 1000, 60, 1, 1, 5},
    // D = 30: 10 / 40 x 100 x 2 x 3 / 4 = 37.5.
    {"a higher level aims better", 10, 0, 120, 3, 1, 37},
    // 10 / 40 x 100 x 2 x 1 / 4 = 12.5.
    {"a lower level aims worse", 10, 0, 120, 1, 3, 12},
    // Both levels 0: the level factor is 1, not 0 / 0.
    {"two levels of 0 count as equal", 10, 0, 120, 0, 0, 25},
};

class Beam_Table : public ::testing::TestWithParam<Beam_Case> {};

TEST_P(Beam_Table, HitChanceFromRatingsDistanceAndLevels) {
    const Beam_Case& c = GetParam();
    Battle b;
    TShip* shooter = b.Add_Ship(500, 500);
    // The target sits straight ahead at the row's distance. Both ships start at level 1 before the
    // row's levels are applied.
    TShip* target = b.Add_Ship(500, 500 + c.distance);
    shooter->ratings.attack_rating = c.attack;
    target->ratings.defense_rating = c.defense;
    shooter->identity.level = c.shooter_level;
    target->identity.level = c.target_level;
    EXPECT_EQ(b.weapons.Beam_Hit_Chance(*shooter, target->Get_Id()), c.chance) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Weapons, Beam_Table, ::testing::ValuesIn(kBeams), Row_Name());

TEST(ShipWeapons, BeamChanceCountsReductionsOffsetsAndCraftBonuses) {
    Battle b;
    TShip* shooter = b.Add_Ship(500, 500);
    TShip* target = b.Add_Ship(500, 560);
    shooter->ratings.attack_rating = 20;
    shooter->ratings.reduce_target_defense = 4;
    target->ratings.reduce_target_attack = 5;
    target->ratings.defense_rating = 10;
    b.rules.attack_offset[static_cast<size_t>(TSpace_Object_Type::Ship)] = 3;
    b.rules.defense_offset[static_cast<size_t>(TSpace_Object_Type::Ship)] = 2;
    // A = 20 - 5 + 3 = 18, D = 10 - 4 + 2 + 30 - 30 = 8: 18 / 26 x 100 = 69.2.
    EXPECT_EQ(b.weapons.Beam_Hit_Chance(*shooter, target->Get_Id()), 69);

    // A fighter adds 3 per level; a fighter target adds the shooter's rating versus fighters.
    Battle f;
    TShip* fighter = f.Add_Ship(500, 500);
    fighter->identity.vehicle_type = TSpace_Object_Type::Fighter;
    fighter->identity.level = 2;
    // Position 8 is a fitted slot, so the sight component counts toward the fighter's rating. Its
    // 6.5 enters the attack as 6 in the sum below.
    f.Put(*fighter,
          Component("Fighter Sights", "Other", 1, 1, {{TEffect_Type::Attack_Rating_Versus_Fighters, 6.5}}),
          8);
    fighter->ratings.attack_rating = 4;
    TShip* enemy_fighter = f.Add_Ship(500, 620);
    enemy_fighter->identity.vehicle_type = TSpace_Object_Type::Fighter;
    enemy_fighter->identity.level = 2;
    // A = 4 + 6 + 6 = 16, D = 0 + 60 - 30 = 30: 16 / 46 x 100 = 34.8.
    EXPECT_EQ(f.weapons.Beam_Hit_Chance(*fighter, enemy_fighter->Get_Id()), 34);
}

TEST(ShipWeapons, BeamChanceOfThePlayerUsesTheCaptainsLevel) {
    Battle b;
    // A ship that is not computer controlled is the player. The captain's level 3 replaces the
    // ship's own level 1 in the level factor.
    TShip* player = b.Add_Ship(500, 500, 0, 1, false);
    TShip* target = b.Add_Ship(500, 620);
    player->ratings.attack_rating = 10;
    b.captain.level = 3;
    // 10 / 40 x 100 x 2 x 3 / 4 = 37.5.
    EXPECT_EQ(b.weapons.Beam_Hit_Chance(*player, target->Get_Id()), 37);
}

TEST(ShipWeapons, BeamChanceAtATorpedoTakesItAsAnEqualWithoutDefense) {
    Battle b;
    TShip* shooter = b.Add_Ship(500, 500);
    shooter->ratings.attack_rating = 10;
    shooter->identity.level = 4;
    // Both offsets are set to 50 only to show that a torpedo target ignores them; the expected
    // value is the same as with no offsets.
    b.rules.defense_offset[static_cast<size_t>(TSpace_Object_Type::Torpedo)] = 50;
    b.rules.attack_offset[static_cast<size_t>(TSpace_Object_Type::Ship)] = 50;
    auto torpedo = std::make_unique<Fake_Torpedo>(shooter->Get_Id());
    torpedo->Set_Position(500, 620, 0);
    const uint16_t id = b.list.Add(std::move(torpedo));
    // No offsets, D = 0 + 60 - 30 = 30, levels equal: 10 / 40 x 100 = 25.
    EXPECT_EQ(b.weapons.Beam_Hit_Chance(*shooter, id), 25);
    // An id that names no object gives a chance of 0.
    EXPECT_EQ(b.weapons.Beam_Hit_Chance(*shooter, 999), 0);
}

// --- Hostility ---

struct Hostility_World {
    Battle b;
    TShip* player;
    TShip* red;  // race 2, like another of race 2
    TShip* red2;
    TShip* blue;     // race 3
    TShip* kin;      // race 1, the player's race
    TShip* carrier;  // race 2, with two fighters out of race 3
    TShip* wing_a;
    TShip* wing_b;
    TShip* player_wing;  // the player's fighter, race 1

    // Every ship is created in a fresh Battle, so ids and alliances are the same for each table
    // row.
    Hostility_World() {
        player = b.Add_Ship(100, 100, 0, 1, false);
        red = b.Add_Ship(200, 100, 0, 2);
        red2 = b.Add_Ship(210, 100, 0, 2);
        blue = b.Add_Ship(300, 100, 0, 3);
        kin = b.Add_Ship(400, 100, 0, 1);
        carrier = b.Add_Ship(500, 100, 0, 2);
        wing_a = Fighter_Of(*carrier, 3);
        wing_b = Fighter_Of(*carrier, 3);
        player_wing = Fighter_Of(*player, 1);
        // 1 counts 2 as an ally; 2 does not return it.
        b.rules.allied[1][2] = true;
    }
    // The fighter is linked both ways: its carrier_id names the owner, and the owner lists it in
    // fighters_out. AStaleCarrierLinkIsNoLink shows that both links are needed.
    TShip* Fighter_Of(TShip& owner, uint16_t race) {
        TShip* f = b.Add_Ship(owner.Position().x, owner.Position().y + 20, 0, race);
        f->identity.vehicle_type = TSpace_Object_Type::Fighter;
        f->craft.is_launched_fighter = true;
        f->craft.carrier_id = owner.Get_Id();
        owner.craft.fighters_out.push_back(f->Get_Id());
        return f;
    }
};

struct Hostility_Case {
    const char* name;
    // These are pointers to members of Hostility_World, so a table row can name two ships of a
    // world that does not exist yet. The test applies them to its own fresh world.
    TShip* Hostility_World::*ship;
    TShip* Hostility_World::*other;
    bool hostile;
    friend void PrintTo(const Hostility_Case& c, std::ostream* os) { *os << c.name; }
};

// The first ship is the one asking. kin (race 1) sees red (race 2) as allied through allied[1][2],
// but red sees kin as hostile because allied[2][1] stays false. blue and wing_a are both race 3,
// so they are the same race. player_wing carries race 1 and so inherits the 1-to-2 alliance.
const Hostility_Case kHostility[] = {
    {"same race", &Hostility_World::red, &Hostility_World::red2, false},
    {"races not allied", &Hostility_World::red, &Hostility_World::blue, true},
    {"the row race counts 2 as an ally", &Hostility_World::kin, &Hostility_World::red, false},
    {"the column race does not count back", &Hostility_World::red, &Hostility_World::kin, true},
    {"a fighter spares its carrier", &Hostility_World::wing_a, &Hostility_World::carrier, false},
    {"fighters of one carrier spare each other", &Hostility_World::wing_a, &Hostility_World::wing_b, false},
    {"a carrier spares its fighters", &Hostility_World::carrier, &Hostility_World::wing_a, false},
    {"a fighter is judged by its own race", &Hostility_World::blue, &Hostility_World::wing_a, false},
    {"the player's fighter fights for the player's race", &Hostility_World::player_wing,
     &Hostility_World::red, false},
    {"the player's fighter fights the player's enemies", &Hostility_World::player_wing,
     &Hostility_World::blue, true},
    {"an ally of the player spares the player", &Hostility_World::kin, &Hostility_World::player, false},
    {"an enemy of the player fights the player", &Hostility_World::blue, &Hostility_World::player, true},
    {"an enemy of the player fights the player's fighter", &Hostility_World::red,
     &Hostility_World::player_wing, true},
    {"a ship never fights itself", &Hostility_World::red, &Hostility_World::red, false},
};

class Hostility_Table : public ::testing::TestWithParam<Hostility_Case> {};

TEST_P(Hostility_Table, FirstMatchingRuleDecides) {
    const Hostility_Case& c = GetParam();
    Hostility_World w;
    // The call applies each member pointer to this world w to get the two ships.
    EXPECT_EQ(w.b.weapons.Is_Hostile(*(w.*c.ship), *(w.*c.other)), c.hostile) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Weapons, Hostility_Table, ::testing::ValuesIn(kHostility), Row_Name());

TEST(ShipWeapons, CaptainsHostilityAndIllegalCargoTurnAlliesOnThePlayer) {
    Hostility_World w;
    ASSERT_FALSE(w.b.weapons.Is_Hostile(*w.kin, *w.player));
    // Any nonzero hostility toward race 1 is enough for kin to attack the player and the player's
    // fighter.
    w.b.captain.hostility[1] = 0.5;
    EXPECT_TRUE(w.b.weapons.Is_Hostile(*w.kin, *w.player));
    EXPECT_TRUE(w.b.weapons.Is_Hostile(*w.kin, *w.player_wing));
    EXPECT_FALSE(w.b.weapons.Is_Hostile(*w.kin, *w.red));  // only the player is hunted for it
    w.b.captain.hostility[1] = 0;
    // Illegal cargo alone, with hostility back at 0, also turns kin on the player.
    w.player->capabilities.carries_illegal_cargo = true;
    EXPECT_TRUE(w.b.weapons.Is_Hostile(*w.kin, *w.player));
    EXPECT_TRUE(w.b.weapons.Is_Hostile(*w.kin, *w.player_wing));
}

TEST(ShipWeapons, AStaleCarrierLinkIsNoLink) {
    Hostility_World w;
    // The carrier no longer lists the fighter (its id may belong to another ship by now): the
    // fighter counts as an ordinary ship of its race.
    w.carrier->craft.fighters_out.clear();
    // With the carrier's list cleared, wing_a (race 3) and carrier (race 2) are judged by race
    // alone, and 3 and 2 are not allied.
    EXPECT_TRUE(w.b.weapons.Is_Hostile(*w.wing_a, *w.carrier));
    EXPECT_TRUE(w.b.weapons.Is_Hostile(*w.carrier, *w.wing_a));
    EXPECT_EQ(Carrier_Of(*w.wing_a), nullptr);
}

TEST(ShipWeapons, ARaceOutsideOneToTwentyIsAlliedWithNothing) {
    Battle b;
    TShip* stray = b.Add_Ship(100, 100, 0, 0);
    TShip* other = b.Add_Ship(150, 100, 0, 0);
    TShip* far_race = b.Add_Ship(200, 100, 0, 21);
    // Races 0 and 21 are hostile even to their own race and to each other.
    b.rules.allied[0][0] = true;  // whatever the table says
    EXPECT_TRUE(b.weapons.Is_Hostile(*stray, *other));
    EXPECT_TRUE(b.weapons.Is_Hostile(*far_race, *stray));
}

TEST(ShipWeapons, WithoutAPlayerShipThePlayersRulesFallBackToRaces) {
    Battle b;
    TShip* carrier = b.Add_Ship(100, 100, 0, 1);
    TShip* red = b.Add_Ship(200, 100, 0, 2);
    TShip* kin = b.Add_Ship(300, 100, 0, 1);
    // Every ship here is computer controlled, so there is no player ship for the captain's
    // hostility to act on.
    b.captain.hostility[1] = 5;  // counts only toward the player's ship
    EXPECT_TRUE(b.weapons.Is_Hostile(*carrier, *red));
    EXPECT_FALSE(b.weapons.Is_Hostile(*carrier, *kin));
}

// --- Choosing targets ---

TEST(ShipWeapons, TargetsAreAHostileShipAndAnotherShipDrawnAtRandom) {
    Battle b;
    TShip* hunter = b.Add_Ship(500, 500, 0, 2);
    std::vector<uint16_t> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(b.Add_Ship(520.0f + 15.0f * static_cast<float>(i), 500, 0, 3)->Get_Id());
    }
    TShip* friend_ship = b.Add_Ship(500, 540, 0, 2);
    TShip* dying = b.Add_Ship(480, 480, 0, 3);
    dying->destruction.dying = true;
    auto planet = std::make_unique<Fake_Planet>();
    planet->Set_Position(500, 470, 0);
    planet->Set_Radius(5);
    b.list.Add(std::move(planet));
    // The grid is rebuilt after all objects are added, so that both Ships_Near and Choose_Targets
    // see them.
    b.list.Rebuild_Grid();

    // The order the grid gives is the order drawn from.
    std::vector<uint16_t> hostile_order;
    // Enemies are picked out of the grid's own order within 100 units. The draw below indexes into
    // exactly that order.
    for (uint16_t id : b.list.Ships_Near(*hunter, 100)) {
        if (std::find(enemies.begin(), enemies.end(), id) != enemies.end()) {
            hostile_order.push_back(id);
        }
    }
    ASSERT_EQ(hostile_order.size(), 3u);
    // The global generator and a private generator get the same seed. The two replayed draws then
    // predict the pick among three hostile ships and the pick among the single non-hostile
    // candidate, friend_ship. The dying ship and the planet are left out of both pools.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Global_Random().Seed(seed);
        TRandom_Generator script(seed);
        const int32_t first = Random_Range(1, 3, script);
        const int32_t second = Random_Range(1, 1, script);
        b.weapons.Choose_Targets(*hunter);
        EXPECT_EQ(hunter->pilot.current_target_id, hostile_order[static_cast<size_t>(first - 1)]) << seed;
        EXPECT_EQ(second, 1);
        EXPECT_EQ(hunter->pilot.secondary_target_id, friend_ship->Get_Id()) << seed;
    }
}

TEST(ShipWeapons, TargetsAreSoughtWithinTheScaledRange) {
    Battle b;
    TShip* hunter = b.Add_Ship(500, 500, 0, 2);
    // The enemy is 160 units away: the test expects no target at scaling 1.0 and a target once
    // scaling is 2.0.
    TShip* enemy = b.Add_Ship(500, 660, 0, 3);
    b.list.Rebuild_Grid();
    b.weapons.Choose_Targets(*hunter);
    EXPECT_EQ(hunter->pilot.current_target_id, 0);
    b.rules.scaling = 2.0;
    b.weapons.Choose_Targets(*hunter);
    EXPECT_EQ(hunter->pilot.current_target_id, enemy->Get_Id());
}

TEST(ShipWeapons, AHunterKeepsItsQuarryOfTheHuntedGroup) {
    Battle b;
    TShip* hunter = b.Add_Ship(100, 100, 0, 2);
    // The hunter and all three other ships are race 2, so none is hostile. Any target can only
    // come from the hunted group.
    hunter->pilot.hunted_group_id = 7;
    TShip* first_of_group = b.Add_Ship(900, 900, 0, 2);
    TShip* quarry = b.Add_Ship(800, 900, 0, 2);
    TShip* outsider = b.Add_Ship(700, 900, 0, 2);
    first_of_group->pilot.group_id = 7;
    quarry->pilot.group_id = 7;
    b.list.Rebuild_Grid();

    hunter->pilot.current_target_id = quarry->Get_Id();
    b.weapons.Choose_Targets(*hunter);
    // A current target that is still in group 7 is kept, even though first_of_group was added
    // earlier.
    EXPECT_EQ(hunter->pilot.current_target_id, quarry->Get_Id()) << "the old target is still of the group";

    hunter->pilot.current_target_id = outsider->Get_Id();
    b.weapons.Choose_Targets(*hunter);
    // A target outside the group is replaced by the first ship of the group.
    EXPECT_EQ(hunter->pilot.current_target_id, first_of_group->Get_Id());

    hunter->pilot.hunted_group_id = 0;
    b.weapons.Choose_Targets(*hunter);
    // Without a hunted group, and with every other ship being race 2, no target is found and the
    // id is 0.
    EXPECT_EQ(hunter->pilot.current_target_id, 0);
}

TEST(ShipWeapons, ThePlayerIsEveryonesTargetUnderTheDebugSwitchExceptForItsFighters) {
    Hostility_World w;
    w.b.list.Rebuild_Grid();
    // The debug switch makes kin aim at the player even though kin and the player are both race 1.
    w.b.debug.playeristarget = true;
    w.b.weapons.Choose_Targets(*w.kin);
    EXPECT_EQ(w.kin->pilot.current_target_id, w.player->Get_Id());
    w.b.weapons.Choose_Targets(*w.player_wing);
    // The player's own fighter is the exception.
    EXPECT_NE(w.player_wing->pilot.current_target_id, w.player->Get_Id());
}

TEST(ShipWeapons, AFighterOrderedToAttackTakesTheOrderTarget) {
    Hostility_World w;
    w.b.list.Rebuild_Grid();
    // The order target is kin, a ship of the player's race, which wing_a would not otherwise pick
    // out of race.
    w.wing_a->craft.fighter_order = kFighter_Order_Attack_My_Target;
    w.wing_a->craft.fighter_order_target = w.kin->Get_Id();
    w.b.weapons.Choose_Targets(*w.wing_a);
    EXPECT_EQ(w.wing_a->pilot.current_target_id, w.kin->Get_Id());
}

// --- Firing ---

struct Gunship {
    Battle b;
    TShip* shooter;
    TShip* target;
    uint16_t gun;

    explicit Gunship(TWeapon_Type type = TWeapon_Type::Bolt, bool player = true) {
        // The shooter is the player unless player is false, in which case it is a computer ship.
        shooter = b.Add_Ship(500, 500, 0, 1, !player);
        // The muzzle is 10 units ahead of the centre, inside a front arc. The target lies 50 units
        // straight ahead.
        shooter->Add_Firing_Point(TVector{0, 10, 0}, 3150, 450);
        shooter->Prepare_Frame();
        target = b.Add_Ship(500, 550, 0, 2);
        gun = b.Put(*shooter, Gun(type), kWeapon_Slot, 1);
        shooter->pilot.selected_target_id = target->Get_Id();
    }
};

TEST(ShipWeapons, ABankFiresOnlyWeaponsWhoseReloadIsExactlyZero) {
    Gunship g;
    g.shooter->Inventory().Set_Entry_Reload(1, 0.5);
    // Reload 0.5 is not 0, so nothing reaches the launcher.
    EXPECT_FALSE(g.b.weapons.Bank_Can_Fire(*g.shooter, 1));
    g.b.weapons.Fire_Bank(*g.shooter, 1);
    EXPECT_TRUE(g.b.launcher.shots.empty());

    g.shooter->Inventory().Set_Entry_Reload(1, 0.0);
    EXPECT_TRUE(g.b.weapons.Bank_Can_Fire(*g.shooter, 1));
    // Bank 2 holds no weapon.
    EXPECT_FALSE(g.b.weapons.Bank_Can_Fire(*g.shooter, 2));
    g.b.weapons.Fire_Bank(*g.shooter, 1);
    ASSERT_EQ(g.b.launcher.shots.size(), 1u);
    const TProjectile_Launch& shot = g.b.launcher.shots[0];
    EXPECT_EQ(shot.weapon_type, TWeapon_Type::Bolt);
    EXPECT_EQ(shot.component_index, g.gun);
    EXPECT_EQ(shot.target_id, g.target->Get_Id());
    EXPECT_EQ(shot.firing_point, 1);
    // At heading 0, the local muzzle (0, 10) lands at world (500, 510).
    EXPECT_FLOAT_EQ(shot.muzzle.x, 500.0f);
    EXPECT_FLOAT_EQ(shot.muzzle.y, 510.0f);
    EXPECT_FLOAT_EQ(shot.local_muzzle.y, 10.0f);
    // After the shot, the entry's reload is set to the gun's full 1000 ms, which blocks the bank
    // again.
    EXPECT_EQ(g.shooter->Inventory().Entry_Reload(1), 1000.0);  // the effective reload of an intact gun
    EXPECT_FALSE(g.b.weapons.Bank_Can_Fire(*g.shooter, 1));
    // After a shot, exactly one speech event, code 2 about the target, is expected.
    const std::vector<std::pair<int32_t, uint16_t>> said{{2, g.target->Get_Id()}};
    EXPECT_EQ(g.b.speech.events, said);
}

TEST(ShipWeapons, ADamagedGunReloadsSlower) {
    Gunship g;
    // The gun's hit points are 10, so damage 5 is half. The reload after firing rises from 1000 to
    // 1500 ms.
    g.b.registry.Get_Component(g.gun)->damage = 5;  // 50 %
    g.b.weapons.Fire_Bank(*g.shooter, 1);
    ASSERT_EQ(g.b.launcher.shots.size(), 1u);
    EXPECT_EQ(g.shooter->Inventory().Entry_Reload(1), 1500.0);
}

TEST(ShipWeapons, ABankNeverFiresFromTheHoldNorWhileDyingNorWithoutATarget) {
    Gunship g;
    // A gun in the hold that kept a bank number.
    g.b.Put(*g.shooter, Gun(), kHold, 2);
    EXPECT_FALSE(g.b.weapons.Bank_Can_Fire(*g.shooter, 2));
    g.b.weapons.Fire_Bank(*g.shooter, 2);
    EXPECT_TRUE(g.b.launcher.shots.empty());

    // With no selected target, bank 1 is not fired, even though it is loaded.
    g.shooter->pilot.selected_target_id = 0;
    g.b.weapons.Fire_Bank(*g.shooter, 1);
    EXPECT_TRUE(g.b.launcher.shots.empty());
    g.shooter->pilot.selected_target_id = g.target->Get_Id();
    // A dying shooter does not fire, even with a target and a loaded bank.
    g.shooter->destruction.dying = true;
    EXPECT_FALSE(g.b.weapons.Bank_Can_Fire(*g.shooter, 1));
    g.b.weapons.Fire_Bank(*g.shooter, 1);
    EXPECT_TRUE(g.b.launcher.shots.empty());
}

TEST(ShipWeapons, BeamsDecideTheirHitAtLaunchAndTorpedoesAreAnnounced) {
    Gunship g(TWeapon_Type::Beam);
    g.shooter->ratings.attack_rating = 10;
    // d = 50: D = 0 + 25 - 30 = -5, so A = 15, D = 1: 15 / 16 x 100 = 93.75 -> 93.
    ASSERT_EQ(g.b.weapons.Beam_Hit_Chance(*g.shooter, g.target->Get_Id()), 93);
    for (uint64_t seed : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u}) {
        Global_Random().Seed(seed);
        TRandom_Generator script(seed);
        // Replays the draw of 1 to 100 that the weapons make; the shot is expected to hit when the
        // draw is 93 or less.
        const bool hit = 93 >= Random_Range(1, 100, script);
        g.b.launcher.shots.clear();
        // The reload is reset each round so the bank can fire again with the same battle.
        g.shooter->Inventory().Set_Entry_Reload(1, 0.0);
        g.b.weapons.Fire_Bank(*g.shooter, 1);
        ASSERT_EQ(g.b.launcher.shots.size(), 1u);
        EXPECT_EQ(g.b.launcher.shots[0].beam_hit, hit) << seed;
    }
    // The first event of a beam shot is code 7 about the target.
    EXPECT_EQ(g.b.speech.events.front(), (std::pair<int32_t, uint16_t>{7, g.target->Get_Id()}));

    Gunship t(TWeapon_Type::Directed_Torpedo);
    t.b.weapons.Fire_Bank(*t.shooter, 1);
    // A directed torpedo produces event 8 before the usual 2.
    const std::vector<std::pair<int32_t, uint16_t>> said{{8, t.target->Get_Id()}, {2, t.target->Get_Id()}};
    EXPECT_EQ(t.b.speech.events, said);
}

TEST(ShipWeapons, ComputerShipsFireEachReadyWeaponWithAChanceOfTwentyInAHundred) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // A fresh Gunship for each seed, so the reload starts at 0 and the launcher is empty.
        Gunship g(TWeapon_Type::Bolt, false);
        g.shooter->pilot.current_target_id = g.target->Get_Id();
        Global_Random().Seed(seed);
        TRandom_Generator script(seed);
        // The replayed draw says whether the 1 to 100 roll is 20 or less. Only then is a shot and
        // a full reload expected.
        const bool fires = Random_Range(1, 100, script) <= 20;
        g.b.weapons.Computer_Fire(*g.shooter);
        EXPECT_EQ(g.b.launcher.shots.size(), fires ? 1u : 0u) << seed;
        EXPECT_EQ(g.shooter->Inventory().Entry_Reload(1), fires ? 1000.0 : 0.0) << seed;
    }
}

// --- Autofire ---

struct Point_Defence {
    Battle b;
    TShip* ship;
    TShip* escort;
    uint16_t gun;

    Point_Defence() {
        // The defended ship and its escort are both race 1. The ship has no firing points, so its
        // fire uses firing point 0.
        ship = b.Add_Ship(500, 500, 0, 1);
        escort = b.Add_Ship(600, 600, 0, 1);
        TShip_Component flak = Gun();
        flak.autofires = true;
        flak.weapon_targets[static_cast<size_t>(TSpace_Object_Type::Torpedo) - 1] = true;
        // Bank 0 keeps the flak out of every numbered bank; only autofire uses it.
        gun = b.Put(*ship, flak, kWeapon_Slot, 0);
    }
    uint16_t Torpedo_At(float x, float y, uint16_t aimed_at) {
        auto torpedo = std::make_unique<Fake_Torpedo>(aimed_at);
        torpedo->Set_Position(x, y, 0);
        return b.list.Add(std::move(torpedo));
    }
    // Five steps of 20 ms: autofire looks once.
    void Steps() {
        for (int i = 0; i < 5; ++i) {
            b.weapons.Autofire(*ship);
        }
    }
};

TEST(ShipWeapons, AutofireIgnoresATorpedoAimedAtAnotherShip) {
    Point_Defence p;
    // The torpedo is 20 units away but aimed at the escort.
    p.Torpedo_At(500, 520, p.escort->Get_Id());
    p.Steps();
    EXPECT_TRUE(p.b.launcher.shots.empty());
}

TEST(ShipWeapons, AutofireShootsDownATorpedoAimedAtItsShip) {
    Point_Defence p;
    p.Torpedo_At(500, 530, p.escort->Get_Id());
    const uint16_t incoming = p.Torpedo_At(500, 540, p.ship->Get_Id());
    for (int i = 0; i < 4; ++i) {
        p.b.weapons.Autofire(*p.ship);
    }
    // Four calls of 20 ms make 80 ms, too early for the first look.
    EXPECT_TRUE(p.b.launcher.shots.empty()) << "the first look comes after 100 ms";
    p.b.weapons.Autofire(*p.ship);
    ASSERT_EQ(p.b.launcher.shots.size(), 1u);
    EXPECT_EQ(p.b.launcher.shots[0].target_id, incoming);
    // Without a firing point, the shot leaves from the ship's centre (500, 500).
    EXPECT_EQ(p.b.launcher.shots[0].firing_point, 0);
    EXPECT_FLOAT_EQ(p.b.launcher.shots[0].muzzle.y, 500.0f);
    EXPECT_EQ(p.ship->Inventory().Entry_Reload(1), 1000.0);
}

TEST(ShipWeapons, AutofireTakesTheNearestHostileShipAndSparesFriends) {
    Point_Defence p;
    TShip* friend_ship = p.b.Add_Ship(500, 510, 0, 1);
    TShip* near_enemy = p.b.Add_Ship(500, 540, 0, 2);
    p.b.Add_Ship(500, 560, 0, 2);
    TShip* dying_enemy = p.b.Add_Ship(500, 520, 0, 2);
    dying_enemy->destruction.dying = true;
    // The friend (same race, 10 away) and the dying enemy (20 away) are skipped. near_enemy at 40
    // beats the other enemy at 60.
    EXPECT_EQ(p.b.weapons.Nearest_Target_For(*p.ship, *p.b.registry.Get_Component(p.gun)),
              near_enemy->Get_Id());
    (void)friend_ship;
    p.Steps();
    ASSERT_EQ(p.b.launcher.shots.size(), 1u);
    EXPECT_EQ(p.b.launcher.shots[0].target_id, near_enemy->Get_Id());
}

// --- Items ---

struct Hold_Ship {
    Battle b;
    TShip* ship;
    Hold_Ship() {
        ship = b.Add_Ship(500, 500, 0, 1, false);
        // The base values are set before Recalculate so that the maxima follow from them. The
        // current shields are then set below the maxima.
        ship->defence.base_shields = {10, 10, 10, 10};
        ship->defence.base_energy = 100;
        ship->defence.base_crew = 50;
        ship->Recalculate();
        ship->defence.shields = {9, 10, 5, 8};
    }
};

TEST(ShipWeapons, AShieldCapacitorFillsTheSidesRoundAndLosesTheRest) {
    Hold_Ship h;
    const uint16_t capacitor =
        h.b.Put(*h.ship, Component("Capacitor", "Cargo", 1, 1, {{TEffect_Type::Shields_Amount, 10}}), kHold);
    // The sides are short by 1, 0, 5 and 2, which is 8 in all, so 10 fills every side. The 2 that
    // is left is lost.
    EXPECT_TRUE(h.b.weapons.Use_Item(*h.ship, capacitor, kHold));
    EXPECT_EQ(h.ship->defence.shields, (std::array<double, 4>{10, 10, 10, 10}));
    EXPECT_FALSE(h.ship->Inventory().Has_Entry_At(kHold));
    EXPECT_EQ(h.b.registry.Get_Component(capacitor), nullptr) << "a used item leaves the registry";
    EXPECT_EQ(h.b.sound.played, std::vector<std::string>{"ui Use Shield Capacitor"});

    // All sides full: used up, nothing added.
    const uint16_t second =
        h.b.Put(*h.ship, Component("Capacitor", "Cargo", 1, 1, {{TEffect_Type::Shields_Amount, 10}}), kHold);
    // A full set of sides still uses up the item.
    EXPECT_TRUE(h.b.weapons.Use_Item(*h.ship, second, kHold));
    EXPECT_EQ(h.ship->defence.shields, (std::array<double, 4>{10, 10, 10, 10}));
    EXPECT_FALSE(h.ship->Inventory().Has_Entry_At(kHold));
}

TEST(ShipWeapons, ItemsPlayTheSoundOfWhatTheyMend) {
    struct Case {
        TEffect_Type effect;
        const char* sound;
    };
    // The crew and hull kits play the same sound as armor.
    for (const Case& c : {Case{TEffect_Type::Crew_Amount, "ui Use Armor Plating"},
                          Case{TEffect_Type::Energy_Amount, "ui Use Energy Core"},
                          Case{TEffect_Type::Armor_Amount, "ui Use Armor Plating"},
                          Case{TEffect_Type::Hull_Amount, "ui Use Armor Plating"}}) {
        Hold_Ship h;
        const uint16_t item = h.b.Put(*h.ship, Component("Kit", "Cargo", 1, 1, {{c.effect, 5}}), kHold + 3);
        EXPECT_TRUE(h.b.weapons.Use_Item(*h.ship, item, kHold + 3));
        EXPECT_EQ(h.b.sound.played, std::vector<std::string>{c.sound});
    }
}

TEST(ShipWeapons, CrewAndEnergyItemsAddTheirAmounts) {
    Hold_Ship h;
    h.ship->defence.crew = 10;
    h.ship->defence.energy = 95;
    const uint16_t crew =
        h.b.Put(*h.ship, Component("Crew", "Cargo", 1, 1, {{TEffect_Type::Crew_Amount, 7.9}}), kHold);
    const uint16_t core =
        h.b.Put(*h.ship, Component("Core", "Cargo", 1, 1, {{TEffect_Type::Energy_Amount, 20}}), kHold + 1);
    EXPECT_TRUE(h.b.weapons.Use_Item(*h.ship, crew, kHold));
    EXPECT_EQ(h.ship->defence.crew, 17.0);  // truncated to 7
    EXPECT_TRUE(h.b.weapons.Use_Item(*h.ship, core, kHold + 1));
    EXPECT_EQ(h.ship->defence.energy, 100.0);  // capped
}

TEST(ShipWeapons, ArmorKitsMendArmorComponentsByPriority) {
    Hold_Ship h;
    TShip_Component plate = Component("Plate", "Armor", 5, 20);
    plate.repair_priority = 2;
    TShip_Component first = Component("Plate", "Armor", 5, 20);
    first.repair_priority = 1;
    plate.damage = 10;
    first.damage = 4;
    // Positions 1 and 2 are slots of the test layout, and the plate at 1 feeds armor[0].
    const uint16_t later = h.b.Put(*h.ship, plate, 1);
    const uint16_t sooner = h.b.Put(*h.ship, first, 2);
    const uint16_t kit =
        h.b.Put(*h.ship, Component("Kit", "Cargo", 1, 1, {{TEffect_Type::Armor_Amount, 6}}), kHold);
    // The kit's 6 first clears the priority 1 plate's damage of 4. The remaining 2 lowers the
    // priority 2 plate's damage from 10 to 8.
    EXPECT_TRUE(h.b.weapons.Use_Item(*h.ship, kit, kHold));
    EXPECT_EQ(h.b.registry.Get_Component(sooner)->damage, 0.0);
    EXPECT_EQ(h.b.registry.Get_Component(later)->damage, 8.0);
    EXPECT_EQ(h.ship->defence.armor[0], 12.0);  // the front plate: 20 - 8
}

TEST(ShipWeapons, UsingAnItemNeedsItToBeInTheHoldAtThatPosition) {
    Hold_Ship h;
    const uint16_t kit =
        h.b.Put(*h.ship, Component("Kit", "Cargo", 1, 1, {{TEffect_Type::Crew_Amount, 5}}), kHold);
    const uint16_t fitted =
        h.b.Put(*h.ship, Component("Kit", "Cargo", 1, 1, {{TEffect_Type::Crew_Amount, 5}}), 8);
    // The rock has no effect, so using it does nothing and leaves it registered.
    const uint16_t plain = h.b.Put(*h.ship, Component("Rock", "Cargo", 1, 1), kHold + 1);
    EXPECT_FALSE(h.b.weapons.Use_Item(*h.ship, kit, kHold + 1)) << "another item sits there";
    EXPECT_FALSE(h.b.weapons.Use_Item(*h.ship, fitted, 8)) << "a fitted component is no hold item";
    // Position 0 holds no matching entry.
    EXPECT_FALSE(h.b.weapons.Use_Item(*h.ship, kit, 0));
    EXPECT_FALSE(h.b.weapons.Use_Item(*h.ship, plain, kHold + 1)) << "nothing to use";
    // Nothing was removed by any of the failed calls.
    EXPECT_EQ(h.ship->Inventory().Entry_Count(), 3);
    EXPECT_NE(h.b.registry.Get_Component(plain), nullptr);
    EXPECT_TRUE(h.b.sound.played.empty());
}

// --- Mines ---

struct Mine_Layer {
    Battle b;
    TShip* layer;
    TShip* chaser;
    uint16_t mine;

    Mine_Layer() {
        layer = b.Add_Ship(500, 500, 0, 2);
        // The chaser starts 50 units behind, along -y, and is the layer's current target.
        chaser = b.Add_Ship(500, 450, 0, 3);  // 50 behind
        // The dispenser's Lays_Mines effect sets capabilities.lays_mines once Put recalculates the
        // ship.
        b.Put(*layer, Component("Dispenser", "Other", 1, 1, {{TEffect_Type::Lays_Mines, 1}}), 8);
        TShip_Component m = Component("Mine", "Cargo", 2, 1);
        m.weapon_type = TWeapon_Type::Mine;
        // The mine sits in the hold, weighing 2, with weapon type Mine.
        mine = b.Put(*layer, m, kHold + 2);
        layer->pilot.current_target_id = chaser->Get_Id();
    }
};

TEST(ShipWeapons, AComputerMineLayerDropsAMineBehindItEveryTwoSeconds) {
    Mine_Layer m;
    ASSERT_TRUE(m.layer->capabilities.lays_mines);
    const int32_t cargo_before = m.layer->tonnage.cargo_space;
    // A timer of exactly 2000 ms is not enough; the extra 20 ms pushes it past 2000 ms.
    m.b.weapons.Computer_Lay_Mines(*m.layer, 2000);
    EXPECT_TRUE(m.b.launcher.mines.empty()) << "not yet past 2000 ms";
    m.b.weapons.Computer_Lay_Mines(*m.layer, 20);
    EXPECT_EQ(m.b.launcher.mines, std::vector<uint16_t>{m.mine});
    EXPECT_FALSE(m.layer->Inventory().Has_Entry_At(kHold + 2));
    EXPECT_EQ(m.layer->tonnage.cargo_space, cargo_before - 2) << "the hold is recalculated";
    EXPECT_NE(m.b.registry.Get_Component(m.mine), nullptr) << "the mine keeps its item";
    // The mine timer returns to 0 after a lay.
    EXPECT_EQ(m.layer->weapon_timers.mine, 0);
    EXPECT_EQ(m.b.sound.played, std::vector<std::string>{"3d Put Down Item In Space"});
}

TEST(ShipWeapons, NoMineForATargetAheadOrTooNearOrWhenNoneCanBeMade) {
    Mine_Layer ahead;
    // The chaser is moved 50 ahead, so no mine is dropped.
    ahead.chaser->Set_Position(500, 550, 0);
    ahead.b.weapons.Computer_Lay_Mines(*ahead.layer, 2100);
    EXPECT_TRUE(ahead.b.launcher.mines.empty());

    Mine_Layer close;
    // Ten units behind is too near, so no mine is dropped.
    close.chaser->Set_Position(500, 490, 0);  // 10 behind
    close.b.weapons.Computer_Lay_Mines(*close.layer, 2100);
    EXPECT_TRUE(close.b.launcher.mines.empty());

    Mine_Layer failing;
    // The launcher returns 0, so the mine entry is expected to remain in the hold.
    failing.b.launcher.works = false;
    failing.b.weapons.Computer_Lay_Mines(*failing.layer, 2100);
    EXPECT_TRUE(failing.layer->Inventory().Has_Entry_At(kHold + 2)) << "the mine stays in the hold";
}

TEST(ShipWeapons, AFittedMineIsNeverLaidFromItsSlot) {
    Mine_Layer m;
    // The hold mine is removed, so the only mine is the one fitted in a weapon slot.
    m.layer->Inventory().Remove_At_Position(kHold + 2);
    TShip_Component fitted = Component("Mine", "Weapon (Light)", 2, 1);
    fitted.weapon_type = TWeapon_Type::Mine;
    m.b.Put(*m.layer, fitted, kWeapon_Slot);
    m.b.weapons.Computer_Lay_Mines(*m.layer, 2100);
    EXPECT_TRUE(m.b.launcher.mines.empty());
}

TEST(ShipWeapons, ThePlayerLaysAMineFromTheHold) {
    Mine_Layer m;
    m.layer->identity.computer_controlled = false;
    // For the player, using the hold mine as an item lays it directly through the launcher.
    EXPECT_TRUE(m.b.weapons.Use_Item(*m.layer, m.mine, kHold + 2));
    EXPECT_EQ(m.b.launcher.mines, std::vector<uint16_t>{m.mine});
    EXPECT_FALSE(m.layer->Inventory().Has_Entry_At(kHold + 2));
}

// --- Fighters ---

struct Carrier_Group {
    Battle b;
    TShip* carrier;
    TShip* enemy;
    uint16_t wasp;

    Carrier_Group() {
        carrier = b.Add_Ship(500, 500, 0, 2);
        carrier->identity.level = 3;
        enemy = b.Add_Ship(500, 600, 0, 3);
        // The bay's effect value of 2 becomes fighter_capacity 2.
        b.Put(*carrier, Component("Bay", "Other", 1, 1, {{TEffect_Type::Launches_Recovers_Fighters, 2}}), 8);
        TShip_Component item = Component("Wasp Fighter", "Cargo", 4, 1, {{TEffect_Type::Is_Unit, 1}});
        item.model_file = "Wasp";
        // The spawn takes the item's level 4, not the carrier's level 3. The class name comes from
        // model_file.
        item.level = 4;
        wasp = b.Put(*carrier, item, kHold);
        carrier->pilot.current_target_id = enemy->Get_Id();
    }
};

TEST(ShipWeapons, FightersLaunchObeyAndComeHome) {
    Carrier_Group g;
    ASSERT_EQ(g.carrier->capabilities.fighter_capacity, 2);
    EXPECT_TRUE(g.b.weapons.Use_Item(*g.carrier, g.wasp, kHold));
    ASSERT_EQ(g.b.spawner.calls.size(), 1u);
    EXPECT_EQ(g.b.spawner.calls[0].class_name, "Wasp");
    EXPECT_EQ(g.b.spawner.calls[0].name, "Fighter 1");
    EXPECT_EQ(g.b.spawner.calls[0].race, 2);
    EXPECT_EQ(g.b.spawner.calls[0].level, 4);
    ASSERT_EQ(g.carrier->craft.fighters_out.size(), 1u);
    const uint16_t fighter_id = g.carrier->craft.fighters_out[0];
    // Find_Ship returns a space object, which is cast back to TShip; a null result fails the test.
    TShip* fighter = dynamic_cast<TShip*>(g.b.list.Find_Ship(fighter_id));
    ASSERT_NE(fighter, nullptr);
    EXPECT_TRUE(fighter->craft.is_launched_fighter);
    EXPECT_EQ(fighter->craft.carrier_id, g.carrier->Get_Id());
    EXPECT_EQ(fighter->craft.item_index, g.wasp);
    EXPECT_EQ(fighter->craft.launch_timer, 3000);
    EXPECT_EQ(fighter->pilot.follow_target_id, g.carrier->Get_Id());
    EXPECT_EQ(fighter->pilot.follow_distance, 80);
    // A fresh fighter cannot be hit, while its 3000 ms launch timer runs.
    EXPECT_FALSE(fighter->Can_Be_Hit());
    EXPECT_FALSE(g.carrier->Inventory().Has_Entry_At(kHold));
    EXPECT_NE(g.b.registry.Get_Component(g.wasp), nullptr) << "the fighter keeps its item";
    EXPECT_EQ(g.b.weapons.Fighters_Out_Count(*g.carrier), 1);

    g.b.weapons.Order_Fighters(*g.carrier, kFighter_Order_Attack_My_Target);
    EXPECT_EQ(fighter->craft.fighter_order, kFighter_Order_Attack_My_Target);
    EXPECT_EQ(fighter->craft.fighter_order_target, g.enemy->Get_Id());

    // The fighter is ordered to return, and the test puts its id in fighters_recalled before
    // recovery.
    g.b.weapons.Order_Fighters(*g.carrier, kFighter_Order_Return);
    g.carrier->craft.fighters_recalled = {fighter_id};
    g.b.sound.played.clear();
    // Recovery kills the fighter, clears both lists and puts the same registry item back at kHold.
    g.b.weapons.Recover_Fighter(*g.carrier, fighter_id);
    EXPECT_TRUE(g.b.list.Is_Killed(fighter_id));
    EXPECT_TRUE(g.carrier->craft.fighters_out.empty());
    EXPECT_TRUE(g.carrier->craft.fighters_recalled.empty());
    EXPECT_EQ(g.carrier->Inventory().Component_Index_At_Position(kHold), g.wasp) << "back in the hold";
    EXPECT_EQ(g.b.sound.played, std::vector<std::string>{"3d Pick Up Item From Space"});
}

TEST(ShipWeapons, AFighterThatCannotBeMadeStaysInTheHold) {
    Carrier_Group g;
    g.b.spawner.works = false;
    EXPECT_FALSE(g.b.weapons.Use_Item(*g.carrier, g.wasp, kHold));
    // A failed spawn returns id 0, which must not take one of the carrier's fighter places.
    EXPECT_TRUE(g.carrier->craft.fighters_out.empty()) << "no id 0 blocks a place";
    EXPECT_TRUE(g.carrier->Inventory().Has_Entry_At(kHold));
}

TEST(ShipWeapons, AComputerCarrierLaunchesWhenItsTargetIsNear) {
    Carrier_Group g;
    // As with mines, 2000 ms is not past the interval and another 20 ms is. The enemy is 100 units
    // away.
    g.b.weapons.Computer_Launch_Fighters(*g.carrier, 2000);
    EXPECT_TRUE(g.b.spawner.calls.empty());
    g.b.weapons.Computer_Launch_Fighters(*g.carrier, 20);
    EXPECT_EQ(g.b.spawner.calls.size(), 1u);
    EXPECT_EQ(g.carrier->craft.fighters_out.size(), 1u);
    EXPECT_FALSE(g.carrier->Inventory().Has_Entry_At(kHold));

    Carrier_Group far;
    // At 200 units away, no launch is made even after 2100 ms.
    far.enemy->Set_Position(500, 700, 0);  // 200 away
    far.b.weapons.Computer_Launch_Fighters(*far.carrier, 2100);
    EXPECT_TRUE(far.b.spawner.calls.empty());
}

TEST(ShipWeapons, RecoveryNeedsTheCarriersOwnFighterAndRoomInTheHold) {
    Carrier_Group g;
    ASSERT_TRUE(g.b.weapons.Use_Item(*g.carrier, g.wasp, kHold));
    const uint16_t fighter_id = g.carrier->craft.fighters_out[0];
    TShip* stranger = g.b.Add_Ship(500, 510, 0, 2);
    // A ship that is not listed in fighters_out is not recovered.
    g.b.weapons.Recover_Fighter(*g.carrier, stranger->Get_Id());
    EXPECT_FALSE(g.b.list.Is_Killed(stranger->Get_Id()));

    // A full hold: the fighter stays out.
    for (int32_t p = kHold; p < kHold + TInventory_List::kHold_Positions; ++p) {
        // Every hold position is filled with weightless rocks, leaving no room for the fighter's
        // item.
        g.b.Put(*g.carrier, Component("Rock", "Cargo", 0, 1), p);
    }
    g.b.weapons.Recover_Fighter(*g.carrier, fighter_id);
    EXPECT_FALSE(g.b.list.Is_Killed(fighter_id));
    EXPECT_EQ(g.carrier->craft.fighters_out, std::vector<uint16_t>{fighter_id});
}

TEST(ShipWeapons, AStaleFighterIdIsDroppedNotOrdered) {
    Carrier_Group g;
    // An id that now names a ship of someone else, and one that names nothing.
    TShip* other = g.b.Add_Ship(520, 500, 0, 2);
    // One id names a race 2 ship that the carrier never launched, and 999 names no object.
    g.carrier->craft.fighters_out = {other->Get_Id(), 999};
    EXPECT_EQ(g.b.weapons.Fighters_Out_Count(*g.carrier), 0);
    g.b.weapons.Order_Fighters(*g.carrier, kFighter_Order_Return);
    // The stranger's order still reads kFighter_Order_Attack, so the Return order never reached
    // it. Both stale ids are dropped from the list.
    EXPECT_EQ(other->craft.fighter_order, kFighter_Order_Attack);
    EXPECT_TRUE(g.carrier->craft.fighters_out.empty());
    // Both places are free again.
    EXPECT_TRUE(g.b.weapons.Use_Item(*g.carrier, g.wasp, kHold));
}

}  // namespace

namespace {

TEST(ShipWeapons, APlayerShipArrivingLaterIsFound) {
    Battle b;
    TShip* kin = b.Add_Ship(100, 100, 0, 1);
    // With no player ship in the list, Player_Ship yields null.
    EXPECT_EQ(b.weapons.Player_Ship(*kin), nullptr);
    b.captain.hostility[1] = 1;
    // A player ship added later is found on the next lookup, and the captain's hostility then
    // applies to it.
    TShip* player = b.Add_Ship(150, 100, 0, 1, false);
    EXPECT_EQ(b.weapons.Player_Ship(*kin), player);
    EXPECT_TRUE(b.weapons.Is_Hostile(*kin, *player));
    // A source, when given, is asked instead.
    b.weapons.Set_Player_Ship_Source([] { return uint16_t{0}; });
    // A source that returns id 0 makes the lookup yield null, even though the player ship is still
    // in the list.
    EXPECT_EQ(b.weapons.Player_Ship(*kin), nullptr);
}

TEST(ShipWeapons, AShotWithoutATargetIsNotMadeAndAMissingFiringPointFiresFromTheCentre) {
    Gunship g;
    const TShip_Component& gun = *g.b.registry.Get_Component(g.gun);
    // Id 999 names nothing, so Fire_Weapon returns 0 with no shot recorded and no speech event.
    EXPECT_EQ(g.b.weapons.Fire_Weapon(*g.shooter, gun, 999, 1), 0);
    EXPECT_TRUE(g.b.launcher.shots.empty());
    EXPECT_TRUE(g.b.speech.events.empty());
    // Firing point 7 does not exist, so the shot is recorded with firing point 0 and leaves from
    // the centre (500, 500).
    EXPECT_NE(g.b.weapons.Fire_Weapon(*g.shooter, gun, g.target->Get_Id(), 7), 0);
    ASSERT_EQ(g.b.launcher.shots.size(), 1u);
    EXPECT_EQ(g.b.launcher.shots[0].firing_point, 0);
    EXPECT_FLOAT_EQ(g.b.launcher.shots[0].muzzle.y, 500.0f);
}

}  // namespace

namespace {

TEST(ShipWeapons, MineAndLaunchTimersRunWithTheTimeRate) {
    Mine_Layer m;
    m.b.list.Set_Time_Rate(5);  // twice as fast
    // At rate 5, 1000 ms counts as 2000 ms of game time, which is not past 2000. The next 10 ms
    // add 20 more and a mine is laid.
    m.b.weapons.Computer_Lay_Mines(*m.layer, 1000);
    EXPECT_TRUE(m.b.launcher.mines.empty()) << "2000 ms of game time is not past 2000";
    m.b.weapons.Computer_Lay_Mines(*m.layer, 10);
    EXPECT_EQ(m.b.launcher.mines.size(), 1u);

    Carrier_Group g;
    g.b.list.Set_Time_Rate(3);  // half as fast
    // At rate 3, 4000 ms counts as 2000 ms, which is not past the interval. The next 20 ms add 10
    // more and a fighter is launched.
    g.b.weapons.Computer_Launch_Fighters(*g.carrier, 4000);
    EXPECT_TRUE(g.b.spawner.calls.empty());
    g.b.weapons.Computer_Launch_Fighters(*g.carrier, 20);
    EXPECT_EQ(g.b.spawner.calls.size(), 1u);
}

}  // namespace
