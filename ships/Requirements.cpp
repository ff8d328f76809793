#include "ships/Requirements.h"

#include "ships/Comp_Math.h"

#include <array>

namespace {

constexpr std::array<TEnum_Row<TRequirement_Type>, 8> kRequirement_Types{{
    {TRequirement_Type::Level_Required, "Level Required"},
    {TRequirement_Type::Crew_Required, "Crew Required"},
    {TRequirement_Type::Hull_Required, "Hull Required"},
    {TRequirement_Type::Armor_Required, "Armor Required"},
    {TRequirement_Type::Shields_Required, "Shields Required"},
    {TRequirement_Type::Energy_Required, "Energy Required"},
    {TRequirement_Type::Class_Required, "Class Required"},
    {TRequirement_Type::Cannot_Be_Class, "Cannot Be Class"},
}};

}  // namespace

std::span<const TEnum_Row<TRequirement_Type>> TEnum_Names<TRequirement_Type>::Rows() {
    return kRequirement_Types;
}

const TRequirement* TRequirements::Requirement(int32_t index) const {
    if (index < 1 || index > Requirement_Count()) {
        return nullptr;
    }
    return &requirements_[static_cast<size_t>(index - 1)];
}

int32_t TRequirements::Add_Requirement(const TRequirement& requirement) {
    requirements_.push_back(requirement);
    return Requirement_Count();
}

int32_t TRequirements::Requirement_Value(int32_t index, int32_t level) const {
    const TRequirement* requirement = Requirement(index);
    if (!requirement) {
        return 0;
    }
    const int64_t levels_above_first = std::max<int64_t>(level, 1) - 1;
    const int64_t per_level = Saturating_Multiply(levels_above_first, requirement->amount_per_level);
    if (requirement->modifier_type == TModifier_Type::Percent) {
        // Whole-number percent, so 29 % of 100 is 29 and not the 28 a real product truncates to.
        return Clamp_Int32(Saturating_Multiply(100 + per_level, requirement->amount) / 100);
    }
    if (requirement->modifier_type == TModifier_Type::Number) {
        return Clamp_Int32(requirement->amount + per_level);
    }
    // A modifier type a damaged save left unset: the amount does not grow.
    return requirement->amount;
}

bool TRequirements::Requirements_Met(const RequirementSubject* subject, int32_t level) const {
    if (!subject) {
        return true;
    }
    for (int32_t i = 1; i <= Requirement_Count(); ++i) {
        const int32_t value = Requirement_Value(i, level);
        bool met = true;
        switch (requirements_[static_cast<size_t>(i - 1)].type) {
        case TRequirement_Type::Level_Required:
            met = subject->captain_level >= value;
            break;
        case TRequirement_Type::Crew_Required:
            met = subject->max_crew >= value;
            break;
        case TRequirement_Type::Hull_Required:
            met = subject->max_internal >= value;
            break;
        case TRequirement_Type::Energy_Required:
            met = subject->max_energy >= value;
            break;
        default:
            break;
        }
        if (!met) {
            return false;
        }
    }
    return true;
}

std::string TRequirements::Requirement_Text(int32_t index, int32_t level) const {
    const TRequirement* requirement = Requirement(index);
    if (!requirement) {
        return {};
    }
    const char* prefix = nullptr;
    switch (requirement->type) {
    case TRequirement_Type::Level_Required:
        prefix = "Requires Level ";
        break;
    case TRequirement_Type::Crew_Required:
        prefix = "Requires Crew of ";
        break;
    case TRequirement_Type::Hull_Required:
        prefix = "Requires Hull of ";
        break;
    case TRequirement_Type::Armor_Required:
        prefix = "Requires Armor of ";
        break;
    case TRequirement_Type::Shields_Required:
        prefix = "Requires Shields of ";
        break;
    case TRequirement_Type::Energy_Required:
        prefix = "Requires Maximum Energy of ";
        break;
    default:
        return {};
    }
    return prefix + std::to_string(Requirement_Value(index, level));
}
