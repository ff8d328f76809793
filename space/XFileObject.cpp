/*
 * Loads a model file into an object, places it with its class's start scale and offsets, rebuilds
 * a world matrix each frame from position, turns and spin, and draws it only when the view test
 * passes. The model's frame tree is walked with accumulated matrices to build the bounding box,
 * test sphere hits and pick random surface points. Textures are bound in three steps:
 * Collect_Textures lists names, Bind_Model_Textures loads them into the shared TTexture_List, and
 * Apply_Textures stores the surfaces back. Write and Read keep one fixed field order.
 */
#include "space/XFileObject.h"

#include "device/WDX.h"
#include "device/WDX_XFile.h"
#include "foundation/DebugLog.h"
#include "foundation/Io.h"
#include "platform/ContentPath.h"
#include "platform/Random.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"
#include "space/TextureList.h"
#include "space/ViewTest.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <system_error>

namespace {

// Copies the 16 floats in their stored order, and To_Device does the reverse, so a matrix survives
// the round trip unchanged.
TMatrix From_Device(const TDX_Matrix& m) {
    TMatrix out;
    std::copy(std::begin(m.m), std::end(m.m), out.m.begin());
    return out;
}

TDX_Matrix To_Device(const TMatrix& m) {
    TDX_Matrix out;
    std::copy(m.m.begin(), m.m.end(), std::begin(out.m));
    return out;
}

// Row r (0 = x, 1 = y, 2 = z) of the matrix as a unit vector: the direction that axis points in.
// A zero axis (a model scaled to nothing along it) moves along the world's own axis instead, so the
// object still goes where it is placed.
TVector Axis_Of(const TMatrix& m, int row) {
    const TVector axis = Vector_Normalize(TVector{m(row, 0), m(row, 1), m(row, 2)});
    // A zero row normalizes to the zero vector, which this comparison catches. For example, a zero
    // row 1 gives (0, 1, 0).
    if (axis == TVector{}) {
        TVector unit{};
        (row == 0 ? unit.x : row == 1 ? unit.y : unit.z) = 1;
        return unit;
    }
    return axis;
}

// Moves the matrix's translation by amount along its own axis row.
void Move_Along(TMatrix& m, int row, double amount) {
    // Skips the normalization when there is nothing to move.
    if (amount == 0) {
        return;
    }
    const TVector axis = Axis_Of(m, row);
    // Row 3 holds the translation. The sum is worked in double and then rounded to float. For
    // example, axis (0, 0, 1) and amount 10 add 10 to m(3, 2).
    m(3, 0) = static_cast<float>(m(3, 0) + axis.x * amount);
    m(3, 1) = static_cast<float>(m(3, 1) + axis.y * amount);
    m(3, 2) = static_cast<float>(m(3, 2) + axis.z * amount);
}

std::string Trim_Blanks(const std::string& text) {
    // Only space, tab, CR and LF count as blanks. An empty or all-blank text gives an empty
    // string.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    // For example, "  a b \n" gives first 2 and last 4, so the result is "a b".
    return text.substr(first, last - first + 1);
}

// A template rather than a std::function: the sphere test walks a model for every ship near another
// each step, and its visitor holds more than a std::function keeps without allocating.
template <class Visit>
void Walk_Frames(const TWDX_Frame& frame, const TMatrix& accumulated, const Visit& visit, bool& stop) {
    // Once any visit has returned false, every branch still on the call stack returns without
    // visiting.
    if (stop) {
        return;
    }
    if (!visit(frame, accumulated)) {
        stop = true;
        return;
    }
    for (const auto& child : frame.children) {
        // The child's matrix is multiplied in front, so a vertex of the child passes through its
        // own matrix first and then through its parents'.
        Walk_Frames(*child, Matrix_Multiply(From_Device(child->matrix), accumulated), visit, stop);
        if (stop) {
            return;
        }
    }
}

// The most a matrix's turn and scale can stretch a distance: the root of the sum of the squares of
// its upper 3 x 3 part, which is never less than the largest stretch.
double Largest_Stretch(const TMatrix& m) {
    // For example, a uniform scale of 2 gives the root of 3 × 4, about 3.46, which is not less
    // than the true stretch of 2.
    double sum = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            sum += static_cast<double>(m(row, column)) * m(row, column);
        }
    }
    return std::sqrt(sum);
}

// A point in world space placed by m, in double: the sum Transform_Point works out before rounding.
struct TDouble_Point {
    double x, y, z;
};
TDouble_Point Place(const TMatrix& m, double x, double y, double z) {
    // Row-vector transform: x, y and z weight rows 0 to 2, and elements 12 to 14 (row 3) add the
    // translation.
    return {x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12], x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13],
            x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14]};
}

