// The ship's save record: a fully fitted ship comes back field for field, older versions read
// without the fields they lacked, and damaged or hostile records fail with a clear reason without
// touching the component registry.
#include "ShipTestKit.h"
#include "foundation/Io.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace ship_test;

namespace {

using E = TEffect_Type;
// Hold positions in this file are counted from here, so kHold + 3 below puts the energy core in
// the ship's hold rather than in a fitted slot.
constexpr int32_t kHold = 10;

// Gives every saved field of the ship a value of its own, and fits a few components.
void Fill_Every_Field(Test_Ship& t) {
    // Components go in first and Recalculate runs before the three Fill calls, so the maxima exist
    // before crew, shields and energy are filled to them. Every assignment after that writes a
    // stored field directly, so the record must carry it as set.
    TShip& s = t.ship;
    s.Set_Name("Kestrel 4");
    s.Set_Displayed_Name("Kestrel Four");
    s.Set_Position(120.5f, 340.25f, 0);
    s.Set_Radius(3.5);
    // The trailing 5 is damage on the plate, as Put takes a component, a position and a damage. It
    // makes sure a nonzero component damage survives the round trip.
    t.Put(Component("Plate", "Armor", 12, 25), 1, 5);
    t.Put(Component("Ward", "Shield", 10, 10, {{E::Shields_Maximum, 20}}), 3);
    t.Put(Component("Drive", "Engine", 18, 18, {{E::Propulsion_Base, 1.0}}), 5);
    const uint16_t gun = t.Put(Weapon("Pulse", 700, 2), 7);
    t.ship.Inventory().Set_Entry_Reload(4, 350.5);
    t.Put(Component("Core", "Inner Hull", 12, 12, {{E::Energy_Maximum, 50}}), 8);
    t.Put(Component("Energy Core", "Cargo", 1, 1, {{E::Energy_Amount, 80}}), kHold + 3);
    (void)gun;
    s.Recalculate();
    s.Fill_Crew();
    s.Fill_Shields();
    s.Fill_Energy();

    TShip_Identity& id = s.identity;
    id.ship_name = "Kestrel 4";
    id.captain_name = "Ilse Varga";
    id.short_description = "A small fast interceptor.";
    id.descriptive_class_name = "Kestrel Interceptor";
    id.displayed_size_name = "Fighter";
    id.portrait_file = "Images\\Portraits\\Kestrel.bmp";
    id.shield_layout_file = "Images\\Shields\\Kestrel.bmp";
    id.side_view_file = "Images\\Side\\Kestrel.bmp";
    id.level = 7;
    id.vehicle_type = TSpace_Object_Type::Fighter;
    id.platform_type = TPlatform_Type::Tracking;
    id.buy_value = 18000;
    // A negative sell value checks that the sign survives the write and read.
    id.sell_value = -5;
    id.model_file = "kestrel.x";
    id.engine_sound = "Engine Turbine.wav";
    id.viewing_distances = {10, 20, 30, 40, 50};
    id.event_name = "Kestrel Flight";
    id.race_name = "Terran";
    id.race_index = 2;
    id.attacks_player = true;
    id.intelligence = TIntelligence_Category::Expert;
    id.store_id = "Navy Yard";
    id.talk_group = "Navy";
    s.tonnage.base_hull_tonnage = 40;
    s.tonnage.base_cargo_tonnage = 3;
    s.defence.base_hull = 17;
    s.defence.speed_slow = 12.5;
    s.defence.crew = 4.25;
    s.defence.energy = 33.5;
    s.ratings.base_hull_regeneration = 0.1;
    s.ratings.base_armor_regeneration = 0.2;
    s.ratings.base_shields_regeneration = 0.3;
    s.ratings.base_energy_regeneration = 0.4;
    s.ratings.base_crew_regeneration = 0.5;
    s.ratings.base_crew_death_rate = 0.6;
    s.ratings.base_radar_range = 250;
    s.ratings.shields_from_damage = 0.15;
    s.ratings.energy_from_damage = 0.1;
    s.flight.speed = 0.45;
    s.flight.desired_speed = 0.4;
    s.flight.desired_heading = 1.25;
    s.flight.target_heading = 1.5;
    s.flight.heading = 1.75;
    s.flight.roll = -0.25;
    s.flight.pitch = 0.125;
    s.flight.destination_x = 900;
    s.flight.destination_y = 40.5;
    s.flight.speed_restricted = true;
    // Every capability flag is set, so the version test can see which flags an older record drops.
    // Those flags read back false, while the rest stay true.
    s.capabilities = TShip_Capabilities{true, true, true, true, true, true, true, true, true, true, 3};
    s.craft.fighters_out = {11, 12};
    s.craft.fighters_recalled = {12};
    s.craft.is_launched_fighter = true;
    s.craft.carrier_id = 5;
    s.craft.item_index = 41000;
    s.craft.fighter_order = kFighter_Order_Form_Up;
    s.craft.fighter_order_target = 8;
    s.craft.launch_timer = 1200;
    TShip_Pilot& p = s.pilot;
    p.current_target_id = 21;
    p.secondary_target_id = 22;
    p.selected_target_id = 23;
    p.follow_target_id = 24;
    p.follow_distance = 60;
    // A negative group id checks that this field keeps its sign through the record.
    p.hunted_group_id = -3;
    p.group_id = 14;
    p.response_range = 100;
    p.ai_script_outside = "Patrol Calm";
    p.ai_script_within = "Skirmisher";
    // Already lower case, because Read lowers the patrol pattern (see
    // ThePatrolPatternReadsInLowerCase); a mixed-case value here would make Expect_Same_Ship fail.
    p.patrol_pattern = "system circuit";
    p.patrol_x = 50;
    p.patrol_y = 950;
    // The two arguments become the mind's system size, the x_limit the hostile cases spoil; they
    // match the 1000 by 800 map used further down.
    p.mind = TAI_Mind(1000, 800);
    p.mind.ai_name = "Skirmisher";
    p.mind.ai_type = 3;
    p.mind.state = 2;
    p.mind.movement = 4;
    p.mind.pattern = 1;
    p.mind.pattern_name = "Figure Eight";
    p.mind.pattern_point = 5;
    p.mind.minimum_distance = 60;
    p.mind.maximum_distance = 100;
    p.mind.state_timer = 4500;
    p.mind.random_timer = 300;
    p.mind.last_pattern_x = 410;
    p.mind.last_pattern_y = 420;
    p.mind.previous_x = 119;
    p.mind.previous_y = 339;
    TShip_Destruction& d = s.destruction;
    d.dying = true;
    d.death_timer = 1500;
    d.explosion_timer = 250;
    d.heading_at_death = 1.7;
    d.heading_tumble = 0.01;
    d.roll_tumble = 0.02;
    d.pitch_tumble = 0.03;
    d.regeneration_timer = 180;
    d.smoke_on = true;
    d.smoke_timer = 90;
    // Negative and fractional coordinates in the smoke points check that the vectors are stored in
    // full.
    d.smoke_points = {{TVector{1, 2, 3}, 4}, {TVector{-1, 0.5f, 0}, 9}};
    s.visuals.warp_lockout_ms = 30000;
    s.visuals.warp_flash_state = 1;
    s.visuals.warp_flash_timer = 15;
    s.visuals.warp_flash_effect_id = 6;
    s.visuals.warp_flash_size = 12.5;
    s.visuals.engine_glow_effect_id = 2;
}

// The fields the record does not hold, copied so that groups compare whole.
void Copy_Unsaved(const TShip& from, TShip& to) {
    // Each field copied here is one the ship record does not carry. A field added to the record
    // must not be listed here, or the round trip would stop testing it.
    to.flight.waypoint_x = from.flight.waypoint_x;
    to.flight.waypoint_y = from.flight.waypoint_y;
    to.flight.path_timer = from.flight.path_timer;
    to.pilot.think_timer = from.pilot.think_timer;
    to.pilot.proximity_timer = from.pilot.proximity_timer;
    to.pilot.speech_timer = from.pilot.speech_timer;
    to.craft.carrier_position = from.craft.carrier_position;
    to.visuals.red_light_effect_id = from.visuals.red_light_effect_id;
    to.visuals.yellow_light_effect_id = from.visuals.yellow_light_effect_id;
    to.visuals.engine_sound_handle = from.visuals.engine_sound_handle;
    to.visuals.engine_sound_started = from.visuals.engine_sound_started;
    to.visuals.engine_sound_position = from.visuals.engine_sound_position;
}

// b is not const because the unsaved fields are copied into it first; only the x of the position
// is compared.
void Expect_Same_Ship(const TShip& a, TShip& b) {
    Copy_Unsaved(a, b);
    EXPECT_EQ(a.Get_Id(), b.Get_Id());
    EXPECT_EQ(a.Get_Name(), b.Get_Name());
    EXPECT_EQ(a.Position().x, b.Position().x);
    EXPECT_EQ(a.Get_Radius(), b.Get_Radius());
    EXPECT_TRUE(a.identity == b.identity);
    EXPECT_TRUE(a.tonnage == b.tonnage);
    EXPECT_TRUE(a.defence == b.defence);
    EXPECT_TRUE(a.ratings == b.ratings);
    EXPECT_TRUE(a.flight == b.flight);
    EXPECT_TRUE(a.capabilities == b.capabilities);
    EXPECT_TRUE(a.slots == b.slots);
    EXPECT_TRUE(a.Inventory() == b.Inventory());
    EXPECT_TRUE(a.craft == b.craft);
    EXPECT_TRUE(a.pilot == b.pilot);
    EXPECT_TRUE(a.destruction == b.destruction);
    EXPECT_TRUE(a.visuals == b.visuals);
}

// EXPECT rather than ASSERT, so a failed write is reported but the caller still gets the bytes
// written so far. The version lets a test write an older layout.
std::string Ship_Bytes(const TShip& ship, const TSave_Version& version = TSave_Version::Current()) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(4);
    EXPECT_TRUE(ship.Write(writer, version)) << writer.Error();
    return writer.Take_Bytes();
}

