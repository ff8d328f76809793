// Feeds arbitrary text to the component class and layout loaders, then builds an instance of
// every class read at a few levels and works out everything shown to the player, and saves and
// loads the registry, so no class a mod can write crashes the game.
#include "foundation/Io.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/Component.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<TComp_Config_Class> layouts;
    TComp_Config_Class_Data_File_Loader layout_loader("ComponentLayouts.txt", layouts);
    layout_loader.Load_Text(text);

    TComp_Class_List classes;
    TComp_Class_Data_File_Loader loader("ComponentClasses.txt", classes);
    loader.Weapon_Scale = 1.5;
    loader.Load_Text(text);

    TRandom_Generator random(size);
    TShip_Component_List registry;
    const RequirementSubject subject{5, 20, 100, 50};
    for (int32_t i = 1; i <= classes.Comp_Class_Count() && i <= 64; ++i) {
        const TComp_Class& c = *classes.Get_Comp_Class(i);
        (void)Comp_Class_Energy_Per_Second(c);
        (void)Class_Allows_Vehicle_Type(c, TSpace_Object_Type::Ship);
        for (int32_t level : {0, 1, 7, 65535}) {
            TShip_Component instance;
            Create_Component(instance, c, level, level + 3, classes.Modifiers(), random);
            instance.Absorb_Damage(instance.tonnage_structure / 3.0);
            (void)instance.Damage_Percent_Text();
            (void)instance.Effective_Reload();
            (void)instance.Energy_Per_Second();
            (void)instance.Damage_At_Range(42.0);
            (void)instance.Current_Value();
            (void)instance.Restriction_Text();
            for (int32_t e = 1; e <= instance.effects.Effect_Count(); ++e) {
                (void)instance.effects.Effect_Text(e, instance.level, instance.Damage_Percent());
            }
            for (int32_t r = 1; r <= instance.requirements.Requirement_Count(); ++r) {
                (void)instance.requirements.Requirement_Text(r, instance.level);
            }
            (void)instance.requirements.Requirements_Met(&subject, instance.level);
            registry.Add_Component(instance);
        }
    }

    TSave_Writer writer;
    writer.Begin_Write_Stream(5);
    registry.Write(writer);
    TSave_Reader reader(writer.Take_Bytes(), "fuzz");
    reader.Begin_Read_Stream();
    TShip_Component_List loaded;
    if (writer.Ok() && !loaded.Read(reader, TSave_Version::Current())) {
        __builtin_trap();  // what the game wrote it must read back
    }
    return 0;
}
