#include "device/WDX_GL.h"
#include "device/WDX_Image.h"
#include "device/WDX_XFile.h"
#include "foundation/ErrorReport.h"
#include "space/Class_XFiles.h"
#include "space/TextureList.h"
#include "space/XFileObject.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// Models from the default campaign drawn by the real renderer into SDL's offscreen driver; the
// tests check pixels of the frame read back. With ORVANE_TEST_SCREENSHOTS set to a folder, each
// frame is also saved there as a PNG, to look at.

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ORVANE_SOURCE_DATA_DIR);
const fs::path kCampaign = kData / "Campaigns" / "lantern_concord";
constexpr uint32_t kSpace = 0x05070C;

class ModelRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
    }

    void Start(int width, int height) {
        TWDX_Config config;
        config.output_width = width;
        config.output_height = height;
        config.vsync = false;
        config.model_folder_alternate = kCampaign / "xfiles";
        config.model_folder = kData / "xfiles";
        config.image_folder_alternate = kCampaign / "Images";
        config.image_folder = kData / "Images";
        device = std::make_unique<TWDirectX_GL>(config);
        ASSERT_TRUE(device->Start()) << device->Last_Error();
        textures = std::make_unique<TTexture_List>(device.get());
        TRecording_Error_Reporter reporter;
        TScoped_Error_Reporter scope(reporter);
        ASSERT_TRUE(Load_Model_Classes(classes, kCampaign / "ModelClasses.txt"));
    }

    void TearDown() override {
        objects.clear();
        textures.reset();
        device.reset();
    }

    // An object of the named model class at a position, loaded and textured as the game does.
    TTest_Model& Place(const std::string& class_name, float x, float y, float z, float heading = 0) {
        const TClass_XFile* c = classes.Find_Class(class_name);
        EXPECT_NE(c, nullptr) << class_name;
        auto object = std::make_unique<TTest_Model>();
        object->Set_Device(device.get());
        if (c != nullptr) {
            Apply_Class(*object, *c);
            object->Set_Class_Name(c->name);
            object->Load_Visual(c->model_file, c->override_texture, true, c->transparent_texture);
        }
        EXPECT_TRUE(object->Has_Model()) << class_name << ": " << object->Last_Visual_Error();
        EXPECT_EQ(Bind_Model_Textures(*object, *textures,
                                      Folder_Texture_Resolver({kCampaign / "Images", kData / "Images"})),
                  0);
        object->Set_Position(x, y, z);
        object->heading = heading;
        objects.push_back(std::move(object));
        return *objects.back();
    }

    // Draws every object as the frame does (world matrices first), looking down from the camera
    // side of the play plane, and reads the frame back.
    TImage Draw(const char* screenshot_name, float eye_distance) {
        device->Clear_Viewport(kSpace, 1.0f);
        // The free camera: above the play plane at negative z, screen right +x, screen up +y.
        device->Set_View({0, -eye_distance * 0.35f, -eye_distance}, {0, 0, 0}, {0, 1, 0});
        device->Set_Projection(std::numbers::pi_v<float> / 3, 1.0f, 2000.0f);
        TWDirect3DLight light;
        light.position = {-400, -300, -500};
        light.ambient = 0x101010;
        light.diffuse = 0xE0E0E0;
        light.specular = 0xFFFFFF;
        device->Set_Light(light);
        EXPECT_TRUE(device->Begin_Scene());
        device->Set_Render_State(TRender_State::Ambient, 0x282C30);
        for (auto& object : objects) {
            object->Prepare_Frame();
            object->Draw();
        }
        device->End_Scene();
        device->Present();
        auto frame = device->Read_Last_Frame();
        EXPECT_TRUE(frame);
        if (const char* folder = std::getenv("ORVANE_TEST_SCREENSHOTS"); folder != nullptr && frame) {
            fs::create_directories(folder);
            Save_Png(fs::path(folder) / screenshot_name, *frame);
        }
        return frame ? *frame : TImage(1, 1);
    }

    static bool Background(uint32_t pixel) { return (pixel & 0xFFFFFF) == kSpace; }

    static int Count_Drawn(const TImage& image, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += !Background(image.At(x, y));
            }
        }
        return count;
    }

    std::unique_ptr<TWDirectX_GL> device;
    std::unique_ptr<TTexture_List> textures;
    TClass_XFile_List classes;
    std::vector<std::unique_ptr<TTest_Model>> objects;
};

}  // namespace

