#pragma once
#include "campaign/Campaign_Map_Sink.h"
#include "campaign/Enemy_Factory.h"
#include "campaign/Map_Size.h"
#include "campaign/Stellar_Types.h"
#include "foundation/DataFile_Loader.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TClass_XFile_List;
class TRandom_Generator;
class TSpace_Object_List;
class TWDirectX;
struct TStellar_Services;

// A map holds at most this many entrances, and building it yields at most this many entrance points.
constexpr int32_t kMax_Map_Entrances = 50;
// Building a system stops adding asteroids once the live objects reach this many, so a field that
// asks for tens of thousands of rocks cannot exhaust the object ids.
constexpr int32_t kMax_Live_Objects_After_Fields = 40000;

// One way into a star system: ships arrive next to the object of this name, at these offsets.
struct TEntrance_Conn_Class {
    std::string object_name;
    double offset_x = 0, offset_y = 0, offset_z = 0;  // scaled by the map scale
    friend bool operator==(const TEntrance_Conn_Class&, const TEntrance_Conn_Class&) = default;
};

// One object record of a map file: what to create, its names, and how to place it. Distances are
// scaled by the map scale when read; the landing distance is not.
struct TClass_Map_Object {
    int32_t number = 0;  // record number - 1: objects are numbered from 1
    std::string object_name;
    std::string displayed_name;
    std::string type;      // "Planet", "Star", "Ship", "Asteroid Field", "Nebulae", "Warp Point"
    std::string position;  // the placement mode
    std::string offset_name;
    double offset_radius = 0;
    double starting_x = 0, starting_y = 0, starting_z = 0;
    std::string model_name;
    std::string stellar_type;  // lower-cased
    std::string description;
    std::string cloud_file;
    std::string centre_file;
    std::string enemy_class;
    std::string colony_type;
    std::string population;
    std::string landing_site_name;
    double landing_distance = 0;
    std::string landscape_bitmap;
    int32_t line = 0;  // the record's first line in its file
    friend bool operator==(const TClass_Map_Object&, const TClass_Map_Object&) = default;
};

// A point where ships enter a built system: the entrance's number 1 ... 50 and where.
struct TEntrance_Point {
    uint16_t number = 0;
    double x = 0, y = 0, z = 0;
};

// A star system's map file (`TClass_Map`), loaded: its look, its entrances and its object records
// in file order. Owns its records; the live objects built from it belong to the object list.
class TClass_Map {
public:
    // Empties every field and record (`Clear_Map`).
    void Clear_Map();
    // Clears the map and loads the file (`Load_Map_Class`), scaling every distance by map_scale.
    // True without errors; errors receives every error line as "file:line: text". A map with more
    // than 50 entrances, or a file name that would leave its folder, fails.
    bool Load(const std::filesystem::path& file_name, double map_scale, std::vector<std::string>& errors);
    // The same on text held in memory; file_name is the name shown in messages.
    bool Load_Text(std::string text, const std::filesystem::path& file_name, double map_scale,
                   std::vector<std::string>& errors);
    // The map as a map file, distances divided by the map scale again, so loading it with the same
    // scale gives this map back.
    std::string Save_Text() const;
    // Writes Save_Text to the file atomically; false with error on failure.
    bool Save(const std::filesystem::path& file_name, std::string* error = nullptr) const;

    std::filesystem::path file_name;  // the file last loaded
    std::string name;
    std::string physical_type;
    uint32_t star_ambient = 0, star_diffuse = 0, star_specular = 0;  // 2D colours
    std::string portrait;
    std::array<std::string, 6> skybox;  // left, right, top, bottom, front, back
    double map_scale = 1;
    std::vector<TEntrance_Conn_Class> entrances;  // entrance n is entrances[n - 1]
    std::vector<TClass_Map_Object> objects;       // object n is objects[n - 1]
};

// Reads a map file into a map: record 1 is the header, every later record an object.
class TClass_Map_Data_File_Loader : public TData_File_Loader {
public:
    TClass_Map_Data_File_Loader(std::filesystem::path file_name, TClass_Map& map, double map_scale)
        : TData_File_Loader(std::move(file_name)), map_(map), map_scale_(map_scale) {}

protected:
    void Process_Record(int32_t record_number) override;

private:
    void Read_Header();
    void Read_Object(int32_t record_number);
    // Reads a content file name and refuses one that could leave its folder.
    std::string Read_File_Name(std::string_view key, bool required);

    TClass_Map& map_;
    double map_scale_;
};

inline constexpr std::string_view kMap_Class_Errors_Header = "Map Class Data File Errors: ";


// What building a system uses and where its results go. Everything is lent for the call.
struct TMap_Build_Context {
    TSpace_Object_List& list;
    TStellar_Services& stellar;          // given to every stellar object made
    const TClass_XFile_List& model_classes;
    const TStellar_Types& types;
    TRandom_Generator& random;
    IEnemy_Factory& enemies;
    ICampaign_Map_Sink& campaign;
    TWDirectX* device = nullptr;  // models are loaded through it; without one, radii come from the classes
    int32_t map_number = 0;       // the campaign's number of the map, 0 for none
    int32_t level = 1;            // the level enemy ships are fitted out for
    int32_t map_width = 0, map_height = 0, square_size = 1;
    // Ids that name objects of the list being emptied (the player's ship, the camera's followed
    // object): set to 0 when given.
    uint16_t* player_ship_id = nullptr;
    uint16_t* followed_id = nullptr;
    // Where warnings go (capped fields, dropped entrance points, unknown asteroid models); to
    // stderr when not given. Each is also written to the log.
    std::vector<std::string>* warnings = nullptr;
};

// Builds the live star system of a loaded map (`Create_Map_Objects`): empties the list (ids start
// from 1 again), sets it up for the map's extent, tells the campaign the system's look, creates every
// object record in file order and appends the entrance points (at most 50 in all). False, with the
// reasons in errors, for an invalid map size or when an object cannot be created ("Could not create
// map object: X"; later records are then not created).
bool Create_Map_Objects(const TClass_Map& map, TMap_Build_Context& context, std::vector<std::string>& errors,
                        std::vector<TEntrance_Point>& entrance_points);
