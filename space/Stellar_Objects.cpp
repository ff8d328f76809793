/*
 * Defines the stellar kinds of a star system: planets, asteroids, nebulae, warp points and stars.
 * Each kind writes and reads its own fields after its base record, moves its parts once per due
 * step of Update, and then calls Reset_Step. Flat visuals are not drawn directly: clouds, warp
 * rings and star glows are queued as camera-facing squares in the services' draw list for the
 * renderer. Models are drawn under a temporary ambient light. Every object keeps a pointer to the
 * TStellar_Services it was built with, which supply the random generator, sound, texture list,
 * effects, draw list and system map flag. A texture slot of 0 means nothing is loaded, and drawing
 * then skips that square.
 */
#include "space/Stellar_Objects.h"

#include "device/WDX.h"
#include "foundation/DebugLog.h"
#include "foundation/ErrorReport.h"
#include "foundation/Struct_Helpers.h"
#include "platform/ContentPath.h"
#include "platform/Random.h"
#include "sound/Sound.h"
#include "space/BitmapEffects.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"
#include "space/TextureList.h"
#include "space/ViewTest.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <system_error>

namespace {

constexpr double kPi = std::numbers::pi;

// Clouds and debris read from a save are drawn only from these ranges.
constexpr int32_t kSheet_Quarters = 4;

// An object outside any list falls back to one shared NullViewTest, so its drawing and camera
// distances still have a view to ask.
const ViewTest& View_Of(const TSpace_Object& object) {
    static const NullViewTest everything;
    return object.List() != nullptr ? object.List()->View() : static_cast<const ViewTest&>(everything);
}

// The upper bound of a random draw from a real count: worked out in double and held to
// 1 ... 2^31 - 1 before it becomes an integer, so a zero, huge or non-finite value from content
// gives a valid range instead of an overflowing conversion.
int32_t Draw_Bound(double value) {
    const double t = std::trunc(value);
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 1. For
    // example, 12.7 gives 12, 0.4 gives 1, and 1e12 gives 2^31 - 1.
    if (!(t >= 1)) {
        return 1;
    }
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(t);
}

// Quarter p (1 ... 4) of a sheet: columns left to right, rows top to bottom.
void Quarter_Rect(int32_t picture, float& u0, float& v0, float& u1, float& v1) {
    // Any picture outside 1 ... 4 uses quarter 1. For example, picture 3 gives column 0 and row 1,
    // so u runs 0 ... 0.5 and v runs 0.5 ... 1.
    const int32_t p = (picture >= 1 && picture <= kSheet_Quarters) ? picture : 1;
    const int32_t column = (p - 1) % 2;
    const int32_t row = (p - 1) / 2;
    u0 = static_cast<float>(column) / 2.0f;
    v0 = static_cast<float>(row) / 2.0f;
    u1 = u0 + 0.5f;
    v1 = v0 + 0.5f;
}

// A square facing the camera: its corners with the texture rectangle's corners in the order the
// effect squares use (bottom left, top left, top right, bottom right).
TStellar_Quad Facing_Square(const ViewTest& view, const TVector& centre, double half_size, float u0, float v0,
                            float u1, float v1) {
    const TVector right = Vector_Scale(view.Right(), static_cast<float>(half_size));
    const TVector up = Vector_Scale(view.Up(), static_cast<float>(half_size));
    TStellar_Quad quad;
    // Right and up are scaled by half_size, so the square's side is twice half_size.
    quad.corners = {Vector_Subtract(Vector_Subtract(centre, right), up),
                    Vector_Add(Vector_Subtract(centre, right), up), Vector_Add(Vector_Add(centre, right), up),
                    Vector_Subtract(Vector_Add(centre, right), up)};
    quad.u = {u0, u0, u1, u1};
    // Texture v grows downward, so the bottom corners take v1 and the top corners take v0.
    quad.v = {v1, v0, v0, v1};
    return quad;
}

uint32_t Grey(double level) {
    // A non-finite level becomes 0, giving opaque black. For example, 0.5 gives trunc(127.5) =
    // 127, which is 0xFF7F7F7F.
    const double clamped = std::clamp(std::isfinite(level) ? level : 0.0, 0.0, 1.0);
    const auto g = static_cast<uint32_t>(std::trunc(clamped * 255));
    return 0xFF000000u | (g << 16) | (g << 8) | g;
}

TSurface_Id Surface_Of(const TStellar_Services& services, int32_t slot) {
    // 0 without a texture list, which every caller treats as nothing to draw.
    return services.textures != nullptr ? services.textures->Get_Surface(slot) : 0;
}

// Loads a stellar sheet into the texture cache; the slot, or 0 when it cannot be found or loaded.
int32_t Load_Stellar_Sheet(TStellar_Services& services, const std::string& name, uint8_t group) {
    // Returns before any lookup when there is no texture list or no name, so an empty file name
    // never reaches the resolver.
    if (services.textures == nullptr || name.empty()) {
        return 0;
    }
    std::string error;
    const std::filesystem::path file = Resolve_Stellar_Image(services.content_folders, name, &error);
    if (file.empty()) {
        Log_Line(kLog_Change_Maps, "Stellar picture \"" + name + "\": " + error);
        return 0;
    }
    // A slot of 0 is the texture list's failure value, so its last error is logged and the 0 is
    // passed on.
    const int32_t slot = services.textures->Get_Texture(file.string(), group, kTexture_Mode_Black_Transparent);
    if (slot == 0) {
        Log_Line(kLog_Change_Maps, services.textures->Last_Error());
    }
    return slot;
}

// Draws a model lit by an ambient light of its own, putting the scene's back afterwards.
void Draw_In_Ambient(TXFile_Object& object, uint32_t ambient) {
    // The call is qualified as TXFile_Object::Draw to skip virtual dispatch. The derived Draw
    // methods call this helper, so an unqualified call would recurse. Without a device, the model
    // is drawn in the scene's ambient light unchanged.
    TWDirectX* device = object.Device();
    if (device == nullptr) {
        object.TXFile_Object::Draw();
        return;
    }
    // The scene's ambient value is saved first and restored after the draw, so later objects are
    // lit by the scene and not by this override.
    const uint32_t scene = device->Get_Render_State(TRender_State::Ambient);
    device->Set_Render_State(TRender_State::Ambient, ambient);
    object.TXFile_Object::Draw();
    device->Set_Render_State(TRender_State::Ambient, scene);
}

// Keeps a picture inside the four sheet quarters on save and load, the same fallback Quarter_Rect
// applies.
int32_t Quarter_Or_First(int32_t picture) {
    return (picture >= 1 && picture <= kSheet_Quarters) ? picture : 1;
}

}  // namespace

