/*
 * Builds and draws a fixed test scene from generated content. Small pictures computed from sine
 * bands and a coordinate hash become five device surfaces, which the textured models, a glow
 * billboard and a 2D overlay then use. Create must succeed before Draw, because the models'
 * materials and the overlay refer to the surface ids and font handle it stores. Release frees the
 * surfaces and zeroes their ids. Each Draw sets the camera and light, runs one 3D pass between
 * Begin_Scene and End_Scene, then draws the overlay on the back surface. Render_Test_Scene_To_Png
 * follows each Draw with Present.
 */
#include "device/WDX_Demo.h"

#include <cmath>

namespace {

// Blends the blue, green and red bytes of two colours linearly and always writes alpha 0xFF. Each
// channel is rounded by adding 0.5 before truncating. For example, Mix(0xFF000000, 0xFF60C0FF,
// 0.5) gives blue 128, green 96 and red 48, which is 0xFF306080.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    // Clamping lets callers pass sums a little past 1, such as the planet's band plus grain,
    // without the channels overflowing.
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    uint32_t out = 0xFF000000;
    for (int shift : {0, 8, 16}) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

// A cheap repeatable value noise in 0..1.
float Noise(int x, int y) {
    // The result depends only on x and y, so the same pixel gets the same value in every run.
    // Callers divide coordinates first so that whole blocks share one value: x / 4, y / 2 gives 4
    // by 2 pixel blocks.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits are divided by 65535, so both ends, 0 and 1, can occur.
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

TImage Planet_Picture() {
    TImage image(256, 128);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // band swings between 0 and 1 across rows, and the inner sine along x bends the
            // stripes.
            const float band = 0.5f + 0.5f * std::sin(y * 0.19f + 2.0f * std::sin(x * 0.05f));
            const float grain = Noise(x / 4, y / 2) * 0.25f;
            // band * 0.8 + grain can reach 1.05, which Mix clamps to the light colour.
            image.At(x, y) = Mix(0xFF2A5D8F, 0xFFE0B070, band * 0.8f + grain);
        }
    }
    return image;
}

TImage Hull_Picture() {
    TImage image(128, 128);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // A one-pixel dark seam runs along every row and column divisible by 32, outlining 32
            // by 32 plates.
            const bool seam = x % 32 == 0 || y % 32 == 0;
            // One noise value per plate gives each plate a flat shade between 0.55 and 0.9.
            const float shade = 0.55f + Noise(x / 32, y / 32) * 0.35f;
            uint32_t c = Mix(0xFF30343A, 0xFFC8CCD2, shade);
            if (seam) {
                c = 0xFF202226;
            }
            // A marking is drawn in plates whose column plus row is divisible by 5. In this 4 by 4
            // plate picture those are (0,0), (2,3) and (3,2). The marking fills x 9..23 and y
            // 13..19 inside each such plate, so it stays clear of the seams.
            if ((x / 32 + y / 32) % 5 == 0 && x % 32 > 8 && x % 32 < 24 && y % 32 > 12 && y % 32 < 20) {
                c = 0xFFD04020;  // markings
            }
            image.At(x, y) = c;
        }
    }
    return image;
}

TImage Station_Picture() {
    TImage image(64, 64);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Windows are 2 by 4 pixels, one every 8 columns and 16 rows, which gives 8 by 4 = 32
            // windows on 64 by 64.
            const bool window = x % 8 >= 3 && x % 8 <= 4 && y % 16 >= 6 && y % 16 <= 9;
            image.At(x, y) = window ? 0xFFFFE890 : Mix(0xFF505860, 0xFF909AA4, Noise(x / 8, y / 8));
        }
    }
    return image;
}

