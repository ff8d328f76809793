#include "engine/Test_Scene.h"

#include "ai/AI_Script.h"
#include "campaign/Campaign_Content.h"
#include "device/WDX.h"
#include "engine/DC_Main.h"
#include "engine/Frame_Game_View.h"
#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "engine/Game_Ship_Services.h"
#include "engine/Scene_Ships.h"
#include "foundation/GameOptions.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "ships/SpaceObject_Ship.h"
#include "space/BitmapEffects.h"
#include "space/Class_XFiles.h"
#include "space/SpaceObjectList.h"
#include "space/Spawn_Placement.h"
#include "space/TextureList.h"
#include "space/XFileObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr int32_t kMap_Size = 1000;
constexpr float kPi = std::numbers::pi_v<float>;

// --- Pictures -------------------------------------------------------------------------------------

uint32_t Blend(uint32_t a, uint32_t b, float t) {
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    uint32_t out = 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

float Hash01(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x27D4EB2Du ^ uint32_t(y) * 0x165667B1u ^ seed * 0x9E3779B9u;
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return float(h & 0xFFFF) / 65535.0f;
}

// Smooth value noise: the hashed lattice blended across each cell of size cell.
float Smooth_Noise(float x, float y, int cell, uint32_t seed) {
    const float fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// A world of oceans and land in bands of cloud.
TImage Planet_Picture() {
    TImage image(256, 128);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float land = Smooth_Noise(float(x), float(y), 24, 7) * 0.7f +
                               Smooth_Noise(float(x), float(y), 8, 8) * 0.3f;
            uint32_t c = land > 0.55f ? Blend(0xFF5A7A3A, 0xFFA09060, (land - 0.55f) * 3)
                                      : Blend(0xFF103060, 0xFF2A6090, land);
            const float cloud = Smooth_Noise(float(x) * 0.5f, float(y) * 2.0f, 10, 9);
            if (cloud > 0.6f) {
                c = Blend(c, 0xFFF0F0F0, (cloud - 0.6f) * 3);
            }
            image.At(x, y) = c;
        }
    }
    return image;
}

// Plates of hull with seams and a stripe.
TImage Hull_Picture() {
    TImage image(128, 128);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t c = Blend(0xFF5C6470, 0xFFB8C0CC, Hash01(x / 16, y / 16, 3) * 0.6f + 0.3f);
            if (x % 16 == 0 || y % 16 == 0) {
                c = 0xFF2A2E34;
            }
            if (y >= 56 && y < 72) {
                c = Blend(c, 0xFFC04828, 0.8f);
            }
            image.At(x, y) = c;
        }
    }
    return image;
}

// A station's skin: panels with rows of lit windows.
TImage Station_Picture() {
    TImage image(64, 64);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool window = x % 6 < 2 && y % 12 >= 5 && y % 12 < 8;
            image.At(x, y) = window ? 0xFFFFE8A0 : Blend(0xFF485058, 0xFF98A0A8, Hash01(x / 8, y / 4, 5));
        }
    }
    return image;
}

TImage Rock_Picture() {
    TImage image(64, 64);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.At(x, y) = Blend(0xFF3A3430, 0xFF8C8070, Smooth_Noise(float(x), float(y), 6, 11));
        }
    }
    return image;
}

// The star's face: hot and mottled (it glows by itself, so lighting does not darken it).
TImage Star_Picture() {
    TImage image(128, 64);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.At(x, y) = Blend(0xFFFF9A30, 0xFFFFF4C0, Smooth_Noise(float(x), float(y), 5, 13));
        }
    }
    return image;
}

// A soft round glow on black (black is transparent under the alpha test, and adds nothing).
TImage Glow_Picture() {
    TImage image(64, 64);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float dx = (x - 31.5f) / 32, dy = (y - 31.5f) / 32;
            const float f = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            image.At(x, y) = Blend(0xFF000000, 0xFFFFFFFF, f * f);
        }
    }
    return image;
}

// --- The scene's objects --------------------------------------------------------------------------

// The device pictures every object of the scene draws with; released with the last object.
struct TScene_Textures {
    TWDirectX* device = nullptr;
    TSurface_Id planet = 0, hull = 0, station = 0, rock = 0, star = 0, glow = 0;
    ~TScene_Textures() {
        if (device != nullptr) {
            for (TSurface_Id id : {planet, hull, station, rock, star, glow}) {
                device->Release_Surface(id);
            }
        }
    }
    bool Complete() const { return planet && hull && station && rock && star && glow; }
};

TWDX_Material Material(TSurface_Id texture, uint32_t specular, float power, uint32_t emissive = 0) {
    TWDX_Material m;
    m.texture = texture;
    m.specular = specular;
    m.power = power;
    m.emissive = emissive;
    return m;
}

