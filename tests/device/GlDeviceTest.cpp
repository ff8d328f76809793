/*
 * Checks the OpenGL device end to end. A fixture starts a fresh TWDirectX_GL for each test with a
 * 256 x 192 output, a fixed camera and lighting off, and destroys it afterwards. Each test sets
 * render or texture states and draws between Begin_Scene and End_Scene, or fills and blits the
 * back surface directly. It then calls Frame, which presents the frame and reads it back. Pixel
 * checks compare the three colour bytes with a per-channel tolerance, and expected positions come
 * from the camera mapping described in SetUp.
 */
#include "device/WDX_Demo.h"
#include "device/WDX_GL.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// The real renderer, drawing into SDL's offscreen driver (or a display when one is set): each test
// draws a frame and checks pixels read back from it.

namespace {

// Output size in pixels, so (128, 96) is the centre pixel. At depth 10 one world unit is 96 / 10 =
// 9.6 pixels both ways, because 256 / 192 matches the wider x span.
constexpr int kW = 256, kH = 192;

class GlDevice : public ::testing::Test {
protected:
    // Runs once before the suite's first test. It only picks the offscreen driver when neither a
    // display nor an explicit driver is set, so a driver chosen from outside is kept.
    static void SetUpTestSuite() {
        // Without a display the offscreen driver still gives a real OpenGL context.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
    }

    // Each test gets its own device, so states and surfaces from an earlier test are not seen
    // here.
    void SetUp() override {
        TWDX_Config config;
        config.output_width = kW;
        config.output_height = kH;
        // Presents are not tied to the display's refresh, which keeps the many presents in these
        // tests quick.
        config.vsync = false;
        device = std::make_unique<TWDirectX_GL>(config);
        // A failed Start makes the assertion fail in SetUp, so the test body does not run; the
        // device's own error text is printed with the failure.
        ASSERT_TRUE(device->Start()) << device->Last_Error();
        // Camera at the origin looking along +z; 90 degrees vertically. At depth 10 the view spans
        // y -10..10 and x -13.33..13.33: the point (x, y, 10) lands on pixel
        // (128 + 9.6 x, 96 - 9.6 y).
        device->Set_View({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        // Near 1 and far 100 leave the quads at depths 10 and 20 well inside the depth range.
        device->Set_Projection(3.14159265f / 2, 1, 100);
        // Vertex colours then reach the screen unchanged. The lighting test turns lighting on
        // itself.
        device->Set_Render_State(TRender_State::Lighting, 0);
    }

    // Also releases a device that a test put in place of the fixture's own.
    void TearDown() override { device.reset(); }

    // Present must come before Read_Last_Frame for the read to see this frame.
    TImage Frame() {
        device->Present();
        auto frame = device->Read_Last_Frame();
        EXPECT_TRUE(frame);
        // On a failed read, a non-fatal failure is recorded and an output-sized image is returned,
        // so the pixel checks that follow still run instead of dereferencing an empty result.
        return frame ? *frame : TImage(kW, kH);
    }

    // A rectangle at depth z, its vertices clockwise on screen (front-facing under the default
    // culling).
    void Quad(float x0, float y0, float x1, float y1, float z, uint32_t diffuse, uint32_t specular = 0) {
        // Corners go top-left, top-right, bottom-right, bottom-left. With y up this order is
        // clockwise on screen, and texture v runs 0 at the top to 1 at the bottom. For Quad(-10,
        // -5, -2, 5, 10, ...), the first corner (-10, 5) lands on pixel (32, 48).
        const TLit_Vertex v[4] = {Make_Lit_Vertex(x0, y1, z, diffuse, specular, 0, 0),
                                  Make_Lit_Vertex(x1, y1, z, diffuse, specular, 1, 0),
                                  Make_Lit_Vertex(x1, y0, z, diffuse, specular, 1, 1),
                                  Make_Lit_Vertex(x0, y0, z, diffuse, specular, 0, 1)};
        // Both triangles keep the outline's clockwise order, so neither is culled.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        EXPECT_TRUE(device->Draw_Indexed_Primitive(TPrimitive_Type::Triangle_List, v, indices));
    }

    std::unique_ptr<TWDirectX_GL> device;
};

// Only the blue (shift 0), green (8) and red (16) bytes are compared, so alpha is ignored. For
// example, want 0x643219 with tolerance 2 accepts red from 0x62 to 0x66.
void Expect_Pixel(const TImage& image, int x, int y, uint32_t want, int tolerance, const std::string& what) {
    const uint32_t got = image.At(x, y);
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), tolerance)
            << what << " at (" << x << ", " << y << "): got " << std::hex << got << " want " << want;
    }
}