// The sphere test's quick looks at one mesh placed by m. The exact test rounds each vertex to floats
// and measures in floats; the quick looks measure in double and allow a margin far above that
// rounding, so they only pass over what the exact test would miss too. A NaN anywhere passes nothing
// over.
class TMesh_Reach {
public:
    TMesh_Reach(const TWDX_Mesh_Geometry& geometry, const TMatrix& m, double stretch, const TVector& point,
                double reach)
        : m_(m), point_(point) {
        // Every vertex lies within the bounding sphere placed by m, its radius stretched at most by
        // the matrix's largest stretch.
        const TWDX_Mesh_Geometry::TBounding_Sphere& sphere = geometry.Bounding_Sphere();
        const TDouble_Point c = Place(m, sphere.x, sphere.y, sphere.z);
        const double radius = stretch * sphere.radius;
        // The margin grows with the size of the coordinates. For example, six coordinates near
        // 1000 with a small radius and reach give about 1e-4 + 1e-5 × 6000 ≈ 0.06.
        const double margin =
            1e-4 + 1e-5 * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z) + std::fabs(point.x) +
                           std::fabs(point.y) + std::fabs(point.z) + radius + std::fabs(reach));
        const double limit = reach + margin;
        limit_squared_ = limit * limit;
        // The mesh is out of reach only when even the nearest point of its placed sphere lies
        // beyond the limit. Squared distances avoid a root, and any NaN makes the comparison
        // false.
        out_of_reach_ = Distance_Squared(c) > (limit + radius) * (limit + radius);
    }
    // True when no vertex of the mesh can be within reach.
    bool Out_Of_Reach() const { return out_of_reach_; }
    // True when this vertex cannot be within reach.
    bool Beyond(const TWDX_Mesh_Vertex& v) const {
        // With a NaN the comparison is false, so the vertex goes on to the exact test.
        return Distance_Squared(Place(m_, v.x, v.y, v.z)) > limit_squared_;
    }

private:
    double Distance_Squared(const TDouble_Point& p) const {
        const double dx = p.x - point_.x;
        const double dy = p.y - point_.y;
        const double dz = p.z - point_.z;
        return dx * dx + dy * dy + dz * dz;
    }

    // Only a reference is kept, so the object must not outlive the matrix it was given; in
    // Hit_By_Sphere that is the walk's matrix for the current frame.
    const TMatrix& m_;
    TVector point_;
    double limit_squared_ = 0;
    bool out_of_reach_ = false;
};

// Templated on Frame so the const and mutable trees share one walk. It visits every material of a
// frame's meshes, then recurses into the children depth first.
template <typename Frame, typename Visit> void For_Each_Material(Frame& frame, const Visit& visit) {
    for (auto& mesh : frame.meshes) {
        for (auto& material : mesh.materials) {
            visit(frame, material);
        }
    }
    for (auto& child : frame.children) {
        For_Each_Material(*child, visit);
    }
}

// Pre-order: the frame is visited before any of its children.
template <typename Frame, typename Visit> void For_Each_Frame(Frame& frame, const Visit& visit) {
    visit(frame);
    for (auto& child : frame.children) {
        For_Each_Frame(*child, visit);
    }
}

// Model and texture problems go to the log: a mod with a missing file still plays (and the data
// checker names the file).
void Log_Model_Problem(const std::string& text) {
    Log_Line(kLog_Display_Object, text);
}

// Exact match, letter case included. It returns the index of the first equal name, or -1 when none
// matches.
int32_t Find_Name(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

}  // namespace

// Without a model, visit is never called, so callers keep their initial results (no hit, zero
// count, an unchanged box).
template <class Visit> void TXFile_Object::Walk_From(const TMatrix& root_matrix, const Visit& visit) const {
    if (!model_) {
        return;
    }
    bool stop = false;
    Walk_Frames(model_->Root(), root_matrix, visit, stop);
}

// The states Draw passes to Draw_Model: lit, depth-tested and depth-writing, no alpha blend or
// alpha test, CCW culling, normalized normals, specular and solid fill.
void Set_Default_Model_State(TWDirectX& device) {
    device.Set_Render_State(TRender_State::Lighting, 1);
    device.Set_Render_State(TRender_State::Z_Enable, 1);
    device.Set_Render_State(TRender_State::Z_Write, 1);
    device.Set_Render_State(TRender_State::Alpha_Blend, 0);
    device.Set_Render_State(TRender_State::Alpha_Test, 0);
    device.Set_Render_State(TRender_State::Cull_Mode, Cull_CCW);
    device.Set_Render_State(TRender_State::Normalize_Normals, 1);
    device.Set_Render_State(TRender_State::Specular, 1);
    device.Set_Render_State(TRender_State::Fill_Mode, Fill_Solid);
}

TXFile_Object::TXFile_Object() = default;
TXFile_Object::~TXFile_Object() = default;

// --- Loading --------------------------------------------------------------------------------------