// A circle flown at a steady speed: at angle a the position is centre + radius (cos a, sin a) and
// the heading a points along the circle, (-sin a, cos a).
struct TOrbit {
    bool active = false;
    TVector centre{};
    float radius = 1, angle = 0, speed = 0;  // speed in units per 20 ms step

    TVector Position() const {
        return TVector{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z};
    }
    void Step(const TSpace_Object& object) {
        angle = std::fmod(angle + static_cast<float>(object.TimeScale(speed / radius)), 2 * kPi);
    }
};

// A body drawn from a generated model: it turns about its own axis, may fly an orbit, and is drawn
// lit in the model state.
class TScene_Body final : public TSpace_Object {
public:
    TScene_Body(uint8_t kind, TSpace_Object_Type type, std::shared_ptr<TScene_Textures> textures)
        : kind_(kind), type_(type), textures_(std::move(textures)) {}

    uint8_t Get_Kind() const override { return kind_; }
    TSpace_Object_Type Get_Type() const override { return type_; }
    float Get_Heading() const override { return orbit_.active ? orbit_.angle : 0; }
    float Get_Speed() const override { return orbit_.speed; }
    uint16_t Get_Target_Id() const override { return target_; }

    void Add_Mesh(std::shared_ptr<const TWDX_Mesh_Geometry> geometry, const TWDX_Material& material,
                  const TDX_Matrix& placement = TDX_Matrix{}) {
        auto frame = std::make_unique<TWDX_Frame>();
        frame->matrix = placement;
        TWDX_Mesh mesh;
        mesh.geometry = std::move(geometry);
        mesh.materials = {material};
        frame->meshes.push_back(std::move(mesh));
        model_.Root().children.push_back(std::move(frame));
    }
    void Set_Spin(float radians_per_step, float tilt) {
        spin_rate_ = radians_per_step;
        tilt_ = tilt;
    }
    void Set_Orbit(const TOrbit& orbit) { orbit_ = orbit; }
    void Set_Target(uint16_t id) { target_ = id; }

    void Update(int32_t elapsed_ms) override {
        TSpace_Object::Update(elapsed_ms);
        if (Step_Due()) {
            spin_ = std::fmod(spin_ + static_cast<float>(TimeScale(spin_rate_)), 2 * kPi);
            if (orbit_.active) {
                orbit_.Step(*this);
                const TVector p = orbit_.Position();
                Set_Position(p.x, p.y, p.z);
            }
            Reset_Step();
        }
    }
    void Prepare_Frame() override {
        const TVector& p = Position();
        model_.Root().matrix =
            wdx::Matrix_Multiply(wdx::Matrix_Multiply(wdx::Matrix_Multiply(wdx::Matrix_Rotation_Z(spin_),
                                                                           wdx::Matrix_Rotation_X(tilt_)),
                                                      wdx::Matrix_Rotation_Z(Get_Heading())),
                                 wdx::Matrix_Translation(p.x, p.y, p.z));
    }
    void Draw() override {
        if (Device() != nullptr) {
            Set_Default_Model_State(*Device());
            Device()->Render_Model(model_);
        }
    }

private:
    uint8_t kind_;
    TSpace_Object_Type type_;
    std::shared_ptr<TScene_Textures> textures_;
    TWDirect3DxFile model_;
    float spin_rate_ = 0, spin_ = 0, tilt_ = 0;
    TOrbit orbit_;
    uint16_t target_ = 0;
};

// A body drawn from a model class of the campaign: a ship, the station, an asteroid. It turns by
// its class's continual rotation and may fly an orbit.
class TScene_Model final : public TXFile_Object {
public:
    TScene_Model(uint8_t kind, TSpace_Object_Type type) : kind_(kind), type_(type) {}

    uint8_t Get_Kind() const override { return kind_; }
    TSpace_Object_Type Get_Type() const override { return type_; }
    float Get_Heading() const override { return orbit_.active ? orbit_.angle : heading_; }
    float Get_Speed() const override { return orbit_.speed; }
    uint16_t Get_Target_Id() const override { return target_; }
    void Set_Orbit(const TOrbit& orbit) { orbit_ = orbit; }
    void Set_Target(uint16_t id) { target_ = id; }
    void Set_Heading(float heading) { heading_ = heading; }

    void Update(int32_t elapsed_ms) override {
        TSpace_Object::Update(elapsed_ms);
        if (Step_Due()) {
            Set_Spin_Angle(std::fmod(Spin_Angle() + TimeScale(Rotation_Speed()), 2 * std::numbers::pi));
            if (orbit_.active) {
                orbit_.Step(*this);
                const TVector p = orbit_.Position();
                Set_Position(p.x, p.y, p.z);
            }
            Reset_Step();
        }
    }

private:
    uint8_t kind_;
    TSpace_Object_Type type_;
    TOrbit orbit_;
    float heading_ = 0;
    uint16_t target_ = 0;
};

