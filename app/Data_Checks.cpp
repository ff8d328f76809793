#include "app/Data_Checks.h"

#include "foundation/DebugSettings.h"
#include "foundation/HUDSettings.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"

#include <vector>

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
    // Until the campaign file names them, the default campaign's names are used.
    registry.Add("ComponentLayouts.txt", [](TData_Check_Context& c) {
        std::vector<TComp_Config_Class> layouts;
        TComp_Config_Class_Data_File_Loader l(c.File(), layouts);
        c.Check_Loader(l);
    });
    registry.Add("ComponentClasses.txt", [](TData_Check_Context& c) {
        TComp_Class_List classes;
        TComp_Class_Data_File_Loader l(c.File(), classes);
        c.Check_Loader(l);
    });
    return registry;
}