TEST(ShipSave, AFullyFittedShipComesBackFieldForField) {
    Test_Ship t;
    Fill_Every_Field(t);
    const std::string bytes = Ship_Bytes(t.ship);

    TShip loaded(t.registry);
    TSave_Reader reader(bytes, "ship");
    reader.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(reader)) << reader.Error();
    // At_End shows the reader used every byte, so no field was written that Read skips.
    EXPECT_TRUE(reader.At_End());
    Expect_Same_Ship(t.ship, loaded);
    // Writing the loaded ship again must give the same bytes, which catches a field dropped or
    // reordered between Write and Read.
    EXPECT_EQ(Ship_Bytes(loaded), bytes);

    // The loaded ship is a working ship: its statistics recalculate to what they were.
    const TShip_Defence before = loaded.defence;
    // Recalculating from the loaded inventory and registry must reproduce the shield maxima and
    // armor, showing the component references resolved to the same components.
    loaded.Recalculate();
    EXPECT_EQ(loaded.defence.shields_maximum, before.shields_maximum);
    EXPECT_EQ(loaded.defence.armor, before.armor);
    std::string error;
    EXPECT_TRUE(loaded.Check_Components(t.registry, error)) << error;
}

// Write keeps the pattern as given and Read lowers it, so a mixed-case pattern comes back in lower
// case.
TEST(ShipSave, ThePatrolPatternReadsInLowerCase) {
    Test_Ship t;
    t.ship.pilot.patrol_pattern = "Warp Point To Warp Point";
    const std::string bytes = Ship_Bytes(t.ship);
    TShip loaded(t.registry);
    TSave_Reader reader(bytes);
    reader.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(reader)) << reader.Error();
    EXPECT_EQ(loaded.pilot.patrol_pattern, "warp point to warp point");
}

