/*
 * Tests of the X-file model object, built through TModel_Folder on the test model Marker.x. They
 * cover loading and measuring, failed loads, and how class scale, offset and rotations shape the
 * world matrix. They also cover sphere hits and random surface points on world-space vertices, and
 * class firing, engine and light points. The rest cover drawing under a view test, collecting and
 * applying texture names, and the save record. Queries that use world positions run after
 * Prepare_Frame, which builds the matrix from the current position and angles.
 */
#include "foundation/Io.h"
#include "platform/Random.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"
#include "space/TextureList.h"
#include "space/ViewTest.h"
#include "tests/support/ModelTestSupport.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

// The test model "Marker.x" (tests/fixtures/models): a tetrahedron with vertices (1,0,0), (3,0,0),
// (2,1,0) and (2,0,1), and a child frame moved 5 along z with a triangle (0,0,0), (0,0.5,0),
// (0.5,0,0). Its radius is sqrt(25.25).

namespace {

constexpr double kPi = std::numbers::pi;

// Only the three starting scales are set. Every other class field keeps its default.
TClass_XFile Class_With_Scale(double x, double y, double z) {
    TClass_XFile c;
    c.start_scale_x = x;
    c.start_scale_y = y;
    c.start_scale_z = z;
    return c;
}

}  // namespace

TEST(XFileObject, LoadsTheModelAndMeasuresIt) {
    TModel_Folder folder("xfile_object");
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model()) << object->Last_Visual_Error();
    EXPECT_EQ(object->Get_Model_File(), "Marker.x");
    // The farthest vertex is the mast's (0,0.5,0) raised 5 along z. Its squared distance is 0.25 +
    // 25 = 25.25.
    EXPECT_FLOAT_EQ(static_cast<float>(object->Get_Radius()), std::sqrt(25.25f));
    // The box starts at the origin, so a model lying at positive x still has minimum x 0.
    TVector minimum, maximum;
    object->Get_Bounds(minimum, maximum);
    EXPECT_EQ(minimum, (TVector{0, 0, 0}));
    // The maximum takes x 3 from (3,0,0), y 1 from (2,1,0), and z 5 from the mast frame.
    EXPECT_EQ(maximum, (TVector{3, 1, 5.0f}));
}

TEST(XFileObject, AMissingModelLeavesTheObjectWithoutOneAndKeepsItsRadius) {
    TModel_Folder folder("xfile_missing");
    auto object = std::make_unique<TTest_Model>();
    object->Set_Device(folder.device.get());
    // The radius is set before the failed load so the test can show the load does not overwrite
    // it.
    object->Set_Radius(7);
    object->Set_Position(10, 20, 30);
    object->Load_Visual("Nowhere.x", "", true, "");
    EXPECT_FALSE(object->Has_Model());
    EXPECT_EQ(object->Get_Radius(), 7);
    // The requested name is kept even though the load failed, and the error text names the file.
    EXPECT_EQ(object->Get_Model_File(), "Nowhere.x");
    EXPECT_NE(object->Last_Visual_Error().find("Nowhere.x"), std::string::npos)
        << object->Last_Visual_Error();
    TVector minimum{1, 1, 1}, maximum{1, 1, 1};
    object->Get_Bounds(minimum, maximum);
    // Even preset non-zero bounds come back zeroed when there is no model.
    EXPECT_EQ(minimum, TVector{});
    // Never drawn, never hit at mesh level, and its surface point is its position.
    object->Prepare_Frame();
    ASSERT_TRUE(folder.device->Begin_Scene());
    object->Draw();
    folder.device->End_Scene();
    EXPECT_EQ(folder.device->Total_Stats().models, 0u);
    TVector hit;
    // A sphere of reach 100 centred on the object's own position still misses when there are no
    // vertices.
    EXPECT_FALSE(object->Hit_By_Sphere(TVector{10, 20, 30}, 100, 100, hit));
    EXPECT_EQ(object->Random_Surface_Point(), (TVector{10, 20, 30}));

    // A broken model file is the same as a missing one.
    fs_util::Write_File(folder.root / "xfiles" / "Broken.x", "xof 0303txt 0032\nMesh { -5;\n}\n");
    object->Load_Visual("Broken.x", "", true, "");
    EXPECT_FALSE(object->Has_Model());
    EXPECT_EQ(object->Get_Radius(), 7);
    // A failed reload after the earlier failure still leaves the radius at 7.
    EXPECT_NE(object->Last_Visual_Error().find("negative"), std::string::npos) << object->Last_Visual_Error();
}

