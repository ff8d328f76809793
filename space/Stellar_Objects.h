#pragma once
#include "foundation/Io.h"
#include "space/Stellar_Draw.h"
#include "space/XFileObject.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ISound;
class TBitmap_Effect_List;
class TRandom_Generator;
class TSpace_Object_Factory;
class TSpace_Object_List;
class TTexture_List;

// What the stellar objects (planets, asteroids, nebulae, warp points and stars) are lent by the
// game: the random generator their scatter and timers draw from, the sound seam, the bitmap effects
// table (star glows), the texture cache and the content folders their cloud sheets are found in,
// and the draw list their camera-facing squares go to. Everything but the generator may be absent:
// then the objects are silent, glowless or undrawn, never failing.
struct TStellar_Services {
    explicit TStellar_Services(TRandom_Generator& random_generator) : random(&random_generator) {}

    TRandom_Generator* random;
    ISound* sound = nullptr;
    const TBitmap_Effect_List* effects = nullptr;
    TTexture_List* textures = nullptr;
    // Cloud and centre sheets are looked for in "Images\Stellar\" of each folder in turn (the
    // campaign's, then the program's).
    std::vector<std::filesystem::path> content_folders;
    TStellar_Draw_List* draw_list = nullptr;
    // True while the system map is open: planets are then lit by a flat grey.
    bool system_map_open = false;
    // Set once a missing star glow has been reported, so the report is shown once per game.
    bool missing_glow_reported = false;
};

// Texture groups of the stellar sheets, released together when a map is left.
constexpr uint8_t kTexture_Group_Nebula_Clouds = 3;
constexpr uint8_t kTexture_Group_Warp_Clouds = 4;
constexpr uint8_t kTexture_Group_Warp_Centre = 5;

// Resolves a cloud or centre sheet name in "Images\Stellar\" of each content folder in turn (letter
// case ignored, either slash). Empty for a name that is refused (absolute, a drive letter, "..") or
// found in no folder; the reason goes to error when given.
std::filesystem::path Resolve_Stellar_Image(const std::vector<std::filesystem::path>& content_folders,
                                            const std::string& name, std::string* error = nullptr);

// Turns a point about the axis through centre by theta: about y (1), z (2) or x (3) of the rotation
// matrices, with the sign given. The stellar objects each map their axis types onto these.
TVector Turn_About(const TVector& point, const TVector& centre, int32_t axis, double theta);

// A planet: a model object that spins and carries the colony type and population shown at its
// landing site. Registered with the campaign when its map is built.
class TPlanet : public TXFile_Object {
public:
    explicit TPlanet(TStellar_Services& services) : services_(&services) {}

    uint8_t Get_Kind() const override { return kKind_Planet; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Planet; }
    float Get_Heading() const override { return static_cast<float>(heading_); }
    float Get_Roll() const override { return static_cast<float>(roll_); }
    float Get_Pitch() const override { return static_cast<float>(pitch_); }
    bool Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    // Each step the spin angle falls by the time-scaled rotation speed.
    void Update(int32_t elapsed_ms) override;
    void Draw() override;

    void Set_Colony_Info(const std::string& colony_type, const std::string& population);
    const std::string& Colony_Type() const { return colony_type_; }
    const std::string& Population() const { return population_; }

private:
    TStellar_Services* services_;
    std::string colony_type_;
    std::string population_;
    double heading_ = 0, roll_ = 0, pitch_ = 0;
};

// An asteroid: a model object tumbling at its own three rates, with a few debris points turning
// about it and a rumble now and then.
class TAsteroid : public TXFile_Object {
public:
    struct TDebris {
        uint16_t picture = 1;  // 1 ... 16
        TVector position{};
        uint16_t axis_type = 1;  // 1 ... 6
    };

    // Draws the tumble rates, the debris and the first rumble's delay.
    explicit TAsteroid(TStellar_Services& services);

    uint8_t Get_Kind() const override { return kKind_Asteroid; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Asteroid; }
    float Get_Heading() const override { return static_cast<float>(heading_); }
    float Get_Roll() const override { return static_cast<float>(roll_); }
    float Get_Pitch() const override { return static_cast<float>(pitch_); }
    bool Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    void Update(int32_t elapsed_ms) override;
    // Moves the asteroid and scatters its debris within 5 of the new position.
    void Set_Position(float x, float y, float z) override;
    void Draw() override;

