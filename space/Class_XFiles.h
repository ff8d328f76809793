#pragma once
#include "foundation/DataFile_Loader.h"
#include "foundation/MatrixFunctions.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSave_Writer;
class TSave_Reader;

// A point a ship fires from: model-space position and the arc it covers, in tenths of a degree.
struct TClass_Firing_Point {
    double x = 0, y = 0, z = 0;
    uint16_t arc_start = 0;
    uint16_t arc_end = 0;
    friend bool operator==(const TClass_Firing_Point&, const TClass_Firing_Point&) = default;
};

// An engine of a model: where it sits, where and how its glow is drawn.
struct TClass_Engine_Point {
    double x = 0, y = 0, z = 0;
    TVector glow_offset{};    // from the engine point to the glow's centre
    uint32_t glow_color = 0;  // 3D colour
    double glow_radius = 0;
    friend bool operator==(const TClass_Engine_Point&, const TClass_Engine_Point&) = default;
};

// A running light of a model.
struct TClass_Light_Point {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const TClass_Light_Point&, const TClass_Light_Point&) = default;
};

// One model class (`TClass_XFile`): a record of the campaign's model class file. It names the model
// file and its textures and adds what the model file does not say: radius, fixed orientation, scale
// and offset, continual spin, glow and explosion looks, firing points with their arcs, engine points
// with their glows, and running lights. Owns its point lists (numbered from 1 in the file).
struct TClass_XFile {
    uint16_t record_number = 0;  // position of the record in its file, from 1
    std::string name;
    std::string model_file;
    std::string override_texture;     // when not empty, replaces every texture of the model
    std::string transparent_texture;  // loaded with black as the transparent colour
    double base_model_radius = 0;
    double start_rotate_x = 0, start_rotate_y = 0, start_rotate_z = 0;  // units of pi / 50 radians
    double start_scale_x = 0, start_scale_y = 0, start_scale_z = 0;
    double offset_x = 0, offset_y = 0, offset_z = 0;
    double rotation_axis_x = 0, rotation_axis_y = 0, rotation_axis_z = 0;
    double rotation_speed = 0;  // radians per 20 ms step; 0 or less = no spin
    uint32_t star_glow_color = 0;
    uint32_t firing_flash_color = 0;
    std::string explosion_effect;
    uint32_t explosion_center_color = 0;
    double explosion_radius = 0;
    std::vector<TClass_Firing_Point> firing_points;
    std::vector<TClass_Engine_Point> engine_points;
    std::vector<TClass_Light_Point> lights;

    uint16_t Firing_Point_Count() const { return static_cast<uint16_t>(firing_points.size()); }
    uint16_t Engine_Point_Count() const { return static_cast<uint16_t>(engine_points.size()); }
    uint16_t Light_Count() const { return static_cast<uint16_t>(lights.size()); }

    // Writes the class's save record (kept by campaigns that hold their own copies of model
    // classes). False when the writer failed.
    bool Write(TSave_Writer& writer) const;
    // Reads a save record written by Write. False (the class then holds what was read before the
    // failure) when the stream is damaged.
    bool Read(TSave_Reader& reader);

    friend bool operator==(const TClass_XFile&, const TClass_XFile&) = default;
};

// Field-by-field copy; the point lists are duplicated.
void Copy_Class(TClass_XFile& target, const TClass_XFile& source);

// The model classes of the current campaign (`TClass_XFile_List`), in file order, numbered from 1.
// Owns its classes; remembers the file it last loaded without an error, so asking for the same file
// again does not read it twice.
class TClass_XFile_List {
public:
    // Frees every class and forgets the file loaded last.
    void Clear();
    // Appends a class (used by the loader).
    void Add_Class(std::unique_ptr<TClass_XFile> model_class);
    // The last class whose name equals name exactly (letter case counts), or nullptr.
    const TClass_XFile* Find_Class(std::string_view name) const;
    // The class at 1 ... Count, or nullptr outside that range.
    const TClass_XFile* Class_At(int32_t number) const;
    int32_t Count() const { return static_cast<int32_t>(classes_.size()); }

    // The file whose classes the list holds after a load without errors; empty otherwise.
    const std::filesystem::path& Loaded_File() const { return loaded_file_; }

private:
    friend bool Load_Model_Classes(TClass_XFile_List& list, const std::filesystem::path& file_name);

    std::vector<std::unique_ptr<TClass_XFile>> classes_;
    std::filesystem::path loaded_file_;
};

// Reads a model class file: one TClass_XFile per record, appended to the list in file order. Every
// key is required except "Transparent Texture Filename"; a missing one is reported and leaves the
// field 0 or empty. A firing arc whose value is below 0 or above 6553.5 degrees (it must fit a
// 16-bit count of tenths) stops the load with "Unable to load data file"; the classes read before
// that record stay.
class TClass_XFile_Data_File_Loader : public TData_File_Loader {
public:
    TClass_XFile_Data_File_Loader(std::filesystem::path file_name, TClass_XFile_List& list)
        : TData_File_Loader(std::move(file_name)), list_(list) {}

protected:
    void Process_Record(int32_t record_number) override;

private:
    uint16_t Read_Arc(const std::string& key);

    TClass_XFile_List& list_;
};

// The heading of the error report of a model class file.
inline constexpr std::string_view kModel_Class_Errors_Header = "XFile Class Data File Errors: ";

// Loads a model class file into the list. When the list already holds this file (loaded without
// errors) the result is true and nothing is read. Otherwise the list is emptied and the file read;
// errors are shown under "XFile Class Data File Errors: " and give false, keeping the classes read
// but not the file name, so the next call reads the file again.
bool Load_Model_Classes(TClass_XFile_List& list, const std::filesystem::path& file_name);
