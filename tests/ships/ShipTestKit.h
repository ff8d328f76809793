/*
 * Builders for ship tests: Component and Weapon make registry components, Slot and Test_Slots make
 * a nine-slot layout, and Test_Ship owns a registry and a ship set to known base figures that Put
 * fills from that registry. Recording_Services implements each service interface with a small fake
 * that appends what it was asked to shared vectors, or answers from adjustable fields. A test
 * hands its services member to TShip::Set_Services, so the Recording_Services object must outlive
 * every ship that uses it. It cannot be copied, because each fake holds a pointer back to the
 * object that owns it.
 */
#pragma once
#include "ships/Component.h"
#include "ships/ShipServices.h"
#include "ships/SpaceObject_Ship.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Small builders for ship tests: components with chosen effects, a nine-slot test layout, and
// services that record what the ship asked of them.

namespace ship_test {

// One effect to attach to a built component, as a type and its amount.
struct Effect {
    TEffect_Type type;
    double amount;
};

// A level-1 component of a class, fitting placement, with the given space, structure and effects.
inline TShip_Component Component(const std::string& class_name, const std::string& placement, uint16_t space,
                                 uint16_t structure, std::initializer_list<Effect> effects = {}) {
    // The display name is the class name, and every built component is allowed on both ships and
    // bases.
    TShip_Component c;
    c.class_name = class_name;
    c.name = class_name;
    c.allowed_vehicle_types = "Ship, Base";
    c.placement_locations = placement;
    c.tonnage_space_taken = space;
    c.tonnage_structure = structure;
    for (const Effect& e : effects) {
        // Effects are added in the order given, each with 0.0 as the third value of its entry.
        c.effects.Add_Effect(TEffect_Entry{e.type, e.amount, 0.0});
    }
    return c;
}

// A weapon that reloads in reload_ms and draws energy per shot.
inline TShip_Component Weapon(const std::string& class_name, int32_t reload_ms, int32_t energy,
                              uint16_t structure = 10) {
    // Every built weapon takes 8 space and is placed as a light weapon, so it fits slot 7 of the
    // test layout.
    TShip_Component c = Component(class_name, "Weapon (Light)", 8, structure);
    c.weapon_type = TWeapon_Type::Bolt;
    c.reload_time = reload_ms;
    c.energy_consumption = energy;
    return c;
}

// Builds a slot that accepts only components of kind, whose group name is also kind.
inline TShip_Slot Slot(const std::string& kind, uint8_t section, uint8_t facing, uint16_t x = 100,
                       uint16_t y = 100) {
    TShip_Slot s;
    s.x = x;
    s.y = y;
    s.group_name = kind;
    s.comp_type_allowed = kind;
    // The abbreviation is the first letter of kind, or empty when kind is empty.
    s.comp_type_abbreviation = kind.substr(0, 1);
    s.comp_box_color_index = 1;
    s.ship_section = section;
    s.ship_side_facing = facing;
    // Only slots whose kind begins with "Weapon" get a firing point.
    s.weapon_firing_point = kind.rfind("Weapon", 0) == 0 ? 1 : 0;
    return s;
}

// The test layout: 1 armor front, 2 armor right, 3 shield front, 4 shield rear, 5 and 6 engines
// (rear), 7 light weapon (front), 8 inner hull (front), 9 armor facing no side.
inline std::vector<TShip_Slot> Test_Slots() {
    return {Slot("Armor", kArmor_Section, 1, 234, 10),
            Slot("Armor", kArmor_Section, 2, 458, 202),
            Slot("Shield", kInternal_Section, 1, 234, 58),
            Slot("Shield", kInternal_Section, 3, 234, 538),
            Slot("Engine", kInternal_Section, 3, 210, 490),
            Slot("Engine", kInternal_Section, 3, 258, 490),
            Slot("Weapon (Light)", kInternal_Section, 1, 234, 154),
            Slot("Inner Hull", kInternal_Section, 1, 234, 202),
            Slot("Armor", kArmor_Section, 0, 10, 300)};
}

// A ship over its own registry with the test layout and these base figures: energy 10, crew 5,
// hull 100 kT, hold 20 kT, shields 1 2 3 4, attack 2.7, defense 1.2, resistances 10 0 0 0 0 93,
// top speed cap 2, acceleration 0.005, turn rate 0.04.
struct Test_Ship {
    TShip_Component_List registry;
    // Members are built in the order they are declared, so registry already exists when ship is
    // built over it; moving ship above registry would hand it a registry not yet built.
    TShip ship{registry};

