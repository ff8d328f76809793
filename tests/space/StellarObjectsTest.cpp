/*
 * Tests the stellar object classes (asteroid, nebula, warp point, star and planet) through a
 * fixture. The fixture wires TStellar_Services to a seeded generator, a sound that hands out
 * handles, a draw list that collects quads and a top-down view over a 2000 x 2000 map. Tests cover
 * random values drawn on fixed steps, per-step updates under the time rate, and looping sounds
 * started once and stopped at the purge. They also cover star glow lookup and drawing, image paths
 * resolved only inside the stellar folder, and nebula quads and texture reloads. The last tests
 * cover the save round trip through Register_Stellar_Kinds and the clamping of out-of-range
 * pictures read from hand-written records.
 */
#include "space/Stellar_Objects.h"

#include "foundation/ErrorReport.h"
#include "foundation/Io.h"
#include "platform/Random.h"
#include "sound/Sound.h"
#include "space/BitmapEffects.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"
#include "space/TextureList.h"
#include "space/ViewTest.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Positional sounds that hand out handles, so looped sounds can be followed to their stop.
class THandle_Sound final : public TNull_Sound {
public:
    // Looping sounds get handles 7, 8 and so on; one-shot sounds get 0. A stop call for 7
    // therefore proves the first loop's handle was kept.
    int32_t Play_3D_Sound(std::string_view name, const TVector& position, bool looping) override {
        played.push_back({std::string(name), position, looping});
        return looping ? next_handle++ : 0;
    }
    void Stop_Sound(int32_t handle) override { stopped.push_back(handle); }

    struct TPlayed {
        std::string name;
        TVector position;
        bool looping;
    };
    std::vector<TPlayed> played;
    std::vector<int32_t> stopped;
    // Handles start at 7 so they are never confused with the 0 given to one-shot sounds.
    int32_t next_handle = 7;
};

// A camera looking down the z axis from above the origin, with everything in view.
class TTop_View final : public ViewTest {
public:
    // Only the centre's x decides visibility, and the radius is ignored. A test hides a cloud by
    // setting hidden_beyond_x below its x.
    bool Is_In_View(const TVector& centre, double) const override { return centre.x < hidden_beyond_x; }
    // With the eye above the origin and right and up along x and y, quads that face the camera lie
    // flat in the xy plane. Their corners can then be checked directly.
    TVector Eye() const override { return TVector{0, 0, 100}; }
    TVector Right() const override { return TVector{1, 0, 0}; }
    TVector Up() const override { return TVector{0, 1, 0}; }
    float hidden_beyond_x = 1e9f;
};

class StellarObjects : public ::testing::Test {
protected:
    // The addresses of sound and draw are taken in the body, after all members exist; services
    // itself only needs random, which is declared before it.
    StellarObjects() {
        services.sound = &sound;
        services.draw_list = &draw;
        list.Set_View_Test(&view);
        EXPECT_TRUE(list.Setup_Map(2000, 2000));
    }

    // Steps an object of the list once (a full 20 ms).
    static void Step(TSpace_Object& object) {
        // Clearing the accumulator first means every call advances exactly one step, whatever the
        // object carried over.
        object.Set_Step_Accumulator(0);
        object.Update(kSpace_Step_Ms);
    }

    // A fixed seed makes every random draw repeat between runs.
    TRandom_Generator random{12345};
    TStellar_Services services{random};
    THandle_Sound sound;
    TStellar_Draw_List draw;
    TTop_View view;
    TSpace_Object_List list;
};

// True when v lies within 1e-9 of an integer. It is used after scaling to check that values sit on
// a grid of thousandths or tenths.
bool Is_Whole(double v) {
    return std::fabs(v - std::round(v)) < 1e-9;
}

}  // namespace

