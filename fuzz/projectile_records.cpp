// Loads a saved star system with weapons in flight from arbitrary bytes as a map file holds it (the
// object list with ships, torpedoes, directed torpedoes, bolts, beams and mines, then the component
// registry), and when that works runs what the game does with them: a few steps, drawing through
// the null device, and writing everything back. The last byte picks the version the map claims to
// be from, so the old beam records are read too.
#include "device/WDX_Null.h"
#include "foundation/Io.h"
#include "ships/Projectile_Launcher.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

TBitmap_Effect Effect(TBitmap_Effect_Type type, const char* family, const char* name, double speed) {
    TBitmap_Effect e;
    e.effect_type = type;
    e.specific_type = family;
    e.effect_name = name;
    e.speed = speed;
    e.turn_rate = 0.1;
    e.width = 1;
    e.height = 2;
    e.frame_count = 3;
    e.surface = 1;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TShip_Component_List registry;
    static TSave_Version version = TSave_Version::Current();
    static TBitmap_Effect_List effects = [] {
        TBitmap_Effect_List list;
        using T = TBitmap_Effect_Type;
        list.Add(Effect(T::Weapon, "Torpedo", "Fish", 2));
        list.Add(Effect(T::Weapon, "Directed Torpedo", "Seeker", 2));
        list.Add(Effect(T::Weapon, "Beam", "Ray", 1));
        list.Add(Effect(T::Weapon, "Bolt", "Pulse", 4));
        list.Add(Effect(T::Firing_Flare, "Firing Flare Standard", "Main Firing Flare", 0));
        list.Add(Effect(T::Blinking_Light, "Blinking Light Standard", "Yellow Blinking Light", 0));
        return list;
    }();
    static TProjectile_Launcher launcher = [] {
        TProjectile_Launcher l;
        l.Set_Bitmap_Effects(&effects);
        l.Set_Registry(&registry);
        l.Set_Read_Version(&version);
        return l;
    }();
    static const TSpace_Object_Factory factory = [] {
        TSpace_Object_Factory f;
        Register_Ship_Kind(f, Null_Ship_Services(), &version, registry);
        Register_Projectile_Kinds(f, launcher.Services());
        return f;
    }();
    static TWDirectX_Null device;
    static const bool started = device.Start();
    (void)started;

    registry.Clear_Components();
    version = TSave_Version{1, size > 0 ? data[size - 1] % 9 : 8};
    TSpace_Object_List list;
    list.Set_Factory(&factory);
    list.Set_Device(&device);
    TSave_Reader reader(std::string(reinterpret_cast<const char*>(data), size), "fuzz.map");
    reader.Begin_Read_Stream();
    if (!list.Read(reader, "fuzz.map") || !registry.Read(reader, version)) {
        return 0;
    }
    device.Begin_Scene();
    for (int step = 0; step < 4; ++step) {
        list.Rebuild_Grid();
        list.Update_All(20);
        list.Prepare_All();
        for (int32_t slot = 1; slot <= list.Count(); ++slot) {
            TSpace_Object* object = list.Get_By_Slot(slot);
            object->Draw();
            for (int32_t part = 1; part <= object->Part_Count() && part <= 8; ++part) {
                object->Draw_Part(part);
            }
            object->Camera_Distance();
            object->Is_On_Screen();
            object->Get_Velocity();
        }
        list.Purge();
    }
    device.End_Scene();
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    list.Write(writer);
    registry.Write(writer);
    return 0;
}
