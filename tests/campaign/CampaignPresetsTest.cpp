// The campaign's preset models: which are turned before they are measured, and their save record.
#include "campaign/Campaign.h"
#include "campaign/Campaign_Presets.h"

#include <gtest/gtest.h>

namespace {

// Records every load; the size is 10 for a turned model and 5 otherwise.
struct Fake_Loader final : IPreset_Model_Loader {
    // Each entry is the file name, with " turned" appended when the turn flag was set, so a test
    // can compare load order and flags as plain strings.
    std::vector<std::string> loads;
    std::unique_ptr<TWDirect3DxFile> Load_Preset_Model(const TClass_XFile&, const std::string& file, bool turn,
                                                       double& size) override {
        loads.push_back(file + (turn ? " turned" : ""));
        // For "missing.x" the loader reports size 99 yet returns no model. The test below expects
        // radius 0 for it, so a preset must not keep the size when its model is null.
        if (file == "missing.x") {
            size = 99;
            return nullptr;
        }
        size = turn ? 10 : 5;
        return std::make_unique<TWDirect3DxFile>(file);
    }
};

// The model file is the name plus ".x", so "Mine" gives "Mine.x". The three rotations are what
// Preset_Needs_Turn inspects.
TClass_XFile Model_Class(std::string name, double rx, double ry, double rz) {
    TClass_XFile c;
    c.name = std::move(name);
    c.model_file = c.name + ".x";
    c.start_rotate_x = rx;
    c.start_rotate_y = ry;
    c.start_rotate_z = rz;
    return c;
}

struct Turn_Case {
    double rx, ry, rz;
    bool turned;
};

class PresetTurn : public ::testing::TestWithParam<Turn_Case> {};

TEST_P(PresetTurn, AnyNonZeroStartingRotationTurnsTheModelBeforeItIsMeasured) {
    const Turn_Case& c = GetParam();
    EXPECT_EQ(Preset_Needs_Turn(Model_Class("m", c.rx, c.ry, c.rz)), c.turned);
}

// The cases are all-zero, then one non-zero axis each, including a negative and a fractional
// value. A check on a single axis, or on positive values only, would fail one of them.
INSTANTIATE_TEST_SUITE_P(Rotations, PresetTurn,
                         ::testing::Values(Turn_Case{0, 0, 0, false}, Turn_Case{25, 0, 0, true},
                                           Turn_Case{0, -25, 0, true}, Turn_Case{0, 0, -0.5, true}));

TEST(CampaignPresets, AreLoadedTheSameWayWhenCreatedAndWhenReadBack) {
    Fake_Loader loader;
    auto presets = std::make_unique<TCampaign_Presets>(&loader);
    presets->Add_Preset(Model_Class("Mine", 0, -25, 0));  // negative only: turned on both paths
    presets->Add_Preset(Model_Class("Pod", 0, 0, 0));
    TClass_XFile lost = Model_Class("Lost", 0, 0, 0);
    lost.model_file = "missing.x";
    presets->Add_Preset(lost);
    // Each model is loaded when its preset is added, in the order added, and the file that fails
    // is still tried.
    EXPECT_EQ(loader.loads, (std::vector<std::string>{"Mine.x turned", "Pod.x", "missing.x"}));
    // Lookup by name ignores case, since "mine" finds "Mine". The turned model has size 10 from
    // the fake loader.
    EXPECT_EQ(presets->Find_Preset("mine").radius, 10);
    EXPECT_EQ(presets->Find_Preset("Pod").radius, 5);
    EXPECT_EQ(presets->Find_Preset("Lost").model, nullptr);
    EXPECT_EQ(presets->Find_Preset("Lost").radius, 0);
    // An unknown name gives an empty entry with a null class rather than a failure.
    EXPECT_EQ(presets->Find_Preset("Nothing").model_class, nullptr);

    TCampaign saved;
    saved.Install_Part(TCampaign_Part_Slot::Preset_Models, std::move(presets));
    TSave_Writer w;
    w.Begin_Write_Stream(4);
    saved.Write(w);
    ASSERT_TRUE(w.Ok());

    Fake_Loader reloader;
    TCampaign loaded;
    auto target = std::make_unique<TCampaign_Presets>(&reloader);
    TCampaign_Presets& read = *target;
    loaded.Install_Part(TCampaign_Part_Slot::Preset_Models, std::move(target));
    TSave_Reader r(w.Take_Bytes());
    r.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(r, "/games")) << r.Error();
    // Reading the record back loads each model again through the new loader, with the same files
    // and turn flags as when the presets were created.
    EXPECT_EQ(reloader.loads, loader.loads);
    ASSERT_EQ(read.Count(), 3);
    // Preset_Class, Model_File, Size and Model count from 1. Index 4, past the three presets,
    // gives null.
    EXPECT_EQ(*read.Preset_Class(1), Model_Class("Mine", 0, -25, 0));
    EXPECT_EQ(read.Model_File(2), "Pod.x");
    EXPECT_EQ(read.Size(1), 10);
    EXPECT_EQ(read.Model(1)->File_Name(), "Mine.x");
    EXPECT_EQ(read.Model(3), nullptr);
    EXPECT_EQ(read.Preset_Class(4), nullptr);
}

TEST(CampaignPresets, AModelFileOutsideTheCampaignFailsTheRead) {
    // These are a climbing relative path, an absolute path and a drive-letter path. Each must be
    // refused during the read before any model is loaded, so the list stays empty.
    for (const char* file : {"../../elsewhere.x", "/abs/model.x", "D:model.x"}) {
        TCampaign_Presets presets;
        TClass_XFile c = Model_Class("Mine", 0, 0, 0);
        c.model_file = file;
        presets.Add_Preset(c);
        TSave_Writer w;
        w.Begin_Write_Stream(4);
        presets.Write(w);
        Fake_Loader loader;
        TCampaign_Presets read(&loader);
        TSave_Reader r(w.Take_Bytes());
        r.Begin_Read_Stream();
        EXPECT_FALSE(read.Read(r)) << file;
        EXPECT_NE(r.Error().find("is refused"), std::string::npos) << r.Error();
        EXPECT_EQ(read.Count(), 0);
        EXPECT_TRUE(loader.loads.empty());
    }
}

// An empty preset list and the empty part for the same slot must give identical bytes, so a record
// written by either reads the same.
TEST(CampaignPresets, AnEmptyListWritesWhatTheEmptyPartWrites) {
    TSave_Writer a, b;
    a.Begin_Write_Stream(1);
    b.Begin_Write_Stream(1);
    TCampaign_Presets().Write(a);
    TEmpty_Campaign_Part(TEmpty_Campaign_Part_Kind::Preset_Models).Write(b);
    EXPECT_EQ(a.Bytes(), b.Bytes());
}

}  // namespace
