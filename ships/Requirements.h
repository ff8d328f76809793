#pragma once
#include "foundation/Struct.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TData_File_Loader;
class TSave_Writer;
class TSave_Reader;

// What a ship and its captain must have before a component may be fitted ("Req n Type").
enum class TRequirement_Type : uint8_t {
    None = 0,
    Level_Required = 1,
    Crew_Required = 2,
    Hull_Required = 3,
    Armor_Required = 4,
    Shields_Required = 5,
    Energy_Required = 6,
    Class_Required = 7,
    Cannot_Be_Class = 8,
};

template <> struct TEnum_Names<TRequirement_Type> {
    static std::span<const TEnum_Row<TRequirement_Type>> Rows();
};

// The figures of a ship and its captain that requirements are checked against. The ship fills it
// from its own statistics; the captain's level comes from the player's captain (or the enemy
// captain's level for computer ships).
struct RequirementSubject {
    int32_t captain_level = 0;
    int32_t max_crew = 0;
    int32_t max_internal = 0;  // the ship's total internal structure (maximum)
    int32_t max_energy = 0;
};

// One requirement: its type, its amount at level 1 and how the amount grows per level.
struct TRequirement {
    TRequirement_Type type = TRequirement_Type::None;
    int32_t amount = 0;
    TModifier_Type modifier_type = TModifier_Type::Not_Set;
    uint16_t amount_per_level = 0;

    friend bool operator==(const TRequirement&, const TRequirement&) = default;
};

// The requirements of a component class or instance, 1-based and without gaps.
class TRequirements {
public:
    // The most requirements a list holds: as many as a save's 32-bit list of amounts can carry.
    static constexpr int32_t kMax_Requirements = 16380;

    int32_t Requirement_Count() const { return static_cast<int32_t>(requirements_.size()); }
    // Requirement index (1-based); nullptr outside 1 to count.
    const TRequirement* Requirement(int32_t index) const;
    // Appends a requirement and returns its index; 0 (nothing added) when the list is full.
    int32_t Add_Requirement(const TRequirement& requirement);
    // Makes this list a copy of source.
    void Assign(const TRequirements& source) { requirements_ = source.requirements_; }
    void Clear() { requirements_.clear(); }

    // The amount of requirement index at a level: "Number" gives A + (level - 1) * M, "Percent"
    // (100 + (level - 1) * M) * A div 100, in exact whole numbers clamped to 32 bits. 0 for an index
    // outside 1 to count. A level below 1 counts as 1.
    int32_t Requirement_Value(int32_t index, int32_t level) const;
    // True when subject is null, there are no requirements, or each checked requirement holds:
    // captain level, maximum crew, maximum internal structure and maximum energy at least the
    // requirement's value at this level. Armor, shields and class requirements never block.
    bool Requirements_Met(const RequirementSubject* subject, int32_t level) const;
    // "Requires Level 5", "Requires Hull of 200" ...; empty for an index outside 1 to count and for
    // the class requirements.
    std::string Requirement_Text(int32_t index, int32_t level) const;

    // Reads the requirements of the loader's current record: prefix + "Number of Requirements",
    // then for each i the keys prefix + "Req " i " Type", " Amount", " Per Level Modifier Type" and
    // " Amt Per Level Modifier". A requirement with an unknown type or modifier type is reported
    // and dropped.
    void Read_Requirements(std::string_view prefix, TData_File_Loader& loader);

    // Save record: byte list of types, 32-bit list of amounts, byte list of modifier types, word
    // list of amounts per level.
    void Write(TSave_Writer& writer) const;
    // Reads a record written by Write; false (the stream failed, the list empty) on a damaged one.
    bool Read(TSave_Reader& reader);

    friend bool operator==(const TRequirements&, const TRequirements&) = default;

private:
    std::vector<TRequirement> requirements_;
};
