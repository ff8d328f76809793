#pragma once
#include "device/WDX_Model.h"
#include "foundation/MatrixFunctions.h"
#include "space/Class_XFiles.h"
#include "space/SpaceObject.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ViewTest;
class TTexture_List;
struct TWDX_Config;

// Sets the device up for drawing models (the display object's model drawing state).
using TSet_Model_State = std::function<void(TWDirectX&)>;
// The state models are drawn in when nobody says otherwise: lit, depth tested and written, back
// faces culled, no blending, normals normalised, specular highlights on.
void Set_Default_Model_State(TWDirectX& device);

// A space object drawn from a 3D model (`TXFile_Object`): planets, asteroids, stars and ships are
// built from one. It copies its model class's data, owns the loaded model, computes its world matrix
// each frame from its position and orientation, draws itself, tests spheres against its meshes'
// vertices and yields points on its surface. Its firing points, engine points and lights are kept in
// model space, numbered from 1.
class TXFile_Object : public TSpace_Object {
public:
    struct TFiring_Point {
        TVector position{};
        uint16_t arc_start = 0, arc_end = 0;  // tenths of a degree
    };
    struct TEngine_Point {
        TVector position{};
        TVector glow_offset{};
        uint32_t glow_color = 0;
        double glow_radius = 0;
    };

    TXFile_Object();
    ~TXFile_Object() override;

    // --- Operations of every space object ---

    std::string Get_Model_File() const override { return model_file_; }
    std::string Get_Texture_File() const override { return override_texture_; }
    std::string Get_Transparent_Texture_File() const override { return transparent_texture_; }
    bool Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    // Keeps the three names and, when load is set, loads the model file through the device's model
    // folders and applies the class's starting scale and offset. A blank model file name does
    // nothing. A model that cannot be loaded leaves the object without one (never drawn, never hit
    // at mesh level), keeps the radius and writes a log line.
    void Load_Visual(const std::string& model_file, const std::string& texture_file, bool load,
                     const std::string& transparent_texture_file) override;
    // Draws the model when its sphere is in the list's view, in the default model state.
    void Draw() override;
    // Computes the world matrix from the model's root frame, the position, heading, roll, pitch,
    // starting rotations and the continual spin.
    void Prepare_Frame() override;
    // The model-space point times the world matrix.
    TVector To_World(const TVector& model_point) const override;
    void Get_Bounds(TVector& minimum, TVector& maximum) const override;
    // The scale times the largest starting scale.
    float Get_Size() const override;
    // True, with the vertex in hit_point, when a mesh vertex in world space lies within a + b of
    // centre (the first found); false without a model.
    bool Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point) override;

    // Draws as Draw does, asking view whether the sphere is seen and setting the device up with
    // set_model_state. With the debug switch "showmodelcenter", three lines of length 5 mark the
    // position along +x, +y and +z.
    void Draw_Model(const ViewTest& view, const TSet_Model_State& set_model_state, bool show_model_center);

    // --- Points ---

    void Add_Firing_Point(const TVector& position, uint16_t arc_start, uint16_t arc_end);
    // Point 1 ... count; the zero position (arcs unchanged) for any other number.
    void Get_Firing_Point(int32_t number, TVector& position, uint16_t& arc_start, uint16_t& arc_end) const;
    // Changes one coordinate (axis 1 = x, 2 = y, 3 = z) of point 1 ... count; ignored otherwise.
    void Set_Firing_Point_Coordinate(int32_t number, int32_t axis, float value);
    void Add_Engine_Point(const TVector& position, const TVector& glow_offset, double glow_radius,
                          uint32_t glow_color);
    // Point 1 ... count; the zero position (the rest unchanged) for any other number.
    void Get_Engine_Point(int32_t number, TVector& position, TVector& glow_offset, uint32_t& glow_color,
                          double& glow_radius) const;
    void Add_Light(const TVector& position);
    // Light 1 ... count, or the zero position.
    TVector Get_Light(int32_t number) const;
    uint16_t Firing_Point_Count() const { return static_cast<uint16_t>(firing_points_.size()); }
    uint16_t Engine_Point_Count() const { return static_cast<uint16_t>(engine_points_.size()); }
    uint16_t Light_Count() const { return static_cast<uint16_t>(lights_.size()); }
    // Removes every firing point, engine point and light.
    void Clear_Points();

    // A world-space mesh vertex chosen uniformly at random; the position without a model or vertex.
    TVector Random_Surface_Point() const;

    // --- Textures ---

    // Adds the texture names the model needs and their load modes (1: black is transparent): the
    // override texture alone when there is one; otherwise the transparent texture and the texture of
    // every material that names one. Names may repeat.
    void Collect_Textures(std::vector<std::string>& names, std::vector<uint8_t>& modes) const;
    // Binds loaded textures to the model: surfaces[i] is the surface loaded for names[i] (0 when
    // none was found).
    void Apply_Textures(const std::vector<std::string>& names, const std::vector<TSurface_Id>& surfaces);

    // --- Fields ---

    bool Has_Model() const { return model_ != nullptr; }
    const TWDirect3DxFile* Model() const { return model_.get(); }
    TWDirect3DxFile* Model() { return model_.get(); }
    const TMatrix& World_Matrix() const { return world_; }
    bool Drawn() const { return drawn_; }
    // Why the last load gave no model; empty after a load that worked.
    const std::string& Last_Visual_Error() const { return last_visual_error_; }

    double Scale() const { return scale_; }
    void Set_Scale(double scale) { scale_ = scale; }
    const std::string& Class_Name() const { return class_name_; }
    void Set_Class_Name(const std::string& name) { class_name_ = name; }
    void Get_Home_Position(double& x, double& y, double& z) const;
    void Set_Home_Position(double x, double y, double z);
    double Spin_Angle() const { return spin_angle_; }
    void Set_Spin_Angle(double angle) { spin_angle_ = angle; }
    double Rotation_Speed() const { return rotation_speed_; }
    uint32_t Star_Glow_Color() const { return star_glow_color_; }
    uint32_t Firing_Flash_Color() const { return firing_flash_color_; }
    const std::string& Explosion_Effect() const { return explosion_effect_; }
    uint32_t Explosion_Center_Color() const { return explosion_center_color_; }
    double Explosion_Radius() const { return explosion_radius_; }

    // Copies a model class into the object (Apply_Class).
    friend void Apply_Class(TXFile_Object& object, const TClass_XFile& model_class);