void TXFile_Object::Load_Visual(const std::string& model_file, const std::string& texture_file, bool load,
                                const std::string& transparent_texture_file) {
    // A blank name returns before any field changes, so the previous names and model stay.
    if (Trim_Blanks(model_file).empty()) {
        return;
    }
    model_file_ = model_file;
    override_texture_ = texture_file;
    transparent_texture_ = transparent_texture_file;
    // With load false, only the names are stored and model_ keeps whatever it held.
    if (!load) {
        return;
    }
    // The old model is dropped before loading, so a failed load leaves the object with no model.
    model_.reset();
    last_visual_error_.clear();
    // The file is loaded into a local, which becomes model_ only after a load with no error.
    auto model = std::make_unique<TWDirect3DxFile>();
    if (Device() == nullptr) {
        last_visual_error_ = "no device to load the model file \"" + model_file + "\"";
    } else {
        // The trimmed name is loaded, while messages quote the name as given.
        Load_Model_File(Device()->Config(), Trim_Blanks(model_file), *model, &last_visual_error_);
        if (!last_visual_error_.empty()) {
            last_visual_error_ = "model file \"" + model_file + "\" of \"" + Get_Name() +
                                 "\" could not be loaded: " + last_visual_error_;
        }
    }
    if (!last_visual_error_.empty()) {
        // The object stays without a model: never drawn, hit only as a sphere, radius unchanged.
        Log_Model_Problem(last_visual_error_);
        return;
    }
    model_ = std::move(model);

    TMatrix root = From_Device(model_->Root().matrix);
    // Any positive component scales all three axes. For example, a start scale of (2, 0, 0)
    // collapses y and z to nothing, which is the case Axis_Of falls back on.
    if (start_scale_x_ > 0 || start_scale_y_ > 0 || start_scale_z_ > 0) {
        root = Matrix_Multiply(Matrix_Scaling(static_cast<float>(start_scale_x_),
                                              static_cast<float>(start_scale_y_),
                                              static_cast<float>(start_scale_z_)),
                               root);
    }
    if (offset_x_ != 0 || offset_y_ != 0 || offset_z_ != 0) {
        // Move_Along changes only row 3, so every move uses the same axes and the order changes
        // nothing beyond float rounding.
        Move_Along(root, 2, offset_z_);
        Move_Along(root, 1, offset_y_);
        Move_Along(root, 0, offset_x_);
    }
    // Written back into the model, so Prepare_Frame starts each frame from the placed root.
    model_->Root().matrix = To_Device(root);

    // The box starts at the origin, so it always holds the model's centre.
    bounds_min_ = TVector{};
    bounds_max_ = TVector{};
    // The root matrix is used, not world_, so the box covers the placed model without the object's
    // position or turns.
    Walk_From(root, [&](const TWDX_Frame& frame, const TMatrix& m) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            if (!mesh.geometry) {
                continue;
            }
            for (const TWDX_Mesh_Vertex& v : mesh.geometry->vertices) {
                const TVector p = Transform_Point(m, TVector{v.x, v.y, v.z});
                bounds_min_ = TVector{std::min(bounds_min_.x, p.x), std::min(bounds_min_.y, p.y),
                                      std::min(bounds_min_.z, p.z)};
                bounds_max_ = TVector{std::max(bounds_max_.x, p.x), std::max(bounds_max_.y, p.y),
                                      std::max(bounds_max_.z, p.z)};
            }
        }
        return true;
    });
    // The radius comes from the model itself, not from the box just measured.
    Set_Radius(model_->Radius());
}

// --- The world matrix and drawing -----------------------------------------------------------------

