/*
 * Implements the inventory list, the held-item hand and the fitting operations of the inventory
 * screen. Entries live in a vector addressed 1-based, and every accessor checks the number first
 * and returns a zero value outside range. Entries name components only by registry index, reached
 * through registry_, so each query tests the looked-up instance for nullptr and skips the entry. A
 * left click flows from Click_Position to Pick_Up, or to Put_Down, which consults Can_Place;
 * Pick_Up and Put_Down call ship.Recalculate after changing entries. Read checks positions, banks
 * and reloads, but only Check_Components, run once the registry is loaded, checks that each named
 * instance exists.
 */
#include "ships/Inventory.h"

#include "foundation/Io.h"
#include "foundation/Struct_Helpers.h"
#include "platform/ContentPath.h"
#include "ships/Comp_Math.h"
#include "ships/Save_Checks.h"
#include "ships/SpaceObject_Ship.h"

#include <algorithm>
#include <cmath>
#include <string>

// --- Entries ---

const TInventory_Entry* TInventory_List::Entry(int32_t i) const {
    // Every other accessor relies on this range check, so none of them ever indexes the vector out
    // of bounds.
    if (i < 1 || i > Entry_Count()) {
        return nullptr;
    }
    // Entry 1 is entries_[0].
    return &entries_[static_cast<size_t>(i - 1)];
}

TShip_Component* TInventory_List::Component_Of(const TInventory_Entry& entry) const {
    // The registry may have no instance at this index, so every caller tests the result for
    // nullptr.
    return registry_->Get_Component(entry.component);
}

TShip_Component* TInventory_List::Entry_Component(int32_t i) const {
    const TInventory_Entry* entry = Entry(i);
    return entry != nullptr ? Component_Of(*entry) : nullptr;
}

uint16_t TInventory_List::Entry_Component_Index(int32_t i) const {
    const TInventory_Entry* entry = Entry(i);
    // Returning 0 for a bad number doubles as "no component", the same value THeld_Item treats as
    // an empty hand.
    return entry != nullptr ? entry->component : uint16_t{0};
}

uint16_t TInventory_List::Entry_Position(int32_t i) const {
    const TInventory_Entry* entry = Entry(i);
    return entry != nullptr ? entry->position : uint16_t{0};
}

uint16_t TInventory_List::Entry_Bank(int32_t i) const {
    const TInventory_Entry* entry = Entry(i);
    return entry != nullptr ? entry->bank : uint16_t{0};
}

double TInventory_List::Entry_Reload(int32_t i) const {
    const TInventory_Entry* entry = Entry(i);
    return entry != nullptr ? entry->reload : 0.0;
}

uint8_t TInventory_List::Entry_Facing(int32_t i) const {
    const TInventory_Entry* entry = Entry(i);
    return entry != nullptr ? entry->facing : uint8_t{0};
}

uint8_t TInventory_List::Entry_Section(int32_t i) const {
    const TInventory_Entry* entry = Entry(i);
    return entry != nullptr ? entry->section : uint8_t{0};
}

void TInventory_List::Set_Entry_Reload(int32_t i, double ms) {
    // A number outside 1 to count is ignored silently.
    if (i >= 1 && i <= Entry_Count()) {
        entries_[static_cast<size_t>(i - 1)].reload = ms;
    }
}

// --- Changes ---

bool TInventory_List::Add_Entry(uint16_t component, uint16_t position, uint8_t section, uint8_t facing,
                                double reload, uint16_t bank) {
    // The cap keeps the count within the word that Write saves it in.
    if (Entry_Count() >= kMax_Entries) {
        return false;
    }
    // The braces follow the struct's field order (component, position, bank, reload, facing,
    // section), not the parameter order, which puts section before facing.
    entries_.push_back(TInventory_Entry{component, position, bank, reload, facing, section});
    return true;
}

void TInventory_List::Delete_Entry(int32_t i) {
    if (i >= 1 && i <= Entry_Count()) {
        // Later entries shift down by one, so any entry number a caller holds above i now names a
        // different entry.
        entries_.erase(entries_.begin() + (i - 1));
    }
}

