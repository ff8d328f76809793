/*
 * Reads and writes star system map files and builds a live system from a loaded map. A map file
 * has the system header as record 1 and one object per later record; distances are multiplied by
 * the map scale on load and divided by it again on save. Create_Map_Objects checks the size,
 * empties the object list and restarts its ids, and hands the system's look to the campaign. A
 * TSystem_Builder then creates the objects in file order, placing each one clear of those added
 * before, adding it to the list and to an occupancy index, and registering planets and landing
 * sites. Entrance points are computed last, from named objects plus the entrance offsets.
 */
#include "campaign/Star_System_Map.h"

#include "foundation/DebugLog.h"
#include "foundation/Struct_Helpers.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "space/Class_XFiles.h"
#include "space/CollisionGrid.h"
#include "space/SpaceObjectList.h"
#include "space/Stellar_Objects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <numbers>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

// Folds every character with Fold_Ascii, so type and placement keywords compare without regard to
// case.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Fold_Ascii(c);
    }
    return out;
}

// Trims with Trim_Data_Text before folding, so a type written as " Planet " still matches
// "planet".
std::string Trim_Lower(std::string_view text) {
    return Lower(Trim_Data_Text(text));
}

// Read_Header and Save_Text both index this array by skybox slot, so slot i is always read and
// written under the same key.
const char* const kSkybox_Keys[6] = {"Skybox Left Bitmap",   "Skybox Right Bitmap", "Skybox Top Bitmap",
                                     "Skybox Bottom Bitmap", "Skybox Front Bitmap", "Skybox Back Bitmap"};

// For example, Entrance_Key(2, "Offset X") gives "Entrance 2 Offset X", the numbering Read_Header
// expects from 1 up.
std::string Entrance_Key(int32_t n, const char* what) {
    return "Entrance " + std::to_string(n) + " " + what;
}

// A distance read from a map file, scaled; a product beyond the double range stays finite so that
// placement can clamp it.
double Scaled(double value, double scale) {
    // Example: 5 map units at scale 100 give 500; a NaN product becomes 0 and an infinite one
    // becomes ±1e300.
    const double v = value * scale;
    if (std::isnan(v)) {
        return 0;
    }
    return std::clamp(v, -1e300, 1e300);
}

// With no format given, to_chars writes the shortest text that reads back as the same double, so a
// save and reload keeps each distance exactly; 64 characters hold any double.
std::string Number_Text(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The low byte is written first and the top byte is dropped: 0x00FF8040 gives "64, 128, 255".
std::string Colour_Text(uint32_t colour) {
    return std::to_string(colour & 0xFF) + ", " + std::to_string((colour >> 8) & 0xFF) + ", " +
           std::to_string((colour >> 16) & 0xFF);
}

// Clamps to [low, high]; a NaN becomes low.
double Clamp_Coordinate(double v, double low, double high) {
    // Written as !(v >= low) because every comparison with NaN is false, so a NaN falls into this
    // branch. Example: (NaN, 1, 100) gives 1 and (250, 1, 100) gives 100.
    if (!(v >= low)) {
        return low;
    }
    return v > high ? high : v;
}

}  // namespace

// --- The map file ---------------------------------------------------------------------------------

void TClass_Map::Clear_Map() {
    *this = TClass_Map{};
}

// Clears first so no field of a previous map survives a partial read. The loader fills *this
// record by record through Process_Record; success means Data_Errors_With_Lines reported nothing.
bool TClass_Map::Load(const std::filesystem::path& file, double scale, std::vector<std::string>& errors) {
    Clear_Map();
    TClass_Map_Data_File_Loader loader(file, *this, scale);
    loader.Load();
    file_name = file;
    map_scale = scale;
    errors = Data_Errors_With_Lines(loader);
    return errors.empty();
}

// Same as Load, but the text is already in memory; file is still kept as file_name.
bool TClass_Map::Load_Text(std::string text, const std::filesystem::path& file, double scale,
                           std::vector<std::string>& errors) {
    Clear_Map();
    TClass_Map_Data_File_Loader loader(file, *this, scale);
    loader.Load_Text(std::move(text));
    file_name = file;
    map_scale = scale;
    errors = Data_Errors_With_Lines(loader);
    return errors.empty();
}