void TXFile_Object::Prepare_Frame() {
    // Without a model the matrix starts from identity, so world_ still carries the position and
    // turns.
    TMatrix w = model_ ? From_Device(model_->Root().matrix) : Matrix_Identity();
    const TVector& p = Position();
    // Position moves along the matrix's own axes. Axis_Of normalizes, so a scaled root does not
    // change the distance moved, but a turned root changes the direction.
    Move_Along(w, 2, p.z);
    Move_Along(w, 1, p.y);
    Move_Along(w, 0, p.x);
    // Each turn is multiplied in front, so it acts on the model before the turns already in w.
    const double heading = Get_Heading();
    // Turns are multiplied in front of a matrix that already holds the translation, so the model
    // turns about its own origin before it is moved. The last one multiplied, the spin, acts
    // first. Heading turns only when positive, while roll and pitch turn for any non-zero value.
    if (heading > 0) {
        w = Matrix_Multiply(Matrix_Rotation_Z(heading), w);
    }
    const double roll = Get_Roll();
    if (roll != 0) {
        w = Matrix_Multiply(Matrix_Rotation_Y(roll), w);
    }
    const double pitch = Get_Pitch();
    if (pitch != 0) {
        w = Matrix_Multiply(Matrix_Rotation_X(-pitch), w);
    }
    // Start rotations count in steps of pi/50. For example, start_rotate_x_ 25 gives a quarter
    // turn (pi/2) about Y; y maps to a negated Z turn and z to a negated X turn.
    constexpr double kStep = std::numbers::pi / 50;
    if (start_rotate_x_ != 0) {
        w = Matrix_Multiply(Matrix_Rotation_Y(start_rotate_x_ * kStep), w);
    }
    if (start_rotate_y_ != 0) {
        w = Matrix_Multiply(Matrix_Rotation_Z(-(start_rotate_y_ * kStep)), w);
    }
    if (start_rotate_z_ != 0) {
        w = Matrix_Multiply(Matrix_Rotation_X(-(start_rotate_z_ * kStep)), w);
    }
    // Spin applies only at a positive speed, about the class axis by spin_angle_. The axis is
    // passed here without normalizing.
    if (rotation_speed_ > 0) {
        const TVector axis{static_cast<float>(rotation_axis_x_), static_cast<float>(rotation_axis_y_),
                           static_cast<float>(rotation_axis_z_)};
        w = Matrix_Multiply(Matrix_Rotation_Axis(axis, spin_angle_), w);
    }
    // Draw_Model, To_World, Hit_By_Sphere and Random_Surface_Point all use world_, so they see the
    // matrix from the last call here.
    world_ = w;
}

void TXFile_Object::Draw() {
    // Without a list there are no debug switches, and a local NullViewTest passes everything.
    const DebugSwitches* switches = List() != nullptr ? &List()->Debug() : nullptr;
    const NullViewTest everything;
    // The cast gives both branches the type const ViewTest&. The local lives until Draw_Model has
    // returned.
    const ViewTest& view = List() != nullptr ? List()->View() : static_cast<const ViewTest&>(everything);
    Draw_Model(view, Set_Default_Model_State, switches != nullptr && switches->showmodelcenter);
}

void TXFile_Object::Draw_Model(const ViewTest& view, const TSet_Model_State& set_model_state,
                               bool show_model_center) {
    TWDirectX* device = Device();
    if (model_ && device != nullptr) {
        // The model is drawn with the world matrix in its root frame; the root keeps its own
        // matrix otherwise.
        const TDX_Matrix root = model_->Root().matrix;
        model_->Root().matrix = To_Device(world_);
        // drawn_ records whether the last drawing passed the view test, and stays unchanged when
        // there is no model or device.
        drawn_ = false;
        // Culling uses the sphere at Position() with Get_Radius(), not the translation held in
        // world_.
        if (view.Is_In_View(Position(), Get_Radius())) {
            if (set_model_state) {
                set_model_state(*device);
            }
            device->Render_Model(*model_);
            drawn_ = true;
        }
        // The root is restored even when the model was culled, so its placed matrix is never left
        // as the world matrix.
        model_->Root().matrix = root;
    }
    // The centre marker is drawn even when the model was culled or is missing.
    if (show_model_center && device != nullptr) {
        const TVector& p = Position();
        constexpr uint32_t kBlue = 0xFF0000C8;  // the 3D colour (0, 0, 200)
        // Three line segments of length 5, from the position along the world x, y and z axes.
        const TLit_Vertex lines[6] = {Make_Lit_Vertex(p.x, p.y, p.z, kBlue, 0, 0, 0),
                                      Make_Lit_Vertex(p.x + 5, p.y, p.z, kBlue, 0, 0, 0),
                                      Make_Lit_Vertex(p.x, p.y, p.z, kBlue, 0, 0, 0),
                                      Make_Lit_Vertex(p.x, p.y + 5, p.z, kBlue, 0, 0, 0),
                                      Make_Lit_Vertex(p.x, p.y, p.z, kBlue, 0, 0, 0),
                                      Make_Lit_Vertex(p.x, p.y, p.z + 5, kBlue, 0, 0, 0)};
        // Lighting, texture and world transform are saved, the lines drawn unlit and untextured
        // from world-space vertices, and the saved values restored afterwards.
        const uint32_t lighting = device->Get_Render_State(TRender_State::Lighting);
        const TSurface_Id texture = device->Texture();
        const TDX_Matrix world = device->Get_Transform(TTransform_Kind::World);
        device->Set_Render_State(TRender_State::Lighting, 0);
        device->Set_Texture(0);
        device->Set_Transform(TTransform_Kind::World, TDX_Matrix{});
        device->Draw_Primitive(TPrimitive_Type::Line_List, lines);
        device->Set_Transform(TTransform_Kind::World, world);
        device->Set_Texture(texture);
        device->Set_Render_State(TRender_State::Lighting, lighting);
    }
}

TVector TXFile_Object::To_World(const TVector& model_point) const {
    return Transform_Point(world_, model_point);
}