int32_t TInventory_List::Entry_At_Position(int32_t p) const {
    // Scanning from the end yields the last entry at p. For example, if entries 2 and 5 are both
    // at position 7, this returns 5.
    for (int32_t i = Entry_Count(); i >= 1; --i) {
        if (entries_[static_cast<size_t>(i - 1)].position == p) {
            return i;
        }
    }
    return 0;
}

TShip_Component* TInventory_List::Component_At_Position(int32_t p) const {
    // When nothing is at p this is Entry_Component(0), which gives nullptr, so the position
    // helpers need no check of their own.
    return Entry_Component(Entry_At_Position(p));
}

uint16_t TInventory_List::Component_Index_At_Position(int32_t p) const {
    return Entry_Component_Index(Entry_At_Position(p));
}

void TInventory_List::Remove_At_Position(int32_t p) {
    // Delete_Entry(0) does nothing, so an empty position is left alone.
    Delete_Entry(Entry_At_Position(p));
}

uint16_t TInventory_List::Bank_At_Position(int32_t p) const {
    return Entry_Bank(Entry_At_Position(p));
}

bool TInventory_List::Set_Bank_At_Position(int32_t p, uint16_t bank) {
    // An out-of-range bank is refused before anything changes.
    if (bank > kMax_Bank) {
        return false;
    }
    bool found = false;
    // Unlike the lookups, this changes every entry at p, not only the last one.
    for (TInventory_Entry& entry : entries_) {
        if (entry.position == p) {
            entry.bank = bank;
            found = true;
        }
    }
    return found;
}

void TInventory_List::Remap_Components(std::span<const uint16_t> old_indexes,
                                       std::span<const uint16_t> new_indexes) {
    const size_t pairs = std::min(old_indexes.size(), new_indexes.size());
    for (TInventory_Entry& entry : entries_) {
        for (size_t a = 0; a < pairs; ++a) {
            if (entry.component == old_indexes[a]) {
                entry.component = new_indexes[a];
                break;  // an entry is remapped once: its new number may be another pair's old one
            }
        }
    }
}

void TInventory_List::Component_Indexes(std::vector<uint16_t>& list) const {
    // The list is cleared first, so nothing from the caller's earlier contents remains.
    list.clear();
    list.reserve(entries_.size());
    for (const TInventory_Entry& entry : entries_) {
        list.push_back(entry.component);
    }
}

void TInventory_List::Remove_Event_Items(int32_t event_id) {
    if (event_id <= 0) {
        return;  // every ordinary item has event id 0
    }
    // Walking backwards means the shift done by Delete_Entry never moves an unvisited entry into
    // an index already passed.
    for (int32_t i = Entry_Count(); i >= 1; --i) {
        const TShip_Component* component = Entry_Component(i);
        if (component != nullptr && component->event_id == event_id) {
            Delete_Entry(i);
        }
    }
}

bool TInventory_List::Has_Event_Items(int32_t event_id, int32_t n) const {
    if (event_id <= 0) {
        return false;
    }
    int32_t found = 0;
    for (const TInventory_Entry& entry : entries_) {
        const TShip_Component* component = Component_Of(entry);
        if (component != nullptr && component->event_id == event_id) {
            ++found;
        }
    }
    // For a positive id, an n of 0 or below is always met, because found starts at 0.
    return found >= n;
}

bool TInventory_List::Carries_Illegal() const {
    for (const TInventory_Entry& entry : entries_) {
        const TShip_Component* component = Component_Of(entry);
        if (component != nullptr && component->illegal_cargo) {
            return true;
        }
    }
    return false;
}

void TInventory_List::Clear_Store_Goods() {
    for (const TInventory_Entry& entry : entries_) {
        if (TShip_Component* component = Component_Of(entry)) {
            // The flag lives on the registry instance, which is shared, so every holder of that
            // index sees the change.
            component->store_goods = false;
        }
    }
}

// --- Queries over the fitted entries ---

bool TInventory_List::Installed_Has_Effect(TEffect_Type effect, int32_t max_position,
                                           bool working_only) const {
    for (const TInventory_Entry& entry : entries_) {
        // With max_position set to the slot count, this skips the hold positions.
        if (entry.position > max_position) {
            continue;
        }
        const TShip_Component* component = Component_Of(entry);
        // The second argument is the inverse of working_only.
        if (component != nullptr && component->Has_Working_Effect(effect, !working_only)) {
            return true;
        }
    }
    return false;
}