// Draws 40 asteroids. Every tumble rate must lie within plus or minus 0.005 on a grid of
// thousandths, and more than three distinct values must appear overall.
TEST_F(StellarObjects, AsteroidRatesAndDebrisOffsetsAreRealFractions) {
    std::set<double> rates;
    bool fractional_offset = false;
    for (int i = 0; i < 40; ++i) {
        TAsteroid asteroid(services);
        for (double rate : {asteroid.Heading_Rate(), asteroid.Roll_Rate(), asteroid.Pitch_Rate()}) {
            EXPECT_GE(rate, -0.005 - 1e-12);
            EXPECT_LE(rate, 0.005 + 1e-12);
            EXPECT_TRUE(Is_Whole(rate * 1000)) << rate;
            rates.insert(std::round(rate * 1000));
        }
        ASSERT_GE(asteroid.Debris().size(), 1u);
        ASSERT_LE(asteroid.Debris().size(), 5u);
        // The debris is checked after the move, so its offsets are measured from the new position
        // at x = 100.
        asteroid.Set_Position(100, 200, 0);
        for (const TAsteroid::TDebris& d : asteroid.Debris()) {
            const double dx = d.position.x - 100.0;
            EXPECT_GE(dx, -4.91);
            EXPECT_LE(dx, 5.01);
            fractional_offset = fractional_offset || !Is_Whole(dx);
        }
    }
    EXPECT_GT(rates.size(), 3u) << "tumble rates take the eleven steps -5 ... 5 thousandths";
    EXPECT_TRUE(fractional_offset) << "debris offsets move in tenths";
}