TEST(XFileObject, ABlankModelNameDoesNothingAndNoLoadOnlyKeepsTheNames) {
    TModel_Folder folder("xfile_blank");
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model());
    // A name of only spaces is ignored. The loaded model and its name stay, and the texture name
    // given with it is not stored.
    object->Load_Visual("   ", "Other.bmp", true, "");
    EXPECT_TRUE(object->Has_Model());
    EXPECT_EQ(object->Get_Model_File(), "Marker.x");
    EXPECT_EQ(object->Get_Texture_File(), "");

    auto later = std::make_unique<TTest_Model>();
    later->Set_Device(folder.device.get());
    // Passing false records the model and texture names but loads nothing.
    later->Load_Visual("Marker.x", "Skin.bmp", false, "Glass.bmp");
    EXPECT_FALSE(later->Has_Model());
    EXPECT_EQ(later->Get_Model_File(), "Marker.x");
    EXPECT_EQ(later->Get_Texture_File(), "Skin.bmp");
    EXPECT_EQ(later->Get_Transparent_Texture_File(), "Glass.bmp");
}

TEST(XFileObject, StartingScaleAndOffsetAreAppliedOnceAtLoad) {
    TModel_Folder folder("xfile_scale");
    TClass_XFile c = Class_With_Scale(2, 2, 2);
    c.offset_x = 1;
    c.offset_y = 2;
    c.offset_z = 3;
    auto object = folder.Load("Marker.x", c);
    ASSERT_TRUE(object->Has_Model());
    // The offset moves along the root's own axes, normalised, so it is not scaled.
    object->Prepare_Frame();
    // With no position set, the model origin lands at the offset (1,2,3). The point (1,0,0)
    // doubles to (2,0,0) and then moves by the offset to (3,2,3).
    EXPECT_TRUE(Near(object->To_World(TVector{0, 0, 0}), TVector{1, 2, 3}));
    EXPECT_TRUE(Near(object->To_World(TVector{1, 0, 0}), TVector{3, 2, 3}));
    // The radius and box are of the scaled model: the mast's vertex (0, 0.5, 0), 5 up its frame,
    // is now at (0, 1, 10) + (1, 2, 3).
    EXPECT_NEAR(object->Get_Radius(), std::sqrt(1.0 * 1 + 3 * 3 + 13 * 13), 1e-4);
    TVector minimum, maximum;
    object->Get_Bounds(minimum, maximum);
    EXPECT_TRUE(Near(minimum, TVector{0, 0, 0}));
    // The maximum is x 3*2+1 = 7, y 1*2+2 = 4, and z 10+3 = 13. The minimum stays 0 because the
    // box starts at the origin.
    EXPECT_TRUE(Near(maximum, TVector{7, 4, 13}));
}

TEST(XFileObject, AZeroScaleCollapsesTheModelButTheObjectStaysWhereItIs) {
    TModel_Folder folder("xfile_flat");
    // Only starting scale x set: the model is scaled by (2, 0, 0). The root's y and z axes are then
    // zero; moving along them uses the world's own axes, never NaN and never the origin.
    TClass_XFile c = Class_With_Scale(2, 0, 0);
    c.offset_y = 4;
    auto object = folder.Load("Marker.x", c);
    ASSERT_TRUE(object->Has_Model());
    object->Set_Position(10, 20, 30);
    object->Prepare_Frame();
    // (1,1,1) scales to (2,0,0). The offset 4 goes along the world's y axis. Adding the position
    // (10,20,30) gives (12,24,30).
    EXPECT_TRUE(Near(object->To_World(TVector{1, 1, 1}), TVector{12, 24, 30}));
    // All sixteen entries must stay finite, though two of the root's axes are zero.
    for (float v : object->World_Matrix().m) {
        EXPECT_TRUE(std::isfinite(v));
    }
    // After scaling, x reaches 3*2 = 6, and every point sits 4 along y from the offset. That gives
    // sqrt(36 + 16).
    EXPECT_NEAR(object->Get_Radius(), std::sqrt(6.0 * 6 + 4 * 4), 1e-4);
}

// The angles are set on the object, and the rotations and spin speed go into the class. The point
// is in model space, and want is relative to the object's position.
struct FrameCase {
    const char* name;
    float heading, roll, pitch;
    double rotate_x, rotate_y, rotate_z;
    double spin_speed, spin_angle;
    TVector point, want;
};

