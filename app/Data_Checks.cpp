#include "app/Data_Checks.h"

#include "space/Class_XFiles.h"

TData_Check_Registry Game_Data_Checks() {
    TData_Check_Registry registry;
    // One line per file, in the order the checker reports them:
    //     registry.Add("Name.txt", [](TData_Check_Context& c) { TName_Loader l(c.File(), ...);
    //     c.Check_Loader(l); });
    registry.Add("ModelClasses.txt", [](TData_Check_Context& c) {
        TClass_XFile_List l;
        TClass_XFile_Data_File_Loader d(c.File(), l);
        c.Check_Loader(d);
    });
    return registry;
}
