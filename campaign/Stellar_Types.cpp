/*
 * Loads the campaign's asteroid field and nebula type tables from data files and finds types in
 * them by name. Each loader's Process_Record reads one record into a type, lower-cases its name
 * and appends it to the table the loader was given. Paired minimum and maximum fields go through
 * Read_Range, and numbered name lists go through Read_Name_List. Load_Asteroid_Types and
 * Load_Nebula_Types empty the table and then run the loader through Run_Load, which turns its
 * errors into "file:line: text" lines and writes its warnings to the log.
 */
#include "campaign/Stellar_Types.h"

#include "foundation/DebugLog.h"
#include "platform/ContentPath.h"

#include <algorithm>
#include <string>

namespace {

// Stored type names and wanted names both pass through this, so a lookup matches them after the
// same letter folding.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Fold_Ascii(c);
    }
    return out;
}

// std::to_string writes six decimals, and this trims them for messages: 2.500000 becomes "2.5",
// 3.000000 becomes "3." and then "3", and 0.000000 becomes "0".
std::string Number_Text(double value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// A line of 0 or less stands for the whole file, so only the file name is shown.
std::string Location(const TData_File_Loader& loader, int32_t line) {
    std::string shown = loader.File_Name().string();
    if (line > 0) {
        shown += ":" + std::to_string(line);
    }
    return shown;
}

// A warning the game logs and the data checker shows at the field's line.
void Warn(TData_File_Loader& loader, std::vector<std::string>& warnings, const std::string& text,
          std::string_view field) {
    // The warning is recorded twice: with the loader, tied to the field, and in the caller's list
    // as a finished "file:line: warning: text" line.
    loader.Add_Warning(text, field);
    warnings.push_back(Location(loader, loader.Field_Line(field)) + ": warning: " + text);
}

// Reads a minimum and a maximum; a minimum above the maximum is used for both and warned about.
template <class T>
void Read_Range(TData_File_Loader& loader, std::vector<std::string>& warnings, std::string_view min_key,
                std::string_view max_key, T& minimum, T& maximum, T (TData_File_Loader::*read)(std::string_view, bool)) {
    // Both keys are required. With T = uint16_t the counts are words, and with double they are
    // floats.
    minimum = (loader.*read)(min_key, true);
    maximum = (loader.*read)(max_key, true);
    if (minimum > maximum) {
        Warn(loader, warnings,
             "\"" + std::string(min_key) + "\" " + Number_Text(static_cast<double>(minimum)) + " is above \"" +
                 std::string(max_key) + "\" " + Number_Text(static_cast<double>(maximum)) + " in record \"" +
                 loader.Record_Name() + "\"; the minimum is used",
             min_key);
        // For example, a minimum of 10 and a maximum of 4 give one warning, and both become 10.
        maximum = minimum;
    }
}

// The count key gives n, and the names are read from keys such as prefix + "1" + suffix up to
// prefix + n + suffix, for example "Sound Effect 1 Name".
std::vector<std::string> Read_Name_List(TData_File_Loader& loader, std::string_view count_key,
                                        const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> names;
    const uint16_t count = loader.Read_Word(count_key);
    // The counter is 16 bits, so the n != 0 test and the 65535 break stop it wrapping to 0 and
    // looping forever when the count is 65535.
    for (uint16_t n = 1; n <= count && n != 0; ++n) {
        names.push_back(loader.Read_String(prefix + std::to_string(n) + suffix));
        if (n == 65535) {
            break;
        }
    }
    return names;
}

// The errors vector is replaced, not appended to. Warnings are logged but never make the load
// fail.
template <class Loader>
bool Run_Load(Loader& loader, std::vector<std::string>& errors) {
    loader.Load();
    errors = Data_Errors_With_Lines(loader);
    for (const std::string& warning : loader.Game_Warnings()) {
        Log_Line(kLog_Start_Campaign, warning);
    }
    return errors.empty();
}

}  // namespace

const TAsteroid_Field_Type* TStellar_Types::Find_Asteroid_Type(std::string_view name) const {
    const std::string wanted = Lower(name);
    // The table is searched from its end, so when a file repeats a name, the later record wins.
    for (size_t i = asteroid_types.size(); i > 0; --i) {
        if (asteroid_types[i - 1].name == wanted) {
            return &asteroid_types[i - 1];
        }
    }
    return nullptr;
}

const TNebula_Type* TStellar_Types::Find_Nebula_Type(std::string_view name) const {
    const std::string wanted = Lower(name);
    for (size_t i = nebula_types.size(); i > 0; --i) {
        if (nebula_types[i - 1].name == wanted) {
            return &nebula_types[i - 1];
        }
    }
    return nullptr;
}