double TInventory_List::Installed_Effect_Sum(TEffect_Type effect, int32_t max_position) const {
    double sum = 0.0;
    for (const TInventory_Entry& entry : entries_) {
        if (entry.position > max_position) {
            continue;
        }
        if (const TShip_Component* component = Component_Of(entry)) {
            sum += component->Effect_Total(effect);
        }
    }
    return sum;
}

double TInventory_List::Installed_Effect_Sum_Facing(TEffect_Type effect, int32_t max_position,
                                                    uint8_t facing) const {
    double sum = 0.0;
    for (const TInventory_Entry& entry : entries_) {
        // An entry must both be fitted and face the given side to count.
        if (entry.position > max_position || entry.facing != facing) {
            continue;
        }
        if (const TShip_Component* component = Component_Of(entry)) {
            sum += component->Effect_Total(effect);
        }
    }
    return sum;
}

int32_t TInventory_List::Count_Same_Class_Installed(int32_t max_position,
                                                    const TShip_Component& component) const {
    int32_t count = 0;
    for (const TInventory_Entry& entry : entries_) {
        if (entry.position > max_position) {
            continue;
        }
        const TShip_Component* other = Component_Of(entry);
        // The ASCII case-insensitive compare also counts the component itself if it is already
        // fitted.
        if (other != nullptr && Equal_Fold_Ascii(other->class_name, component.class_name)) {
            ++count;
        }
    }
    return count;
}

TBank_Readiness TInventory_List::Bank_Readiness(uint16_t bank) const {
    // When no weapon qualifies, the defaults stand: found false, least_reload 99999999 and
    // greatest_effective_reload 0.
    TBank_Readiness readiness;
    for (const TInventory_Entry& entry : entries_) {
        if (entry.bank != bank) {
            continue;
        }
        const TShip_Component* component = Component_Of(entry);
        // Missing or destroyed weapons neither set found nor affect the two figures.
        if (component == nullptr || component->Is_Destroyed()) {
            continue;
        }
        readiness.found = true;
        readiness.least_reload = std::min(readiness.least_reload, entry.reload);
        readiness.greatest_effective_reload =
            std::max(readiness.greatest_effective_reload, component->Effective_Reload());
    }
    return readiness;
}

// --- Timers ---

void TInventory_List::Advance_Reloads(double scaled_ms, double& energy) {
    for (TInventory_Entry& entry : entries_) {
        // The negated test skips a reload that is 0, negative or NaN.
        if (!(entry.reload > 0.0)) {
            continue;
        }
        const TShip_Component* component = Component_Of(entry);
        if (component == nullptr) {
            continue;  // a place whose instance is gone draws nothing and never becomes ready
        }
        const int32_t effective_reload = component->Effective_Reload();
        // Example: scaled_ms 50, effective reload 1000 and consumption 20 give a draw of 50 / 1000
        // * 20 = 1. An effective reload below 1 draws nothing and avoids dividing by it.
        const double draw =
            effective_reload < 1 ? 0.0 : scaled_ms / effective_reload * component->energy_consumption;
        // A weapon reloads only while the ship has more energy than this step's share of its shot.
        if (energy > draw) {
            // The test is strict, so with energy 1 and a draw of 1 the timer does not move.
            // Entries earlier in the list drain energy first.
            energy -= draw;
            // The timer stops at 0 rather than going negative.
            entry.reload = entry.reload > scaled_ms ? entry.reload - scaled_ms : 0.0;
        }
    }
}

void TInventory_List::Disrupt_Reload(double ms, int32_t max_position, TRandom_Generator& random) {
    // The candidates are 0-based indexes into entries_.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TInventory_Entry& entry = entries_[i];
        // Bank 0 means the entry is in no bank, and positions above max_position are excluded.
        if (entry.bank == 0 || entry.position > max_position) {
            continue;
        }
        const TShip_Component* component = Component_Of(entry);
        if (component != nullptr && component->weapon_type != TWeapon_Type::Not_Set) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        return;
    }
    const int32_t pick = Random_Range(1, static_cast<int32_t>(candidates.size()), random);
    // pick is used as a 1-based number into candidates, hence the pick - 1.
    entries_[candidates[static_cast<size_t>(pick - 1)]].reload += ms;
}

