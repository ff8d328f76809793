#pragma once
#include "foundation/Io.h"
#include "foundation/Struct.h"
#include "ships/AI_Mind_Data.h"
#include "ships/Class_CompConfig.h"
#include "ships/Inventory.h"
#include "ships/Requirements.h"
#include "ships/ShipServices.h"
#include "space/XFileObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TSpace_Object_Factory;
class TSpace_Object_List;

// Ship sides: 1 front, 2 right, 3 rear, 4 left. Per-side arrays hold side s at [s - 1].
inline constexpr int32_t kShip_Side_Count = 4;
inline constexpr bool Is_Ship_Side(int32_t side) {
    return side >= 1 && side <= kShip_Side_Count;
}

// The ship's resistances, in the order of their array: the six typed ones, then general damage.
enum TShip_Resistance : uint8_t {
    kResist_Shield_Piercing = 0,
    kResist_Armor_Piercing = 1,
    kResist_Crew_Toxins = 2,
    kResist_Energy_Absorption = 3,
    kResist_Psychic_Attack = 4,
    kResist_Speed_Reduction = 5,
    kResist_Damage = 6,
};
inline constexpr int32_t kResistance_Count = 7;
inline constexpr int32_t kBase_Resistance_Count = 6;
// No resistance ever goes above this percentage.
inline constexpr uint8_t kMax_Resistance = 95;

// A launched fighter's orders from its carrier.
inline constexpr uint16_t kFighter_Order_Attack = 0;
inline constexpr uint16_t kFighter_Order_Return = 1;
inline constexpr uint16_t kFighter_Order_Attack_My_Target = 2;
inline constexpr uint16_t kFighter_Order_Form_Up = 3;

// A ship has at most this many smoke points.
inline constexpr int32_t kMax_Smoke_Points = 5;
// "No destination": both coordinates hold this.
inline constexpr double kNo_Destination = -99999.0;
// "No patrol point": either coordinate holds this.
inline constexpr double kNo_Patrol_Point = -999.0;

// One slot of the ship's fitting plan, copied from its layout: where its box is drawn, what it takes,
// which section and side it belongs to and which firing point a weapon in it uses.
struct TShip_Slot {
    uint16_t x = 0;
    uint16_t y = 0;
    std::string group_name;
    std::string comp_type_allowed;
    std::string comp_type_abbreviation;
    uint8_t comp_box_color_index = 0;
    uint8_t ship_section = 0;
    uint8_t ship_side_facing = 0;  // 1 ... 4; another value counts in no side's sums
    uint16_t weapon_firing_point = 0;

    friend bool operator==(const TShip_Slot&, const TShip_Slot&) = default;
};

// Who the ship is and what its class gave it.
struct TShip_Identity {
    std::string ship_name;
    std::string captain_name;
    std::string short_description;
    std::string descriptive_class_name;
    std::string displayed_size_name;
    std::string portrait_file;
    std::string shield_layout_file;
    std::string side_view_file;
    uint16_t level = 1;
    bool computer_controlled = false;
    TSpace_Object_Type vehicle_type = TSpace_Object_Type::Ship;
    TPlatform_Type platform_type = TPlatform_Type::None;
    int32_t buy_value = 0;
    int32_t sell_value = 0;
    std::string model_file;
    std::string engine_sound;
    // Camera distances: rotating portrait, side, overhead, above-behind horizontal and height.
    std::array<uint16_t, 5> viewing_distances{};
    std::string event_name;  // the name under which story events know the ship
    std::string race_name;
    uint16_t race_index = 0;
    bool attacks_player = false;
    TIntelligence_Category intelligence = TIntelligence_Category::None;
    std::string store_id;
    std::string talk_group;

    friend bool operator==(const TShip_Identity&, const TShip_Identity&) = default;
};

// Capacities and the space the components take, in kT.
struct TShip_Tonnage {
    int32_t hull_tonnage = 0;   // capacity for installed components
    int32_t cargo_tonnage = 0;  // capacity of the hold
    int32_t base_hull_tonnage = 0;
    int32_t base_cargo_tonnage = 0;
    int32_t armor_slot_tonnage = 0;
    int32_t shield_slot_tonnage = 0;
    int32_t weapon_slot_tonnage = 0;
    int32_t engine_slot_tonnage = 0;
    int32_t other_slot_tonnage = 0;
    int32_t installed_space = 0;
    int32_t cargo_space = 0;
    int32_t total_structure = 0;

    friend bool operator==(const TShip_Tonnage&, const TShip_Tonnage&) = default;
};