// Writes CRLF lines: a title, *BEGIN*, the header fields, then each object after a blank line,
// then *END*. Example: at map_scale 100 an offset of 500 is written as 5.
std::string TClass_Map::Save_Text() const {
    // Distances go back to the file's own units, so a load with the same scale restores them.
    const double scale = (std::isfinite(map_scale) && map_scale != 0) ? map_scale : 1;
    std::string text;
    auto field = [&](std::string_view key, const std::string& value) {
        text.append(key).append(" := ").append(value).append("\r\n");
    };
    auto distance = [&](std::string_view key, double value) { field(key, Number_Text(value / scale)); };
    // An unnamed map still gets a title line, because the header must come before *BEGIN*.
    text += (name.empty() ? std::string("Star system") : name) + " - star system map\r\n";
    text += "Written by Orvane.\r\n*BEGIN*\r\n";
    text += "// Record 1 is the system; every later record is one object, created in file order.\r\n";
    text += "// Distances are in map units, multiplied by the campaign's map scale when loaded.\r\n";
    field("Name", name);
    field("System Physical Type", physical_type);
    field("Star Ambient Color", Colour_Text(star_ambient));
    field("Star Diffuse Color", Colour_Text(star_diffuse));
    field("Star Specular Color", Colour_Text(star_specular));
    field("Job System Portrait Filename", portrait);
    for (size_t i = 0; i < skybox.size(); ++i) {
        field(kSkybox_Keys[i], skybox[i]);
    }
    // The count comes before the entries, which are numbered from 1 as Read_Header reads them.
    field("Number of Entrances", std::to_string(entrances.size()));
    for (size_t i = 0; i < entrances.size(); ++i) {
        const int32_t n = static_cast<int32_t>(i) + 1;
        field(Entrance_Key(n, "Obj Name"), entrances[i].object_name);
        distance(Entrance_Key(n, "Offset X"), entrances[i].offset_x);
        distance(Entrance_Key(n, "Offset Y"), entrances[i].offset_y);
        distance(Entrance_Key(n, "Offset Z"), entrances[i].offset_z);
    }
    for (const TClass_Map_Object& o : objects) {
        text += "\r\n";
        field("Obj Name", o.object_name);
        field("Displayed Name", o.displayed_name);
        field("Type", o.type);
        field("Position", o.position);
        field("Offset Name", o.offset_name);
        distance("Offset Radius", o.offset_radius);
        distance("Starting X", o.starting_x);
        distance("Starting Y", o.starting_y);
        distance("Starting Z", o.starting_z);
        field("Other Description", o.description);
        // These per-type groups mirror the branches of Read_Object, so a saved map reads back the
        // same optional fields. The type is matched trimmed and folded but written as it was
        // stored.
        const std::string type = Trim_Lower(o.type);
        if (type == "planet" || type == "star") {
            field("Space Object XFile Name", o.model_name);
        }
        if (type == "planet") {
            field("Colony Type", o.colony_type);
            field("Population", o.population);
        }
        if (type == "ship") {
            field("Enemy Class Name", o.enemy_class);
        }
        if (type == "planet" || type == "ship") {
            field("Landing Site Name", o.landing_site_name);
            // Landing Distance is written raw, not divided by scale, because Read_Object stores it
            // unscaled.
            field("Landing Distance", Number_Text(o.landing_distance));
            field("Landscape Bitmap Filename", o.landscape_bitmap);
        }
        if (type == "asteroid field" || type == "nebulae") {
            field("Stellar Object Type", o.stellar_type);
        }
        if (type == "warp point") {
            field("Warp Point Center Filename", o.centre_file);
            field("Cloud Filename", o.cloud_file);
        }
    }
    text += "*END*\r\n";
    return text;
}

// The whole text is built before the file is touched; the result and the error come from
// fs_util::Replace_File_Atomic.
bool TClass_Map::Save(const std::filesystem::path& file, std::string* error) const {
    return fs_util::Replace_File_Atomic(file, Save_Text(), error);
}

// The loader numbers records from 1; only the first holds the system header.
void TClass_Map_Data_File_Loader::Process_Record(int32_t record_number) {
    if (record_number == 1) {
        Read_Header();
    } else {
        Read_Object(record_number);
    }
}

// A non-empty value that Content_Name_Problem rejects is reported against the record and cleared,
// so nothing later sees the bad name. An empty value is returned unchecked; required is handled by
// Read_String.
std::string TClass_Map_Data_File_Loader::Read_File_Name(std::string_view key, bool required) {
    std::string value = Read_String(key, required);
    if (!value.empty()) {
        const std::string problem = Content_Name_Problem(value);
        if (!problem.empty()) {
            Add_Error(std::string(key) + " \"" + value + "\" in record " + std::to_string(Record_Number()) +
                          " is not a usable file name: " + problem,
                      key);
            value.clear();
        }
    }
    return value;
}