// --- Save record ---

void TInventory_List::Write(TSave_Writer& writer) const {
    // The count written matches the loop's cap, so the number of records always equals the count.
    writer.Write_Word(static_cast<uint16_t>(std::min<size_t>(entries_.size(), kMax_Entries)));
    for (size_t i = 0; i < entries_.size() && i < static_cast<size_t>(kMax_Entries); ++i) {
        const TInventory_Entry& entry = entries_[i];
        writer.Write_Word(entry.component);
        writer.Write_Word(entry.position);
        writer.Write_Word(entry.bank);
        writer.Write_Float(entry.reload);
        writer.Write_Byte(entry.facing);
        writer.Write_Byte(entry.section);
    }
}

bool TInventory_List::Read(TSave_Reader& reader, int32_t slot_count) {
    entries_.clear();
    // Example: 12 slots give last position 12 + 108 = 120. A negative slot count is treated as 0.
    const int32_t last_position = std::max(slot_count, 0) + kHold_Positions;
    const uint16_t count = reader.Read_Word();
    // On a failed stream, return without calling Fail; the reader keeps its own failure, and the
    // list is already empty.
    if (!reader.Ok()) {
        return false;
    }
    auto fail = [&](const std::string& problem) {
        entries_.clear();
        reader.Fail(problem);
        return false;
    };
    // Each position can hold at most one loaded entry, so a larger count cannot be valid. It is
    // rejected before any reserve.
    if (count > last_position) {
        return fail("the inventory has " + std::to_string(count) + " entries but only " +
                    std::to_string(last_position) + " positions");
    }
    // The vector is indexed directly by position, so it has last_position + 1 elements and index 0
    // goes unused.
    std::vector<bool> taken(static_cast<size_t>(last_position) + 1, false);
    entries_.reserve(count);
    for (int32_t i = 1; i <= count; ++i) {
        TInventory_Entry entry;
        entry.component = reader.Read_Word();
        entry.position = reader.Read_Word();
        entry.bank = reader.Read_Word();
        entry.reload = reader.Read_Float();
        entry.facing = reader.Read_Byte();
        entry.section = reader.Read_Byte();
        if (!reader.Ok()) {
            // After a stream failure, the entries read so far are dropped without adding a
            // message.
            entries_.clear();
            return false;
        }
        const std::string which = "inventory entry " + std::to_string(i);
        if (entry.position < 1 || entry.position > last_position) {
            return fail(which + " is at position " + std::to_string(entry.position) + ", outside 1 to " +
                        std::to_string(last_position));
        }
        // Duplicates are refused, so a loaded list has at most one entry per position, although
        // Add_Entry allows more.
        if (taken[entry.position]) {
            return fail(which + " is at position " + std::to_string(entry.position) +
                        ", which an earlier entry already holds");
        }
        if (entry.bank > kMax_Bank) {
            return fail(which + " is in weapon bank " + std::to_string(entry.bank) + ", outside 0 to 4");
        }
        // isfinite rejects NaN and both infinities.
        if (!std::isfinite(entry.reload) || entry.reload < 0.0) {
            return fail(which + " has a reload time that is not a number of 0 or more");
        }
        // A position is marked only once every check on the entry has passed.
        taken[entry.position] = true;
        entries_.push_back(entry);
    }
    return true;
}

// The registry is passed in rather than taken from registry_, so a freshly loaded registry can be
// checked.
bool TInventory_List::Check_Components(const TShip_Component_List& registry, std::string& error) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint16_t index = entries_[i].component;
        if (registry.Get_Component(index) == nullptr) {
            error = "inventory entry " + std::to_string(i + 1) + " (position " +
                    std::to_string(entries_[i].position) + ") refers to component " + std::to_string(index) +
                    ", which does not exist";
            return false;
        }
    }
    return true;
}

// --- The hand ---