TEST_F(GlDevice, ClearFillsTheWholeFrame) {
    device->Clear_Viewport(0x336699);
    TImage frame = Frame();
    ASSERT_EQ(frame.width, kW);
    ASSERT_EQ(frame.height, kH);
    // Covers the four corners and the centre, so a clear limited to part of the frame would show.
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}, {128, 96}}) {
        Expect_Pixel(frame, x, y, 0x336699, 0, "clear colour");
    }
}

TEST_F(GlDevice, TexturedTriangleModulatesTheTextureByTheVertexColour) {
    TImage picture(2, 2, 0xFFC86432);
    picture.At(1, 0) = picture.At(0, 1) = 0xFF000000;  // black texels stay black, and are not keyed here
    const TSurface_Id texture = device->Create_Surface_From_Image(picture, false);
    device->Clear_Viewport(0x000080);
    ASSERT_TRUE(device->Begin_Scene());
    // Point filtering makes each texel a flat block. With linear filtering, the sampled pixels
    // would mix neighbouring texels.
    device->Set_Texture_Stage_State(TTexture_Stage_State::Min_Filter, Filter_Point);
    device->Set_Texture_Stage_State(TTexture_Stage_State::Mag_Filter, Filter_Point);
    device->Set_Texture(texture);
    Quad(-10, -5, -2, 5, 10, 0xFFFFFFFF);  // left: the texture as it is
    Quad(2, -5, 10, 5, 10, 0xFF808080);    // right: half as bright
    device->End_Scene();
    TImage frame = Frame();
    // Texel (0, 0) covers the quad's top-left quarter: world (-10..-6, 0..5) -> pixels (32..70, 48..96).
    Expect_Pixel(frame, 45, 60, 0xC86432, 2, "left quad, texel (0, 0)");
    // Pixel x 90 is world x -3.96, inside the right half (-6..-2) of the left quad, where the
    // black texel sits.
    Expect_Pixel(frame, 90, 60, 0x000000, 2, "left quad, texel (1, 0)");
    // World (3.85, 3.75) is the top-left texel of the right quad. Modulating by 0x80 halves each
    // channel: 0xC8 -> 0x64, 0x64 -> 0x32, 0x32 -> 0x19.
    Expect_Pixel(frame, 165, 60, 0x643219, 2, "right quad, half");
    // World x 0 lies between the quads, so the clear colour shows exactly.
    Expect_Pixel(frame, 128, 96, 0x000080, 0, "between the quads");
}

