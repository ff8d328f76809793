#pragma once
#include "foundation/MatrixFunctions.h"
#include "foundation/Struct.h"
#include "sound/Sound.h"
#include "space/SpaceEffects.h"

#include <cstdint>
#include <string>
#include <string_view>

class TShip;

// What a ship asks of the rest of the game. Each narrow interface is answered by the subsystem that
// owns that work: flight, damage, weapons and the pilot by the ship's own later units, story events,
// sounds, bitmap effects, cargo pods and the captain by theirs. Every one has a null answer that does
// nothing (or gives zeros), so a ship runs complete on its own in tests and tools; the game context
// builds one TShip_Services with the real ones and lends it to every ship it creates.

// The player's captain as the ship sees it: the level that component requirements are checked
// against and the rating bonuses added to the player's ship.
class ICaptain {
public:
    virtual ~ICaptain() = default;
    virtual int32_t Level() const = 0;
    virtual double Attack_Bonus() const = 0;
    virtual double Defense_Bonus() const = 0;
    virtual double Negotiation_Bonus() const = 0;
    virtual double Hull_Regeneration_Bonus() const = 0;
    virtual double Armor_Regeneration_Bonus() const = 0;
    virtual double Shields_Regeneration_Bonus() const = 0;
    virtual double Energy_Regeneration_Bonus() const = 0;
    // The captain's hostility toward a race (1 ... 20); it counts when above 0.
    virtual double Race_Hostility(uint16_t /*race*/) const { return 0; }
    // A ship of the race took damage from the player: the captain turns the raw damage into
    // hostility (halved and capped by the captain's own rules).
    virtual void Add_Hostility(uint16_t /*race*/, double /*damage*/) {}
    // Every race's hostility cools by amount, not below 0.
    virtual void Cool_Hostilities(double /*amount*/) {}
    // Experience earned by a kill; the captain handles new levels.
    virtual void Add_Experience(int64_t /*points*/) {}
    // The player's ship has died: the final score keeps the captain, the ship and its level.
    virtual void Record_Final_Score(const TShip& /*ship*/) {}
};

// No captain: level 1 and no bonuses. Test captains start from it and answer what they record.
class NullCaptain : public ICaptain {
public:
    int32_t Level() const override { return 1; }
    double Attack_Bonus() const override { return 0; }
    double Defense_Bonus() const override { return 0; }
    double Negotiation_Bonus() const override { return 0; }
    double Hull_Regeneration_Bonus() const override { return 0; }
    double Armor_Regeneration_Bonus() const override { return 0; }
    double Shields_Regeneration_Bonus() const override { return 0; }
    double Energy_Regeneration_Bonus() const override { return 0; }
};

// Puts an item into space as a cargo pod drawn with the campaign's "Cargo" preset model.
class ICargoSpawner {
public:
    virtual ~ICargoSpawner() = default;
    // A pod carrying the registry instance component_index, shown as displayed_name, at position.
    // False, creating nothing, when no pod can be made (no campaign, no "Cargo" preset, no free id).
    virtual bool Spawn_Cargo(uint16_t component_index, const std::string& displayed_name,
                             const TVector& position) = 0;
    // The same for cargo scattered by a destroyed ship: source 1 a computer ship, 2 the player's.
    virtual bool Spawn_Scattered_Cargo(uint16_t component_index, const std::string& displayed_name,
                                       const TVector& position, uint8_t /*source*/) {
        return Spawn_Cargo(component_index, displayed_name, position);
    }
};

// No space to drop into: every drop is refused, so the item stays in hand.
class NullCargoSpawner final : public ICargoSpawner {
public:
    bool Spawn_Cargo(uint16_t, const std::string&, const TVector&) override { return false; }
};

// Flight: turning, speed, banking, movement and the warp flash, one call per phase of the tick.
class IShip_Flight {
public:
    virtual ~IShip_Flight() = default;
    virtual void Steer(TShip& ship) = 0;
    virtual void Control_Speed(TShip& ship) = 0;
    virtual void Bank(TShip& ship) = 0;
    virtual void Move(TShip& ship) = 0;
    virtual void Update_Warp_Flash(TShip& ship) = 0;
};

