/*
 * Tests the bitmap-effects table, which TBitmap_Effect_Data_File_Loader builds from the key :=
 * value text of an effects file into a numbered TBitmap_Effect_List. The loader reports each
 * problem as an error line but keeps the record, and lookups by type, family and name then select
 * effects from the list. Record and File build that text with CRLF line ends, so each test changes
 * only the keys it cares about. Later tests follow an effect to the screen: pictures are resolved
 * by name and loaded once per sheet into a TTexture_List. A frame is then drawn as a billboard
 * through the null device, whose counters and state show what was drawn.
 */
#include "space/BitmapEffects.h"
#include "device/WDX_Null.h"
#include "platform/FileSystem.h"
#include "space/TextureList.h"
#include "tests/support/ModelTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One record of the effects file, key by key; a test overrides or drops keys.
std::string Record(const std::string& type, const std::string& family, const std::string& name,
                   const std::string& extra = "", int frames = 1) {
    // Every key the loader reads gets a value here; the default frame count of 1 produces one set
    // of frame keys.
    std::string text = "Effect Name := " + name + "\r\nEffect Type := " + type +
                       "\r\nSpecific Type := " + family +
                       "\r\nBitmap Filename := sheet.bmp\r\nSound Filename := boom.wav\r\nSpeed := 2.5\r\n"
                       "Turn Rate := 0.1\r\nWidth := 4\r\nHeight := 6\r\nNumber Of Frames := " +
                       std::to_string(frames) + "\r\n";
    // Frames are numbered from 1, and frame n gets Start Y 0.n, so tests can tell frames apart:
    // frame 2 has Start Y 0.2.
    for (int n = 1; n <= frames; ++n) {
        const std::string k = "Frame " + std::to_string(n) + " Texture ";
        text += k + "Start X := 0\r\n" + k + "Start Y := 0." + std::to_string(n) + "\r\n" + k +
                "End X := 0.25\r\n" + k + "End Y := 0.5\r\n";
    }
    return text + extra;
}

std::string File(const std::vector<std::string>& records) {
    // A header line, the *BEGIN* marker and two comment lines come before the records.
    std::string text = "Bitmap effects\r\n*BEGIN*\r\n// two lines after the start are skipped\r\n//\r\n";
    for (size_t i = 0; i < records.size(); ++i) {
        // A blank CRLF line goes between records but not before the first.
        text += (i > 0 ? "\r\n" : "") + records[i];
    }
    return text;
}

// errors is optional; with nullptr the loader's messages are dropped.
TBitmap_Effect_List Load(const std::string& text, std::vector<std::string>* errors = nullptr) {
    TBitmap_Effect_List list;
    TBitmap_Effect_Data_File_Loader loader("BitmapEffects.txt", list);
    loader.Load_Text(text);
    if (errors != nullptr) {
        *errors = loader.Errors();
    }
    return list;
}

TEST(BitmapEffects, LoadsEveryKeyOfARecord) {
    std::vector<std::string> errors;
    const TBitmap_Effect_List list = Load(File({Record("Weapon", "Bolt", "Pulse Blue", "", 2)}), &errors);
    // The streamed errors.front() is only evaluated when the expectation fails, that is when
    // errors is not empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(list.Count(), 1);
    // Effects are numbered from 1 in file order, and number holds that position.
    const TBitmap_Effect& e = *list.Effect(1);
    EXPECT_EQ(e.number, 1);
    // texture stays 0 until pictures are loaded.
    EXPECT_EQ(e.texture, 0);
    EXPECT_EQ(e.effect_type, TBitmap_Effect_Type::Weapon);
    EXPECT_EQ(e.specific_type, "Bolt");
    EXPECT_EQ(e.effect_name, "Pulse Blue");
    EXPECT_EQ(e.bitmap_file, "sheet.bmp");
    EXPECT_EQ(e.sound_file, "boom.wav");
    EXPECT_DOUBLE_EQ(e.speed, 2.5);
    EXPECT_DOUBLE_EQ(e.turn_rate, 0.1);
    // Width 4 and Height 6 are expected to give a half size of 3, half of the height.
    EXPECT_DOUBLE_EQ(e.Half_Size(), 3.0);
    ASSERT_EQ(e.frame_count, 2);
    ASSERT_NE(e.Frame(2), nullptr);
    EXPECT_DOUBLE_EQ(e.Frame(2)->start_y, 0.2);
    EXPECT_DOUBLE_EQ(e.Frame(2)->end_x, 0.25);
    // Frame takes 1-based numbers; 0 and one past frame_count give nullptr.
    EXPECT_EQ(e.Frame(0), nullptr);
    EXPECT_EQ(e.Frame(3), nullptr);
}