std::filesystem::path Resolve_Stellar_Image(const std::vector<std::filesystem::path>& content_folders,
                                            const std::string& name, std::string* error) {
    // A name that Content_Name_Problem objects to is refused before any folder is searched, and
    // the problem text becomes the error.
    const std::string problem = Content_Name_Problem(name);
    if (!problem.empty()) {
        if (error != nullptr) {
            *error = problem;
        }
        return {};
    }
    // Folders are tried in order, and the first regular file found wins. Empty folders and folders
    // without a resolvable Images\Stellar are skipped.
    for (const std::filesystem::path& folder : content_folders) {
        if (folder.empty()) {
            continue;
        }
        const std::optional<std::filesystem::path> stellar = Resolve_Content_Name(folder, "Images\\Stellar");
        if (!stellar) {
            continue;
        }
        // The name is resolved under the stellar folder itself, so it can never leave it.
        const std::optional<std::filesystem::path> found = Resolve_Content_Name(*stellar, name);
        // Uses the error_code overload, so a filesystem error counts as not found instead of
        // throwing.
        std::error_code ec;
        if (found && std::filesystem::is_regular_file(*found, ec)) {
            return *found;
        }
    }
    if (error != nullptr) {
        *error = "not found in Images\\Stellar";
    }
    return {};
}

// Rotates point about centre by moving it to the origin, turning it, and moving it back. Axis 1 is
// Y, 2 is Z and 3 is X. Any other axis returns the point unchanged.
TVector Turn_About(const TVector& point, const TVector& centre, int32_t axis, double theta) {
    TMatrix m;
    switch (axis) {
    case 1: m = Matrix_Rotation_Y(theta); break;
    case 2: m = Matrix_Rotation_Z(theta); break;
    case 3: m = Matrix_Rotation_X(theta); break;
    default: return point;
    }
    return Vector_Add(Transform_Point(m, Vector_Subtract(point, centre)), centre);
}

// --- Planet ---------------------------------------------------------------------------------------

bool TPlanet::Write(TSave_Writer& writer) const {
    // The base model record comes first, then colony type, population, heading, roll and pitch.
    // Read must take them in this same order.
    if (!TXFile_Object::Write(writer)) {
        return false;
    }
    writer.Write_String(colony_type_);
    writer.Write_String(population_);
    writer.Write_Float(heading_);
    writer.Write_Float(roll_);
    writer.Write_Float(pitch_);
    return writer.Ok();
}

bool TPlanet::Read(TSave_Reader& reader) {
    // A failed base read stops here, before any planet field is read.
    if (!TXFile_Object::Read(reader)) {
        return false;
    }
    colony_type_ = reader.Read_String();
    population_ = reader.Read_String();
    heading_ = reader.Read_Float();
    roll_ = reader.Read_Float();
    pitch_ = reader.Read_Float();
    return reader.Ok();
}

void TPlanet::Update(int32_t elapsed_ms) {
    // The base Update runs on every call with the elapsed time. The spin changes only when a step
    // is due, and Reset_Step then ends that step.
    TXFile_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // The spin angle falls by the time-scaled rotation speed, so a higher time rate turns the
    // planet further per step.
    Set_Spin_Angle(Spin_Angle() - TimeScale(Rotation_Speed()));
    Reset_Step();
}