void TClass_Map_Data_File_Loader::Read_Header() {
    // The scale is copied into the map, so the header, and through Save_Text every distance, refer
    // to the scale used on this load.
    map_.map_scale = map_scale_;
    map_.name = Read_String("Name");
    map_.physical_type = Read_String("System Physical Type");
    map_.star_ambient = Read_Color("Star Ambient Color");
    map_.star_diffuse = Read_Color("Star Diffuse Color");
    map_.star_specular = Read_Color("Star Specular Color");
    map_.portrait = Read_File_Name("Job System Portrait Filename", true);
    for (size_t i = 0; i < map_.skybox.size(); ++i) {
        map_.skybox[i] = Read_File_Name(kSkybox_Keys[i], true);
    }
    // Too many entrances ends the read with an exception rather than an error entry. A count of
    // zero or below reads no entrance keys.
    const int32_t count = Read_Word("Number of Entrances");
    if (count > kMax_Map_Entrances) {
        throw std::runtime_error("the map has " + std::to_string(count) + " entrances; at most " +
                                 std::to_string(kMax_Map_Entrances) + " fit");
    }
    for (int32_t n = 1; n <= count; ++n) {
        TEntrance_Conn_Class e;
        e.object_name = Read_String(Entrance_Key(n, "Obj Name"));
        // Entrance offsets are scaled here, so Create_Map_Objects adds them to object positions
        // without scaling again.
        e.offset_x = Scaled(Read_Float(Entrance_Key(n, "Offset X")), map_scale_);
        e.offset_y = Scaled(Read_Float(Entrance_Key(n, "Offset Y")), map_scale_);
        e.offset_z = Scaled(Read_Float(Entrance_Key(n, "Offset Z")), map_scale_);
        map_.entrances.push_back(std::move(e));
    }
}

void TClass_Map_Data_File_Loader::Read_Object(int32_t record_number) {
    TClass_Map_Object o;
    // Record 2 is object 1, and so on.
    o.number = record_number - 1;
    o.line = Record_Line();
    o.object_name = Read_String("Obj Name");
    o.displayed_name = Read_String("Displayed Name");
    o.type = Read_String("Type");
    o.position = Read_String("Position");
    o.offset_name = Read_String("Offset Name");
    // All four placement distances are scaled. Landing Distance, read below, is not.
    o.offset_radius = Scaled(Read_Float("Offset Radius"), map_scale_);
    o.starting_x = Scaled(Read_Float("Starting X"), map_scale_);
    o.starting_y = Scaled(Read_Float("Starting Y"), map_scale_);
    o.starting_z = Scaled(Read_Float("Starting Z"), map_scale_);
    o.description = Read_String("Other Description", false);
    // The type is folded once here and picks which optional keys are read. Create_Map_Object folds
    // it the same way.
    const std::string type = Trim_Lower(o.type);
    // Planets and ships share these optional landing fields.
    auto read_landing = [&] {
        o.landing_site_name = Read_String("Landing Site Name", false);
        o.landing_distance = Read_Float("Landing Distance", false);
        o.landscape_bitmap = Read_File_Name("Landscape Bitmap Filename", false);
    };
    if (type == "planet") {
        o.model_name = Read_String("Space Object XFile Name");
        // Only planets and stars name a model class in the map file, so only they get the
        // reference check.
        Check_Reference(kData_Reference_Model_Class, o.model_name, "Space Object XFile Name");
        o.colony_type = Read_String("Colony Type", false);
        o.population = Read_String("Population", false);
        read_landing();
    } else if (type == "star") {
        o.model_name = Read_String("Space Object XFile Name");
        Check_Reference(kData_Reference_Model_Class, o.model_name, "Space Object XFile Name");
    } else if (type == "ship") {
        o.enemy_class = Read_String("Enemy Class Name");
        read_landing();
    } else if (type == "asteroid field" || type == "nebulae") {
        // The stellar type is stored in lower case, so the asteroid and nebula type lookups always
        // receive it folded.
        o.stellar_type = Lower(Read_String("Stellar Object Type", false));
    } else if (type == "warp point") {
        o.centre_file = Read_File_Name("Warp Point Center Filename", true);
        o.cloud_file = Read_File_Name("Cloud Filename", true);
    } else {
        // The object is still stored. Create_Map_Object returns false for an unknown type, so a
        // build of this map stops at it.
        Add_Check_Error("Unknown object type \"" + o.type + "\" in record " + std::to_string(record_number) +
                            "; the system cannot be built",
                        "Type");
    }
    // Placement modes are matched after Lower only, not trimmed. With an unknown mode, Place sets
    // no branch, so x, y and z stay 0 and clamp to (1, 1, 0), as the warning says.
    static const std::set<std::string> kModes = {"absolute coordinates", "random", "object offset coordinates",
                                                 "ring from coordinates", "ring from object"};
    if (kModes.count(Lower(o.position)) == 0) {
        Add_Warning("Unknown placement \"" + o.position + "\" in record " + std::to_string(record_number) +
                        "; the object is put at (1, 1)",
                    "Position");
    }
    map_.objects.push_back(std::move(o));
}

// --- Building a system ----------------------------------------------------------------------------

namespace {

// Answers "is any object's surface within this clearance of the point" for the objects added so
// far, looking only at the objects near the point: small objects are kept in square cells by their
// centre, large ones (planets, stars, nebulae) in a short list tested every time. Unlike the
// collision grid it never drops an id, however crowded a cell gets.
class TOccupancy_Index {
public:
    // A non-finite radius counts as 0. Radii above kLarge_Radius go to large_; smaller ones are
    // filed by the x, y cell of their centre, with z ignored. max_small_radius_ only grows, so the
    // search reach always covers the largest small object.
    void Add(uint16_t id, const TVector& p, double radius) {
        const double r = std::isfinite(radius) ? radius : 0;
        const TEntry entry{id, p, r};
        if (r > kLarge_Radius) {
            large_.push_back(entry);
            return;
        }
        max_small_radius_ = std::max(max_small_radius_, r);
        cells_[Key(Cell_Of(p.x), Cell_Of(p.y))].push_back(entry);
        ++small_count_;
    }

