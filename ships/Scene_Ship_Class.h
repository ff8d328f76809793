#pragma once
#include "foundation/DataFile_Loader.h"
#include "foundation/Struct.h"
#include "ships/ShipFitting.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TShip;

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
