/*
 * Model classes are built in two ways: the data file loader makes one per record of a model class
 * file and appends it to the list, and Write and Read carry one class to and from a save record.
 * Load_Model_Classes drives the loader and keeps the list's remembered file name. It sets that
 * name only after a load without errors, and Clear drops it again. Write and Read must keep the
 * same field order, since the stream holds no field names. The point helpers write and read the x,
 * y, z prefix that all three point kinds share.
 */
#include "space/Class_XFiles.h"

#include "foundation/Io.h"

#include <cmath>
#include <stdexcept>

namespace {

// A firing point, engine point or light is stored as its x, y and z, each a real, before anything
// else of it.
template <class Point> void Write_Point_Of(TSave_Writer& writer, const Point& p) {
    writer.Write_Float(p.x);
    writer.Write_Float(p.y);
    writer.Write_Float(p.z);
}

// Reads back the three reals in the order Write_Point_Of wrote them.
template <class Point> void Read_Point_Of(TSave_Reader& reader, Point& p) {
    p.x = reader.Read_Float();
    p.y = reader.Read_Float();
    p.z = reader.Read_Float();
}

}  // namespace

bool TClass_XFile::Write(TSave_Writer& writer) const {
    // The order of the writes below is the record layout. A field added here needs its matching
    // read at the same place in Read.
    writer.Write_Word(record_number);
    writer.Write_String(name);
    writer.Write_String(model_file);
    writer.Write_String(override_texture);
    writer.Write_String(transparent_texture);
    // The fourteen reals go out in this list's order, and the pointer list in Read repeats that
    // order exactly.
    for (double value : {base_model_radius, start_rotate_x, start_rotate_y, start_rotate_z, start_scale_x,
                         start_scale_y, start_scale_z, offset_x, offset_y, offset_z, rotation_axis_x,
                         rotation_axis_y, rotation_axis_z, rotation_speed}) {
        writer.Write_Float(value);
    }
    writer.Write_3D_Color(star_glow_color);
    writer.Write_3D_Color(firing_flash_color);
    writer.Write_String(explosion_effect);
    writer.Write_3D_Color(explosion_center_color);
    writer.Write_Float(explosion_radius);
    // Each point list is written as its count in a word, followed by that many points.
    writer.Write_Word(Firing_Point_Count());
    for (const TClass_Firing_Point& p : firing_points) {
        Write_Point_Of(writer, p);
        writer.Write_Word(p.arc_start);
        writer.Write_Word(p.arc_end);
    }
    writer.Write_Word(Engine_Point_Count());
    for (const TClass_Engine_Point& p : engine_points) {
        Write_Point_Of(writer, p);
        writer.Write_Vector(p.glow_offset);
        writer.Write_3D_Color(p.glow_color);
        writer.Write_Float(p.glow_radius);
    }
    writer.Write_Word(Light_Count());
    for (const TClass_Light_Point& p : lights) {
        Write_Point_Of(writer, p);
    }
    // One check of the writer's state stands for all the writes above.
    return writer.Ok();
}

bool TClass_XFile::Read(TSave_Reader& reader) {
    record_number = reader.Read_Word();
    name = reader.Read_String();
    model_file = reader.Read_String();
    override_texture = reader.Read_String();
    transparent_texture = reader.Read_String();
    // Pointers let one loop fill the fields in the order the value list in Write sent them.
    for (double* value : {&base_model_radius, &start_rotate_x, &start_rotate_y, &start_rotate_z,
                          &start_scale_x, &start_scale_y, &start_scale_z, &offset_x, &offset_y, &offset_z,
                          &rotation_axis_x, &rotation_axis_y, &rotation_axis_z, &rotation_speed}) {
        *value = reader.Read_Float();
    }
    star_glow_color = reader.Read_3D_Color();
    firing_flash_color = reader.Read_3D_Color();
    explosion_effect = reader.Read_String();
    explosion_center_color = reader.Read_3D_Color();
    explosion_radius = reader.Read_Float();
    // Each lambda rebuilds one point exactly as the matching loop in Write laid it out.
    Read_Counted_Records(reader, firing_points, [](TSave_Reader& r) {
        TClass_Firing_Point p;
        Read_Point_Of(r, p);
        p.arc_start = r.Read_Word();
        p.arc_end = r.Read_Word();
        return p;
    });
    Read_Counted_Records(reader, engine_points, [](TSave_Reader& r) {
        TClass_Engine_Point p;
        Read_Point_Of(r, p);
        p.glow_offset = r.Read_Vector();
        p.glow_color = r.Read_3D_Color();
        p.glow_radius = r.Read_Float();
        return p;
    });
    Read_Counted_Records(reader, lights, [](TSave_Reader& r) {
        TClass_Light_Point p;
        Read_Point_Of(r, p);
        return p;
    });
    return reader.Ok();
}

