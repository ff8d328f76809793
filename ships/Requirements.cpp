/*
 * Keeps a component's requirements as a 1-based list, works out each one's amount at a level,
 * checks a subject's figures against them, and formats their display text. The list is filled
 * either from a data file record by Read_Requirements or from a save by Read, which reads back the
 * four parallel lists Write emits, in the same order. The name table maps requirement types to the
 * names used in data files.
 */
#include "ships/Requirements.h"

#include "foundation/DataFile_Loader.h"
#include "foundation/Io.h"
#include "ships/Comp_Math.h"
#include "ships/EffectList.h"

#include <array>

namespace {

// None has no row, so it has no name here.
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
    // Indices are 1-based: index 1 is requirements_[0].
    if (index < 1 || index > Requirement_Count()) {
        return nullptr;
    }
    return &requirements_[static_cast<size_t>(index - 1)];
}

int32_t TRequirements::Add_Requirement(const TRequirement& requirement) {
    // The cap matches what Write can save; a full list rejects the addition and returns 0.
    if (Requirement_Count() >= kMax_Requirements) {
        return 0;
    }
    requirements_.push_back(requirement);
    // The new index equals the new count, so the first requirement added returns 1.
    return Requirement_Count();
}

int32_t TRequirements::Requirement_Value(int32_t index, int32_t level) const {
    const TRequirement* requirement = Requirement(index);
    if (!requirement) {
        return 0;
    }
    // A level of 0 or below counts as 1. Level 3 gives 2 levels above the first.
    const int64_t levels_above_first = std::max<int64_t>(level, 1) - 1;
    // Computed in 64 bits and saturated, so a large level times a word amount cannot wrap.
    const int64_t per_level = Saturating_Multiply(levels_above_first, requirement->amount_per_level);
    if (requirement->modifier_type == TModifier_Type::Percent) {
        // Whole-number percent, so 29 % of 100 is 29 and not the 28 a real product truncates to.
        return Clamp_Int32(Saturating_Multiply(100 + per_level, requirement->amount) / 100);
    }
    if (requirement->modifier_type == TModifier_Type::Number) {
        // Example: amount 5, 2 per level, level 4 gives 3 * 2 = 6 and a value of 11. As a Percent
        // type the same figures give (100 + 6) * 5 / 100 = 5.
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
        // Reads the type from the same element Requirement(i) returns.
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
        // Armor, shields, class, None and any unknown type read from a damaged save all pass.
        default:
            break;
        }
        // Stops at the first requirement not met; later ones are not evaluated.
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
    // The class requirements, None and unknown types have no text.
    default:
        return {};
    }
    // Example: a Level requirement of 5 with 1 per level (Number) at level 3 reads "Requires Level
    // 7".
    return prefix + std::to_string(Requirement_Value(index, level));
}

// ---- Loading -----------------------------------------------------------------------------------

void TRequirements::Read_Requirements(std::string_view prefix, TData_File_Loader& loader) {
    // Clears first, so a record with no requirements leaves the list empty rather than keeping
    // earlier ones.
    requirements_.clear();
    const std::string count_key = std::string(prefix) + "Number of Requirements";
    // The count read is limited to kMax_Requirements before the loop.
    const uint16_t count =
        Limit_Record_Count(loader, loader.Read_Word(count_key), count_key, kMax_Requirements);
    for (uint16_t i = 1; i <= count; ++i) {
        const std::string key = std::string(prefix) + "Req " + std::to_string(i);
        const std::string type_text = loader.Read_String(key + " Type");
        const std::optional<TRequirement_Type> type = Enum_From_Name<TRequirement_Type>(type_text);
        if (!type) {
            loader.Report_Unknown_Value(type_text, key + " Type");
            // Skipping the entry keeps the list without gaps, so later requirements move down one
            // index.
            continue;
        }
        TRequirement requirement;
        requirement.type = *type;
        requirement.amount = loader.Read_Word(key + " Amount");
        const std::string modifier_text = loader.Read_String(key + " Per Level Modifier Type");
        const std::optional<TModifier_Type> modifier = Enum_From_Name<TModifier_Type>(modifier_text);
        if (!modifier) {
            loader.Report_Unknown_Value(modifier_text, key + " Per Level Modifier Type");
            // The amount read for this entry is discarded with it.
            continue;
        }
        requirement.modifier_type = *modifier;
        requirement.amount_per_level = loader.Read_Word(key + " Amt Per Level Modifier");
        requirements_.push_back(requirement);
    }
}

// ---- Saving ------------------------------------------------------------------------------------

void TRequirements::Write(TSave_Writer& writer) const {
    TbyteList types;
    TLongintList amounts;
    TbyteList modifiers;
    TWordList per_level;
    // Writes at most kMax_Requirements entries, with all four lists cut to the same length.
    const size_t count = std::min<size_t>(requirements_.size(), kMax_Requirements);
    for (size_t i = 0; i < count; ++i) {
        const TRequirement& r = requirements_[i];
        types.Add(static_cast<uint8_t>(r.type));
        amounts.Add(r.amount);
        modifiers.Add(static_cast<uint8_t>(r.modifier_type));
        per_level.Add(r.amount_per_level);
    }
    // Read expects exactly this order of lists.
    writer.Write_Byte_List(types);
    writer.Write_Integer_List(amounts);
    writer.Write_Byte_List(modifiers);
    writer.Write_Word_List(per_level);
}

bool TRequirements::Read(TSave_Reader& reader) {
    requirements_.clear();
    TbyteList types;
    TLongintList amounts;
    TbyteList modifiers;
    TWordList per_level;
    reader.Read_Byte_List(types);
    reader.Read_Integer_List(amounts);
    reader.Read_Byte_List(modifiers);
    reader.Read_Word_List(per_level);
    // The lengths are compared only if all four reads succeeded; every list must match the count
    // of types.
    if (reader.Ok() && (amounts.Count() != types.Count() || modifiers.Count() != types.Count() ||
                        per_level.Count() != types.Count())) {
        reader.Fail("the four lists of a requirement list differ in length");
    }
    // On failure the list stays empty.
    if (!reader.Ok()) {
        return false;
    }
    // Type and modifier bytes are cast as they are. Requirement_Value treats an unknown modifier
    // as a fixed amount, and Requirements_Met lets an unknown type pass.
    for (int32_t i = 1; i <= types.Count(); ++i) {
        requirements_.push_back({static_cast<TRequirement_Type>(types.Get(i)), amounts.Get(i),
                                 static_cast<TModifier_Type>(modifiers.Get(i)), per_level.Get(i)});
    }
    return true;
}
