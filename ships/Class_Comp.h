#pragma once
#include "foundation/DataFile_Loader.h"
#include "foundation/Struct.h"
#include "platform/Random.h"
#include "ships/EffectList.h"
#include "ships/Requirements.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The number of object types a weapon may be aimed at (types 1 to 19).
inline constexpr int32_t kWeapon_Target_Count = 19;

// One kind of component from the campaign's component class file: what it is called, what it
// weighs and costs, where it may be fitted, how it fights when it is a weapon, and what it does
// (effects) and needs (requirements) level by level. Owns its effects and requirements.
struct TComp_Class {
    uint16_t index = 0;  // position in the class list, from 1
    std::string class_name;
    std::string name;
    std::string description;
    std::string allowed_vehicle_types;
    std::string model_file;  // a mine's preset model; a fighter item's ship class
    uint16_t picture_index = 0;
    std::string placement_locations;
    uint8_t default_repair_priority = 9;
    uint16_t tonnage_space_taken = 0;
    uint16_t tonnage_structure = 0;
    uint16_t level_minimum = 0;
    TRestriction_Type restriction_type = TRestriction_Type::None;
    uint16_t restriction_value = 0;
    bool illegal_cargo = false;
    uint16_t event_id = 0;
    int32_t base_credit_value = 0;
    std::string sound_file;
    int32_t energy_consumption = 0;
    TWeapon_Type weapon_type = TWeapon_Type::Not_Set;
    // Entry k - 1 is set when the weapon may be aimed at object type k.
    std::array<bool, kWeapon_Target_Count> weapon_targets{};
    double damage_point_blank = 0.0;  // already multiplied by the weapon scale
    double damage_decrease_per_10 = 0.0;
    double damage_increase_per_level = 0.0;
    double maximum_range = 0.0;  // already multiplied by the weapon scale
    TDamage_Type damage_type = TDamage_Type::Not_Set;
    int32_t reload_time = 0;  // milliseconds
    std::string display_effect;
    std::string explosion_effect;
    uint32_t beam_color = 0;  // 3D colour: red in bits 16 to 23
    bool autofires = false;
    double mine_activation_time = 0.0;  // seconds
    TRequirements requirements;
    TEffect_List effects;

    // True when the weapon may be aimed at objects of this type.
    bool Targets(TSpace_Object_Type type) const;
};

// 1000 / reload time * energy consumption when the reload time is above 0, else 0.
double Comp_Class_Energy_Per_Second(const TComp_Class& comp_class);
// True when the lower-cased name of the object type occurs in the lower-cased allowed vehicle
// types. A type without a name (0 and 20 and up) is never allowed: the empty text would match any.
bool Class_Allows_Vehicle_Type(const TComp_Class& comp_class, TSpace_Object_Type object_type);
// The same test on any allowed vehicle types text.
bool Allows_Vehicle_Type_Text(std::string_view allowed_vehicle_types, TSpace_Object_Type object_type);

// The campaign-wide growth of prices and weapon energy per level above 1.
struct TComp_Level_Modifiers {
    uint16_t credit_percent_per_level = 0;  // "Comp Base Credit Value Mod Per Level Add Percent"
    uint16_t energy_percent_per_level = 0;  // "Comp Energy Consumption Mod Per Level Add Percent"
    uint16_t credit_amount_per_level = 0;   // "Comp Base Credit Value Mod Per Level Add Amt"
    uint16_t energy_amount_per_level = 0;   // "Comp Energy Consumption Mod Per Level Add Amt"

    friend bool operator==(const TComp_Level_Modifiers&, const TComp_Level_Modifiers&) = default;
};

// The catalogue of every component class of the campaign, indexed 1 to count without gaps, and
// the per-level modifiers of its file. Owns its classes; reloading a different file replaces them.
class TComp_Class_List {
public:
    // The most classes a list holds: indices are 16-bit.
    static constexpr int32_t kMax_Classes = 65535;

    // Loads the class file unless it is the file (with the same weapon scale) of the last load that
    // succeeded, which is kept and gives true. Otherwise the list is cleared and the file loaded;
    // on errors the lines replace *error_lines when the caller passes a list, else they are shown
    // under "Item Class Data File Errors: ". False when there were errors; the classes read before
    // the errors stay, and the next call loads the file again.
    bool Load_Comp_Classes(const std::filesystem::path& file_name, std::vector<std::string>* error_lines,
                           double weapon_scale);

    uint16_t Comp_Class_Count() const { return static_cast<uint16_t>(classes_.size()); }
    // The class at index, or nullptr for 0 and indices above the count.
    const TComp_Class* Get_Comp_Class(int32_t index) const;
    // A class whose class name equals class_name without regard to ASCII case; when several do,
    // one of them chosen uniformly at random. nullptr when none does.
    const TComp_Class* Pick_Comp_Class(std::string_view class_name,
                                       TRandom_Generator& random = Global_Random()) const;
    // Appends a copy of the class at the end and sets its index; 0 (nothing added) when full.
    uint16_t Add_Comp_Class(const TComp_Class& comp_class);
    // Frees every class, forgets the file and zeroes the modifiers.
    void Clear();

    const TComp_Level_Modifiers& Modifiers() const { return modifiers_; }
    void Set_Modifiers(const TComp_Level_Modifiers& modifiers) { modifiers_ = modifiers; }
    // The file the list was last filled from (successfully or not).
    const std::filesystem::path& File_Name() const { return file_name_; }

private:
    std::vector<std::unique_ptr<TComp_Class>> classes_;
    TComp_Level_Modifiers modifiers_;
    std::filesystem::path file_name_;
    // The file and weapon scale of the last load that succeeded; empty when there is none.
    std::filesystem::path last_loaded_;
    double last_weapon_scale_ = 0.0;
};

// Reads a component class file into a class list. Record 1 is always the general record (the four
// per-level modifiers); every later record is one class. Missing fields and unknown names are
// reported and leave the field at its default; the class is still added.
class TComp_Class_Data_File_Loader : public TData_File_Loader {
public:
    TComp_Class_Data_File_Loader(std::filesystem::path file_name, TComp_Class_List& classes)
        : TData_File_Loader(std::move(file_name)), classes_(classes) {}

    // The campaign's weapon scaling factor: point-blank damage and maximum range are multiplied
    // by it as they are read. Set before Load.
    double Weapon_Scale = 1.0;

protected:
    void Process_Record(int32_t record_number) override;

private:
    void Read_General_Record();
    void Read_Weapon(TComp_Class& comp_class);

    TComp_Class_List& classes_;
};