TEST_F(GlDevice, LightingTakesTheAmbientColourForPreLitVerticesAndThePointLightForModels) {
    device->Clear_Viewport(0);
    ASSERT_TRUE(device->Begin_Scene());
    device->Set_Render_State(TRender_State::Lighting, 1);
    device->Set_Render_State(TRender_State::Ambient, 0x00406080);
    TWDirect3DLight light;
    // The light brings no ambient of its own. Placed at z -1000, on the camera's side, it shines
    // on faces turned toward the camera.
    light.ambient = 0;
    light.diffuse = 0x808080;
    light.position = {0, 0, -1000};
    device->Set_Light(light);
    Quad(-12, -8, -4, 8, 10, 0xFFFFFFFF);  // takes the ambient colour, not its own

    // A box whose front face (z = 15) looks at the camera and the light.
    device->Set_Render_State(TRender_State::Ambient, 0);
    TWDirect3DxFile model;
    model.Root().meshes.push_back(TWDX_Mesh{Make_Box_Geometry(5, 5, 5), {TWDX_Material{}}});
    model.Root().matrix = wdx::Matrix_Translation(9, 0, 20);
    ASSERT_TRUE(device->Render_Model(model));
    device->End_Scene();
    TImage frame = Frame();
    // Pixel x 60 is world x -7.1, inside the quad's span -12..-4.
    Expect_Pixel(frame, 60, 96, 0x406080, 1, "pre-lit quad under ambient light");
    // Box centre (9, 0, 15): pixel (128 + 6.4 x 9, 96) = (185, 96).
    Expect_Pixel(frame, 185, 96, 0x808080, 2, "face lit head-on");

    // The same box with the light behind it is dark.
    light.position = {0, 0, 1000};
    device->Set_Light(light);
    // A non-black clear colour lets the dark face be told apart from the background, which is
    // checked at the end.
    device->Clear_Viewport(0x102030);
    ASSERT_TRUE(device->Begin_Scene());
    // Lighting is set again for this frame. With ambient still 0 and the light behind the box, the
    // front face gets no light at all.
    device->Set_Render_State(TRender_State::Lighting, 1);
    device->Render_Model(model);
    device->End_Scene();
    TImage dark = Frame();
    Expect_Pixel(dark, 185, 96, 0x000000, 1, "face turned from the light");
    Expect_Pixel(dark, 20, 20, 0x102030, 0, "background");
}

TEST_F(GlDevice, CullsCounterClockwiseFacesByDefault) {
    const TLit_Vertex clockwise[3] = {Make_Lit_Vertex(-9, -5, 10, 0xFFFF0000, 0, 0, 0),
                                      Make_Lit_Vertex(-5, 5, 10, 0xFFFF0000, 0, 0, 0),
                                      Make_Lit_Vertex(-1, -5, 10, 0xFFFF0000, 0, 0, 0)};
    // Listed in the same clockwise order as clockwise; only the reordered copy below faces away.
    const TLit_Vertex counter[3] = {Make_Lit_Vertex(1, -5, 10, 0xFF00FF00, 0, 0, 0),
                                    Make_Lit_Vertex(5, 5, 10, 0xFF00FF00, 0, 0, 0),
                                    Make_Lit_Vertex(9, -5, 10, 0xFF00FF00, 0, 0, 0)};
    // Swapping the last two vertices reverses the winding to counter-clockwise.
    const TLit_Vertex reversed[3] = {counter[0], counter[2], counter[1]};
    device->Clear_Viewport(0);
    ASSERT_TRUE(device->Begin_Scene());
    device->Draw_Primitive(TPrimitive_Type::Triangle_List, clockwise);
    device->Draw_Primitive(TPrimitive_Type::Triangle_List, reversed);
    device->End_Scene();
    TImage culled = Frame();
    // Triangle centres: (-5, -1.7) -> (80, 112); (5, -1.7) -> (176, 112).
    Expect_Pixel(culled, 80, 112, 0xFF0000, 0, "clockwise face kept");
    Expect_Pixel(culled, 176, 112, 0x000000, 0, "counter-clockwise face culled");

    device->Clear_Viewport(0);
    ASSERT_TRUE(device->Begin_Scene());
    // Cull mode is read at each draw, so setting it between the two draws gives each triangle its
    // own mode.
    device->Set_Render_State(TRender_State::Cull_Mode, Cull_None);
    device->Draw_Primitive(TPrimitive_Type::Triangle_List, reversed);
    device->Set_Render_State(TRender_State::Cull_Mode, Cull_CW);
    device->Draw_Primitive(TPrimitive_Type::Triangle_List, clockwise);
    device->End_Scene();
    TImage other = Frame();
    Expect_Pixel(other, 176, 112, 0x00FF00, 0, "no culling");
    Expect_Pixel(other, 80, 112, 0x000000, 0, "clockwise culled when asked");
}