// Defined beside FrameCase so gtest finds it by argument-dependent lookup and prints the row name.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldMatrix : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WorldMatrix, TurnsAndPlacesTheModel) {
    const FrameCase& c = GetParam();
    TModel_Folder folder("xfile_world");
    TClass_XFile k;
    k.start_rotate_x = c.rotate_x;
    k.start_rotate_y = c.rotate_y;
    k.start_rotate_z = c.rotate_z;
    // In the spin row, angle pi/2 about this axis must take (0,1,0) to (-1,0,0), the answer for a
    // unit z axis. The length 2 must therefore be normalised away.
    k.rotation_axis_z = 2;  // not normalised in the class
    k.rotation_speed = c.spin_speed;
    auto object = folder.Load("Marker.x", k);
    ASSERT_TRUE(object->Has_Model());
    object->heading = c.heading;
    object->roll = c.roll;
    object->pitch = c.pitch;
    object->Set_Spin_Angle(c.spin_angle);
    object->Set_Position(100, 200, 300);
    object->Prepare_Frame();
    // The position (100,200,300) is added, so every row also checks translation.
    const TVector want{c.want.x + 100, c.want.y + 200, c.want.z + 300};
    // For example, in "starting rotation before heading", (0,0,1) first turns pi/2 about y to
    // (1,0,0). The heading pi/2 about z then takes it to (0,1,0).
    EXPECT_TRUE(Near(object->To_World(c.point), want)) << c.name;
}

// Expected points worked out from the left-handed rotations: about z by t, (x, y) goes to
// (x cos t - y sin t, x sin t + y cos t); about y by t, (x, z) goes to (x cos t + z sin t,
// -x sin t + z cos t); about x by t, (y, z) goes to (y cos t - z sin t, y sin t + z cos t).
INSTANTIATE_TEST_SUITE_P(
    Turns, WorldMatrix,
    ::testing::Values(
        FrameCase{"no turn", 0, 0, 0, 0, 0, 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
        // A heading h points the nose (0, 1, 0) along (-sin h, cos h, 0).
        FrameCase{"heading", float(kPi / 2), 0, 0, 0, 0, 0, 0, 0, {0, 1, 0}, {-1, 0, 0}},
        FrameCase{"heading of 0 or less turns nothing", -1, 0, 0, 0, 0, 0, 0, 0, {0, 1, 0}, {0, 1, 0}},
        FrameCase{"roll of -0.5 turns about y by -0.5",
                  0,
                  -0.5f,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  {1, 0, 0},
                  {float(std::cos(-0.5)), 0, float(-std::sin(-0.5))}},
        FrameCase{"pitch turns about x by minus the pitch",
                  0,
                  0,
                  0.5f,
                  0,
                  0,
                  0,
                  0,
                  0,
                  {0, 1, 0},
                  {0, float(std::cos(-0.5)), float(std::sin(-0.5))}},
        FrameCase{
            "starting rotate x is about y in steps of pi/50", 0, 0, 0, 25, 0, 0, 0, 0, {1, 0, 0}, {0, 0, -1}},
        FrameCase{"starting rotate y is about z, negated", 0, 0, 0, 0, 25, 0, 0, 0, {1, 0, 0}, {0, -1, 0}},
        FrameCase{"starting rotate z is about x, negated", 0, 0, 0, 0, 0, 25, 0, 0, {0, 1, 0}, {0, 0, -1}},
        // The starting rotation acts on the model before the heading.
        FrameCase{
            "starting rotation before heading", float(kPi / 2), 0, 0, 25, 0, 0, 0, 0, {0, 0, 1}, {0, 1, 0}},
        FrameCase{"spin about the normalised axis", 0, 0, 0, 0, 0, 0, 0.1, kPi / 2, {0, 1, 0}, {-1, 0, 0}},
        FrameCase{"no spin at speed 0", 0, 0, 0, 0, 0, 0, 0, kPi / 2, {0, 1, 0}, {0, 1, 0}}),
    Row_Name());

TEST(XFileObject, SizeIsScaleTimesTheLargestStartingScale) {
    TTest_Model object;
    TClass_XFile c = Class_With_Scale(1, 3, 2);
    c.base_model_radius = 2;
    Apply_Class(object, c);
    // The size is base radius 2 times the largest starting scale 3, which is 6.
    EXPECT_FLOAT_EQ(object.Get_Size(), 6);
}

TEST(XFileObject, SphereHitsFindVerticesOfEveryFrameInWorldSpace) {
    TModel_Folder folder("xfile_hits");
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model());
    object->Set_Position(100, 0, 0);
    object->Prepare_Frame();
    TVector hit;
    // The vertex (3, 0, 0) is at (103, 0, 0): 0.5 from this centre.
    EXPECT_TRUE(object->Hit_By_Sphere(TVector{103, 0, 0.5f}, 0.4, 0.2, hit));
    EXPECT_TRUE(Near(hit, TVector{103, 0, 0}));
    EXPECT_FALSE(object->Hit_By_Sphere(TVector{103, 0, 0.5f}, 0.2, 0.2, hit));
    // The mast's vertex (0, 0, 0) in the child frame is at (100, 0, 5).
    EXPECT_TRUE(object->Hit_By_Sphere(TVector{100, 0, 5.1f}, 0.1, 0.05, hit));
    EXPECT_TRUE(Near(hit, TVector{100, 0, 5}));
    // Vertices, not faces: the middle of the bottom face is not hit.
    EXPECT_FALSE(object->Hit_By_Sphere(TVector{102, 0.3f, 0}, 0.1, 0.1, hit));
}

