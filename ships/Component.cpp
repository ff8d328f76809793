/*
 * Works on component instances. Create_Component builds one from a class at a random level,
 * folding level-grown price, energy and damage and two kinds of effect into its fields;
 * TShip_Component then derives damage percent, reload, damage at range and value from the damage
 * it has taken. TShip_Component_List owns copies in numbered slots that may be empty, reuses the
 * lowest free slot, and is saved as a slot count followed by a tag and a record for each slot. The
 * damage figures go through Whole_Damage and 64-bit or clamped arithmetic before any narrowing.
 */
#include "ships/Component.h"

#include "foundation/Io.h"
#include "ships/Comp_Math.h"

#include <algorithm>
#include <cmath>

// ---- Damage ------------------------------------------------------------------------------------

int64_t TShip_Component::Whole_Damage() const {
    // NaN, negative or absurd damage (a damaged save) must not reach the integer conversions.
    if (!(damage >= 1.0)) {
        // Damage below 1 counts as none, so 0.7 damage shows 0 % and leaves the full structure.
        return 0;
    }
    // The cap of 2^40 keeps whole * 100 in Damage_Percent far inside 64 bits.
    return std::min<int64_t>(Trunc_Clamp<int64_t>(damage), int64_t{1} << 40);
}

bool TShip_Component::Is_Destroyed() const {
    // A component with structure 0 counts as destroyed even with no damage, since 0 >= 0.
    return Whole_Damage() >= tonnage_structure;
}

int32_t TShip_Component::Damage_Percent() const {
    const int64_t whole = Whole_Damage();
    // No damage is 0 % even for structure 0; with damage, structure 0 gives 100 % below instead of
    // a division by zero.
    if (whole == 0) {
        return 0;
    }
    if (tonnage_structure == 0 || whole >= tonnage_structure) {
        return 100;
    }
    // Whole numbers: 29 points of 100 are 29 %, where a real quotient times 100 truncates to 28.
    return static_cast<int32_t>(whole * 100 / tonnage_structure);
}

std::string TShip_Component::Damage_Percent_Text() const {
    return std::to_string(Damage_Percent()) + "%";
}

uint16_t TShip_Component::Structure_Left() const {
    // Subtracting in 64 bits lets damage above the structure give a negative result, which becomes
    // 0.
    const int64_t left = static_cast<int64_t>(tonnage_structure) - Whole_Damage();
    return left > 0 ? static_cast<uint16_t>(left) : uint16_t{0};
}

double TShip_Component::Absorb_Damage(double amount) {
    const double structure = tonnage_structure;
    // Only a component short of full damage absorbs. Example: structure 10, damage 7 and 5 more
    // set damage to 10 and return 2 to pass on; a destroyed component returns the whole amount.
    if (structure > damage) {
        if (damage + amount <= structure) {
            damage += amount;
            return 0.0;
        }
        const double rest = amount - (structure - damage);
        damage = structure;
        return rest;
    }
    return amount;
}

double TShip_Component::Repair(double amount) {
    // Example: damage 3 repaired by 5 becomes 0 and returns the unused 2; repairing exactly the
    // damage leaves 0 and returns 0.
    if (amount > damage) {
        const double old_damage = damage;
        damage = 0.0;
        return amount - old_damage;
    }
    damage -= amount;
    return 0.0;
}

// ---- Weapon figures ----------------------------------------------------------------------------

int32_t TShip_Component::Effective_Reload() const {
    // A destroyed weapon gets kDestroyed_Reload instead of a damage-scaled time.
    if (Is_Destroyed()) {
        return kDestroyed_Reload;
    }
    const int64_t percent = Damage_Percent();
    // Example: a 1000 ms reload at 25 % damage becomes (25 + 100) * 1000 / 100 = 1250 ms; the
    // product is taken in 64 bits, then clamped.
    return Clamp_Int32((percent + 100) * static_cast<int64_t>(reload_time) / 100);
}

double TShip_Component::Energy_Per_Second() const {
    const int32_t reload = Effective_Reload();
    // A reload of 0 or below consumes nothing rather than dividing by zero.
    if (reload <= 0) {
        return 0.0;
    }
    return 1000.0 / reload * energy_consumption;
}