private:
    // Visits every frame with its accumulated matrix, the root's being root_matrix, until visit
    // returns false.
    // visit(frame, matrix) -> bool; used only by this class's own operations.
    template <class Visit> void Walk_From(const TMatrix& root_matrix, const Visit& visit) const;

    std::string model_file_;
    std::string override_texture_;
    std::string transparent_texture_;
    std::unique_ptr<TWDirect3DxFile> model_;
    double scale_ = 0;
    TVector bounds_min_{}, bounds_max_{};
    bool drawn_ = false;
    TMatrix world_ = Matrix_Identity();
    std::string class_name_;
    double home_x_ = 0, home_y_ = 0, home_z_ = 0;
    double start_rotate_x_ = 0, start_rotate_y_ = 0, start_rotate_z_ = 0;
    double start_scale_x_ = 0, start_scale_y_ = 0, start_scale_z_ = 0;
    double offset_x_ = 0, offset_y_ = 0, offset_z_ = 0;
    double rotation_axis_x_ = 0, rotation_axis_y_ = 0, rotation_axis_z_ = 0;
    double rotation_speed_ = 0;
    double spin_angle_ = 0;
    uint32_t star_glow_color_ = 0, firing_flash_color_ = 0;
    std::string explosion_effect_;
    uint32_t explosion_center_color_ = 0;
    double explosion_radius_ = 0;
    std::vector<TFiring_Point> firing_points_;
    std::vector<TEngine_Point> engine_points_;
    std::vector<TVector> lights_;
    std::string last_visual_error_;
};

// Copies a model class into an object: the scale (the class's base model radius), the starting
// rotation, scale and offset, the spin, the colours and explosion, and the points, replacing any the
// object had. The caller then sets the model file, texture names and class name and calls
// Load_Visual.
void Apply_Class(TXFile_Object& object, const TClass_XFile& model_class);

// Finds a texture a model names: in the campaign's picture folder first, then in the program's. The
// display object supplies one; empty when the picture is in neither.
using TTexture_Resolver = std::function<std::filesystem::path(const std::string& name)>;
// A resolver over folders, tried in order (names resolved without regard to letter case).
TTexture_Resolver Folder_Texture_Resolver(std::vector<std::filesystem::path> folders);

// What the display object does for each model object when a map is shown or the object is added:
// collects its texture names, resolves each, loads it into the texture list in the models' group
// with its mode and binds the surfaces (0 for a name found nowhere, which stays unbound). Binding
// again after the list released textures restores any the model lost. Returns the number of names
// that could not be loaded.
int32_t Bind_Model_Textures(TXFile_Object& object, TTexture_List& textures, const TTexture_Resolver& resolve);

// What the data checker finds wrong with a model file a model class names: not found in the model
// folders, unreadable, or, unless override_texture replaces them, a texture it names that the
// resolver does not find. One reason per problem; none when the model is sound.
std::vector<std::string> Model_File_Problems(const TWDX_Config& folders, const TTexture_Resolver& resolve,
                                             std::string_view model_file, std::string_view override_texture);