// A soft round glow on black, for additive blending.
TImage Glow_Picture() {
    TImage image(64, 64);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Distances are scaled so that the middle of each edge lies at 1 from the centre,
            // which sits between pixels 31 and 32.
            const float dx = (x - 31.5f) / 32, dy = (y - 31.5f) / 32;
            // f falls from about 1 at the centre to 0 at radius 1; the corners, past radius 1, are
            // clamped to 0.
            const float f = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            // Squaring f makes the falloff soft, and outside the circle the pixel is pure black.
            image.At(x, y) = Mix(0xFF000000, 0xFF60C0FF, f * f);
        }
    }
    return image;
}

// A target marker on black: black is the colour key, so only the ring and cross show.
TImage Sprite_Picture() {
    TImage image(32, 32, 0xFF000000);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float dx = x - 15.5f, dy = y - 15.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Lights pixels whose distance from the centre lies between 11 and 14, which forms the
            // ring. It also lights two-pixel-wide ticks at columns 15 and 16 and rows 15 and 16,
            // only within 8 pixels of the picture's edges, so the centre stays clear.
            if ((r > 11 && r < 14) || ((x == 15 || x == 16) && (y < 8 || y > 23)) ||
                ((y == 15 || y == 16) && (x < 8 || x > 23))) {
                image.At(x, y) = 0xFF40FF60;
            }
        }
    }
    return image;
}

TWDX_Material Material(TSurface_Id texture, uint32_t specular, float power) {
    TWDX_Material m;
    m.texture = texture;
    m.specular = specular;
    m.power = power;
    return m;
}

// Adds one mesh with a single material to the model's root frame, which takes a share of the
// geometry.
void Put_Mesh(TWDirect3DxFile& model, std::shared_ptr<const TWDX_Mesh_Geometry> geometry,
              const TWDX_Material& material) {
    TWDX_Mesh mesh;
    mesh.geometry = std::move(geometry);
    mesh.materials = {material};
    model.Root().meshes.push_back(std::move(mesh));
}

}  // namespace

// The textures are made first because every material below stores a surface id.
bool TWDX_Test_Scene::Create(TWDirectX& device, int font_handle, std::string* error) {
    planet_texture_ = device.Create_Surface_From_Image(Planet_Picture(), false, "test planet");
    hull_texture_ = device.Create_Surface_From_Image(Hull_Picture(), false, "test hull");
    station_texture_ = device.Create_Surface_From_Image(Station_Picture(), false, "test station");
    glow_texture_ = device.Create_Surface_From_Image(Glow_Picture(), true, "test glow");
    sprite_ = device.Create_Surface_From_Image(Sprite_Picture(), true, "test sprite");
    // If any picture fails, Release frees the ones that were made and zeroes all five ids.
    if (!planet_texture_ || !hull_texture_ || !station_texture_ || !glow_texture_ || !sprite_) {
        if (error) {
            *error = "the test scene's pictures could not be made";
        }
        Release(device);
        return false;
    }
    // Each model is assigned fresh, so a second Create replaces the meshes rather than adding to
    // them.
    planet_ = TWDirect3DxFile("test planet");
    Put_Mesh(planet_, Make_Sphere_Geometry(14, 40, 20), Material(planet_texture_, 0, 0));
    hull_ = TWDirect3DxFile("test hull");
    Put_Mesh(hull_, Make_Hull_Geometry(16, 8, 3), Material(hull_texture_, 0xFFFFFFFF, 20));
    station_ = TWDirect3DxFile("test station");
    Put_Mesh(station_, Make_Box_Geometry(5, 5, 5), Material(station_texture_, 0xFF808080, 10));
    // The arm is a separate child frame of the station's root with a zero translation. It keeps
    // the station's texture and material but has its own long, thin box.
    auto arm = std::make_unique<TWDX_Frame>();
    arm->name = "arm";
    arm->matrix = wdx::Matrix_Translation(0, 0, 0);
    TWDX_Mesh arm_mesh;
    arm_mesh.geometry = Make_Box_Geometry(12, 1.2f, 1.2f);
    arm_mesh.materials = {Material(station_texture_, 0xFF808080, 10)};
    arm->meshes.push_back(std::move(arm_mesh));
    station_.Root().children.push_back(std::move(arm));

    // The handle is stored even if it already has a font; an existing font under that number is
    // used as it is.
    font_ = font_handle;
    if (!device.Fonts().Has_Font(font_handle)) {
        // A bold system font is only registered when the handle is free, at 12 points in the
        // regular style.
        const std::filesystem::path font = TWDX_Font_Table::System_Font(true);
        std::string font_error;
        if (font.empty() ||
            !device.Fonts().Register_Font(font_handle, font, 12, TWDX_Font_Table::Regular, &font_error)) {
            // An empty path means none of the system font files exist; otherwise the
            // registration's own message is passed on.
            if (error) {
                *error = font.empty() ? std::string("no system font is installed (fonts-dejavu-core)")
                                      : font_error;
            }
            Release(device);
            return false;
        }
    }
    return true;
}

