#pragma once
#include "engine/Camera.h"
#include "foundation/DataFile_Loader.h"
#include "foundation/Struct.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/ShipFitting.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TShip;
class TSpace_Object;
class TShip_Component_List;
class TClass_XFile_List;
class TTexture_List;
class TWDirectX;
struct TShip_Services;

// The default campaign's folder in the data folder: "Campaigns\lantern_concord", or
// "lantern_concord" directly in it; none when neither is a folder.
std::optional<std::filesystem::path> Default_Campaign_Folder(const std::filesystem::path& data_folder);
// The two places Default_Campaign_Folder looks, as the player should be told them.
inline constexpr const char* kDefault_Campaign_Places =
    "\"Campaigns/lantern_concord\" or \"lantern_concord\"";

// A seller of a ship class: the shipyard (store ID) that may offer it, with its percent chance.
struct TScene_Ship_Seller {
    std::string id;
    uint16_t chance = 0;
};

// A ship class record (the format of a campaign's "StartingPlayerShips.txt"), with what a ship is
// built from.
struct TScene_Ship_Class {
    std::string name;
    std::string race;  // "Race Name": the race that flies it; the reader's default without one
    std::string short_description;
    std::string descriptive_name;  // "Ship Descriptive Class Name"
    std::string size_name;         // "Displayed Size Name"
    std::string model;             // "Space Object XFile Name"
    std::string layout;            // "Component Configuration Slots Name"
    // The pictures of the ship screens.
    std::string portrait, shield_layout_picture, side_view;
    TPlatform_Type platform_type = TPlatform_Type::None;
    TSpace_Object_Type vehicle_type = TSpace_Object_Type::Ship;  // "Target Type"
    std::vector<TScene_Ship_Seller> sellers;
    int32_t buy_value = 0;
    int32_t sell_value = 0;
    std::array<int32_t, 4> armor{};
    std::array<uint8_t, 6> resistances{};  // shield piercing, armor piercing, crew toxins, energy
                                           // absorption, psychic, speed reduction (percent)
    double crew_death_rate = 0;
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

// Reads ship class records into classes. A record may name its race with "Race Name"; without it
// the class belongs to default_race. At most 200 starting components per class are read. While
// checking, the model class, the layout, the starting components and the slot groups they go into
// are looked up through the reference resolver.
class TScene_Ship_Class_Reader final : public TData_File_Loader {
public:
    TScene_Ship_Class_Reader(std::filesystem::path file, std::vector<TScene_Ship_Class>& classes,
                             std::string default_race = {})
        : TData_File_Loader(std::move(file)), classes_(classes), default_race_(std::move(default_race)) {}

protected:
    void Process_Record(int32_t record_number) override;

private:
    std::vector<TScene_Ship_Class>& classes_;
    std::string default_race_;
};

// Gives a ship what its class says: descriptive class name, model file, engine sound, viewing
// distances, tonnages, flight, crew, hull, energy, shields and ratings. (Model, slots and
// components are the caller's.)
void Apply_Ship_Class(TShip& ship, const TScene_Ship_Class& c);

// The viewing distances a camera following the object uses, from its size, until the display
// takes them from the ship classes.
TView_Distances View_Distances_Of(const TSpace_Object& object);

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
    // its class's model when models are given. nullptr, with the reason in error when given, when
    // the class is unknown, or when models are given and its model class is not among them or its
    // model cannot be loaded: a ship without its model would fly unseen and untouchable.
    std::unique_ptr<TShip> Make(const std::string& class_name, TShip_Component_List& registry,
                                const TShip_Services& services, const TClass_XFile_List* models,
                                TTexture_List* textures, TWDirectX* device,
                                const std::vector<std::filesystem::path>& image_folders,
                                std::string* error = nullptr) const;

private:
    std::vector<TScene_Ship_Class> classes_;
    TComp_Class_List components_;
    std::vector<TComp_Config_Class> layouts_;
};
