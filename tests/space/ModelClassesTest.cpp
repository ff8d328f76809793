/*
 * Tests the model-class data file. TClass_XFile_Data_File_Loader reads key := value records into a
 * TClass_XFile_List, and Load_Model_Classes wraps it for files on disk, sends errors to the
 * reporter in scope and remembers which file it loaded. Record holds one complete record as an
 * ordered key list that tests alter with Set and Drop, and File_Of frames records between the
 * header, *BEGIN* and *END*. A missing field is reported and the record kept, but an arc that does
 * not fit stops the whole load. The last tests write a class to a save stream and read it back,
 * and copy one class onto another.
 */
#include "foundation/ErrorReport.h"
#include "foundation/Io.h"
#include "platform/FileSystem.h"
#include "space/Class_XFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One complete record; fields can be dropped or replaced by name.
struct Record {
    // Numbered point keys follow their counts, and colours are three comma-separated numbers, red
    // first.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"Name", "Kite"},
        {"XFile", "Kite.x"},
        {"Override Texture Filename", ""},
        {"Transparent Texture Filename", "Kite_Glass.bmp"},
        {"Base Model Radius", "10.5"},
        {"Starting Rotate X", "1"},
        {"Starting Rotate Y", "2"},
        {"Starting Rotate Z", "3"},
        {"Starting Scale X", "1.5"},
        {"Starting Scale Y", "2.5"},
        {"Starting Scale Z", "3.5"},
        {"Starting Position Offset X", "-1"},
        {"Starting Position Offset Y", "-2"},
        {"Starting Position Offset Z", "-3"},
        {"Continual Rotation Vector X", "0"},
        {"Continual Rotation Vector Y", "0.5"},
        {"Continual Rotation Vector Z", "1"},
        {"Continual Rotation Speed", "0.01"},
        {"Star Glow Color", "255, 128, 0"},
        {"Firing Flash Color", "127, 200, 255"},
        {"Explosion Effect", "Ring Blue"},
        {"Explosion Center Color", "1, 2, 3"},
        {"Explosion Radius", "15"},
        {"Number Of Firing Points", "2"},
        {"Firing Point 1 X", "-1.4"},
        {"Firing Point 1 Y", "7"},
        {"Firing Point 1 Z", "0.6"},
        {"Firing Point 1 Arc Start", "45.67"},
        {"Firing Point 1 Arc End", "60"},
        {"Firing Point 2 X", "1.4"},
        {"Firing Point 2 Y", "7"},
        {"Firing Point 2 Z", "0.6"},
        {"Firing Point 2 Arc Start", "300"},
        {"Firing Point 2 Arc End", "6553.5"},
        {"Number Of Engine Points", "1"},
        {"Engine Point 1 X", "0"},
        {"Engine Point 1 Y", "-9.6"},
        {"Engine Point 1 Z", "0.2"},
        {"Engine Point 1 Glow Offset X", "0"},
        {"Engine Point 1 Glow Offset Y", "-0.6"},
        {"Engine Point 1 Glow Offset Z", "0"},
        {"Engine Point 1 Glow Color", "127, 200, 255"},
        {"Engine Point 1 Glow Radius", "1.3"},
        {"Number Of Lights", "1"},
        {"Light Point 1 X", "-6.8"},
        {"Light Point 1 Y", "-6"},
        {"Light Point 1 Z", "0.2"},
    };

    // Replaces the first field with this key, or appends one when absent, and returns the record
    // so calls can chain.
    Record& Set(const std::string& key, const std::string& value) {
        for (auto& f : fields) {
            if (f.first == key) {
                f.second = value;
                return *this;
            }
        }
        fields.emplace_back(key, value);
        return *this;
    }
    Record& Drop(const std::string& key) {
        // Removes every field with the key.
        std::erase_if(fields, [&](const auto& f) { return f.first == key; });
        return *this;
    }
    std::string Text() const {
        std::string text;
        for (const auto& [key, value] : fields) {
            text += key + " := " + value + "\r\n";
        }
        // The trailing empty line closes the record.
        return text + "\r\n";
    }
};

std::string File_Of(const std::vector<Record>& records) {
    // A header, the marker and two empty lines come before the first record.
    std::string text = "Model classes\r\n*BEGIN*\r\n\r\n\r\n";
    for (const Record& r : records) {
        text += r.Text();
    }
    return text + "*END*\r\n";
}

struct Loaded {
    TClass_XFile_List list;
    std::vector<std::string> errors;
};

// Errors are copied from the loader after Load_Text, while the list keeps whatever was read.
void Load(Loaded& loaded, const std::string& text) {
    TClass_XFile_Data_File_Loader loader("ModelClasses.txt", loaded.list);
    loader.Load_Text(text);
    loaded.errors = loader.Errors();
}

}  // namespace