TEST_F(GlDevice, BlendsAdditivelyAndCutsByTheAlphaTest) {
    // A texture whose left half has alpha 4 and right half alpha 200.
    TImage picture(2, 1, 0xC8FFFFFF);
    // Texel alpha is the top byte: 4 on the left, 200 (0xC8) on the right.
    picture.At(0, 0) = 0x04FFFFFF;
    const TSurface_Id texture = device->Create_Surface_From_Image(picture, false);
    device->Clear_Viewport(0x323232);
    ASSERT_TRUE(device->Begin_Scene());
    device->Set_Render_State(TRender_State::Alpha_Blend, 1);
    // One and One add the source to what is already there: red 0x64 + 0x32 = 0x96, while green and
    // blue stay 0x32.
    device->Set_Render_State(TRender_State::Src_Blend, Blend_One);
    device->Set_Render_State(TRender_State::Dest_Blend, Blend_One);
    Quad(-12, 2, 12, 8, 10, 0xFF640000);  // untextured: 50 + 100 red
    // The alpha test is turned on only after the red quad, so the red quad is not cut by it.
    device->Set_Render_State(TRender_State::Alpha_Test, 1);
    device->Set_Render_State(TRender_State::Alpha_Ref, 8);
    // A fragment passes when its alpha is at least 8. Texel alpha 4 times vertex alpha 0xFF stays
    // 4 and is dropped. Alpha 200 passes, and with factor One it adds full blue 0x64: 0x32 + 0x64
    // = 0x96.
    device->Set_Render_State(TRender_State::Alpha_Func, Cmp_Greater_Equal);
    device->Set_Texture_Stage_State(TTexture_Stage_State::Min_Filter, Filter_Point);
    device->Set_Texture_Stage_State(TTexture_Stage_State::Mag_Filter, Filter_Point);
    device->Set_Texture(texture);
    Quad(-12, -8, 12, -2, 10, 0xFF000064);  // texture x (0, 0, 100): blue + 100 where alpha >= 8
    device->End_Scene();
    TImage frame = Frame();
    Expect_Pixel(frame, 128, 48, 0x963232, 1, "additive red");
    Expect_Pixel(frame, 60, 144, 0x323232, 0, "alpha 4 fails the test");
    Expect_Pixel(frame, 200, 144, 0x323296, 1, "alpha 200 passes and adds blue");
}

TEST_F(GlDevice, DepthTestAndDepthWritesFollowTheirStates) {
    // Each call sets both depth states before drawing, so a call does not depend on the call
    // before it. Only the near red quad follows z_write; the far blue quad always writes.
    auto draw = [&](bool z_enable, bool z_write) {
        device->Clear_Viewport(0);
        EXPECT_TRUE(device->Begin_Scene());
        device->Set_Render_State(TRender_State::Z_Enable, z_enable);
        device->Set_Render_State(TRender_State::Z_Write, z_write);
        Quad(-5, -5, 5, 5, 10, 0xFFFF0000);  // near, drawn first
        device->Set_Render_State(TRender_State::Z_Write, 1);
        Quad(-10, -10, 10, 10, 20, 0xFF0000FF);  // far, drawn second
        device->End_Scene();
        // The top byte is masked off so only the colour is compared.
        return Frame().At(128, 96) & 0xFFFFFF;
    };
    EXPECT_EQ(draw(true, true), 0xFF0000u) << "the nearer face stays";
    EXPECT_EQ(draw(false, true), 0x0000FFu) << "no depth test: the last drawn wins";
    // Depth stays as cleared where the near quad was drawn, so the far quad passes the test and
    // covers it.
    EXPECT_EQ(draw(true, false), 0x0000FFu) << "the near face wrote no depth";
}