void TPlanet::Draw() {
    // On the system map every planet shows in a flat half light, whatever side the star is on.
    if (services_->system_map_open) {
        Draw_In_Ambient(*this, Grey(0.5));
    } else {
        TXFile_Object::Draw();
    }
}

void TPlanet::Set_Colony_Info(const std::string& colony_type, const std::string& population) {
    colony_type_ = colony_type;
    population_ = population;
}

// --- Asteroid -------------------------------------------------------------------------------------

TAsteroid::TAsteroid(TStellar_Services& services) : services_(&services) {
    // Constructing an asteroid draws several values from the shared generator, so the order in
    // which objects are built changes every later draw.
    TRandom_Generator& random = *services_->random;
    // Rates of -0.005 ... 0.005 radians per step, in steps of a thousandth.
    heading_rate_ = (Random_Range(0, 10, random) - 5) / 1000.0;
    roll_rate_ = (Random_Range(0, 10, random) - 5) / 1000.0;
    pitch_rate_ = (Random_Range(0, 10, random) - 5) / 1000.0;
    // Each debris piece gets its own picture and an axis type from 1 ... 6, which Update uses to
    // choose its orbit.
    const int32_t count = Random_Range(1, 5, random);
    debris_.resize(static_cast<size_t>(count));
    for (TDebris& d : debris_) {
        d.picture = static_cast<uint16_t>(Random_Range(1, 16, random));
        d.axis_type = static_cast<uint16_t>(Random_Range(1, 6, random));
    }
    // A delay in milliseconds before the first rumble, counted down in Update.
    sound_timer_ = Random_Range(5000, 50000, random);
}

bool TAsteroid::Write(TSave_Writer& writer) const {
    if (!TXFile_Object::Write(writer)) {
        return false;
    }
    // The six angles and rates are written in a fixed order that Read's pointer list repeats.
    for (double v : {heading_, roll_, pitch_, heading_rate_, roll_rate_, pitch_rate_}) {
        writer.Write_Float(v);
    }
    // The count is capped to fit a word, and the loop stops at the same cap, so the count always
    // matches the records that follow.
    writer.Write_Word(static_cast<uint16_t>(std::min<size_t>(debris_.size(), 65535)));
    for (size_t i = 0; i < debris_.size() && i < 65535; ++i) {
        writer.Write_Word(debris_[i].picture);
        writer.Write_Vector(debris_[i].position);
        writer.Write_Word(debris_[i].axis_type);
    }
    return writer.Ok();
}

bool TAsteroid::Read(TSave_Reader& reader) {
    if (!TXFile_Object::Read(reader)) {
        return false;
    }
    for (double* v : {&heading_, &roll_, &pitch_, &heading_rate_, &roll_rate_, &pitch_rate_}) {
        *v = reader.Read_Float();
    }
    // Reads the count word and then one record per count, each built by this lambda in Write's
    // field order.
    Read_Counted_Records(reader, debris_, [](TSave_Reader& r) {
        TDebris d;
        d.picture = r.Read_Word();
        d.position = r.Read_Vector();
        d.axis_type = r.Read_Word();
        return d;
    });
    return reader.Ok();
}

void TAsteroid::Update(int32_t elapsed_ms) {
    TXFile_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // The three angles grow by their rates scaled to the time rate.
    heading_ += TimeScale(heading_rate_);
    roll_ += TimeScale(roll_rate_);
    pitch_ += TimeScale(pitch_rate_);
    // pi / 900 radians is 0.2 degrees per step before time scaling.
    const double theta = TimeScale(kPi / 900);
    for (TDebris& d : debris_) {
        // Debris axis types: 1 y+, 2 z+, 3 x-, 4 y-, 5 z-, 6 x+.
        static constexpr int32_t kAxis[7] = {0, 1, 2, 3, 1, 2, 3};
        static constexpr int32_t kSign[7] = {0, 1, 1, -1, -1, -1, 1};
        if (d.axis_type >= 1 && d.axis_type <= 6) {
            // Debris orbits the asteroid's current position, so it follows the asteroid when the
            // asteroid moves.
            d.position = Turn_About(d.position, Position(), kAxis[d.axis_type], kSign[d.axis_type] * theta);
        }
    }
    // The rumble's interval is real time: it does not follow the time rate.
    sound_timer_ -= kSpace_Step_Ms;
    // When the timer drops below 1, one non-looping rumble named "Asteroids 1" to "Asteroids 3"
    // plays at the asteroid, and a new delay is drawn.
    if (sound_timer_ < 1) {
        TRandom_Generator& random = *services_->random;
        const std::string name = "Asteroids " + std::to_string(Random_Range(1, 3, random));
        if (services_->sound != nullptr) {
            services_->sound->Play_3D_Sound(name, Position(), false);
        }
        sound_timer_ = Random_Range(5000, 50000, random);
    }
    Reset_Step();
}