int32_t TShip_Component::Damage_At_Range(double distance) const {
    // Only distances beyond the maximum give nothing; at exactly the maximum range the formula
    // still applies.
    if (distance > maximum_range) {
        return 0;
    }
    const int64_t raw =
        Clamp_Int32(Trunc_Clamp<int64_t>(damage_at_level - distance / 10.0 * damage_decrease_per_10));
    // A falloff that passes zero gives no damage rather than a negative figure.
    if (raw < 0) {
        return 0;
    }
    const int64_t percent = Damage_Percent();
    // Example: a raw 35 at 20 % damage gives 80 * 35 / 100 = 28.
    return static_cast<int32_t>((100 - percent) * raw / 100);
}

int32_t TShip_Component::Current_Value() const {
    const int32_t percent = Damage_Percent();
    // A damaged item loses half its damage percent of value: 200 - P halves of a percent.
    int64_t value = (200 - static_cast<int64_t>(percent)) * credit_value / 200;
    const double increase = effects.Effect_Sum(TEffect_Type::Increase_Value, level, percent);
    // Example: 1000 credits at 30 % damage give 170 * 1000 / 200 = 850, and an increase of 10
    // lifts that to 935; an increase of 0 or below changes nothing.
    if (increase > 0.0) {
        value = Trunc_Clamp<int64_t>(static_cast<double>(value) * (increase + 100.0) / 100.0);
    }
    return Clamp_Int32(value);
}

double TShip_Component::Effect_Total(TEffect_Type type) const {
    return effects.Effect_Sum(type, level, Damage_Percent());
}

bool TShip_Component::Has_Working_Effect(TEffect_Type type, bool even_if_destroyed) const {
    // A destroyed component has no working effect unless the caller asks for even_if_destroyed.
    if (!even_if_destroyed && Is_Destroyed()) {
        return false;
    }
    return effects.Has_Effect(type);
}

bool TShip_Component::Allows_Vehicle_Type(TSpace_Object_Type object_type) const {
    return Allows_Vehicle_Type_Text(allowed_vehicle_types, object_type);
}

bool TShip_Component::Targets(TSpace_Object_Type type) const {
    const auto number = static_cast<int32_t>(type);
    return number >= 1 && number <= kWeapon_Target_Count && weapon_targets[static_cast<size_t>(number - 1)];
}

std::string TShip_Component::Restriction_Text() const {
    // Only the per-ship maximum has a text; a value of 1 gives "Only 1 component allowed per
    // ship", 2 gives "Only 2 components ...".
    if (restriction_type != TRestriction_Type::Maximum_Number_Per_Ship) {
        return {};
    }
    return "Only " + std::to_string(restriction_value) +
           (restriction_value == 1 ? " component" : " components") + " allowed per ship";
}

// ---- Creation ----------------------------------------------------------------------------------

namespace {

// trunc((base + e * amount) * (100 + e * percent) / 100) in whole numbers, clamped to 32 bits: a
// price of ten million at level 50 with 5 % per level would overflow 32-bit arithmetic.
int32_t Value_At_Level(int64_t base, int64_t levels_above_first, int64_t amount, int64_t percent) {
    // Example: base 100 at level 5 (4 levels above the first) with 5 per level and 10 % per level
    // gives 120 * 140 / 100 = 168.
    const int64_t grown = base + levels_above_first * amount;
    const int64_t factor = 100 + levels_above_first * percent;
    // The product saturates instead of wrapping, and the quotient is then clamped into 32 bits.
    return Clamp_Int32(Saturating_Multiply(grown, factor) / 100);
}

}  // namespace

