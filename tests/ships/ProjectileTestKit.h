/*
 * Builds the battlefield the projectile tests share. Battle owns a component registry, a table of
 * seven effects, and recording implementations of space effects, sound and ship damage, with a
 * launcher wired to all of them. The object list is declared last. A test adds ships and TSolid
 * spheres, registers weapon components, fires through the launcher, and advances with Step.
 * Afterwards it inspects the recorded explosions, shield flashes, sounds and hits.
 */
#pragma once
#include "ships/Projectile_Launcher.h"
#include "ships/SpaceObject_Mine.h"
#include "ships/SpaceObject_Ship.h"
#include "ships/SpaceObject_Weapon_Beam.h"
#include "ships/SpaceObject_Weapon_Bolt.h"
#include "ships/SpaceObject_Weapon_DirectedTorpedo.h"
#include "ships/SpaceObject_Weapon_Torpedo.h"
#include "space/SpaceObjectList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A small battlefield for projectile tests: a 2000 x 2000 map at normal speed, a registry of its
// own, a table of weapon effects, recording space effects and sounds, a launcher over them, and
// ships whose hits and shields the test sees.

namespace projectile_test {

// Space effects that record what was asked.
struct Recording_Effects : ISpace_Effects {
    // Only the name, position and velocity are kept; the two double arguments of Explosion are
    // dropped.
    struct Explosion_Call {
        std::string name;
        TVector at;
        TVector velocity;
    };
    struct Shield_Call {
        uint16_t shielded, source;
        TVector point;
        uint32_t colour;
        bool lasting, following;
    };
    std::vector<Explosion_Call> explosions;
    std::vector<Shield_Call> shield_hits;
    std::vector<uint16_t> stopped;
    // Each recorded explosion or shield flash returns the next id, so the first is 40001 and no
    // two are equal.
    uint16_t next_id = 40000;

    uint16_t Explosion(std::string_view name, const TVector& at, double, double,
                       const TVector& velocity) override {
        explosions.push_back({std::string(name), at, velocity});
        return ++next_id;
    }
    // Ring explosions and smoke puffs are neither recorded nor given an id.
    uint16_t Ring_Explosion(std::string_view, const TVector&, double) override { return 0; }
    uint16_t Smoke_Puff(const TVector&, const TVector&) override { return 0; }
    uint16_t Shield_Hit(uint16_t shielded, uint16_t source, const TVector& point, uint32_t colour,
                        bool lasting, bool following) override {
        shield_hits.push_back({shielded, source, point, colour, lasting, following});
        return ++next_id;
    }
    void Stop_Lasting(uint16_t id) override { stopped.push_back(id); }
};

// Play_3D_Sound records the sound name and returns handles 1, 2, 3 and so on. Stop_Sound records
// the handle it is given. Interface sounds and 3D moves are ignored.
struct Recording_Sound : TNull_Sound {
    std::vector<std::string> played;
    std::vector<int32_t> stopped;
    int32_t next = 0;
    void Play_Interface_Sound(std::string_view) override {}
    int32_t Play_3D_Sound(std::string_view name, const TVector&, bool) override {
        played.emplace_back(name);
        return ++next;
    }
    void Move_3D_Sound(int32_t, const TVector&) override {}
    void Stop_Sound(int32_t handle) override { stopped.push_back(handle); }
};

// A hit as a ship received it.
struct Hit {
    // ship is the id of the ship that was hit and attacker is the id passed in as the attacker.
    uint16_t ship, attacker;
    uint8_t damage_type;
    double amount;
};

// Ship damage that records hits and answers each ship's shield from a table (0 when not set).
struct Recording_Damage : IShip_Damage {
    std::vector<Hit> hits;
    void Regenerate(TShip&, int32_t) override {}
    void Update_Smoke(TShip&, int32_t) override {}
    void Check_Collision(TShip&) override {}
    void Death_Sequence(TShip&, int32_t) override {}
    // Battle::Ship writes an entry for every ship it adds; a ship without an entry has shield 0.
    std::map<uint16_t, double> shields;  // by ship id
    void Take_Hit(TShip& ship, uint16_t attacker, uint8_t type, const TVector&, double amount) override {
        hits.push_back({ship.Get_Id(), attacker, type, amount});
    }
    // The direction is ignored, so a ship's shield is the same from every side.
    double Shield_Toward(const TShip& ship, const TVector&) const override {
        const auto it = shields.find(ship.Get_Id());
        return it != shields.end() ? it->second : 0;
    }
};

// Ship weapons whose arc test answers false for every firing point.
struct Never_In_Arc : IShip_Weapons {
    void Autofire(TShip&) override {}
    void Recover_Fighter(TShip&, uint16_t) override {}
    bool Use_Item(TShip&, uint16_t, int32_t) override { return false; }
    // No firing point is ever in arc.
    bool In_Arc(const TShip&, uint16_t, uint16_t) const override { return false; }
};

// A solid sphere that moves by its velocity each step and records the hits it takes: an asteroid
// for the grid, or anything the test needs hit at hull level.
class TSolid final : public TSpace_Object {
public:
    explicit TSolid(double radius, uint8_t kind = kKind_Asteroid) : kind_(kind) {
        Set_Radius(radius);
        Set_Step_Accumulator(0);
    }
    uint8_t Get_Kind() const override { return kind_; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Asteroid; }
    bool Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point) override {
        // The test is written as a negated <=, so a NaN distance counts as a miss. The two radii a
        // and b add to the solid's own radius, so the sphere hits when the centres are within a +
        // b + radius.
        if (!(Distance_To_Point(centre) <= a + b + Get_Radius())) {
            return false;
        }
        // The reported hit point is the solid's centre, not a point on its surface.
        hit_point = Position();
        return true;
    }
    void Take_Hit(uint16_t attacker, uint8_t type, const TVector&, double amount) override {
        hits.push_back({Get_Id(), attacker, type, amount});
    }
    TVector Get_Velocity() const override { return velocity; }
    void Update(int32_t elapsed_ms) override {
        TSpace_Object::Update(elapsed_ms);
        // velocity is applied once per due step, not per millisecond. At 4 units a step, a solid
        // moves 40 units over ten steps.
        if (Step_Due()) {
            const TVector p = Vector_Add(Position(), velocity);
            Set_Position(p.x, p.y, p.z);
            Reset_Step();
        }
    }
    TVector velocity{};
    std::vector<Hit> hits;

private:
    uint8_t kind_;
};

