// The live campaign's save record: a round trip keeps everything, the bytes follow the documented
// order (checked against a record written by hand, field by field), and damaged or crafted records
// fail the load instead of reaching past a list or outside the campaign folder.
#include "CampaignTestKit.h"
#include "campaign/Campaign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A campaign record written field by field in the documented order; the defaults are those of an
// empty campaign. Tests change a field to make a record the game would never write.
struct Hand_Record {
    // Thirty campaign file names, empty by default. The damage cases put refused paths at indexes
    // 6, 10 and 29.
    std::vector<std::string> names = std::vector<std::string>(30);
    // 1000 by 1000 with square size 10 gives 100 columns and 100 rows, the values an empty
    // campaign writes.
    int32_t width = 1000, height = 1000, square = 10, columns = 100, rows = 100;
    TString_List race_names, ship_names, allies, speech_files;
    std::vector<uint32_t> colours;
    TString_List speech_ids, speech_file_list;
    // This is the 20 by 20 alliance table, written row by row. With no races, every cell of an
    // empty campaign is false.
    std::array<std::array<bool, 20>, 20> alliances{};
    TString_List centres, restrictions;
    std::vector<int32_t> amounts;
    // Offsets for target types 1 to 19 are held from index 0, so type 1 is index 0 and type 19 is
    // index 18.
    std::array<int32_t, 19> defense{}, attack{};
    TString_List pending_maps, locations, groups, specifics, protects;
    std::vector<uint8_t> kinds;
    // Each entry becomes one scheduled appearance of that kind, and the rest of its fields are
    // written with fixed values.
    std::vector<uint16_t> appearance_kinds;
    TString_List texts, sites, conditions_a, conditions_b;
    // This is written as the mission count, and any non-zero value makes the read fail.
    uint16_t missions = 0;
    std::string title_music;
};

