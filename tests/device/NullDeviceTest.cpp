/*
 * Tests the null device, which keeps render and texture-stage state, transforms, surfaces, fonts,
 * events, gamma and frame statistics without showing anything. The NullDevice fixture starts a
 * device before each test, while Recording_Device overrides the mesh hook to log what Render_Model
 * draws. Most tests run case tables, checking acceptance and the value read back. Order matters:
 * drawing needs an open scene from Begin_Scene, and Present moves the current statistics into the
 * last-frame ones. Surfaces are numbered handles where 0 means failure or none.
 */
#include "device/WDX_Null.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

// A null device that also records the meshes it was asked to draw.
class Recording_Device : public TWDirectX_Null {
public:
    // One entry per mesh draw. It holds the texture actually used, transparency, the accumulated
    // world matrix and the subset's index count.
    struct Mesh_Call {
        TSurface_Id texture;
        bool transparent;
        TDX_Matrix world;
        uint32_t index_count;
    };
    std::vector<Mesh_Call> meshes;

protected:
    // Replaces the device's mesh hook, so each mesh Render_Model sends down becomes one entry in
    // meshes.
    void Do_Draw_Mesh(const std::shared_ptr<const TWDX_Mesh_Geometry>&, const TWDX_Subset& subset,
                      const TWDX_Material&, TSurface_Id texture, bool transparent,
                      const TDX_Matrix& world) override {
        meshes.push_back({texture, transparent, world, subset.index_count});
    }
};

class NullDevice : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body if Start fails.
    void SetUp() override { ASSERT_TRUE(device.Start()); }
    TWDirectX_Null device;
};

TEST_F(NullDevice, StartsWithTheDocumentedStates) {
    EXPECT_EQ(device.Get_Render_State(TRender_State::Lighting), 1u);
    EXPECT_EQ(device.Get_Render_State(TRender_State::Z_Enable), 1u);
    EXPECT_EQ(device.Get_Render_State(TRender_State::Z_Write), 1u);
    EXPECT_EQ(device.Get_Render_State(TRender_State::Cull_Mode), uint32_t(Cull_CCW));
    EXPECT_EQ(device.Get_Render_State(TRender_State::Src_Blend), uint32_t(Blend_One));
    EXPECT_EQ(device.Get_Render_State(TRender_State::Dest_Blend), uint32_t(Blend_Zero));
    EXPECT_EQ(device.Get_Render_State(TRender_State::Alpha_Func), uint32_t(Cmp_Always));
    EXPECT_EQ(device.Get_Render_State(TRender_State::Fill_Mode), uint32_t(Fill_Solid));
    EXPECT_EQ(device.Get_Texture_Stage_State(TTexture_Stage_State::Color_Op), uint32_t(Op_Modulate));
    EXPECT_EQ(device.Get_Texture_Stage_State(TTexture_Stage_State::Color_Arg1), uint32_t(Arg_Texture));
    EXPECT_EQ(device.Get_Texture_Stage_State(TTexture_Stage_State::Color_Arg2), uint32_t(Arg_Diffuse));
    EXPECT_EQ(device.Get_Texture_Stage_State(TTexture_Stage_State::Min_Filter), uint32_t(Filter_Linear));
    // The output size the unconfigured device reports.
    EXPECT_EQ(device.Output_Width(), 1024);
    EXPECT_EQ(device.Output_Height(), 768);
    EXPECT_TRUE(device.Has_Alpha_Test());
}

struct StateCase {
    const char* name;
    TRender_State state;
    uint32_t value;
    bool accepted;
};