// One step at 8X turns the heading by 8 times the rate. The rumble timer counts real milliseconds:
// 40 minus 20 leaves 20, and the second step fires the sound and rearms the timer between 5000 and
// 50000.
TEST_F(StellarObjects, AsteroidTumblesWithTheTimeRateButRumblesInRealTime) {
    auto owned = std::make_unique<TAsteroid>(services);
    TAsteroid& asteroid = *owned;
    list.Add(std::move(owned));
    list.Set_Time_Rate(7);  // 8X
    asteroid.Set_Position(500, 500, 0);
    asteroid.Set_Sound_Timer(40);
    const double heading = asteroid.Get_Heading();
    const TVector first_debris = asteroid.Debris()[0].position;
    Step(asteroid);
    EXPECT_NEAR(asteroid.Get_Heading() - heading, 8 * asteroid.Heading_Rate(), 1e-6);
    EXPECT_TRUE(sound.played.empty()) << "40 ms of timer leave 20 after one step";
    Step(asteroid);
    ASSERT_EQ(sound.played.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks that the name begins with
    // "Asteroids ".
    EXPECT_EQ(sound.played[0].name.rfind("Asteroids ", 0), 0u) << sound.played[0].name;
    EXPECT_FALSE(sound.played[0].looping);
    EXPECT_GE(asteroid.Sound_Timer(), 5000);
    EXPECT_LE(asteroid.Sound_Timer(), 50000);
    // The debris keeps its distance from the asteroid while it turns.
    const TVector now = asteroid.Debris()[0].position;
    EXPECT_NEAR(Point_Distance(now, asteroid.Position()), Point_Distance(first_debris, asteroid.Position()), 1e-3);
}

// Trace: 0.95 + 0.1 = 1.05 is held at 1.0 and the rate flips to -0.1; 0.55 - 0.1 = 0.45 is held at
// 0.5 and the rate flips to +0.1.
TEST_F(StellarObjects, NebulaCloudsFadeBetweenHalfAndFullBrightness) {
    TNebulae nebula(services);
    nebula.Set_Cloud_Size(20);
    nebula.Set_Orbit(100, 10, 0, 0.1);
    nebula.Set_Cloud_Count(3);
    ASSERT_EQ(nebula.Clouds().size(), 3u);
    for (const TNebulae::TCloud& c : nebula.Clouds()) {
        EXPECT_TRUE(c.brightness >= 0.1 - 1e-12 && c.brightness <= 1.0 + 1e-12);
        EXPECT_TRUE(Is_Whole(c.brightness * 10)) << "brightness comes in tenths";
        EXPECT_DOUBLE_EQ(std::fabs(c.brightness_rate), 0.1);
    }
    nebula.Clouds()[0].brightness = 0.95;
    nebula.Clouds()[0].brightness_rate = 0.1;
    nebula.Clouds()[1].brightness = 0.55;
    nebula.Clouds()[1].brightness_rate = -0.1;
    Step(nebula);
    EXPECT_DOUBLE_EQ(nebula.Clouds()[0].brightness, 1.0);
    EXPECT_DOUBLE_EQ(nebula.Clouds()[0].brightness_rate, -0.1);
    EXPECT_DOUBLE_EQ(nebula.Clouds()[1].brightness, 0.5);
    EXPECT_DOUBLE_EQ(nebula.Clouds()[1].brightness_rate, 0.1);
}

// Only r = 50 has a bound checked. The other sizes (0, tiny, 1e30 and NaN) must only get through
// scatter and placement.
TEST_F(StellarObjects, NebulaScatterSurvivesZeroHugeAndNonFiniteSizes) {
    for (double r : {0.0, 0.04, 50.0, 1e30, std::nan("")}) {
        TNebulae nebula(services);
        nebula.Set_Orbit(r, r, 0.2, 0.002);
        nebula.Set_Cloud_Count(4);
        nebula.Set_Position(1000, 1000, 0);
        for (const TNebulae::TCloud& c : nebula.Clouds()) {
            if (r == 50.0) {
                EXPECT_LE(std::fabs(c.position.x - 1000.0), 50.01);
                EXPECT_LE(std::fabs(c.position.y - 1000.0), 50.01);
            }
        }
    }
}

// Clouds come in pairs sharing k = n / 2. For cloud 20, k = 9 gives a ring radius of 2.5 + 0.9 =
// 3.4 and a speed of 0.6 - 0.45 = 0.15.
TEST_F(StellarObjects, WarpPointCloudsFormAWideningRing) {
    TWarp_Point warp(services);
    EXPECT_DOUBLE_EQ(warp.Get_Radius(), 9.0);
    warp.Set_Position(300, 400, 10);
    ASSERT_EQ(warp.Clouds().size(), 20u);
    for (size_t n = 0; n < warp.Clouds().size(); ++n) {
        const int32_t k = static_cast<int32_t>(n) / 2;
        const TWarp_Point::TCloud& c = warp.Clouds()[n];
        // Turning about the y axis keeps the ring radius and the height.
        EXPECT_NEAR(Point_Distance(c.position, warp.Position()), 2.5 + 0.1 * k, 1e-4) << "cloud " << n + 1;
        EXPECT_NEAR(c.position.y, 400.0, 1e-4);
        EXPECT_NEAR(c.speed, 0.6 - 0.05 * k, 1e-12);
        EXPECT_TRUE(c.axis_type == 1 || c.axis_type == 2);
    }
}

// At 1/8 speed the centre still advances one frame per step and wraps after 4, so a start at frame
// 1 gives 2, 3, 4, 1, 2. The hum gets handle 7 on the first update and is stopped when the purge
// removes the warp point.
TEST_F(StellarObjects, WarpPointCentreCyclesEveryStepAndItsHumLoopsUntilItGoes) {
    auto owned = std::make_unique<TWarp_Point>(services);
    TWarp_Point& warp = *owned;
    const uint16_t id = list.Add(std::move(owned));
    list.Set_Time_Rate(1);  // 1/8 speed: the centre does not care
    std::vector<int32_t> frames;
    for (int i = 0; i < 5; ++i) {
        Step(warp);
        frames.push_back(warp.Centre_Frame());
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{2, 3, 4, 1, 2}));
    ASSERT_EQ(sound.played.size(), 1u) << "the loop starts once";
    EXPECT_EQ(sound.played[0].name, "Warp Point");
    EXPECT_TRUE(sound.played[0].looping);
    EXPECT_EQ(warp.Sound_Handle(), 7);
    list.Kill(id);
    list.Purge();
    EXPECT_EQ(sound.stopped, (std::vector<int32_t>{7}));
}