// The default campaign's model classes, when the content is there.
struct TScene_Content {
    const TClass_XFile_List* classes = nullptr;
    TTexture_List* textures = nullptr;
    TTexture_Resolver resolve;

    // An object of the named class, loaded and textured; nullptr when the class or its model is
    // missing (the scene then makes the body from a generated shape).
    std::unique_ptr<TScene_Model> Make(const std::string& class_name, uint8_t kind, TSpace_Object_Type type,
                                       TWDirectX& device) const {
        const TClass_XFile* c = classes != nullptr ? classes->Find_Class(class_name) : nullptr;
        if (c == nullptr || textures == nullptr) {
            return nullptr;
        }
        auto object = std::make_unique<TScene_Model>(kind, type);
        object->Set_Device(&device);
        Apply_Class(*object, *c);
        object->Set_Class_Name(c->name);
        object->Set_Name(c->name);
        object->Load_Visual(c->model_file, c->override_texture, true, c->transparent_texture);
        if (!object->Has_Model()) {
            return nullptr;
        }
        Bind_Model_Textures(*object, *textures, resolve);
        object->Set_Radius(c->base_model_radius);
        return object;
    }
};

// A glow that blends with what lies behind it, so it is drawn depth sorted: around a body, or at
// the tail of the ship it follows (found by id each frame; gone with it).
class TScene_Glow final : public TSpace_Object {
public:
    TScene_Glow(std::shared_ptr<TScene_Textures> textures, float size, uint32_t colour,
                uint16_t follow_id = 0, float behind = 0)
        : textures_(std::move(textures)), size_(size), colour_(colour), follow_id_(follow_id),
          behind_(behind) {
        Set_Radius(size);
    }
    uint8_t Get_Kind() const override { return kKind_Smoke; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Smoke; }
    bool Draw_Sorted() const override { return true; }
    bool Can_Be_Hit() const override { return false; }

    void Prepare_Frame() override {
        if (follow_id_ == 0 || List() == nullptr) {
            return;
        }
        const TSpace_Object* ship = List()->Find(follow_id_);
        if (ship == nullptr) {
            List()->Kill(Get_Id());
            return;
        }
        // At the first engine of a ship built from a model, else behind its centre.
        if (const auto* model = dynamic_cast<const TXFile_Object*>(ship);
            model != nullptr && model->Engine_Point_Count() > 0) {
            TVector engine{}, offset{};
            uint32_t colour = 0;
            double radius = 0;
            model->Get_Engine_Point(1, engine, offset, colour, radius);
            const TVector p = model->To_World(Vector_Add(engine, offset));
            Set_Position(p.x, p.y, p.z);
            return;
        }
        const float h = ship->Get_Heading();
        const TVector& p = ship->Position();
        Set_Position(p.x + behind_ * std::sin(h), p.y - behind_ * std::cos(h), p.z);
    }
    void Draw() override {
        TWDirectX* device = Device();
        if (device == nullptr) {
            return;
        }
        TDX_Matrix inverse_view;
        wdx::Matrix_Inverse(device->Get_Transform(TTransform_Kind::View), inverse_view);
        const TDX_Vector right{inverse_view(0, 0), inverse_view(0, 1), inverse_view(0, 2)};
        const TDX_Vector up{inverse_view(1, 0), inverse_view(1, 1), inverse_view(1, 2)};
        const TDX_Vector c{Position().x, Position().y, Position().z};
        auto corner = [&](float a, float b, float u, float v) {
            const TDX_Vector p = wdx::Vector_Add(
                c, wdx::Vector_Add(wdx::Vector_Scale(right, a * size_), wdx::Vector_Scale(up, b * size_)));
            return Make_Lit_Vertex(p.x, p.y, p.z, colour_, 0, u, v);
        };
        const TLit_Vertex quad[4] = {corner(-1, 1, 0, 0), corner(1, 1, 1, 0), corner(1, -1, 1, 1),
                                     corner(-1, -1, 0, 1)};
        static constexpr uint16_t kBoth_Sides[12] = {0, 1, 3, 1, 2, 3, 3, 1, 0, 3, 2, 1};
        device->Set_Transform(TTransform_Kind::World, TDX_Matrix{});
        device->Set_Render_State(TRender_State::Lighting, 0);
        device->Set_Render_State(TRender_State::Z_Write, 0);
        device->Set_Render_State(TRender_State::Alpha_Blend, 1);
        device->Set_Render_State(TRender_State::Src_Blend, Blend_One);
        device->Set_Render_State(TRender_State::Dest_Blend, Blend_One);
        device->Set_Render_State(TRender_State::Alpha_Test, 1);
        device->Set_Render_State(TRender_State::Alpha_Ref, 8);
        device->Set_Render_State(TRender_State::Alpha_Func, Cmp_Greater_Equal);
        device->Set_Texture(textures_->glow);
        device->Draw_Indexed_Primitive(TPrimitive_Type::Triangle_List, quad, kBoth_Sides);
        device->Set_Texture(0);
        device->Set_Render_State(TRender_State::Alpha_Blend, 0);
        device->Set_Render_State(TRender_State::Alpha_Test, 0);
        device->Set_Render_State(TRender_State::Z_Write, 1);
        device->Set_Render_State(TRender_State::Lighting, 1);
    }

private:
    std::shared_ptr<TScene_Textures> textures_;
    float size_;
    uint32_t colour_;
    uint16_t follow_id_;
    float behind_;
};

