#pragma once
#include "foundation/DataFile_Loader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ship section a slot belongs to.
inline constexpr uint8_t kArmor_Section = 1;
inline constexpr uint8_t kInternal_Section = 2;

// One slot of a layout: where its box is drawn on the fitting screen, what it accepts, which
// section and side of the ship it belongs to, and from which firing point a weapon in it fires.
struct TComp_Slot {
    uint16_t x = 0;
    uint16_t y = 0;
    std::string group_name;         // starting equipment is placed by group
    std::string comp_type_allowed;  // matched against a component's placement locations
    std::string comp_type_abbreviation;
    uint8_t comp_box_color_index = 0;
    uint8_t ship_section = kInternal_Section;
    uint8_t ship_side_facing = 0;      // 1 front, 2 right, 3 rear, 4 left
    uint16_t weapon_firing_point = 0;  // 0 = none
    uint16_t weapon_arc_start = 0;     // tenths of a degree, clockwise from the nose
    uint16_t weapon_arc_end = 0;

    friend bool operator==(const TComp_Slot&, const TComp_Slot&) = default;
};

// A component configuration layout: the slot plan a ship class is fitted with, one record of a
// layout file. Slots are numbered 1 to Slot_Count without gaps.
struct TComp_Config_Class {
    uint16_t index = 0;  // the record number in its file
    std::string layout_name;
    std::vector<TComp_Slot> slots;

    int32_t Slot_Count() const { return static_cast<int32_t>(slots.size()); }
    // Slot i (1-based), or nullptr outside 1 to Slot_Count.
    const TComp_Slot* Slot(int32_t i) const;
};

// Reads a layout file: every record is one layout ("Layout Name", "Number Of Slots" and the
// "Slot n ..." keys). A slot without a group name is dropped and later slots close up. An arc that
// does not fit 0 to 6553.5 degrees stops the load ("Unable to load data file"); the layouts read
// before it stay.
class TComp_Config_Class_Data_File_Loader : public TData_File_Loader {
public:
    TComp_Config_Class_Data_File_Loader(std::filesystem::path file_name,
                                        std::vector<TComp_Config_Class>& layouts)
        : TData_File_Loader(std::move(file_name)), layouts_(layouts) {}

protected:
    void Process_Record(int32_t record_number) override;

private:
    uint16_t Read_Arc(const std::string& key);

    std::vector<TComp_Config_Class>& layouts_;
};

// The table of the layouts of the layout file loaded last, indexed 1 to count.
class TComp_Layout_List {
public:
    // The most layouts a table holds: indices are 16-bit.
    static constexpr int32_t kMax_Layouts = 65535;

    // Loads the layout file, unless it is the file asked for last time, whose result is given
    // again without loading or showing anything. Errors are shown under "Component Configuration
    // Slots Class Data File Errors: " and give false; the layouts read before an error stay.
    bool Load_Comp_Layouts(const std::filesystem::path& file_name);

    uint16_t Comp_Layout_Count() const { return static_cast<uint16_t>(layouts_.size()); }
    // The layout with index i, or nullptr outside 1 to count.
    const TComp_Config_Class* Get_Comp_Layout(int32_t index) const;
    // The layout whose name equals layout_name exactly; the last one when several do.
    const TComp_Config_Class* Find_Comp_Layout(std::string_view layout_name) const;
    // Frees every layout and forgets the file.
    void Clear();

private:
    std::vector<TComp_Config_Class> layouts_;
    std::optional<std::filesystem::path> last_file_;  // the file asked for last, and its result
    bool last_result_ = false;
};