TEST(BitmapEffects, EffectTypeIgnoresLetterCaseAndAnUnknownTypeIsReportedAsZero) {
    std::vector<std::string> errors;
    const TBitmap_Effect_List list =
        Load(File({Record("explosion", "Ship Explosion", "A"), Record("Fireworks", "Ship Explosion", "B")}),
             &errors);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Effect(1)->effect_type, TBitmap_Effect_Type::Explosion);
    // The unknown type does not drop record B: it stays with Not_Set, and one error names the
    // value and the record.
    EXPECT_EQ(list.Effect(2)->effect_type, TBitmap_Effect_Type::Not_Set);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unknown value \"Fireworks\" for Effect Type in record \"B\".");
}

TEST(BitmapEffects, MissingKeysAreReportedAndLeaveDefaults) {
    std::vector<std::string> errors;
    const TBitmap_Effect_List list =
        Load(File({"Effect Name := Bare\r\nEffect Type := Smoke\r\nSpecific Type := Smoke Standard\r\n"}),
             &errors);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_DOUBLE_EQ(list.Effect(1)->speed, 0);
    EXPECT_EQ(list.Effect(1)->frame_count, 0);
    EXPECT_EQ(list.Effect(1)->Frame(1), nullptr);  // no frames: nothing to draw
    // Seven missing keys give seven errors; with Number Of Frames missing, frame_count stays 0 and
    // no frame keys are asked for.
    EXPECT_EQ(errors.size(), 7u);                  // bitmap, sound, speed, turn rate, width, height, frames
    EXPECT_EQ(errors[0], "Could not find field \"Bitmap Filename\" in record \"Bare\".");
}

TEST(BitmapEffects, AHugeFrameCountWithoutFrameKeysReportsOnceAndStoresNothing) {
    std::vector<std::string> errors;
    const TBitmap_Effect_List list =
        Load(File({Record("Weapon", "Bolt", "Many", "", 0) + "Number Of Frames := 65535\r\n"}), &errors);
    ASSERT_EQ(list.Count(), 1);
    const TBitmap_Effect& e = *list.Effect(1);
    EXPECT_EQ(e.frame_count, 65535);
    // No rectangles are stored, yet Frame answers for any declared number with a zero rectangle,
    // and only the first missing frame key is reported rather than one per key of all 65535
    // frames.
    EXPECT_TRUE(e.frames.empty());
    ASSERT_NE(e.Frame(65535), nullptr);  // declared frames read as empty rectangles
    EXPECT_DOUBLE_EQ(e.Frame(65535)->end_x, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Could not find field \"Frame 1 Texture Start X\" in record \"Many\".");
}

TEST(BitmapEffects, AFrameCountOutsideSixteenBitsIsReportedAndGivesNoFrames) {
    std::vector<std::string> errors;
    const TBitmap_Effect_List list =
        Load(File({Record("Weapon", "Bolt", "Bad", "", 0) + "Number Of Frames := -3\r\n"}), &errors);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Effect(1)->frame_count, 0);
    ASSERT_EQ(errors.size(), 1u);
}

TEST(BitmapEffects, FindReturnsTheLastMatchIgnoringCase) {
    const TBitmap_Effect_List list =
        Load(File({Record("Weapon", "Bolt", "Pulse"), Record("Weapon", "Torpedo", "Pulse"),
                   Record("Weapon", "BOLT", "pulse"), Record("Explosion", "Bolt", "Pulse")}));
    // Family and name match regardless of case, and of the matching records 1 and 3 the last, 3,
    // wins; the type must match too, so record 4 is found only as an Explosion.
    EXPECT_EQ(list.Find_Bitmap_Effect(TBitmap_Effect_Type::Weapon, "bolt", "PULSE"), 3);
    EXPECT_EQ(list.Find_Bitmap_Effect(TBitmap_Effect_Type::Weapon, "Torpedo", "Pulse"), 2);
    EXPECT_EQ(list.Find_Bitmap_Effect(TBitmap_Effect_Type::Explosion, "Bolt", "Pulse"), 4);
    // 0 means no match; Effect(0) and Effect(5) lie outside the numbers 1 ... 4.
    EXPECT_EQ(list.Find_Bitmap_Effect(TBitmap_Effect_Type::Weapon, "Beam", "Pulse"), 0);
    EXPECT_EQ(list.Effect(0), nullptr);
    EXPECT_EQ(list.Effect(5), nullptr);
}

