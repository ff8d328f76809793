#pragma once
#include "ShipTestKit.h"
#include "ships/Ship_Damage_Control.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Ships for the damage tests: a fitting plan with one armor slot per side, one armor-section slot
// facing no side for shield generators and resistances, and internal slots wherever a test puts
// them; services that record what the damage control asks of the captain, the cargo pods, speech,
// story events, sounds and space effects.

namespace damage_test {

struct Explosion {
    std::string name;
    TVector at;
    double size;
    double delay;
};

struct Ring {
    std::string name;
    TVector at;
    uint32_t colour;
    double start;
    double size;
};

struct Pod {
    uint16_t index;
    TVector at;
    uint8_t source;
};

struct Recorder {
    struct Captain : NullCaptain {
        Recorder* r;
        void Add_Hostility(uint16_t race, double damage) override { r->hostility.push_back({race, damage}); }
        void Cool_Hostilities(double amount) override { r->cooled += amount; }
        void Add_Experience(int64_t points) override { r->experience.push_back(points); }
        void Record_Final_Score(const TShip& ship) override { r->final_scores.push_back(ship.Get_Id()); }
    } captain_;
    struct Cargo : ICargoSpawner {
        Recorder* r;
        bool Spawn_Cargo(uint16_t, const std::string&, const TVector&) override { return false; }
        bool Spawn_Scattered_Cargo(uint16_t index, const std::string&, const TVector& at,
                                   uint8_t source) override {
            if (!r->pods_work) {
                return false;
            }
            r->pods.push_back({index, at, source});
            return true;
        }
    } cargo_;
    struct Speech : IShip_Speech {
        Recorder* r;
        void Check_Speech(TShip&, int32_t) override {}
        void Speech_Event(TShip&, int32_t event, uint16_t about) override {
            r->speech.push_back({event, about});
        }
    } speech_;
    struct Events : IShip_Events {
        Recorder* r;
        void Raise_Within_Range(const std::string&, int32_t) override {}
        void Raise_Ship_Destroyed(const std::string& name) override { r->destroyed.push_back(name); }
    } events_;
    struct Sound : TNull_Sound {
        Recorder* r;
        void Play_Interface_Sound(std::string_view) override {}
        void Move_3D_Sound(int32_t, const TVector&) override {}
        void Stop_Sound(int32_t) override {}
        int32_t Play_3D_Sound(std::string_view name, const TVector&, bool) override {
            r->sounds.emplace_back(name);
            return 0;
        }
    } sound_;
    struct Effects : ISpace_Effects {
        Recorder* r;
        uint16_t Explosion(std::string_view name, const TVector& at, double size, double delay,
                           const TVector&) override {
            r->explosions.push_back({std::string(name), at, size, delay});
            return 0;
        }
        uint16_t Ring_Explosion(std::string_view name, const TVector& at, double final_radius) override {
            r->rings.push_back({std::string(name), at, 0, 0, final_radius});
            return 0;
        }
        uint16_t Coloured_Ring_Explosion(std::string_view name, const TVector& at, uint32_t colour,
                                         double start, double size) override {
            r->rings.push_back({std::string(name), at, colour, start, size});
            return 0;
        }
        uint16_t Smoke_Puff(const TVector& at, const TVector& velocity) override {
            r->puffs.push_back({at, velocity});
            return 0;
        }
        uint16_t Shield_Hit(uint16_t, uint16_t, const TVector&, uint32_t, bool, bool) override { return 0; }
        void Stop_Lasting(uint16_t) override {}
    } effects_;

    TShip_Damage_Control damage;
    TShip_Services services;

    std::vector<std::pair<uint16_t, double>> hostility;
    double cooled = 0;
    std::vector<int64_t> experience;
    std::vector<uint16_t> final_scores;
    std::vector<Pod> pods;
    bool pods_work = true;
    std::vector<std::pair<int32_t, uint16_t>> speech;
    std::vector<std::string> destroyed;
    std::vector<std::string> sounds;
    std::vector<Explosion> explosions;
    std::vector<Ring> rings;
    std::vector<std::pair<TVector, TVector>> puffs;

