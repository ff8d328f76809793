#pragma once
#include "foundation/Struct.h"
#include "platform/Random.h"
#include "ships/Class_Comp.h"
#include "ships/EffectList.h"
#include "ships/Requirements.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSave_Writer;
class TSave_Reader;
struct TSave_Version;

// One concrete component at a level, with its own damage: a shield in a slot, a torpedo in a store,
// a repair kit floating in space. Filled from its class by Create_Component; every instance of a
// game lives in its campaign's component registry and is referred to by its index there.
class TShip_Component {
public:
    // The effective reload of a destroyed weapon, milliseconds.
    static constexpr int32_t kDestroyed_Reload = 100000;

    uint16_t index = 0;  // its slot in the registry, set by the registry
    std::string class_name;
    std::string name;
    std::string description;
    std::string allowed_vehicle_types;
    std::string model_file;
    uint16_t picture_index = 0;
    std::string placement_locations;
    uint8_t repair_priority = 9;
    uint16_t tonnage_space_taken = 0;
    uint16_t tonnage_structure = 0;  // the class's plus its "Additional Tonnage Structure"
    double damage = 0.0;             // structure lost; 0 = intact
    bool store_goods = false;
    uint16_t level = 1;
    int32_t event_id = 0;
    int32_t credit_value = 0;  // price at this level
    TRestriction_Type restriction_type = TRestriction_Type::None;
    uint16_t restriction_value = 0;
    bool illegal_cargo = false;
    std::string sound_file;
    int32_t energy_consumption = 0;  // energy per shot at this level
    TWeapon_Type weapon_type = TWeapon_Type::Not_Set;
    std::array<bool, kWeapon_Target_Count> weapon_targets{};
    double damage_at_level = 0.0;  // point-blank damage at this level
    double damage_decrease_per_10 = 0.0;
    double maximum_range = 0.0;
    TDamage_Type damage_type = TDamage_Type::Not_Set;
    int32_t reload_time = 0;  // milliseconds
    std::string display_effect;
    std::string explosion_effect;
    uint32_t beam_color = 0;
    bool autofires = false;
    double mine_activation_time = 0.0;
    TRequirements requirements;
    TEffect_List effects;  // the class's, less those folded in at creation

    // Damage -------------------------------------------------------------------------------------
    // trunc(damage) >= tonnage structure; so a component without structure counts as destroyed.
    bool Is_Destroyed() const;
    // 0 to 100: 0 when trunc(damage) is 0, 100 when destroyed, else trunc(damage) * 100 div structure.
    int32_t Damage_Percent() const;
    // Damage_Percent followed by "%".
    std::string Damage_Percent_Text() const;
    // Structure - trunc(damage) when positive, else 0.
    uint16_t Structure_Left() const;
    // Takes up to the structure left; returns the part of amount it could not take.
    double Absorb_Damage(double amount);
    // Mends up to the damage; returns the part of amount not needed.
    double Repair(double amount);
    void Repair_All() { damage = 0.0; }

    // Weapon figures ------------------------------------------------------------------------------
    // (P + 100) * reload time div 100 for damage percent P; 100000 when destroyed.
    int32_t Effective_Reload() const;
    // 1000 / Effective_Reload * energy consumption when Effective_Reload > 0, else 0.
    double Energy_Per_Second() const;
    // The damage a shot does at distance: 0 beyond the maximum range; otherwise
    // R = trunc(damage at level - distance / 10 * decrease per 10), 0 when negative, and
    // (100 - P) * R div 100 for damage percent P.
    int32_t Damage_At_Range(double distance) const;
    // The item's worth: (200 - P) * credit value div 200, raised by its "Increase Value" percent.
    int32_t Current_Value() const;
    // The sum of the instance's effects of this type at its level, reduced by its damage percent.
    double Effect_Total(TEffect_Type type) const;
    // False when destroyed (unless even_if_destroyed); otherwise whether any effect has this type.
    bool Has_Working_Effect(TEffect_Type type, bool even_if_destroyed) const;
    // As Class_Allows_Vehicle_Type, on this instance's allowed vehicle types.
    bool Allows_Vehicle_Type(TSpace_Object_Type object_type) const;
    // True when the weapon may be aimed at objects of this type.
    bool Targets(TSpace_Object_Type type) const;
    // "Only 2 components allowed per ship" for restriction type 1; empty otherwise.
    std::string Restriction_Text() const;

    friend bool operator==(const TShip_Component&, const TShip_Component&) = default;

    // Save record (everything but the registry's own slot bookkeeping).
    void Write(TSave_Writer& writer) const;
    // Reads a record written by Write by a game of this version (restrictions came with 1.02).
    // False on a damaged stream; the instance is then unspecified and must be dropped.
    bool Read(TSave_Reader& reader, const TSave_Version& version);

private:
    // trunc(damage) as a whole number of structure points, never negative.
    int64_t Whole_Damage() const;
};

// Fills instance from its class at a level drawn from min_level to max_level (min_level when
// max_level is below it; never below 1): copies the class, prices it and sizes its weapon energy by
// level with the campaign's modifiers, and folds its "Additional Tonnage Structure" and
// "Additional Energy Consumption" effects into structure and energy.
void Create_Component(TShip_Component& instance, const TComp_Class& comp_class, int32_t min_level,
                      int32_t max_level, const TComp_Level_Modifiers& modifiers,
                      TRandom_Generator& random = Global_Random());
// Makes target a copy of source: every field, the effects and the requirements.
void Copy_Component(TShip_Component& target, const TShip_Component& source);

// The registry of every component instance in the game: 1-based slots, each holding one owned
// instance or empty. Freeing an instance empties its slot without moving the others, so an index
// stays valid for the life of its instance; a new instance takes the first empty slot.
class TShip_Component_List {
public:
    // The most slots the registry holds: indices are 16-bit and a save counts them in a word.
    static constexpr int32_t kMax_Slots = 65535;

    // Puts a copy of instance into the first empty slot (or a new one), sets the copy's index and
    // returns it; 0 when every one of the 65535 slots is taken.
    uint16_t Add_Component(const TShip_Component& instance);
    // Puts a copy into slot index (for indices that must be kept), growing the registry with empty
    // slots when needed and freeing an instance already there. False (nothing done) for index 0.
    bool Put_Component(const TShip_Component& instance, uint16_t index);
    // The instance at index, or nullptr for 0, an index above the count or an empty slot.
    TShip_Component* Get_Component(int32_t index);
    const TShip_Component* Get_Component(int32_t index) const;
    // Frees the instance at index and empties its slot; 0 and indices above the count are ignored.
    void Remove_Component(int32_t index);
    // Frees every instance and empties the list.
    void Clear_Components();
    // The number of slots, empty ones included.
    int32_t Component_Count() const { return static_cast<int32_t>(slots_.size()); }
    // The number of slots holding an instance.
    int32_t Used_Count() const;

    // Save record: word count of slots, then per slot word 1 and the instance, or word 0.
    void Write(TSave_Writer& writer) const;
    // Clears the registry and reads a record written by Write; each instance gets the index of its
    // slot. False on a damaged stream, leaving the registry empty.
    bool Read(TSave_Reader& reader, const TSave_Version& version);

private:
    std::vector<std::unique_ptr<TShip_Component>> slots_;
    size_t first_free_hint_ = 0;  // no empty slot lies before this position (0-based)
};