TEST(BitmapEffects, RandomPicksAmongEveryMatchOfTheFamily) {
    const TBitmap_Effect_List list = Load(
        File({Record("Explosion", "Ship Explosion", "A"), Record("Smoke", "Ship Explosion", "X"),
              Record("Explosion", "ship explosion", "B"), Record("Explosion", "Weapon Explosion", "C")}));
    // Seeded so the 200 draws repeat from run to run.
    TRandom_Generator random(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 200; ++i) {
        // seen is indexed by the returned effect number 0 ... 4, where 0 would mean no match.
        ++seen[list.Random_Bitmap_Effect(TBitmap_Effect_Type::Explosion, "Ship Explosion", random)];
    }
    // Record 2 (Smoke), record 4 (another family) and "no match" are never picked; records 1 and 3
    // each get more than 50 of the 200 draws.
    EXPECT_EQ(seen[0] + seen[2] + seen[4], 0);
    EXPECT_GT(seen[1], 50);
    EXPECT_GT(seen[3], 50);
    // No Spark effect exists, so the answer is 0.
    EXPECT_EQ(list.Random_Bitmap_Effect(TBitmap_Effect_Type::Spark, "Ship Explosion", random), 0);
}

TEST(BitmapEffects, LoadingEmptiesTheTableFirstAndReportsErrors) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvane_effects_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        out << File({Record("Weapon", "Bolt", "One"), Record("Nope", "Bolt", "Two")});
    }
    TBitmap_Effect_List list;
    // A leftover entry that loading must remove first, which is why the count afterwards is 2, not
    // 3.
    list.Add(TBitmap_Effect{});
    std::vector<std::string> errors;
    // The unknown type "Nope" makes the load return false while both records stay.
    EXPECT_FALSE(Load_Bitmap_Effects(list, file, errors));
    EXPECT_EQ(list.Count(), 2);  // what was read stays
    EXPECT_EQ(errors.size(), 1u);
    std::filesystem::remove(file);
}

TEST(BitmapEffects, AFrameIsDrawnAsATwoFacedSquareWithItsTextureRectangle) {
    TWDirectX_Null device;
    ASSERT_TRUE(device.Start());
    ASSERT_TRUE(device.Begin_Scene());
    TBitmap_Effect effect;
    effect.frame_count = 1;
    // A single frame, so only frame number 1 can be drawn.
    effect.frames = {TBitmap_Effect_Frame{0.25, 0.5, 0.75, 1.0}};
    // Without a texture nothing is drawn.
    EXPECT_FALSE(Draw_Effect_Billboard(device, effect, 1, TVector{1, 2, 3}, 2, 2));
    effect.surface = device.Create_Surface(8, 8, "sheet");
    ASSERT_NE(effect.surface, 0u);
    // Counters are compared with a snapshot taken just before the draw, so earlier work does not
    // matter.
    const TWDX_Stats before = device.Current_Stats();
    EXPECT_TRUE(Draw_Effect_Billboard(device, effect, 1, TVector{1, 2, 3}, 2, 2));
    EXPECT_EQ(device.Current_Stats().draw_calls, before.draw_calls + 1);
    // One draw call of two triangles, drawn for both faces, counts as four primitives.
    EXPECT_EQ(device.Current_Stats().primitives, before.primitives + 4);  // two triangles, both faces
    // The device is left as it was found.
    EXPECT_EQ(device.Get_Render_State(TRender_State::Z_Write), 1u);
    EXPECT_EQ(device.Get_Render_State(TRender_State::Alpha_Blend), 0u);
    EXPECT_EQ(device.Texture(), 0u);
    // Frame 2 does not exist, and non-finite corners are refused.
    EXPECT_FALSE(Draw_Effect_Billboard(device, effect, 2, TVector{1, 2, 3}, 2, 2));
    // A size of 1e300 cannot be held in a float, so the corners would not be finite and the draw
    // must refuse.
    EXPECT_FALSE(Draw_Effect_Billboard(device, effect, 1, TVector{1, 2, 3}, 1e300, 2));
    device.End_Scene();
}

}  // namespace