    // The same test as the object list's, on the objects near the point.
    bool Crowded(double clearance, double x, double y, double z) const {
        // Large objects are few and can reach far beyond their cell, so every query tests each
        // one.
        for (const TEntry& e : large_) {
            if (Within(e, clearance, x, y, z)) {
                return true;
            }
        }
        // Any small object whose surface is within the clearance has its centre within reach in x
        // and y. across bounds the cells per side. Example: clearance 10 and largest radius 6 give
        // reach 16 and across 4; 16 cells to visit against 10 small objects means a full scan is
        // cheaper.
        const double reach = std::max(0.0, clearance) + max_small_radius_;
        const double across = 2 * reach / kCell + 2;
        if (!std::isfinite(across) || across * across > static_cast<double>(small_count_)) {
            // Fewer objects than cells to look at: test them all.
            for (const auto& [key, entries] : cells_) {
                for (const TEntry& e : entries) {
                    if (Within(e, clearance, x, y, z)) {
                        return true;
                    }
                }
            }
            return false;
        }
        // Visits only the cells overlapping the square of half-side reach around the point; cells
        // never filled are absent from the map.
        for (int64_t cx = Cell_Of(x - reach); cx <= Cell_Of(x + reach); ++cx) {
            for (int64_t cy = Cell_Of(y - reach); cy <= Cell_Of(y + reach); ++cy) {
                const auto found = cells_.find(Key(cx, cy));
                if (found == cells_.end()) {
                    continue;
                }
                for (const TEntry& e : found->second) {
                    if (Within(e, clearance, x, y, z)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

private:
    struct TEntry {
        uint16_t id;
        TVector position;
        double radius;
    };
    // 16-unit cells; kLarge_Radius is 64, so any object above 64 units of radius is tested on
    // every query.
    static constexpr double kCell = 16;
    static constexpr double kLarge_Radius = 4 * kCell;

    // Measures from the point to the sphere's surface; a point inside the sphere gives a negative
    // distance, which always passes a clearance of 0 or more.
    static bool Within(const TEntry& e, double clearance, double x, double y, double z) {
        const double dx = x - e.position.x, dy = y - e.position.y, dz = z - e.position.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) - e.radius <= clearance;
    }
    // Coordinates are clamped into the system before they get here; the clamp only guards the
    // conversion.
    static int64_t Cell_Of(double v) {
        // floor keeps negatives in the right cell: -0.5 gives cell -1 and 33 gives cell 2.
        return static_cast<int64_t>(std::floor(std::clamp(std::isfinite(v) ? v : 0.0, -1e9, 1e9) / kCell));
    }
    static uint64_t Key(int64_t cx, int64_t cy) {
        // After the ±1e9 clamp, cell indices lie within about ±62.5 million, well under 2^28. The
        // offset makes both halves non-negative and below 2^32, so x goes to the high word and y
        // to the low word, and distinct cells never share a key.
        return (static_cast<uint64_t>(cx + (1 << 28)) << 32) ^ static_cast<uint64_t>(cy + (1 << 28));
    }

    // Small objects by cell key.
    std::unordered_map<uint64_t, std::vector<TEntry>> cells_;
    // Objects above kLarge_Radius, tested on every query.
    std::vector<TEntry> large_;
    // Largest small radius seen so far; it widens the search reach.
    double max_small_radius_ = 0;
    // Number of small objects; it chooses between a full scan and a cell walk.
    size_t small_count_ = 0;
};

// Builds one system: places, creates and adds its objects. Every object added goes into the
// occupancy index too, so a clearance test looks only at the objects around the point and building
// grows with the number of objects, not with its square.
class TSystem_Builder {
public:
    // Width and height come from the list, so the builder must be made after Setup_Map, as
    // Create_Map_Objects does.
    TSystem_Builder(const TClass_Map& map, TMap_Build_Context& c, std::vector<std::string>& errors)
        : map_(map), c_(c), errors_(errors), width_(c.list.Map_Width()), height_(c.list.Map_Height()) {}

    bool Create_Map_Object(const TClass_Map_Object& o);
    TVector Place(const TClass_Map_Object& o, double clearance);
    void Warn(const std::string& text);

private:
    bool Crowded(double clearance, double x, double y, double z) const;
    uint16_t Add(std::unique_ptr<TSpace_Object> object);
    void Attach(TSpace_Object& object, const TClass_Map_Object& o);
    void Load_Model(TXFile_Object& object, const TClass_XFile& model_class);
    bool Create_Planet(const TClass_Map_Object& o);
    bool Create_Star(const TClass_Map_Object& o);
    bool Create_Ship(const TClass_Map_Object& o);
    bool Create_Asteroid_Field(const TClass_Map_Object& o);
    bool Create_Nebula(const TClass_Map_Object& o);
    bool Create_Warp_Point(const TClass_Map_Object& o);
    // Keeps a 1% margin on each side, by integer division: width 10000 gives x between 100 and
    // 9900. Width 50 has no margin, because 50 / 100 is 0.
    TVector Random_Point() {
        return TVector{static_cast<float>(Random_Range(width_ / 100, width_ - width_ / 100, c_.random)),
                       static_cast<float>(Random_Range(height_ / 100, height_ - height_ / 100, c_.random)), 0};
    }

    const TClass_Map& map_;
    TMap_Build_Context& c_;
    std::vector<std::string>& errors_;
    int32_t width_, height_;
    // Model names already warned about, so each missing asteroid model is reported once per build.
    std::set<std::string> missing_models_;
    TOccupancy_Index occupancy_;
};

// Every warning is prefixed with the map file, logged, and then either collected for the caller
// or, when no list is given, printed to stderr.
void TSystem_Builder::Warn(const std::string& text) {
    const std::string line = map_.file_name.string() + ": warning: " + text;
    Log_Line(kLog_Change_Maps, line);
    if (c_.warnings != nullptr) {
        c_.warnings->push_back(line);
    } else {
        std::cerr << line << '\n';
    }
}

bool TSystem_Builder::Crowded(double clearance, double x, double y, double z) const {
    return occupancy_.Crowded(clearance, x, y, z);
}

uint16_t TSystem_Builder::Add(std::unique_ptr<TSpace_Object> object) {
    // The pointer is taken before the move, because the list takes the object. Position and radius
    // are read at add time, so objects must be placed before Add.
    TSpace_Object* added = object.get();
    const uint16_t id = c_.list.Add(std::move(object));
    // Id 0 means the list refused the object; refused objects stay out of the index too.
    if (id != 0) {
        occupancy_.Add(id, added->Position(), added->Get_Radius());
    }
    return id;
}

void TSystem_Builder::Attach(TSpace_Object& object, const TClass_Map_Object& o) {
    object.Set_Displayed_Name(o.displayed_name);
    object.Set_Name(o.object_name);
    object.Set_Device(c_.device);
}

void TSystem_Builder::Load_Model(TXFile_Object& object, const TClass_XFile& model_class) {
    // The class is applied before the visual loads. The third argument asks for a device-backed
    // visual only when a device exists.
    Apply_Class(object, model_class);
    object.Set_Class_Name(model_class.name);
    object.Set_Device(c_.device);
    object.Load_Visual(model_class.model_file, model_class.override_texture, c_.device != nullptr,
                       model_class.transparent_texture);
    if (!object.Has_Model()) {
        // Without a device (tools, tests) or a loadable model, the class's radius stands in.
        object.Set_Radius(model_class.base_model_radius);
    }
}

// Absolute and object-offset modes take the first point even if crowded. Random and ring modes
// retry up to 1001 times, and each try widens the clearance by 2 × scale. At scale 1 and radius 5,
// try 1 tests 7 and try 2 tests 9. The last point is kept if all are crowded.
TVector TSystem_Builder::Place(const TClass_Map_Object& o, double clearance) {
    const std::string mode = Lower(o.position);
    const double s = map_.map_scale;
    const double r = o.offset_radius;
    const std::string offset = Trim_Lower(o.offset_name);
    // The reference is looked up among objects already in the list, so an offset object must come
    // after its reference in the file. An empty name or "none" means no reference.
    const TSpace_Object* reference =
        (offset.empty() || offset == "none") ? nullptr : c_.list.Find_By_Name(o.offset_name);
    double x = 0, y = 0, z = 0;
    constexpr int32_t kAttempts = 1001;
    for (int32_t attempt = 1; attempt <= kAttempts; ++attempt) {
        bool fixed = false;
        // The ring angle takes 2001 steps round the circle.
        auto angle = [&] { return Random_Range(0, 2000, c_.random) / 1000.0 * std::numbers::pi; };
        if (mode == "absolute coordinates") {
            x = o.starting_x, y = o.starting_y, z = o.starting_z;
            fixed = true;
        } else if (mode == "random") {
            const TVector p = Random_Point();
            x = p.x, y = p.y, z = o.starting_z;
            clearance += 2 * s;
        } else if (mode == "object offset coordinates") {
            // A missing reference gives a random point at z 0, still taken without a crowding
            // check.
            if (reference != nullptr) {
                x = reference->Position().x + o.starting_x;
                y = reference->Position().y + o.starting_y;
                z = reference->Position().z + o.starting_z;
            } else {
                const TVector p = Random_Point();
                x = p.x, y = p.y, z = 0;
            }
            fixed = true;
        } else if (mode == "ring from coordinates") {
            const double theta = angle();
            // Example: a draw of 500 gives theta 0.5π, so sin is 1 and cos is 0, and the point
            // lies at (starting_x - r, starting_y).
            x = o.starting_x - r * std::sin(theta);
            y = o.starting_y + r * std::cos(theta);
            z = o.starting_z;
            clearance += 2 * s;
        } else if (mode == "ring from object") {
            if (reference != nullptr) {
                const double theta = angle();
                x = reference->Position().x - r * std::sin(theta);
                y = reference->Position().y + r * std::cos(theta);
                z = reference->Position().z;
            } else {
                // As with offsets, a missing reference falls back to a random point at z 0, but
                // this mode still retries while crowded.
                const TVector p = Random_Point();
                x = p.x, y = p.y, z = 0;
            }
        }
        // Every candidate is clamped into the map, with z in ±500, before the crowding test, so
        // the test sees the final position.
        x = Clamp_Coordinate(x, 1, width_);
        y = Clamp_Coordinate(y, 1, height_);
        z = Clamp_Coordinate(z, -500, 500);
        if (fixed || !Crowded(clearance, x, y, z)) {
            break;
        }
    }
    return TVector{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Dispatches on the same folded type as Read_Object. An unknown type returns false, which ends the
// build.
bool TSystem_Builder::Create_Map_Object(const TClass_Map_Object& o) {
    const std::string type = Trim_Lower(o.type);
    if (type == "planet") {
        return Create_Planet(o);
    }
    if (type == "star") {
        return Create_Star(o);
    }
    if (type == "ship") {
        return Create_Ship(o);
    }
    if (type == "asteroid field") {
        return Create_Asteroid_Field(o);
    }
    if (type == "nebulae") {
        return Create_Nebula(o);
    }
    if (type == "warp point") {
        return Create_Warp_Point(o);
    }
    return false;
}

bool TSystem_Builder::Create_Planet(const TClass_Map_Object& o) {
    // A missing model class fails the planet and so stops the build. This differs from asteroids,
    // which skip the missing model.
    const TClass_XFile* model_class = c_.model_classes.Find_Class(o.model_name);
    if (model_class == nullptr) {
        return false;
    }
    auto planet = std::make_unique<TPlanet>(c_.stellar);
    planet->Set_Landing_Site(o.landing_site_name, o.landscape_bitmap, o.landing_distance);
    planet->Set_Description(o.description);
    planet->Set_Colony_Info(o.colony_type, o.population);
    Attach(*planet, o);
    Load_Model(*planet, *model_class);
    // The model is loaded before placing because the planet's radius is its placement clearance.
    const TVector p = Place(o, planet->Get_Radius());
    planet->Set_Position(p.x, p.y, p.z);
    TPlanet* added = planet.get();
    const uint16_t id = Add(std::move(planet));
    if (id == 0) {
        return false;
    }
    // The body copies the values the list now holds, including the id it assigned, and is
    // registered with the campaign.
    TCampaign_Map_Body body;
    body.map_number = c_.map_number;
    body.object_number = id;
    body.radius = added->Get_Radius();
    body.position = added->Position();
    body.object_name = added->Get_Name();
    body.displayed_name = added->Get_Displayed_Name();
    body.kind = static_cast<uint8_t>(added->Get_Type());
    c_.campaign.Register_Planet(body);
    // A planet with a non-blank landing site is also registered as a site, carrying its colony
    // type.
    if (!Trim_Data_Text(o.landing_site_name).empty()) {
        body.landing_site_name = o.landing_site_name;
        body.colony_type = o.colony_type;
        c_.campaign.Register_Site(body);
    }
    return true;
}

bool TSystem_Builder::Create_Star(const TClass_Map_Object& o) {
    const TClass_XFile* model_class = c_.model_classes.Find_Class(o.model_name);
    if (model_class == nullptr) {
        return false;
    }
    auto star = std::make_unique<TStar>(c_.stellar);
    star->Set_Description(o.description);
    Attach(*star, o);
    Load_Model(*star, *model_class);
    const TVector p = Place(o, star->Get_Radius());
    star->Set_Position(p.x, p.y, p.z);
    return Add(std::move(star)) != 0;
}

bool TSystem_Builder::Create_Ship(const TClass_Map_Object& o) {
    std::string error;
    // No race override is passed. If the factory fails without filling in error, the standard
    // missing-class line is used instead.
    std::unique_ptr<TSpace_Object> ship = c_.enemies.Create(o.enemy_class, c_.level, "", error);
    if (ship == nullptr) {
        errors_.push_back(error.empty() ? "Could not locate Enemy Class: " + o.enemy_class : error);
        return false;
    }
    ship->Set_Landing_Site(o.landing_site_name, o.landscape_bitmap, o.landing_distance);
    ship->Set_Description(o.description);
    // An empty displayed name in the map keeps the one the factory gave. A device is set only if
    // the factory left none.
    if (!o.displayed_name.empty()) {
        ship->Set_Displayed_Name(o.displayed_name);
    }
    ship->Set_Name(o.object_name);
    if (ship->Device() == nullptr) {
        ship->Set_Device(c_.device);
    }
    const TVector p = Place(o, ship->Get_Radius());
    ship->Set_Position(p.x, p.y, p.z);
    ship->Set_Generated(false);
    TSpace_Object* added = ship.get();
    const uint16_t id = Add(std::move(ship));
    if (id == 0) {
        return false;
    }
    // Ship landing sites are registered only when the map has a non-zero number, unlike planet
    // sites.
    if (!Trim_Data_Text(o.landing_site_name).empty() && c_.map_number != 0) {
        TCampaign_Map_Body site;
        site.map_number = c_.map_number;
        site.object_number = id;
        site.landing_site_name = o.landing_site_name;
        site.radius = added->Get_Radius();
        site.position = added->Position();
        site.object_name = added->Get_Name();
        site.displayed_name = added->Get_Displayed_Name();
        site.kind = static_cast<uint8_t>(added->Get_Type());
        c_.campaign.Register_Site(site);
    }
    return true;
}

bool TSystem_Builder::Create_Asteroid_Field(const TClass_Map_Object& o) {
    const TAsteroid_Field_Type* type = c_.types.Find_Asteroid_Type(o.stellar_type);
    if (type == nullptr) {
        return true;  // an unknown field type makes an empty field
    }
    const double spread = type->spread;
    // The field centre is placed with the field's spread as its clearance.
    const TVector centre = Place(o, spread);
    // A maximum below the minimum is raised to it, so the count is never drawn from an inverted
    // range.
    int32_t count = Random_Range(type->minimum_count, std::max(type->minimum_count, type->maximum_count), c_.random);
    // Example: a limit of 3000 with 2950 objects already live leaves room for 50. A negative room
    // becomes 0, so no asteroids are added.
    const int32_t room = std::max(0, kMax_Live_Objects_After_Fields - c_.list.Count());
    if (count > room) {
        Warn("field " + o.object_name + " capped to " + std::to_string(room));
        count = room;
    }
    if (type->model_names.empty()) {
        return true;  // the type file warned about it
    }
    // Capped at 65535 names. A draw of 1 to names, minus 1, gives a valid index.
    const int32_t names = static_cast<int32_t>(std::min<size_t>(type->model_names.size(), 65535));
    for (int32_t i = 0; i < count; ++i) {
        const std::string& model_name = type->model_names[static_cast<size_t>(Random_Range(1, names, c_.random) - 1)];
        const TClass_XFile* model_class = c_.model_classes.Find_Class(model_name);
        if (model_class == nullptr) {
            if (missing_models_.insert(model_name).second) {
                Warn("asteroid model class \"" + model_name + "\" of field " + o.object_name +
                     " does not exist; its asteroids are left out");
            }
            continue;
        }
        auto asteroid = std::make_unique<TAsteroid>(c_.stellar);
        asteroid->Set_Description(o.description);
        Attach(*asteroid, o);
        Load_Model(*asteroid, *model_class);
        const double radius = asteroid->Get_Radius();
        double x = centre.x, y = centre.y, z = centre.z;
        constexpr int32_t kAttempts = 201;
        for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
            // The offset Random_Real_Range(1, 2·spread) - spread runs from 1 - spread to spread;
            // spread 100 gives -99 to 100. The z offset runs from -4 to 5.
            x = Clamp_Coordinate(centre.x + Random_Real_Range(1, 2 * spread, c_.random) - spread, 1, width_);
            y = Clamp_Coordinate(centre.y + Random_Real_Range(1, 2 * spread, c_.random) - spread, 1, height_);
            z = Clamp_Coordinate(centre.z + Random_Real_Range(1, 10, c_.random) - 5, -500, 500);
            // Each asteroid's own radius is its clearance. After 201 crowded tries the last point
            // is kept.
            if (!Crowded(radius, x, y, z)) {
                break;
            }
        }
        asteroid->Set_Position(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        // A refused asteroid fails the whole field, and with it the build.
        if (Add(std::move(asteroid)) == 0) {
            return false;
        }
    }
    return true;
}

bool TSystem_Builder::Create_Nebula(const TClass_Map_Object& o) {
    auto nebula = std::make_unique<TNebulae>(c_.stellar);
    // With an unknown type the nebula is still added, but without a description, type settings or
    // a call to Place.
    if (const TNebula_Type* type = c_.types.Find_Nebula_Type(o.stellar_type)) {
        nebula->Set_Description(o.description);
        // Cloud textures are loaded only when the stellar context has a texture store.
        nebula->Set_Cloud_File(type->cloud_file, c_.stellar.textures != nullptr);
        nebula->Set_Cloud_Size(Random_Real_Range(type->cloud_size_minimum, type->cloud_size_maximum, c_.random));
        nebula->Set_Orbit(type->orbit_radius, type->orbit_height,
                          Random_Real_Range(type->orbit_speed_minimum, type->orbit_speed_maximum, c_.random),
                          type->fade_rate);
        nebula->Set_Nebula_Kind(type->nebula_kind);
        nebula->Set_Sound_Names(type->sound_names);
        nebula->Set_Cloud_Count(Random_Range(type->cloud_count_minimum, type->cloud_count_maximum, c_.random));
        // Placed after the type's settings are applied, using the radius the nebula reports at
        // that point.
        const TVector p = Place(o, nebula->Get_Radius());
        nebula->Set_Position(p.x, p.y, p.z);
    }
    Attach(*nebula, o);
    return Add(std::move(nebula)) != 0;
}

bool TSystem_Builder::Create_Warp_Point(const TClass_Map_Object& o) {
    auto warp = std::make_unique<TWarp_Point>(c_.stellar);
    // Placed with the radius the new warp point reports, before its cloud and centre files are
    // set.
    const TVector p = Place(o, warp->Get_Radius());
    warp->Set_Position(p.x, p.y, p.z);
    warp->Set_Description(o.description);
    // Files are loaded only when a texture store exists; without one they are only recorded.
    const bool load = c_.stellar.textures != nullptr;
    warp->Set_Cloud_File(o.cloud_file, load);
    warp->Set_Centre_File(o.centre_file, load);
    Attach(*warp, o);
    return Add(std::move(warp)) != 0;
}

}  // namespace

// The size is checked before the list is touched, so a bad size leaves the current system in
// place. Once the list is cleared, any failure leaves it partly built.
bool Create_Map_Objects(const TClass_Map& map, TMap_Build_Context& context, std::vector<std::string>& errors,
                        std::vector<TEntrance_Point>& entrance_points) {
    const std::string shown = map.file_name.string();
    if (!Map_Size_Is_Valid(context.map_width, context.map_height, context.square_size)) {
        errors.push_back(shown + ": record 1: Invalid map size (" + std::to_string(context.map_width) + " x " +
                         std::to_string(context.map_height) + ", square " + std::to_string(context.square_size) +
                         ")");
        return false;
    }
    TSpace_Object_List& list = context.list;
    list.Clear();
    list.Restart_Ids();
    // The ids of the old system's objects may be handed out again: nothing may go on naming them.
    if (context.player_ship_id != nullptr) {
        *context.player_ship_id = 0;
    }
    if (context.followed_id != nullptr) {
        *context.followed_id = 0;
    }
    // Setup_Map can still refuse an extent that passed the check above; the same error line is
    // then reported.
    if (!list.Setup_Map(context.map_width, context.map_height)) {
        errors.push_back(shown + ": record 1: Invalid map size");
        return false;
    }

    // The look is handed to the campaign before any object is created, so it is recorded even if
    // object creation fails later.
    TCampaign_Map_Look look;
    look.physical_type = map.physical_type;
    look.star_ambient = map.star_ambient;
    look.star_diffuse = map.star_diffuse;
    look.star_specular = map.star_specular;
    look.portrait = map.portrait;
    look.skybox = map.skybox;
    context.campaign.Set_Look(context.map_number, look);

    TSystem_Builder builder(map, context, errors);
    bool ok = true;
    // The build stops at the first object that cannot be made, and the error names that object.
    for (const TClass_Map_Object& o : map.objects) {
        if (!builder.Create_Map_Object(o)) {
            errors.push_back("Could not create map object: " + o.object_name);
            ok = false;
            break;
        }
    }
    // The grid is rebuilt even after a failure, so it matches whatever objects were added.
    list.Rebuild_Grid();
    if (!ok) {
        return false;
    }

    int32_t dropped = 0;
    const double width = list.Map_Width(), height = list.Map_Height();
    // Each entrance is matched by exact name against every object. A name shared by two objects
    // gives two points with the same number; a name that matches nothing gives no point. Example:
    // an object at (500, 300) with offsets (20, -10) gives (520, 290).
    for (size_t n = 0; n < map.entrances.size() && n < static_cast<size_t>(kMax_Map_Entrances); ++n) {
        const TEntrance_Conn_Class& e = map.entrances[n];
        for (int32_t slot = 1; slot <= list.Count(); ++slot) {
            // Slots run from 1 to Count.
            const TSpace_Object* object = list.Get_By_Slot(slot);
            if (object->Get_Name() != e.object_name) {
                continue;
            }
            // Points beyond kMax_Map_Entrances are only counted, and one warning reports them
            // after the loop.
            if (entrance_points.size() >= static_cast<size_t>(kMax_Map_Entrances)) {
                ++dropped;
                continue;
            }
            TEntrance_Point point;
            point.number = static_cast<uint16_t>(n + 1);
            point.x = Clamp_Coordinate(object->Position().x + e.offset_x, 1, width);
            point.y = Clamp_Coordinate(object->Position().y + e.offset_y, 1, height);
            point.z = 0;
            entrance_points.push_back(point);
        }
    }
    if (dropped > 0) {
        builder.Warn(std::to_string(dropped) + " entrance points dropped; at most " +
                     std::to_string(kMax_Map_Entrances) + " fit");
    }
    return true;
}