// has_damaged_flags and has_illegal_flag say whether a version's layout carries those capability
// flags. In the rows, 1.2 has neither, 1.3 adds the three damaged flags, and 1.4 and later also
// have the illegal cargo flag.
struct VersionCase {
    TSave_Version version;
    bool has_damaged_flags;
    bool has_illegal_flag;
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << "version " << c.version.Text(); }
};

class ShipSaveVersion : public ::testing::TestWithParam<VersionCase> {};

// The ship is written and read at the same older version. Flags absent from that layout must come
// back false, while lays_mines, present in every version, stays true.
TEST_P(ShipSaveVersion, OlderSavesLackTheLaterFlagsWhichReadAsFalse) {
    const VersionCase& c = GetParam();
    Test_Ship t;
    Fill_Every_Field(t);
    const std::string bytes = Ship_Bytes(t.ship, c.version);
    TShip loaded(t.registry);
    TSave_Reader reader(bytes);
    reader.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(reader, c.version)) << reader.Error();
    EXPECT_TRUE(reader.At_End());
    EXPECT_EQ(loaded.capabilities.target_readout_damaged, c.has_damaged_flags);
    EXPECT_EQ(loaded.capabilities.self_readout_damaged, c.has_damaged_flags);
    EXPECT_EQ(loaded.capabilities.radar_damaged, c.has_damaged_flags);
    EXPECT_EQ(loaded.capabilities.carries_illegal_cargo, c.has_illegal_flag);
    EXPECT_TRUE(loaded.capabilities.lays_mines);
    // launch_timer is read after the flags, so its value shows the reader skipped exactly the
    // fields the version lacks.
    EXPECT_EQ(loaded.craft.launch_timer, 1200);  // everything after the flags is in step
}

