/*
 * Keeps the campaign's component classes. A data-file loader turns record 1 into the per-level
 * modifiers and each later record into a TComp_Class appended to a TComp_Class_List, which then
 * serves classes by 1-based index or by class name without regard to case. Load_Comp_Classes
 * empties the list before each real load and records the file and weapon scale only after a clean
 * one, so a repeated call with both unchanged does nothing. The free functions answer weapon
 * targeting, energy use and the vehicle-type test, the last by a substring search on lower-cased
 * names.
 */
#include "ships/Class_Comp.h"

#include "platform/ContentPath.h"
#include "ships/Comp_Math.h"

// Type numbers outside 1 to 19 give false before the array is indexed, so an odd enum value never
// reads past weapon_targets.
bool TComp_Class::Targets(TSpace_Object_Type type) const {
    const auto number = static_cast<int32_t>(type);
    return number >= 1 && number <= kWeapon_Target_Count && weapon_targets[static_cast<size_t>(number - 1)];
}

double Comp_Class_Energy_Per_Second(const TComp_Class& comp_class) {
    if (comp_class.reload_time <= 0) {
        return 0.0;
    }
    // Example: a 500 ms reload and a consumption of 3 give 1000 / 500 * 3 = 6 per second; a reload
    // of 0 or below returned 0 above instead of dividing.
    return 1000.0 / comp_class.reload_time * comp_class.energy_consumption;
}

bool Allows_Vehicle_Type_Text(std::string_view allowed_vehicle_types, TSpace_Object_Type object_type) {
    const std::string_view type_name = Enum_Name(object_type);
    if (type_name.empty()) {
        return false;
    }
    // A substring test, not a word test: a type name that appears inside a longer word of the text
    // also matches.
    return Lower_Ascii(allowed_vehicle_types).find(Lower_Ascii(type_name)) != std::string::npos;
}

bool Class_Allows_Vehicle_Type(const TComp_Class& comp_class, TSpace_Object_Type object_type) {
    return Allows_Vehicle_Type_Text(comp_class.allowed_vehicle_types, object_type);
}

// ---- Loading -----------------------------------------------------------------------------------

namespace {

// An enumerated value written by name: "none" in any letter case gives 0 when allowed, otherwise
// the name must match exactly. A missing field is reported as missing and then as an unknown "".
template <typename T>
T Read_Named_Value(TData_File_Loader& loader, const std::string& key, bool none_allowed) {
    const std::string text = loader.Read_String(key);
    if (none_allowed && Lower_Ascii(text) == "none") {
        return static_cast<T>(0);
    }
    const std::optional<T> value = Enum_From_Name<T>(text);
    if (!value) {
        // An unknown name is reported and yields 0, the same value as "none", so the record still
        // loads.
        loader.Report_Unknown_Value(text, key);
        return static_cast<T>(0);
    }
    return *value;
}

}  // namespace