void TXFile_Object::Get_Bounds(TVector& minimum, TVector& maximum) const {
    minimum = bounds_min_;
    maximum = bounds_max_;
}

float TXFile_Object::Get_Size() const {
    // For example, scale_ 10 with a start scale of (1, 2, 0.5) gives 20.
    return static_cast<float>(scale_ * std::max({start_scale_x_, start_scale_y_, start_scale_z_}));
}

bool TXFile_Object::Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point) {
    // Only vertices are tested, not faces: it is a hit when any vertex lies within a + b of the
    // centre.
    const double reach = a + b;
    bool hit = false;
    Walk_From(world_, [&](const TWDX_Frame& frame, const TMatrix& m) {
        // Worked out once per frame, because every mesh of the frame shares m.
        const double stretch = Largest_Stretch(m);
        for (const TWDX_Mesh& mesh : frame.meshes) {
            if (!mesh.geometry) {
                continue;
            }
            // Cheap double-precision checks skip whole meshes and single vertices before the exact
            // float distance test.
            const TMesh_Reach near(*mesh.geometry, m, stretch, centre, reach);
            if (near.Out_Of_Reach()) {
                continue;
            }
            for (const TWDX_Mesh_Vertex& v : mesh.geometry->vertices) {
                if (near.Beyond(v)) {
                    continue;
                }
                const TVector p = Transform_Point(m, TVector{v.x, v.y, v.z});
                if (Point_Distance(p, centre) <= reach) {
                    // The first vertex within reach is reported, and returning false stops the
                    // walk. With no hit, hit_point keeps its value.
                    hit_point = p;
                    hit = true;
                    return false;
                }
            }
        }
        return true;
    });
    return hit;
}

TVector TXFile_Object::Random_Surface_Point() const {
    // Counted first, so only the chosen vertex is moved into world space.
    uint64_t count = 0;
    Walk_From(world_, [&](const TWDX_Frame& frame, const TMatrix&) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            count += mesh.geometry ? mesh.geometry->vertices.size() : 0;
        }
        return true;
    });
    // With no vertices anywhere, the object's position stands for its surface.
    if (count == 0) {
        return Position();
    }
    uint64_t chosen =
        Global_Random().Next_Below(static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX)));
    TVector point = Position();
    Walk_From(world_, [&](const TWDX_Frame& frame, const TMatrix& m) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            const size_t size = mesh.geometry ? mesh.geometry->vertices.size() : 0;
            // Each mesh's size is subtracted until the choice falls inside one. For example, with
            // meshes of 4 and 6 vertices and chosen 7: 7 ≥ 4 leaves 3, then 3 < 6 picks vertex 3
            // of the second mesh. Meshes without geometry count as 0.
            if (chosen < size) {
                const TWDX_Mesh_Vertex& v = mesh.geometry->vertices[chosen];
                point = Transform_Point(m, TVector{v.x, v.y, v.z});
                return false;
            }
            chosen -= size;
        }
        return true;
    });
    return point;
}

// --- Points ---------------------------------------------------------------------------------------

void TXFile_Object::Add_Firing_Point(const TVector& position, uint16_t arc_start, uint16_t arc_end) {
    // Each list holds at most UINT16_MAX entries, so its count fits the word Write stores. Further
    // adds are ignored.
    if (firing_points_.size() < UINT16_MAX) {
        firing_points_.push_back(TFiring_Point{position, arc_start, arc_end});
    }
}

void TXFile_Object::Get_Firing_Point(int32_t number, TVector& position, uint16_t& arc_start,
                                     uint16_t& arc_end) const {
    // Numbers are 1-based. An invalid number zeroes only the position; the arc outputs keep their
    // values.
    if (number < 1 || number > Firing_Point_Count()) {
        position = TVector{};
        return;
    }
    const TFiring_Point& p = firing_points_[static_cast<size_t>(number - 1)];
    position = p.position;
    arc_start = p.arc_start;
    arc_end = p.arc_end;
}

void TXFile_Object::Set_Firing_Point_Coordinate(int32_t number, int32_t axis, float value) {
    if (number < 1 || number > Firing_Point_Count()) {
        return;
    }
    TVector& p = firing_points_[static_cast<size_t>(number - 1)].position;
    // Axis 1, 2 and 3 are x, y and z; any other value changes nothing.
    if (axis == 1) {
        p.x = value;
    } else if (axis == 2) {
        p.y = value;
    } else if (axis == 3) {
        p.z = value;
    }
}

void TXFile_Object::Add_Engine_Point(const TVector& position, const TVector& glow_offset, double glow_radius,
                                     uint32_t glow_color) {
    if (engine_points_.size() < UINT16_MAX) {
        engine_points_.push_back(TEngine_Point{position, glow_offset, glow_color, glow_radius});
    }
}