TEST_F(GlDevice, FogWireframeAndFlatShading) {
    device->Clear_Viewport(0);
    ASSERT_TRUE(device->Begin_Scene());
    device->Set_Render_State(TRender_State::Fog_Enable, 1);
    device->Set_Render_State(TRender_State::Fog_Color, 0x00FF00);
    device->Set_Render_State(TRender_State::Fog_Table_Mode, Fog_Linear);
    device->Set_Render_State(TRender_State::Fog_Start, Float_State(0));
    // At depth 10 the linear fog factor is (20 - 10) / (20 - 0) = 0.5, so the red quad becomes
    // half red and half green fog.
    device->Set_Render_State(TRender_State::Fog_End, Float_State(20));
    Quad(-12, 2, -2, 8, 10, 0xFFFF0000);  // halfway into the fog
    // Fog is turned off before the next draws, so the wireframe and flat triangles keep their own
    // colours.
    device->Set_Render_State(TRender_State::Fog_Enable, 0);

    device->Set_Render_State(TRender_State::Fill_Mode, Fill_Wireframe);
    Quad(2, 2, 12, 8, 10, 0xFFFFFFFF);
    device->Set_Render_State(TRender_State::Fill_Mode, Fill_Solid);

    // Flat shading colours each triangle with its first vertex.
    device->Set_Render_State(TRender_State::Shade_Mode, Shade_Flat);
    const TLit_Vertex tri[3] = {Make_Lit_Vertex(-8, -8, 10, 0xFF0000FF, 0, 0, 0),
                                Make_Lit_Vertex(0, -1, 10, 0xFFFF0000, 0, 0, 0),
                                Make_Lit_Vertex(8, -8, 10, 0xFF00FF00, 0, 0, 0)};
    device->Draw_Primitive(TPrimitive_Type::Triangle_List, tri);
    device->End_Scene();
    TImage frame = Frame();
    // Tolerance 2 allows half of 255 to round to 0x7F or 0x80.
    Expect_Pixel(frame, 60, 48, 0x808000, 2, "half fog");
    // World (5, 5) is inside the wireframe quad and away from its edges, including the diagonal,
    // which at x 5 is at y 6.2.
    Expect_Pixel(frame, 176, 48, 0x000000, 0, "wireframe leaves the inside empty");
    int edge = 0;
    // The quad spans rows about 19..77, so this scan covers the whole edge. Only whole white
    // pixels are counted.
    for (int y = 10; y < 90; ++y) {
        edge += (frame.At(147, y) & 0xFFFFFF) == 0xFFFFFF;  // the left edge at x = 2 -> pixel 147
    }
    EXPECT_GT(edge, 20) << "wireframe edges drawn";
    // Both sample points lie inside the triangle, near its blue first vertex and its green third
    // vertex, yet both must be blue.
    Expect_Pixel(frame, 100, 160, 0x0000FF, 0, "flat: first vertex colour");
    Expect_Pixel(frame, 150, 160, 0x0000FF, 0, "flat: first vertex colour");
}

TEST_F(GlDevice, TransparentModelFramesDropKeyedTexels) {
    // A black-keyed texture: the left texel black (transparent), the right one white.
    TImage picture(2, 1, 0xFFFFFFFF);
    picture.At(0, 0) = 0xFF000000;
    // The second argument marks this surface for colour keying; the two blit surfaces below differ
    // only in it.
    const TSurface_Id texture = device->Create_Surface_From_Image(picture, true);
    TWDirect3DxFile model;
    TWDX_Material material;
    material.texture = texture;
    material.emissive = 0xFFFFFFFF;
    // A rectangle facing the camera, u running left to right.
    auto plate = std::make_shared<TWDX_Mesh_Geometry>();
    // The last two values of each vertex run 0..1 left to right and top to bottom, so the black
    // texel covers the left half.
    plate->vertices = {{-8, 5, 0, 0, 0, -1, 0, 0},
                       {8, 5, 0, 0, 0, -1, 1, 0},
                       {8, -5, 0, 0, 0, -1, 1, 1},
                       {-8, -5, 0, 0, 0, -1, 0, 1}};
    plate->indices = {0, 1, 2, 0, 2, 3};
    plate->subsets = {TWDX_Subset{0, 0, 6}};
    model.Root().meshes.push_back(TWDX_Mesh{plate, {material}});
    // The plate spans x -8..8 at depth 10, which is pixels 51..204. Pixel 80 falls on the black
    // texel and 176 on the white.
    model.Root().matrix = wdx::Matrix_Translation(0, 0, 10);
    device->Set_Texture_Stage_State(TTexture_Stage_State::Min_Filter, Filter_Point);
    device->Set_Texture_Stage_State(TTexture_Stage_State::Mag_Filter, Filter_Point);
    for (bool transparent : {false, true}) {
        // The frame's transparent flag decides whether keyed texels are dropped. With false, the
        // black texel is drawn black even though the surface is keyed.
        model.Root().transparent = transparent;
        // A blue clear shows through wherever a texel was dropped.
        device->Clear_Viewport(0x0000FF);
        ASSERT_TRUE(device->Begin_Scene());
        device->Render_Model(model);
        device->End_Scene();
        TImage frame = Frame();
        // The front face spans x -8..8 at z = 10: the black texel covers its left half.
        Expect_Pixel(frame, 80, 96, transparent ? 0x0000FF : 0x000000, 0,
                     transparent ? "keyed texel dropped" : "keyed texel drawn black");
        Expect_Pixel(frame, 176, 96, 0xFFFFFF, 0, "white texel");
    }
}