TEST(ModelClassLoader, ReadsEveryFieldOfARecord) {
    Loaded loaded;
    Load(loaded, File_Of({Record{}}));
    // The streamed errors[0] is only evaluated when the assertion fails, that is when errors is
    // not empty.
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors[0];
    ASSERT_EQ(loaded.list.Count(), 1);
    const TClass_XFile& c = *loaded.list.Class_At(1);
    EXPECT_EQ(c.record_number, 1);
    EXPECT_EQ(c.name, "Kite");
    EXPECT_EQ(c.model_file, "Kite.x");
    EXPECT_EQ(c.override_texture, "");
    EXPECT_EQ(c.transparent_texture, "Kite_Glass.bmp");
    EXPECT_DOUBLE_EQ(c.base_model_radius, 10.5);
    EXPECT_EQ(
        (std::vector<double>{c.start_rotate_x, c.start_rotate_y, c.start_rotate_z, c.start_scale_x,
                             c.start_scale_y, c.start_scale_z, c.offset_x, c.offset_y, c.offset_z,
                             c.rotation_axis_x, c.rotation_axis_y, c.rotation_axis_z, c.rotation_speed}),
        (std::vector<double>{1, 2, 3, 1.5, 2.5, 3.5, -1, -2, -3, 0, 0.5, 1, 0.01}));
    // 3D colours keep red in bits 16 to 23.
    EXPECT_EQ(c.star_glow_color, 0xFF8000u);
    EXPECT_EQ(c.firing_flash_color, 0x7FC8FFu);
    EXPECT_EQ(c.explosion_effect, "Ring Blue");
    // "1, 2, 3" packs as 1 << 16 | 2 << 8 | 3 = 0x010203.
    EXPECT_EQ(c.explosion_center_color, 0x010203u);
    EXPECT_DOUBLE_EQ(c.explosion_radius, 15);
    // Arcs are tenths of a degree, truncated: 45.67 is 456; 6553.5 is the largest that fits.
    ASSERT_EQ(c.Firing_Point_Count(), 2);
    // 45.67 x 10 = 456.7 is truncated to 456, and 60 becomes 600.
    EXPECT_EQ(c.firing_points[0], (TClass_Firing_Point{-1.4, 7, 0.6, 456, 600}));
    // 6553.5 x 10 = 65535, the largest uint16_t.
    EXPECT_EQ(c.firing_points[1], (TClass_Firing_Point{1.4, 7, 0.6, 3000, 65535}));
    ASSERT_EQ(c.Engine_Point_Count(), 1);
    // The glow colour 127, 200, 255 packs to 0x7FC8FF, the same value as the firing flash colour.
    EXPECT_EQ(c.engine_points[0], (TClass_Engine_Point{0, -9.6, 0.2, TVector{0, -0.6f, 0}, 0x7FC8FF, 1.3}));
    ASSERT_EQ(c.Light_Count(), 1);
    EXPECT_EQ(c.lights[0], (TClass_Light_Point{-6.8, -6, 0.2}));
}

TEST(ModelClassLoader, OnlyTheTransparentTextureMayBeLeftOut) {
    Loaded loaded;
    // Only this one key may be left out without an error.
    Load(loaded, File_Of({Record{}.Drop("Transparent Texture Filename")}));
    EXPECT_TRUE(loaded.errors.empty());
    ASSERT_EQ(loaded.list.Count(), 1);
    EXPECT_EQ(loaded.list.Class_At(1)->transparent_texture, "");

    for (const char* key :
         {"XFile", "Override Texture Filename", "Base Model Radius", "Starting Scale Y",
          "Continual Rotation Speed", "Star Glow Color", "Explosion Effect", "Number Of Firing Points",
          "Firing Point 2 Arc End", "Engine Point 1 Glow Color", "Light Point 1 Z"}) {
        Loaded missing;
        // Each key in turn is dropped from a fresh record; exactly one error must name it, and the
        // record still loads.
        Load(missing, File_Of({Record{}.Drop(key)}));
        ASSERT_EQ(missing.errors.size(), 1u) << key;
        EXPECT_EQ(missing.errors[0], "Could not find field \"" + std::string(key) + "\" in record \"Kite\".");
        EXPECT_EQ(missing.list.Count(), 1) << "the record is kept with the field at its default";
    }
}

