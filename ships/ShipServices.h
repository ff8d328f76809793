#pragma once
#include "foundation/MatrixFunctions.h"
#include "foundation/Struct.h"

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
};

// No captain: level 1 and no bonuses.
class NullCaptain final : public ICaptain {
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
};

class NullShipWeapons final : public IShip_Weapons {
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
};

class NullShipEvents final : public IShip_Events {
public:
    void Raise_Within_Range(const std::string&, int32_t) override {}
};

// Sounds: interface sounds by name and positional sounds with a handle (0 = none).
class ISound_Sink {
public:
    virtual ~ISound_Sink() = default;
    virtual void Play_Interface_Sound(std::string_view name) = 0;
    // Starts a sound file (or a named sound) at a position; the handle, or 0 when nothing plays.
    virtual int32_t Play_3D_Sound(std::string_view name, const TVector& position, bool looping) = 0;
    virtual void Move_3D_Sound(int32_t handle, const TVector& position) = 0;
    virtual void Stop_Sound(int32_t handle) = 0;
};

class NullSoundSink final : public ISound_Sink {
public:
    void Play_Interface_Sound(std::string_view) override {}
    int32_t Play_3D_Sound(std::string_view, const TVector&, bool) override { return 0; }
    void Move_3D_Sound(int32_t, const TVector&) override {}
    void Stop_Sound(int32_t) override {}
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
    ISound_Sink* sound;
    IShip_Effects* effects;
    IShip_Display* display;
};

// Services where every part is the null one; what a ship uses until it is given others. The null
// parts keep no state.
const TShip_Services& Null_Ship_Services();

// Services built from the null ones with some parts replaced: a test or a later subsystem fills in
// only what it provides.
TShip_Services Ship_Services_With_Nulls();