void TAsteroid::Set_Position(float x, float y, float z) {
    // Moving an asteroid scatters its debris again, drawing three values per piece. Each offset is
    // (draw - 50) / 10, so a draw of 1 gives -4.9 and a draw of 100 gives 5.0.
    TXFile_Object::Set_Position(x, y, z);
    TRandom_Generator& random = *services_->random;
    for (TDebris& d : debris_) {
        const double dx = (Random_Range(1, 100, random) - 50) / 10.0;
        const double dy = (Random_Range(1, 100, random) - 50) / 10.0;
        const double dz = (Random_Range(1, 100, random) - 50) / 10.0;
        d.position = TVector{static_cast<float>(x + dx), static_cast<float>(y + dy), static_cast<float>(z + dz)};
    }
}

void TAsteroid::Draw() {
    // Uses the same half grey as planets on the system map.
    if (services_->system_map_open) {
        Draw_In_Ambient(*this, Grey(0.5));
    } else {
        TXFile_Object::Draw();
    }
}

// --- Nebula ---------------------------------------------------------------------------------------

TNebulae::TNebulae(TStellar_Services& services)
    : services_(&services), sound_timer_(Random_Range(5000, 10000, *services.random)) {}

bool TNebulae::Write(TSave_Writer& writer) const {
    // A nebula has no model, so it writes only the plain object record before its own fields.
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    writer.Write_String(cloud_file_);
    writer.Write_String(nebula_kind_);
    for (double v : {cloud_size_, orbit_radius_, orbit_height_, orbit_speed_, fade_rate_}) {
        writer.Write_Float(v);
    }
    writer.Write_String_List(sound_names_);
    writer.Write_Word(static_cast<uint16_t>(std::min<size_t>(clouds_.size(), 65535)));
    for (size_t i = 0; i < clouds_.size() && i < 65535; ++i) {
        const TCloud& c = clouds_[i];
        // Pictures are forced into 1 ... 4 and axis types clamped to a word before writing.
        writer.Write_Word(static_cast<uint16_t>(Quarter_Or_First(c.picture)));
        writer.Write_Vector(c.position);
        writer.Write_Word(static_cast<uint16_t>(std::clamp(c.axis_type, 0, 65535)));
        writer.Write_Float(c.size);
        writer.Write_Float(c.brightness);
        writer.Write_Float(c.brightness_rate);
    }
    return writer.Ok();
}

bool TNebulae::Read(TSave_Reader& reader) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    cloud_file_ = reader.Read_String();
    nebula_kind_ = reader.Read_String();
    for (double* v : {&cloud_size_, &orbit_radius_, &orbit_height_, &orbit_speed_, &fade_rate_}) {
        *v = reader.Read_Float();
    }
    reader.Read_String_List(sound_names_);
    Read_Counted_Records(reader, clouds_, [](TSave_Reader& r) {
        TCloud c;
        // A stored picture outside the four quarters reads back as quarter 1.
        c.picture = Quarter_Or_First(r.Read_Word());
        c.position = r.Read_Vector();
        c.axis_type = r.Read_Word();
        c.size = r.Read_Float();
        c.brightness = r.Read_Float();
        c.brightness_rate = r.Read_Float();
        return c;
    });
    // On a failed read the cloud sheet is not loaded.
    if (!reader.Ok()) {
        return false;
    }
    // The result is not checked. A sheet that fails to load leaves cloud_texture_ at 0, so the
    // clouds are skipped when drawn while the read still succeeds.
    Set_Cloud_File(cloud_file_, true);
    return true;
}

void TNebulae::Update(int32_t elapsed_ms) {
    TSpace_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // orbit_speed_ is in degrees per step, scaled by the time rate and converted to radians.
    const double theta = TimeScale(orbit_speed_ * kPi / 180);
    for (TCloud& c : clouds_) {
        // Axis types 1 ... 3 orbit one way about Z and 4 ... 6 the other way. Any other type stays
        // still.
        if (c.axis_type >= 1 && c.axis_type <= 3) {
            c.position = Turn_About(c.position, Position(), 2, theta);
        } else if (c.axis_type >= 4 && c.axis_type <= 6) {
            c.position = Turn_About(c.position, Position(), 2, -theta);
        }
        // The fading follows real steps, not the time rate.
        c.brightness += c.brightness_rate;
        // Brightness bounces between 0.5 and 1. For example, 0.98 with rate 0.05 becomes 1.03,
        // which is clamped to 1 with the rate flipped to -0.05.
        if (c.brightness < 0.5) {
            c.brightness = 0.5;
            c.brightness_rate = -c.brightness_rate;
        } else if (c.brightness > 1) {
            c.brightness = 1;
            c.brightness_rate = -c.brightness_rate;
        }
    }
    // Counts down by one fixed step length, so the interval between sounds is in real time.
    sound_timer_ -= kSpace_Step_Ms;
    if (sound_timer_ < 1) {
        TRandom_Generator& random = *services_->random;
        std::string name = "Nebulae 1";
        // Picks one of the named sounds uniformly, or "Nebulae 1" when the list is empty. The
        // 65535 cap keeps the bound within int32.
        if (!sound_names_.empty()) {
            name = sound_names_[static_cast<size_t>(
                Random_Range(1, static_cast<int32_t>(std::min<size_t>(sound_names_.size(), 65535)), random) - 1)];
        }
        if (services_->sound != nullptr) {
            services_->sound->Play_3D_Sound(name, Position(), false);
        }
        sound_timer_ = Random_Range(5000, 10000, random);
    }
    Reset_Step();
}

