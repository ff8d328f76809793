/*
 * Turns effect entries into the text the player sees, works out level-scaled amounts and sums,
 * loads effect lists from data-file records and saves and restores them in save streams. Callers
 * number entries from 1. Entry checks every such index, and the indexed accessors go through it.
 * Read_Effects keeps an entry for each counted effect, even one whose type is unknown, so
 * numbering holds. Read checks the saved count against the bytes left before it reserves any
 * space.
 */
#include "ships/EffectList.h"

#include "foundation/DataFile_Loader.h"
#include "foundation/Io.h"
#include "ships/Comp_Math.h"

#include <array>
#include <cstdio>

namespace {

// How the player is shown one effect type: the text before the number, the text after it, and
// whether the number appears at all.
struct TEffect_Text_Row {
    const char* before;
    const char* after;
    // When false, Effect_Description returns only the before text and ignores the value.
    bool numbered;
};

// Indexed by effect type; row 0 (and types 45, 46 and 53) have no text.
constexpr std::array<TEffect_Text_Row, 54> kEffect_Texts{{
    {"", "", false},
    {"+ ", " Crew", true},
    {"+ ", " Shields", true},
    {"+ ", " Energy", true},
    {"+ ", " Crew", true},
    {"+ ", " Hull Regeneration", true},
    {"+ ", " Armor Regeneration", true},
    {"+ ", " Shields Regeneration", true},
    {"+ ", " Energy Regeneration", true},
    {"+ ", " Crew Regeneration", true},
    {"+ ", " Attack Rating", true},
    {"+ ", " Defense Rating", true},
    {"+ ", " Negotiation", true},
    {"+ ", "% Resist Shield Piercing", true},
    {"+ ", "% Resist Armor Piercing", true},
    {"+ ", "% Resist Crew Toxins", true},
    {"+ ", "% Resist Energy Absorption", true},
    {"+ ", "% Resist Psychic Attack", true},
    {"+ ", "% Resist Speed Reduction", true},
    {"+ ", "% Resist All", true},
    {"", " Propulsion", true},
    {"- ", "% Reduce Resist All", true},
    {"- ", " Target Attack Rating", true},
    {"- ", " Target Defense Rating", true},
    {"Repair ", "kT Armor", true},
    {"+ ", " Shields Amount", true},
    {"+ ", " Energy Amount", true},
    {"+ ", "% Increased Value", true},
    {"+ ", " Phased Shields", true},
    {"+ ", "% Damage Resistance", true},
    {"+ ", " ls Radar Map Range", true},
    {"+ ", "% To Detect Cloaked Ships", true},
    {"+ ", " Attack Rating Versus Fighters", true},
    {"+ ", " Propulsion Bonus", true},
    {"+ ", " Acceleration Bonus", true},
    {"Repair ", "kT Hull", true},
    {"Allows Radar Map Display", "", false},
    {"Allows Target Readout Display", "", false},
    {"Allows Self Readout Display", "", false},
    {"Allows System Map", "", false},
    {"Allows Quadrant Map", "", false},
    {"Prevents Crew Death", "", false},
    {"+ ", " Attack Rating Versus Satellites", true},
    {"+ ", " Hull Tonnage", true},
    {"+ ", " Cargo Hold Tonnage", true},
    {"", "", false},
    {"", "", false},
    {"+ ", " Long Range Scan Distance", true},
    {"+ ", " Turn Rate Bonus", true},
    {"+ ", " Shields Per 1 Point of Damage Taken", true},
    {"+ ", " Energy Per 1 Point of Damage Taken", true},
    {"Lays Mines In Space", "", false},
    {"Can Launch/Recover ", " Fighter", true},
    {"", "", false},
}};

// Formats into a 64-byte stack buffer. After the clamp, even "%.2f" of -1e15 prints 20 characters,
// well within it.
std::string Fixed(double value, const char* format) {
    char buffer[64];
    // Values past this would print hundreds of digits; no effect amount is anywhere near it.
    value = std::clamp(value, -1e15, 1e15);
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The number as the effect type shows it.
std::string Effect_Number(TEffect_Type type, double value) {
    // Regeneration figures get two decimals. Propulsion, acceleration and turn figures are scaled
    // by 1000 and printed with no decimals, so 0.0124 shows as "12". Every other type goes through
    // Trunc_Clamp<int64_t> and shows as a whole number.
    switch (type) {
    case TEffect_Type::Hull_Regeneration:
    case TEffect_Type::Armor_Regeneration:
    case TEffect_Type::Shields_Regeneration:
    case TEffect_Type::Energy_Regeneration:
    case TEffect_Type::Crew_Regeneration:
    case TEffect_Type::Regenerate_Shields_From_Damage:
    case TEffect_Type::Regenerate_Energy_From_Damage:
        return Fixed(value, "%.2f");
    case TEffect_Type::Propulsion_Base:
    case TEffect_Type::Propulsion_Bonus:
    case TEffect_Type::Acceleration_Bonus:
    case TEffect_Type::Turn_Rate_Bonus:
        return Fixed(value * 1000.0, "%.0f");
    default:
        return std::to_string(Trunc_Clamp<int64_t>(value));
    }
}

}  // namespace

// For example, type 2 with value 5 gives "+ 5 Shields". A type past the table gives an empty
// string, and unnumbered rows give only their fixed text, which is empty for types 45, 46 and 53.
std::string Effect_Description(TEffect_Type type, double value) {
    auto number = static_cast<size_t>(type);
    if (number >= kEffect_Texts.size()) {
        return {};
    }
    const TEffect_Text_Row& row = kEffect_Texts[number];
    if (!row.numbered) {
        return row.before;
    }
    return row.before + Effect_Number(type, value) + row.after;
}

// Index 0, negatives and anything above the count yield nullptr. Valid indices map to the vector
// position index - 1.
const TEffect_Entry* TEffect_List::Entry(int32_t index) const {
    if (index < 1 || index > Effect_Count()) {
        return nullptr;
    }
    return &entries_[static_cast<size_t>(index - 1)];
}

TEffect_Type TEffect_List::Effect_Type(int32_t index) const {
    const TEffect_Entry* entry = Entry(index);
    return entry ? entry->type : TEffect_Type::Not_Set;
}

bool TEffect_List::Has_Effect(TEffect_Type type) const {
    for (const TEffect_Entry& entry : entries_) {
        if (entry.type == type) {
            return true;
        }
    }
    return false;
}

bool TEffect_List::Has_Amount_Effect() const {
    for (const TEffect_Entry& entry : entries_) {
        if (Is_Amount_Effect(entry.type)) {
            return true;
        }
    }
    return false;
}

void TEffect_List::Delete_Effect(int32_t index) {
    if (index < 1 || index > Effect_Count()) {
        return;
    }
    entries_.erase(entries_.begin() + (index - 1));
}

int32_t TEffect_List::Add_Effect(const TEffect_Entry& entry) {
    entries_.push_back(entry);
    return Effect_Count();
}

// The amount grows linearly from the base at level 1 and is then cut by reduction percent. For
// example, base 10, per level 2, level 3 and reduction 25 give 0.75 * (2 * 2 + 10) = 10.5. A
// reduction of 100 gives 0, and a bad index gives 0.
double TEffect_List::Effect_Value(int32_t index, int32_t level, int32_t reduction) const {
    const TEffect_Entry* entry = Entry(index);
    if (!entry) {
        return 0.0;
    }
    double levels_above_first = static_cast<double>(level) - 1.0;
    return (100.0 - reduction) / 100.0 * (levels_above_first * entry->amount_per_level + entry->base_amount);
}

// Adds Effect_Value over every entry of the given type at the same level and reduction. It returns
// 0 when none match.
double TEffect_List::Effect_Sum(TEffect_Type type, int32_t level, int32_t reduction) const {
    double sum = 0.0;
    for (int32_t i = 1; i <= Effect_Count(); ++i) {
        if (entries_[static_cast<size_t>(i - 1)].type == type) {
            sum += Effect_Value(i, level, reduction);
        }
    }
    return sum;
}

std::string TEffect_List::Effect_Text(int32_t index, int32_t level, int32_t reduction) const {
    const TEffect_Entry* entry = Entry(index);
    if (!entry) {
        return {};
    }
    return Effect_Description(entry->type, Effect_Value(index, level, reduction));
}

// ---- Loading -----------------------------------------------------------------------------------

uint16_t Limit_Record_Count(TData_File_Loader& loader, uint16_t count, std::string_view count_key,
                            int32_t maximum) {
    // The allowed count is the smaller of the record's field count and maximum. For example, a
    // count of 40 with 30 fields and a maximum of 50 reads 30 and logs an error naming the record
    // by its quoted name, or by its number when it has no name.
    const int32_t limit = std::min(loader.Fields().Count(), maximum);
    if (count <= limit) {
        return count;
    }
    const std::string record = loader.Record_Name().empty() ? std::to_string(loader.Record_Number())
                                                            : "\"" + loader.Record_Name() + "\"";
    loader.Add_Error("The count " + std::to_string(count) + " of \"" + std::string(count_key) +
                         "\" in record " + record + " is more than the record can hold; only the first " +
                         std::to_string(limit) + " are read.",
                     count_key);
    return static_cast<uint16_t>(limit);
}

// Clears the list first, so entries already in it are never kept. Each pass grows the list by one
// default-constructed entry before reading its type. An unknown type leaves that default entry in
// place, and its amounts are not read.
void TEffect_List::Read_Effects(std::string_view prefix, TData_File_Loader& loader) {
    entries_.clear();
    const std::string count_key = std::string(prefix) + "Number of Effects";
    const uint16_t count = Limit_Record_Count(loader, loader.Read_Word(count_key), count_key);
    for (uint16_t i = 1; i <= count; ++i) {
        const std::string key = std::string(prefix) + "Effect " + std::to_string(i);
        entries_.resize(i);
        const std::string type_text = loader.Read_String(key + " Type");
        const std::optional<TEffect_Type> type = Enum_From_Name<TEffect_Type>(type_text);
        if (!type) {
            // The entry keeps its place, inert, so later effects keep their numbers.
            loader.Report_Unknown_Value(type_text, key + " Type");
            continue;
        }
        TEffect_Entry& entry = entries_.back();
        entry.type = *type;
        entry.base_amount = loader.Read_Float(key + " Base Amount");
        entry.amount_per_level = loader.Read_Float(key + " Amount Per Level");
    }
}

// ---- Saving ------------------------------------------------------------------------------------

namespace {

// The fewest bytes one saved effect takes: a byte (tag and value) and two 10-byte floats with tags.
constexpr size_t kMin_Saved_Effect_Bytes = 2 + 11 + 11;

}  // namespace

void TEffect_List::Write(TSave_Writer& writer) const {
    // The count is written as a 16-bit word, so entries past 65535 are dropped from the save. Each
    // type is written as a single byte.
    const size_t count = std::min<size_t>(entries_.size(), 65535);
    writer.Write_Word(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        writer.Write_Byte(static_cast<uint8_t>(entries_[i].type));
        writer.Write_Float(entries_[i].base_amount);
        writer.Write_Float(entries_[i].amount_per_level);
    }
}

bool TEffect_List::Read(TSave_Reader& reader) {
    entries_.clear();
    const uint16_t count = reader.Read_Word();
    // Every saved effect takes at least 24 bytes, so a count of 1000 needs 24000 bytes left. A
    // larger claim fails the reader before reserve, which keeps a damaged count from causing a
    // huge allocation.
    if (reader.Ok() && count * kMin_Saved_Effect_Bytes > reader.Remaining()) {
        reader.Fail("an effect list counts " + std::to_string(count) + " effects, more than the file holds");
    }
    if (!reader.Ok()) {
        return false;
    }
    entries_.reserve(count);
    // The loop stops as soon as the reader reports a failure.
    for (uint16_t i = 0; i < count && reader.Ok(); ++i) {
        TEffect_Entry entry;
        entry.type = static_cast<TEffect_Type>(reader.Read_Byte());
        entry.base_amount = reader.Read_Float();
        entry.amount_per_level = reader.Read_Float();
        entries_.push_back(entry);
    }
    // A partly read list is cleared, so a failed Read always leaves the list empty.
    if (!reader.Ok()) {
        entries_.clear();
        return false;
    }
    return true;
}