// Shields, armor, interior, crew and energy.
struct TShip_Defence {
    std::array<int32_t, kShip_Side_Count> armor_maximum{};
    std::array<double, kShip_Side_Count> armor{};
    int32_t internal_maximum = 0;
    double internal = 0.0;  // the ship dies when it reaches 0
    std::array<int32_t, kShip_Side_Count> shields_maximum{};
    std::array<double, kShip_Side_Count> shields{};
    int32_t crew_maximum = 0;
    double crew = 0.0;  // the ship dies when it reaches 0
    int32_t energy_maximum = 0;
    double energy = 0.0;
    int32_t base_hull = 0;
    int32_t base_crew = 0;
    int32_t base_energy = 0;
    std::array<int32_t, kShip_Side_Count> base_shields{};
    std::array<uint8_t, kResistance_Count> resistances{};            // percent, 0 ... 95
    std::array<uint8_t, kBase_Resistance_Count> base_resistances{};  // the class's six typed ones
    double speed_slow = 0.0;  // percent of top speed taken away by speed slowing hits

    friend bool operator==(const TShip_Defence&, const TShip_Defence&) = default;
};

// Combat ratings and the per-second rates.
struct TShip_Ratings {
    int32_t attack_rating = 0;
    int32_t defense_rating = 0;
    int32_t reduce_target_attack = 0;
    int32_t reduce_target_defense = 0;
    int32_t negotiation = 0;
    double base_attack = 0.0;
    double base_defense = 0.0;
    double scan_distance = 0.0;
    double hull_regeneration = 0.0;
    double armor_regeneration = 0.0;
    double shields_regeneration = 0.0;
    double energy_regeneration = 0.0;
    double crew_regeneration = 0.0;
    double base_hull_regeneration = 0.0;
    double base_armor_regeneration = 0.0;
    double base_shields_regeneration = 0.0;
    double base_energy_regeneration = 0.0;
    double base_crew_regeneration = 0.0;
    double base_crew_death_rate = 0.0;
    double crew_death = 0.0;
    double radar_range = 0.0;
    double base_radar_range = 0.0;
    double weapon_energy_use = 0.0;              // energy per second the installed weapons draw
    double component_energy_regeneration = 0.0;  // for display
    double shields_from_damage = 0.0;
    double energy_from_damage = 0.0;

    friend bool operator==(const TShip_Ratings&, const TShip_Ratings&) = default;
};

// Flight: speeds and accelerations per step, headings in radians.
struct TShip_Flight {
    double speed = 0.0;
    double top_speed = 0.5;
    double desired_speed = 0.0;
    double desired_heading = 0.0;
    double target_heading = 0.0;
    double heading = 0.0;
    double roll = 0.0;
    double pitch = 0.0;
    double turn_rate = 0.04;
    double acceleration = 0.005;
    double top_speed_cap = 0.5;
    double base_acceleration = 0.005;
    double base_turn_rate = 0.04;
    double destination_x = kNo_Destination;
    double destination_y = kNo_Destination;
    bool speed_restricted = false;
    // Not saved: the next point of the path toward the destination and its refresh timer. The
    // waypoint is the destination itself until the path search gives another.
    double waypoint_x = kNo_Destination;
    double waypoint_y = kNo_Destination;
    int32_t path_timer = 0;
    // Not saved: set while the pilot turns aside from something about to touch the ship. The ship
    // then flies straight for its destination, a point in open space next to it (the path search
    // would only find the two hulls' cells crowded and hold the ship where it can be hit), no faster
    // than the straight course speed: a ship with something ahead brakes while it turns away.
    bool straight_course = false;
    double straight_course_speed = 0.0;

    friend bool operator==(const TShip_Flight&, const TShip_Flight&) = default;
};

// What the fitted components let the ship do.
struct TShip_Capabilities {
    bool has_system_map = false;
    bool has_galaxy_map = false;
    bool has_target_readout = false;
    bool has_self_readout = false;
    bool has_radar = false;
    bool target_readout_damaged = false;
    bool self_readout_damaged = false;
    bool radar_damaged = false;
    bool carries_illegal_cargo = false;
    bool lays_mines = false;
    uint16_t fighter_capacity = 0;

    friend bool operator==(const TShip_Capabilities&, const TShip_Capabilities&) = default;
};