void TNebulae::Set_Position(float x, float y, float z) {
    // The clouds are scattered around the new position using the radius and orbit height, so
    // Set_Orbit must come first.
    TSpace_Object::Set_Position(x, y, z);
    TRandom_Generator& random = *services_->random;
    const double r = Get_Radius();
    const double h = orbit_height_;
    // Draw_Bound keeps each range valid when the radius or height is 0, negative, huge or not
    // finite.
    const int32_t across = Draw_Bound(r * 2 * 10);
    const int32_t high = Draw_Bound(h * 2 * 15);
    for (TCloud& c : clouds_) {
        // With r = 10, across is 200, so dx runs from (1 - 100) / 10 = -9.9 to (200 - 100) / 10 =
        // 10. With h = 4, high is 120, so dz runs from -1.9 to 10.
        const double dx = (Random_Range(1, across, random) - r * 10) / 10;
        const double dy = (Random_Range(1, across, random) - r * 10) / 10;
        const double dz = (Random_Range(1, high, random) - h * 5) / 10;
        c.position = TVector{static_cast<float>(x + dx), static_cast<float>(y + dy), static_cast<float>(z + dz)};
    }
}

float TNebulae::Part_Camera_Distance(int32_t part) const {
    // Part n is cloud n - 1. A part outside 1 ... Part_Count gives distance 0.
    if (part < 1 || part > Part_Count()) {
        return 0;
    }
    return Point_Distance(View_Of(*this).Eye(), clouds_[static_cast<size_t>(part - 1)].position);
}

void TNebulae::Draw_Part(int32_t part) {
    // Each cloud is queued separately as its own part, so it gets its own camera distance.
    if (part < 1 || part > Part_Count() || services_->draw_list == nullptr) {
        return;
    }
    const TSurface_Id surface = Surface_Of(*services_, cloud_texture_);
    if (surface == 0) {
        return;  // the sheet was never loaded, or its slot has been released since
    }
    const TCloud& c = clouds_[static_cast<size_t>(part - 1)];
    const ViewTest& view = View_Of(*this);
    // Clouds outside the view, tested with their size as the reach, queue nothing.
    if (!view.Is_In_View(c.position, c.size)) {
        return;
    }
    float u0, v0, u1, v1;
    Quarter_Rect(c.picture, u0, v0, u1, v1);
    TStellar_Quad quad = Facing_Square(view, c.position, c.size, u0, v0, u1, v1);
    quad.texture = cloud_texture_;
    quad.surface = surface;
    // The colour is grey at the cloud's brightness, so the fading dims the cloud.
    quad.colour = Grey(c.brightness);
    quad.blend = TQuad_Blend::Alpha;
    quad.lit = true;
    services_->draw_list->Add(quad);
}

uint32_t TNebulae::Map_Color() const {
    // Opaque red 100, green 35, blue 0.
    return 0xFF000000u | (100u << 16) | (35u << 8);
}

void TNebulae::Get_Map_Blob(int32_t blob, TVector& position, uint32_t& colour, float& size) const {
    // Blobs outside the clouds' range fall back to the base object's blob.
    if (blob < 1 || blob > Map_Blob_Count()) {
        TSpace_Object::Get_Map_Blob(blob, position, colour, size);
        return;
    }
    const TCloud& c = clouds_[static_cast<size_t>(blob - 1)];
    position = c.position;
    colour = Map_Color();
    size = static_cast<float>(c.size);
}

// With load false only the name is stored, and the result is true. With load true the sheet is
// loaded, and false means the slot is 0.
bool TNebulae::Set_Cloud_File(const std::string& name, bool load) {
    cloud_file_ = name;
    if (!load) {
        return true;
    }
    cloud_texture_ = Load_Stellar_Sheet(*services_, name, kTexture_Group_Nebula_Clouds);
    return cloud_texture_ != 0;
}

// The object's radius becomes the orbit radius, which both Contains and the cloud scatter in
// Set_Position use.
void TNebulae::Set_Orbit(double orbit_radius, double orbit_height, double orbit_speed, double fade_rate) {
    orbit_radius_ = orbit_radius;
    orbit_height_ = orbit_height;
    orbit_speed_ = orbit_speed;
    fade_rate_ = fade_rate;
    Set_Radius(orbit_radius);
}