// Every mesh vertex of the object in world space, frame by frame as the sphere test walks them.
void World_Vertices(const TWDX_Frame& frame, const TMatrix& accumulated, std::vector<TVector>& out) {
    // Vertices of this frame's meshes take the matrix built so far. The order is mesh by mesh,
    // vertex by vertex, and it must match the sphere test's walk.
    for (const TWDX_Mesh& mesh : frame.meshes) {
        for (const TWDX_Mesh_Vertex& v : mesh.geometry->vertices) {
            out.push_back(Transform_Point(accumulated, TVector{v.x, v.y, v.z}));
        }
    }
    for (const auto& child : frame.children) {
        TMatrix local;
        // The child's matrix is copied element by element into a TMatrix. It is applied before the
        // accumulated parent transform.
        std::copy(std::begin(child->matrix.m), std::end(child->matrix.m), local.m.begin());
        World_Vertices(*child, Matrix_Multiply(local, accumulated), out);
    }
}

TEST(XFileObject, SphereHitsAreTheFirstVertexWithinReachEvenAtTheEdge) {
    // The sphere test may rule meshes and vertices out early; its answer must stay that of trying
    // every vertex in turn, also where a vertex lies exactly at the reach, far from the origin, on a
    // turned and scaled model.
    TModel_Folder folder("xfile_hit_edges");
    // Scale 1.5, a far position, and heading and roll make rounding and the world transform
    // matter.
    auto object = folder.Load("Marker.x", Class_With_Scale(1.5, 1.5, 1.5));
    ASSERT_TRUE(object->Has_Model());
    object->Set_Position(1234.5f, 987.25f, 3);
    object->heading = 0.7f;
    object->roll = 0.2f;
    object->Prepare_Frame();
    std::vector<TVector> vertices;
    World_Vertices(object->Model()->Root(), object->World_Matrix(), vertices);
    ASSERT_GE(vertices.size(), 7u);  // a vertex may be repeated for each face's normal

    // A fixed seed makes the 3000 tries the same on every run.
    TRandom_Generator random(11);
    int32_t hits = 0;
    for (int i = 0; i < 3000; ++i) {
        // Centres fall within 12 of the position on each axis.
        const TVector centre{1234.5f + static_cast<float>(random.Next_Unit() * 24 - 12),
                             987.25f + static_cast<float>(random.Next_Unit() * 24 - 12),
                             3 + static_cast<float>(random.Next_Unit() * 24 - 12)};
        double reach = random.Next_Unit() * 12;
        // One try in three uses a random reach up to 12. The others use a reach exactly at a
        // chosen vertex's distance. For i % 3 == 2, the reach is nudged just below it, so that
        // vertex alone no longer counts.
        if (i % 3 != 0) {
            // Exactly at a vertex's distance, or the nearest value below it.
            reach =
                Point_Distance(vertices[random.Next_Below(static_cast<uint32_t>(vertices.size()))], centre);
            if (i % 3 == 2) {
                reach = std::nextafter(reach, 0.0);
            }
        }
        TVector want_point{};
        bool want = false;
        // This reference answer is the first vertex in walk order within reach. Hit_By_Sphere must
        // return that exact point, not merely any vertex within reach.
        for (const TVector& v : vertices) {
            if (Point_Distance(v, centre) <= reach) {
                want = true;
                want_point = v;
                break;
            }
        }
        TVector hit{};
        // The second radius is 0, so reach alone decides.
        ASSERT_EQ(object->Hit_By_Sphere(centre, reach, 0, hit), want) << "try " << i;
        if (want) {
            EXPECT_EQ(hit, want_point) << "try " << i;
            ++hits;
        }
    }
    // These bounds show that both hits and misses occur often, so neither branch goes untested.
    EXPECT_GT(hits, 500);
    EXPECT_LT(hits, 2500);
}