// With no sound service, updates start no loop, so destroying the objects stops nothing. A star
// that is never updated also stops nothing after the sound is restored.
TEST_F(StellarObjects, ObjectsWithoutASoundHandleStopNothing) {
    services.sound = nullptr;
    {
        TWarp_Point warp(services);
        TStar star(services);
        Step(warp);
        Step(star);
    }
    services.sound = &sound;
    {
        TStar star(services);  // never updated: no loop started
    }
    EXPECT_TRUE(sound.stopped.empty());
}

// Without an effects table the glow stays 0 and nothing is reported. With a table that lacks a
// star glow, the first star reports the missing effect and the second star reports nothing.
TEST_F(StellarObjects, StarGlowIsSilentWithoutAnEffectsTableAndReportedOnceWhenMissing) {
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    TStar before_effects(services);
    before_effects.Load_Visual("Sun.x", "", true, "");
    EXPECT_EQ(before_effects.Glow_Effect(), 0);
    EXPECT_TRUE(reporter.reports.empty()) << "the effects are loaded after the map is built";

    TBitmap_Effect_List effects;
    TBitmap_Effect other;
    other.effect_type = TBitmap_Effect_Type::Explosion;
    effects.Add(other);
    services.effects = &effects;
    TStar first(services), second(services);
    first.Load_Visual("Sun.x", "", true, "");
    second.Load_Visual("Sun.x", "", true, "");
    EXPECT_EQ(first.Glow_Effect(), 0);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].errors,
              std::vector<std::string>{"Unable to find Star Glow Effect \"Star Glow Standard\"."});
    // A star without a glow draws nothing for its part and never looks up effect 0.
    first.Draw_Part(1);
    EXPECT_TRUE(draw.Quads().empty());
}

// The lowercase specific type still matches the "Star Glow Standard" named in the missing-effect
// message, so the lookup ignores case. The effect index is 1 for the table's first entry, since 0
// means none.
TEST_F(StellarObjects, StarGlowIsThreeTimesTheRadiusAndFacesTheCamera) {
    TBitmap_Effect_List effects;
    TBitmap_Effect glow;
    glow.effect_type = TBitmap_Effect_Type::Star_Glow;
    glow.specific_type = "star glow standard";
    glow.effect_name = "main star glow";
    glow.texture = 3;
    glow.surface = 42;
    glow.frame_count = 1;
    glow.frames.push_back({0, 0, 0.5, 0.25});
    effects.Add(glow);
    services.effects = &effects;
    auto owned = std::make_unique<TStar>(services);
    TStar& star = *owned;
    list.Add(std::move(owned));
    star.Set_Radius(10);
    star.Load_Visual("Sun.x", "", true, "");
    EXPECT_EQ(star.Glow_Effect(), 1);
    star.Set_Position(100, 50, 0);
    // 3 x radius 10 = 30. The quad spans the centre (100, 50) plus or minus 30 along Right and Up,
    // which gives corners (70, 20) and (130, 80).
    EXPECT_DOUBLE_EQ(star.Glow_Size(), 30);
    EXPECT_EQ(star.Part_Count(), 1);
    star.Draw_Part(1);
    ASSERT_EQ(draw.Quads().size(), 1u);
    const TStellar_Quad& q = draw.Quads()[0];
    EXPECT_EQ(q.surface, 42u);
    EXPECT_EQ(q.blend, TQuad_Blend::Glow);
    EXPECT_TRUE(Near(q.corners[0], TVector{70, 20, 0}));
    EXPECT_TRUE(Near(q.corners[2], TVector{130, 80, 0}));
    EXPECT_FLOAT_EQ(q.u[2], 0.5f);
    EXPECT_FLOAT_EQ(q.v[0], 0.25f);
}