// Writes the layout independently of TCampaign::Write. Comparing the two byte strings catches a
// reordered, missing or extra field on the writing side.
void Write_By_Hand(TSave_Writer& w, const Hand_Record& h) {
    for (const std::string& name : h.names) {
        w.Write_String(name);
    }
    for (int32_t v : {h.width, h.height, h.square, h.columns, h.rows}) {
        w.Write_Integer(v);
    }
    // Three floats of 1.0, which match what an empty campaign writes at this point.
    w.Write_Float(1.0);
    w.Write_Float(1.0);
    w.Write_Float(1.0);
    w.Write_String("");  // starting player race
    w.Write_String_List(h.race_names);
    w.Write_String_List(h.ship_names);
    w.Write_String_List(h.allies);
    w.Write_String_List(h.speech_files);
    // Write_DWord_List takes a TDWordList, so the plain vector is copied into one. The amounts and
    // kinds below follow the same pattern.
    TDWordList colours;
    for (uint32_t c : h.colours) {
        colours.Add(c);
    }
    w.Write_DWord_List(colours);
    w.Write_Integer(0);  // speech interval
    w.Write_String_List(h.speech_ids);
    w.Write_String_List(h.speech_file_list);
    // Cell [i][j] is row i, column j. Setting [0][1] means race 1 counts race 2 as an ally, as the
    // alliance test below shows.
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            w.Write_Boolean(h.alliances[static_cast<size_t>(i)][static_cast<size_t>(j)]);
        }
    }
    w.Write_String_List(h.centres);
    w.Write_String_List(h.restrictions);
    TLongintList amounts;
    for (int32_t a : h.amounts) {
        amounts.Add(a);
    }
    w.Write_Integer_List(amounts);
    for (int32_t v : h.defense) {
        w.Write_Integer(v);
    }
    for (int32_t v : h.attack) {
        w.Write_Integer(v);
    }
    // Each place is a word, two strings and three floats. This matches a place's map number, name,
    // display name and three coordinates.
    for (int place = 0; place < 2; ++place) {  // starting, then current
        w.Write_Word(0);
        w.Write_String("");
        w.Write_String("");
        w.Write_Float(0);
        w.Write_Float(0);
        w.Write_Float(0);
    }
    w.Write_Word(0);     // maps
    w.Write_String("");  // game folder
    w.Write_Word(h.missions);
    w.Write_Integer(1000);  // missions: count, counter
    w.Write_Word(0);
    w.Write_Word(0);
    w.Write_Word(0);
    w.Write_Integer(1000);
    w.Write_Integer(1000);  // events: count, pending, doomed, two counters
    w.Write_Word(0);
    w.Write_Word(0);  // quadrant map: systems, legend
    w.Write_Word(0);  // preset models
    for (int i = 0; i < 8; ++i) {
        w.Write_Word(0);  // speech: eight lists
    }
    w.Write_String_List(h.pending_maps);
    TbyteList kinds;
    for (uint8_t k : h.kinds) {
        kinds.Add(k);
    }
    w.Write_Byte_List(kinds);
    w.Write_String_List(h.locations);
    w.Write_String_List(h.groups);
    w.Write_String_List(h.specifics);
    w.Write_String_List(h.protects);
    // The count is written as a word, then each appearance field by field with its kind first, so
    // a test can vary only the kind.
    w.Write_Word(static_cast<uint16_t>(h.appearance_kinds.size()));
    for (uint16_t kind : h.appearance_kinds) {
        w.Write_Word(kind);
        w.Write_String("Hush");
        w.Write_Byte(1);
        w.Write_String("");
        // Event number 5, which the appearance-kind test expects to read back.
        w.Write_Integer(5);
        for (int i = 0; i < 6; ++i) {
            w.Write_String("");
        }
        for (int i = 0; i < 4; ++i) {
            w.Write_Integer(0);
        }
    }
    w.Write_String_List(h.texts);
    w.Write_String_List(h.sites);
    w.Write_String_List(h.conditions_a);
    w.Write_String_List(h.conditions_b);
    w.Write_Integer(0);
    w.Write_Integer(0);  // counters
    w.Write_Word(0);     // specific jobs
    w.Write_String(h.title_music);
    w.Write_String("");
    w.Write_Word(0);
    w.Write_Word(35);  // lighting
}

// Starts the stream exactly as Bytes_By_Hand does, so the two outputs compare byte for byte. A
// failed write fails the test but still returns the bytes.
std::string Bytes_Of(const TCampaign& c) {
    TSave_Writer w;
    w.Begin_Write_Stream(3);
    c.Write(w);
    EXPECT_TRUE(w.Ok()) << w.Error();
    return w.Take_Bytes();
}

std::string Bytes_By_Hand(const Hand_Record& h) {
    TSave_Writer w;
    w.Begin_Write_Stream(3);
    Write_By_Hand(w, h);
    EXPECT_TRUE(w.Ok()) << w.Error();
    return w.Take_Bytes();
}

// Reads bytes into a fresh campaign; the reader's error (empty when the load worked).
std::string Read_Into(TCampaign& c, std::string bytes, const std::filesystem::path& folder = "/games/now") {
    TSave_Reader r(std::move(bytes), "campaign.dat");
    r.Begin_Read_Stream();
    // Checks the return value against the reader's state, so a Read that fails without setting the
    // reader error, or the reverse, is caught.
    const bool ok = c.Read(r, folder);
    EXPECT_EQ(ok, r.Ok());
    if (ok) {
        // A successful read must use every byte. Leftover bytes would mean the reader and writer
        // disagree on the layout.
        EXPECT_TRUE(r.At_End());
    }
    return r.Error();
}

TEST(CampaignRecord, AnEmptyCampaignWritesTheDocumentedFieldsInOrder) {
    TCampaign c;
    EXPECT_EQ(Bytes_Of(c), Bytes_By_Hand(Hand_Record{}));
}