    Recorder() {
        captain_.r = this;
        cargo_.r = this;
        speech_.r = this;
        events_.r = this;
        sound_.r = this;
        effects_.r = this;
        services = Ship_Services_With_Nulls();
        services.captain = &captain_;
        services.cargo = &cargo_;
        services.damage = &damage;
        services.speech = &speech_;
        services.events = &events_;
        services.sound = &sound_;
        services.space_effects = &effects_;
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<int32_t> Speech_Events() const {
        std::vector<int32_t> events_only;
        for (const auto& e : speech) {
            events_only.push_back(e.first);
        }
        return events_only;
    }
};

// Positions of the standard plan: armor facing sides 1 ... 4, then the armor-section slot facing
// no side (shield generators, resistances), then the internal slots the test adds.
inline constexpr int32_t kArmor_Slot_Of_Side[5] = {0, 1, 2, 3, 4};
inline constexpr int32_t kUtility_Slot = 5;
inline constexpr int32_t kFirst_Internal_Slot = 6;

// A computer ship in an object list of its own, lent the recording services and heading 0 (its
// front is +y) at (500, 500).
struct Damage_Ship {
    Recorder rec;
    DebugSwitches switches;
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip* ship = nullptr;

    explicit Damage_Ship(uint8_t rate = TimeRate::kNormal) {
        list.Setup_Map(1000, 1000);
        list.Set_Debug_Switches(&switches);
        list.Set_Time_Rate(rate);
        ship = Add_Ship(500, 500);
    }

    // Another ship with the same plan in the same list.
    TShip* Add_Ship(float x, float y) {
        auto owned = std::make_unique<TShip>(registry);
        TShip* s = owned.get();
        s->Set_Services(rec.services);
        s->Set_Step_Accumulator(0);
        s->Set_Position(x, y, 0);
        s->Set_Radius(4);
        s->identity.computer_controlled = true;
        s->identity.event_name = "Wreck Test";
        for (int32_t side = 1; side <= 4; ++side) {
            s->slots.push_back(ship_test::Slot("Armor", kArmor_Section, static_cast<uint8_t>(side)));
        }
        s->slots.push_back(ship_test::Slot("Shield", kArmor_Section, 0));
        list.Add(std::move(owned));
        return s;
    }

    // Adds an internal slot at plan point (x, y) and returns its position.
    int32_t Add_Internal_Slot(uint16_t x, uint16_t y, TShip* s = nullptr) {
        s = s != nullptr ? s : ship;
        s->slots.push_back(ship_test::Slot("Inner Hull", kInternal_Section, 1, x, y));
        return s->Slot_Count();
    }

    // Puts a copy of component at position p of s with this damage; its registry index.
    uint16_t Put(const TShip_Component& component, int32_t p, double damage = 0.0, TShip* s = nullptr) {
        s = s != nullptr ? s : ship;
        TShip_Component copy = component;
        copy.damage = damage;
        const uint16_t index = registry.Add_Component(copy);
        const TShip_Slot* slot = s->Slot(p);
        s->Inventory().Add_Entry(index, static_cast<uint16_t>(p), slot ? slot->ship_section : 0,
                                 slot ? slot->ship_side_facing : 0, 0.0, 0);
        return index;
    }

    // Recalculates and fills crew, shields and energy, as a newly fitted ship.
    void Fit(TShip* s = nullptr) {
        s = s != nullptr ? s : ship;
        s->Recalculate();
        s->Fill_Crew();
        s->Fill_Shields();
        s->Fill_Energy();
    }

    // A point 10 units away on side 1 ... 4 of a ship heading 0.
    TVector Point_On_Side(int32_t side, const TShip* s = nullptr) const {
        s = s != nullptr ? s : ship;
        const TVector& at = s->Position();
        switch (side) {
        case 1:
            return {at.x + 0.5f, at.y + 10, 0};
        case 2:
            return {at.x + 10, at.y - 0.5f, 0};
        case 3:
            return {at.x - 0.5f, at.y - 10, 0};
        default:
            return {at.x - 10, at.y + 0.5f, 0};
        }
    }

    // One game update of 20 ms, then the purge.
    void Step() {
        list.Update_All(20);
        list.Purge();
    }
};

inline TShip_Component Part(const std::string& name, uint16_t structure, uint8_t priority = 1,
                            std::initializer_list<ship_test::Effect> effects = {}) {
    TShip_Component c = ship_test::Component(name, "Anywhere", 1, structure, effects);
    c.repair_priority = priority;
    return c;
}

}  // namespace damage_test