// A body of the scene, added to the list with its device.
template <class T>
T* Add(TSpace_Object_List& list, TWDirectX& device, std::unique_ptr<T> object, const TVector& at) {
    T* raw = object.get();
    raw->Set_Device(&device);
    raw->Set_Position(at.x, at.y, at.z);
    return list.Add(std::move(object)) != 0 ? raw : nullptr;
}

// Stars far beneath the play plane, seen past everything else.
std::vector<TLit_Vertex> Star_Points() {
    TRandom_Generator random(20240611);
    std::vector<TLit_Vertex> points;
    for (int i = 0; i < 1500; ++i) {
        const float x = float(random.Next_Below(3000)) - 1000;
        const float y = float(random.Next_Below(3000)) - 1000;
        const float z = 150 + float(random.Next_Below(250));
        const uint8_t g = static_cast<uint8_t>(110 + random.Next_Below(140));
        points.push_back(Make_Lit_Vertex(
            x, y, z, ARGB_Color(0, g, g, static_cast<uint8_t>(std::min(255, g + 20))), 0, 0, 0));
    }
    return points;
}

std::filesystem::path Sub_Folder(const std::filesystem::path& root, std::string_view name) {
    return Resolve_Content_Name(root, name).value_or(root / name);
}

// What the scene's steps share while they build it.
struct TScene_Build {
    TScene_Build(TFrm_Main& f, TDC_Main& s, TSpace_Object_List& l)
        : frame(f), screen(s), context(f.Context()), list(l), device(f.Device()) {}

    TFrm_Main& frame;
    TDC_Main& screen;
    TGame_Context& context;
    TSpace_Object_List& list;
    TWDirectX& device;
    bool generated_allowed = false;
    std::shared_ptr<TScene_Textures> textures;
    TScene_Content content;
    // The campaign's folder when its content is loaded into the context.
    std::optional<std::filesystem::path> campaign;
    TVector centre{kMap_Size / 2.0f, kMap_Size / 2.0f, 0};
    TSpace_Object* planet = nullptr;
    TSpace_Object* ship = nullptr;
    TSpace_Object* escort = nullptr;
    std::string error;

    bool Fail(std::string reason) {
        error = std::move(reason);
        return false;
    }
};

// A body of the campaign that cannot be made stops the scene (only the tests fly shapes instead).
std::string No_Body(const std::string& class_name) {
    return "the model class \"" + class_name +
           "\" is not among the campaign's model classes, or its model cannot be loaded";
}

// The generated pictures the scene's own bodies and glows are drawn with.
bool Make_Scene_Textures(TScene_Build& b) {
    b.textures = std::make_shared<TScene_Textures>();
    TScene_Textures& t = *b.textures;
    t.device = &b.device;
    t.planet = b.device.Create_Surface_From_Image(Planet_Picture(), false, "scene planet");
    t.hull = b.device.Create_Surface_From_Image(Hull_Picture(), false, "scene hull");
    t.station = b.device.Create_Surface_From_Image(Station_Picture(), false, "scene station");
    t.rock = b.device.Create_Surface_From_Image(Rock_Picture(), false, "scene rock");
    t.star = b.device.Create_Surface_From_Image(Star_Picture(), false, "scene star");
    t.glow = b.device.Create_Surface_From_Image(Glow_Picture(), true, "scene glow");
    return t.Complete() || b.Fail("the test scene's pictures could not be made");
}