    Test_Ship() {
        // Starting the step accumulator at zero makes the first Update of 20 ms or more run a
        // step.
        ship.Set_Step_Accumulator(0);
        ship.slots = Test_Slots();
        ship.defence.base_energy = 10;
        ship.defence.base_crew = 5;
        ship.tonnage.base_hull_tonnage = 100;
        ship.tonnage.base_cargo_tonnage = 20;
        ship.defence.base_shields = {1, 2, 3, 4};
        ship.ratings.base_attack = 2.7;
        ship.ratings.base_defense = 1.2;
        ship.defence.base_resistances = {10, 0, 0, 0, 0, 93};
        ship.flight.top_speed_cap = 2.0;
        // Test ships are computer controlled unless a test clears this.
        ship.identity.computer_controlled = true;
    }

    // Adds the component to the registry and puts it at position p (a slot takes the slot's
    // section and facing; the hold takes 0 and 0). Returns its registry index.
    uint16_t Put(const TShip_Component& component, int32_t p, double damage = 0.0) {
        // Works on a copy, so the damage is set without changing the caller's component.
        TShip_Component copy = component;
        copy.damage = damage;
        const uint16_t index = registry.Add_Component(copy);
        // Slot returns null for positions that are not slots, such as the hold, and the entry then
        // takes section 0 and facing 0.
        const TShip_Slot* slot = ship.Slot(p);
        // A weapon gets a 1 in the entry's last value only when it sits in a slot, so a weapon put
        // in the hold gets 0.
        const bool weapon = copy.weapon_type != TWeapon_Type::Not_Set && slot != nullptr;
        ship.Inventory().Add_Entry(index, static_cast<uint16_t>(p), slot ? slot->ship_section : 0,
                                   slot ? slot->ship_side_facing : 0, 0.0, weapon ? 1 : 0);
        return index;
    }
};

// Records every call the ship makes to its services, in order, as short words.
struct Recording_Services {
    // Calls from the flight, damage, weapons, pilot, speech and 3D sound fakes all go into this
    // one vector, so a test can check their order across services.
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, int32_t>> in_range;
    std::vector<std::string> interface_sounds;
    std::vector<std::string> messages;
    std::vector<std::pair<uint16_t, TVector>> spawned;
    std::vector<uint16_t> recovered;
    std::vector<std::pair<uint16_t, int32_t>> used;
    // Set these to false to make cargo spawning or item use report failure.
    bool spawn_works = true;
    bool use_works = true;
    int32_t captain_level = 1;
    double attack_bonus = 0;
    double defense_bonus = 0;
    double negotiation_bonus = 0;
    double regeneration_bonus = 0;
    // Every bitmap effect lookup returns this number; ShipStepTest expects the missing-glow
    // message while it is 0 and none once it is 3.
    uint16_t effect_number = 0;