void Create_Component(TShip_Component& instance, const TComp_Class& comp_class, int32_t min_level,
                      int32_t max_level, const TComp_Level_Modifiers& modifiers, TRandom_Generator& random) {
    // Random_Range gives min_level when max_level is not above it; a level below 1 would price the
    // component below its base value.
    const int32_t drawn = Random_Range(min_level, max_level, random);
    // Clamping to 1 to 65535 keeps e at 0 or above and the level within its 16-bit field.
    const auto level = static_cast<uint16_t>(std::clamp<int32_t>(drawn, 1, 65535));
    const int64_t e = level - 1;

    // Resetting first means fields not copied from the class, such as damage and index, start at
    // their defaults instead of keeping what the instance held before.
    instance = TShip_Component{};
    instance.name = comp_class.name;
    instance.description = comp_class.description;
    instance.allowed_vehicle_types = comp_class.allowed_vehicle_types;
    instance.class_name = comp_class.class_name;
    instance.model_file = comp_class.model_file;
    instance.picture_index = comp_class.picture_index;
    instance.placement_locations = comp_class.placement_locations;
    instance.repair_priority = comp_class.default_repair_priority;
    instance.tonnage_space_taken = comp_class.tonnage_space_taken;
    instance.tonnage_structure = comp_class.tonnage_structure;
    instance.restriction_type = comp_class.restriction_type;
    instance.restriction_value = comp_class.restriction_value;
    instance.event_id = comp_class.event_id;
    instance.illegal_cargo = comp_class.illegal_cargo;
    instance.sound_file = comp_class.sound_file;
    instance.weapon_type = comp_class.weapon_type;
    instance.weapon_targets = comp_class.weapon_targets;
    instance.damage_decrease_per_10 = comp_class.damage_decrease_per_10;
    instance.maximum_range = comp_class.maximum_range;
    instance.damage_type = comp_class.damage_type;
    instance.reload_time = comp_class.reload_time;
    instance.display_effect = comp_class.display_effect;
    instance.explosion_effect = comp_class.explosion_effect;
    instance.beam_color = comp_class.beam_color;
    instance.autofires = comp_class.autofires;
    instance.mine_activation_time = comp_class.mine_activation_time;
    instance.effects.Assign(comp_class.effects);
    instance.requirements.Assign(comp_class.requirements);
    instance.level = level;

    instance.credit_value = Value_At_Level(comp_class.base_credit_value, e, modifiers.credit_amount_per_level,
                                           modifiers.credit_percent_per_level);
    instance.energy_consumption =
        Value_At_Level(comp_class.energy_consumption, e, modifiers.energy_amount_per_level,
                       modifiers.energy_percent_per_level);
    // Point-blank damage already carries the weapon scale from loading; the per-level increase is
    // added unscaled.
    instance.damage_at_level =
        comp_class.damage_point_blank + static_cast<double>(e) * comp_class.damage_increase_per_level;

    // Fold the creation-time effects into the instance; the same position is looked at again after
    // a deletion.
    int32_t i = 1;
    // Effect_Count is read on every pass because each deletion shortens the list.
    while (i <= instance.effects.Effect_Count()) {
        const TEffect_Type type = instance.effects.Effect_Type(i);
        if (type == TEffect_Type::Additional_Tonnage_Structure) {
            const int64_t added = Trunc_Clamp<int64_t>(instance.effects.Effect_Value(i, level, 0));
            // Example: structure 65500 plus 100 clamps to 65535, and a negative addition can bring
            // it no lower than 0.
            instance.tonnage_structure =
                static_cast<uint16_t>(std::clamp<int64_t>(instance.tonnage_structure + added, 0, 65535));
            instance.effects.Delete_Effect(i);
        } else if (type == TEffect_Type::Additional_Energy_Consumption) {
            const int64_t added = Trunc_Clamp<int64_t>(instance.effects.Effect_Value(i, level, 0));
            // The addition is done in 64 bits and clamped, so a large energy effect saturates
            // instead of overflowing.
            instance.energy_consumption =
                Clamp_Int32(instance.energy_consumption + std::clamp<int64_t>(added, INT32_MIN, INT32_MAX));
            instance.effects.Delete_Effect(i);
        } else {
            ++i;
        }
    }
}

void Copy_Component(TShip_Component& target, const TShip_Component& source) {
    // Plain assignment: the target takes every field, its index included.
    target = source;
}

// ---- Registry ----------------------------------------------------------------------------------

uint16_t TShip_Component_List::Add_Component(const TShip_Component& instance) {
    // Used slots before the hint are skipped; no empty slot lies below first_free_hint_, because
    // Add moves it just past the slot it fills and Remove lowers it to the freed slot.
    size_t position = first_free_hint_;
    while (position < slots_.size() && slots_[position]) {
        ++position;
    }
    // Only when every slot is used does the vector grow; at kMax_Slots nothing is added and 0 is
    // returned, with the hint at the end so the next call skips the scan.
    if (position == slots_.size()) {
        if (slots_.size() >= static_cast<size_t>(kMax_Slots)) {
            first_free_hint_ = slots_.size();
            return 0;
        }
        slots_.emplace_back();
    }
    auto copy = std::make_unique<TShip_Component>(instance);
    // The copy's index is its slot number, overriding whatever index the instance passed in had.
    copy->index = static_cast<uint16_t>(position + 1);
    slots_[position] = std::move(copy);
    first_free_hint_ = position + 1;
    return static_cast<uint16_t>(position + 1);
}