TEST(XFileObject, RandomSurfacePointsAreWorldSpaceVertices) {
    TModel_Folder folder("xfile_surface");
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model());
    object->Set_Position(0, 0, -10);
    object->Prepare_Frame();
    const std::set<std::tuple<float, float, float>> vertices = {
        {1, 0, -10}, {3, 0, -10}, {2, 1, -10}, {2, 0, -9}, {0, 0, -5}, {0, 0.5f, -5}, {0.5f, 0, -5}};
    std::set<std::tuple<float, float, float>> seen;
    // With the global generator seeded, 400 draws must give only these points and reach all seven.
    Global_Random().Seed(7);
    for (int i = 0; i < 400; ++i) {
        const TVector p = object->Random_Surface_Point();
        const std::tuple<float, float, float> key{p.x, p.y, p.z};
        EXPECT_TRUE(vertices.count(key)) << p.x << " " << p.y << " " << p.z;
        seen.insert(key);
    }
    EXPECT_EQ(seen, vertices);
}

TEST(XFileObject, ApplyingAClassReplacesItsPoints) {
    TClass_XFile c;
    c.base_model_radius = 12;
    c.firing_points = {TClass_Firing_Point{1, 2, 3, 3000, 600}};
    c.engine_points = {TClass_Engine_Point{0, -9, 0, TVector{0, -1, 0}, 0x7FC8FF, 1.5}};
    c.lights = {TClass_Light_Point{-6, 0, 0}, TClass_Light_Point{6, 0, 0}};
    c.explosion_effect = "Ring Blue";
    TTest_Model object;
    Apply_Class(object, c);
    // Applying the class twice still leaves one firing point, one engine point and two lights, so
    // applying replaces the points instead of appending them.
    Apply_Class(object, c);
    // Scale takes the base model radius.
    EXPECT_EQ(object.Scale(), 12);
    EXPECT_EQ(object.Explosion_Effect(), "Ring Blue");
    ASSERT_EQ(object.Firing_Point_Count(), 1);
    ASSERT_EQ(object.Engine_Point_Count(), 1);
    ASSERT_EQ(object.Light_Count(), 2);
    TVector position, offset;
    // Starting values that differ from the stored ones prove the getter writes them.
    uint16_t start = 1, end = 2;
    // Point numbers count from 1. Get_Light(2) below is the second light.
    object.Get_Firing_Point(1, position, start, end);
    EXPECT_EQ(position, (TVector{1, 2, 3}));
    EXPECT_EQ(start, 3000);
    EXPECT_EQ(end, 600);
    uint32_t colour = 0;
    double radius = 0;
    object.Get_Engine_Point(1, position, offset, colour, radius);
    EXPECT_EQ(position, (TVector{0, -9, 0}));
    EXPECT_EQ(offset, (TVector{0, -1, 0}));
    EXPECT_EQ(colour, 0x7FC8FFu);
    EXPECT_EQ(radius, 1.5);
    EXPECT_EQ(object.Get_Light(2), (TVector{6, 0, 0}));
}