TEST_F(NullDevice, KeepsValidRenderStatesAndRefusesInvalidOnes) {
    // Float_State packs a float into the 32-bit value. NaN, infinity, a fog colour with alpha
    // bits, out-of-range codes and the Count sentinel are all refused.
    const StateCase cases[] = {
        {"additive source", TRender_State::Src_Blend, Blend_One, true},
        {"inverse source colour", TRender_State::Dest_Blend, Blend_Inv_Src_Color, true},
        {"blend code 0", TRender_State::Src_Blend, 0, false},
        {"blend code 14", TRender_State::Dest_Blend, 14, false},
        {"alpha reference 8", TRender_State::Alpha_Ref, 8, true},
        {"alpha reference 256", TRender_State::Alpha_Ref, 256, false},
        {"greater or equal", TRender_State::Alpha_Func, Cmp_Greater_Equal, true},
        {"comparison 9", TRender_State::Alpha_Func, 9, false},
        {"no culling", TRender_State::Cull_Mode, Cull_None, true},
        {"cull code 4", TRender_State::Cull_Mode, 4, false},
        {"wireframe", TRender_State::Fill_Mode, Fill_Wireframe, true},
        {"fill code 0", TRender_State::Fill_Mode, 0, false},
        {"boolean 2", TRender_State::Z_Write, 2, false},
        {"ambient colour", TRender_State::Ambient, 0x00FF8040, true},
        {"fog colour with alpha", TRender_State::Fog_Color, 0xFF000000, false},
        {"fog end 500", TRender_State::Fog_End, Float_State(500), true},
        {"fog start NaN", TRender_State::Fog_Start, Float_State(NAN), false},
        {"fog density infinite", TRender_State::Fog_Density, Float_State(INFINITY), false},
        {"state past the last", TRender_State::Count, 1, false},
    };
    for (const StateCase& c : cases) {
        // Read before the set, so a refused value can be shown to leave the old one in place.
        const uint32_t before = device.Get_Render_State(c.state);
        EXPECT_EQ(device.Set_Render_State(c.state, c.value), c.accepted) << c.name;
        EXPECT_EQ(device.Get_Render_State(c.state), c.accepted ? c.value : before) << c.name;
    }
    EXPECT_TRUE(device.Set_Texture_Stage_State(TTexture_Stage_State::Alpha_Op, Op_Modulate));
    EXPECT_EQ(device.Get_Texture_Stage_State(TTexture_Stage_State::Alpha_Op), uint32_t(Op_Modulate));
    // 3 is refused as a colour argument, and 0 is refused for the address state.
    EXPECT_FALSE(device.Set_Texture_Stage_State(TTexture_Stage_State::Color_Arg1, 3));
    EXPECT_FALSE(device.Set_Texture_Stage_State(TTexture_Stage_State::Address, 0));
}