INSTANTIATE_TEST_SUITE_P(Versions, ShipSaveVersion,
                         ::testing::Values(VersionCase{{1, 2}, false, false},
                                           VersionCase{{1, 3}, true, false}, VersionCase{{1, 4}, true, true},
                                           VersionCase{{1, 8}, true, true}));

// spoil damages a valid ship before it is written, so Write must accept these values and only Read
// rejects them. want_error is a substring that the reader's error must contain.
struct BadShipCase {
    const char* name;
    std::function<void(TShip&)> spoil;
    const char* want_error;
    friend void PrintTo(const BadShipCase& c, std::ostream* os) { *os << c.name; }
};

// The inventory rows name entry 7 because Fill_Every_Field has already put six entries, which are
// numbered from 1.
const BadShipCase kBad_Ships[] = {
    {"a vehicle type past the last",
     [](TShip& s) { s.identity.vehicle_type = static_cast<TSpace_Object_Type>(20); },
     "the ship's vehicle type 20 is not 0 to 19"},
    {"an unknown platform type", [](TShip& s) { s.identity.platform_type = static_cast<TPlatform_Type>(3); },
     "the ship's platform type 3 is not 0 to 2"},
    {"an unknown intelligence",
     [](TShip& s) { s.identity.intelligence = static_cast<TIntelligence_Category>(9); },
     "the ship's intelligence category 9 is not 0 to 4"},
    {"a speed that is not a number",
     [](TShip& s) { s.flight.speed = std::numeric_limits<double>::quiet_NaN(); },
     "the ship's flight figures is not a finite number"},
    {"infinite shields", [](TShip& s) { s.defence.shields[2] = std::numeric_limits<double>::infinity(); },
     "the ship's shields is not a finite number"},
    {"an unknown warp flash state", [](TShip& s) { s.visuals.warp_flash_state = 3; },
     "the ship's warp flash state 3 is not 0 to 2"},
    {"an unknown movement type in the mind", [](TShip& s) { s.pilot.mind.movement = 10; },
     "the AI mind's movement type 10 is not 0 to 9"},
    {"a mind with a negative system size", [](TShip& s) { s.pilot.mind.x_limit = -1; },
     "the AI mind's system size -1 x 800 is negative"},
    {"an inventory entry in bank 7", [](TShip& s) { s.Inventory().Add_Entry(1, 50, 0, 0, 0, 7); },
     "inventory entry 7 is in weapon bank 7, outside 0 to 4"},
    {"an inventory entry past the hold", [](TShip& s) { s.Inventory().Add_Entry(1, 118, 0, 0, 0, 0); },
     "inventory entry 7 is at position 118, outside 1 to 117"},
};