TEST(XFileObject, InvalidPointNumbersGiveTheZeroPositionAndChangeNothing) {
    TTest_Model object;
    object.Add_Firing_Point(TVector{1, 2, 3}, 10, 20);
    // With one firing point, 0, 2 and -1 are out of range. The position comes back zeroed, start
    // and end keep their values, and setting a coordinate on those numbers does nothing.
    for (int32_t number : {0, 2, -1}) {
        TVector position{9, 9, 9};
        uint16_t start = 77, end = 88;
        object.Get_Firing_Point(number, position, start, end);
        EXPECT_EQ(position, TVector{}) << number;
        EXPECT_EQ(start, 77) << number;
        EXPECT_EQ(end, 88) << number;
        object.Set_Firing_Point_Coordinate(number, 1, 50);
    }
    // Axis 2 is y, so the point becomes (1,-4,3). Axis 4 is ignored.
    object.Set_Firing_Point_Coordinate(1, 2, -4);
    object.Set_Firing_Point_Coordinate(1, 4, 99);  // no such axis
    TVector position;
    uint16_t start = 0, end = 0;
    object.Get_Firing_Point(1, position, start, end);
    EXPECT_EQ(position, (TVector{1, -4, 3}));
    TVector offset{5, 5, 5};
    uint32_t colour = 3;
    double radius = 4;
    // There are no engine points, so the position is zeroed and the offset passed in is left as it
    // was.
    object.Get_Engine_Point(1, position, offset, colour, radius);
    EXPECT_EQ(position, TVector{});
    EXPECT_EQ(offset, (TVector{5, 5, 5}));
    EXPECT_EQ(object.Get_Light(1), TVector{});
}

namespace {

// A view test stub. It gives the same in-view answer for every point and radius, with the eye at
// the origin.
class TFixed_View : public ViewTest {
public:
    explicit TFixed_View(bool in_view) : in_view_(in_view) {}
    bool Is_In_View(const TVector&, double) const override { return in_view_; }
    TVector Eye() const override { return TVector{}; }

private:
    bool in_view_;
};

}  // namespace

TEST(XFileObject, DrawsOnlyWhenInViewAndKeepsTheRootMatrix) {
    TModel_Folder folder("xfile_draw");
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model());
    object->Set_Position(5, 6, 7);
    object->Prepare_Frame();
    const TDX_Matrix root = object->Model()->Root().matrix;
    ASSERT_TRUE(folder.device->Begin_Scene());
    int states_set = 0;
    // The callback counts how many times the model state is set and then applies the default
    // state.
    const TSet_Model_State count_state = [&](TWDirectX& device) {
        ++states_set;
        Set_Default_Model_State(device);
    };
    // Out of view, nothing is drawn and the state callback is never called.
    object->Draw_Model(TFixed_View(false), count_state, false);
    EXPECT_FALSE(object->Drawn());
    EXPECT_EQ(folder.device->Total_Stats().models, 0u);
    EXPECT_EQ(states_set, 0);
    object->Draw_Model(TFixed_View(true), count_state, false);
    EXPECT_TRUE(object->Drawn());
    EXPECT_EQ(folder.device->Total_Stats().models, 1u);
    EXPECT_EQ(states_set, 1);
    // The default state turns lighting on.
    EXPECT_EQ(folder.device->Get_Render_State(TRender_State::Lighting), 1u);
    // Drawing must leave the root frame's own matrix as it was after Prepare_Frame.
    EXPECT_TRUE(
        std::equal(std::begin(root.m), std::end(root.m), std::begin(object->Model()->Root().matrix.m)));
    // The centre marker: three lines of length 5 from the position.
    const uint64_t primitives = folder.device->Total_Stats().primitives;
    // The last argument draws the centre marker. The primitive count grows by the marker's 3 lines
    // plus the model's 5 triangles.
    object->Draw_Model(TFixed_View(true), count_state, true);
    EXPECT_EQ(folder.device->Total_Stats().primitives - primitives,
              3u + 4u /* the model's triangles */ + 1u /* the mast */);
    folder.device->End_Scene();
}

TEST(XFileObject, CollectsTheTextureNamesItNeeds) {
    TModel_Folder folder("xfile_collect");
    auto object = folder.Load("Marker.x");
    std::vector<std::string> names;
    std::vector<uint8_t> modes;
    object->Collect_Textures(names, modes);
    // There is one name per material in walk order: root mesh 0, root mesh 1, then the mast. All
    // three use mode 0.
    EXPECT_EQ(names, (std::vector<std::string>{"Hull.bmp", "Glass.bmp", "Hull.bmp"}));
    EXPECT_EQ(modes, (std::vector<uint8_t>{0, 0, 0}));

    TClass_XFile transparent;
    transparent.transparent_texture = "Glass.bmp";
    auto glassy = folder.Load("Marker.x", transparent);
    names.clear();
    modes.clear();
    glassy->Collect_Textures(names, modes);
    // The transparent texture comes first with mode 1, ahead of the material names.
    EXPECT_EQ(names, (std::vector<std::string>{"Glass.bmp", "Hull.bmp", "Glass.bmp", "Hull.bmp"}));
    EXPECT_EQ(modes, (std::vector<uint8_t>{1, 0, 0, 0}));

    TClass_XFile skinned;
    skinned.override_texture = "Skin.bmp";
    skinned.transparent_texture = "Glass.bmp";
    auto skin = folder.Load("Marker.x", skinned);
    names.clear();
    modes.clear();
    skin->Collect_Textures(names, modes);
    // An override texture replaces every material name, so only it is collected.
    EXPECT_EQ(names, (std::vector<std::string>{"Skin.bmp"}));
    EXPECT_EQ(modes, (std::vector<uint8_t>{0}));
}

