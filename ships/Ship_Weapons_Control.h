#pragma once
#include "ships/Component.h"
#include "ships/Inventory.h"
#include "ships/ShipServices.h"

#include <cstdint>
#include <functional>

class TShip;
class TSpace_Object;
class TSpace_Object_List;

// What a ship does with its weapons and carried items: who counts as hostile, how computer ships
// pick targets, when a weapon may fire (target kind, reload, range, firing arc), launching shots
// through the projectile launcher, weapon banks, autofire and computer fire, beam accuracy, mines,
// fighters launched, ordered and recovered, and repair kits, energy cores and shield capacitors
// used from the hold. Keeps no state of its own beyond the player ship lookup: the timers live in
// each ship (TShip::weapon_timers) and everything else is reached through the ship's services.
class TShip_Weapons_Control final : public IShip_Weapons {
public:
    // Autofire looks for a target this often (scaled ms).
    static constexpr int32_t kAutofire_Interval_Ms = 100;
    // Autofire chooses among at most this many ready weapons.
    static constexpr int32_t kAutofire_Choices = 5;
    // A computer ship fires a ready weapon that can reach its target with this chance in 100.
    static constexpr int32_t kComputer_Fire_Chance = 20;
    // Computer ships lay a mine or launch a fighter at most once per this many ms.
    static constexpr int32_t kMine_Interval_Ms = 2000;
    static constexpr int32_t kLaunch_Interval_Ms = 2000;
    // A computer ship lays mines at a target behind it this near, and launches fighters and sends
    // them at a target this near.
    static constexpr double kMine_Near = 20.0;
    static constexpr double kMine_Far = 100.0;
    static constexpr double kFighter_Range = 120.0;
    // A launched fighter cannot be hit for this long, and keeps this far from its carrier.
    static constexpr int32_t kLaunch_Timer_Ms = 3000;
    static constexpr uint16_t kFighter_Follow_Distance = 80;
    // Computer ships look for targets within this distance times the campaign's weapon scaling.
    static constexpr double kTarget_Search_Range = 100.0;
    // At most this many hostile ships and this many others are considered for targets.
    static constexpr size_t kTarget_Choices = 10;

    // Where the player's ship is: a function answering its object id (0 for none). Without one
    // the ship is found as the one ship in the list that the computer does not steer.
    void Set_Player_Ship_Source(std::function<uint16_t()> source) { player_source_ = std::move(source); }

    // --- Hostility and targets ---

    // Whether ship counts other as hostile (alliances, the captain's hostility toward races, illegal
    // cargo, and a carrier's own fighters). A ship is never hostile to itself.
    bool Is_Hostile(const TShip& ship, const TShip& other) const override;
    // Picks a computer ship's current target (a hostile ship near it, else one of the group it
    // hunts) and its secondary target (another ship near it).
    void Choose_Targets(TShip& ship) override;
    // The nearest object the component may shoot at within its maximum range: no friendly or dying
    // ship, and no torpedo aimed at another ship. 0 when there is none.
    uint16_t Nearest_Target_For(const TShip& ship, const TShip_Component& component) const;

    // --- Firing ---

    // The firing point of the slot that holds the entry; 1 when the entry is not in a slot.
    uint16_t Firing_Point_Of(const TShip& ship, const TInventory_Entry& entry) const;
    // Whether the object target_id lies in the arc of firing point 1 ... the model's count. Firing
    // point 0 (the ship's centre) and an arc of a full turn or more cover every direction; a
    // firing point the model does not have covers none.
    bool In_Arc(const TShip& ship, uint16_t target_id, uint16_t firing_point) const override;
    // Whether the weapon in the entry can fire at target_id now: the target is a living ship of a
    // type the weapon may aim at, the weapon is ready (reload exactly 0) and does damage at that
    // distance, and the target is in its firing point's arc. Mines are laid, never fired.
    bool Can_Fire_At(const TShip& ship, const TShip_Component& component, const TInventory_Entry& entry,
                     uint16_t target_id) const;
    // Launches a shot of the weapon at target_id from a firing point (0, or one the model lacks:
    // the ship's centre) and tells the ship's speech about it. The projectile's id; 0 when no
    // shot was made (no target, a mine, or the launcher made none).
    uint16_t Fire_Weapon(TShip& ship, const TShip_Component& component, uint16_t target_id,
                         uint16_t firing_point);
    // The percent chance (5 ... 95) that a beam of the ship hits target_id; 0 when there is none.
    int32_t Beam_Hit_Chance(const TShip& ship, uint16_t target_id) const override;
    // The player's bank 1 ... 4 fires every ready weapon that can reach the selected target.
    void Fire_Bank(TShip& ship, int32_t bank) override;
    // Whether Fire_Bank would fire at least one weapon now.
    bool Bank_Can_Fire(const TShip& ship, int32_t bank) const override;
    // Each 100 ms, one ready autofire weapon shoots at the nearest thing it may shoot at.
    void Autofire(TShip& ship) override;
    // A computer ship fires each ready weapon that can reach its current target, each with a
    // chance of 20 in 100.
    void Computer_Fire(TShip& ship) override;

    // --- Mines and fighters ---

    // A computer mine layer drops a mine from its hold when its target is behind it.
    void Computer_Lay_Mines(TShip& ship, int32_t elapsed_ms) override;
    // A computer carrier launches a fighter from its hold when its target is near.
    void Computer_Launch_Fighters(TShip& ship, int32_t elapsed_ms) override;
    // Puts the mine into space at the ship; false when no mine could be made (the item then stays
    // where it was).
    bool Lay_Mine(TShip& ship, const TShip_Component& mine);
    // Launches the fighter item as a computer ship; false, changing nothing, when the carrier has
    // as many fighters out as it can carry or no fighter could be made.
    bool Launch_Fighter(TShip& carrier, const TShip_Component& fighter_item);
    // Takes a fighter that has come home back into the carrier's hold.
    void Recover_Fighter(TShip& carrier, uint16_t fighter_id) override;
    // Gives every fighter the carrier has out an order (kFighter_Order_...); an attack order also
    // names the carrier's current target.
    void Order_Fighters(TShip& carrier, uint16_t order) override;
    // The carrier's fighters that are still out in its star system.
    int32_t Fighters_Out_Count(const TShip& carrier) const override;

    // --- Items ---

    // Uses the hold item component_index at position: lays it as a mine, launches it as a fighter,
    // or takes its crew, armor, hull, shield and energy amounts. False, changing nothing, when the
    // position is not a hold position holding that item or the item did nothing.
    bool Use_Item(TShip& ship, uint16_t component_index, int32_t position) override;

    // The player's ship in the list of ship, or nullptr.
    TShip* Player_Ship(const TShip& ship) const;

private:
    std::function<uint16_t()> player_source_;
    // The last scan of a list for the player ship: the list, what it found (0 = none), and the
    // list's count and last id then. A scan that found none is not repeated until an object has
    // been added or removed.
    mutable const TSpace_Object_List* cached_list_ = nullptr;
    mutable uint16_t cached_player_id_ = 0;
    mutable int32_t cached_count_ = -1;
    mutable uint16_t cached_last_id_ = 0;
};

// The carrier of a launched fighter: its carrier exists, is a ship and lists the fighter among its
// fighters out. nullptr otherwise (a stale id may name another object by now).
TShip* Carrier_Of(const TShip& fighter);
// Drops the ids of the carrier's fighters out and fighters recalled that no longer name one of its
// launched fighters (a fighter killed, or left behind in another star system).
void Prune_Fighters_Out(TShip& carrier);