// Loads the default campaign into the context's content, once, and points the device at its
// models and pictures. Without the campaign only the tests go on (with generated shapes).
bool Load_Scene_Campaign(TScene_Build& b, const std::filesystem::path& data_folder) {
    const std::optional<std::filesystem::path> campaign = Default_Campaign_Folder(data_folder);
    if (!campaign) {
        return b.generated_allowed ||
               b.Fail("the content folder \"" + data_folder.string() + "\" holds no campaign with model classes");
    }
    if (b.context.Texture_List() == nullptr) {
        return b.generated_allowed || b.Fail("the test scene needs the model class and texture lists");
    }
    TWDX_Config config = b.device.Config();
    config.model_folder_alternate = Sub_Folder(*campaign, "xfiles");
    config.model_folder = Sub_Folder(data_folder, "xfiles");
    config.image_folder_alternate = Sub_Folder(*campaign, "Images");
    config.image_folder = Sub_Folder(data_folder, "Images");
    b.device.Configure(config);
    TCampaign_Content& content = b.context.Content();
    std::vector<std::string> errors;
    if (!content.Load(*campaign, TCampaign_Use::Game, &errors)) {
        content.Clear();
        return b.generated_allowed || b.Fail("the test scene's ships could not be built: " +
                                             (errors.empty() ? std::string("the campaign could not be read")
                                                             : errors.front()));
    }
    b.campaign = campaign;
    b.content.classes = &content.Model_Classes();
    b.content.textures = b.context.Texture_List();
    b.content.resolve = Folder_Texture_Resolver({config.image_folder_alternate, config.image_folder});
    // The weapons' effects give their shots speed, reach and looks.
    Load_Bitmap_Effect_Graphics(content.Bitmap_Effects(), *b.content.textures,
                                Effect_Pictures_In({*campaign, data_folder}));
    return true;
}

// The star at the map's centre (with its glow), which lights everything, and the planet.
void Add_Star_And_Planet(TScene_Build& b) {
    const TScene_Textures& t = *b.textures;
    auto star = std::make_unique<TScene_Body>(kKind_Star, TSpace_Object_Type::Star, b.textures);
    star->Add_Mesh(Make_Sphere_Geometry(22, 32, 16), Material(t.star, 0, 0, 0xFFFFFFFF));
    star->Set_Spin(0.002f, 0.4f);
    star->Set_Radius(22);
    star->Set_Name("Lantern");
    Add(b.list, b.device, std::move(star), b.centre);
    Add(b.list, b.device, std::make_unique<TScene_Glow>(b.textures, 70.0f, 0xFFFFB060), b.centre);

    auto planet = std::make_unique<TScene_Body>(kKind_Planet, TSpace_Object_Type::Planet, b.textures);
    planet->Add_Mesh(Make_Sphere_Geometry(30, 40, 20), Material(t.planet, 0x40404040, 8));
    planet->Set_Spin(0.004f, 0.5f);
    planet->Set_Radius(30);
    planet->Set_Name("Verrin");
    b.planet = Add(b.list, b.device, std::move(planet), TVector{b.centre.x + 40, b.centre.y + 190, 0});
}

// The station and a scatter of asteroids, of the campaign's model classes.
bool Add_Station_And_Rocks(TScene_Build& b) {
    const TScene_Textures& t = *b.textures;
    const TVector station_at{b.centre.x - 120, b.centre.y + 150, 0};
    if (auto station = b.content.Make("Lantern Station", kKind_Planet, TSpace_Object_Type::Base, b.device)) {
        station->Set_Name("Lantern Station");
        Add(b.list, b.device, std::move(station), station_at);
    } else if (!b.generated_allowed) {
        return b.Fail(No_Body("Lantern Station"));
    } else {
        auto box = std::make_unique<TScene_Body>(kKind_Planet, TSpace_Object_Type::Base, b.textures);
        box->Add_Mesh(Make_Box_Geometry(6, 6, 6), Material(t.station, 0xFF808080, 12));
        box->Add_Mesh(Make_Box_Geometry(18, 1.5f, 1.5f), Material(t.station, 0xFF808080, 12));
        box->Add_Mesh(Make_Box_Geometry(1.5f, 18, 1.5f), Material(t.station, 0xFF808080, 12));
        box->Set_Spin(0.01f, 0.3f);
        box->Set_Radius(19);
        box->Set_Name("Lantern Station");
        Add(b.list, b.device, std::move(box), station_at);
    }

    static const char* const kRocks[] = {"Asteroid Lump", "Asteroid Shard", "Asteroid Boulder"};
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f + 0.23f * float(i);
        const TVector at{b.centre.x + 150 * std::cos(a) + 9 * float(i % 2), b.centre.y + 150 * std::sin(a), 0};
        if (auto rock = b.content.Make(kRocks[i % 3], kKind_Asteroid, TSpace_Object_Type::Asteroid, b.device)) {
            rock->Set_Heading(1.3f * float(i));
            Add(b.list, b.device, std::move(rock), at);
            continue;
        }
        if (!b.generated_allowed) {
            return b.Fail(No_Body(kRocks[i % 3]));
        }
        auto rock = std::make_unique<TScene_Body>(kKind_Asteroid, TSpace_Object_Type::Asteroid, b.textures);
        const float size = 3.0f + float(i % 3) * 2.0f;
        rock->Add_Mesh(Make_Sphere_Geometry(size, 7, 5), Material(t.rock, 0, 0),
                       wdx::Matrix_Scaling(1.0f, 0.7f + 0.1f * float(i % 4), 0.8f));
        rock->Set_Spin(0.02f + 0.01f * float(i), 0.3f * float(i));
        rock->Set_Radius(size);
        Add(b.list, b.device, std::move(rock), at);
    }
    return true;
}