TEST(XFileObject, AppliesTexturesToMaterialsAndFrames) {
    TModel_Folder folder("xfile_apply");
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model());
    // Names and ids are paired by position, and each material takes the id paired with its name.
    object->Apply_Textures({"Hull.bmp", "Glass.bmp"}, {11, 12});
    const TWDX_Frame& root = object->Model()->Root();
    EXPECT_EQ(root.meshes[0].materials[0].texture, 11u);
    EXPECT_EQ(root.meshes[1].materials[0].texture, 12u);
    EXPECT_EQ(root.children[0]->meshes[0].materials[0].texture, 11u);
    // Two different names: no texture is forced onto whole frames.
    EXPECT_EQ(root.texture, 0u);
    EXPECT_EQ(root.children[0]->texture, 0u);

    // An override texture covers every frame.
    TClass_XFile skinned;
    skinned.override_texture = "Skin.bmp";
    auto skin = folder.Load("Marker.x", skinned);
    skin->Apply_Textures({"Skin.bmp"}, {21});
    EXPECT_EQ(skin->Model()->Root().texture, 21u);
    EXPECT_EQ(skin->Model()->Root().children[0]->texture, 21u);

    // A transparent texture marks the frames with a material naming it, whatever the letter case.
    TClass_XFile transparent;
    transparent.transparent_texture = "GLASS.BMP";
    auto glassy = folder.Load("Marker.x", transparent);
    glassy->Apply_Textures({"GLASS.BMP", "Hull.bmp", "Glass.bmp"}, {31, 32, 33});
    // The registered texture is the id paired with the transparent name, 31. Only the root frame,
    // whose material names Glass, is marked transparent. The material itself takes 33, paired with
    // "Glass.bmp".
    EXPECT_EQ(glassy->Model()->Registered_Texture(), 31u);
    EXPECT_TRUE(glassy->Model()->Root().transparent);
    EXPECT_FALSE(glassy->Model()->Root().children[0]->transparent);
    EXPECT_EQ(glassy->Model()->Root().meshes[1].materials[0].texture, 33u);
}

TEST(XFileObject, OneTextureNameServesEveryFrame) {
    TModel_Folder folder("xfile_one_name");
    std::string text = *fs_util::Read_File(folder.root / "xfiles" / "Marker.x");
    // Every material names the hull texture, and one material names none.
    text.replace(text.find("TextureFilename { \"Glass.bmp\""), 29, "TextureFilename { \"Hull.bmp\"");
    // 31 characters is exactly `TextureFilename { "Hull.bmp"; }`. The trailing braces pick the
    // mast's last material, so its name is removed.
    text.replace(text.find("TextureFilename { \"Hull.bmp\"; }\n        }\n      }\n    }\n  }\n}"), 31, "");
    ASSERT_TRUE(fs_util::Write_File(folder.root / "xfiles" / "One.x", text));
    auto object = folder.Load("One.x");
    ASSERT_TRUE(object->Has_Model()) << object->Last_Visual_Error();
    object->Apply_Textures({"Hull.bmp"}, {41});
    // With a single texture name in the model, the id is set on every frame.
    EXPECT_EQ(object->Model()->Root().texture, 41u);
    EXPECT_EQ(object->Model()->Root().children[0]->texture, 41u);
}