TEST_F(ModelRender, AShipIsDrawnLitAndTexturedWhereItIs) {
    Start(256, 192);
    Place("Kite Patrol Cutter", 0, 0, 0);
    // At 60 units the view is 69 units high: about 2.8 pixels a unit, the ship 18 units long.
    const TImage frame = Draw("kite_patrol_cutter.png", 60);
    ASSERT_EQ(frame.width, 256);
    for (auto [x, y] : {std::pair{2, 2}, {253, 2}, {2, 189}, {253, 189}, {200, 96}, {56, 96}}) {
        EXPECT_TRUE(Background(frame.At(x, y))) << x << ", " << y;
    }
    // The hull fills the middle; the ship is far smaller than the frame.
    const int drawn = Count_Drawn(frame, 0, 0, 256, 192);
    EXPECT_GT(drawn, 400);
    EXPECT_LT(drawn, 4000);
    // Its dorsal spine, in the Terran accent blue, runs along the middle: lit and blue.
    int blue = 0;
    for (int y = 86; y < 106; ++y) {
        const uint32_t p = frame.At(128, y);
        const int r = (p >> 16) & 0xFF, b = p & 0xFF;
        blue += b > r + 30 && b > 80;
    }
    EXPECT_GT(blue, 5) << "no lit blue spine along the ship's middle";
    // Texture detail: the hull is not one flat colour.
    std::set<uint32_t> colours;
    for (int y = 60; y < 130; ++y) {
        for (int x = 100; x < 156; ++x) {
            if (!Background(frame.At(x, y))) {
                colours.insert(frame.At(x, y) & 0xFFFFFF);
            }
        }
    }
    EXPECT_GT(colours.size(), 30u);
}

TEST_F(ModelRender, TheShipMovesAndTurnsWithItsObject) {
    Start(256, 192);
    TTest_Model& kite = Place("Kite Patrol Cutter", 18, 0, 0, std::numbers::pi_v<float> / 2);
    const TImage frame = Draw("kite_turned.png", 60);
    // Moved 18 units right: the middle is empty, the ship is on the right.
    EXPECT_LT(Count_Drawn(frame, 108, 70, 148, 122), 10);
    EXPECT_GT(Count_Drawn(frame, 150, 60, 230, 130), 300);
    // Turned a quarter: nose toward -x, so the ship is wider than it is tall on screen.
    int left = 256, right = 0, top = 192, bottom = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (!Background(frame.At(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GT(right - left, bottom - top);
    EXPECT_TRUE(kite.Drawn());
}

TEST_F(ModelRender, TheThreeStartingShipsSideBySide) {
    Start(384, 256);
    // The Wren, the Kite and the Shrike, 26 units apart, noses up the screen.
    Place("Wren Courier", -26, 0, 0);
    Place("Kite Patrol Cutter", 0, 0, 0);
    Place("Shrike Gunboat", 26, 0, 0);
    // The eye is 74 units from the ships: the view is some 86 units high, 3 pixels a unit, so the
    // ships' centre lines fall about 80 pixels apart, near x = 112, 192 and 272.
    const TImage frame = Draw("starting_ships.png", 70);
    for (const auto& object : objects) {
        EXPECT_TRUE(object->Drawn()) << object->Class_Name();
    }
    // Each ship fills its own column of the frame (every hull covers some 60 square units, over 500
    // pixels) and leaves the gaps between them empty.
    for (const int x : {112, 192, 272}) {
        EXPECT_GT(Count_Drawn(frame, x - 22, 40, x + 22, 216), 450) << x;
    }
    EXPECT_LT(Count_Drawn(frame, 136, 0, 164, 256), 20);
    EXPECT_LT(Count_Drawn(frame, 222, 0, 246, 256), 20);
    // Every hull carries its Lantern-blue spine, lit, down its middle.
    for (const int centre : {112, 192, 272}) {
        int blue = 0;
        for (int y = 70; y < 190; ++y) {
            for (int x = centre - 4; x <= centre + 4; ++x) {
                const uint32_t p = frame.At(x, y);
                const int r = (p >> 16) & 0xFF, b = p & 0xFF;
                blue += b > r + 30 && b > 80;
            }
        }
        EXPECT_GT(blue, 40) << "no lit blue spine near x " << centre;
    }
}

TEST_F(ModelRender, AFleetAtTheStation) {
    Start(512, 384);
    Place("Lantern Station", 0, 10, 10);
    Place("Osprey Escort Frigate", -45, -38, 0, 0.4f);
    Place("Kite Patrol Cutter", -20, -52, 0, 0.2f);
    Place("Squall Militia Cutter", 48, -30, 0, 5.9f);
    Place("Mule Hauler", 24, -46, 0, 0.1f);
    Place("Glint Security Drone", 62, 40, 0, 3.6f);
    Place("Shiv Raider", -62, 42, 0, 2.4f);
    Place("Cantor Escort", 72, 5, 0, 0.9f);
    Place("Asteroid Boulder", -75, 5, 5);
    Place("Asteroid Shard", -58, 70, 0);
    const TImage frame = Draw("fleet_at_lantern_station.png", 130);
    // Every object is drawn, and the frame holds them all.
    for (const auto& object : objects) {
        EXPECT_TRUE(object->Drawn()) << object->Class_Name();
    }
    const int drawn = Count_Drawn(frame, 0, 0, 512, 384);
    EXPECT_GT(drawn, 512 * 384 / 10);
    EXPECT_LT(drawn, 512 * 384 * 3 / 4);
    // The lantern glows at the station's hub.
    int bright = 0;
    for (int y = 150; y < 200; ++y) {
        for (int x = 236; x < 276; ++x) {
            const uint32_t p = frame.At(x, y);
            bright += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 190 && (p & 0xFF) > 220;
        }
    }
    EXPECT_GT(bright, 3) << "no glow at the lantern";
}