class NullShipFlight final : public IShip_Flight {
public:
    void Steer(TShip&) override {}
    void Control_Speed(TShip&) override {}
    void Bank(TShip&) override {}
    void Move(TShip&) override {}
    void Update_Warp_Flash(TShip&) override {}
};

// Damage: regeneration, smoke, collisions, the death sequence and hits.
class IShip_Damage {
public:
    virtual ~IShip_Damage() = default;
    virtual void Regenerate(TShip& ship, int32_t elapsed_ms) = 0;
    virtual void Update_Smoke(TShip& ship, int32_t elapsed_ms) = 0;
    virtual void Check_Collision(TShip& ship) = 0;
    virtual void Death_Sequence(TShip& ship, int32_t elapsed_ms) = 0;
    virtual void Take_Hit(TShip& ship, uint16_t attacker_id, uint8_t damage_type, const TVector& hit_point,
                          double amount) = 0;
    // The ship's shield points on the side a point lies on (hit tests ask it).
    virtual double Shield_Toward(const TShip& ship, const TVector& point) const = 0;
};

class NullShipDamage final : public IShip_Damage {
public:
    void Regenerate(TShip&, int32_t) override {}
    void Update_Smoke(TShip&, int32_t) override {}
    void Check_Collision(TShip&) override {}
    void Death_Sequence(TShip&, int32_t) override {}
    void Take_Hit(TShip&, uint16_t, uint8_t, const TVector&, double) override {}
    double Shield_Toward(const TShip&, const TVector&) const override { return 0; }
};

// Weapons and carried items: autofire each tick, recovering a returning fighter, and using an item
// from the hold (repair kits, energy cores, mines, fighters).
class IShip_Weapons {
public:
    virtual ~IShip_Weapons() = default;
    virtual void Autofire(TShip& ship) = 0;
    // The carrier takes the fighter (an object id) back into its hold.
    virtual void Recover_Fighter(TShip& carrier, uint16_t fighter_id) = 0;
    // Uses the hold item component_index at an inventory position; false when nothing happened.
    virtual bool Use_Item(TShip& ship, uint16_t component_index, int32_t position) = 0;

    // What the computer pilot asks of the weapons at its think; none of it does anything without
    // weapons.
    // Whether ship counts other as hostile.
    virtual bool Is_Hostile(const TShip& /*ship*/, const TShip& /*other*/) const { return false; }
    // Picks the current and secondary targets of a computer ship.
    virtual void Choose_Targets(TShip& /*ship*/) {}
    // Fires the weapons that can reach the current target.
    virtual void Computer_Fire(TShip& /*ship*/) {}
    virtual void Computer_Lay_Mines(TShip& /*ship*/, int32_t /*elapsed_ms*/) {}
    virtual void Computer_Launch_Fighters(TShip& /*ship*/, int32_t /*elapsed_ms*/) {}
    // The player's weapon bank 1 ... 4 fires at the selected target; Bank_Can_Fire asks the same
    // without firing.
    virtual void Fire_Bank(TShip& /*ship*/, int32_t /*bank*/) {}
    virtual bool Bank_Can_Fire(const TShip& /*ship*/, int32_t /*bank*/) const { return false; }
    // Gives every fighter the carrier has out an order (kFighter_Order_...).
    virtual void Order_Fighters(TShip& /*carrier*/, uint16_t /*order*/) {}
    // Whether the object target_id lies in the firing arc of the ship's firing point (1 ... the
    // model's count). Firing point 0 has no arc: false.
    virtual bool In_Arc(const TShip& /*ship*/, uint16_t /*target_id*/, uint16_t /*firing_point*/) const {
        return false;
    }
    // The number of the carrier's fighters still out in its star system (the HUD shows it).
    virtual int32_t Fighters_Out_Count(const TShip& /*carrier*/) const { return 0; }
    // The percent chance (5 ... 95) that a beam the ship fires at target_id hits; 0 when the target
    // does not exist.
    virtual int32_t Beam_Hit_Chance(const TShip& /*ship*/, uint16_t /*target_id*/) const { return 0; }
};

class NullShipWeapons final : public IShip_Weapons {
    // Everything beyond the three below keeps the interface's own do-nothing answer.
public:
    void Autofire(TShip&) override {}
    void Recover_Fighter(TShip&, uint16_t) override {}
    bool Use_Item(TShip&, uint16_t, int32_t) override { return false; }
};