TEST_F(NullDevice, KeepsTransformsAndBuildsViewAndProjection) {
    const TDX_Matrix world = wdx::Matrix_Translation(1, 2, 3);
    device.Set_Transform(TTransform_Kind::World, world);
    // Index 13 is row 3, column 1, which holds the y translation of 2.
    EXPECT_EQ(device.Get_Transform(TTransform_Kind::World).m[13], 2.0f);
    device.Set_View({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    const TDX_Matrix expected = wdx::Look_At_LH({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(device.Get_Transform(TTransform_Kind::View).m[i], expected.m[i]);
    }
    // 1.0471976 is pi / 3, with near plane 1 and far plane 1000. The y scale is cot(pi / 6) =
    // sqrt(3).
    device.Set_Projection(1.0471976f, 1, 1000);
    // Output 1024 x 768: x scale = 768 / 1024 x cot(pi / 6).
    EXPECT_NEAR(device.Get_Transform(TTransform_Kind::Projection)(0, 0), 0.75 * std::sqrt(3.0), 1e-5);
    EXPECT_NEAR(device.Get_Transform(TTransform_Kind::Projection)(1, 1), std::sqrt(3.0), 1e-5);

    // The sphere test uses all three transforms: the world moves the sphere.
    device.Set_Transform(TTransform_Kind::World, TDX_Matrix{});
    // With the camera at z = -50 looking at the origin, a unit sphere at the origin is 50 units
    // ahead.
    EXPECT_TRUE(device.Sphere_In_View({0, 0, 0}, 1));
    // Moving the sphere to z = -100 puts it 50 units behind the camera.
    device.Set_Transform(TTransform_Kind::World, wdx::Matrix_Translation(0, 0, -100));
    EXPECT_FALSE(device.Sphere_In_View({0, 0, 0}, 1)) << "behind the camera";
}

TEST_F(NullDevice, DrawsOnlyInsideAScene) {
    const TLit_Vertex tri[3] = {};
    EXPECT_FALSE(device.Draw_Primitive(TPrimitive_Type::Triangle_List, tri)) << "outside a scene";
    ASSERT_TRUE(device.Begin_Scene());
    EXPECT_FALSE(device.Begin_Scene()) << "a scene is already open";
    EXPECT_TRUE(device.Draw_Primitive(TPrimitive_Type::Triangle_List, tri));
    device.End_Scene();
    EXPECT_FALSE(device.Draw_Primitive(TPrimitive_Type::Triangle_List, tri));

    // Default-constructed and never started, so no scene can open.
    TWDirectX_Null stopped;
    EXPECT_FALSE(stopped.Begin_Scene()) << "a device that has not started";
}

struct CountCase {
    const char* name;
    TPrimitive_Type type;
    size_t vertices;
    std::vector<uint16_t> indices;  // empty: not indexed
    bool accepted;
    uint64_t primitives;
};

TEST_F(NullDevice, ChecksVertexAndIndexCountsAndCountsWhatWasDrawn) {
    // Primitive counts: a triangle list n / 3, a line list n / 2, a strip or fan n - 2, points n.
    // Twelve indices make 4 triangles.
    const CountCase cases[] = {
        {"one triangle", TPrimitive_Type::Triangle_List, 3, {}, true, 1},
        {"four vertices are no triangle list", TPrimitive_Type::Triangle_List, 4, {}, false, 0},
        {"two lines", TPrimitive_Type::Line_List, 4, {}, true, 2},
        {"odd line list", TPrimitive_Type::Line_List, 3, {}, false, 0},
        {"strip of four", TPrimitive_Type::Triangle_Strip, 4, {}, true, 2},
        {"fan of five", TPrimitive_Type::Triangle_Fan, 5, {}, true, 3},
        {"points", TPrimitive_Type::Point_List, 7, {}, true, 7},
        {"no vertices", TPrimitive_Type::Point_List, 0, {}, false, 0},
        {"indexed quad both sides",
         TPrimitive_Type::Triangle_List,
         4,
         {0, 1, 3, 1, 2, 3, 3, 1, 0, 3, 2, 1},
         true,
         4},
        {"index past the vertices", TPrimitive_Type::Triangle_List, 4, {0, 1, 4}, false, 0},
        {"index count not whole triangles", TPrimitive_Type::Triangle_List, 4, {0, 1, 2, 3}, false, 0},
    };
    ASSERT_TRUE(device.Begin_Scene());
    for (const CountCase& c : cases) {
        std::vector<TLit_Vertex> vertices(c.vertices);
        // Only the change in the count is compared, so refused draws must add 0.
        const uint64_t before = device.Current_Stats().primitives;
        const bool drawn = c.indices.empty() ? device.Draw_Primitive(c.type, vertices)
                                             : device.Draw_Indexed_Primitive(c.type, vertices, c.indices);
        EXPECT_EQ(drawn, c.accepted) << c.name;
        EXPECT_EQ(device.Current_Stats().primitives - before, c.primitives) << c.name;
    }
    device.End_Scene();
    const uint64_t calls = device.Current_Stats().draw_calls;
    // Present is expected to copy the current statistics to the last frame, reset them to zero,
    // and count one frame.
    device.Present();
    EXPECT_EQ(device.Last_Frame_Stats().draw_calls, calls);
    EXPECT_EQ(device.Current_Stats().draw_calls, 0u);
    EXPECT_EQ(device.Frame_Count(), 1u);
}

TEST_F(NullDevice, SurfacesHaveHandlesThatNeverComeBack) {
    const TSurface_Id a = device.Create_Surface(16, 8, "scratch");
    ASSERT_NE(a, 0u);
    auto info = device.Surface_Info(a);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "scratch");
    EXPECT_EQ(info->width, 16);
    EXPECT_EQ(info->height, 8);
    EXPECT_TRUE(device.Set_Texture(a));
    EXPECT_EQ(device.Texture(), a);
    device.Release_Surface(a);
    EXPECT_EQ(device.Texture(), 0u) << "releasing the bound texture unbinds it";
    EXPECT_FALSE(device.Surface_Info(a));
    const TSurface_Id b = device.Create_Surface(4, 4);
    EXPECT_NE(b, a) << "a released handle is not handed out again";
    EXPECT_FALSE(device.Set_Texture(a));
    EXPECT_EQ(device.Texture(), 0u);
    EXPECT_FALSE(device.Blit(b, 0, 0, a));
    // A zero side and 16385 are both refused with handle 0.
    EXPECT_EQ(device.Create_Surface(0, 5), 0u);
    EXPECT_EQ(device.Create_Surface(16385, 1), 0u);
    EXPECT_EQ(device.Surface_Info(TWDirectX::kBack_Surface)->width, 1024);
}

// A 4 x 4 source: a white cross on black, one red corner.
TImage Cross() {
    // Every pixel starts as opaque black.
    TImage image(4, 4, 0xFF000000);
    for (int i = 0; i < 4; ++i) {
        image.At(1, i) = 0xFFFFFFFF;
        image.At(i, 1) = 0xFFFFFFFF;
    }
    image.At(3, 3) = 0xFFFF0000;
    return image;
}

TEST_F(NullDevice, CopiesBetweenSurfacesHonourTheColourKeyAndClip) {
    // true turns on the colour key, and the tests show black is the colour it skips.
    const TSurface_Id keyed = device.Create_Surface_From_Image(Cross(), true);
    const TSurface_Id plain = device.Create_Surface_From_Image(Cross(), false);
    const TSurface_Id dest = device.Create_Surface(6, 6);
    const uint32_t blue = TWDirectX::Color_Match(0, 0, 255);
    ASSERT_TRUE(device.Fill(dest, blue));

    // Keyed: black pixels leave the blue showing.
    ASSERT_TRUE(device.Blit(dest, 1, 1, keyed));
    const TImage& d = *device.Surface_Pixels(dest);
    EXPECT_EQ(d.At(1, 1), 0xFF0000FFu) << "black source corner is not copied";
    EXPECT_EQ(d.At(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(d.At(4, 4), 0xFFFF0000u);
    EXPECT_EQ(d.At(0, 0), 0xFF0000FFu) << "outside the copy";

    // Unkeyed and clipped at the left and top: the source's (2, 2) lands on (0, 0).
    ASSERT_TRUE(device.Blit(dest, -2, -2, plain));
    EXPECT_EQ(d.At(0, 0), 0xFF000000u);
    EXPECT_EQ(d.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(d.At(2, 0), 0xFF0000FFu) << "beyond the clipped copy";

    // A source rectangle sticking out of the source is cut, and moves the copy as the cut says.
    ASSERT_TRUE(device.Fill(dest, blue));
    // Cutting x = -1 shifts the copy right by one: source (0, 3) lands on dest (1, 0) and (1, 3)
    // on (2, 0). Only one source row exists, so row 1 stays blue.
    TDX_Rect from{-1, 3, 2, 5};  // only (0..1, 3) exists
    ASSERT_TRUE(device.Blit(dest, 0, 0, plain, &from));
    EXPECT_EQ(d.At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(d.At(1, 0), 0xFF000000u);
    EXPECT_EQ(d.At(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(d.At(1, 1), 0xFF0000FFu);

    // Fill of a rectangle partly outside.
    TDX_Rect corner{4, 4, 10, 10};
    ASSERT_TRUE(device.Fill(dest, TWDirectX::Color_Match(0, 255, 0), &corner));
    EXPECT_EQ(d.At(5, 5), 0xFF00FF00u);
    EXPECT_EQ(d.At(3, 3), 0xFF0000FFu);
}

TEST_F(NullDevice, StretchedCopiesSampleTheNearestSourcePixel) {
    const TSurface_Id source = device.Create_Surface_From_Image(Cross(), true);
    const TSurface_Id dest = device.Create_Surface(8, 8);
    ASSERT_TRUE(device.Fill(dest, TWDirectX::Color_Match(0, 0, 255)));
    // 4 to 8 on each axis, so dest (x, y) samples source (x / 2, y / 2). (3, 7) reads (1, 3), and
    // (6, 6) reads (3, 3).
    ASSERT_TRUE(device.Stretch_Blit(dest, TDX_Rect{0, 0, 8, 8}, source));
    const TImage& d = *device.Surface_Pixels(dest);
    // Each source pixel covers 2 x 2.
    EXPECT_EQ(d.At(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(d.At(3, 7), 0xFFFFFFFFu);
    EXPECT_EQ(d.At(0, 0), 0xFF0000FFu) << "keyed black";
    EXPECT_EQ(d.At(6, 6), 0xFFFF0000u);
    EXPECT_EQ(d.At(7, 7), 0xFFFF0000u);
    // Unlike Blit, a stretched copy refuses a source rectangle that leaves the source. A
    // destination with left equal to right is empty.
    TDX_Rect outside{2, 2, 6, 6};
    EXPECT_FALSE(device.Stretch_Blit(dest, TDX_Rect{0, 0, 4, 4}, source, &outside))
        << "source rectangle outside";
    EXPECT_FALSE(device.Stretch_Blit(dest, TDX_Rect{4, 4, 4, 8}, source)) << "empty destination";

    // Copying a surface onto itself with overlap reads the pixels as they were.
    const TSurface_Id self = device.Create_Surface_From_Image(Cross(), false);
    // The overlap shift must read the old values: new (2, 0) is old (1, 0) and new (1, 0) is old
    // (0, 0).
    ASSERT_TRUE(device.Blit(self, 1, 0, self));
    const TImage& s = *device.Surface_Pixels(self);
    EXPECT_EQ(s.At(2, 0), 0xFFFFFFFFu) << "old (1, 0)";
    EXPECT_EQ(s.At(1, 0), 0xFF000000u) << "old (0, 0)";
}

TEST_F(NullDevice, MeasuresAndDrawsTextOntoSurfaces) {
    const std::filesystem::path font = TWDX_Font_Table::System_Font(false);
    ASSERT_FALSE(font.empty()) << "fonts-dejavu-core or fonts-liberation2 must be installed";
    // Registers slot 3 at size 12. Later calls name the font by slot.
    ASSERT_TRUE(device.Fonts().Register_Font(3, font, 12));
    EXPECT_GT(device.Text_Width(3, "Orvane"), device.Text_Width(3, "Or"));
    EXPECT_GT(device.Text_Height(3, "Orvane"), 8);
    // Empty text and an unregistered slot both measure 0.
    EXPECT_EQ(device.Text_Width(3, ""), 0);
    EXPECT_EQ(device.Text_Width(9, "Orvane"), 0) << "unknown font";
    std::string error;
    EXPECT_FALSE(device.Fonts().Register_Font(4, "/nonexistent/font.ttf", 12, 0, &error));
    EXPECT_FALSE(error.empty());

    const TSurface_Id dest = device.Create_Surface(64, 24);
    EXPECT_FALSE(device.Text_Out(dest, 2, 2, 9, RGB_Color(255, 0, 0), "x")) << "unknown font";
    ASSERT_TRUE(device.Text_Out(dest, 2, 2, 3, RGB_Color(255, 0, 0), "HH"));
    // The glyph cores are pure red; nothing else is touched but blends of red over black.
    int red = 0;
    for (uint32_t p : device.Surface_Pixels(dest)->pixels) {
        // Green and blue must be zero in every pixel. The count keeps only the pure-red ones.
        EXPECT_EQ(p & 0x0000FFFF, 0u);
        red += (p & 0xFFFFFF) == 0xFF0000;
    }
    EXPECT_GT(red, 10);
}

TEST_F(NullDevice, RelativePictureNamesAreFoundInTheImageFolderInAnyCase) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvane-null-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "UI");
    // A 1 x 1 24-bit bitmap, blue.
    const std::string bmp = std::string("BM") + std::string("\x3a\0\0\0\0\0\0\0\x36\0\0\0", 12) +
                            std::string("\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 16) +
                            std::string(24, '\0') + std::string("\xff\0\0\0", 4);
    ASSERT_TRUE(fs_util::Write_File(dir / "UI" / "Cursor.bmp", bmp));
    TWDX_Config config;
    config.image_folder = dir;
    device.Configure(config);
    std::string error;
    // Backslashes and case differences still resolve to UI/Cursor.bmp under image_folder. The
    // fourth argument receives any error.
    const TSurface_Id id = device.Create_Surface_From_File("ui\\CURSOR.BMP", true, "cursor", &error);
    ASSERT_NE(id, 0u) << error;
    EXPECT_EQ(device.Surface_Pixels(id)->At(0, 0), 0xFF0000FFu);
    EXPECT_TRUE(device.Surface_Info(id)->color_key);

    std::string reported;
    // The exception event is expected to receive the report of the missing file.
    device.Events().exception = [&](const std::string& e) { reported = e; };
    EXPECT_EQ(device.Create_Surface_From_File("ui\\missing.bmp", false, "", &error), 0u);
    EXPECT_FALSE(reported.empty()) << "a missing picture is reported";
    std::filesystem::remove_all(dir);
}

TEST_F(NullDevice, ADamagedPictureFileIsReportedByNameAndLoadsLikeAMissingOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvane-null-damaged-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The fuzz regression inputs: a 2 x 1 run-length Targa whose one packet claims 128 pixels, and
    // a JPEG that ends in the middle of its picture data.
    const std::filesystem::path corpus =
        std::filesystem::path(ORVANE_SOURCE_DATA_DIR).parent_path() / "fuzz/corpus";
    ASSERT_TRUE(fs_util::Copy_File(corpus / "image_tga/rle_past_end.tga", dir / "Overrun.tga"));
    ASSERT_TRUE(fs_util::Copy_File(corpus / "image_jpeg/cut_in_scan.jpg", dir / "Cut.jpg"));
    TWDX_Config config;
    config.image_folder = dir;
    device.Configure(config);

    for (const char* name : {"Overrun.tga", "Cut.jpg"}) {
        std::string reported;
        device.Events().exception = [&](const std::string& e) { reported = e; };
        std::string error;
        EXPECT_EQ(device.Create_Surface_From_File(name, false, "", &error), 0u) << name;
        // The error starts with the full path and ": ", mentions damage, and is the same string
        // the exception event receives.
        EXPECT_NE(error.find((dir / name).string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(reported, error) << name;
    }
    std::filesystem::remove_all(dir);
}

struct TickCase {
    const char* name;
    std::vector<int64_t> ticks;
    int fps;
    int64_t last_frame_ms;
};

// Ticks are milliseconds. The rate is frames x 1000 / elapsed once at least 1000 ms have passed,
// and Last_Frame_Ms is the gap between the last two ticks. Stepping back from 5000 to 100 restarts
// the count, so 100 and 1100 give 2 frames in 1000 ms.
TEST(DeviceFrameRate, CountsFramesOnceASecondHasPassed) {
    const TickCase cases[] = {
        {"under a second: no rate yet", {0, 100, 200, 999}, 0, 799},
        {"eleven frames in exactly one second",
         {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
         11,
         100},
        {"two frames 1500 ms apart", {0, 1500}, 1, 1500},  // 2 x 1000 / 1500 = 1
        {"a clock that steps back restarts the count", {5000, 100, 1100}, 2, 1000},
    };
    for (const TickCase& c : cases) {
        TWDirectX_Null device;
        for (int64_t t : c.ticks) {
            device.Frame_Tick_At(t);
        }
        EXPECT_EQ(device.Frames_Per_Second(), c.fps) << c.name;
        EXPECT_EQ(device.Last_Frame_Ms(), c.last_frame_ms) << c.name;
    }
}

TEST(DeviceLifecycle, SelectsByIndexWithFallbacksAndStartsInTheChosenMode) {
    TWDirectX_Null device;
    // Only modes deeper than 8 bits and at least 1024 x 768 are kept, after "Windowed" at index 0.
    device.Events().accept_video_mode = [](int w, int h, int bits) {
        return bits > 8 && w >= 1024 && h >= 768;
    };
    device.Enumerate();
    ASSERT_EQ(device.Video_Mode_Names(),
              (std::vector<std::string>{"Windowed", "1024 x 768 x 32", "1280 x 1024 x 32"}));
    EXPECT_EQ(device.Select_Video_Mode(-1), 0) << "a stored -1 means windowed";
    // Out-of-range indices fall back to 0, while a device index of -1 picks the last device.
    EXPECT_EQ(device.Select_Video_Mode(7), 0);
    EXPECT_EQ(device.Select_Driver(5), 0);
    EXPECT_EQ(device.Select_Device(-1), static_cast<int>(device.Device_Names().size()) - 1);
    EXPECT_EQ(device.Select_Video_Mode(2), 2);

    int started = 0, stopped = 0;
    device.Events().after_start = [&] { ++started; };
    device.Events().after_stop = [&] { ++stopped; };
    ASSERT_TRUE(device.Start());
    // A second Start fires no second after_start, and the second Stop fires nothing.
    EXPECT_TRUE(device.Start()) << "starting a running device changes nothing";
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(device.Is_Full_Screen());
    EXPECT_EQ(device.Output_Width(), 1280);
    EXPECT_EQ(device.Output_Height(), 1024);
    device.Stop();
    device.Stop();
    EXPECT_EQ(stopped, 1);

    device.Select_Video_Mode(0);
    // Only the next Start fails, with this message in both the exception event and Last_Error. The
    // following Start succeeds in windowed mode.
    device.Fail_Next_Start("no display");
    std::string reported;
    device.Events().exception = [&](const std::string& e) { reported = e; };
    EXPECT_FALSE(device.Start());
    EXPECT_EQ(reported, "no display");
    EXPECT_EQ(device.Last_Error(), "no display");
    EXPECT_FALSE(device.Is_Active());
    ASSERT_TRUE(device.Start());
    EXPECT_FALSE(device.Is_Full_Screen());
    EXPECT_EQ(device.Output_Width(), 1024);
}

TEST_F(NullDevice, HandsOverQueuedEventsAndTheCursor) {
    TWindow_Event key;
    key.kind = TWindow_Event::Key_Down;
    key.key = 27;
    TWindow_Event close;
    close.kind = TWindow_Event::Close_Requested;
    device.Push_Event(key);
    device.Push_Event(close);
    // Events come back in push order, and the queue is emptied.
    auto events = device.Poll_Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, 27);
    EXPECT_EQ(events[1].kind, TWindow_Event::Close_Requested);
    EXPECT_TRUE(device.Poll_Events().empty());

    int x = 0, y = 0;
    device.Set_Cursor_Position(100, 200);
    EXPECT_TRUE(device.Cursor_Position(x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    // x = 1024 equals the output width, so valid x runs 0 to 1023 and this one is outside.
    device.Set_Cursor_Position(1024, 5);
    EXPECT_FALSE(device.Cursor_Position(x, y)) << "right of the output";
    device.Show_System_Cursor(false);
    EXPECT_FALSE(device.Cursor_Shown());
}

TEST_F(NullDevice, KeepsTheGammaRampButHasNoPictureToSave) {
    // The identity ramp with the red channel all zero, read back unchanged after a Present.
    TGamma_Ramp dark = TGamma_Ramp::Identity();
    dark.red.fill(0);
    device.Set_Gamma_Ramp(dark);
    EXPECT_EQ(device.Get_Gamma_Ramp(), dark);
    device.Present();
    std::string error;
    EXPECT_FALSE(device.Save_Screenshot("/tmp/never-written.png", &error));
    EXPECT_NE(error.find("null"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
}

TEST(DeviceModels, WalkAccumulatesFrameMatricesAndSkipsBadMeshes) {
    Recording_Device device;
    ASSERT_TRUE(device.Start());
    // skin goes on the material, and override_texture goes on the child frame.
    const TSurface_Id skin = device.Create_Surface(2, 2), override_texture = device.Create_Surface(2, 2);

    TWDirect3DxFile model("ship.x");
    model.Root().matrix = wdx::Matrix_Translation(10, 0, 0);
    TWDX_Mesh hull;
    hull.geometry = Make_Box_Geometry(1, 1, 1);  // 12 triangles
    TWDX_Material m;
    m.texture = skin;
    hull.materials = {m};
    model.Root().meshes.push_back(hull);
    auto child = std::make_unique<TWDX_Frame>();
    child->matrix = wdx::Matrix_Translation(0, 5, 0);
    child->texture = override_texture;
    child->transparent = true;
    child->meshes.push_back(hull);
    // A mesh whose index names a vertex it does not have is skipped.
    auto broken = std::make_shared<TWDX_Mesh_Geometry>();
    broken->vertices.resize(3);
    broken->indices = {0, 1, 7};
    broken->subsets = {TWDX_Subset{0, 0, 3}};
    child->meshes.push_back(TWDX_Mesh{broken, {}});
    model.Root().children.push_back(std::move(child));

    // Counts the root and its one child.
    EXPECT_EQ(model.Frame_Count(), 2u);
    // The farthest box corner: (1, 5 + 1, 1) + (10, 0, 0) = (11, 6, 1).
    EXPECT_NEAR(model.Radius(), std::sqrt(121.0f + 36.0f + 1.0f), 1e-4);

    EXPECT_FALSE(device.Render_Model(model)) << "outside a scene";
    ASSERT_TRUE(device.Begin_Scene());
    ASSERT_TRUE(device.Render_Model(model));
    device.End_Scene();
    ASSERT_EQ(device.meshes.size(), 2u);
    EXPECT_EQ(device.meshes[0].texture, skin);
    EXPECT_FALSE(device.meshes[0].transparent);
    // Row 3 holds translation: the root's x of 10, which the child keeps when it adds its own y of
    // 5.
    EXPECT_EQ(device.meshes[0].world(3, 0), 10);
    EXPECT_EQ(device.meshes[1].texture, override_texture) << "the frame's texture replaces the material's";
    EXPECT_TRUE(device.meshes[1].transparent);
    EXPECT_EQ(device.meshes[1].world(3, 0), 10);
    EXPECT_EQ(device.meshes[1].world(3, 1), 5);
    EXPECT_EQ(device.meshes[1].index_count, 36u);

    // A texture released after it was set on a material draws untextured.
    device.Release_Surface(skin);
    device.meshes.clear();
    ASSERT_TRUE(device.Begin_Scene());
    device.Render_Model(model);
    device.End_Scene();
    EXPECT_EQ(device.meshes[0].texture, 0u);
}

}  // namespace
