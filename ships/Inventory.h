#pragma once
#include "foundation/Struct.h"
#include "platform/Random.h"
#include "ships/Component.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TSave_Writer;
class TSave_Reader;
class TShip;

// One place of an inventory: which registry instance sits at which position, and for a weapon its
// bank and reload timer.
struct TInventory_Entry {
    uint16_t component = 0;  // registry index in the component registry
    uint16_t position = 0;   // 1 ... slots: fitted in that slot; above: in the hold
    uint16_t bank = 0;       // weapon bank 0 (none) or 1 ... 4
    double reload = 0.0;     // ms until the weapon is ready; 0 = ready
    uint8_t facing = 0;      // the slot's side 1 ... 4; 0 in the hold
    uint8_t section = 0;     // the slot's section, 1 armor or 2 internal; 0 in the hold

    friend bool operator==(const TInventory_Entry&, const TInventory_Entry&) = default;
};

// What the weapon bank display needs to know about one bank.
struct TBank_Readiness {
    bool found = false;                     // the bank has a weapon that is not destroyed
    double least_reload = 99999999.0;       // the shortest time left to wait, ms
    int32_t greatest_effective_reload = 0;  // the longest full reload of its weapons, ms
};

// What a ship has fitted into the slots of its layout and carries in its hold: a 1-based list of
// entries naming component instances by registry index. The registry owns the instances; the list
// owns only the entries. Lookups by position take the last entry at that position.
class TInventory_List {
public:
    // The hold: the positions after the last slot.
    static constexpr int32_t kHold_Positions = 108;
    // Entries are counted in a word when saved.
    static constexpr int32_t kMax_Entries = 65535;
    static constexpr uint16_t kMax_Bank = 4;

    // An empty inventory over a registry (the game's own unless a test passes another).
    explicit TInventory_List(TShip_Component_List& registry) : registry_(&registry) {}

    TShip_Component_List& Registry() const { return *registry_; }
    void Set_Registry(TShip_Component_List& registry) { registry_ = &registry; }

    // --- Entries, numbered 1 ... count; every accessor ignores other numbers ---

    int32_t Entry_Count() const { return static_cast<int32_t>(entries_.size()); }
    // Entry i, or nullptr.
    const TInventory_Entry* Entry(int32_t i) const;
    // The registry instance of entry i; nullptr for a bad number or an empty registry slot.
    TShip_Component* Entry_Component(int32_t i) const;
    // The registry index of entry i; 0 for a bad number.
    uint16_t Entry_Component_Index(int32_t i) const;
    uint16_t Entry_Position(int32_t i) const;
    uint16_t Entry_Bank(int32_t i) const;
    double Entry_Reload(int32_t i) const;
    uint8_t Entry_Facing(int32_t i) const;
    uint8_t Entry_Section(int32_t i) const;
    void Set_Entry_Reload(int32_t i, double ms);

    // --- Changes ---

    // Appends an entry; false (nothing added) when the list holds kMax_Entries already.
    bool Add_Entry(uint16_t component, uint16_t position, uint8_t section, uint8_t facing, double reload,
                   uint16_t bank);
    // Removes entry i; later entries move down by one.
    void Delete_Entry(int32_t i);
    void Clear() { entries_.clear(); }
    // The number of the last entry at position p; 0 when none.
    int32_t Entry_At_Position(int32_t p) const;
    bool Has_Entry_At(int32_t p) const { return Entry_At_Position(p) != 0; }
    // The instance of the last entry at p; nullptr when none (or its registry slot is empty).
    TShip_Component* Component_At_Position(int32_t p) const;
    // The registry index of the last entry at p; 0 when none.
    uint16_t Component_Index_At_Position(int32_t p) const;
    // Deletes the last entry at p; nothing when there is none.
    void Remove_At_Position(int32_t p);
    // The bank of the last entry at p; 0 when none.
    uint16_t Bank_At_Position(int32_t p) const;
    // Sets the bank of every entry at p; true when there was one. A bank above 4 changes nothing
    // and gives false.
    bool Set_Bank_At_Position(int32_t p, uint16_t bank);
    // Renumbers the entries after the registry was renumbered: an entry whose component equals
    // old_indexes[a] gets new_indexes[a], taking the first a that matches. Each entry changes at
    // most once, so a new number that is also an old one is never remapped again. Pairs beyond the
    // shorter list are ignored.
    void Remap_Components(std::span<const uint16_t> old_indexes, std::span<const uint16_t> new_indexes);
    // Replaces list with every entry's component index, in entry order.
    void Component_Indexes(std::vector<uint16_t>& list) const;
    // Removes, one at a time, the last entry whose component carries this event id, until none
    // does. An id of 0 or below removes nothing: ordinary items all have event id 0.
    void Remove_Event_Items(int32_t event_id);
    // True when at least n entries carry components with this event id; false for an id of 0 or
    // below.
    bool Has_Event_Items(int32_t event_id, int32_t n) const;
    // True when some entry's component is illegal cargo.
    bool Carries_Illegal() const;
    // Clears the store goods flag of every entry's component.
    void Clear_Store_Goods();

