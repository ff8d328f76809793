#pragma once
#include "ships/ShipFitting.h"

#include <initializer_list>
#include <vector>

// The Kite Patrol Cutter's fit from the default campaign, with the given items in its hold, so
// benchmarks walk fitted components with effects and carried ones.
inline std::vector<TFitting_Item> Kite_Fit(std::initializer_list<const char*> hold) {
    std::vector<TFitting_Item> items;
    auto group = [&](const char* name, const char* where) { items.push_back({name, 1, 3, 0, where}); };
    for (int i = 0; i < 3; ++i) {
        group("Pulse Driver I", "Weapon (Light)");
    }
    for (int i = 0; i < 4; ++i) {
        group("Ward Shield I", "Shield");
        group("Plate Armor I", "Armor");
    }
    group("Pinion Drive I", "Engine");
    group("Pinion Drive I", "Engine");
    group("Fusion Core I", "Inner Hull");
    group("Crew Quarters", "Inner Hull");
    group("Fission Pile", "Inner Hull");
    group("Nav Computer", "Outer Hull");
    group("Sensor Suite I", "Outer Hull");
    group("Fire-Control Computer I", "Outer Hull");
    for (const char* cargo : hold) {
        items.push_back({cargo, 1, 1, 0, ""});
    }
    return items;
}
