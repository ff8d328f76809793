/*
 * Loads component configuration layouts. Each record of a layout file becomes a TComp_Config_Class
 * with its slots, appended straight into the vector a TComp_Layout_List lends the loader; the list
 * then serves layouts by 1-based index or by exact name. Weapon arcs are kept in tenths of a
 * degree, and the list remembers the last file asked for and its result.
 */
#include "ships/Class_CompConfig.h"

#include "ships/Comp_Math.h"
#include "ships/EffectList.h"

#include <cmath>
#include <stdexcept>

// Slot i is slots[i - 1]; 0, negatives and numbers above the count give nullptr.
const TComp_Slot* TComp_Config_Class::Slot(int32_t i) const {
    if (i < 1 || i > Slot_Count()) {
        return nullptr;
    }
    return &slots[static_cast<size_t>(i - 1)];
}

// ---- Loading -----------------------------------------------------------------------------------

uint16_t TComp_Config_Class_Data_File_Loader::Read_Arc(const std::string& key) {
    // Example: 45.25 degrees gives 452.5 tenths, truncated to 452 below.
    const double tenths = Read_Float(key) * 10.0;
    // Checked before the conversion: a value outside a 16-bit word has no meaning as an arc, and
    // converting it would be undefined.
    if (!(tenths >= 0.0 && tenths <= 65535.0)) {
        throw std::range_error("\"" + key + "\" of layout \"" + Record_Name() + "\" is " +
                               std::to_string(tenths / 10.0) + " degrees; arcs run from 0 to 6553.5");
    }
    return static_cast<uint16_t>(std::trunc(tenths));
}

void TComp_Config_Class_Data_File_Loader::Process_Record(int32_t /*record_number*/) {
    // Once 65535 layouts are held, each further record reports again and is skipped, since indices
    // are 16-bit.
    if (layouts_.size() >= static_cast<size_t>(TComp_Layout_List::kMax_Layouts)) {
        Add_Error("Too many layouts: record " + std::to_string(Record_Number()) +
                  " and those after it are ignored.");
        return;
    }
    TComp_Config_Class layout;
    // The index comes from the table size, so Get_Comp_Layout(layout.index) returns this layout.
    layout.index = static_cast<uint16_t>(layouts_.size() + 1);
    layout.layout_name = Read_String("Layout Name");
    Set_Record_Name(layout.layout_name);

    const uint16_t count = Limit_Record_Count(*this, Read_Word("Number Of Slots"), "Number Of Slots");
    for (uint16_t n = 1; n <= count; ++n) {
        const std::string key = "Slot " + std::to_string(n);
        TComp_Slot slot;
        slot.x = Read_Word(key + " Xpos");
        slot.y = Read_Word(key + " Ypos");
        slot.group_name = Read_String(key + " Group Name");
        slot.comp_type_allowed = Read_String(key + " Comp Type Allowed");
        slot.comp_type_abbreviation = Read_String(key + " Comp Type Abbreviation");
        slot.comp_box_color_index = Read_Byte(key + " Comp Box Color Index");
        // Only "armor" in any letter case makes an armor slot; any other text, empty included,
        // gives an internal one.
        slot.ship_section =
            Lower_Ascii(Read_String(key + " Ship Section")) == "armor" ? kArmor_Section : kInternal_Section;
        slot.ship_side_facing = Read_Byte(key + " Ship Side Facing");
        if (slot.ship_side_facing < 1 || slot.ship_side_facing > 4) {
            // Kept as read, but a ship counts such a slot in its totals and on none of its sides.
            Add_Warning(key + " faces side " + std::to_string(slot.ship_side_facing) +
                            ", which is not 1 to 4 (front, right, rear, left): what it holds adds to no "
                            "side's armor or shields",
                        key + " Ship Side Facing");
        }
        slot.weapon_firing_point = Read_Word(key + " Weapon Firing Point");
        // Arcs are read only for a slot with a firing point; other slots keep 0 to 0 and read no
        // arc keys.
        if (slot.weapon_firing_point != 0) {
            slot.weapon_arc_start = Read_Arc(key + " Weapon Arc Start");
            slot.weapon_arc_end = Read_Arc(key + " Weapon Arc End");
        }
        // A slot without a group does not exist; the next slot takes its number.
        if (!slot.group_name.empty()) {
            layout.slots.push_back(std::move(slot));
        }
    }
    // A layout is added even when all its slots were dropped or it has none.
    layouts_.push_back(std::move(layout));
}

// ---- The table ---------------------------------------------------------------------------------

bool TComp_Layout_List::Load_Comp_Layouts(const std::filesystem::path& file_name) {
    // A file asked for again gives its first result, without a second load or error report.
    if (last_file_ && *last_file_ == file_name) {
        return last_result_;
    }
    // The file is remembered before it is loaded, so a failing file is not retried: the next call
    // for the same path returns the stored false.
    last_file_ = file_name;
    layouts_.clear();
    // The loader appends straight into layouts_, which is why layouts read before an error remain.
    TComp_Config_Class_Data_File_Loader loader(file_name, layouts_);
    last_result_ = Load_Data_File(loader, "Component Configuration Slots Class Data File Errors: ");
    return last_result_;
}

const TComp_Config_Class* TComp_Layout_List::Get_Comp_Layout(int32_t index) const {
    if (index < 1 || index > static_cast<int32_t>(layouts_.size())) {
        return nullptr;
    }
    return &layouts_[static_cast<size_t>(index - 1)];
}

const TComp_Config_Class* TComp_Layout_List::Find_Comp_Layout(std::string_view layout_name) const {
    // Searching from the end returns the last of several layouts with the same name.
    for (auto it = layouts_.rbegin(); it != layouts_.rend(); ++it) {
        if (it->layout_name == layout_name) {
            return &*it;
        }
    }
    return nullptr;
}

void TComp_Layout_List::Clear() {
    layouts_.clear();
    // Forgetting the file makes the next Load_Comp_Layouts read any file again, the same one
    // included.
    last_file_.reset();
    last_result_ = false;
}