TEST(CampaignRecord, AlliancesAreWrittenRowByRowAndOffsetsDefenceFirst) {
    TCampaign c;
    // The fields follow the hand record's race lists: name, ship names file, allies, speech file
    // and colour. Concord names Veyr as its ally.
    c.Set_Races({TClass_Campaign_Race{"Concord", "", "Veyr", "", 0}, TClass_Campaign_Race{"Veyr", "", "", "", 0}});
    // Offsets are set by type number. Defence type 1 lands at defense[0], type 19 at defense[18],
    // and attack type 2 at attack[1].
    c.Set_Defense_Offset(1, 11);
    c.Set_Defense_Offset(19, 19);
    c.Set_Attack_Offset(2, -2);
    Hand_Record h;
    h.race_names = {"Concord", "Veyr"};
    h.ship_names = {"", ""};
    h.allies = {"Veyr", ""};
    h.speech_files = {"", ""};
    h.colours = {0, 0};
    // Every race is allied with itself, so the diagonal cell of each of the two races is set.
    h.alliances[0][0] = h.alliances[1][1] = true;
    h.alliances[0][1] = true;  // row 1 (Concord) column 2 (Veyr)
    h.defense[0] = 11;
    h.defense[18] = 19;
    h.attack[1] = -2;
    EXPECT_EQ(Bytes_Of(c), Bytes_By_Hand(h));
}

// Fills every part of a campaign the record holds.
void Fill(TCampaign& c) {
    std::vector<std::string> errors;
    // The definition comes from the fixture text, built in a lambda so each Fill gets a fresh one.
    ASSERT_TRUE(c.Create_From_Definition([] {
        TClass_Campaign d;
        TClass_Campaign_Data_File_Loader loader("CampaignData.txt", d);
        loader.Load_Text(TCampaign_File_Fixture().Text());
        return d;
    }(), errors));
    c.Set_Race_Allies("Veyr", "Concord");  // changed since the file: the table is saved as it is
    c.Set_Random_Speech_Interval_Ms(777);
    c.settings.base_ambient_percent = 12;
    c.settings.map_scale = 0.1;  // not exact in binary: the stream keeps every bit
    // Fields the definition leaves unset get distinctive values here, so the round trip shows each
    // one survives.
    TCampaign_Map& hush = *c.Map(2);
    hush.physical_type = "Nebular";
    hush.star_ambient_color = 0x102030;
    hush.star_diffuse_color = 0xFFFFFF;
    hush.skybox_back = "Images/Sky/back.png";
    hush.portrait = "Images\\Hush.bmp";
    // Fractional and negative coordinates check that float components come back unchanged.
    hush.connections[0].entrance = TVector{1.5f, -2.25f, 3};
    hush.connections[0].destination_entrance = TVector{400, 500, -6};
    hush.connections[0].used = true;
    c.Register_Planet(2, {3, 6, "Cinder", "cinder_1", {1, 2, 3}, 40.5f});
    c.Register_Site(2, {4, 2, "Dock", "dock_1", {5, 6, 7}, 12, "Industrial", "Drydock"});
    c.Set_Starting_Place({1, "Lantern", "Lantern System", 100.5, 200, -3});
    c.Set_Current_Location(2, "Hush", "Hush System", 7, 8, 9);
    c.Set_Game_Folder("/old/place");
    c.Add_Pending_Placement({"Hush", 3, "2", "raiders", "The Knot", "Depot"});
    TEnemy_Specific_Appearance a{2,  "Hush",   4,        "Beacon", 42,     "Raider", "Knot 1", "Vask", "raiders",
                                 "Patrol", "anywhere", 5,        0,        -7,       99};
    c.Add_Appearance(a);
    // The current location was set to Hush, the map this appearance names, before advancing. That
    // is why its elapsed count reaches 3, as the round trip expects.
    c.Advance_Appearances(3);
    c.Add_Site_Text({"Welcome", "Drydock", "Captain", ""});
    // The first counter is advanced once and the second twice, so after loading they hand out 2
    // and 3.
    c.Next_Number_1();
    c.Next_Number_2();
    c.Next_Number_2();
    c.settings.title_music_file = "Music/Title.ogg";
}