TEST(ModelClassLoader, NoPointKeysAreReadForCountsOfZero) {
    Record r;
    r.Set("Number Of Firing Points", "0").Set("Number Of Engine Points", "0").Set("Number Of Lights", "0");
    // The numbered keys are left in the record; none of them may be read.
    r.Set("Firing Point 1 Arc Start", "-5");
    Loaded loaded;
    Load(loaded, File_Of({r}));
    EXPECT_TRUE(loaded.errors.empty());
    ASSERT_EQ(loaded.list.Count(), 1);
    EXPECT_EQ(loaded.list.Class_At(1)->Firing_Point_Count(), 0);
    EXPECT_EQ(loaded.list.Class_At(1)->Engine_Point_Count(), 0);
    EXPECT_EQ(loaded.list.Class_At(1)->Light_Count(), 0);
}

struct ArcCase {
    const char* value;
    bool loads;
    uint16_t tenths;
};

void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << "arc " << c.value;
}

class ModelClassArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ModelClassArc, MustFitSixteenBitsOfTenths) {
    // The arc under test goes in the middle record, so a failed load shows the first record kept
    // and the third never reached.
    const ArcCase& c = GetParam();
    Record first, second, third;
    first.Set("Name", "First");
    second.Set("Name", "Second").Set("Firing Point 2 Arc Start", c.value);
    third.Set("Name", "Third");
    Loaded loaded;
    Load(loaded, File_Of({first, second, third}));
    if (c.loads) {
        ASSERT_TRUE(loaded.errors.empty()) << c.value;
        ASSERT_EQ(loaded.list.Count(), 3);
        EXPECT_EQ(loaded.list.Class_At(2)->firing_points[1].arc_start, c.tenths) << c.value;
    } else {
        // The load stops at the bad record; the records before it stay.
        ASSERT_EQ(loaded.errors.size(), 1u) << c.value;
        // A bad arc gives the loader's general failure line, not an error naming the field.
        EXPECT_EQ(loaded.errors[0], "Unable to load data file: \"ModelClasses.txt\".");
        ASSERT_EQ(loaded.list.Count(), 1) << c.value;
        EXPECT_EQ(loaded.list.Class_At(1)->name, "First");
    }
}

// 359.99 x 10 = 3599.9 gives 3599; 6553.6 x 10 = 65536 is one past 16 bits; negative values and
// 1e30 are also out of range.
INSTANTIATE_TEST_SUITE_P(Arcs, ModelClassArc,
                         ::testing::Values(ArcCase{"0", true, 0}, ArcCase{"359.99", true, 3599},
                                           ArcCase{"6553.5", true, 65535}, ArcCase{"6553.6", false, 0},
                                           ArcCase{"-0.1", false, 0}, ArcCase{"-300", false, 0},
                                           ArcCase{"1e30", false, 0}));

TEST(ModelClassList, FindsTheLastClassOfAName) {
    Record a, b, c;
    a.Set("Name", "Rock").Set("XFile", "First.x");
    b.Set("Name", "rock").Set("XFile", "Lower.x");
    c.Set("Name", "Rock").Set("XFile", "Second.x");
    Loaded loaded;
    Load(loaded, File_Of({a, b, c}));
    ASSERT_EQ(loaded.list.Count(), 3);
    // Names match with case, and of the two "Rock" records the later one, record 3, is found.
    EXPECT_EQ(loaded.list.Find_Class("Rock")->model_file, "Second.x");
    EXPECT_EQ(loaded.list.Find_Class("rock")->model_file, "Lower.x");
    // No record is named exactly "ROCK", so nothing is found.
    EXPECT_EQ(loaded.list.Find_Class("ROCK"), nullptr);
    EXPECT_EQ(loaded.list.Class_At(0), nullptr);
    EXPECT_EQ(loaded.list.Class_At(4), nullptr);
    EXPECT_EQ(loaded.list.Class_At(3)->record_number, 3);
}

class ModelClassFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process, emptied before each test and removed after it.
        folder = fs::temp_directory_path() / ("orvane_model_classes_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        EXPECT_TRUE(fs_util::Write_File(path, text));
        return path;
    }

    fs::path folder;
    TRecording_Error_Reporter reporter;
    // Built after reporter, so errors reported by the loads in each test collect in
    // reporter.reports.
    TScoped_Error_Reporter scope{reporter};
};

