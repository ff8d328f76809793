#pragma once
#include "platform/Random.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TShip;

// Fitting a new ship out of its class: the layout's slots, then components created from their
// classes and placed in slots or the hold, then the statistics and full crew, shields and energy.
// Used for the player's starting and bought ships and for every enemy ship.

// One component to fit: a class picked by name from the class list, a level range, and where it
// goes: a slot by number; else, with a group name, the first free slot of that group; else the hold.
struct TFitting_Item {
    std::string class_name;
    int32_t min_level = 1;
    int32_t max_level = 1;
    int32_t slot = 0;
    std::string group;
};

// Gives the ship the nine slot lists of the layout (no slots for a null layout). The ship's
// inventory is not touched.
void Apply_Layout(TShip& ship, const TComp_Config_Class* layout);
// The first slot, in slot order, whose group name equals group exactly and which holds no
// inventory entry; 0 when there is none.
int32_t Find_Free_Slot_In_Group(const TShip& ship, std::string_view group);
// Creates one item's component in the ship's registry and puts it where the item says (a weapon
// in a slot starts in bank 1). Nothing is created when the class is unknown or the place is missing
// or taken; the reason is appended to errors (when given) and the result is false.
bool Fit_Item(TShip& ship, const TFitting_Item& item, const TComp_Class_List& classes,
              std::vector<std::string>* errors, TRandom_Generator& random = Global_Random());
// Apply_Layout, Fit_Item for every item in order, then Recalculate, Fill_Crew, Fill_Shields and
// Fill_Energy. True when every item was fitted; the ship is finished either way.
bool Fit_Ship(TShip& ship, const TComp_Config_Class* layout, std::span<const TFitting_Item> items,
              const TComp_Class_List& classes, std::vector<std::string>* errors,
              TRandom_Generator& random = Global_Random());