TEST(CampaignRecord, ARoundTripKeepsEverything) {
    TCampaign saved;
    Fill(saved);
    const std::string bytes = Bytes_Of(saved);
    TCampaign loaded;
    // The read folder differs from the saved "/old/place", and the loaded campaign must take the
    // read folder.
    ASSERT_EQ(Read_Into(loaded, bytes, "/games/slot01"), "");
    EXPECT_EQ(loaded.settings, saved.settings);
    EXPECT_EQ(loaded.Starting_Player_Race(), "Concord");
    EXPECT_EQ(loaded.Random_Speech_Interval_Ms(), 777);
    ASSERT_EQ(loaded.Race_Count(), 3);
    EXPECT_EQ(loaded.Races()[2].random_speech_color, saved.Races()[2].random_speech_color);
    // Indexes 0 and 21 lie outside the table, so the loop also checks that out-of-range pairs
    // agree on both sides.
    for (int a = 0; a <= 21; ++a) {
        for (int b = 0; b <= 21; ++b) {
            EXPECT_EQ(loaded.Are_Allied(a, b), saved.Are_Allied(a, b)) << a << "," << b;
        }
    }
    // Race 3 is allied with race 1 only because Fill changed the allies after creation. This shows
    // the changed table is what gets saved and restored.
    EXPECT_TRUE(loaded.Are_Allied(3, 1));
    EXPECT_EQ(loaded.Specific_Speech().size(), 1u);
    EXPECT_EQ(loaded.Restricted_Sites()[0].site_center_id, "naval yard");
    EXPECT_EQ(loaded.Restricted_Sites()[0].amount, 3);
    for (int t = 1; t <= 19; ++t) {
        EXPECT_EQ(loaded.Defense_Offset(t), saved.Defense_Offset(t));
        EXPECT_EQ(loaded.Attack_Offset(t), saved.Attack_Offset(t));
    }
    EXPECT_EQ(loaded.Starting_Place(), saved.Starting_Place());
    EXPECT_EQ(loaded.Current_Place(), saved.Current_Place());
    ASSERT_EQ(loaded.Map_Count(), 3);
    for (int m = 1; m <= 3; ++m) {
        const TCampaign_Map& x = *loaded.Map(m);
        const TCampaign_Map& y = *saved.Map(m);
        EXPECT_EQ(x.number, y.number);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.display_name, y.display_name);
        EXPECT_EQ(x.system_type, y.system_type);
        EXPECT_EQ(x.enemy_appearance_group, y.enemy_appearance_group);
        EXPECT_EQ(x.music_file, y.music_file);
        EXPECT_EQ(x.physical_type, y.physical_type);
        EXPECT_EQ(x.star_ambient_color, y.star_ambient_color);
        EXPECT_EQ(x.star_diffuse_color, y.star_diffuse_color);
        EXPECT_EQ(x.portrait, y.portrait);
        EXPECT_EQ(x.skybox_back, y.skybox_back);
        EXPECT_EQ(x.connections, y.connections);
        EXPECT_EQ(x.sites, y.sites);
        EXPECT_EQ(x.planets, y.planets);
    }
    // The game folder is where the game was loaded from, not where it was saved.
    EXPECT_EQ(loaded.Game_Folder(), std::filesystem::path("/games/slot01"));
    EXPECT_EQ(loaded.Pending_Placements(), saved.Pending_Placements());
    ASSERT_EQ(loaded.Appearance_Count(), 1);
    EXPECT_EQ(*loaded.Appearance(1), *saved.Appearance(1));
    EXPECT_EQ(loaded.Appearance(1)->elapsed, 3);
    EXPECT_EQ(loaded.Site_Texts(), saved.Site_Texts());
    EXPECT_TRUE(loaded.Load_Warnings().empty());
    // Written again, the loaded campaign gives the same bytes but for the folder.
    loaded.Set_Game_Folder("/old/place");
    EXPECT_EQ(Bytes_Of(loaded), bytes);
    // The counters carry on from their saved values rather than restarting.
    EXPECT_EQ(loaded.Next_Number_1(), 2);
    EXPECT_EQ(loaded.Next_Number_2(), 3);
}