bool TShip_Component_List::Put_Component(const TShip_Component& instance, uint16_t index) {
    if (index == 0) {
        return false;
    }
    // Putting beyond the end grows the vector with empty slots: index 5 on 2 slots leaves slots 3
    // and 4 empty.
    if (index > slots_.size()) {
        slots_.resize(index);
    }
    auto copy = std::make_unique<TShip_Component>(instance);
    copy->index = index;
    slots_[index - 1u] = std::move(copy);  // frees an instance that was there
    return true;
}

TShip_Component* TShip_Component_List::Get_Component(int32_t index) {
    // A slot in range that is empty also gives nullptr, from its empty pointer.
    if (index < 1 || index > Component_Count()) {
        return nullptr;
    }
    return slots_[static_cast<size_t>(index - 1)].get();
}

const TShip_Component* TShip_Component_List::Get_Component(int32_t index) const {
    if (index < 1 || index > Component_Count()) {
        return nullptr;
    }
    return slots_[static_cast<size_t>(index - 1)].get();
}

void TShip_Component_List::Remove_Component(int32_t index) {
    if (index < 1 || index > Component_Count()) {
        return;
    }
    slots_[static_cast<size_t>(index - 1)].reset();
    // Lowering the hint makes the next Add reuse this slot before any later one.
    first_free_hint_ = std::min(first_free_hint_, static_cast<size_t>(index - 1));
}

void TShip_Component_List::Clear_Components() {
    slots_.clear();
    first_free_hint_ = 0;
}

int32_t TShip_Component_List::Used_Count() const {
    // Counts only filled slots; empty slots between them are not included.
    return static_cast<int32_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& slot) { return slot != nullptr; }));
}

// ---- Saving ------------------------------------------------------------------------------------

void TShip_Component::Write(TSave_Writer& w) const {
    // Fields carry no tags, so this order must match Read exactly.
    w.Write_Word(index);
    w.Write_String(class_name);
    w.Write_String(name);
    w.Write_String(description);
    w.Write_String(allowed_vehicle_types);
    w.Write_String(model_file);
    w.Write_Word(picture_index);
    w.Write_String(placement_locations);
    w.Write_Byte(repair_priority);
    w.Write_Word(tonnage_space_taken);
    w.Write_Word(tonnage_structure);
    w.Write_Float(damage);
    w.Write_Boolean(store_goods);
    w.Write_Word(level);
    w.Write_Integer(event_id);
    w.Write_Integer(credit_value);
    // Enumerations are saved as single bytes.
    w.Write_Byte(static_cast<uint8_t>(restriction_type));
    w.Write_Word(restriction_value);
    w.Write_Boolean(illegal_cargo);
    // Two texts that old games wrote here and nothing reads; kept so saves stay readable both ways.
    w.Write_String("");
    w.Write_String("");
    w.Write_String(sound_file);
    w.Write_Integer(energy_consumption);
    w.Write_Byte(static_cast<uint8_t>(weapon_type));
    for (bool target : weapon_targets) {
        w.Write_Boolean(target);
    }
    w.Write_Float(damage_at_level);
    w.Write_Float(damage_decrease_per_10);
    w.Write_Float(maximum_range);
    w.Write_Byte(static_cast<uint8_t>(damage_type));
    w.Write_Integer(reload_time);
    w.Write_String(display_effect);
    w.Write_String(explosion_effect);
    w.Write_3D_Color(beam_color);
    w.Write_Boolean(autofires);
    w.Write_Float(mine_activation_time);
    requirements.Write(w);
    effects.Write(w);
}

