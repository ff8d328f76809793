#include "engine/Scene_Ships.h"

#include "foundation/DataFile_Loader.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"
#include "ships/EffectList.h"
#include "ships/SpaceObject_Ship.h"
#include "space/Class_XFiles.h"
#include "space/TextureList.h"
#include "space/XFileObject.h"

#include <algorithm>
#include <cmath>

namespace {

std::filesystem::path In_Folder(const std::filesystem::path& folder, std::string_view name) {
    return Resolve_Content_Name(folder, name).value_or(folder / name);
}

}  // namespace

void TScene_Ship_Class_Reader::Process_Record(int32_t /*record_number*/) {
    TScene_Ship_Class c;
    c.name = Read_String("Ship Class Name");
    Set_Record_Name(c.name);
    c.race = Read_String("Race Name", false);
    if (c.race.empty()) {
        c.race = default_race_;
    }
    c.model = Read_String("Space Object XFile Name");
    c.layout = Read_String("Component Configuration Slots Name");
    c.hull_tonnage = Read_Integer("Base Hull Tonnage");
    c.cargo_tonnage = Read_Integer("Base Cargo Hold Tonnage");
    c.speed_cap = Read_Float("Base Maximum Speed");
    c.acceleration = Read_Float("Base Acceleration");
    c.turn_rate = Read_Float("Base Turn Rate");
    c.crew = Read_Integer("Base Crew Compliment");
    c.hull = Read_Integer("Base Hull");
    c.energy = Read_Integer("Base Energy");
    for (size_t side = 0; side < c.shields.size(); ++side) {
        c.shields[side] = Read_Integer("Base Shields " + std::to_string(side + 1), false);
    }
    c.hull_regeneration = Read_Float("Base Hull Regeneration Rate Per Second", false);
    c.armor_regeneration = Read_Float("Base Armor Regeneration Rate Per Second", false);
    c.crew_regeneration = Read_Float("Base Crew Regeneration Rate Per Second", false);
    c.energy_regeneration = Read_Float("Base Energy Regeneration Rate Per Second");
    c.shields_regeneration = Read_Float("Base Shields Regeneration Rate Per Second");
    c.radar_range = Read_Float("Base Radar Map Range");
    c.attack = Read_Float("Base Attack Ability");
    c.defense = Read_Float("Base Defense Ability");
    c.engine_sound = Read_String("Engine Sound", false);
    c.viewing_distances = {
        Read_Word("Viewing Distance Rotating Portrait", false), Read_Word("Viewing Distance Side", false),
        Read_Word("Viewing Distance Overhead", false), Read_Word("Viewing Distance Above Behind XY", false),
        Read_Word("Viewing Distance Above Behind Z", false)};
    // A class lists at most as many starting components as a hold and the slots could take.
    const uint16_t count = Limit_Record_Count(*this, Read_Word("Num Starting Configuration Slots"),
                                              "Num Starting Configuration Slots", 200);
    for (uint16_t n = 1; n <= count; ++n) {
        const std::string key = "Config Slot " + std::to_string(n);
        TFitting_Item item;
        item.class_name = Read_String(key + " Component Class Name");
        item.group = Read_String(key + " Location");
        c.components.push_back(std::move(item));
    }
    classes_.push_back(std::move(c));
}

void Apply_Ship_Class(TShip& ship, const TScene_Ship_Class& c) {
    ship.identity.descriptive_class_name = c.name;
    ship.identity.model_file = c.model;
    ship.identity.engine_sound = c.engine_sound;
    ship.identity.viewing_distances = c.viewing_distances;
    ship.tonnage.base_hull_tonnage = c.hull_tonnage;
    ship.tonnage.base_cargo_tonnage = c.cargo_tonnage;
    ship.flight.top_speed_cap = c.speed_cap;
    ship.flight.base_acceleration = c.acceleration;
    ship.flight.base_turn_rate = c.turn_rate;
    ship.defence.base_crew = c.crew;
    ship.defence.base_hull = c.hull;
    ship.defence.base_energy = c.energy;
    for (size_t side = 0; side < c.shields.size(); ++side) {
        ship.defence.base_shields[side] = c.shields[side];
    }
    ship.ratings.base_hull_regeneration = c.hull_regeneration;
    ship.ratings.base_armor_regeneration = c.armor_regeneration;
    ship.ratings.base_crew_regeneration = c.crew_regeneration;
    ship.ratings.base_energy_regeneration = c.energy_regeneration;
    ship.ratings.base_shields_regeneration = c.shields_regeneration;
    ship.ratings.base_radar_range = c.radar_range;
    ship.ratings.base_attack = c.attack;
    ship.ratings.base_defense = c.defense;
}