void Copy_Class(TClass_XFile& target, const TClass_XFile& source) {
    // Plain assignment copies the three point vectors by value, so target shares no storage with
    // source.
    target = source;
}

// --- The list -------------------------------------------------------------------------------------

void TClass_XFile_List::Clear() {
    classes_.clear();
    // Forgetting the file name makes the next Load_Model_Classes read from disk, even for the same
    // path.
    loaded_file_.clear();
}

void TClass_XFile_List::Add_Class(std::unique_ptr<TClass_XFile> model_class) {
    // A null pointer is ignored, so the list never holds an empty entry.
    if (model_class) {
        classes_.push_back(std::move(model_class));
    }
}

const TClass_XFile* TClass_XFile_List::Find_Class(std::string_view name) const {
    // Searching from the end makes the last of several classes with the same name win.
    for (auto it = classes_.rbegin(); it != classes_.rend(); ++it) {
        if ((*it)->name == name) {
            return it->get();
        }
    }
    return nullptr;
}

const TClass_XFile* TClass_XFile_List::Class_At(int32_t number) const {
    if (number < 1 || number > Count()) {
        return nullptr;
    }
    // Numbers start at 1, so class 1 is classes_[0].
    return classes_[static_cast<size_t>(number - 1)].get();
}

// --- The loader -----------------------------------------------------------------------------------

uint16_t TClass_XFile_Data_File_Loader::Read_Arc(const std::string& key) {
    // For example, 45.25 degrees gives 452.5 tenths, which truncation turns into 452.
    const double tenths = Read_Float(key) * 10;
    // Arcs are kept as 16-bit counts of tenths of a degree; a value that does not fit is refused
    // rather than wrapped into some other arc.
    if (!(tenths >= 0 && tenths <= 65535)) {
        throw std::range_error("\"" + key + "\" in record \"" + Record_Name() +
                               "\" is outside 0 to 6553.5 degrees");
    }
    return static_cast<uint16_t>(std::trunc(tenths));
}