// The computer pilot's think (targets, navigation, computer fire, mines, fighters).
class IShip_Pilot {
public:
    virtual ~IShip_Pilot() = default;
    virtual void Computer_Think(TShip& ship, int32_t elapsed_ms) = 0;
};

class NullShipPilot final : public IShip_Pilot {
public:
    void Computer_Think(TShip&, int32_t) override {}
};

// Ship speech: computer ships speak up when they have something to say.
class IShip_Speech {
public:
    virtual ~IShip_Speech() = default;
    virtual void Check_Speech(TShip& ship, int32_t elapsed_ms) = 0;
    // Something happened that the ship may speak about: event is the speech event number (2 "In
    // Combat With", 3 "Taking Shield/Armor Damage", 4 "Taking Internal Damage", 7 "Firing Beam On
    // Target", 8 "Firing Torpedo On Target", ...), about_id the other object (0 = none).
    virtual void Speech_Event(TShip& /*ship*/, int32_t /*event*/, uint16_t /*about_id*/) {}
};

class NullShipSpeech final : public IShip_Speech {
public:
    void Check_Speech(TShip&, int32_t) override {}
};

// The story events the ship raises.
class IShip_Events {
public:
    virtual ~IShip_Events() = default;
    // "Player Within Range Of Space Obj": an object named object_name lies distance units (truncated)
    // from the player's ship.
    virtual void Raise_Within_Range(const std::string& object_name, int32_t distance) = 0;
    // "Ship Killed": the ship known to the story as event_name has been destroyed. Raised once per
    // ship, when its wreck leaves the object list.
    virtual void Raise_Ship_Destroyed(const std::string& /*event_name*/) {}
};

class NullShipEvents final : public IShip_Events {
public:
    void Raise_Within_Range(const std::string&, int32_t) override {}
};

// The bitmap effects table (glows, lights, flashes) and the game's message box.
class IShip_Effects {
public:
    virtual ~IShip_Effects() = default;
    // The number of the last bitmap effect with this type, family (specific type) and name, compared
    // without regard to letter case; 0 when there is none.
    virtual uint16_t Find_Bitmap_Effect(TBitmap_Effect_Type type, std::string_view specific_type,
                                        std::string_view effect_name) const = 0;
    // Shows a modal message with a caption.
    virtual void Show_Message(std::string_view caption, std::string_view text) = 0;
};

class NullShipEffects final : public IShip_Effects {
public:
    uint16_t Find_Bitmap_Effect(TBitmap_Effect_Type, std::string_view, std::string_view) const override {
        return 0;
    }
    void Show_Message(std::string_view, std::string_view) override {}
};

// Drawing what belongs to a ship besides its model: the ambient light the model is drawn in, the
// warp flash, its markers in the display's special view mode, and its parts (lights and firing
// points as billboards).
class IShip_Display {
public:
    virtual ~IShip_Display() = default;
    // The grey level 0 ... 1 of the ambient light the ship's model is drawn in.
    virtual double Ambient_Level() const = 0;
    virtual void Draw_Warp_Flash(TShip& ship) = 0;
    // The special view mode's markers; nothing outside that mode.
    virtual void Draw_Map_Markers(TShip& ship) = 0;
    // Part 1 ... the ship's part count, at a point in world space; light says whether it is one of
    // the model's lights (else a firing point, shown by the debug switch "showfiringpoints").
    virtual void Draw_Part(TShip& ship, int32_t part, const TVector& world_point, bool light) = 0;
};

// No display object and no campaign: models in grey 0.35, nothing else drawn.
class NullShipDisplay final : public IShip_Display {
public:
    double Ambient_Level() const override { return 0.35; }
    void Draw_Warp_Flash(TShip&) override {}
    void Draw_Map_Markers(TShip&) override {}
    void Draw_Part(TShip&, int32_t, const TVector&, bool) override {}
};