// Carried craft: the fighters a carrier has out, and a launched fighter's link to its carrier.
struct TShip_Craft {
    std::vector<uint16_t> fighters_out;       // object ids
    std::vector<uint16_t> fighters_recalled;  // object ids, in the order they asked to land
    bool is_launched_fighter = false;
    uint16_t carrier_id = 0;
    uint16_t item_index = 0;  // the fighter's component in the registry
    uint16_t fighter_order = kFighter_Order_Attack;
    uint16_t fighter_order_target = 0;
    int32_t launch_timer = 0;    // ms; the fighter cannot be hit while it runs
    TVector carrier_position{};  // not saved: where the carrier was at this step

    friend bool operator==(const TShip_Craft&, const TShip_Craft&) = default;
};

// The computer pilot's fields (the player's selected target too).
struct TShip_Pilot {
    TAI_Mind mind;
    uint16_t current_target_id = 0;
    uint16_t secondary_target_id = 0;
    uint16_t selected_target_id = 0;  // the player's target, for the player's ship
    uint16_t follow_target_id = 0;
    uint16_t follow_distance = 0;
    int32_t hunted_group_id = 0;
    int32_t group_id = 0;
    double response_range = 20.0;
    std::string ai_script_outside;  // the AI type flown while the target is beyond the response range
    std::string ai_script_within;   // ... and within it
    std::string patrol_pattern;     // lower case
    double patrol_x = kNo_Patrol_Point;
    double patrol_y = kNo_Patrol_Point;
    // Not saved; each starts at a random value so ships made together act in different frames.
    int32_t think_timer = 0;
    int32_t proximity_timer = 0;
    int32_t speech_timer = 0;
    // Not saved: the computer pilot's collision reflex. While something is about to touch this
    // one, the ship flies to a point aside (avoid x, y) and keeps the destination it had (resume
    // x, y) to take back once clear.
    int32_t avoid_timer = 0;  // ms since the pilot last looked
    bool avoiding = false;
    double avoid_x = 0.0;
    double avoid_y = 0.0;
    double resume_x = 0.0;
    double resume_y = 0.0;

    friend bool operator==(const TShip_Pilot&, const TShip_Pilot&) = default;
};

// Not saved: the timers of the weapons' own steps, in ms. Each starts at 0 when the ship is made
// or loaded.
struct TShip_Weapon_Timers {
    int32_t autofire = 0;        // autofire looks for a target every 100 ms
    int32_t mine = 0;            // a computer ship lays at most one mine per 2000 ms
    int32_t fighter_launch = 0;  // a computer carrier launches at most one fighter per 2000 ms

    friend bool operator==(const TShip_Weapon_Timers&, const TShip_Weapon_Timers&) = default;
};

struct TSmoke_Point {
    TVector position{};
    uint16_t effect_id = 0;

    friend bool operator==(const TSmoke_Point&, const TSmoke_Point&) = default;
};

// Dying and damage effects.
struct TShip_Destruction {
    bool dying = false;
    int32_t death_timer = 0;
    int32_t explosion_timer = 0;
    double heading_at_death = 0.0;
    double heading_tumble = 0.0;
    double roll_tumble = 0.0;
    double pitch_tumble = 0.0;
    int32_t regeneration_timer = 0;
    bool smoke_on = false;
    int32_t smoke_timer = 0;
    std::vector<TSmoke_Point> smoke_points;  // at most kMax_Smoke_Points
    // Not saved: the death sequence has ended and the wreck has been killed (it ends only once).
    bool wreck_removed = false;

    friend bool operator==(const TShip_Destruction&, const TShip_Destruction&) = default;
};

// The warp flash, the effects drawn on the ship and its engine sound.
struct TShip_Visuals {
    int32_t warp_lockout_ms = 0;   // kept for the game screen
    uint8_t warp_flash_state = 0;  // 0 none, 1 out of the warp (shrinks), 2 into it (grows)
    int32_t warp_flash_timer = 0;
    uint16_t warp_flash_effect_id = 0;
    double warp_flash_size = 0.0;
    uint16_t engine_glow_effect_id = 0;
    // Not saved: looked up when the ship's visuals load, and the running engine sound.
    uint16_t red_light_effect_id = 0;
    uint16_t yellow_light_effect_id = 0;
    int32_t engine_sound_handle = 0;
    bool engine_sound_started = false;
    TVector engine_sound_position{};

    friend bool operator==(const TShip_Visuals&, const TShip_Visuals&) = default;
};

// Every vessel in a star system: the player's ship, computer ships, bases, satellites, launched
// fighters and platforms, drawn from its class's model. Its statistics are derived from the components in its
// inventory; each step it runs its work in a fixed order, handing flight, damage, weapons, thinking, speech,
// story events and sound to the services it is lent. Owns its inventory and its pilot's mind; the components
// themselves live in the registry.
class TShip : public TXFile_Object {
public:
    // The text the ship shows when the engine glow effect is missing.
    static constexpr const char* kMissing_Engine_Glow =
        "Unable to find Engine Glow Effect \"Engine Glow Standard\".";

