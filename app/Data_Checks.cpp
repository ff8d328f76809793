#include "app/Data_Checks.h"

TData_Check_Registry Game_Data_Checks() {
    TData_Check_Registry registry;
    // One line per file, in the order the checker reports them:
    //     registry.Add("Name.txt", [](TData_Check_Context& c) { TName_Loader l(c.File(), ...);
    //     c.Check_Loader(l); });
    return registry;
}
