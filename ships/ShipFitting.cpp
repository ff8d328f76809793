/*
 * Builds a fitted ship from a layout and a list of fitting items. Apply_Layout copies the layout's
 * slots onto the ship, and Find_Free_Slot_In_Group checks those slots against the ship's
 * inventory. Fit_Item creates a component, registers it, then gives it an inventory slot or a hold
 * position. Fit_Ship runs these steps in order, then recalculates once and refills crew, shields
 * and energy.
 */
#include "ships/ShipFitting.h"

#include "ships/Component.h"
#include "ships/SpaceObject_Ship.h"

void Apply_Layout(TShip& ship, const TComp_Config_Class* layout) {
    // Cleared first, so a ship fitted with a null layout ends with no slots rather than keeping
    // earlier ones.
    ship.slots.clear();
    if (layout == nullptr) {
        return;
    }
    ship.slots.reserve(layout->slots.size());
    for (const TComp_Slot& from : layout->slots) {
        TShip_Slot slot;
        slot.x = from.x;
        slot.y = from.y;
        slot.group_name = from.group_name;
        slot.comp_type_allowed = from.comp_type_allowed;
        slot.comp_type_abbreviation = from.comp_type_abbreviation;
        slot.comp_box_color_index = from.comp_box_color_index;
        slot.ship_section = from.ship_section;
        slot.ship_side_facing = from.ship_side_facing;
        slot.weapon_firing_point = from.weapon_firing_point;
        ship.slots.push_back(std::move(slot));
    }
}

int32_t Find_Free_Slot_In_Group(const TShip& ship, std::string_view group) {
    // Slot numbers start at 1, which leaves 0 free to mean "none found". For example, if group
    // "Weapon" has slots 3 and 5 and the inventory holds an entry at 3, the result is 5.
    for (int32_t i = 1; i <= ship.Slot_Count(); ++i) {
        if (ship.Slot(i)->group_name == group && !ship.Inventory().Has_Entry_At(i)) {
            return i;
        }
    }
    return 0;
}

namespace {

// Lets each failure path in Fit_Item report its reason and return false in one statement; with a
// null errors the text is dropped.
bool Fail(std::vector<std::string>* errors, std::string text) {
    if (errors != nullptr) {
        errors->push_back(std::move(text));
    }
    return false;
}

}  // namespace

bool Fit_Item(TShip& ship, const TFitting_Item& item, const TComp_Class_List& classes,
              std::vector<std::string>* errors, TRandom_Generator& random) {
    const std::string what = "component \"" + item.class_name + "\"";
    const TComp_Class* comp_class = classes.Pick_Comp_Class(item.class_name, random);
    if (comp_class == nullptr) {
        return Fail(errors, "There is no component class \"" + item.class_name + "\".");
    }
    // The place is settled before the instance exists, so a component that cannot be placed is
    // never left in the registry without an owner.
    int32_t slot = item.slot;
    // An explicit slot wins over a group, and a group wins over the hold; the hold is only checked
    // for space, not reserved.
    if (slot != 0) {
        if (ship.Slot(slot) == nullptr) {
            return Fail(errors, "Slot " + std::to_string(slot) + " for " + what + " does not exist.");
        }
        if (ship.Inventory().Has_Entry_At(slot)) {
            return Fail(errors, "Slot " + std::to_string(slot) + " for " + what + " is taken.");
        }
    } else if (!item.group.empty()) {
        slot = Find_Free_Slot_In_Group(ship, item.group);
        if (slot == 0) {
            return Fail(errors, "No free slot of group \"" + item.group + "\" for " + what + ".");
        }
    } else if (ship.Free_Cargo_Positions() == 0) {
        return Fail(errors, "The hold is full; " + what + " was not added.");
    }
    TShip_Component instance;
    Create_Component(instance, *comp_class, item.min_level, item.max_level, classes.Modifiers(), random);
    TShip_Component_List& registry = ship.Registry();
    // An index of 0 means the registry had no room; a nonzero index is what the inventory and
    // cargo refer to afterwards.
    const uint16_t index = registry.Add_Component(instance);
    if (index == 0) {
        return Fail(errors, "The component registry is full; " + what + " was not added.");
    }
    // Reaching here with slot 0 can only mean the hold path, since an explicit slot is nonzero and
    // the group path already returned on 0.
    if (slot == 0) {
        ship.Add_To_Cargo(index);  // a free position was found above
        return true;
    }
    const TShip_Slot& place = *ship.Slot(slot);
    // A weapon type other than Not_Set starts in bank 1 and anything else in bank 0.
    const uint16_t bank = instance.weapon_type != TWeapon_Type::Not_Set ? 1 : 0;
    if (!ship.Inventory().Add_Entry(index, static_cast<uint16_t>(slot), place.ship_section,
                                    place.ship_side_facing, 0.0, bank)) {
        // Undoes the registry add, so a component that got no inventory entry is not left
        // registered.
        registry.Remove_Component(index);
        return Fail(errors, "The inventory is full; " + what + " was not added.");
    }
    return true;
}

bool Fit_Ship(TShip& ship, const TComp_Config_Class* layout, std::span<const TFitting_Item> items,
              const TComp_Class_List& classes, std::vector<std::string>* errors, TRandom_Generator& random) {
    Apply_Layout(ship, layout);
    bool all = true;
    for (const TFitting_Item& item : items) {
        // Fit_Item is on the left so it still runs for every item after a failure; written as all
        // && Fit_Item, the first failure would skip all the items after it.
        all = Fit_Item(ship, item, classes, errors, random) && all;
    }
    ship.Recalculate();
    ship.Fill_Crew();
    ship.Fill_Shields();
    ship.Fill_Energy();
    return all;
}