class ShipBadRecord : public ::testing::TestWithParam<BadShipCase> {};

// Read must fail, the error must start with the reader's file name, and the registry's component
// and used counts must not move. Validation therefore happens before anything is added to the
// shared registry.
TEST_P(ShipBadRecord, FailsWithAClearReasonAndNeverTouchesTheRegistry) {
    const BadShipCase& c = GetParam();
    Test_Ship t;
    Fill_Every_Field(t);
    c.spoil(t.ship);
    const std::string bytes = Ship_Bytes(t.ship);
    const int32_t slots_before = t.registry.Component_Count();
    const int32_t used_before = t.registry.Used_Count();
    TShip loaded(t.registry);
    TSave_Reader reader(bytes, "07.map");
    reader.Begin_Read_Stream();
    EXPECT_FALSE(loaded.Read(reader)) << c.name;
    EXPECT_NE(reader.Error().find(c.want_error), std::string::npos) << c.name << ": " << reader.Error();
    EXPECT_EQ(reader.Error().find("Save file \"07.map\""), 0u) << reader.Error();
    EXPECT_EQ(t.registry.Component_Count(), slots_before);
    EXPECT_EQ(t.registry.Used_Count(), used_before);
}

INSTANTIATE_TEST_SUITE_P(Hostile, ShipBadRecord, ::testing::ValuesIn(kBad_Ships), Row_Name());

// Lengths step by 7 from 0 up to, but not including, the full size. Each cut must either make Read
// return false or leave the reader in error; a short read that claims success fails the test.
TEST(ShipSave, ACutRecordFailsAtEveryLength) {
    Test_Ship t;
    Fill_Every_Field(t);
    const std::string bytes = Ship_Bytes(t.ship);
    for (size_t length = 0; length < bytes.size(); length += 7) {
        TShip loaded(t.registry);
        TSave_Reader reader(bytes.substr(0, length));
        reader.Begin_Read_Stream();
        EXPECT_FALSE(loaded.Read(reader) && reader.Ok()) << length;
    }
}

// A map as the game writes it: the object list, then the registry.
struct Saved_Map {
    // The object list followed by the component registry, in one stream.
    std::string bytes;
};

Saved_Map Save_Map(const TSpace_Object_List& list, const TShip_Component_List& registry) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(2);
    EXPECT_TRUE(list.Write(writer)) << writer.Error();
    // The registry's Write returns nothing, so the writer's Ok afterwards is what shows both parts
    // were written.
    registry.Write(writer);
    EXPECT_TRUE(writer.Ok());
    return Saved_Map{writer.Take_Bytes()};
}

// The registry is declared first, so it is built before and outlives the list whose ships refer to
// it. The factory gets the address of version, so a version set after construction but before Load
// still reaches every ship it makes.
struct Loaded_Map {
    TShip_Component_List registry;
    TSpace_Object_Factory factory;
    TSpace_Object_List list;
    TSave_Version version = TSave_Version::Current();
    std::string error;

