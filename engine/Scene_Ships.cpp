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

// "file:line: text" of a loader's first error line.
std::string First_Error(const TData_File_Loader& loader) {
    const TData_File_Error_List& errors = loader.Error_List();
    const int32_t line = errors.Line(0);
    return loader.File_Name().string() + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
           errors.Text(0);
}

}  // namespace

std::optional<std::filesystem::path> Default_Campaign_Folder(const std::filesystem::path& data_folder) {
    if (data_folder.empty()) {
        return std::nullopt;
    }
    for (const char* name : {"Campaigns\\lantern_concord", "lantern_concord"}) {
        std::optional<std::filesystem::path> folder = Resolve_Content_Name(data_folder, name);
        if (folder && fs_util::Is_Directory(*folder)) {
            return folder;
        }
    }
    return std::nullopt;
}

void TScene_Ship_Class_Reader::Process_Record(int32_t /*record_number*/) {
    TScene_Ship_Class c;
    c.name = Read_String("Ship Class Name");
    Set_Record_Name(c.name);
    c.race = Read_String("Race Name", false);
    if (c.race.empty()) {
        c.race = default_race_;
    }
    c.short_description = Read_String("Short Description");
    c.descriptive_name = Read_String("Ship Descriptive Class Name");
    c.size_name = Read_String("Displayed Size Name");
    c.model = Read_String("Space Object XFile Name");
    Check_Reference(kData_Reference_Model_Class, c.model, "Space Object XFile Name");
    c.layout = Read_String("Component Configuration Slots Name");
    Check_Reference(kData_Reference_Layout, c.layout, "Component Configuration Slots Name");
    c.portrait = Read_String("Portrait Bitmap Filename");
    c.shield_layout_picture = Read_String("Shield Layout Bitmap Filename");
    c.side_view = Read_String("Side View Portrait Filename");
    const std::string platform = Read_String("Stationary Platform Type");
    if (const std::optional<TPlatform_Type> p = Enum_From_Name<TPlatform_Type>(platform)) {
        c.platform_type = *p;
    } else {
        Report_Unknown_Value(platform, "Stationary Platform Type");
    }
    const std::string vehicle = Read_String("Target Type");
    if (const std::optional<TSpace_Object_Type> v = Enum_From_Name<TSpace_Object_Type>(vehicle)) {
        c.vehicle_type = *v;
    } else {
        Report_Unknown_Value(vehicle, "Target Type");
        c.vehicle_type = TSpace_Object_Type::None;
    }
    const uint16_t sellers =
        Limit_Record_Count(*this, Read_Word("Number Of Sellers"), "Number Of Sellers", 200);
    for (uint16_t n = 1; n <= sellers; ++n) {
        const std::string key = "Seller " + std::to_string(n);
        TScene_Ship_Seller seller;
        seller.id = Read_String(key + " ID");
        seller.chance = Read_Word(key + " Chance Class Available");
        if (!seller.id.empty()) {
            c.sellers.push_back(std::move(seller));
        }
    }
    c.buy_value = Read_Integer("Ship Buy Credit Value");
    c.sell_value = Read_Integer("Ship Sell Credit Value");
    c.hull_tonnage = Read_Integer("Base Hull Tonnage");
    c.cargo_tonnage = Read_Integer("Base Cargo Hold Tonnage");
    c.speed_cap = Read_Float("Base Maximum Speed");
    c.acceleration = Read_Float("Base Acceleration");
    c.turn_rate = Read_Float("Base Turn Rate");
    c.crew = Read_Integer("Base Crew Compliment");
    c.hull = Read_Integer("Base Hull");
    for (size_t side = 0; side < c.armor.size(); ++side) {
        c.armor[side] = Read_Integer("Base Armor " + std::to_string(side + 1));
    }
    c.energy = Read_Integer("Base Energy");
    for (size_t side = 0; side < c.shields.size(); ++side) {
        c.shields[side] = Read_Integer("Base Shields " + std::to_string(side + 1), false);
    }
    static const char* const kResistances[] = {"Shield Piercing",   "Armor Piercing", "Crew Toxins",
                                               "Energy Absorption", "Psychic",        "Speed Reduction"};
    for (size_t n = 0; n < c.resistances.size(); ++n) {
        c.resistances[n] = Read_Byte(std::string("Base Resistance ") + kResistances[n]);
    }
    c.hull_regeneration = Read_Float("Base Hull Regeneration Rate Per Second", false);
    c.armor_regeneration = Read_Float("Base Armor Regeneration Rate Per Second", false);
    c.crew_regeneration = Read_Float("Base Crew Regeneration Rate Per Second", false);
    c.energy_regeneration = Read_Float("Base Energy Regeneration Rate Per Second");
    c.shields_regeneration = Read_Float("Base Shields Regeneration Rate Per Second");
    c.crew_death_rate = Read_Float("Base Crew Death Rate Per Second");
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
    std::vector<std::pair<std::string, int32_t>> group_uses;  // each slot group and its components so far
    for (uint16_t n = 1; n <= count; ++n) {
        const std::string key = "Config Slot " + std::to_string(n);
        TFitting_Item item;
        item.class_name = Read_String(key + " Component Class Name");
        Check_Reference(kData_Reference_Component_Class, item.class_name, key + " Component Class Name");
        item.group = Read_String(key + " Location");
        auto use = std::find_if(group_uses.begin(), group_uses.end(),
                                [&](const auto& g) { return g.first == item.group; });
        if (use == group_uses.end()) {
            use = group_uses.insert(group_uses.end(), {item.group, 0});
        }
        Check_Reference(kData_Reference_Slot_Group, item.group, key + " Location", c.layout, ++use->second);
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
    const std::filesystem::path components = In_Folder(campaign_folder, "ComponentClasses.txt");
    if (!components_.Load_Comp_Classes(components, &errors, 1.0)) {
        return fail(
            components.string() + ": " +
            (errors.empty() ? std::string("the component classes could not be read") : errors.front()));
    }
    TComp_Config_Class_Data_File_Loader layouts(In_Folder(campaign_folder, "ComponentLayouts.txt"), layouts_);
    layouts.Load();
    if (!layouts.Errors().empty()) {
        return fail(First_Error(layouts));
    }
    TScene_Ship_Class_Reader ships(In_Folder(campaign_folder, "StartingPlayerShips.txt"), classes_);
    ships.Load();
    if (!ships.Errors().empty()) {
        return fail(First_Error(ships));
    }
    // The arena's classes (the same format, with the race that flies them) give the test system its
    // raiders; a campaign without the file has only its starting ships.
    if (std::optional<std::filesystem::path> arena = Resolve_Content_Name(campaign_folder, "ArenaShips.txt");
        arena && fs_util::Exists(*arena)) {
        TScene_Ship_Class_Reader more(*arena, classes_);
        more.Load();
        if (!more.Errors().empty()) {
            return fail(First_Error(more));
        }
    }
    return !classes_.empty() || fail("the campaign has no starting ship classes");
}

std::unique_ptr<TShip>
TScene_Ship_Builder::Make(const std::string& class_name, TShip_Component_List& registry,
                          const TShip_Services& services, const TClass_XFile_List* models,
                          TTexture_List* textures, TWDirectX* device,
                          const std::vector<std::filesystem::path>& image_folders, std::string* error) const {
    auto fail = [&](const std::string& reason) -> std::unique_ptr<TShip> {
        if (error != nullptr) {
            *error = reason;
        }
        return nullptr;
    };
    const TScene_Ship_Class* c = nullptr;
    for (const TScene_Ship_Class& candidate : classes_) {
        if (Equal_Fold_Ascii(candidate.name, class_name)) {
            c = &candidate;
        }
    }
    if (c == nullptr) {
        return fail("there is no ship class \"" + class_name + "\"");
    }
    auto ship = std::make_unique<TShip>(registry);
    ship->Set_Services(services);
    ship->Set_Device(device);
    Apply_Ship_Class(*ship, *c);

    if (models != nullptr) {
        const TClass_XFile* model = models->Find_Class(c->model);
        if (model == nullptr) {
            return fail("ship class \"" + c->name + "\" names the model class \"" + c->model +
                        "\", which the campaign's model classes do not have");
        }
        Apply_Class(*ship, *model);
        ship->Set_Class_Name(model->name);
        if (device != nullptr) {
            ship->Load_Visual(model->model_file, model->override_texture, true, model->transparent_texture);
            if (!ship->Has_Model()) {
                return fail("the model \"" + model->model_file + "\" of the model class \"" + model->name +
                            "\" could not be loaded");
            }
            if (textures != nullptr) {
                Bind_Model_Textures(*ship, *textures, Folder_Texture_Resolver(image_folders));
            }
        }
        ship->Set_Radius(model->base_model_radius);
    }
    const TComp_Config_Class* layout = nullptr;
    for (const TComp_Config_Class& l : layouts_) {
        layout = Equal_Fold_Ascii(l.layout_name, c->layout) ? &l : layout;
    }
    Fit_Ship(*ship, layout, c->components, components_, nullptr);
    return ship;
}
