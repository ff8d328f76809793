#include "app/Data_Checks.h"

#include "foundation/DebugSettings.h"
#include "foundation/HUDSettings.h"

TData_Check_Registry Game_Data_Checks() {
    TData_Check_Registry registry;
    // One line per file, in the order the checker reports them:
    //     registry.Add("Name.txt", [](TData_Check_Context& c) { TName_Loader l(c.File(), ...);
    //     c.Check_Loader(l); });
    registry.Add("DebugSettings.txt", [](TData_Check_Context& c) {
        TDebug_Settings settings;
        TDebug_Settings_Data_File_Loader loader(c.File(), settings);
        c.Check_Loader(loader);
    });
    registry.Add("HUDSettings.txt", [](TData_Check_Context& c) {
        THUD_Settings settings;
        THUD_Settings_Data_File_Loader loader(c.File(), settings);
        c.Check_Loader(loader);
    });
    return registry;
}