// Real ships of the campaign's classes: the player's, a friendly escort and a raiding party.
bool Add_Campaign_Ships(TScene_Build& b) {
    TCampaign_Content& content = b.context.Content();
    TScene_Ship_Builder builder(content);
    // The screen keeps the services that lend the ships their parts, and empties the system
    // before it lets them go.
    auto services = std::make_shared<TGame_Ship_Services>(content);
    b.screen.Keep_Alive(services);
    services->Set_Bitmap_Effects(&content.Bitmap_Effects());
    const std::vector<std::filesystem::path> image_folders = {b.device.Config().image_folder_alternate,
                                                              b.device.Config().image_folder};
    std::string unbuilt_ship;  // why the first ship that could not be built was not
    auto make = [&](const char* class_name, const std::string& name, bool computer, uint16_t race,
                    const TVector& at, double heading) -> TShip* {
        std::string why;
        std::unique_ptr<TShip> ship = builder.Make(class_name, content.Components(), services->Services(),
                                                   b.content.classes, b.content.textures, &b.device,
                                                   image_folders, &why);
        if (!ship) {
            unbuilt_ship = unbuilt_ship.empty() ? why : unbuilt_ship;
            return nullptr;
        }
        ship->Set_Name(name);
        ship->Set_Displayed_Name(name);
        ship->identity.ship_name = name;
        ship->identity.computer_controlled = computer;
        ship->identity.race_index = race;
        ship->identity.race_name = race == 1 ? "Concord" : "Raiders";
        ship->identity.attacks_player = race != 1;
        ship->identity.event_name = name;
        ship->flight.heading = heading;
        ship->flight.desired_heading = heading;
        // Where it was meant to be, or the nearest spot where it touches nothing.
        const std::optional<TVector> spot = Find_Spawn_Spot(b.list, at, ship->Get_Radius(), Global_Random());
        if (!spot) {
            return nullptr;
        }
        // The Concord (the player's side) is group 1 and the raiders group 2. Nobody hunts from
        // the start, so a captain has time to learn the controls: the raiders lurk between the
        // planet and the station and fall on whoever comes near, and the escort waits on
        // station by the player and fights whatever comes near. The computer pilots fly by the
        // campaign's AI script.
        TShip_Pilot& pilot = ship->pilot;
        pilot.group_id = race == 1 ? 1 : 2;
        if (computer) {
            pilot.response_range = 300;
            ship->Set_Desired_Speed(ship->flight.top_speed * 0.5);
            pilot.mind = TAI_Mind(kMap_Size, kMap_Size);
            pilot.ai_script_within = race == 1 ? "Skirmisher" : "Brawler";
            pilot.ai_script_outside = race == 1 ? "Turret" : "Patrol Calm";
            pilot.patrol_pattern = race == 1 ? "" : "planet to planet";
        }
        return Add(b.list, b.device, std::move(ship), *spot);
    };
    const TVector& centre = b.centre;
    // h points along (-sin h, cos h): the player starts south-west of the star facing it.
    b.ship = make("Kite Patrol Cutter", "Player Ship", false, 1, TVector{centre.x - 260, centre.y - 200, 0}, -0.9);
    // Ships are hit on their models' meshes, so every ship here is of a class whose model the
    // campaign has: a class without one would fly unseen and untouchable.
    auto flyable = [&](std::initializer_list<const char*> names) -> const char* {
        for (const char* name : names) {
            for (const TScene_Ship_Class& c : builder.Classes()) {
                if (Equal_Fold_Ascii(c.name, name) &&
                    (b.content.classes == nullptr || b.content.classes->Find_Class(c.model) != nullptr)) {
                    return name;
                }
            }
        }
        return *names.begin();
    };
    const char* escort_class = flyable({"Wren Courier", "Kite Patrol Cutter"});
    // The raiders fly Gallow hulls, so they look like the enemy they are.
    const char* raider_class = flyable({"Shiv Raider", "Shrike Gunboat", "Kite Patrol Cutter"});
    const char* scout_class = flyable({"Shiv Raider", "Wren Courier", "Kite Patrol Cutter"});
    // The escort starts off the player's port quarter and keeps station on the player's ship.
    TShip* escort = make(escort_class, "Escort", true, 1, TVector{centre.x - 300, centre.y - 240, 0}, -0.9);
    if (escort != nullptr) {
        escort->pilot.follow_target_id = b.ship != nullptr ? b.ship->Get_Id() : 0;
        escort->pilot.follow_distance = 100;
    }
    b.escort = escort;
    make(raider_class, "Raider Leader", true, 2, TVector{centre.x + 40, centre.y - 250, 0}, 2.4);
    make(raider_class, "Raider Wing", true, 2, TVector{centre.x + 70, centre.y - 230, 0}, 2.4);
    make(scout_class, "Raider Scout", true, 2, TVector{centre.x - 60, centre.y + 60, 0}, 3.6);
    return unbuilt_ship.empty() || b.Fail("the test scene's ships could not be built: " + unbuilt_ship);
}

