#pragma once
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/ShipFitting.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TShip;
class TShip_Component_List;
class TClass_XFile_List;
class TTexture_List;
class TWDirectX;
struct TShip_Services;

// A starting ship class of a campaign's "StartingPlayerShips.txt", with what a ship is built from.
struct TScene_Ship_Class {
    std::string name;
    std::string model;   // "Space Object XFile Name"
    std::string layout;  // "Component Configuration Slots Name"
    int32_t hull_tonnage = 0;
    int32_t cargo_tonnage = 0;
    double speed_cap = 0;
    double acceleration = 0;
    double turn_rate = 0;
    int32_t crew = 0;
    int32_t hull = 0;
    int32_t energy = 0;
    std::array<int32_t, 4> shields{};
    double hull_regeneration = 0;
    double armor_regeneration = 0;
    double crew_regeneration = 0;
    double energy_regeneration = 0;
    double shields_regeneration = 0;
    double radar_range = 0;
    double attack = 0;
    double defense = 0;
    std::array<uint16_t, 5> viewing_distances{};
    std::string engine_sound;
    std::vector<TFitting_Item> components;
};

// Builds fitted, flying ships of a campaign's starting classes for the test star system, until
// the campaign's own ship creation exists: the classes, the component classes and the layouts are
// read once; each ship gets its model, slots, components and statistics.
class TScene_Ship_Builder {
public:
    // Reads the campaign folder's component classes, layouts and starting ships, and the arena's
    // ship classes when the campaign has them; false with the reason when one cannot be read.
    bool Load(const std::filesystem::path& campaign_folder, std::string* error);
    const std::vector<TScene_Ship_Class>& Classes() const { return classes_; }

    // A ship of the named class (letter case ignored) in the registry, lent services, drawn with
    // its class's model when models are given (nullptr when the class is unknown).
    std::unique_ptr<TShip> Make(const std::string& class_name, TShip_Component_List& registry,
                                const TShip_Services& services, const TClass_XFile_List* models,
                                TTexture_List* textures, TWDirectX* device,
                                const std::vector<std::filesystem::path>& image_folders) const;

private:
    std::vector<TScene_Ship_Class> classes_;
    TComp_Class_List components_;
    std::vector<TComp_Config_Class> layouts_;
};