TEST(XFileObject, SavesAndReadsBackItsRecord) {
    TModel_Folder folder("xfile_save");
    TClass_XFile c = Class_With_Scale(1, 1, 1);
    c.base_model_radius = 5.5;
    c.start_rotate_x = 3;
    c.rotation_axis_z = 1;
    c.rotation_speed = 0.01;
    c.star_glow_color = 0x123456;
    c.explosion_effect = "Ring Teal";
    c.explosion_radius = 9;
    c.firing_points = {TClass_Firing_Point{1, 2, 3, 3000, 600}};
    c.engine_points = {TClass_Engine_Point{0, -9, 0, TVector{0, -1, 0}, 0x7FC8FF, 1.5}};
    c.lights = {TClass_Light_Point{-6, 0, 0}};
    auto original = folder.Load("Marker.x", c);
    original->Set_Class_Name("Marker");
    original->Set_Home_Position(1, 2, 3);
    original->Set_Spin_Angle(0.75);
    original->Set_Position(4, 5, 6);
    original->Prepare_Frame();

    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    // The record is written inside a stream opened with Begin_Write_Stream.
    ASSERT_TRUE(original->Write(writer));
    TSave_Reader reader(writer.Take_Bytes());
    reader.Begin_Read_Stream();
    TTest_Model copy;
    ASSERT_TRUE(copy.Read(reader)) << reader.Error();
    // Read must use the whole record, neither stopping short nor running past it.
    EXPECT_TRUE(reader.At_End());
    EXPECT_FALSE(copy.Has_Model()) << "the model is loaded again by the list, not saved";
    EXPECT_EQ(copy.Get_Model_File(), "Marker.x");
    EXPECT_EQ(copy.Class_Name(), "Marker");
    EXPECT_EQ(copy.Scale(), 5.5);
    // The world matrix is saved and read back as it is, without calling Prepare_Frame again.
    EXPECT_EQ(copy.World_Matrix(), original->World_Matrix());
    EXPECT_EQ(copy.Spin_Angle(), 0.75);
    EXPECT_EQ(copy.Rotation_Speed(), 0.01);
    EXPECT_EQ(copy.Star_Glow_Color(), 0x123456u);
    EXPECT_EQ(copy.Explosion_Effect(), "Ring Teal");
    EXPECT_EQ(copy.Explosion_Radius(), 9);
    double x, y, z;
    copy.Get_Home_Position(x, y, z);
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{1, 2, 3}));
    TVector minimum, maximum;
    copy.Get_Bounds(minimum, maximum);
    // The bounds are part of the record, so they come back without a model.
    EXPECT_EQ(maximum, (TVector{3, 1, 5}));
    ASSERT_EQ(copy.Firing_Point_Count(), 1);
    ASSERT_EQ(copy.Engine_Point_Count(), 1);
    ASSERT_EQ(copy.Light_Count(), 1);
    EXPECT_EQ(copy.Get_Light(1), (TVector{-6, 0, 0}));
    // Loading the visual again, as the object list does after reading, restores the model.
    copy.Set_Device(folder.device.get());
    copy.Load_Visual(copy.Get_Model_File(), copy.Get_Texture_File(), true,
                     copy.Get_Transparent_Texture_File());
    EXPECT_TRUE(copy.Has_Model());
}

TEST(XFileObject, ACutRecordFailsWithoutInventingPoints) {
    TTest_Model original;
    for (int i = 0; i < 10; ++i) {
        // Ten lights make the record long enough that cutting 20 bytes lands inside the point
        // data.
        original.Add_Light(TVector{float(i), 0, 0});
    }
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    ASSERT_TRUE(original.Write(writer));
    std::string bytes = writer.Take_Bytes();
    bytes.resize(bytes.size() - 20);
    TSave_Reader reader(bytes);
    reader.Begin_Read_Stream();
    TTest_Model copy;
    EXPECT_FALSE(copy.Read(reader));
    // A failed read must not fill the missing lights with made-up points.
    EXPECT_LT(copy.Light_Count(), 10);
}

TEST(XFileObject, DrawingThroughTheListHonoursTheCentreSwitch) {
    TModel_Folder folder("xfile_list");
    TSpace_Object_List list;
    DebugSwitches switches;
    switches.showmodelcenter = true;
    list.Set_Debug_Switches(&switches);
    list.Set_Device(folder.device.get());
    auto object = folder.Load("Marker.x");
    // The raw pointer is kept because ownership moves into the list.
    TXFile_Object* raw = object.get();
    // Add returns 0 on failure.
    ASSERT_NE(list.Add(std::move(object)), 0);
    raw->Prepare_Frame();
    ASSERT_TRUE(folder.device->Begin_Scene());
    raw->Draw();
    folder.device->End_Scene();
    EXPECT_TRUE(raw->Drawn());
    // Draw with no arguments, called through the list, reads showmodelcenter. That adds the 3
    // marker lines to the model's 5 triangles.
    EXPECT_EQ(folder.device->Total_Stats().primitives, 3u + 4u + 1u);
}