// A record the game would never write, and the reason its load fails.
struct Damage_Case {
    const char* name;
    std::function<void(Hand_Record&)> damage;
    const char* reason;  // found in the reader's error
};

// Each case changes the default hand record just enough to break one rule, and the reason text
// must appear in the reader's error.
const Damage_Case kDamage[] = {
    {"a race list shorter than the others",
     [](Hand_Record& h) {
         h.race_names = {"A", "B"};
         h.ship_names = {"", ""};
         // Allies has one entry while the other race lists have two.
         h.allies = {""};
         h.speech_files = {"", ""};
         h.colours = {0, 0};
     },
     "the race lists have different lengths"},
    {"one colour too many",
     [](Hand_Record& h) {
         h.race_names = {"A"};
         h.ship_names = {""};
         h.allies = {""};
         h.speech_files = {""};
         // The colour list is checked together with the string lists, so two colours for one race
         // fail the same way.
         h.colours = {0, 0};
     },
     "the race lists have different lengths"},
    {"specific speech without its file", [](Hand_Record& h) { h.speech_ids = {"Pirates"}; },
     "the specific speech lists have different lengths"},
    {"a restricted site without an amount",
     [](Hand_Record& h) {
         h.centres = {"x"};
         h.restrictions = {"Rank"};
     },
     "the restricted site lists have different lengths"},
    {"a pending placement without its kind",
     [](Hand_Record& h) {
         h.pending_maps = {"Hush"};
         // The kinds list stays empty while the five string lists each have one entry.
         h.locations = h.groups = h.specifics = h.protects = {""};
     },
     "the pending placement lists have different lengths"},
    {"a site text without its conditions",
     [](Hand_Record& h) {
         h.texts = {"Hello"};
         // Both condition lists stay empty while text and site have one entry each.
         h.sites = {"Dock"};
     },
     "the site text lists have different lengths"},
    {"a square size of 0", [](Hand_Record& h) { h.square = 0; }, "Invalid map size 1000 x 1000 with square size 0"},
    {"a negative width", [](Hand_Record& h) { h.width = -1000; }, "Invalid map size -1000 x 1000 with square size 10"},
    {"a size the grid cannot hold", [](Hand_Record& h) { h.width = h.height = 2000000000; },
     "Invalid map size 2000000000 x 2000000000"},
    {"a file name that climbs out of the campaign folder", [](Hand_Record& h) { h.names[10] = "../../secret.txt"; },
     "the campaign file name \"../../secret.txt\" is refused"},
    {"an absolute file name", [](Hand_Record& h) { h.names[29] = "/etc/passwd"; },
     "the campaign file name \"/etc/passwd\" is refused"},
    {"a drive letter", [](Hand_Record& h) { h.names[6] = "C:stats.txt"; },
     "the campaign file name \"C:stats.txt\" is refused"},
    {"music from outside the campaign folder", [](Hand_Record& h) { h.title_music = "..\\..\\x.ogg"; },
     "the title music file \"..\\..\\x.ogg\" is refused"},
    {"a speech file from outside",
     [](Hand_Record& h) {
         h.race_names = {"A"};
         h.ship_names = {""};
         h.allies = {""};
         // The name and colour are valid, so only the absolute speech path fails, and the error
         // quotes both the race and the file.
         h.speech_files = {"/tmp/x"};
         h.colours = {0};
     },
     "the speech file of race \"A\" \"/tmp/x\" is refused"},
    {"missions the game cannot keep yet", [](Hand_Record& h) { h.missions = 1; },
     "the campaign's missions hold content this game cannot keep"},
};