TEST_F(ModelClassFiles, TheSameFileIsReadOnceAndAnotherReplacesIt) {
    Record kite, shrike;
    shrike.Set("Name", "Shrike");
    const fs::path a = Write("A.txt", File_Of({kite}));
    const fs::path b = Write("B.txt", File_Of({shrike, kite}));
    TClass_XFile_List list;
    ASSERT_TRUE(Load_Model_Classes(list, a));
    EXPECT_EQ(list.Loaded_File(), a);
    // A second load of the same name does not read the file again.
    Write("A.txt", File_Of({shrike}));
    ASSERT_TRUE(Load_Model_Classes(list, a));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Class_At(1)->name, "Kite");
    // A different file replaces the list with its own records, Shrike then Kite.
    ASSERT_TRUE(Load_Model_Classes(list, b));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Class_At(1)->name, "Shrike");
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(ModelClassFiles, AFailedLoadIsNeverTakenForTheFileLoadedBefore) {
    Record kite, broken;
    broken.Set("Name", "Broken").Drop("XFile");
    const fs::path good = Write("Good.txt", File_Of({kite}));
    const fs::path bad = Write("Bad.txt", File_Of({broken}));
    TClass_XFile_List list;
    ASSERT_TRUE(Load_Model_Classes(list, good));
    // The bad file fails with one reported error, yet its record stays in the list.
    EXPECT_FALSE(Load_Model_Classes(list, bad));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].header, "XFile Class Data File Errors: ");
    EXPECT_EQ(reporter.reports[0].file_name, bad.string());
    EXPECT_EQ(reporter.reports[0].errors,
              std::vector<std::string>{"Could not find field \"XFile\" in record \"Broken\"."});
    // The classes read stay, but the file is not remembered as loaded.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Class_At(1)->name, "Broken");
    // The empty Loaded_File is what forces the next load of the good file to read it again.
    EXPECT_TRUE(list.Loaded_File().empty());
    // Asking for the good file again reads it again instead of answering from the broken classes.
    ASSERT_TRUE(Load_Model_Classes(list, good));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Class_At(1)->name, "Kite");
    // And the broken file is read (and reported) again each time.
    EXPECT_FALSE(Load_Model_Classes(list, bad));
    EXPECT_FALSE(Load_Model_Classes(list, bad));
    // One report per failed load: the first one and these two.
    EXPECT_EQ(reporter.reports.size(), 3u);
}

TEST_F(ModelClassFiles, AMissingFileFailsWithTheLoadersLine) {
    TClass_XFile_List list;
    EXPECT_FALSE(Load_Model_Classes(list, folder / "Missing.txt"));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(
        reporter.reports[0].errors,
        std::vector<std::string>{"Unable to load data file: \"" + (folder / "Missing.txt").string() + "\"."});
    EXPECT_EQ(list.Count(), 0);
}

TEST(ModelClassRecord, SavesAndReadsBackEveryField) {
    Loaded loaded;
    Load(loaded, File_Of({Record{}}));
    ASSERT_EQ(loaded.list.Count(), 1);
    TClass_XFile original = *loaded.list.Class_At(1);
    // Save floats are 64-bit; colours lose only their unused top byte.
    original.explosion_center_color = 0x00ABCDEF;
    TSave_Writer writer;
    writer.Begin_Write_Stream();
    ASSERT_TRUE(original.Write(writer));
    // The reader gets exactly the bytes the writer produced.
    TSave_Reader reader(writer.Take_Bytes());
    reader.Begin_Read_Stream();
    TClass_XFile copy;
    ASSERT_TRUE(copy.Read(reader)) << reader.Error();
    EXPECT_EQ(copy, original);
    // Read must use up exactly what Write wrote.
    EXPECT_TRUE(reader.At_End());
}

TEST(ModelClassRecord, ACutRecordFailsWithoutInventingPoints) {
    TClass_XFile original;
    original.name = "Station";
    original.firing_points.assign(8, TClass_Firing_Point{1, 2, 3, 0, 3600});
    TSave_Writer writer;
    writer.Begin_Write_Stream();
    ASSERT_TRUE(original.Write(writer));
    std::string bytes = writer.Take_Bytes();
    // Halving the bytes cuts the stream somewhere inside the eight firing points.
    bytes.resize(bytes.size() / 2);
    TSave_Reader reader(bytes);
    reader.Begin_Read_Stream();
    TClass_XFile copy;
    EXPECT_FALSE(copy.Read(reader));
    // Read fails at the cut and leaves fewer than eight points rather than filling in the rest.
    EXPECT_LT(copy.firing_points.size(), 8u);
}

TEST(ModelClassRecord, CopyClassDuplicatesThePoints) {
    TClass_XFile source;
    source.name = "Kite";
    source.firing_points = {TClass_Firing_Point{1, 2, 3, 10, 20}};
    source.lights = {TClass_Light_Point{4, 5, 6}};
    TClass_XFile target;
    target.lights = {TClass_Light_Point{}, TClass_Light_Point{}};
    // target starts with two lights, which Copy_Class must replace with the source's one.
    Copy_Class(target, source);
    EXPECT_EQ(target, source);
    source.firing_points[0].x = 9;
    // Changing the source afterwards leaves target's point at 1, so the points were duplicated,
    // not shared.
    EXPECT_EQ(target.firing_points[0].x, 1);
}