    double Heading_Rate() const { return heading_rate_; }
    double Roll_Rate() const { return roll_rate_; }
    double Pitch_Rate() const { return pitch_rate_; }
    const std::vector<TDebris>& Debris() const { return debris_; }
    int32_t Sound_Timer() const { return sound_timer_; }
    void Set_Sound_Timer(int32_t ms) { sound_timer_ = ms; }

private:
    TStellar_Services* services_;
    double heading_ = 0, roll_ = 0, pitch_ = 0;
    double heading_rate_ = 0, roll_rate_ = 0, pitch_rate_ = 0;
    std::vector<TDebris> debris_;
    int32_t sound_timer_ = 0;
};

// A nebula: a drifting cloud of camera-facing squares orbiting its centre, each fading in and out.
// Its radius is its orbit radius; ships inside it see and are seen less well (the radar asks
// Contains). Drawn only through its parts, one per cloud.
class TNebulae : public TSpace_Object {
public:
    struct TCloud {
        int32_t picture = 1;  // quarter 1 ... 4 of the sheet
        TVector position{};
        int32_t axis_type = 1;  // 1 ... 3 turn one way about z, 4 ... 6 the other
        double size = 0;
        double brightness = 1;  // 0.5 ... 1
        double brightness_rate = 0;
    };

    explicit TNebulae(TStellar_Services& services);

    uint8_t Get_Kind() const override { return kKind_Nebulae; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Nebulae; }
    bool Write(TSave_Writer& writer) const override;
    // Reads the record and loads the cloud sheet again; a cloud picture outside 1 ... 4 becomes 1.
    bool Read(TSave_Reader& reader) override;
    void Update(int32_t elapsed_ms) override;
    // Moves the nebula and scatters its clouds over its orbit radius and height.
    void Set_Position(float x, float y, float z) override;
    bool Draw_Sorted() const override { return true; }
    bool Has_Parts() const override { return true; }
    int32_t Part_Count() const override { return static_cast<int32_t>(clouds_.size()); }
    float Part_Camera_Distance(int32_t part) const override;
    // Queues cloud 1 ... count when its sphere is in view and its sheet is loaded.
    void Draw_Part(int32_t part) override;
    uint32_t Map_Color() const override;
    int32_t Map_Blob_Count() const override { return static_cast<int32_t>(clouds_.size()); }
    void Get_Map_Blob(int32_t blob, TVector& position, uint32_t& colour, float& size) const override;

    // Stores the sheet name; with load, resolves it in the stellar pictures and loads it. False
    // when loading was asked for and the sheet could not be found or loaded.
    bool Set_Cloud_File(const std::string& name, bool load);
    void Set_Nebula_Kind(const std::string& kind) { nebula_kind_ = kind; }
    void Set_Sound_Names(const std::vector<std::string>& names) { sound_names_ = names; }
    void Set_Cloud_Size(double size) { cloud_size_ = size; }
    // Stores the orbit; the nebula's radius becomes the orbit radius.
    void Set_Orbit(double orbit_radius, double orbit_height, double orbit_speed, double fade_rate);
    // Makes count clouds at the nebula's position (Set_Position scatters them).
    void Set_Cloud_Count(int32_t count);
    // Whether a point lies within the nebula's orbit radius (on the plane, ignoring height).
    bool Contains(const TVector& point) const;

    const std::string& Cloud_File() const { return cloud_file_; }
    const std::string& Nebula_Kind() const { return nebula_kind_; }
    const std::vector<std::string>& Sound_Names() const { return sound_names_; }
    double Cloud_Size() const { return cloud_size_; }
    double Orbit_Radius() const { return orbit_radius_; }
    double Orbit_Height() const { return orbit_height_; }
    double Orbit_Speed() const { return orbit_speed_; }
    double Fade_Rate() const { return fade_rate_; }
    int32_t Cloud_Texture() const { return cloud_texture_; }
    const std::vector<TCloud>& Clouds() const { return clouds_; }
    std::vector<TCloud>& Clouds() { return clouds_; }
    int32_t Sound_Timer() const { return sound_timer_; }
    void Set_Sound_Timer(int32_t ms) { sound_timer_ = ms; }

private:
    TStellar_Services* services_;
    std::string cloud_file_;
    std::string nebula_kind_ = "Normal";
    double cloud_size_ = 0;
    double orbit_radius_ = 0;
    double orbit_height_ = 0;
    double orbit_speed_ = 0.2;
    double fade_rate_ = 0.002;
    std::vector<std::string> sound_names_;
    int32_t cloud_texture_ = 0;
    std::vector<TCloud> clouds_;
    int32_t sound_timer_ = 0;
};

