#pragma once
#include "foundation/Struct.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TData_File_Loader;
class TSave_Writer;
class TSave_Reader;

// One effect of a component: what it does (its type) and how much, at level 1 and per level above.
struct TEffect_Entry {
    TEffect_Type type = TEffect_Type::Not_Set;  // Not_Set for a type that was not recognised: inert
    double base_amount = 0.0;
    double amount_per_level = 0.0;

    friend bool operator==(const TEffect_Entry&, const TEffect_Entry&) = default;
};

// What a component (or a character) does to a ship, level by level: a 1-based list of effects.
// Entries with an unrecognised type keep their place and do nothing.
class TEffect_List {
public:
    int32_t Effect_Count() const { return static_cast<int32_t>(entries_.size()); }
    // The type of entry index; Not_Set for an index outside 1 to count.
    TEffect_Type Effect_Type(int32_t index) const;
    // The entry index (1-based); nullptr outside 1 to count.
    const TEffect_Entry* Entry(int32_t index) const;
    // True when any entry has this type.
    bool Has_Effect(TEffect_Type type) const;
    // True when any entry is one of the five amount effects used from the hold.
    bool Has_Amount_Effect() const;
    // Removes entry index; later entries move down by one. An index outside 1 to count is ignored.
    void Delete_Effect(int32_t index);
    // Appends an entry and returns its index.
    int32_t Add_Effect(const TEffect_Entry& entry);
    // Makes this list a copy of source.
    void Assign(const TEffect_List& source) { entries_ = source.entries_; }
    void Clear() { entries_.clear(); }

    // (100 - reduction) / 100 * ((level - 1) * amount per level + base amount) for entry index, as a
    // real number; 0 for an index outside 1 to count. reduction is a percent (a damage percent).
    double Effect_Value(int32_t index, int32_t level, int32_t reduction) const;
    // The sum of Effect_Value over every entry of this type; 0 when there is none.
    double Effect_Sum(TEffect_Type type, int32_t level, int32_t reduction) const;
    // The line describing entry index to the player ("+ 40 Shields", "Repair 30kT Armor"). Empty
    // for the effects that have no text (Additional Tonnage Structure, Additional Energy
    // Consumption, Is Unit), for an unrecognised type and for an index outside 1 to count.
    std::string Effect_Text(int32_t index, int32_t level, int32_t reduction) const;

    // Reads the effects of the loader's current record: prefix + "Number of Effects", then for each
    // i the keys prefix + "Effect " i " Type", " Base Amount" and " Amount Per Level". An unknown
    // type is reported and leaves an inert entry in its place.
    void Read_Effects(std::string_view prefix, TData_File_Loader& loader);

    // Save record: word count, then per entry byte type, real base amount, real amount per level.
    void Write(TSave_Writer& writer) const;
    // Reads a record written by Write; false (the stream failed, the list empty) on a damaged one.
    bool Read(TSave_Reader& reader);

    friend bool operator==(const TEffect_List&, const TEffect_List&) = default;

private:
    std::vector<TEffect_Entry> entries_;
};

// The count field of a counted repeat in the loader's current record, limited so that a hostile
// count cannot make a loader build (and report) tens of thousands of entries a record does not
// have: a count above the number of lines of the record, or above maximum, is cut down to that and
// one error line says so.
uint16_t Limit_Record_Count(TData_File_Loader& loader, uint16_t count, std::string_view count_key,
                            int32_t maximum = 65535);

// The text of one effect at value: the number N formatted as the type shows it (a whole number;
// two decimals for the regeneration rates; V x 1000 without decimals for propulsion, acceleration
// and turn figures), placed in the type's description. Empty for types without a text.
std::string Effect_Description(TEffect_Type type, double value);