    Loaded_Map() {
        Register_Ship_Kind(factory, Null_Ship_Services(), &version, registry);
        list.Set_Factory(&factory);
    }
    bool Load(const Saved_Map& map) {
        TSave_Reader reader(map.bytes, "03.map");
        reader.Begin_Read_Stream();
        // The short-circuit order matters: the list is read first, the registry only if the list
        // read succeeded, and the component check only after both. A failed list read therefore
        // leaves the registry untouched.
        const bool ok = list.Read(reader, "03.map") && registry.Read(reader, version) &&
                        Check_Ship_Components(list, registry, error);
        // A reader failure replaces any message, while a failed Check_Ship_Components keeps the
        // error it wrote.
        if (!reader.Ok()) {
            error = reader.Error();
        }
        return ok;
    }
};

TEST(ShipSave, AMapOfShipsLoadsThroughTheFactoryAndTheirComponentsCheckOut) {
    Test_Ship t;
    Fill_Every_Field(t);
    TSpace_Object_List list;
    list.Setup_Map(1000, 800);
    auto first = std::make_unique<TShip>(t.registry);
    first->identity.ship_name = "Empty Hull";
    list.Add(std::move(first));
    // The second ship copies the slots and re-adds each inventory entry (entries count from 1)
    // instead of copying the filled ship. It keeps the component ids of t.registry, which the
    // loaded map must resolve in its own registry.
    auto second = std::make_unique<TShip>(t.registry);
    TShip* original = second.get();
    second->slots = t.ship.slots;
    for (int32_t i = 1; i <= t.ship.Inventory().Entry_Count(); ++i) {
        const TInventory_Entry& e = *t.ship.Inventory().Entry(i);
        second->Inventory().Add_Entry(e.component, e.position, e.section, e.facing, e.reload, e.bank);
    }
    second->Recalculate();
    list.Add(std::move(second));

    Loaded_Map loaded;
    ASSERT_TRUE(loaded.Load(Save_Map(list, t.registry))) << loaded.error;
    ASSERT_EQ(loaded.list.Count(), 2);
    TShip* ship = dynamic_cast<TShip*>(loaded.list.Find(original->Get_Id()));
    ASSERT_NE(ship, nullptr);
    Expect_Same_Ship(*original, *ship);
    // The loaded ship must refer to the registry read with the map, not to the one it was saved
    // with.
    EXPECT_EQ(&ship->Registry(), &loaded.registry);
    EXPECT_EQ(ship->Inventory().Component_At_Position(3)->name, "Ward");
}

TEST(ShipSave, AShipNamingAComponentThatDoesNotExistFailsTheLoadByName) {
    Test_Ship t;
    Fill_Every_Field(t);
    TSpace_Object_List list;
    list.Setup_Map(1000, 800);
    auto ship = std::make_unique<TShip>(t.registry);
    ship->identity.ship_name = "Marigold";
    ship->slots = t.ship.slots;
    ship->Inventory().Add_Entry(1, 1, kArmor_Section, 1, 0, 0);
    // Component 500 is not in the registry. The list reads, but the component check names the
    // ship, its id, the entry and the position.
    ship->Inventory().Add_Entry(500, 12, 0, 0, 0, 0);
    const uint16_t id = list.Add(std::move(ship));

    Loaded_Map loaded;
    EXPECT_FALSE(loaded.Load(Save_Map(list, t.registry)));
    EXPECT_EQ(loaded.error,
              "Ship \"Marigold\" (id " + std::to_string(id) +
                  "): inventory entry 2 (position 12) refers to component 500, which does not exist");
    // The registry is still read in full before the check fails.
    EXPECT_EQ(loaded.registry.Used_Count(), t.registry.Used_Count());  // the registry read as it was saved
}