// A warp point: a ring of clouds circling a flickering centre, with a looped hum while it is
// updated. Flying into it is the game screen's business.
class TWarp_Point : public TSpace_Object {
public:
    struct TCloud {
        int32_t picture = 1;  // quarter 1 ... 4 of the cloud sheet
        TVector position{};
        int32_t axis_type = 1;  // 1 ... 6; creation gives 1 or 2
        double speed = 0.5;     // degrees per step
    };
    static constexpr int32_t kCloud_Count = 20;

    explicit TWarp_Point(TStellar_Services& services);
    // Stops the hum.
    ~TWarp_Point() override;

    uint8_t Get_Kind() const override { return kKind_Warp_Point; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Warp_Point; }
    bool Write(TSave_Writer& writer) const override;
    // Reads the record and loads both sheets again; a picture or centre frame outside 1 ... 4
    // becomes 1.
    bool Read(TSave_Reader& reader) override;
    void Update(int32_t elapsed_ms) override;
    // Moves the warp point and lays its clouds out in a widening ring around it.
    void Set_Position(float x, float y, float z) override;
    // Queues the centre square of the current frame.
    void Draw() override;
    bool Draw_Sorted() const override { return true; }
    bool Has_Parts() const override { return true; }
    int32_t Part_Count() const override { return static_cast<int32_t>(clouds_.size()); }
    float Part_Camera_Distance(int32_t part) const override;
    void Draw_Part(int32_t part) override;

    bool Set_Cloud_File(const std::string& name, bool load);
    bool Set_Centre_File(const std::string& name, bool load);

    const std::string& Cloud_File() const { return cloud_file_; }
    const std::string& Centre_File() const { return centre_file_; }
    int32_t Centre_Frame() const { return centre_frame_; }
    int32_t Cloud_Texture() const { return cloud_texture_; }
    int32_t Centre_Texture() const { return centre_texture_; }
    const std::vector<TCloud>& Clouds() const { return clouds_; }
    int32_t Sound_Handle() const { return sound_handle_; }

private:
    void Queue_Square(int32_t texture, int32_t picture, const TVector& centre);

    TStellar_Services* services_;
    std::string cloud_file_;
    std::string centre_file_;
    int32_t centre_frame_ = 1;
    int32_t spare_ = 0;  // kept in saves, unused
    int32_t cloud_texture_ = 0;
    int32_t centre_texture_ = 0;
    std::vector<TCloud> clouds_;
    int32_t sound_handle_ = 0;
};

// A star: a model object with a glow square drawn around it and a looped roar while updated.
class TStar : public TXFile_Object {
public:
    explicit TStar(TStellar_Services& services);
    // Stops the roar.
    ~TStar() override;

    uint8_t Get_Kind() const override { return kKind_Star; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Star; }
    bool Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    // Loads the model and, when loading, looks up the star glow effect. Without an effects table
    // (the campaign's effects are loaded after the map is built) the glow stays 0 silently; with a
    // table that lacks the glow the report is shown once per game and later misses are logged.
    void Load_Visual(const std::string& model_file, const std::string& texture_file, bool load,
                     const std::string& transparent_texture_file) override;
    void Update(int32_t elapsed_ms) override;
    // Draws the model in a strong grey ambient light.
    void Draw() override;
    // Moves the star; the glow is three times its radius.
    void Set_Position(float x, float y, float z) override;
    bool Draw_Sorted() const override { return true; }
    bool Has_Parts() const override { return true; }
    int32_t Part_Count() const override { return 1; }
    float Part_Camera_Distance(int32_t part) const override;
    // Queues the glow square; nothing when the star has no glow effect.
    void Draw_Part(int32_t part) override;

    uint16_t Glow_Effect() const { return glow_effect_; }
    double Glow_Size() const { return glow_size_; }
    const std::string& Sound_Name() const { return sound_name_; }
    int32_t Sound_Handle() const { return sound_handle_; }

private:
    TStellar_Services* services_;
    uint16_t glow_effect_ = 0;
    double glow_size_ = 0;
    std::string sound_name_;
    int32_t sound_handle_ = 0;
};

// The bitmap effect looked up for star glows.
inline constexpr const char* kStar_Glow_Family = "Star Glow Standard";
inline constexpr const char* kStar_Glow_Name = "Main Star Glow";

// Loads the cloud and centre sheets of every nebula and warp point in the list again, after the
// textures of a map have been released or shared slots reused. Returns how many could not be loaded.
int32_t Load_Stellar_Textures(TSpace_Object_List& list);

// Registers the five stellar kinds with a factory, each made with these services (which must
// outlive the factory's use).
void Register_Stellar_Kinds(TSpace_Object_Factory& factory, TStellar_Services& services);