bool THeld_Item::Hold_Item(uint16_t component) {
    // Index 0 is refused because it means an empty hand. Holding the same index again succeeds and
    // changes nothing.
    if (component == 0 || (component_ != 0 && component_ != component)) {
        return false;
    }
    component_ = component;
    return true;
}

uint16_t THeld_Item::Take_Held_Item() {
    const uint16_t held = component_;
    component_ = 0;
    return held;
}

// --- Fitting ---

namespace {

bool Is_Inventory_Position(const TShip& ship, int32_t p) {
    // Valid positions run from 1 to the ship's last position, the slots followed by the hold.
    return p >= 1 && p <= ship.Last_Position();
}

TFitting_Result Refused(int32_t code, std::string message = {}) {
    return TFitting_Result{false, code, std::move(message)};
}

void Pick_Up(int32_t p, TShip& ship, THeld_Item& hand) {
    // The index must be read before Remove_At_Position drops the entry.
    hand.Hold_Item(ship.Inventory().Component_Index_At_Position(p));
    ship.Inventory().Remove_At_Position(p);
    // Recalculate runs after the removal, so the ship's figures no longer include the component.
    ship.Recalculate();
    ship.Services().sound->Play_Interface_Sound("Pick Up Item From Inventory");
}

}  // namespace

TFitting_Result Click_Position(TInventory_Button button, int32_t p, bool at_spacedock, TShip& ship,
                               THeld_Item& hand) {
    if (!Is_Inventory_Position(ship, p)) {
        return Refused(0);
    }
    const TShip_Component* component = ship.Inventory().Component_At_Position(p);
    if (button == TInventory_Button::Right) {
        // Using an item spends it, so only hold items are used; a click on a slot does nothing.
        if (component == nullptr || p <= ship.Slot_Count()) {
            return Refused(0);
        }
        const bool used = ship.Services().weapons->Use_Item(ship, component->index, p);
        return TFitting_Result{used, 0, {}};
    }
    // While the hand holds something, any valid left click goes to Put_Down, whether or not p is
    // occupied.
    if (hand.Is_Holding()) {
        return Put_Down(p, ship, at_spacedock, hand);
    }
    if (component == nullptr) {
        return Refused(0);
    }
    // Hold positions can be picked up anywhere; slots only at a spacedock.
    if (p <= ship.Slot_Count() && !at_spacedock) {
        return Refused(1, kSpacedock_Only_Message);
    }
    Pick_Up(p, ship, hand);
    return TFitting_Result{true, 0, {}};
}

TFitting_Result Can_Place(const TShip_Component& component, int32_t p, const TShip& ship, bool at_spacedock) {
    if (!Is_Inventory_Position(ship, p)) {
        return Refused(0);
    }
    // The checks below apply only to slots.
    if (p > ship.Slot_Count()) {
        return TFitting_Result{true, 0, {}};  // the hold takes anything
    }
    if (!at_spacedock) {
        return Refused(1, kSpacedock_Only_Message);
    }
    if (!component.Allows_Vehicle_Type(ship.identity.vehicle_type)) {
        return Refused(2, kWrong_Vehicle_Message);
    }
    // The count includes a component of the class already in slot p, although it would only be
    // swapped out: at the limit a restricted component cannot even replace one of its own class.
    if (component.restriction_type == TRestriction_Type::Maximum_Number_Per_Ship &&
        ship.Inventory().Count_Same_Class_Installed(ship.Slot_Count(), component) >=
            component.restriction_value) {
        // Code 3 carries the component's restriction text in parentheses.
        return Refused(3, "(" + component.Restriction_Text() + ")");
    }
    // An empty allowed text would occur in every placement text; such a slot takes nothing.
    const std::string allowed = Lower_Ascii(ship.Slot(p)->comp_type_allowed);
    // This is a substring test on lowercased text. For example, allowed "Weapon" passes a
    // placement text of "Forward Weapon, Turret".
    if (allowed.empty() || Lower_Ascii(component.placement_locations).find(allowed) == std::string::npos) {
        return Refused(0);
    }
    const RequirementSubject subject = ship.Requirement_Subject();
    // Requirements are judged at the component's own level against the ship's requirement subject.
    if (!component.requirements.Requirements_Met(&subject, component.level)) {
        return Refused(0);
    }
    return TFitting_Result{true, 0, {}};
}