void TComp_Class_Data_File_Loader::Process_Record(int32_t record_number) {
    // Record 1 holds the modifiers, not a class; returning here keeps it out of the list, so the
    // class of record 2 gets index 1.
    if (record_number == 1) {
        Read_General_Record();
        return;
    }
    TComp_Class c;
    c.class_name = Read_String("Class Name");
    // The record is named as soon as its class name is known, so the messages for the fields read
    // after it can carry that name.
    Set_Record_Name(c.class_name);
    c.name = Read_String("Name");
    c.description = Read_String("Description");
    c.allowed_vehicle_types = Read_String("Allowed Vehicle Types");
    c.model_file = Read_String("Space Object XFile Name");
    Check_Reference(kData_Reference_Model_Class, c.model_file, "Space Object XFile Name");
    c.picture_index = Read_Word("Picture Bitmap Index");
    c.placement_locations = Read_String("Placement Locations");
    std::string priority;
    // When Get_Field finds no "Default Repair Priority" the priority is 9, the same as the struct
    // default.
    c.default_repair_priority =
        Get_Field("Default Repair Priority", priority, true) ? Field_To_Byte(priority) : 9;
    c.tonnage_space_taken = Read_Word("Tonnage Space Taken");
    c.tonnage_structure = Read_Word("Tonnage Structure");
    c.level_minimum = Read_Word("Level Minimum");
    // "none" in any case gives restriction type 0; any other text must be an exact enum name.
    c.restriction_type = Read_Named_Value<TRestriction_Type>(*this, "Restriction Type", true);
    c.restriction_value = Read_Word("Restriction Value");
    c.illegal_cargo = Read_Boolean("Illegal Cargo");
    c.event_id = Read_Word("Event ID");
    c.base_credit_value = Read_Integer("Base Credit Value");
    c.sound_file = Read_String("Sound Filename");
    c.energy_consumption = Read_Integer("Energy Consumption");
    // The weapon fields are read only for a class whose weapon type is not Not_Set; every other
    // class keeps their struct defaults.
    c.weapon_type = Read_Named_Value<TWeapon_Type>(*this, "Weapon Type", true);
    if (c.weapon_type != TWeapon_Type::Not_Set) {
        Read_Weapon(c);
    }
    c.effects.Read_Effects("", *this);
    c.requirements.Read_Requirements("", *this);
    // Add_Comp_Class returns 0 only when the list already holds kMax_Classes; that record is then
    // reported and dropped, and each later record is dropped the same way.
    if (classes_.Add_Comp_Class(c) == 0) {
        Add_Error("Too many component classes: record \"" + c.class_name + "\" is ignored.");
    }
}

void TComp_Class_Data_File_Loader::Read_General_Record() {
    Set_Record_Name("General Item Info");
    TComp_Level_Modifiers m;
    // The four words go straight into the list's modifiers; a missing one is reported and stays 0.
    m.credit_percent_per_level = Read_Word("Comp Base Credit Value Mod Per Level Add Percent");
    m.energy_percent_per_level = Read_Word("Comp Energy Consumption Mod Per Level Add Percent");
    m.credit_amount_per_level = Read_Word("Comp Base Credit Value Mod Per Level Add Amt");
    m.energy_amount_per_level = Read_Word("Comp Energy Consumption Mod Per Level Add Amt");
    classes_.Set_Modifiers(m);
}

void TComp_Class_Data_File_Loader::Read_Weapon(TComp_Class& c) {
    std::string targets;
    // Without a "Weapon Target" field every entry stays false, so the weapon may be aimed at
    // nothing.
    if (Get_Field("Weapon Target", targets, true)) {
        // Names are found anywhere in the text, so "Ring Explosion" also sets "Explosion".
        const std::string lower = Lower_Ascii(targets);
        // k runs over the type numbers 1 to 19, and entry k - 1 is set, the same indexing that
        // Targets reads.
        for (int32_t k = 1; k <= kWeapon_Target_Count; ++k) {
            const std::string name = Lower_Ascii(Enum_Name(static_cast<TSpace_Object_Type>(k)));
            c.weapon_targets[static_cast<size_t>(k - 1)] = lower.find(name) != std::string::npos;
        }
    }
    // The scale is applied once, as the value is read, so Weapon_Scale must be set before the
    // load; a later change of scale needs a reload.
    c.damage_point_blank = Read_Float("Weapon Damage Point Blank") * Weapon_Scale;
    c.damage_decrease_per_10 = Read_Float("Weapon Damage Dec Per 10 Rng");
    c.damage_increase_per_level = Read_Float("Weapon Damage Inc Per Level");
    c.maximum_range = Read_Float("Weapon Damage Maximum Range") * Weapon_Scale;
    // Unlike the other named fields, the damage type has no "none" exception: that text is looked
    // up as an ordinary name.
    c.damage_type = Read_Named_Value<TDamage_Type>(*this, "Weapon Damage Type", false);
    c.reload_time = Read_Integer("Weapon Reload Rate MS");
    c.display_effect = Read_String("Weapon Display Effect Name");
    Check_Reference(kData_Reference_Weapon_Effect, c.display_effect, "Weapon Display Effect Name",
                    Enum_Name(c.weapon_type));
    c.explosion_effect = Read_String("Weapon Explosion Effect Name");
    Check_Reference(kData_Reference_Explosion_Effect, c.explosion_effect, "Weapon Explosion Effect Name");
    c.beam_color = Read_3D_Color("Weapon Beam Burn Color");
    c.autofires = Read_Boolean("Weapon Autofires");
    // Only a mine reads an activation time; every other weapon keeps 0.
    if (c.weapon_type == TWeapon_Type::Mine) {
        c.mine_activation_time = Read_Float("Weapon Mine Activation Time (s)");
    }
}