void TXFile_Object::Get_Engine_Point(int32_t number, TVector& position, TVector& glow_offset,
                                     uint32_t& glow_color, double& glow_radius) const {
    // An invalid number zeroes only the position; the glow outputs keep their values.
    if (number < 1 || number > Engine_Point_Count()) {
        position = TVector{};
        return;
    }
    const TEngine_Point& p = engine_points_[static_cast<size_t>(number - 1)];
    position = p.position;
    glow_offset = p.glow_offset;
    glow_color = p.glow_color;
    glow_radius = p.glow_radius;
}

void TXFile_Object::Add_Light(const TVector& position) {
    if (lights_.size() < UINT16_MAX) {
        lights_.push_back(position);
    }
}

TVector TXFile_Object::Get_Light(int32_t number) const {
    if (number < 1 || number > Light_Count()) {
        return TVector{};
    }
    return lights_[static_cast<size_t>(number - 1)];
}

void TXFile_Object::Clear_Points() {
    firing_points_.clear();
    engine_points_.clear();
    lights_.clear();
}

void TXFile_Object::Get_Home_Position(double& x, double& y, double& z) const {
    x = home_x_;
    y = home_y_;
    z = home_z_;
}

void TXFile_Object::Set_Home_Position(double x, double y, double z) {
    home_x_ = x;
    home_y_ = y;
    home_z_ = z;
}

// --- Textures -------------------------------------------------------------------------------------

void TXFile_Object::Collect_Textures(std::vector<std::string>& names, std::vector<uint8_t>& modes) const {
    // An override texture replaces all others: only it is listed, in plain mode, and the
    // transparent texture is not listed.
    if (!override_texture_.empty()) {
        names.push_back(override_texture_);
        modes.push_back(0);
        return;
    }
    // The transparent texture comes first, in black-transparent mode, then the model's material
    // textures. Duplicates stay, and names and modes remain parallel index for index.
    if (!transparent_texture_.empty()) {
        names.push_back(transparent_texture_);
        modes.push_back(1);
    }
    if (!model_) {
        return;
    }
    For_Each_Material(model_->Root(), [&](const TWDX_Frame&, const TWDX_Material& material) {
        if (!material.texture_file.empty()) {
            names.push_back(material.texture_file);
            modes.push_back(0);
        }
    });
}

void TXFile_Object::Apply_Textures(const std::vector<std::string>& names,
                                   const std::vector<TSurface_Id>& surfaces) {
    if (!model_) {
        return;
    }
    // An index outside surfaces gives 0 instead of reading past the end.
    auto surface_of = [&](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < surfaces.size() ? surfaces[static_cast<size_t>(i)] : 0;
    };
    if (!override_texture_.empty()) {
        // The override surface goes onto every frame, and the return skips the per-material
        // textures.
        const int32_t i = Find_Name(names, override_texture_);
        if (i >= 0) {
            For_Each_Frame(model_->Root(), [&](TWDX_Frame& frame) { frame.texture = surface_of(i); });
        }
        return;
    }
    if (!transparent_texture_.empty()) {
        const int32_t i = Find_Name(names, transparent_texture_);
        if (i >= 0) {
            // The frames to mark are matched ignoring ASCII letter case, whereas Find_Name needs
            // exact case.
            model_->Register_Texture(surface_of(i));
            For_Each_Frame(model_->Root(), [&](TWDX_Frame& frame) {
                for (const TWDX_Mesh& mesh : frame.meshes) {
                    for (const TWDX_Material& material : mesh.materials) {
                        if (Equal_Fold_Ascii(material.texture_file, transparent_texture_)) {
                            frame.transparent = true;
                        }
                    }
                }
            });
        }
    }
    // Materials without a texture name are passed over: when every named texture is the same one,
    // that texture serves every frame of the model.
    std::string only_name;
    bool one_name = true;
    // Each material takes the surface of the first equal name in names. A material whose name is
    // not found keeps its old texture.
    For_Each_Material(model_->Root(), [&](TWDX_Frame&, TWDX_Material& material) {
        if (material.texture_file.empty()) {
            return;
        }
        const int32_t i = Find_Name(names, material.texture_file);
        if (i >= 0) {
            material.texture = surface_of(i);
        }
        // For example, materials naming "a.png" twice give every frame a.png's surface, while
        // "a.png" and "b.png" leave the frame textures unchanged.
        if (only_name.empty()) {
            only_name = material.texture_file;
        } else if (only_name != material.texture_file) {
            one_name = false;
        }
    });
    if (one_name && !only_name.empty()) {
        const int32_t i = Find_Name(names, only_name);
        if (i >= 0) {
            For_Each_Frame(model_->Root(), [&](TWDX_Frame& frame) { frame.texture = surface_of(i); });
        }
    }
}

// --- Save record ----------------------------------------------------------------------------------