TFitting_Result Put_Down(int32_t p, TShip& ship, bool at_spacedock, THeld_Item& hand) {
    // Taking the item empties the hand, so each refusal below the instance check must put it back,
    // as the branches do.
    const uint16_t held = hand.Take_Held_Item();
    if (held == 0) {
        return Refused(0);
    }
    const TShip_Component* component = ship.Registry().Get_Component(held);
    if (component == nullptr) {
        return Refused(0);  // the hand named an instance that no longer exists: nothing to place
    }
    if (!Is_Inventory_Position(ship, p)) {
        // The position is outside the ship: the item goes back into the hand.
        hand.Hold_Item(held);
        return Refused(0);
    }
    const TFitting_Result placing = Can_Place(*component, p, ship, at_spacedock);
    if (!placing.done) {
        // Refusals with codes 1 to 3 carry a message to show, so only code 0 gets the sound.
        if (placing.code == 0) {
            ship.Services().sound->Play_Interface_Sound("Cannot Place Component");
        }
        hand.Hold_Item(held);
        return placing;
    }
    TInventory_List& inventory = ship.Inventory();
    // The old entry goes first, so two entries never share the position.
    const uint16_t swapped = inventory.Component_Index_At_Position(p);
    // Existence is tested separately because the index may name a vanished instance, which is then
    // not handed back.
    const bool swapped_exists = inventory.Component_At_Position(p) != nullptr;
    inventory.Remove_At_Position(p);
    uint16_t bank = 0;
    uint8_t section = 0;
    uint8_t facing = 0;
    // When Slot(p) gives nullptr, section, facing and bank all stay 0.
    if (const TShip_Slot* slot = ship.Slot(p)) {
        section = slot->ship_section;
        facing = slot->ship_side_facing;
        // Bank 1 is assigned only to a weapon placed into a slot whose allowed type contains
        // "weapon".
        if (component->weapon_type != TWeapon_Type::Not_Set &&
            Lower_Ascii(slot->comp_type_allowed).find("weapon") != std::string::npos) {
            bank = 1;
        }
    }
    // A newly placed entry starts with reload 0, that is, ready.
    inventory.Add_Entry(held, static_cast<uint16_t>(p), section, facing, 0.0, bank);
    ship.Services().sound->Play_Interface_Sound("Put Down Item In Inventory");
    ship.Recalculate();
    if (swapped_exists) {
        // The hand was emptied by Take_Held_Item and nothing refilled it, so the swapped item is
        // accepted.
        hand.Hold_Item(swapped);
    }
    return TFitting_Result{true, 0, {}};
}

bool Drop_In_Space(TShip* ship, THeld_Item& hand) {
    if (ship == nullptr || !hand.Is_Holding()) {
        return false;
    }
    const TShip_Component* component = ship->Registry().Get_Component(hand.Held_Component());
    if (component == nullptr) {
        hand.Clear();  // nothing real is held any more
        return false;
    }
    // One ship radius straight behind the ship: the direction of heading + pi.
    const double behind = ship->flight.heading + 3.14159265358979323846;
    const double radius = ship->Get_Radius();
    const TVector& at = ship->Position();
    const TVector point{static_cast<float>(at.x - std::sin(behind) * radius),
                        static_cast<float>(at.y + std::cos(behind) * radius), at.z};
    // If no pod is spawned, the item stays in the hand.
    if (!ship->Services().cargo->Spawn_Cargo(component->index, component->name, point)) {
        return false;
    }
    // The hand is cleared only once the pod exists.
    hand.Clear();
    ship->Services().sound->Play_3D_Sound("Put Down Item In Space", point, false);
    return true;
}

bool Stow_Held_Item(THeld_Item& hand, TShip* ship) {
    if (ship == nullptr || !hand.Is_Holding()) {
        return false;
    }
    // A full hold makes Add_To_Cargo fail, and the item stays in the hand.
    if (!ship->Add_To_Cargo(hand.Held_Component())) {
        return false;
    }
    hand.Clear();
    return true;
}