TEST_F(GlDevice, BlitsHonourTheColourKeyAndStretchToTheNearestPixel) {
    TImage cross(4, 4, 0xFF000000);
    for (int i = 0; i < 4; ++i) {
        // Column 1 and row 1 become white, making a cross on black. The red corner is added below.
        cross.At(1, i) = cross.At(i, 1) = 0xFFFFFFFF;
    }
    cross.At(3, 3) = 0xFFFF0000;
    const TSurface_Id keyed = device->Create_Surface_From_Image(cross, true);
    const TSurface_Id plain = device->Create_Surface_From_Image(cross, false);
    const TSurface_Id back = TWDirectX::kBack_Surface;
    device->Clear_Viewport(0);
    ASSERT_TRUE(device->Fill(back, TWDirectX::Color_Match(0, 0, 255)));
    // The right and bottom edges are exclusive: pixel x 110 is checked below as still blue.
    TDX_Rect box{100, 100, 110, 104};
    ASSERT_TRUE(device->Fill(back, TWDirectX::Color_Match(0, 255, 0), &box));
    ASSERT_TRUE(device->Blit(back, 10, 10, keyed));
    ASSERT_TRUE(device->Blit(back, 20, 10, plain));
    // A 4 x 4 source stretched to 8 x 8 gives each source pixel a 2 x 2 block. Output x 42 is (42
    // - 40) / 2 = source column 1.
    ASSERT_TRUE(device->Stretch_Blit(back, TDX_Rect{40, 10, 48, 18}, keyed));
    // Drawn at (254, 190), only source pixels 0..1 fit, so the corner pixel (255, 191) takes
    // source (1, 1), which is white.
    ASSERT_TRUE(device->Blit(back, kW - 2, kH - 2, plain));  // clipped at the corner
    TImage frame = Frame();
    Expect_Pixel(frame, 10, 10, 0x0000FF, 0, "keyed black not copied");
    Expect_Pixel(frame, 11, 10, 0xFFFFFF, 0, "keyed white copied");
    Expect_Pixel(frame, 13, 13, 0xFF0000, 0, "keyed red copied");
    Expect_Pixel(frame, 20, 10, 0x000000, 0, "unkeyed black copied");
    Expect_Pixel(frame, 40, 10, 0x0000FF, 0, "stretched keyed black");
    Expect_Pixel(frame, 42, 10, 0xFFFFFF, 0, "stretched: source (1, 0) covers 42..43");
    Expect_Pixel(frame, 43, 17, 0xFFFFFF, 0, "stretched column 1");
    Expect_Pixel(frame, 47, 17, 0xFF0000, 0, "stretched red corner");
    Expect_Pixel(frame, 105, 102, 0x00FF00, 0, "filled rectangle");
    Expect_Pixel(frame, 110, 102, 0x0000FF, 0, "right of the filled rectangle");
    Expect_Pixel(frame, kW - 1, kH - 1, 0xFFFFFF, 0, "clipped copy: source (1, 1)");

    // A copy from a surface changed between two copies shows each state in its place.
    const TSurface_Id scratch = device->Create_Surface(4, 4);
    // Changing the source between the two blits tests that each blit shows the state the source
    // had when that blit was made.
    device->Fill(scratch, TWDirectX::Color_Match(255, 0, 0));
    device->Blit(back, 0, 0, scratch);
    device->Fill(scratch, TWDirectX::Color_Match(0, 255, 0));
    device->Blit(back, 8, 0, scratch);
    // There is no clear before this frame, so both copies made since the last present are checked.
    TImage again = Frame();
    Expect_Pixel(again, 1, 1, 0xFF0000, 0, "first state");
    Expect_Pixel(again, 9, 1, 0x00FF00, 0, "second state");
}