bool TXFile_Object::Write(TSave_Writer& writer) const {
    // The base record comes first, and every field after it must be written in exactly the order
    // Read reads it.
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    writer.Write_String(model_file_);
    writer.Write_String(override_texture_);
    writer.Write_String(transparent_texture_);
    writer.Write_Float(scale_);
    writer.Write_Vector(bounds_min_);
    writer.Write_Vector(bounds_max_);
    writer.Write_Boolean(drawn_);
    writer.Write_Matrix(world_);
    writer.Write_String(class_name_);
    // Seventeen doubles are written as floats in this order; Read's pointer list names the same
    // fields in the same order.
    for (double value :
         {home_x_, home_y_, home_z_, start_rotate_x_, start_rotate_y_, start_rotate_z_, start_scale_x_,
          start_scale_y_, start_scale_z_, offset_x_, offset_y_, offset_z_, rotation_axis_x_, rotation_axis_y_,
          rotation_axis_z_, rotation_speed_, spin_angle_}) {
        writer.Write_Float(value);
    }
    writer.Write_3D_Color(star_glow_color_);
    writer.Write_3D_Color(firing_flash_color_);
    writer.Write_String(explosion_effect_);
    writer.Write_3D_Color(explosion_center_color_);
    writer.Write_Float(explosion_radius_);
    // Each list is preceded by its count as a word, which the UINT16_MAX cap in the Add methods
    // keeps in range.
    writer.Write_Word(Firing_Point_Count());
    for (const TFiring_Point& p : firing_points_) {
        writer.Write_Vector(p.position);
        writer.Write_Word(p.arc_start);
        writer.Write_Word(p.arc_end);
    }
    writer.Write_Word(Engine_Point_Count());
    for (const TEngine_Point& p : engine_points_) {
        writer.Write_Vector(p.position);
        writer.Write_Vector(p.glow_offset);
        writer.Write_3D_Color(p.glow_color);
        writer.Write_Float(p.glow_radius);
    }
    writer.Write_Word(Light_Count());
    for (const TVector& p : lights_) {
        writer.Write_Vector(p);
    }
    return writer.Ok();
}

bool TXFile_Object::Read(TSave_Reader& reader) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    // The model is dropped, so after Read the object holds the names but no loaded model.
    model_.reset();
    model_file_ = reader.Read_String();
    override_texture_ = reader.Read_String();
    transparent_texture_ = reader.Read_String();
    scale_ = reader.Read_Float();
    bounds_min_ = reader.Read_Vector();
    bounds_max_ = reader.Read_Vector();
    drawn_ = reader.Read_Boolean();
    world_ = reader.Read_Matrix();
    class_name_ = reader.Read_String();
    for (double* value :
         {&home_x_, &home_y_, &home_z_, &start_rotate_x_, &start_rotate_y_, &start_rotate_z_, &start_scale_x_,
          &start_scale_y_, &start_scale_z_, &offset_x_, &offset_y_, &offset_z_, &rotation_axis_x_,
          &rotation_axis_y_, &rotation_axis_z_, &rotation_speed_, &spin_angle_}) {
        *value = reader.Read_Float();
    }
    star_glow_color_ = reader.Read_3D_Color();
    firing_flash_color_ = reader.Read_3D_Color();
    explosion_effect_ = reader.Read_String();
    explosion_center_color_ = reader.Read_3D_Color();
    explosion_radius_ = reader.Read_Float();
    // Each record reads its fields in the same order Write's loop wrote them.
    Read_Counted_Records(reader, firing_points_, [](TSave_Reader& r) {
        TFiring_Point p;
        p.position = r.Read_Vector();
        p.arc_start = r.Read_Word();
        p.arc_end = r.Read_Word();
        return p;
    });
    Read_Counted_Records(reader, engine_points_, [](TSave_Reader& r) {
        TEngine_Point p;
        p.position = r.Read_Vector();
        p.glow_offset = r.Read_Vector();
        p.glow_color = r.Read_3D_Color();
        p.glow_radius = r.Read_Float();
        return p;
    });
    Read_Counted_Records(reader, lights_, [](TSave_Reader& r) { return r.Read_Vector(); });
    return reader.Ok();
}

// --- Classes and textures -------------------------------------------------------------------------