TEST(ShipSave, AShipWithAnInventoryBeyondItsLimitsFailsTheMapAndLeavesTheRegistryAlone) {
    Test_Ship t;
    Fill_Every_Field(t);
    TSpace_Object_List list;
    list.Setup_Map(1000, 800);
    auto ship = std::make_unique<TShip>(t.registry);
    // The ship has no slots, and for such a ship positions run from 1 to 108, so 200 is out of
    // range.
    ship->Inventory().Add_Entry(1, 200, 0, 0, 0, 0);  // no slots: positions 1 ... 108
    list.Add(std::move(ship));
    const Saved_Map map = Save_Map(list, t.registry);

    Loaded_Map loaded;
    // The loaded registry gets a component of its own before Load. The list read fails, so
    // registry.Read never runs and "Kept" must still be its only component.
    loaded.registry.Add_Component(Component("Kept", "Cargo", 1, 1));
    EXPECT_FALSE(loaded.Load(map));
    EXPECT_NE(loaded.error.find("inventory entry 1 is at position 200, outside 1 to 108"), std::string::npos)
        << loaded.error;
    // A list that fails to read keeps none of its objects.
    EXPECT_EQ(loaded.list.Count(), 0);
    ASSERT_EQ(loaded.registry.Used_Count(), 1);
    EXPECT_EQ(loaded.registry.Get_Component(1)->name, "Kept");
}

TEST(ShipSave, TheFactoryGivesShipsTheLoadedVersion) {
    Test_Ship t;
    Fill_Every_Field(t);
    TSpace_Object_List list;
    list.Setup_Map(1000, 800);
    auto ship = std::make_unique<TShip>(t.registry);
    ship->capabilities.radar_damaged = true;
    ship->capabilities.carries_illegal_cargo = true;
    list.Add(std::move(ship));
    // A map written by a 1.03 game: the illegal cargo flag is not there.
    TSave_Writer writer;
    writer.Begin_Write_Stream(2);
    // The list record is built by hand, field by field, so that the ship inside it can be written
    // at version 1.3 while the rest of the map stays readable.
    writer.Write_Word(1);
    writer.Write_Integer(list.Last_Id());
    writer.Write_Integer(1000);
    writer.Write_Integer(800);
    writer.Write_Word_List(TWordList{});
    writer.Write_Word(kKind_Ship);
    ASSERT_TRUE(static_cast<const TShip*>(list.Get_By_Slot(1))->Write(writer, TSave_Version{1, 3}));
    t.registry.Write(writer);

    Loaded_Map loaded;
    // Set after construction, and the factory's pointer still carries it to the ship it makes, so
    // the ship reads the 1.3 layout.
    loaded.version = TSave_Version{1, 3};
    ASSERT_TRUE(loaded.Load(Saved_Map{writer.Take_Bytes()})) << loaded.error;
    const TShip* read = static_cast<const TShip*>(loaded.list.Get_By_Slot(1));
    // radar_damaged exists from 1.3 on and comes back set; the illegal cargo flag is absent in 1.3
    // and reads false.
    EXPECT_TRUE(read->capabilities.radar_damaged);
    EXPECT_FALSE(read->capabilities.carries_illegal_cargo);
}

TEST(AIMindSave, TheMindComesBackAsItWas) {
    // Edge values test the limits: ai_type at 65535, a negative state timer, and movement 9, the
    // top of its 0 to 9 range.
    TAI_Mind mind(2000, 1500);
    mind.ai_name = "Brawler";
    mind.ai_type = 65535;
    mind.state = 4;
    mind.movement = 9;
    mind.pattern = 2;
    mind.pattern_name = "Circle";
    mind.pattern_point = 3;
    mind.minimum_distance = 30;
    mind.maximum_distance = 60.5;
    mind.state_timer = -20;
    mind.random_timer = 900;
    mind.last_pattern_x = 1.5;
    mind.last_pattern_y = 2.5;
    mind.previous_x = 3.5;
    mind.previous_y = 4.5;
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    mind.Write(writer);
    TSave_Reader reader(writer.Take_Bytes());
    reader.Begin_Read_Stream();
    TAI_Mind loaded;
    ASSERT_TRUE(loaded.Read(reader)) << reader.Error();
    EXPECT_TRUE(loaded == mind);
    EXPECT_TRUE(reader.At_End());
}

}  // namespace