TEST_F(GlDevice, DrawsTextInItsColourWithinItsMeasuredBox) {
    const std::filesystem::path font = TWDX_Font_Table::System_Font(true);
    ASSERT_FALSE(font.empty());
    ASSERT_TRUE(device->Fonts().Register_Font(1, font, 14));
    const std::string text = "HUD 42";
    // The text's measured size gives the box that every lit pixel must fall inside.
    const int width = device->Text_Width(1, text), height = device->Text_Height(1, text);
    device->Clear_Viewport(0);
    ASSERT_TRUE(device->Text_Out(TWDirectX::kBack_Surface, 20, 30, 1, RGB_Color(255, 255, 0), text));
    TImage frame = Frame();
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = frame.At(x, y) & 0xFFFFFF;
            if (p == 0) {
                continue;
            }
            const bool in_box = x >= 20 && x < 20 + width && y >= 30 && y < 30 + height;
            (in_box ? inside : outside)++;
            // Edge pixels blended with the black background still have no blue, so this holds for
            // partly covered pixels too.
            EXPECT_EQ(p & 0xFF, 0u) << "yellow text has no blue";
        }
    }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    int full = 0;
    for (uint32_t p : frame.pixels) {
        // Counts pixels at exactly full yellow, which rules out text that is drawn only dimmed.
        full += (p & 0xFFFFFF) == 0xFFFF00;
    }
    EXPECT_GT(full, 20) << "glyph cores in the full colour";
}

TEST_F(GlDevice, GammaRampChangesThePresentedPictureAndTheScreenshot) {
    TGamma_Ramp ramp = TGamma_Ramp::Identity();
    ramp.red.fill(0);
    for (int i = 0; i < 256; ++i) {
        // (255 - i) * 257 maps 8-bit i to a 16-bit entry, running from 65535 down to 0. Blue 0x32
        // = 50 comes out as 205 = 0xCD.
        ramp.blue[i] = static_cast<uint16_t>((255 - i) * 257);
    }
    device->Set_Gamma_Ramp(ramp);
    device->Clear_Viewport(0xC86432);
    TImage frame = Frame();
    // The frame read back already has the ramp applied: red is forced to 0 and green 0x64 keeps
    // its identity entry.
    Expect_Pixel(frame, 5, 5, 0x0064CD, 0, "red off, green kept, blue inverted");

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvane-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(device->Save_Screenshot(path, &error)) << error;
    auto bytes = fs_util::Read_File(path);
    ASSERT_TRUE(bytes);
    // 33 bytes is the 8-byte signature plus the 25-byte IHDR chunk.
    ASSERT_GT(bytes->size(), 33u);
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    // The width sits at offsets 16..19. 256 is stored as 00 00 01 00, so byte 18 is 1 and byte 19
    // is 0.
    EXPECT_EQ(uint8_t((*bytes)[18]), kW >> 8);  // width in IHDR, big-endian
    EXPECT_EQ(uint8_t((*bytes)[19]), kW & 0xFF);
    std::filesystem::remove(path);
}