    // An empty ship over a registry (the game's own unless a test passes another), with the
    // defaults of a ship that has not been fitted.
    explicit TShip(TShip_Component_List& registry);
    ~TShip() override;

    // --- Space object operations ---

    uint8_t Get_Kind() const override { return kKind_Ship; }
    TSpace_Object_Type Get_Type() const override { return identity.vehicle_type; }
    float Get_Heading() const override { return static_cast<float>(flight.heading); }
    float Get_Roll() const override { return static_cast<float>(flight.roll); }
    float Get_Pitch() const override { return static_cast<float>(flight.pitch); }
    float Get_Speed() const override { return static_cast<float>(flight.speed); }
    // False only for a launched fighter whose launch timer is still running.
    bool Can_Be_Hit() const override;
    // The model object record, then the ship's.
    bool Write(TSave_Writer& writer) const override;
    // The same as a game of an older version wrote it (for tools and tests that make old saves):
    // without the damaged flags before 1.03 and the illegal cargo flag before 1.04.
    bool Write(TSave_Writer& writer, const TSave_Version& version) const;
    // Reads a record written by a game of the version given by Set_Read_Version (this program's
    // own by default).
    bool Read(TSave_Reader& reader) override;
    // Reads a record written by a game of this version: the three damaged flags came with 1.03 and
    // the illegal cargo flag with 1.04. False, with the reason in the reader, on a damaged stream or
    // a value outside its range; the ship must then be dropped. Components are checked against the
    // registry only once it has been read too (Check_Components).
    bool Read(TSave_Reader& reader, const TSave_Version& version);
    // Loads the model, then, when load is set, looks up the engine glow and the blinking lights; a
    // missing engine glow is shown as kMissing_Engine_Glow captioned "Error".
    void Load_Visual(const std::string& model_file, const std::string& texture_file, bool load,
                     const std::string& transparent_texture_file) override;
    // Draws the model in the display's ambient light, then the warp flash while one runs and the
    // map markers; nothing for the player's own ship while the debug switch "hideship" is on.
    void Draw() override;
    // The ship's step (see the unit's source for the order of its phases).
    void Update(int32_t elapsed_ms) override;
    bool Draw_Sorted() const override { return true; }
    // Stores the destination unless the ship is dying or the point is not finite; a new destination
    // is also the waypoint until the path search gives another.
    void Set_Destination(double x, double y) override;
    // The pilot's target for a computer ship, the player's selected target for the player's ship.
    uint16_t Get_Target_Id() const override;
    // False for the player's own ship while the debug switch "hideship" is on.
    bool Has_Parts() const override;
    // The model's lights, then, while the debug switch "showfiringpoints" is on, its firing points.
    int32_t Part_Count() const override;
    // From the camera's eye to part 1 ... count in world space; 0 for another number.
    float Part_Camera_Distance(int32_t part) const override;
    void Draw_Part(int32_t part) override;
    void Take_Hit(uint16_t attacker_id, uint8_t damage_type, const TVector& hit_point,
                  double amount) override;
    // (-sin heading, cos heading, 0) times the time-scaled speed.
    TVector Get_Velocity() const override;
    std::string Event_Name() const override { return identity.event_name; }
    // The ship's group id: ships of one enemy group share it.
    int32_t Ship_Number() const override { return pilot.group_id; }
    uint16_t Carrier_Id() const override { return craft.is_launched_fighter ? craft.carrier_id : 0; }
    bool Has_Fighter_Out(uint16_t id) const override;
    // The shields on the side facing the point, as the damage service reckons sides.
    double Shield_Toward(const TVector& point) const override;

    // --- What the ship is lent ---

    // The services the ship uses from now on; they must outlive the ship.
    void Set_Services(const TShip_Services& services) { services_ = &services; }
    const TShip_Services& Services() const { return *services_; }
    // The version of the save that Read(reader) reads.
    void Set_Read_Version(const TSave_Version& version) { read_version_ = version; }

    // --- Fitting and inventory ---