// For the tests without a campaign: two generated hulls fly slow circles. The ships turn slowly
// left on wide circles that start with the star ahead and to the right; an escort flies a little
// ahead on the inside.
void Add_Generated_Ships(TScene_Build& b) {
    TOrbit orbit;
    orbit.active = true;
    orbit.centre = TVector{b.centre.x - 280, b.centre.y - 140, 0};
    orbit.radius = 250;
    orbit.speed = 0.5f;
    TOrbit escort_orbit = orbit;
    escort_orbit.radius = 232;
    escort_orbit.angle = 0.09f;
    auto make_hull = [&](const TOrbit& path, float hull_length) {
        auto hull = std::make_unique<TScene_Body>(kKind_Ship, TSpace_Object_Type::Ship, b.textures);
        hull->Add_Mesh(Make_Hull_Geometry(hull_length, hull_length / 2, hull_length / 5),
                       Material(b.textures->hull, 0xFFFFFFFF, 20));
        hull->Set_Radius(hull_length / 2);
        hull->Set_Orbit(path);
        if (b.planet != nullptr) {
            hull->Set_Target(b.planet->Get_Id());
        }
        return hull;
    };
    auto escort = make_hull(escort_orbit, 8);
    escort->Set_Name("Escort");
    b.escort = Add(b.list, b.device, std::move(escort), escort_orbit.Position());
    auto ship = make_hull(orbit, 16);
    ship->Set_Name("Player Ship");
    b.ship = Add(b.list, b.device, std::move(ship), orbit.Position());
}

// The engine glows at the tails of the player's ship and its escort.
void Add_Engine_Glows(TScene_Build& b) {
    for (const TSpace_Object* s : {b.escort, b.ship}) {
        if (s != nullptr) {
            Add(b.list, b.device,
                std::make_unique<TScene_Glow>(b.textures, static_cast<float>(s->Get_Radius()) * 0.3f, 0xFF60C0FF,
                                              s->Get_Id(), static_cast<float>(s->Get_Radius()) * 1.05f),
                s->Position());
        }
    }
}

// The light, the player's ship, and a camera that follows it over the star points.
void Set_Up_View(TScene_Build& b) {
    // The ambient light a campaign would give its systems, so the sides away from the star show.
    b.frame.Set_Ambient_Level(0.3);
    b.context.Set_Player_Ship_Id(b.ship->Get_Id());
    TCamera_State& camera = b.frame.Camera();
    camera.followed_id = b.ship->Get_Id();
    camera.follow = true;
    camera.view_mode = kView_Above_And_Behind_Ship;
    b.frame.Set_Distances_Of(View_Distances_Of);
    auto stars = std::make_shared<std::vector<TLit_Vertex>>(Star_Points());
    b.screen.draw_backdrop = [stars](TWDirectX& d) {
        d.Set_Render_State(TRender_State::Lighting, 0);
        d.Set_Render_State(TRender_State::Alpha_Blend, 0);
        d.Set_Texture(0);
        d.Draw_Primitive(TPrimitive_Type::Point_List, *stars);
        d.Set_Render_State(TRender_State::Lighting, 1);
    };
}

