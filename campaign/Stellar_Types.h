#pragma once
#include "foundation/DataFile_Loader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A kind of asteroid field (`TStellarObjType_Asteroids`) that maps name: how far its rocks spread
// from the field's centre, how many there are and which model classes they are drawn from.
struct TAsteroid_Field_Type {
    std::string name;  // lower-cased
    double spread = 0;
    uint16_t minimum_count = 0;
    uint16_t maximum_count = 0;  // never below the minimum
    std::vector<std::string> model_names;
    friend bool operator==(const TAsteroid_Field_Type&, const TAsteroid_Field_Type&) = default;
};

// A kind of nebula (`TStellarObjType_Nebulae`): its cloud sheet, the size, orbit and fading of its
// clouds, how many there are, its kind and the sounds it makes.
struct TNebula_Type {
    std::string name;  // lower-cased
    std::string cloud_file;
    double cloud_size_minimum = 0, cloud_size_maximum = 0;
    double orbit_radius = 0;
    double orbit_height = 0;
    double orbit_speed_minimum = 0, orbit_speed_maximum = 0;
    double fade_rate = 0;
    uint16_t cloud_count_minimum = 0, cloud_count_maximum = 0;
    std::string nebula_kind;
    std::vector<std::string> sound_names;
    friend bool operator==(const TNebula_Type&, const TNebula_Type&) = default;
};

// The asteroid field and nebula types of the current campaign, numbered from 1 in file order. Owns
// nothing else; each table is replaced as a whole by its load.
struct TStellar_Types {
    std::vector<TAsteroid_Field_Type> asteroid_types;
    std::vector<TNebula_Type> nebula_types;

    // The last type whose name equals name after lower-casing it; nullptr when there is none.
    const TAsteroid_Field_Type* Find_Asteroid_Type(std::string_view name) const;
    const TNebula_Type* Find_Nebula_Type(std::string_view name) const;
};

// Reads an asteroid field type file: one type per record, every field required. A minimum count
// above the maximum uses the minimum for both, and a type without model names makes no asteroids;
// both are warned about.
class TStellarObjType_Asteroids_Data_File_Loader : public TData_File_Loader {
public:
    TStellarObjType_Asteroids_Data_File_Loader(std::filesystem::path file_name,
                                               std::vector<TAsteroid_Field_Type>& types)
        : TData_File_Loader(std::move(file_name)), types_(types) {}
    // The warnings of the last load as "file:line: warning: text", whether checking or not.
    const std::vector<std::string>& Game_Warnings() const { return game_warnings_; }

protected:
    void Process_Record(int32_t record_number) override;
    void Begin_Load() override { game_warnings_.clear(); }

private:
    std::vector<TAsteroid_Field_Type>& types_;
    std::vector<std::string> game_warnings_;
};

// Reads a nebula type file: one type per record, every field required. Minimums above their
// maximums (cloud size, orbit speed, cloud count) use the minimum and are warned about.
class TStellarObjType_Nebulae_Data_File_Loader : public TData_File_Loader {
public:
    TStellarObjType_Nebulae_Data_File_Loader(std::filesystem::path file_name, std::vector<TNebula_Type>& types)
        : TData_File_Loader(std::move(file_name)), types_(types) {}
    const std::vector<std::string>& Game_Warnings() const { return game_warnings_; }

protected:
    void Process_Record(int32_t record_number) override;
    void Begin_Load() override { game_warnings_.clear(); }

private:
    std::vector<TNebula_Type>& types_;
    std::vector<std::string> game_warnings_;
};

inline constexpr std::string_view kAsteroid_Types_Errors_Header =
    "Stellar Object Type - Asteroids Class Data File Errors: ";
inline constexpr std::string_view kNebula_Types_Errors_Header =
    "Stellar Object Type - Nebulae Class Data File Errors: ";

// The error lines of a load as "file:line: text" ("file: text" for a line of the whole file).
std::vector<std::string> Data_Errors_With_Lines(const TData_File_Loader& loader);

// Empties the table and loads the file into it. True when there was no error; errors receives
// every error line as "file:line: text". The warnings are written to the log.
bool Load_Asteroid_Types(std::vector<TAsteroid_Field_Type>& types, const std::filesystem::path& file_name,
                         std::vector<std::string>& errors);
bool Load_Nebula_Types(std::vector<TNebula_Type>& types, const std::filesystem::path& file_name,
                       std::vector<std::string>& errors);