// Each of the five ids is released and set to 0, including ids that are already 0.
void TWDX_Test_Scene::Release(TWDirectX& device) {
    for (TSurface_Id* id : {&planet_texture_, &hull_texture_, &station_texture_, &glow_texture_, &sprite_}) {
        device.Release_Surface(*id);
        *id = 0;
    }
}

void TWDX_Test_Scene::Draw(TWDirectX& device, double seconds, const std::string& caption) {
    // The time drives every animation, so the same seconds value always gives the same frame.
    const float t = static_cast<float>(seconds);
    device.Clear_Viewport(0x05070C, 1.0f);

    // The camera sits above the play plane (negative z) looking down at the scene.
    device.Set_View({0, -75, -55}, {0, 0, 0}, {0, 0, -1});
    // 1.0471976 is pi / 3, a 60 degree angle.
    device.Set_Projection(1.0471976f, 1.0f, 1000.0f);
    TWDirect3DLight light;
    light.position = {-420, 60, -220};
    light.ambient = 0x0F0F0F;
    light.diffuse = 0xE0E0E0;
    light.specular = 0xFFFFFF;
    device.Set_Light(light);

    // If the scene cannot begin, the whole 3D pass is skipped, but the 2D overlay below is still
    // drawn.
    if (device.Begin_Scene()) {
        // The device's starting states for models: lighting, depth, culling, linear filtering.
        device.Set_Render_State(TRender_State::Lighting, 1);
        device.Set_Render_State(TRender_State::Z_Enable, 1);
        device.Set_Render_State(TRender_State::Z_Write, 1);
        device.Set_Render_State(TRender_State::Alpha_Blend, 0);
        device.Set_Render_State(TRender_State::Alpha_Test, 0);
        device.Set_Render_State(TRender_State::Normalize_Normals, 1);
        device.Set_Render_State(TRender_State::Specular, 1);
        device.Set_Render_State(TRender_State::Ambient, 0x202428);

        // Pre-lit lines: the play plane's grid, unlit.
        device.Set_Render_State(TRender_State::Lighting, 0);
        device.Set_Render_State(TRender_State::Specular, 0);
        device.Set_Texture(0);
        device.Set_Transform(TTransform_Kind::World, TDX_Matrix{});
        std::vector<TLit_Vertex> grid;
        // k runs from -6 to 6, which gives 13 lines each way, spaced 10 apart and spanning
        // -60..60. That makes 52 vertices, or 26 line segments.
        for (int k = -6; k <= 6; ++k) {
            const float f = k * 10.0f;
            // The grid lies at z = 8. The camera is on the negative z side, so the grid sits below
            // the models, which are placed at z between -4 and 0.
            grid.push_back(Make_Lit_Vertex(f, -60, 8, 0xFF1C3A78, 0, 0, 0));
            grid.push_back(Make_Lit_Vertex(f, 60, 8, 0xFF1C3A78, 0, 0, 0));
            grid.push_back(Make_Lit_Vertex(-60, f, 8, 0xFF1C3A78, 0, 0, 0));
            grid.push_back(Make_Lit_Vertex(60, f, 8, 0xFF1C3A78, 0, 0, 0));
        }
        device.Draw_Primitive(TPrimitive_Type::Line_List, grid);

        // Models, lit by the scene light.
        device.Set_Render_State(TRender_State::Lighting, 1);
        device.Set_Render_State(TRender_State::Specular, 1);
        // The planet spins about its own axis, which is tilted to lie across the view.
        planet_.Root().matrix =
            wdx::Matrix_Multiply(wdx::Matrix_Multiply(wdx::Matrix_Multiply(wdx::Matrix_Rotation_Z(t * 0.2f),
                                                                           wdx::Matrix_Rotation_X(0.63f)),
                                                      wdx::Matrix_Rotation_Y(0.35f)),
                                 wdx::Matrix_Translation(-22, 18, 0));
        device.Render_Model(planet_);
        // The hull rocks about its Y axis by up to 0.35 radians, once every 2 pi seconds, inside a
        // fixed tilt of -0.6 about Z.
        hull_.Root().matrix = wdx::Matrix_Multiply(
            wdx::Matrix_Multiply(wdx::Matrix_Rotation_Y(0.35f * std::sin(t)), wdx::Matrix_Rotation_Z(-0.6f)),
            wdx::Matrix_Translation(8, -14, -4));
        device.Render_Model(hull_);
        // The station turns at 0.5 radians per second, starting 0.4 radians in at t = 0.
        station_.Root().matrix = wdx::Matrix_Multiply(
            wdx::Matrix_Multiply(wdx::Matrix_Rotation_X(0.5f), wdx::Matrix_Rotation_Z(t * 0.5f + 0.4f)),
            wdx::Matrix_Translation(26, 16, -2));
        device.Render_Model(station_);

        // An engine glow behind the hull: a camera-facing quad, additive, cut by the alpha test.
        device.Set_Render_State(TRender_State::Lighting, 0);
        device.Set_Render_State(TRender_State::Specular, 0);
        // Depth testing stays on, so the hull can hide the glow. Depth writes are off, so the
        // quad's transparent fringe does not block anything.
        device.Set_Render_State(TRender_State::Z_Write, 0);
        device.Set_Render_State(TRender_State::Alpha_Blend, 1);
        // One and One add the glow to what is already there, which is why the glow picture's black
        // background leaves no trace.
        device.Set_Render_State(TRender_State::Src_Blend, Blend_One);
        device.Set_Render_State(TRender_State::Dest_Blend, Blend_One);
        device.Set_Render_State(TRender_State::Alpha_Test, 1);
        // Texels with alpha below 8 are discarded.
        device.Set_Render_State(TRender_State::Alpha_Ref, 8);
        device.Set_Render_State(TRender_State::Alpha_Func, Cmp_Greater_Equal);
        device.Set_Texture(glow_texture_);
        // This needs the hull's matrix for this frame, so it must come after the hull's matrix is
        // set. The point 7.5 units along the hull's negative Y then follows the rocking.
        const TDX_Vector engine = wdx::Transform_Point(hull_.Root().matrix, {0, -7.5f, 0});
        // Billboard axes from the view: its inverse's rows are the camera's right and up.
        TDX_Matrix inverse_view;
        wdx::Matrix_Inverse(device.Get_Transform(TTransform_Kind::View), inverse_view);
        const TDX_Vector right{inverse_view(0, 0), inverse_view(0, 1), inverse_view(0, 2)};
        const TDX_Vector up{inverse_view(1, 0), inverse_view(1, 1), inverse_view(1, 2)};
        // The half-size pulses between 4.0 and 5.0 at 9 radians per second, about 1.4 times a
        // second.
        const float s = 4.5f + 0.5f * std::sin(t * 9);
        // A corner is the engine point moved a * s along the camera's right and b * s along its
        // up. u and v pick the matching corner of the glow picture.
        auto corner = [&](float a, float b, float u, float v) {
            TDX_Vector p = wdx::Vector_Add(
                engine, wdx::Vector_Add(wdx::Vector_Scale(right, a * s), wdx::Vector_Scale(up, b * s)));
            return Make_Lit_Vertex(p.x, p.y, p.z, 0xFFFFFFFF, 0, u, v);
        };
        const TLit_Vertex quad[4] = {corner(-1, 1, 0, 0), corner(1, 1, 1, 0), corner(1, -1, 1, 1),
                                     corner(-1, -1, 0, 1)};
        // The quad is drawn as two triangles in each winding (0,1,3 and 1,2,3, then the same
        // reversed), so face culling hides neither side.
        const uint16_t both_sides[12] = {0, 1, 3, 1, 2, 3, 3, 1, 0, 3, 2, 1};
        device.Draw_Indexed_Primitive(TPrimitive_Type::Triangle_List, quad, both_sides);
        // Blend, alpha test, depth writes and texture are put back to the starting states so the
        // next frame begins from them.
        device.Set_Render_State(TRender_State::Alpha_Blend, 0);
        device.Set_Render_State(TRender_State::Alpha_Test, 0);
        device.Set_Render_State(TRender_State::Z_Write, 1);
        device.Set_Texture(0);
        device.End_Scene();
    }

    // The interface: a panel, a colour-keyed marker over the station and a line of text.
    const TSurface_Id back = TWDirectX::kBack_Surface;
    // The panel is 520 pixels wide and 40 tall, 12 pixels from the left and bottom edges. With a
    // 768 pixel tall output, it spans rows 716 to 756.
    TDX_Rect panel{12, device.Output_Height() - 52, 12 + 520, device.Output_Height() - 12};
    device.Fill(back, TWDirectX::Color_Match(18, 26, 40), &panel);
    // A two-pixel strip in a lighter blue marks the panel's top edge.
    TDX_Rect edge{12, panel.top, 12 + 520, panel.top + 2};
    device.Fill(back, TWDirectX::Color_Match(70, 140, 220), &edge);
    // The 32 pixel sprite sits 6 pixels below the panel top, which leaves 2 pixels below it in the
    // 40 pixel panel.
    device.Blit(back, 24, panel.top + 6, sprite_);
    // The same sprite is stretched into a 64 by 64 box, twice its size, 24 pixels in from the
    // right edge.
    device.Stretch_Blit(back, TDX_Rect{device.Output_Width() - 88, 16, device.Output_Width() - 24, 80},
                        sprite_);
    // An empty caption falls back to a default line that ends with the renderer's name.
    const std::string text =
        caption.empty() ? std::string("Orvane device test - ") + device.Renderer_Name() : caption;
    // The text starts at x 64, past the sprite, which ends at x 56.
    device.Text_Out(back, 64, panel.top + 11, font_, RGB_Color(235, 240, 255), text);
}

bool Render_Test_Scene_To_Png(TWDirectX& device, const std::filesystem::path& path, int frames,
                              std::string* error) {
    // A device that is already active is used as it is; otherwise it is started, and a failed
    // start returns the device's own error.
    if (!device.Is_Active() && !device.Start()) {
        if (error) {
            *error = device.Last_Error();
        }
        return false;
    }
    TWDX_Test_Scene scene;
    // Font handle 1 is passed, so if the program already registered a font under 1, the test text
    // uses that font.
    if (!scene.Create(device, 1, error)) {
        return false;
    }
    // A frames value of zero or less still draws one frame. Frame i is drawn at i / 60 seconds, so
    // frame 0 shows t = 0.
    for (int i = 0; i < std::max(1, frames); ++i) {
        device.Frame_Tick();
        scene.Draw(device, i / 60.0);
        device.Present();
    }
    // The surfaces are released whether or not the save succeeds.
    const bool saved = device.Save_Screenshot(path, error);
    scene.Release(device);
    return saved;
}