// Clamped to 0 ... 65535 so the count fits the saved word. Each cloud starts at the current
// position and takes cloud_size_ and plus or minus fade_rate_, so those must be set before this
// call.
void TNebulae::Set_Cloud_Count(int32_t count) {
    TRandom_Generator& random = *services_->random;
    clouds_.assign(static_cast<size_t>(std::clamp(count, 0, 65535)), TCloud{});
    for (TCloud& c : clouds_) {
        c.picture = Random_Range(1, 4, random);
        c.position = Position();
        c.axis_type = Random_Range(1, 6, random);
        c.size = cloud_size_;
        // Starts at 0.1 ... 1.0. A start below 0.5 is raised to 0.5 on the first step, and its
        // rate is flipped.
        c.brightness = Random_Range(1, 10, random) / 10.0;
        c.brightness_rate = Random_Range(1, 2, random) == 1 ? fade_rate_ : -fade_rate_;
    }
}

// A flat test in x and y only, so a point at any height above the disc counts as inside.
bool TNebulae::Contains(const TVector& point) const {
    const double dx = static_cast<double>(point.x) - Position().x;
    const double dy = static_cast<double>(point.y) - Position().y;
    return dx * dx + dy * dy <= Get_Radius() * Get_Radius();
}

// --- Warp point -----------------------------------------------------------------------------------

TWarp_Point::TWarp_Point(TStellar_Services& services) : services_(&services) {
    // The radius is 9. Each cloud gets a picture and axis type 1 or 2, so every cloud turns about
    // Y. The speed of 0.5 lasts until Set_Position sets each cloud's own speed.
    TRandom_Generator& random = *services_->random;
    Set_Radius(9.0);
    clouds_.resize(kCloud_Count);
    for (TCloud& c : clouds_) {
        c.picture = Random_Range(1, 4, random);
        c.axis_type = Random_Range(1, 2, random);
        c.speed = 0.5;
    }
}

TWarp_Point::~TWarp_Point() {
    // Stops the looping sound so it does not outlive the warp point.
    if (sound_handle_ != 0 && services_->sound != nullptr) {
        services_->sound->Stop_Sound(sound_handle_);
    }
}

bool TWarp_Point::Write(TSave_Writer& writer) const {
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    writer.Write_String(cloud_file_);
    writer.Write_String(centre_file_);
    writer.Write_Word(static_cast<uint16_t>(Quarter_Or_First(centre_frame_)));
    writer.Write_Integer(spare_);
    writer.Write_Word(static_cast<uint16_t>(std::min<size_t>(clouds_.size(), 65535)));
    for (size_t i = 0; i < clouds_.size() && i < 65535; ++i) {
        const TCloud& c = clouds_[i];
        writer.Write_Word(static_cast<uint16_t>(Quarter_Or_First(c.picture)));
        writer.Write_Vector(c.position);
        writer.Write_Word(static_cast<uint16_t>(std::clamp(c.axis_type, 0, 65535)));
        writer.Write_Float(c.speed);
    }
    return writer.Ok();
}

bool TWarp_Point::Read(TSave_Reader& reader) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    cloud_file_ = reader.Read_String();
    centre_file_ = reader.Read_String();
    // The centre frame is forced into 1 ... 4 on read.
    centre_frame_ = Quarter_Or_First(reader.Read_Word());
    spare_ = reader.Read_Integer();
    Read_Counted_Records(reader, clouds_, [](TSave_Reader& r) {
        TCloud c;
        c.picture = Quarter_Or_First(r.Read_Word());
        c.position = r.Read_Vector();
        c.axis_type = r.Read_Word();
        c.speed = r.Read_Float();
        return c;
    });
    if (!reader.Ok()) {
        return false;
    }
    // Both sheets are loaded after a good read, and their results are not checked.
    Set_Cloud_File(cloud_file_, true);
    Set_Centre_File(centre_file_, true);
    return true;
}

void TWarp_Point::Update(int32_t elapsed_ms) {
    TSpace_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // The centre flickers once per step whatever the time rate; the ring follows the time rate.
    centre_frame_ = centre_frame_ >= kSheet_Quarters ? 1 : centre_frame_ + 1;
    for (TCloud& c : clouds_) {
        // Axis types: 1 y+, 2 y-, 3 z+, 4 z-, 5 x-, 6 x+.
        static constexpr int32_t kAxis[7] = {0, 1, 1, 2, 2, 3, 3};
        static constexpr int32_t kSign[7] = {0, 1, -1, 1, -1, -1, 1};
        if (c.axis_type >= 1 && c.axis_type <= 6) {
            // c.speed is in degrees per step, scaled by the time rate and then turned into
            // radians.
            const double theta = TimeScale(c.speed) * kPi / 180;
            c.position = Turn_About(c.position, Position(), kAxis[c.axis_type], kSign[c.axis_type] * theta);
        }
    }
    // The looping sound starts on the first due step, not at construction, and only while no
    // handle is held. The destructor uses the handle.
    if (sound_handle_ == 0 && services_->sound != nullptr) {
        sound_handle_ = services_->sound->Play_3D_Sound("Warp Point", Position(), true);
    }
    Reset_Step();
}