TEST_F(GlDevice, PresentsTheOutputScaledIntoTheWindowWithBars) {
    // A window twice as wide as the output: the output keeps its shape, centred, black either side.
    // (The window is made at that size: SDL's offscreen driver does not resize its surface later;
    // a resize of a real window only moves the same viewport.)
    TWDX_Config config;
    config.output_width = kW;
    config.output_height = kH;
    config.window_width = 2 * kW;
    config.window_height = kH;
    config.vsync = false;
    // The new device is created before the fixture's device is destroyed by the assignment.
    device = std::make_unique<TWDirectX_GL>(config);
    ASSERT_TRUE(device->Start()) << device->Last_Error();
    TGamma_Ramp ramp = TGamma_Ramp::Identity();
    ramp.green.fill(0);
    device->Set_Gamma_Ramp(ramp);
    device->Clear_Viewport(0x40C020);
    // Must come before Present for Captured_Window to hold this present's window pixels.
    device->Capture_Next_Present();
    device->Present();
    auto window = device->Captured_Window();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->width, 2 * kW);
    ASSERT_EQ(window->height, kH);
    Expect_Pixel(*window, 10, 96, 0x000000, 0, "left bar");
    // At scale 1 the output spans window x 128..383. The green channel of 0x40C020 is zeroed by
    // the ramp.
    Expect_Pixel(*window, kW / 2 + 2, 96, 0x400020, 0, "output's left edge, through the gamma ramp");
    Expect_Pixel(*window, kW / 2 + kW - 3, 96, 0x400020, 0, "output's right edge");
    Expect_Pixel(*window, 2 * kW - 10, 96, 0x000000, 0, "right bar");

    // The mouse on the window maps into output pixels.
    int x = 0, y = 0;
    // The point (228, 50) is 100 pixels into the output, which starts at x 128. Window points and
    // pixels are equal here.
    Window_To_Output(kW / 2 + 100, 50, 2 * kW, kH, 2 * kW, kH, Fit_Output(2 * kW, kH, kW, kH), kW, kH, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST_F(GlDevice, SurfacesOutliveARestartAndTheSceneStillDraws) {
    const TSurface_Id sprite = device->Create_Surface_From_Image(TImage(2, 2, 0xFFFF8000), false);
    device->Clear_Viewport(0);
    device->Blit(TWDirectX::kBack_Surface, 0, 0, sprite);
    Frame();
    device->Stop();
    // After Stop there is no frame to read.
    EXPECT_FALSE(device->Read_Last_Frame());
    ASSERT_TRUE(device->Start());
    device->Clear_Viewport(0x0000FF);
    // The sprite made before the restart is still usable. At (3, 3) its 2 x 2 pixels cover (3..4,
    // 3..4).
    device->Blit(TWDirectX::kBack_Surface, 3, 3, sprite);
    TImage frame = Frame();
    Expect_Pixel(frame, 4, 4, 0xFF8000, 0, "surface drawn after the restart");
    Expect_Pixel(frame, 0, 0, 0x0000FF, 0, "cleared");
}

TEST_F(GlDevice, TestSceneShowsLitTexturedModelsAndText) {
    TWDX_Config config;
    config.vsync = false;
    // The config sets no output size, and the device is passed on without Start. The width
    // assertion below expects 1024.
    device = std::make_unique<TWDirectX_GL>(config);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvane-scene-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(Render_Test_Scene_To_Png(*device, path, 2, &error)) << error;
    auto frame = device->Read_Last_Frame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 1024);
    // Not a black frame: many distinct colours, and some lit pixels in each third of the picture.
    int bright_left = 0, bright_middle = 0, bright_right = 0;
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            const uint32_t p = frame->At(x, y);
            const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            // A channel sum above 300 counts as lit. The splits at 341 and 682 cut the 1024
            // columns into thirds.
            if (sum > 300) {
                (x < 341 ? bright_left : x < 682 ? bright_middle : bright_right)++;
            }
        }
    }
    EXPECT_GT(bright_left, 1000) << "the planet";
    EXPECT_GT(bright_middle, 500) << "the hull";
    EXPECT_GT(bright_right, 1000) << "the station";
    // When the variable is set, the PNG is copied to its path before the temporary file is
    // removed.
    if (const char* keep = std::getenv("ORVANE_KEEP_SCREENSHOT")) {
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(path);
}

}  // namespace
