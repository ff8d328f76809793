// Feeds arbitrary text to the asteroid field type, nebula type and map file loaders, builds a
// system from whatever loaded on a small map, and saves the map and loads it back, so no map or
// type file a mod can write crashes or hangs the game.
#include "campaign/Star_System_Map.h"
#include "platform/Random.h"
#include "space/Class_XFiles.h"
#include "space/SpaceObjectList.h"
#include "space/Stellar_Objects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    TStellar_Types types;
    TStellarObjType_Asteroids_Data_File_Loader asteroids("Asteroids.txt", types.asteroid_types);
    asteroids.Load_Text(text);
    TStellarObjType_Nebulae_Data_File_Loader nebulae("Nebulae.txt", types.nebula_types);
    nebulae.Load_Text(text);
    // Counts up to 65535 are valid content; they are held small here only to keep each run quick.
    for (TAsteroid_Field_Type& t : types.asteroid_types) {
        t.minimum_count = std::min<uint16_t>(t.minimum_count, 50);
        t.maximum_count = std::min<uint16_t>(t.maximum_count, 50);
    }
    for (TNebula_Type& t : types.nebula_types) {
        t.cloud_count_minimum = std::min<uint16_t>(t.cloud_count_minimum, 50);
        t.cloud_count_maximum = std::min<uint16_t>(t.cloud_count_maximum, 50);
    }

    TClass_Map map;
    std::vector<std::string> errors;
    map.Load_Text(text, "Fuzz.map", 1.5, errors);
    if (map.objects.size() > 200) {
        map.objects.resize(200);
    }

    TClass_XFile_List classes;
    for (const char* name : {"Rock", "World", "Sun"}) {
        auto c = std::make_unique<TClass_XFile>();
        c->name = name;
        c->base_model_radius = 3;
        classes.Add_Class(std::move(c));
    }
    TRandom_Generator random(size);
    TStellar_Services services(random);
    TNull_Enemy_Factory enemies;
    TNull_Campaign_Map_Sink sink;
    TSpace_Object_List list;
    TMap_Build_Context context{list, services, classes, types, random, enemies, sink};
    context.map_width = 3000;
    context.map_height = 2000;
    std::vector<std::string> warnings;
    context.warnings = &warnings;
    std::vector<TEntrance_Point> points;
    Create_Map_Objects(map, context, errors, points);
    if (points.size() > static_cast<size_t>(kMax_Map_Entrances)) {
        __builtin_trap();
    }
    for (const TEntrance_Point& p : points) {
        if (!(p.x >= 1 && p.x <= 3000 && p.y >= 1 && p.y <= 2000)) {
            __builtin_trap();
        }
    }
    for (int step = 0; step < 3; ++step) {
        list.Update_All(20);
    }

    TClass_Map again;
    again.Load_Text(map.Save_Text(), "Again.map", 1.5, errors);
    return 0;
}