// The campaign's rules as ships see them: race alliances, the targeting offsets and the weapon
// scaling. Without a campaign a race is allied with itself only and nothing is offset.
class ICampaign_Rules {
public:
    virtual ~ICampaign_Rules() = default;
    // The alliance table read with row_race (the asking ship's race) and column_race; races are
    // 1 ... 20 and an index outside that range is allied with nothing.
    virtual bool Races_Allied(uint16_t row_race, uint16_t column_race) const = 0;
    // Ranges of targeting scale by it: a computer ship looks for targets within 100 x this.
    virtual double Weapon_Scaling_Factor() const = 0;
    // Added to the attack of a shooter, and to the defence of a target, of this object type.
    virtual int32_t Attack_Offset(TSpace_Object_Type type) const = 0;
    virtual int32_t Defense_Offset(TSpace_Object_Type type) const = 0;
};

class NullCampaignRules final : public ICampaign_Rules {
public:
    bool Races_Allied(uint16_t row_race, uint16_t column_race) const override {
        return row_race >= 1 && row_race <= 20 && row_race == column_race;
    }
    double Weapon_Scaling_Factor() const override { return 1.0; }
    int32_t Attack_Offset(TSpace_Object_Type) const override { return 0; }
    int32_t Defense_Offset(TSpace_Object_Type) const override { return 0; }
};

// Creates the computer ship a carrier launches from a fighter item.
class IFighter_Spawner {
public:
    virtual ~IFighter_Spawner() = default;
    // A computer ship named name of the ship class class_name, of the race and level, at position,
    // added to the carrier's object list. Its object id, or 0 when none could be made.
    virtual uint16_t Spawn_Fighter(TShip& carrier, std::string_view class_name, const std::string& name,
                                   uint16_t race, uint16_t level, const TVector& position) = 0;
};

class NullFighterSpawner final : public IFighter_Spawner {
public:
    uint16_t Spawn_Fighter(TShip&, std::string_view, const std::string&, uint16_t, uint16_t,
                           const TVector&) override {
        return 0;
    }
};

// A shot as the firing ship hands it over.
struct TProjectile_Launch {
    TWeapon_Type weapon_type = TWeapon_Type::Not_Set;
    uint16_t component_index = 0;  // the firing component in the registry
    uint16_t target_id = 0;
    uint16_t firing_point = 0;  // 0 = the model's origin
    TVector muzzle{};           // the firing point in world space
    TVector local_muzzle{};     // ... and in the shooter's model space (beams follow the ship)
    bool beam_hit = false;      // a beam's hit, decided by the shooter before launch
};

// Turns shots and laid mines into projectile objects in the shooter's object list.
class IProjectile_Launcher {
public:
    virtual ~IProjectile_Launcher() = default;
    // The new projectile's object id, or 0 when none was made (no object list, no free id, no such
    // weapon type).
    virtual uint16_t Launch(TShip& shooter, const TProjectile_Launch& shot) = 0;
    // A mine of the registry instance component_index laid by layer at its position; its id or 0.
    virtual uint16_t Lay_Mine(TShip& layer, uint16_t component_index) = 0;
};

class NullProjectileLauncher final : public IProjectile_Launcher {
public:
    uint16_t Launch(TShip&, const TProjectile_Launch&) override { return 0; }
    uint16_t Lay_Mine(TShip&, uint16_t) override { return 0; }
};

ISpace_Effects& Null_Space_Effects();
ICampaign_Rules& Null_Campaign_Rules();
IFighter_Spawner& Null_Fighter_Spawner();
IProjectile_Launcher& Null_Projectile_Launcher();

// Everything a ship is lent, each never null. Whoever builds one keeps the services alive for as
// long as any ship uses them.
struct TShip_Services {
    ICaptain* captain;
    ICargoSpawner* cargo;
    IShip_Flight* flight;
    IShip_Damage* damage;
    IShip_Weapons* weapons;
    IShip_Pilot* pilot;
    IShip_Speech* speech;
    IShip_Events* events;
    ISound* sound;
    IShip_Effects* effects;
    IShip_Display* display;
    ISpace_Effects* space_effects = &Null_Space_Effects();
    ICampaign_Rules* campaign = &Null_Campaign_Rules();
    IFighter_Spawner* fighters = &Null_Fighter_Spawner();
    IProjectile_Launcher* projectiles = &Null_Projectile_Launcher();
};

// Services where every part is the null one; what a ship uses until it is given others. The null
// parts keep no state.
const TShip_Services& Null_Ship_Services();

// Services built from the null ones with some parts replaced: a test or a later subsystem fills in
// only what it provides.
TShip_Services Ship_Services_With_Nulls();