    // All four regeneration bonuses answer with the same regeneration_bonus field.
    struct Captain : ICaptain {
        Recording_Services* r;
        int32_t Level() const override { return r->captain_level; }
        double Attack_Bonus() const override { return r->attack_bonus; }
        double Defense_Bonus() const override { return r->defense_bonus; }
        double Negotiation_Bonus() const override { return r->negotiation_bonus; }
        double Hull_Regeneration_Bonus() const override { return r->regeneration_bonus; }
        double Armor_Regeneration_Bonus() const override { return r->regeneration_bonus; }
        double Shields_Regeneration_Bonus() const override { return r->regeneration_bonus; }
        double Energy_Regeneration_Bonus() const override { return r->regeneration_bonus; }
    } captain;
    struct Cargo : ICargoSpawner {
        Recording_Services* r;
        bool Spawn_Cargo(uint16_t index, const std::string&, const TVector& at) override {
            // A failing spawn returns false and records nothing.
            if (!r->spawn_works) {
                return false;
            }
            r->spawned.push_back({index, at});
            return true;
        }
    } cargo;
    struct Flight : IShip_Flight {
        Recording_Services* r;
        void Steer(TShip&) override { r->calls.push_back("steer"); }
        void Control_Speed(TShip&) override { r->calls.push_back("speed"); }
        void Bank(TShip&) override { r->calls.push_back("bank"); }
        void Move(TShip&) override { r->calls.push_back("move"); }
        void Update_Warp_Flash(TShip&) override { r->calls.push_back("warp"); }
    } flight;
    struct Damage : IShip_Damage {
        Recording_Services* r;
        void Regenerate(TShip&, int32_t) override { r->calls.push_back("regenerate"); }
        void Update_Smoke(TShip&, int32_t) override { r->calls.push_back("smoke"); }
        void Check_Collision(TShip&) override { r->calls.push_back("collision"); }
        void Death_Sequence(TShip&, int32_t) override { r->calls.push_back("death"); }
        void Take_Hit(TShip&, uint16_t, uint8_t, const TVector&, double) override {
            r->calls.push_back("hit");
        }
        // Returns the point's x, so a test can see that the value comes from this service.
        double Shield_Toward(const TShip&, const TVector& point) const override { return point.x; }
    } damage;
    struct Weapons : IShip_Weapons {
        Recording_Services* r;
        void Autofire(TShip&) override { r->calls.push_back("autofire"); }
        void Recover_Fighter(TShip&, uint16_t id) override {
            r->calls.push_back("recover");
            r->recovered.push_back(id);
        }
        // Every attempt is recorded, including the ones that report failure.
        bool Use_Item(TShip&, uint16_t index, int32_t p) override {
            r->used.push_back({index, p});
            return r->use_works;
        }
    } weapons;
    struct Pilot : IShip_Pilot {
        Recording_Services* r;
        void Computer_Think(TShip&, int32_t) override { r->calls.push_back("think"); }
    } pilot;
    struct Speech : IShip_Speech {
        Recording_Services* r;
        void Check_Speech(TShip&, int32_t) override { r->calls.push_back("speech"); }
    } speech;
    struct Events : IShip_Events {
        Recording_Services* r;
        void Raise_Within_Range(const std::string& name, int32_t distance) override {
            r->in_range.push_back({name, distance});
        }
    } events;
    // Only these four sound calls are overridden, and every other call falls to TNull_Sound.
    struct Sound : TNull_Sound {
        Recording_Services* r;
        int32_t next = 0;
        void Play_Interface_Sound(std::string_view name) override { r->interface_sounds.emplace_back(name); }
        int32_t Play_3D_Sound(std::string_view name, const TVector&, bool looping) override {
            // A looping sound is recorded as "loop name", any other as "play name"; each gets the
            // next handle, counting up from 1.
            r->calls.push_back(std::string(looping ? "loop " : "play ") + std::string(name));
            return ++next;
        }
        // The handle is ignored, so only the fact that a sound moved or stopped is recorded.
        void Move_3D_Sound(int32_t, const TVector&) override { r->calls.push_back("sound moves"); }
        void Stop_Sound(int32_t) override { r->calls.push_back("sound stops"); }
    } sound;
    struct Effects : IShip_Effects {
        Recording_Services* r;
        uint16_t Find_Bitmap_Effect(TBitmap_Effect_Type, std::string_view, std::string_view) const override {
            return r->effect_number;
        }
        void Show_Message(std::string_view caption, std::string_view text) override {
            r->messages.push_back(std::string(caption) + ": " + std::string(text));
        }
    } effects;

    struct Display : IShip_Display {
        Recording_Services* r;
        // Reads ambient, which is declared further down; member function bodies can use any member
        // of the class.
        double Ambient_Level() const override { return r->ambient; }
        void Draw_Warp_Flash(TShip&) override { r->calls.push_back("warp flash"); }
        void Draw_Map_Markers(TShip&) override { r->calls.push_back("markers"); }
        void Draw_Part(TShip&, int32_t part, const TVector& at, bool light) override {
            // Part is also declared below Display, which works because member function bodies see
            // the complete class.
            r->parts.push_back({part, at, light});
        }
    } display;
    struct Part {
        int32_t part;
        TVector at;
        bool light;
    };
    std::vector<Part> parts;
    double ambient = 0.5;

    TShip_Services services;

    Recording_Services() {
        // The back pointers are set before services is built from the fakes' addresses, so no fake
        // is handed out without its owner.
        captain.r = cargo.r = flight.r = damage.r = weapons.r = pilot.r = speech.r = events.r = sound.r =
            effects.r = display.r = this;
        // The addresses must follow the field order of TShip_Services, because aggregate
        // initialisation fills fields by position.
        services = TShip_Services{&captain, &cargo,  &flight, &damage,  &weapons, &pilot,
                                  &speech,  &events, &sound,  &effects, &display};
    }
    // A copy's fakes would still point at the original's vectors, so copying and assigning are
    // removed.
    Recording_Services(const Recording_Services&) = delete;
    Recording_Services& operator=(const Recording_Services&) = delete;
};

}  // namespace ship_test