    TInventory_List& Inventory() { return inventory_; }
    const TInventory_List& Inventory() const { return inventory_; }
    TShip_Component_List& Registry() const { return inventory_.Registry(); }
    int32_t Slot_Count() const { return static_cast<int32_t>(slots.size()); }
    // Slot i (1-based), or nullptr.
    const TShip_Slot* Slot(int32_t i) const;
    // The highest inventory position: the slots and the hold after them.
    int32_t Last_Position() const { return Slot_Count() + TInventory_List::kHold_Positions; }
    // The number of slots whose comp type allowed contains "engine" in any letter case.
    int32_t Engine_Slot_Count() const;
    // The player's ship is the one not controlled by the computer.
    bool Is_Player_Ship() const { return !identity.computer_controlled; }

    // --- Statistics ---

    // Recomputes every derived field from the fitted components (and for the player's ship the
    // captain's bonuses), then clamps the current values to the new maxima.
    void Recalculate();
    void Fill_Crew();
    void Fill_Shields();
    void Fill_Energy();
    // Add and clamp to 0 ... maximum; a side outside 1 ... 4 is ignored.
    void Add_Crew(double amount);
    void Add_Energy(double amount);
    void Add_Shield(int32_t side, double amount);
    // The player's requested speed: not below 0, at most top speed, then restricted by overload
    // and speed slowing.
    void Set_Desired_Speed(double speed);
    // The player's requested heading, brought into [0, 2 pi).
    void Set_Desired_Heading(double heading);
    // Lowers the desired speed for an overloaded hold and for speed slowing, and sets speed
    // restricted when either applies.
    void Apply_Speed_Restriction();
    // The sum of Effect_Total over the fitted components, and over those facing a side.
    double Ship_Effect_Total(TEffect_Type type) const;
    double Ship_Effect_Total_Facing(TEffect_Type type, int32_t side) const;
    // The figures component requirements are checked against.
    RequirementSubject Requirement_Subject() const;

    // --- The hold and carried items ---

    // Puts the registry instance into the first free hold position and recalculates. False,
    // changing nothing, when the hold is full, the index names no instance or the inventory already
    // holds that instance.
    bool Add_To_Cargo(uint16_t component_index);
    int32_t Free_Cargo_Positions() const;
    // Removes every inventory entry whose component has this event id and frees those instances
    // from the registry, then recalculates. An id of 0 or below does nothing.
    void Remove_Items_With_Event_Id(int32_t id);
    // At least count inventory entries carry components with this event id; false for an id of 0
    // or below.
    bool Has_Items_With_Event_Id(int32_t id, int32_t count) const;
    // The hold items the player may use now: those with a use effect, mines when the ship lays
    // mines, fighters while fewer are out than the ship can have.
    void Usable_Items(std::vector<uint16_t>& indices, std::vector<int32_t>& positions) const;
    // Every fitted component mended, then Recalculate, then crew and energy to the new maxima.
    void Repair_All_Free();
    // After the registry has been read: true when every inventory entry names an instance that
    // exists, else false with a message naming the ship and the entry.
    bool Check_Components(const TShip_Component_List& registry, std::string& error) const;

    // --- The ship's data, grouped as the subsystems that use it ---

    TShip_Identity identity;
    TShip_Tonnage tonnage;
    TShip_Defence defence;
    TShip_Ratings ratings;
    TShip_Flight flight;
    TShip_Capabilities capabilities;
    std::vector<TShip_Slot> slots;
    TShip_Craft craft;
    TShip_Pilot pilot;
    TShip_Destruction destruction;
    TShip_Visuals visuals;
    TShip_Weapon_Timers weapon_timers;

private:
    void Sum_Components();
    void Report_Objects_In_Range();
    void Follow_Engine_Sound();
    void Return_To_Carrier();
    bool Hidden() const;
    // Part 1 ... count in model space; false for another number.
    bool Part_Point(int32_t part, TVector& model_point, bool& light) const;
    bool Write_Record(TSave_Writer& writer, const TSave_Version& version) const;
    bool Read_Record(TSave_Reader& reader, const TSave_Version& version);

    const TShip_Services* services_;
    TSave_Version read_version_ = TSave_Version::Current();
    TInventory_List inventory_;
};

// The ship by the name of its unit.
using TSpace_Object_Ship = TShip;

// Registers the ship (kind 4) with a factory: each ship it creates is lent services and reads the
// save version that *loaded_version holds at the time of the read (this program's own when
// loaded_version is null). Both must outlive the factory's ships.
void Register_Ship_Kind(TSpace_Object_Factory& factory, const TShip_Services& services,
                        const TSave_Version* loaded_version, TShip_Component_List& registry);

// After a map's objects and the registry have both been read: every ship's inventory names only
// instances that exist. False with the first problem found.
bool Check_Ship_Components(const TSpace_Object_List& list, const TShip_Component_List& registry,
                           std::string& error);