void TWarp_Point::Set_Position(float x, float y, float z) {
    TSpace_Object::Set_Position(x, y, z);
    TRandom_Generator& random = *services_->random;
    for (size_t n = 0; n < clouds_.size(); ++n) {
        // Cloud i, counted from 1, sits on the +x side when odd and the -x side when even. Pair k
        // widens the offset and slows the cloud. For example, i = 5 gives k = 2, an offset of 2.7
        // on the +x side and a speed of 0.5.
        const int32_t i = static_cast<int32_t>(n) + 1;
        const int32_t k = (i - 1) / 2;
        const double offset = 2.5 + 0.1 * k;
        TCloud& c = clouds_[n];
        c.position = TVector{static_cast<float>(i % 2 == 1 ? x + offset : x - offset), y, z};
        c.speed = 0.6 - 0.05 * k;
        static constexpr int32_t kAxis[7] = {0, 1, 1, 2, 2, 3, 3};
        static constexpr int32_t kSign[7] = {0, 1, -1, 1, -1, -1, 1};
        // A start angle in 3.6 degree steps across the whole circle, turned about the cloud's
        // axis.
        const double angle = Random_Range(0, 100, random) * 3.6 * kPi / 180;
        if (c.axis_type >= 1 && c.axis_type <= 6) {
            c.position = Turn_About(c.position, Position(), kAxis[c.axis_type], kSign[c.axis_type] * angle);
        }
    }
}

void TWarp_Point::Queue_Square(int32_t texture, int32_t picture, const TVector& centre) {
    // Every warp square has half side 5, is additive and unlit, and is queued only when its sheet
    // is loaded, a draw list exists and the square passes the view test.
    const TSurface_Id surface = Surface_Of(*services_, texture);
    if (surface == 0 || services_->draw_list == nullptr) {
        return;
    }
    const ViewTest& view = View_Of(*this);
    if (!view.Is_In_View(centre, 5)) {
        return;
    }
    float u0, v0, u1, v1;
    Quarter_Rect(picture, u0, v0, u1, v1);
    TStellar_Quad quad = Facing_Square(view, centre, 5, u0, v0, u1, v1);
    quad.texture = texture;
    quad.surface = surface;
    quad.colour = 0xFFFFFFFF;
    quad.blend = TQuad_Blend::Additive;
    quad.lit = false;
    services_->draw_list->Add(quad);
}

void TWarp_Point::Draw() {
    // Only the centre square is queued here. The ring clouds are queued as parts through
    // Draw_Part.
    Queue_Square(centre_texture_, centre_frame_, Position());
}

float TWarp_Point::Part_Camera_Distance(int32_t part) const {
    if (part < 1 || part > Part_Count()) {
        return 0;
    }
    return Point_Distance(View_Of(*this).Eye(), clouds_[static_cast<size_t>(part - 1)].position);
}

void TWarp_Point::Draw_Part(int32_t part) {
    // Part n draws cloud n - 1 with its own quarter of the cloud sheet.
    if (part < 1 || part > Part_Count()) {
        return;
    }
    const TCloud& c = clouds_[static_cast<size_t>(part - 1)];
    Queue_Square(cloud_texture_, c.picture, c.position);
}

bool TWarp_Point::Set_Cloud_File(const std::string& name, bool load) {
    cloud_file_ = name;
    if (!load) {
        return true;
    }
    // A missing sheet leaves slot 0, and its squares are then skipped.
    cloud_texture_ = Load_Stellar_Sheet(*services_, name, kTexture_Group_Warp_Clouds);
    return cloud_texture_ != 0;
}

bool TWarp_Point::Set_Centre_File(const std::string& name, bool load) {
    centre_file_ = name;
    if (!load) {
        return true;
    }
    centre_texture_ = Load_Stellar_Sheet(*services_, name, kTexture_Group_Warp_Centre);
    return centre_texture_ != 0;
}

// --- Star -----------------------------------------------------------------------------------------

TStar::TStar(TStellar_Services& services)
    : services_(&services), sound_name_("Star " + std::to_string(Random_Range(1, 3, *services.random))) {}

TStar::~TStar() {
    if (sound_handle_ != 0 && services_->sound != nullptr) {
        services_->sound->Stop_Sound(sound_handle_);
    }
}

bool TStar::Write(TSave_Writer& writer) const {
    // Only the ambience sound's name is added, so a loaded star plays the same one again.
    if (!TXFile_Object::Write(writer)) {
        return false;
    }
    writer.Write_String(sound_name_);
    return writer.Ok();
}

bool TStar::Read(TSave_Reader& reader) {
    if (!TXFile_Object::Read(reader)) {
        return false;
    }
    sound_name_ = reader.Read_String();
    return reader.Ok();
}