bool TComp_Class_List::Load_Comp_Classes(const std::filesystem::path& file_name,
                                         std::vector<std::string>* error_lines, double weapon_scale) {
    // Example: loading the same path at scale 1.0 twice returns true the second time and leaves
    // the list untouched; the same path at scale 2.0 reloads, because the stored damage and range
    // were multiplied by the old scale.
    if (!last_loaded_.empty() && file_name == last_loaded_ && weapon_scale == last_weapon_scale_) {
        return true;
    }
    // Forgotten at once: a load that fails leaves partial classes, which must not pass for the file.
    last_loaded_.clear();
    classes_.clear();
    modifiers_ = {};
    file_name_ = file_name;
    TComp_Class_Data_File_Loader loader(file_name, *this);
    loader.Weapon_Scale = weapon_scale;
    const bool ok = error_lines ? Load_Data_File(loader, *error_lines)
                                : Load_Data_File(loader, "Item Class Data File Errors: ");
    if (ok) {
        last_loaded_ = file_name;
        last_weapon_scale_ = weapon_scale;
    }
    return ok;
}

// ---- The class list ----------------------------------------------------------------------------

const TComp_Class* TComp_Class_List::Get_Comp_Class(int32_t index) const {
    // Index 0 and negative indices also give nullptr; Add_Comp_Class numbers classes from 1.
    if (index < 1 || index > static_cast<int32_t>(classes_.size())) {
        return nullptr;
    }
    return classes_[static_cast<size_t>(index - 1)].get();
}

const TComp_Class* TComp_Class_List::Pick_Comp_Class(std::string_view class_name,
                                                     TRandom_Generator& random) const {
    std::vector<const TComp_Class*> matches;
    for (const auto& comp_class : classes_) {
        // Every class is scanned because class names may repeat; matches keep list order.
        if (Equal_Fold_Ascii(comp_class->class_name, class_name)) {
            matches.push_back(comp_class.get());
        }
    }
    if (matches.empty()) {
        return nullptr;
    }
    if (matches.size() == 1) {
        return matches.front();
    }
    // The pick is 1-based, from 1 to the number of matches, hence the minus 1.
    const int32_t pick = Random_Range(1, static_cast<int32_t>(matches.size()), random);
    return matches[static_cast<size_t>(pick - 1)];
}

uint16_t TComp_Class_List::Add_Comp_Class(const TComp_Class& comp_class) {
    // 65535 keeps both the stored index and the returned count within a 16-bit word.
    if (classes_.size() >= static_cast<size_t>(kMax_Classes)) {
        return 0;
    }
    auto copy = std::make_unique<TComp_Class>(comp_class);
    // The index is position + 1, so Get_Comp_Class(c->index) returns c.
    copy->index = static_cast<uint16_t>(classes_.size() + 1);
    classes_.push_back(std::move(copy));
    return static_cast<uint16_t>(classes_.size());
}

// Clearing last_loaded_ as well makes the next Load_Comp_Classes read its file even when it is the
// one loaded before.
void TComp_Class_List::Clear() {
    classes_.clear();
    modifiers_ = {};
    file_name_.clear();
    last_loaded_.clear();
    last_weapon_scale_ = 0.0;
}