// Every frame is the rectangle {0, 0, 1, 1}, and the sound file is the name plus ".wav", so
// "Pulse" plays "Pulse.wav".
inline TBitmap_Effect Effect(TBitmap_Effect_Type type, const std::string& family, const std::string& name,
                             double speed, double turn_rate, double width, double height,
                             uint16_t frames = 2) {
    TBitmap_Effect e;
    e.effect_type = type;
    e.specific_type = family;
    e.effect_name = name;
    e.sound_file = name + ".wav";
    e.speed = speed;
    e.turn_rate = turn_rate;
    e.width = width;
    e.height = height;
    e.frame_count = frames;
    e.frames.assign(frames, TBitmap_Effect_Frame{0, 0, 1, 1});
    return e;
}

struct Battle {
    TShip_Component_List registry;
    TBitmap_Effect_List effects;
    Recording_Effects space_effects;
    Recording_Sound sound;
    Recording_Damage damage;
    TShip_Services ship_services = Ship_Services_With_Nulls();
    TProjectile_Launcher launcher;
    // Last, so its objects go before the services they use.
    TSpace_Object_List list;

    // Effects are numbered 1 to 7 in the order added here, and tests refer to them by that number:
    // 1 is "Pulse", 4 is "Ray" and 5 is the firing flare.
    Battle() {
        list.Setup_Map(2000, 2000);
        // Rate 4 is the normal speed; tests that need another rate set it again after
        // construction.
        list.Set_Time_Rate(4);
        using T = TBitmap_Effect_Type;
        effects.Add(Effect(T::Weapon, "Bolt", "Pulse", 4, 0, 1, 1));                 // 1: radius 0.5
        effects.Add(Effect(T::Weapon, "Torpedo", "Fish", 2, 0, 2, 1));               // 2: radius 1
        effects.Add(Effect(T::Weapon, "Directed Torpedo", "Seeker", 2, 0.1, 2, 2));  // 3: radius 1
        effects.Add(Effect(T::Weapon, "Beam", "Ray", 1, 0, 0.5, 0.5));               // 4: half-width 0.5
        effects.Add(Effect(T::Firing_Flare, "Firing Flare Standard", "Main Firing Flare", 0, 0, 3, 2));
        effects.Add(
            Effect(T::Blinking_Light, "Blinking Light Standard", "Yellow Blinking Light", 0, 0, 1, 1));
        effects.Add(Effect(T::Weapon, "Beam", "Still", 0, 0, 0.5, 0.5));  // 7: a beam without speed
        // The launcher keeps pointers to these members, so wiring must come before any Fire.
        launcher.Set_Bitmap_Effects(&effects);
        launcher.Set_Registry(&registry);
        launcher.Set_Space_Effects(&space_effects);
        launcher.Set_Sound(&sound);
        ship_services.damage = &damage;
        ship_services.projectiles = &launcher;
        ship_services.sound = &sound;
    }
    // The launcher and the ship services hold pointers into this object, so a copy would still
    // point at the original.
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    const TProjectile_Services& Services() const { return launcher.Services(); }