void TClass_XFile_Data_File_Loader::Process_Record(int32_t record_number) {
    auto c = std::make_unique<TClass_XFile>();
    // Record numbers past 65535 are held at 65535 rather than wrapping to a small number.
    c->record_number = static_cast<uint16_t>(record_number > 65535 ? 65535 : record_number);
    c->name = Read_String("Name");
    // Naming the record right after its name is read lets later messages, such as the arc range
    // error, say which record failed.
    Set_Record_Name(c->name);
    c->model_file = Read_String("XFile");
    c->override_texture = Read_String("Override Texture Filename");
    // The false makes this key optional, so a record without it is not reported.
    c->transparent_texture = Read_String("Transparent Texture Filename", false);
    c->base_model_radius = Read_Float("Base Model Radius");
    c->start_rotate_x = Read_Float("Starting Rotate X");
    c->start_rotate_y = Read_Float("Starting Rotate Y");
    c->start_rotate_z = Read_Float("Starting Rotate Z");
    c->start_scale_x = Read_Float("Starting Scale X");
    c->start_scale_y = Read_Float("Starting Scale Y");
    c->start_scale_z = Read_Float("Starting Scale Z");
    c->offset_x = Read_Float("Starting Position Offset X");
    c->offset_y = Read_Float("Starting Position Offset Y");
    c->offset_z = Read_Float("Starting Position Offset Z");
    c->rotation_axis_x = Read_Float("Continual Rotation Vector X");
    c->rotation_axis_y = Read_Float("Continual Rotation Vector Y");
    c->rotation_axis_z = Read_Float("Continual Rotation Vector Z");
    c->rotation_speed = Read_Float("Continual Rotation Speed");
    c->star_glow_color = Read_3D_Color("Star Glow Color");
    c->firing_flash_color = Read_3D_Color("Firing Flash Color");
    c->explosion_effect = Read_String("Explosion Effect");
    c->explosion_center_color = Read_3D_Color("Explosion Center Color");
    c->explosion_radius = Read_Float("Explosion Radius");
    Check_Reference(kData_Reference_Model_File, c->model_file, "XFile", c->override_texture);
    Check_Reference(kData_Reference_Texture, c->override_texture, "Override Texture Filename");
    Check_Reference(kData_Reference_Texture, c->transparent_texture, "Transparent Texture Filename");
    Check_Reference(kData_Reference_Explosion_Effect, c->explosion_effect, "Explosion Effect");

    // The counts are 16-bit, but the loop counters are 32-bit so that n <= 65535 can become false.
    // A 16-bit counter would wrap around and the loop would never end.
    const uint16_t firing_count = Read_Word("Number Of Firing Points");
    c->firing_points.reserve(firing_count);
    for (uint32_t n = 1; n <= firing_count; ++n) {
        const std::string key = "Firing Point " + std::to_string(n);
        TClass_Firing_Point p;
        p.x = Read_Float(key + " X");
        p.y = Read_Float(key + " Y");
        p.z = Read_Float(key + " Z");
        p.arc_start = Read_Arc(key + " Arc Start");
        p.arc_end = Read_Arc(key + " Arc End");
        c->firing_points.push_back(p);
    }

    const uint16_t engine_count = Read_Word("Number Of Engine Points");
    c->engine_points.reserve(engine_count);
    for (uint32_t n = 1; n <= engine_count; ++n) {
        const std::string key = "Engine Point " + std::to_string(n);
        TClass_Engine_Point p;
        p.x = Read_Float(key + " X");
        p.y = Read_Float(key + " Y");
        p.z = Read_Float(key + " Z");
        // Each glow offset component is narrowed to float as it goes into the vector.
        p.glow_offset.x = static_cast<float>(Read_Float(key + " Glow Offset X"));
        p.glow_offset.y = static_cast<float>(Read_Float(key + " Glow Offset Y"));
        p.glow_offset.z = static_cast<float>(Read_Float(key + " Glow Offset Z"));
        p.glow_color = Read_3D_Color(key + " Glow Color");
        p.glow_radius = Read_Float(key + " Glow Radius");
        c->engine_points.push_back(p);
    }

    const uint16_t light_count = Read_Word("Number Of Lights");
    c->lights.reserve(light_count);
    for (uint32_t n = 1; n <= light_count; ++n) {
        const std::string key = "Light Point " + std::to_string(n);
        TClass_Light_Point p;
        p.x = Read_Float(key + " X");
        p.y = Read_Float(key + " Y");
        p.z = Read_Float(key + " Z");
        c->lights.push_back(p);
    }
    // The class is appended only after every key has been read. If Read_Arc throws, the unique_ptr
    // frees the half-built class and the list never sees it.
    list_.Add_Class(std::move(c));
}

bool Load_Model_Classes(TClass_XFile_List& list, const std::filesystem::path& file_name) {
    // The non-empty test keeps an empty path from matching the empty name that a fresh or failed
    // list holds.
    if (!list.loaded_file_.empty() && list.loaded_file_ == file_name) {
        return true;
    }
    // The remembered name is dropped before reading, so a failed load of another file is never
    // mistaken for the classes of the file loaded before it.
    list.Clear();
    TClass_XFile_Data_File_Loader loader(file_name, list);
    if (!Load_Data_File(loader, kModel_Class_Errors_Header)) {
        return false;
    }
    // The name is set only on success, so a failed load is read again on the next call.
    list.loaded_file_ = file_name;
    return true;
}