// "MIST.BMP" finds Mist.bmp, so matching ignores case. Parent steps, absolute paths,
// drive-relative paths, root-relative paths and an empty name each give an empty path and an error
// text.
TEST_F(StellarObjects, StellarPicturesResolveOnlyInsideTheStellarFolder) {
    TModel_Folder folder("stellar_pictures");
    std::filesystem::create_directories(folder.root / "campaign" / "images" / "stellar");
    fs_util::Write_File(folder.root / "campaign" / "images" / "stellar" / "Mist.bmp", Bmp_Bytes(4, 4, 0x806040));
    fs_util::Write_File(folder.root / "campaign" / "Secret.bmp", Bmp_Bytes(4, 4, 0x806040));
    const std::vector<std::filesystem::path> folders{folder.root / "campaign"};
    EXPECT_EQ(Resolve_Stellar_Image(folders, "MIST.BMP").filename(), "Mist.bmp");
    for (const char* bad : {"../../Secret.bmp", "..\\Secret.bmp", "/etc/passwd", "C:Mist.bmp", "\\Mist.bmp", ""}) {
        std::string error;
        EXPECT_TRUE(Resolve_Stellar_Image(folders, bad, &error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Cloud 1 sits at x = 5000, beyond the hidden limit of 1000, so it is out of view. Cloud 0 uses
// picture 4, which is the quarter with u and v from 0.5 to 1. A cloud size of 10 gives corners at
// (90, 90) and (110, 110) around (100, 100).
TEST_F(StellarObjects, NebulaCloudsAreQueuedAsFadedQuartersOfTheirSheet) {
    TModel_Folder folder("nebula_draw");
    std::filesystem::create_directories(folder.root / "Images" / "Stellar");
    fs_util::Write_File(folder.root / "Images" / "Stellar" / "Mist.bmp", Bmp_Bytes(4, 4, 0x806040));
    TTexture_List textures(folder.device.get());
    services.textures = &textures;
    services.content_folders = {folder.root};
    auto owned = std::make_unique<TNebulae>(services);
    TNebulae& nebula = *owned;
    list.Add(std::move(owned));
    nebula.Set_Cloud_Size(10);
    nebula.Set_Orbit(0, 0, 0.2, 0.002);
    nebula.Set_Cloud_Count(2);
    nebula.Set_Position(100, 100, 0);
    nebula.Clouds()[0] = {4, TVector{100, 100, 0}, 1, 10, 0.5, 0.002};
    nebula.Clouds()[1] = {1, TVector{5000, 100, 0}, 1, 10, 1.0, 0.002};
    view.hidden_beyond_x = 1000;

    nebula.Draw_Part(1);
    EXPECT_TRUE(draw.Quads().empty()) << "no sheet loaded: nothing to draw";
    // The lowercase "mist.bmp" resolves to Mist.bmp under Images/Stellar.
    ASSERT_TRUE(nebula.Set_Cloud_File("mist.bmp", true));
    EXPECT_EQ(textures.Group_Of(nebula.Cloud_Texture()), kTexture_Group_Nebula_Clouds);
    nebula.Draw_Part(1);
    nebula.Draw_Part(2);  // out of view
    nebula.Draw_Part(3);  // no such cloud
    ASSERT_EQ(draw.Quads().size(), 1u);
    const TStellar_Quad& q = draw.Quads()[0];
    EXPECT_EQ(q.blend, TQuad_Blend::Alpha);
    EXPECT_EQ(q.colour, 0xFF7F7F7Fu) << "brightness 0.5 is grey 127";
    EXPECT_TRUE(Near(q.corners[0], TVector{90, 90, 0}));
    EXPECT_TRUE(Near(q.corners[2], TVector{110, 110, 0}));
    EXPECT_FLOAT_EQ(q.u[0], 0.5f);
    EXPECT_FLOAT_EQ(q.u[2], 1.0f);
    EXPECT_FLOAT_EQ(q.v[1], 0.5f);
    EXPECT_FLOAT_EQ(q.v[0], 1.0f);
    EXPECT_EQ(nebula.Map_Blob_Count(), 2);
    EXPECT_EQ(nebula.Map_Color() & 0xFFFFFF, 0x642300u);
    // A point 50 above the centre still counts as inside.
    EXPECT_TRUE(nebula.Contains(TVector{100, 100, 50}));

    // A released slot is skipped until the sheets are loaded again.
    textures.Free_Group(kTexture_Group_Nebula_Clouds);
    draw.Clear();
    nebula.Draw_Part(1);
    EXPECT_TRUE(draw.Quads().empty());
    // Returns 0 here. Afterwards the released sheet is usable again and cloud 0 draws once more.
    EXPECT_EQ(Load_Stellar_Textures(list), 0);
    nebula.Draw_Part(1);
    EXPECT_EQ(draw.Quads().size(), 1u);
}

// Objects get ids 1 to 5 in the order added. Copies of the random debris, clouds and frame are
// taken before the objects move into the list, so the loaded ones can be compared with what was
// written.
TEST_F(StellarObjects, EveryKindReadsBackThroughTheObjectListAsItWasWritten) {
    TSpace_Object_Factory factory;
    Register_Stellar_Kinds(factory, services);
    list.Set_Factory(&factory);

    auto planet = std::make_unique<TPlanet>(services);
    planet->Set_Colony_Info("Mining", "1,200,000");
    planet->Set_Name("Cinder");
    planet->Set_Position(10, 20, 0);
    auto asteroid = std::make_unique<TAsteroid>(services);
    asteroid->Set_Position(30, 40, 1);
    auto nebula = std::make_unique<TNebulae>(services);
    nebula->Set_Cloud_File("Mist.bmp", false);
    nebula->Set_Nebula_Kind("Ion");
    nebula->Set_Sound_Names({"Hiss 1", "Hiss 2"});
    nebula->Set_Cloud_Size(12);
    nebula->Set_Orbit(40, 5, 0.3, 0.004);
    nebula->Set_Cloud_Count(6);
    nebula->Set_Position(500, 500, 0);
    auto warp = std::make_unique<TWarp_Point>(services);
    warp->Set_Position(900, 100, 0);
    warp->Set_Cloud_File("Ring.bmp", false);
    warp->Set_Centre_File("Core.bmp", false);
    // One step moves the centre off its starting frame, so the saved frame is checked against a
    // value the update produced.
    Step(*warp);
    auto star = std::make_unique<TStar>(services);
    star->Set_Position(1000, 1000, 0);

    const auto asteroid_debris = asteroid->Debris();
    const auto nebula_clouds = nebula->Clouds();
    const auto warp_clouds = warp->Clouds();
    const int32_t warp_frame = warp->Centre_Frame();
    const std::string star_sound = star->Sound_Name();
    list.Add(std::move(planet));
    list.Add(std::move(asteroid));
    list.Add(std::move(nebula));
    list.Add(std::move(warp));
    list.Add(std::move(star));

    TSave_Writer writer;
    writer.Begin_Write_Stream(3);
    ASSERT_TRUE(list.Write(writer)) << writer.Error();
    TSpace_Object_List loaded;
    loaded.Set_Factory(&factory);
    TSave_Reader reader(writer.Bytes(), "stellar.sav");
    reader.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(reader, "Test")) << reader.Error();
    ASSERT_EQ(loaded.Count(), 5);

    auto* p = dynamic_cast<TPlanet*>(loaded.Find(1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Colony_Type(), "Mining");
    EXPECT_EQ(p->Population(), "1,200,000");
    EXPECT_EQ(p->Get_Name(), "Cinder");
    auto* a = dynamic_cast<TAsteroid*>(loaded.Find(2));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Debris().size(), asteroid_debris.size());
    for (size_t i = 0; i < asteroid_debris.size(); ++i) {
        EXPECT_EQ(a->Debris()[i].position, asteroid_debris[i].position) << "reading never scatters again";
        EXPECT_EQ(a->Debris()[i].picture, asteroid_debris[i].picture);
    }
    auto* n = dynamic_cast<TNebulae*>(loaded.Find(3));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Cloud_File(), "Mist.bmp");
    EXPECT_EQ(n->Nebula_Kind(), "Ion");
    EXPECT_EQ(n->Sound_Names(), (std::vector<std::string>{"Hiss 1", "Hiss 2"}));
    EXPECT_DOUBLE_EQ(n->Orbit_Radius(), 40);
    // A loaded nebula's radius equals its orbit radius of 40.
    EXPECT_DOUBLE_EQ(n->Get_Radius(), 40);
    EXPECT_DOUBLE_EQ(n->Fade_Rate(), 0.004);
    ASSERT_EQ(n->Clouds().size(), nebula_clouds.size());
    for (size_t i = 0; i < nebula_clouds.size(); ++i) {
        EXPECT_EQ(n->Clouds()[i].position, nebula_clouds[i].position);
        EXPECT_EQ(n->Clouds()[i].picture, nebula_clouds[i].picture);
        EXPECT_DOUBLE_EQ(n->Clouds()[i].brightness, nebula_clouds[i].brightness);
    }
    auto* w = dynamic_cast<TWarp_Point*>(loaded.Find(4));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Centre_File(), "Core.bmp");
    EXPECT_EQ(w->Centre_Frame(), warp_frame);
    ASSERT_EQ(w->Clouds().size(), warp_clouds.size());
    for (size_t i = 0; i < warp_clouds.size(); ++i) {
        EXPECT_EQ(w->Clouds()[i].position, warp_clouds[i].position);
        EXPECT_DOUBLE_EQ(w->Clouds()[i].speed, warp_clouds[i].speed);
    }
    EXPECT_EQ(w->Sound_Handle(), 0) << "sound handles are not saved";
    auto* s = dynamic_cast<TStar*>(loaded.Find(5));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Sound_Name(), star_sound);
}