void TStar::Load_Visual(const std::string& model_file, const std::string& texture_file, bool load,
                        const std::string& transparent_texture_file) {
    TXFile_Object::Load_Visual(model_file, texture_file, load, transparent_texture_file);
    // Without load, no glow is looked up, and the earlier glow_effect_ stays as it was.
    if (!load) {
        return;
    }
    glow_effect_ = 0;
    const TBitmap_Effect_List* effects = services_->effects;
    if (effects == nullptr || effects->Count() == 0) {
        return;  // the campaign's effects are not loaded yet; the glow is looked up again on load
    }
    // Once found, the glow is sized at three times the radius.
    glow_effect_ = effects->Find_Bitmap_Effect(TBitmap_Effect_Type::Star_Glow, kStar_Glow_Family, kStar_Glow_Name);
    if (glow_effect_ != 0) {
        glow_size_ = Get_Radius() * 3;
        return;
    }
    const std::string message = "Unable to find Star Glow Effect \"" + std::string(kStar_Glow_Family) + "\".";
    // The first missing glow for these services is shown as an error, and every later one is only
    // logged.
    if (!services_->missing_glow_reported) {
        services_->missing_glow_reported = true;
        Show_Error_List({message}, "Error", "");
    } else {
        Log_Line(kLog_Change_Maps, message);
    }
}

// Grey(0.8) is trunc(204), which gives 0xFFCCCCCC.
void TStar::Draw() {
    // A star is lit from within: a strong ambient light instead of the star light it gives.
    Draw_In_Ambient(*this, Grey(0.8));
}

void TStar::Update(int32_t elapsed_ms) {
    TXFile_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // The looping ambience starts once, on the first due step, and its handle is kept for the
    // destructor.
    if (sound_handle_ == 0 && services_->sound != nullptr) {
        sound_handle_ = services_->sound->Play_3D_Sound(sound_name_, Position(), true);
    }
    Reset_Step();
}

void TStar::Set_Position(float x, float y, float z) {
    TXFile_Object::Set_Position(x, y, z);
    // Keeps the glow at three times the radius, which may have changed since the visual was
    // loaded.
    glow_size_ = Get_Radius() * 3;
}

float TStar::Part_Camera_Distance(int32_t) const {
    // Every part is measured from the star's centre.
    return Point_Distance(View_Of(*this).Eye(), Position());
}

void TStar::Draw_Part(int32_t part) {
    // Only part 1 queues anything, and only when a glow effect was found and the effects list and
    // draw list are present.
    if (part != 1 || glow_effect_ == 0 || services_->effects == nullptr || services_->draw_list == nullptr) {
        return;
    }
    const TBitmap_Effect* effect = services_->effects->Effect(glow_effect_);
    if (effect == nullptr || effect->surface == 0) {
        return;
    }
    const TBitmap_Effect_Frame* frame = effect->Frame(1);
    if (frame == nullptr) {
        return;
    }
    const ViewTest& view = View_Of(*this);
    // The texture rectangle comes from the effect's first frame, and the square's half side is
    // glow_size_.
    TStellar_Quad quad =
        Facing_Square(view, Position(), glow_size_, static_cast<float>(frame->start_x),
                      static_cast<float>(frame->start_y), static_cast<float>(frame->end_x),
                      static_cast<float>(frame->end_y));
    quad.texture = effect->texture;
    quad.surface = effect->surface;
    // Keeps Star_Glow_Color's red, green and blue, and forces the alpha to opaque.
    quad.colour = 0xFF000000u | (Star_Glow_Color() & 0x00FFFFFFu);
    quad.blend = TQuad_Blend::Glow;
    quad.lit = true;
    services_->draw_list->Add(quad);
}

int32_t Load_Stellar_Textures(TSpace_Object_List& list) {
    // Reloads the sheets of every nebula and warp point, for example after loading, and returns
    // how many loads failed. A nebula without a cloud file is skipped. A warp point always tries
    // both sheets, so an empty name counts as a failure.
    int32_t failed = 0;
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        TSpace_Object* object = list.Get_By_Slot(slot);
        if (auto* nebula = dynamic_cast<TNebulae*>(object)) {
            if (!nebula->Cloud_File().empty() && !nebula->Set_Cloud_File(nebula->Cloud_File(), true)) {
                ++failed;
            }
        } else if (auto* warp = dynamic_cast<TWarp_Point*>(object)) {
            failed += warp->Set_Cloud_File(warp->Cloud_File(), true) ? 0 : 1;
            failed += warp->Set_Centre_File(warp->Centre_File(), true) ? 0 : 1;
        }
    }
    return failed;
}

// --- Factory --------------------------------------------------------------------------------------

void Register_Stellar_Kinds(TSpace_Object_Factory& factory, TStellar_Services& services) {
    // Each maker captures the services pointer, and every object built keeps it, so the services
    // must outlive the factory and all those objects.
    TStellar_Services* s = &services;
    factory.Register(kKind_Planet, [s] { return std::make_unique<TPlanet>(*s); });
    factory.Register(kKind_Asteroid, [s] { return std::make_unique<TAsteroid>(*s); });
    factory.Register(kKind_Nebulae, [s] { return std::make_unique<TNebulae>(*s); });
    factory.Register(kKind_Warp_Point, [s] { return std::make_unique<TWarp_Point>(*s); });
    factory.Register(kKind_Star, [s] { return std::make_unique<TStar>(*s); });
}