    // A weapon component of the type in the registry: point-blank damage, its loss per 10 units and
    // its range; its display effect is the effect of that name.
    uint16_t Weapon(TWeapon_Type type, const std::string& display, double damage_at_level, double decrease,
                    double range) {
        // damage_at_level is the point-blank damage and damage_decrease_per_10 its loss per 10
        // units travelled. With 20 and 1, a hit after 100 units does 20 - 10 = 10. The returned
        // value is the registry index that Fire takes as the component.
        TShip_Component c;
        c.name = display + " launcher";
        c.weapon_type = type;
        c.damage_at_level = damage_at_level;
        c.damage_decrease_per_10 = decrease;
        c.maximum_range = range;
        c.damage_type = TDamage_Type::Normal;
        c.display_effect = display;
        c.explosion_effect = "Mine Blast";
        c.tonnage_structure = 10;
        c.beam_color = 0x00FF8000;
        c.mine_activation_time = 1.0;
        return registry.Add_Component(c);
    }

    TShip& Ship(const TVector& at, double radius, double shield = 0) {
        auto ship = std::make_unique<TShip>(registry);
        ship->Set_Services(ship_services);
        ship->Set_Position(at.x, at.y, at.z);
        ship->Set_Radius(radius);
        ship->Set_Step_Accumulator(0);
        ship->identity.computer_controlled = true;
        TShip& raw = *ship;
        list.Add(std::move(ship));
        // The shield entry is keyed by the id that list.Add assigns, so it can only be written
        // after the add.
        damage.shields[raw.Get_Id()] = shield;
        raw.Prepare_Frame();
        return raw;
    }

    TSolid& Solid(const TVector& at, double radius, const TVector& velocity = {}) {
        auto solid = std::make_unique<TSolid>(radius);
        solid->Set_Position(at.x, at.y, at.z);
        solid->velocity = velocity;
        TSolid& raw = *solid;
        list.Add(std::move(solid));
        return raw;
    }

    // The muzzle is the shooter's position. The launcher's returned id is what tests check against
    // 0 before using it.
    uint16_t Fire(TShip& shooter, TWeapon_Type type, uint16_t component, uint16_t target,
                  bool beam_hit = true, uint16_t firing_point = 0) {
        TProjectile_Launch shot;
        shot.weapon_type = type;
        shot.component_index = component;
        shot.target_id = target;
        shot.firing_point = firing_point;
        shot.muzzle = shooter.Position();
        shot.beam_hit = beam_hit;
        return launcher.Launch(shooter, shot);
    }

    // One game update: the grid, every object's step, the frame's matrices, the purge.
    void Step(int count = 1) {
        // Purge runs last, so objects killed during the update are gone from Find by the time Step
        // returns.
        for (int i = 0; i < count; ++i) {
            list.Rebuild_Grid();
            list.Update_All(kSpace_Step_Ms);
            list.Prepare_All();
            list.Purge();
        }
    }

    // Only exact name matches count, so "Weapon Explosion" is counted apart from other explosion
    // names.
    size_t Explosions_Named(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : space_effects.explosions) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }
};

}  // namespace projectile_test
