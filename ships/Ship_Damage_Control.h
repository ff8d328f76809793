#pragma once
#include "foundation/MatrixFunctions.h"
#include "ships/ShipServices.h"

#include <cstdint>

class TShip;

// How a ship takes hits, regenerates, is repaired and dies. Hits meet the shields of the struck
// side, then the armor components facing it, then the interior, swept across the fitting plan from
// that side; special damage types slow, kill crew, drain energy or delay reloads instead. A ship
// whose interior or crew runs out tumbles, bursts into explosions, and after a few seconds leaves
// a ring explosion and scattered cargo pods behind before it is removed from its object list.

// The repair sections and groups.
inline constexpr int32_t kRepair_Section_Armor = 1;
inline constexpr int32_t kRepair_Section_Internal = 2;
inline constexpr int32_t kRepair_Group_Installed = 1;  // the fitted armor and internal components
inline constexpr int32_t kRepair_Group_Hold = 2;       // the components carried in the hold

// The side 1 front, 2 right, 3 rear or 4 left of the ship from which a point lies, relative to its
// heading. A point exactly on a diagonal goes to the lower-numbered side of the two.
int32_t Hit_Side(const TShip& ship, const TVector& point);

// Mends the fitted components of one section (1 armor, 2 internal) with amount structure points,
// the components of repair priority 1 first and 9 last, one point per damaged component per round;
// components of priority 0 or above 9 are left alone. Then recalculates the ship. Another section,
// or an amount that is not a positive number, mends nothing.
void Repair_Section(TShip& ship, int32_t section, double amount);

// A spacedock repair of the installed components (group 1, which also fills crew and energy free)
// or of the hold's components (group 2) on a budget: priority by priority, every damaged component
// whose price truncate(cost per point x damage) is below what is left of the budget is mended in
// full. Returns the credits the mended components cost (never more than the budget); the caller
// charges them, plus the price of crew and energy for group 1 (Crew_Energy_Cost, taken first).
int64_t Repair_With_Budget(TShip& ship, int32_t group, int64_t budget, double cost_per_point);

// The price of filling crew and energy to their maxima at these prices per point.
int64_t Crew_Energy_Cost(const TShip& ship, double crew_cost, double energy_cost);

// The price of a spacedock repair: group 1 the installed components plus crew and energy, group 2
// the hold, 0 for another group. Affordable when the price is at most money: the price is returned;
// otherwise money is returned. The sums are 64-bit and the price never exceeds 2^31 - 1; a price
// per point that is negative or not a number counts as 0.
int32_t Repair_Cost(const TShip& ship, int32_t group, int32_t money, double crew_cost, double energy_cost,
                    double damage_cost, bool& affordable);

// The damage service the game lends its ships. Keeps no state of its own: everything it changes
// lives in the ship (its defence, destruction fields and inventory) and the component registry.
class TShip_Damage_Control final : public IShip_Damage {
public:
    // Every 200 ms of game time: hostility cooling (player's ship), hull, armor, shields, energy
    // and crew regeneration, and crew death.
    void Regenerate(TShip& ship, int32_t elapsed_ms) override;
    // Smoke points appear as the interior falls below three quarters and puff while it stays there.
    void Update_Smoke(TShip& ship, int32_t elapsed_ms) override;
    // Ramming: a ship touching another ship, a planet, an asteroid or a star.
    void Check_Collision(TShip& ship) override;
    // The tumble, the explosion bursts and, when the death timer runs out, the ring explosion, the
    // scattered cargo, the removal from the object list and the "Ship Killed" report.
    void Death_Sequence(TShip& ship, int32_t elapsed_ms) override;
    // A hit of amount points of a damage type from attacker_id (0 for none) at hit_point. An amount
    // that is negative or not a finite number counts as 0; a dying ship ignores every hit.
    void Take_Hit(TShip& ship, uint16_t attacker_id, uint8_t damage_type, const TVector& hit_point,
                  double amount) override;
    // The shields of the side the point lies on.
    double Shield_Toward(const TShip& ship, const TVector& point) const override;
};