namespace {

TEST(BitmapEffects, PicturesLoadIntoTheTextureCacheOncePerSheet) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvane_effect_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Stored as "Sheet.bmp" while the records ask for "sheet.bmp"; the resolver below maps one to
    // the other.
    fs_util::Write_File(folder / "Sheet.bmp", Bmp_Bytes(8, 8, 0x204080));
    TBitmap_Effect_List list = Load(File({Record("Weapon", "Bolt", "A"), Record("Weapon", "Bolt", "B"),
                                          "Effect Name := C\r\nEffect Type := Spark\r\nSpecific Type := "
                                          "S\r\nBitmap Filename := Gone.bmp\r\n"}));
    TWDirectX_Null device;
    ASSERT_TRUE(device.Start());
    TTexture_List textures(&device);
    // An empty path is how a picture that cannot be found is reported to the loader.
    const TEffect_Picture_Resolver resolve = [&](const std::string& name) {
        const std::filesystem::path p = folder / (name == "sheet.bmp" ? "Sheet.bmp" : name);
        return std::filesystem::exists(p) ? p : std::filesystem::path{};
    };
    // The return value counts pictures that failed, here only record C's.
    EXPECT_EQ(Load_Bitmap_Effect_Graphics(list, textures, resolve), 1);  // "Gone.bmp"
    EXPECT_NE(list.Effect(1)->texture, 0);
    // A and B use the same sheet, so they share one texture that was loaded once.
    EXPECT_EQ(list.Effect(1)->texture, list.Effect(2)->texture);  // one sheet, one texture
    EXPECT_NE(list.Effect(1)->surface, 0u);
    // The texture is filed in the bitmap-effects group of the cache.
    EXPECT_EQ(textures.Group_Of(list.Effect(1)->texture), kTexture_Group_Bitmap_Effects);
    // Effect C keeps texture 0 and surface 0.
    EXPECT_EQ(list.Effect(3)->texture, 0);
    EXPECT_EQ(list.Effect(3)->surface, 0u);
    std::filesystem::remove_all(folder);
}

}  // namespace

TEST(BitmapEffectPictures, FoundInTheCampaignFirstThenTheProgramsFoldersWhateverTheLetterCase) {
    TTest_Folder folder;
    const std::filesystem::path campaign = folder.Path() / "campaign";
    const std::filesystem::path data = folder.Path() / "data";
    // Folder names differ in letter case from each other and from the names asked for, so the
    // lookup must ignore case at every level.
    std::filesystem::create_directories(campaign / "images" / "EFFECTS");
    std::filesystem::create_directories(data / "Images" / "Effects");
    ASSERT_TRUE(fs_util::Write_File(campaign / "images" / "EFFECTS" / "Blast.bmp", "campaign's"));
    ASSERT_TRUE(fs_util::Write_File(data / "Images" / "Effects" / "blast.bmp", "program's"));
    ASSERT_TRUE(fs_util::Write_File(data / "Images" / "Effects" / "Ring.bmp", "program's"));
    ASSERT_TRUE(fs_util::Write_File(folder.Path() / "Secret.bmp", "outside"));
    // The campaign comes first in the list, so its copy of the blast picture wins over the
    // program's.
    const TEffect_Picture_Resolver resolve = Effect_Pictures_In({campaign, data});
    EXPECT_EQ(resolve("BLAST.BMP"), campaign / "images" / "EFFECTS" / "Blast.bmp");
    EXPECT_EQ(resolve("ring.bmp"), data / "Images" / "Effects" / "Ring.bmp");
    EXPECT_EQ(resolve("Missing.bmp"), std::filesystem::path());
    EXPECT_EQ(resolve("..\\..\\..\\Secret.bmp"), std::filesystem::path()) << "never outside the folders";
    // With no folders nothing is ever found.
    EXPECT_EQ(Effect_Pictures_In({})("Blast.bmp"), std::filesystem::path());
}