TView_Distances View_Distances_Of(const TSpace_Object& object) {
    const double r = std::clamp(object.Get_Radius(), 1.0, 100.0);
    auto d = [r](double f) { return static_cast<uint16_t>(std::lround(r * f)); };
    return TView_Distances{d(3.5), d(22), d(7.5), d(4.6)};
}

bool TScene_Ship_Builder::Load(const std::filesystem::path& campaign_folder, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    };
    classes_.clear();
    layouts_.clear();
    std::vector<std::string> errors;
    if (!components_.Load_Comp_Classes(In_Folder(campaign_folder, "ComponentClasses.txt"), &errors, 1.0)) {
        return fail(errors.empty() ? "the component classes could not be read" : errors.front());
    }
    TComp_Config_Class_Data_File_Loader layouts(In_Folder(campaign_folder, "ComponentLayouts.txt"), layouts_);
    layouts.Load();
    if (!layouts.Errors().empty()) {
        return fail(layouts.Errors().front());
    }
    TScene_Ship_Class_Reader ships(In_Folder(campaign_folder, "StartingPlayerShips.txt"), classes_);
    ships.Load();
    if (!ships.Errors().empty()) {
        return fail(ships.Errors().front());
    }
    // The arena's classes (the same format, with the race that flies them) give the test system its
    // raiders; a campaign without the file has only its starting ships.
    if (std::optional<std::filesystem::path> arena = Resolve_Content_Name(campaign_folder, "ArenaShips.txt");
        arena && fs_util::Exists(*arena)) {
        TScene_Ship_Class_Reader more(*arena, classes_);
        more.Load();
        if (!more.Errors().empty()) {
            return fail(more.Errors().front());
        }
    }
    return !classes_.empty() || fail("the campaign has no starting ship classes");
}

std::unique_ptr<TShip>
TScene_Ship_Builder::Make(const std::string& class_name, TShip_Component_List& registry,
                          const TShip_Services& services, const TClass_XFile_List* models,
                          TTexture_List* textures, TWDirectX* device,
                          const std::vector<std::filesystem::path>& image_folders) const {
    const TScene_Ship_Class* c = nullptr;
    for (const TScene_Ship_Class& candidate : classes_) {
        if (Equal_Fold_Ascii(candidate.name, class_name)) {
            c = &candidate;
        }
    }
    if (c == nullptr) {
        return nullptr;
    }
    auto ship = std::make_unique<TShip>(registry);
    ship->Set_Services(services);
    ship->Set_Device(device);
    Apply_Ship_Class(*ship, *c);

    if (models != nullptr) {
        if (const TClass_XFile* model = models->Find_Class(c->model)) {
            Apply_Class(*ship, *model);
            ship->Set_Class_Name(model->name);
            if (device != nullptr) {
                ship->Load_Visual(model->model_file, model->override_texture, true,
                                  model->transparent_texture);
                if (textures != nullptr) {
                    Bind_Model_Textures(*ship, *textures, Folder_Texture_Resolver(image_folders));
                }
            }
            ship->Set_Radius(model->base_model_radius);
        }
    }
    const TComp_Config_Class* layout = nullptr;
    for (const TComp_Config_Class& l : layouts_) {
        layout = Equal_Fold_Ascii(l.layout_name, c->layout) ? &l : layout;
    }
    Fit_Ship(*ship, layout, c->components, components_, nullptr);
    return ship;
}
