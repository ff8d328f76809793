#include "ships/Class_Comp.h"

#include "platform/ContentPath.h"
#include "ships/Comp_Math.h"

bool TComp_Class::Targets(TSpace_Object_Type type) const {
    const auto number = static_cast<int32_t>(type);
    return number >= 1 && number <= kWeapon_Target_Count && weapon_targets[static_cast<size_t>(number - 1)];
}

double Comp_Class_Energy_Per_Second(const TComp_Class& comp_class) {
    if (comp_class.reload_time <= 0) {
        return 0.0;
    }
    return 1000.0 / comp_class.reload_time * comp_class.energy_consumption;
}

bool Allows_Vehicle_Type_Text(std::string_view allowed_vehicle_types, TSpace_Object_Type object_type) {
    const std::string_view type_name = Enum_Name(object_type);
    if (type_name.empty()) {
        return false;
    }
    return Lower_Ascii(allowed_vehicle_types).find(Lower_Ascii(type_name)) != std::string::npos;
}

bool Class_Allows_Vehicle_Type(const TComp_Class& comp_class, TSpace_Object_Type object_type) {
    return Allows_Vehicle_Type_Text(comp_class.allowed_vehicle_types, object_type);
}

// ---- The class list ----------------------------------------------------------------------------

const TComp_Class* TComp_Class_List::Get_Comp_Class(int32_t index) const {
    if (index < 1 || index > static_cast<int32_t>(classes_.size())) {
        return nullptr;
    }
    return classes_[static_cast<size_t>(index - 1)].get();
}

const TComp_Class* TComp_Class_List::Pick_Comp_Class(std::string_view class_name,
                                                     TRandom_Generator& random) const {
    std::vector<const TComp_Class*> matches;
    for (const auto& comp_class : classes_) {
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
    const int32_t pick = Random_Range(1, static_cast<int32_t>(matches.size()), random);
    return matches[static_cast<size_t>(pick - 1)];
}

uint16_t TComp_Class_List::Add_Comp_Class(const TComp_Class& comp_class) {
    if (classes_.size() >= static_cast<size_t>(kMax_Classes)) {
        return 0;
    }
    auto copy = std::make_unique<TComp_Class>(comp_class);
    copy->index = static_cast<uint16_t>(classes_.size() + 1);
    classes_.push_back(std::move(copy));
    return static_cast<uint16_t>(classes_.size());
}

void TComp_Class_List::Clear() {
    classes_.clear();
    modifiers_ = {};
    file_name_.clear();
    last_loaded_.clear();
    last_weapon_scale_ = 0.0;
}

TComp_Class_List& Comp_Classes() {
    static TComp_Class_List list;
    return list;
}