bool TShip_Component::Read(TSave_Reader& r, const TSave_Version& version) {
    index = r.Read_Word();
    class_name = r.Read_String();
    name = r.Read_String();
    description = r.Read_String();
    allowed_vehicle_types = r.Read_String();
    model_file = r.Read_String();
    picture_index = r.Read_Word();
    placement_locations = r.Read_String();
    repair_priority = r.Read_Byte();
    tonnage_space_taken = r.Read_Word();
    tonnage_structure = r.Read_Word();
    damage = r.Read_Float();
    // Damage is structure lost: a damaged file's NaN, infinity or negative value counts as none.
    if (!std::isfinite(damage) || damage < 0.0) {
        damage = 0.0;
    }
    store_goods = r.Read_Boolean();
    level = r.Read_Word();
    event_id = r.Read_Integer();
    credit_value = r.Read_Integer();
    // Saves older than 1.2 have no restriction fields; both are reset first so the instance does
    // not keep earlier values.
    restriction_type = TRestriction_Type::None;
    restriction_value = 0;
    if (version.At_Least(1, 2)) {
        restriction_type = static_cast<TRestriction_Type>(r.Read_Byte());
        restriction_value = r.Read_Word();
    }
    illegal_cargo = r.Read_Boolean();
    // The two texts Write puts here are read and discarded.
    r.Read_String();
    r.Read_String();
    sound_file = r.Read_String();
    energy_consumption = r.Read_Integer();
    weapon_type = static_cast<TWeapon_Type>(r.Read_Byte());
    for (bool& target : weapon_targets) {
        target = r.Read_Boolean();
    }
    damage_at_level = r.Read_Float();
    damage_decrease_per_10 = r.Read_Float();
    maximum_range = r.Read_Float();
    damage_type = static_cast<TDamage_Type>(r.Read_Byte());
    reload_time = r.Read_Integer();
    display_effect = r.Read_String();
    explosion_effect = r.Read_String();
    beam_color = r.Read_3D_Color();
    autofires = r.Read_Boolean();
    mine_activation_time = r.Read_Float();
    // Requirements and effects are read only when the fixed fields read cleanly; either of them
    // can still fail the reader, hence the second check.
    if (!r.Ok() || !requirements.Read(r) || !effects.Read(r)) {
        return false;
    }
    return r.Ok();
}

void TShip_Component_List::Write(TSave_Writer& writer) const {
    // Slot count first, then for each slot a tag word: 0 for an empty slot, or 1 followed by its
    // component's record. Empty slots are kept so indices survive a reload.
    writer.Write_Word(static_cast<uint16_t>(slots_.size()));
    for (const auto& slot : slots_) {
        if (slot) {
            writer.Write_Word(1);
            slot->Write(writer);
        } else {
            writer.Write_Word(0);
        }
    }
}

bool TShip_Component_List::Read(TSave_Reader& reader, const TSave_Version& version) {
    // Clearing first means a failed read leaves an empty registry, not a mix of old and new
    // components.
    Clear_Components();
    const uint16_t count = reader.Read_Word();
    // Every slot takes at least two bytes (a word with its tag), so a larger count is a damaged file.
    if (reader.Ok() && static_cast<size_t>(count) * 2 > reader.Remaining()) {
        // Example: 1000 slots need at least 2000 bytes; with 1500 left the reader is failed before
        // anything is allocated.
        reader.Fail("the component registry counts " + std::to_string(count) +
                    " slots, more than the file holds");
    }
    if (!reader.Ok()) {
        return false;
    }
    // Resizing creates count empty slots; those tagged 1 are filled below.
    slots_.resize(count);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t tag = reader.Read_Word();
        if (!reader.Ok()) {
            // Leaving the loop hands the failure to the check after it, which empties the
            // registry.
            break;
        }
        if (tag == 0) {
            continue;
        }
        if (tag != 1) {
            reader.Fail("component registry slot " + std::to_string(i + 1) + " is marked " +
                        std::to_string(tag) + ", neither 0 (empty) nor 1 (used)");
            break;
        }
        auto instance = std::make_unique<TShip_Component>();
        if (!instance->Read(reader, version)) {
            break;
        }
        // The slot position overrides the index word read from the record.
        instance->index = static_cast<uint16_t>(i + 1);
        slots_[i] = std::move(instance);
    }
    if (!reader.Ok()) {
        // Any failure discards the slots read so far, so a damaged registry is never used in part.
        Clear_Components();
        return false;
    }
    return true;
}