// Both records go into one stream and are read back to back, so each Read must consume exactly its
// own fields.
TEST_F(StellarObjects, PicturesAndCentreFramesOutsideTheSheetReadAsTheFirstQuarter) {
    // A warp point record written by hand with a centre frame of 0 and cloud pictures of 9 and 0.
    TWarp_Point source(services);
    TSave_Writer writer;
    writer.Begin_Write_Stream(3);
    // Calling the base Write writes only the shared fields, leaving the warp point's own fields to
    // be written by hand.
    ASSERT_TRUE(source.TSpace_Object::Write(writer));
    writer.Write_String("Ring.bmp");
    writer.Write_String("Core.bmp");
    writer.Write_Word(0);
    writer.Write_Integer(0);
    // Two clouds follow, each as a picture, a position, an axis type and a speed.
    writer.Write_Word(2);
    for (uint16_t picture : {9, 0}) {
        writer.Write_Word(picture);
        writer.Write_Vector(TVector{1, 2, 3});
        writer.Write_Word(77);  // no such axis: the cloud does not turn
        writer.Write_Float(0.5);
    }
    // A nebula record with a cloud picture of 5.
    TNebulae nebula_source(services);
    ASSERT_TRUE(nebula_source.TSpace_Object::Write(writer));
    writer.Write_String("Mist.bmp");
    writer.Write_String("Normal");
    for (int i = 0; i < 5; ++i) {
        writer.Write_Float(1);
    }
    writer.Write_String_List({});
    writer.Write_Word(1);
    writer.Write_Word(5);
    writer.Write_Vector(TVector{4, 5, 6});
    writer.Write_Word(3);
    writer.Write_Float(2);
    writer.Write_Float(0.7);
    writer.Write_Float(0.01);

    TSave_Reader reader(writer.Bytes(), "hand.sav");
    reader.Begin_Read_Stream();
    TWarp_Point warp(services);
    ASSERT_TRUE(warp.Read(reader)) << reader.Error();
    // A centre frame of 0 and cloud pictures of 9, 0 and 5 all lie outside 1 to 4 and read as 1.
    EXPECT_EQ(warp.Centre_Frame(), 1);
    ASSERT_EQ(warp.Clouds().size(), 2u);
    EXPECT_EQ(warp.Clouds()[0].picture, 1);
    EXPECT_EQ(warp.Clouds()[1].picture, 1);
    TNebulae nebula(services);
    ASSERT_TRUE(nebula.Read(reader)) << reader.Error();
    ASSERT_EQ(nebula.Clouds().size(), 1u);
    EXPECT_EQ(nebula.Clouds()[0].picture, 1);
    // An unknown axis type leaves the cloud where it is.
    Step(warp);
    // Axis type 77 is neither 1 nor 2, so a step leaves the cloud at (1, 2, 3).
    EXPECT_EQ(warp.Clouds()[0].position, (TVector{1, 2, 3}));
}