class CampaignRecordDamage : public ::testing::TestWithParam<Damage_Case> {};

TEST_P(CampaignRecordDamage, FailsTheLoadAndLeavesTheCampaignEmpty) {
    const Damage_Case& c = GetParam();
    Hand_Record h;
    c.damage(h);
    TCampaign campaign;
    // The campaign is filled first so the test shows that a failed load clears earlier content
    // instead of leaving it.
    Fill(campaign);
    const std::string error = Read_Into(campaign, Bytes_By_Hand(h));
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(campaign.Map_Count(), 0) << c.name;
    EXPECT_EQ(campaign.Race_Count(), 0) << c.name;
    EXPECT_EQ(campaign.settings.name, "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Damage, CampaignRecordDamage, ::testing::ValuesIn(kDamage));

TEST(CampaignRecord, AnAppearanceKindOutsideOneToFourIsReadAsNothingAndLogged) {
    Hand_Record h;
    // Kind 4 is in range. 256, 0 and 5 are outside 1 to 4, so each is read as 0 with a warning
    // rather than failing the load.
    h.appearance_kinds = {4, 256, 0, 5};
    TCampaign c;
    ASSERT_EQ(Read_Into(c, Bytes_By_Hand(h)), "");
    ASSERT_EQ(c.Appearance_Count(), 4);
    EXPECT_EQ(c.Appearance(1)->kind, 4);
    EXPECT_EQ(c.Appearance(2)->kind, 0);  // not 256 & 255
    EXPECT_EQ(c.Appearance(3)->kind, 0);
    EXPECT_EQ(c.Appearance(4)->kind, 0);
    // The rest of an appearance with a bad kind is still read, so its event number comes through.
    EXPECT_EQ(c.Appearance(2)->event_number, 5);
    const std::vector<std::string> want = {
        "a scheduled appearance has kind 256 (kinds are 1 to 4); it will bring nothing",
        "a scheduled appearance has kind 0 (kinds are 1 to 4); it will bring nothing",
        "a scheduled appearance has kind 5 (kinds are 1 to 4); it will bring nothing",
    };
    // Warnings come in read order, and only for out-of-range kinds, so kind 4 adds none.
    EXPECT_EQ(c.Load_Warnings(), want);
}

TEST(CampaignRecord, ARecordCutShortFailsAtEveryLength) {
    TCampaign saved;
    Fill(saved);
    const std::string bytes = Bytes_Of(saved);
    // Every cut, each few bytes: the load fails, nothing is left half read.
    for (size_t length = 0; length < bytes.size(); length += 7) {
        TCampaign c;
        // Every prefix shorter than the full record must fail. A step of 7 keeps the loop short
        // while still cutting at many different positions.
        EXPECT_NE(Read_Into(c, bytes.substr(0, length)), "") << length;
        EXPECT_EQ(c.Map_Count(), 0) << length;
    }
}

TEST(CampaignRecord, AnInstalledPartIsWrittenAndReadInItsPlace) {
    // A part of a later subsystem: one integer of its own.
    struct Counter_Part final : ICampaign_Part {
        int32_t value = 0;
        void Write(TSave_Writer& w) const override { w.Write_Integer(value); }
        bool Read(TSave_Reader& r) override {
            // The value read is trusted only when the reader reports no error afterwards.
            value = r.Read_Integer();
            return r.Ok();
        }
        void Clear() override { value = 0; }
    };
    TCampaign saved;
    auto part = std::make_unique<Counter_Part>();
    part->value = 31337;
    // The Quadrant_Map slot accepts the part, but Install_Part returns false for the Specific_Jobs
    // slot.
    ASSERT_TRUE(saved.Install_Part(TCampaign_Part_Slot::Quadrant_Map, std::move(part)));
    EXPECT_FALSE(saved.Install_Part(TCampaign_Part_Slot::Specific_Jobs, std::make_unique<Counter_Part>()));

    TCampaign loaded;
    // The reading campaign needs the same kind of part in the same slot, or the part's bytes reach
    // a part that does not expect them.
    loaded.Install_Part(TCampaign_Part_Slot::Quadrant_Map, std::make_unique<Counter_Part>());
    ASSERT_EQ(Read_Into(loaded, Bytes_Of(saved)), "");
    EXPECT_EQ(static_cast<const Counter_Part&>(loaded.Part(TCampaign_Part_Slot::Quadrant_Map)).value, 31337);
    // Without the part, the record is not the empty one: the empty part refuses it.
    TCampaign plain;
    EXPECT_NE(Read_Into(plain, Bytes_Of(saved)), "");
}

TEST(CampaignRecord, APartThatRefusesItsRecordFailsTheLoad) {
    struct Refusing_Part final : ICampaign_Part {
        void Write(TSave_Writer& w) const override { w.Write_Word(0); }
        bool Read(TSave_Reader& r) override {
            (void)r.Read_Word();
            return false;  // says no, but leaves the reader fine
        }
        void Clear() override {}
    };
    TCampaign saved;
    Fill(saved);
    TCampaign loaded;
    loaded.Install_Part(TCampaign_Part_Slot::Specific_Jobs, nullptr);
    loaded.Install_Part(TCampaign_Part_Slot::Preset_Models, std::make_unique<Refusing_Part>());
    // The load fails with a campaign-level message even though the reader itself has no fault, and
    // nothing read before the part is kept.
    EXPECT_NE(Read_Into(loaded, Bytes_Of(saved)).find("a part of the campaign could not be read"), std::string::npos);
    EXPECT_EQ(loaded.Map_Count(), 0);
}

TEST(CampaignFile, SavesAndLoadsThroughTheGameFolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("campaign_file_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    TCampaign saved;
    Fill(saved);
    std::string error;
    // Saved under kCampaign_File_Name but loaded by the literal "campaign.dat", so this passes
    // only if the two name the same file.
    ASSERT_TRUE(Save_Campaign_File(saved, folder, kCampaign_File_Name, &error)) << error;

    TCampaign loaded;
    ASSERT_TRUE(Load_Campaign_File(loaded, folder, "campaign.dat", &error)) << error;
    EXPECT_EQ(loaded.settings, saved.settings);
    EXPECT_EQ(loaded.Game_Folder(), folder);

    // A damaged file: one list of the record made shorter than its partners.
    Hand_Record h;
    h.texts = {"orphan"};
    TSave_Writer w;
    w.Begin_Write_Stream(2);
    // Unlike the in-memory records above, the file form carries Write_Version before the record.
    w.Write_Version();
    Write_By_Hand(w, h);
    ASSERT_TRUE(w.Save_To_File(folder / "campaign.dat"));
    std::string reason;
    // The public error is a generic message with the path, and the detailed cause goes only to the
    // optional reason argument.
    EXPECT_FALSE(Load_Campaign_File(loaded, folder, "campaign.dat", &error, &reason));
    EXPECT_EQ(error, "Unable to load campaign file \"" + (folder / "campaign.dat").string() + "\".");
    EXPECT_NE(reason.find("the site text lists have different lengths"), std::string::npos) << reason;
    EXPECT_EQ(loaded.Map_Count(), 0);

    // A missing file gives the same generic message.
    EXPECT_FALSE(Load_Campaign_File(loaded, folder, "missing.dat", &error));
    EXPECT_EQ(error, "Unable to load campaign file \"" + (folder / "missing.dat").string() + "\".");
    std::ofstream(folder / "plain") << "a file, not a folder";
    // A plain file in place of the folder makes the save fail, and the message names the path it
    // tried.
    EXPECT_FALSE(Save_Campaign_File(saved, folder / "plain", "campaign.dat", &error));
    EXPECT_EQ(error, "Unable to save campaign file \"" + (folder / "plain" / "campaign.dat").string() + "\".");
    std::filesystem::remove_all(folder);
}

}  // namespace
