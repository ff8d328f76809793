// Loads a saved star system of ships from arbitrary bytes as a map file holds it (the object list,
// then the component registry), checks the ships' components against the registry, and when that
// holds runs what the game does with loaded ships: recalculation, a few steps, inventory clicks,
// the hold, and writing everything back.
#include "foundation/Io.h"
#include "ships/Inventory.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TShip_Component_List registry;
    static TSave_Version version = TSave_Version::Current();
    static const TSpace_Object_Factory factory = [] {
        TSpace_Object_Factory f;
        Register_Ship_Kind(f, Null_Ship_Services(), &version, registry);
        return f;
    }();
    registry.Clear_Components();
    // The last byte (after the records, where a reader never looks) picks the version the map
    // claims to be from: 1.00 to 1.08.
    version = TSave_Version{1, size > 0 ? data[size - 1] % 9 : 8};
    TSpace_Object_List list;
    list.Set_Factory(&factory);
    TSave_Reader reader(std::string(reinterpret_cast<const char*>(data), size), "fuzz.map");
    reader.Begin_Read_Stream();
    std::string error;
    if (!list.Read(reader, "fuzz.map") || !registry.Read(reader, version) ||
        !Check_Ship_Components(list, registry, error)) {
        return 0;
    }
    list.Rebuild_Grid();
    THeld_Item hand;
    for (int32_t slot = 1; slot <= list.Count() && slot <= 20; ++slot) {
        TShip* ship = dynamic_cast<TShip*>(list.Get_By_Slot(slot));
        if (ship == nullptr) {
            continue;
        }
        ship->Recalculate();
        for (int32_t p = 0; p <= ship->Last_Position() + 1 && p <= 40; ++p) {
            Click_Position(TInventory_Button::Left, p, (p & 1) != 0, *ship, hand);
        }
        Stow_Held_Item(hand, ship);
        ship->Remove_Items_With_Event_Id(ship->Get_Id());
        ship->Repair_All_Free();
    }
    for (int step = 0; step < 3; ++step) {
        list.Update_All(20);
    }
    list.Purge();
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    list.Write(writer);
    registry.Write(writer);
    return 0;
}