    // --- Queries over the fitted entries (position <= max_position, the ship's slot count) ---

    // True when such an entry's component has the effect (only working ones when working_only).
    bool Installed_Has_Effect(TEffect_Type effect, int32_t max_position, bool working_only) const;
    // The sum of Effect_Total over such entries.
    double Installed_Effect_Sum(TEffect_Type effect, int32_t max_position) const;
    // The same over such entries facing this side.
    double Installed_Effect_Sum_Facing(TEffect_Type effect, int32_t max_position, uint8_t facing) const;
    // How many such entries hold a component whose class name equals component's, ignoring case.
    int32_t Count_Same_Class_Installed(int32_t max_position, const TShip_Component& component) const;
    // Over the entries of the bank whose component is not destroyed: the least reload timer and
    // the greatest effective reload.
    TBank_Readiness Bank_Readiness(uint16_t bank) const;

    // --- Timers ---

    // Advances every reloading weapon by scaled_ms (the frame's elapsed time scaled by the time
    // rate), drawing its energy consumption spread over its reload time from energy. An entry
    // reloads only while energy is above its draw; earlier entries are served first.
    void Advance_Reloads(double scaled_ms, double& energy);
    // Adds ms to the reload of one fitted weapon in a bank (position <= max_position), picked at
    // random; nothing when there is none.
    void Disrupt_Reload(double ms, int32_t max_position, TRandom_Generator& random = Global_Random());

    // --- Save record: word count; per entry word component, word position, word bank, real
    // reload, byte facing, byte section ---

    void Write(TSave_Writer& writer) const;
    // Replaces the entries with the record in the stream, for a ship of slot_count slots. Fails,
    // leaving the list empty and the reason in the reader, on a damaged stream, more entries than
    // the ship has positions, a position outside 1 ... slots + 108 or taken twice, a bank above 4,
    // or a reload that is negative or not a finite number. The registry is never touched.
    bool Read(TSave_Reader& reader, int32_t slot_count);
    // After the registry has been loaded: true when every entry names an instance that exists;
    // otherwise false with a message naming the first entry that does not.
    bool Check_Components(const TShip_Component_List& registry, std::string& error) const;

    friend bool operator==(const TInventory_List& a, const TInventory_List& b) {
        return a.entries_ == b.entries_;
    }

private:
    TShip_Component* Component_Of(const TInventory_Entry& entry) const;

    TShip_Component_List* registry_;
    std::vector<TInventory_Entry> entries_;
};

// The inventory of the game's own data model, by its other name.
using TInventory = TInventory_List;

// The item the player has picked up on the inventory screen and not yet put down: a registry index
// that belongs to no inventory meanwhile. The game keeps one, and clears it when a game is loaded,
// started or ended (the index would name another game's registry).
class THeld_Item {
public:
    // Takes component into the hand; false (nothing changes) for index 0 or while something else
    // is held.
    bool Hold_Item(uint16_t component);
    // The held index, leaving the hand empty; 0 when nothing was held.
    uint16_t Take_Held_Item();
    bool Is_Holding() const { return component_ != 0; }
    uint16_t Held_Component() const { return component_; }
    void Clear() { component_ = 0; }

private:
    uint16_t component_ = 0;
};

// The mouse button of a click on an inventory position.
enum class TInventory_Button : uint8_t { Left, Right };

// What a fitting operation tells the inventory screen: whether it happened, and for the refusals
// the player should read, a code 1 to 3 and its message (code 0 and no message otherwise).
struct TFitting_Result {
    bool done = false;
    int32_t code = 0;
    std::string message;
};

// The refusals the screen shows, word for word.
inline constexpr const char* kSpacedock_Only_Message = "(Components can only be changed at spacedock)";
inline constexpr const char* kWrong_Vehicle_Message =
    "(This component cannot be placed on this vehicle type)";

// A click on inventory position p (1 ... slots + 108) of the ship. Left: puts the held item down
// there, or picks up what is there (slots only at a spacedock). Right: uses a hold item. A
// position outside the ship's range does nothing (code 0).
TFitting_Result Click_Position(TInventory_Button button, int32_t p, bool at_spacedock, TShip& ship,
                               THeld_Item& hand);
// Whether component may go to position p; refusals carry code 0 to 3 (see TFitting_Result).
TFitting_Result Can_Place(const TShip_Component& component, int32_t p, const TShip& ship, bool at_spacedock);
// Puts the held item at p, swapping what was there into the hand. A refusal keeps the item in hand
// (and plays "Cannot Place Component" when it has no message).
TFitting_Result Put_Down(int32_t p, TShip& ship, bool at_spacedock, THeld_Item& hand);
// Drops the held item into space as a cargo pod one ship radius behind the ship. False, with the
// item still in hand, when nothing is held, there is no ship or no pod could be made.
bool Drop_In_Space(TShip* ship, THeld_Item& hand);
// Before a save: puts the held item into the ship's hold. False, keeping it in hand, when nothing
// is held, there is no ship or the hold is full.
bool Stow_Held_Item(THeld_Item& hand, TShip* ship);