void TStellarObjType_Asteroids_Data_File_Loader::Process_Record(int32_t) {
    TAsteroid_Field_Type t;
    const std::string name = Read_String("Stellar Object Type Name");
    // This is set before the remaining fields are read, so Read_Range warnings and other messages
    // name this record.
    Set_Record_Name(name);
    t.name = Lower(name);
    t.spread = Read_Float("Field Spread");
    Read_Range<uint16_t>(*this, game_warnings_, "Number Of Asteroids Present Min", "Number Of Asteroids Present Max",
                         t.minimum_count, t.maximum_count, &TData_File_Loader::Read_Word);
    t.model_names = Read_Name_List(*this, "Number Of Field Space Object XFiles", "Field Space Object XFile ", " Name");
    // Each model name is checked as a model-class reference against its own 1-based key, so errors
    // point at the right line.
    for (size_t i = 0; i < t.model_names.size(); ++i) {
        Check_Reference(kData_Reference_Model_Class, t.model_names[i],
                        "Field Space Object XFile " + std::to_string(i + 1) + " Name");
    }
    // The type is still added, and its fields then create no asteroids.
    if (t.model_names.empty()) {
        Warn(*this, game_warnings_,
             "Asteroid field type \"" + name + "\" names no models; its fields will hold no asteroids",
             "Number Of Field Space Object XFiles");
    }
    types_.push_back(std::move(t));
}

void TStellarObjType_Nebulae_Data_File_Loader::Process_Record(int32_t) {
    TNebula_Type t;
    const std::string name = Read_String("Stellar Object Type Name");
    Set_Record_Name(name);
    t.name = Lower(name);
    t.cloud_file = Read_String("Cloud Filename");
    // An empty cloud file name is kept as is and is not checked.
    if (!t.cloud_file.empty()) {
        const std::string problem = Content_Name_Problem(t.cloud_file);
        if (!problem.empty()) {
            Add_Error("Cloud Filename \"" + t.cloud_file + "\" in record \"" + name +
                          "\" is not a usable file name: " + problem,
                      "Cloud Filename");
            // The type is still added, but without the rejected name, so nothing later tries to
            // open it.
            t.cloud_file.clear();
        }
    }
    Read_Range<double>(*this, game_warnings_, "Cloud Size Radius Min", "Cloud Size Radius Max", t.cloud_size_minimum,
                       t.cloud_size_maximum, &TData_File_Loader::Read_Float);
    t.orbit_radius = Read_Float("Cloud Orbit Radius");
    t.orbit_height = Read_Float("Cloud Orbit Max Height Radius");
    Read_Range<double>(*this, game_warnings_, "Cloud Orbit Speed Min", "Cloud Orbit Speed Max", t.orbit_speed_minimum,
                       t.orbit_speed_maximum, &TData_File_Loader::Read_Float);
    t.fade_rate = Read_Float("Cloud Fade Rate");
    Read_Range<uint16_t>(*this, game_warnings_, "Number Of Clouds Min", "Number Of Clouds Max", t.cloud_count_minimum,
                         t.cloud_count_maximum, &TData_File_Loader::Read_Word);
    t.nebula_kind = Read_String("Nebulae Type");
    t.sound_names = Read_Name_List(*this, "Number Of Sound Effects", "Sound Effect ", " Name");
    types_.push_back(std::move(t));
}

// One line per loader error, in the loader's order.
std::vector<std::string> Data_Errors_With_Lines(const TData_File_Loader& loader) {
    std::vector<std::string> lines;
    const TData_File_Error_List& errors = loader.Error_List();
    for (size_t i = 0; i < errors.Count(); ++i) {
        lines.push_back(Location(loader, errors.Line(i)) + ": " + errors.Text(i));
    }
    return lines;
}

bool Load_Asteroid_Types(std::vector<TAsteroid_Field_Type>& types, const std::filesystem::path& file_name,
                         std::vector<std::string>& errors) {
    // The table is emptied first, so afterwards it holds only types from this file, even when the
    // load reports errors.
    types.clear();
    TStellarObjType_Asteroids_Data_File_Loader loader(file_name, types);
    return Run_Load(loader, errors);
}

bool Load_Nebula_Types(std::vector<TNebula_Type>& types, const std::filesystem::path& file_name,
                       std::vector<std::string>& errors) {
    types.clear();
    TStellarObjType_Nebulae_Data_File_Loader loader(file_name, types);
    return Run_Load(loader, errors);
}