// Until the HUD exists: a bracket on the player's target and a status line.
void Set_Up_Interface(TScene_Build& b) {
    TFrm_Main& frame = b.frame;
    TSpace_Object_List* list = &b.list;
    TDC_Main& screen = b.screen;
    screen.draw_interface = [&frame, list](TWDirectX& d) {
        // Until the HUD exists: a bracket on the player's target and a status line.
        const auto* ship = dynamic_cast<const TShip*>(list->Find_Ship(frame.Context().Player_Ship_Id()));
        const TSpace_Object* target = ship != nullptr ? list->Find(ship->Get_Target_Id()) : nullptr;
        int tx = 0, ty = 0;
        if (target != nullptr && World_To_Screen(d, target->Position(), tx, ty)) {
            const uint32_t colour = TWDirectX::Color_Match(255, 200, 60);
            constexpr int kHalf = 18, kArm = 7, kThick = 2;
            for (int sx : {-1, 1}) {
                for (int sy : {-1, 1}) {
                    const int cx = tx + sx * kHalf, cy = ty + sy * kHalf;
                    const TDX_Rect across{std::min(cx, cx - sx * kArm), cy - (sy > 0 ? kThick : 0),
                                          std::max(cx, cx - sx * kArm), cy + (sy > 0 ? 0 : kThick)};
                    const TDX_Rect down{cx - (sx > 0 ? kThick : 0), std::min(cy, cy - sy * kArm),
                                        cx + (sx > 0 ? 0 : kThick), std::max(cy, cy - sy * kArm)};
                    d.Fill(TWDirectX::kBack_Surface, colour, &across);
                    d.Fill(TWDirectX::kBack_Surface, colour, &down);
                }
            }
            d.Text_Out(
                TWDirectX::kBack_Surface, tx + kHalf + 4, ty - kHalf, kFont_Small, RGB_Color(255, 200, 60),
                target->Get_Displayed_Name().empty() ? target->Get_Name() : target->Get_Displayed_Name());
        }
        const int top = d.Output_Height() - 48;
        const TDX_Rect panel{8, top, 8 + 700, top + 40};
        d.Fill(TWDirectX::kBack_Surface, TWDirectX::Color_Match(14, 22, 36), &panel);
        const TDX_Rect edge{8, top, 8 + 700, top + 2};
        d.Fill(TWDirectX::kBack_Surface, TWDirectX::Color_Match(70, 140, 220), &edge);
        char text[200];
        std::snprintf(text, sizeof text,
                      "Orvane test system - %d objects in the Lantern system, view %d (F1-F8), %s",
                      list->Count(), frame.Camera().view_mode, d.Renderer_Name().c_str());
        d.Text_Out(TWDirectX::kBack_Surface, 16, top + 6, kFont_Small, RGB_Color(230, 236, 250), text);
        if (ship != nullptr) {
            double shields = 0, shields_max = 0;
            for (int side = 0; side < kShip_Side_Count; ++side) {
                shields += ship->defence.shields[static_cast<size_t>(side)];
                shields_max += ship->defence.shields_maximum[static_cast<size_t>(side)];
            }
            const double degrees = ship->flight.heading * 180.0 / std::numbers::pi;
            std::snprintf(
                text, sizeof text,
                "Speed %.2f of %.2f   Heading %.0f   Shields %.0f/%.0f   Hull %.0f/%d   Energy %.0f/%d   "
                "Target: %s%s",
                ship->flight.speed, ship->flight.top_speed, degrees, shields, shields_max,
                ship->defence.internal, ship->defence.internal_maximum, ship->defence.energy,
                ship->defence.energy_maximum, target != nullptr ? target->Get_Name().c_str() : "none",
                target != nullptr
                    ? (" (" + std::to_string(static_cast<int>(ship->Distance_To(target))) + ")").c_str()
                    : "");
            d.Text_Out(TWDirectX::kBack_Surface, 16, top + 22, kFont_Small, RGB_Color(180, 220, 255), text);
        }
    };
    screen.Set_Game_Running(true);
    screen.Add_Message("Welcome aboard, captain.", RGB_Color(255, 255, 0));
    screen.Add_Message(
        "] faster, [ slower, Left/Right turn, T nearest enemy, 1-4 fire, Space pause, F1-F8 views",
        RGB_Color(255, 255, 0));
}

}  // namespace

bool Load_Test_Scene(TFrm_Main& frame, TDC_Main& screen, const std::filesystem::path& data_folder,
                     TTest_Scene_Info* info, std::string* error, TScene_Bodies bodies) {
    TGame_Context& context = frame.Context();
    TSpace_Object_List* list = context.Space_Objects();
    if (list == nullptr) {
        if (error != nullptr) {
            *error = "the test scene needs the space object list";
        }
        return false;
    }
    TScene_Build b(frame, screen, *list);
    b.generated_allowed = bodies == TScene_Bodies::Generated_Shapes_For_Tests;
    // The system is emptied before the campaign's content (whose components its ships hold) is
    // loaded again.
    list->Clear();
    bool built = Make_Scene_Textures(b) && Load_Scene_Campaign(b, data_folder);
    if (built) {
        list->Setup_Map(kMap_Size, kMap_Size);  // the light goes over the map's centre, where the star is
        list->Set_Map_Name("Test Scene");
        Add_Star_And_Planet(b);
        built = Add_Station_And_Rocks(b);
    }
    if (built) {
        if (b.campaign) {
            built = Add_Campaign_Ships(b);
        } else {
            Add_Generated_Ships(b);
        }
    }
    if (built && b.ship == nullptr) {
        built = b.Fail("the test scene's ship could not be added");
    }
    if (!built) {
        if (error != nullptr) {
            *error = b.error;
        }
        return false;
    }
    Add_Engine_Glows(b);
    Set_Up_View(b);
    Set_Up_Interface(b);
    if (info != nullptr) {
        info->ship_id = b.ship->Get_Id();
        info->planet_id = b.planet != nullptr ? b.planet->Get_Id() : 0;
        info->object_count = list->Count();
    }
    return true;
}