void Apply_Class(TXFile_Object& object, const TClass_XFile& c) {
    // scale_ is taken from the class's base model radius, and Get_Size multiplies it by the
    // largest start scale.
    object.scale_ = c.base_model_radius;
    object.start_rotate_x_ = c.start_rotate_x;
    object.start_rotate_y_ = c.start_rotate_y;
    object.start_rotate_z_ = c.start_rotate_z;
    object.start_scale_x_ = c.start_scale_x;
    object.start_scale_y_ = c.start_scale_y;
    object.start_scale_z_ = c.start_scale_z;
    object.offset_x_ = c.offset_x;
    object.offset_y_ = c.offset_y;
    object.offset_z_ = c.offset_z;
    object.rotation_axis_x_ = c.rotation_axis_x;
    object.rotation_axis_y_ = c.rotation_axis_y;
    object.rotation_axis_z_ = c.rotation_axis_z;
    object.rotation_speed_ = c.rotation_speed;
    object.star_glow_color_ = c.star_glow_color;
    object.firing_flash_color_ = c.firing_flash_color;
    object.explosion_effect_ = c.explosion_effect;
    object.explosion_center_color_ = c.explosion_center_color;
    object.explosion_radius_ = c.explosion_radius;
    // Applying a class again replaces the points rather than adding a second set.
    object.Clear_Points();
    auto v = [](double x, double y, double z) {
        return TVector{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    };
    for (const TClass_Firing_Point& p : c.firing_points) {
        object.Add_Firing_Point(v(p.x, p.y, p.z), p.arc_start, p.arc_end);
    }
    for (const TClass_Engine_Point& p : c.engine_points) {
        // Add_Engine_Point takes the glow radius before the colour, although the point stores the
        // colour first.
        object.Add_Engine_Point(v(p.x, p.y, p.z), p.glow_offset, p.glow_radius, p.glow_color);
    }
    for (const TClass_Light_Point& p : c.lights) {
        object.Add_Light(v(p.x, p.y, p.z));
    }
}

TTexture_Resolver Folder_Texture_Resolver(std::vector<std::filesystem::path> folders) {
    // The folders are moved into the lambda. Each is tried in order and empty paths are skipped;
    // the first candidate that is a regular file wins. The error_code form turns a filesystem
    // error into "not found" instead of an exception. An empty path means nothing was found.
    return [folders = std::move(folders)](const std::string& name) -> std::filesystem::path {
        for (const std::filesystem::path& folder : folders) {
            if (folder.empty()) {
                continue;
            }
            const std::optional<std::filesystem::path> found = Resolve_Content_Name(folder, name);
            std::error_code ec;
            if (found && std::filesystem::is_regular_file(*found, ec)) {
                return *found;
            }
        }
        return {};
    };
}

int32_t Bind_Model_Textures(TXFile_Object& object, TTexture_List& textures,
                            const TTexture_Resolver& resolve) {
    std::vector<std::string> names;
    std::vector<uint8_t> modes;
    object.Collect_Textures(names, modes);
    // Parallel to names, with 0 until a texture loads.
    std::vector<TSurface_Id> surfaces(names.size(), 0);
    int32_t missing = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // Without a resolver, the name itself is used as the path.
        const std::filesystem::path file = resolve ? resolve(names[i]) : std::filesystem::path(names[i]);
        int32_t slot = 0;
        if (!file.empty()) {
            slot = textures.Get_Texture(file.string(), kTexture_Group_Models, modes[i]);
        }
        if (slot == 0) {
            ++missing;
            Log_Model_Problem("texture \"" + names[i] + "\" of model \"" + object.Get_Model_File() + "\" " +
                              (file.empty() ? std::string("was not found") : textures.Last_Error()));
        }
        // A failed texture keeps slot 0, whose surface is 0, so its index still lines up with
        // names.
        surfaces[i] = textures.Surface_Index(slot);
    }
    object.Apply_Textures(names, surfaces);
    // Each failed name counts, so a name listed twice counts twice.
    return missing;
}

std::vector<std::string> Model_File_Problems(const TWDX_Config& folders, const TTexture_Resolver& resolve,
                                             std::string_view model_file, std::string_view override_texture) {
    const std::string name = Trim_Blanks(std::string(model_file));
    if (name.empty()) {
        return {};  // a class without a model is drawn by no model
    }
    // Looking for the file first gives a missing file its own message, separate from a read error.
    if (Find_Model_File(folders, name).empty()) {
        return {"the file is in neither the campaign's nor the program's xfiles folder"};
    }
    TWDirect3DxFile model;
    std::string error;
    if (!Load_Model_File(folders, name, model, &error)) {
        return {"the model cannot be read: " + error};
    }
    // With an override the material textures are never used, and without a resolver they cannot be
    // looked up, so neither case checks them.
    if (!Trim_Blanks(std::string(override_texture)).empty() || !resolve) {
        return {};
    }
    std::vector<std::string> names;
    For_Each_Material(model.Root(), [&](const TWDX_Frame&, const TWDX_Material& material) {
        if (!material.texture_file.empty()) {
            names.push_back(material.texture_file);
        }
    });
    // Sorting and removing duplicates reports each texture once, in sorted order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> problems;
    for (const std::string& texture : names) {
        if (resolve(texture).empty()) {
            problems.push_back("the texture \"" + texture +
                               "\" it names is in neither the campaign's nor the program's Images folder");
        }
    }
    return problems;
}
