// The campaign data file: what it reads, and the exact error line, at the exact line, for each
// fault a campaign author can make.
#include "CampaignTestKit.h"
#include "campaign/Class_Campaign.h"
#include "foundation/ErrorReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

// Formats each entry as "line:text", the form the expected strings in these tests use.
std::vector<std::string> Lines_Of(const TData_File_Error_List& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.Count(); ++i) {
        out.push_back(std::to_string(list.Line(i)) + ":" + list.Text(i));
    }
    return out;
}

// Holds the loaded campaign and the three lists the loader produces, already formatted by
// Lines_Of.
struct Loaded {
    TClass_Campaign campaign;
    std::vector<std::string> errors;        // the game's error lines, "line:text"
    std::vector<std::string> check_errors;  // the data checker's own errors
    std::vector<std::string> warnings;      // the data checker's warnings
};

// Checking is switched on, so the loader fills its check errors and warnings as well as the game's
// error list. The name given to the loader prefixes the campaign's own warnings, as the dropped
// connection test shows.
Loaded Load(const TCampaign_File_Fixture& file) {
    Loaded out;
    TClass_Campaign_Data_File_Loader loader("CampaignData.txt", out.campaign);
    loader.Set_Checking(true);
    loader.Load_Text(file.Text());
    out.errors = Lines_Of(loader.Error_List());
    out.check_errors = Lines_Of(loader.Check_Errors());
    out.warnings = Lines_Of(loader.Warnings());
    return out;
}

// The unchanged fixture must load without a single error, check error or warning.
TEST(CampaignDataFile, ReadsEverySettingRaceAndMap) {
    const TCampaign_File_Fixture file;
    const Loaded l = Load(file);
    ASSERT_TRUE(l.errors.empty()) << l.errors.front();
    EXPECT_TRUE(l.check_errors.empty()) << l.check_errors.front();
    EXPECT_TRUE(l.warnings.empty()) << l.warnings.front();
    const TClass_Campaign& c = l.campaign;
    EXPECT_EQ(c.name, "Test Reach");
    EXPECT_EQ(c.random_comps_carried_file, "Carried.txt");
    EXPECT_EQ(c.preset_models_file, "Presets.txt");
    EXPECT_EQ(c.map_width, 2000);
    EXPECT_EQ(c.map_height, 1500);
    EXPECT_EQ(c.map_square_size, 20);
    EXPECT_DOUBLE_EQ(c.map_scale, 1.5);
    EXPECT_DOUBLE_EQ(c.weapon_scale, 2.0);
    EXPECT_DOUBLE_EQ(c.job_time_scale, 0.5);
    ASSERT_EQ(c.races.size(), 3u);
    EXPECT_EQ(c.races[1].name, "Wardens");
    EXPECT_EQ(c.races[1].allies, "Concord, Wardens");
    // "70,80,90" is packed as red + green * 256 + blue * 65536.
    EXPECT_EQ(c.races[2].random_speech_color, 70u + 80u * 256 + 90u * 65536);
    EXPECT_EQ(c.random_speech_interval_ms, 15000);
    ASSERT_EQ(c.specific_speech.size(), 1u);
    EXPECT_EQ(c.specific_speech[0].file, "PirateSpeech.txt");
    ASSERT_EQ(c.restricted_sites.size(), 1u);
    EXPECT_EQ(c.restricted_sites[0].site_center_id, "naval yard");  // kept lower-cased
    EXPECT_EQ(c.restricted_sites[0].amount, 3);
    // Both offset tables are indexed by target type: ship, base, fighter, satellite, torpedo, then
    // planet. Planets have no keys and torpedoes have no attack key, so those slots stay 0.
    EXPECT_EQ(c.defense_offsets[4], 5);   // torpedo
    EXPECT_EQ(c.defense_offsets[5], 0);   // planets have none
    EXPECT_EQ(c.attack_offsets[3], -4);   // satellite
    EXPECT_EQ(c.attack_offsets[4], 0);    // torpedoes do not attack
    EXPECT_EQ(c.base_ambient_percent, 7);
    EXPECT_EQ(c.ship_ambient_increase_percent, 30);
    EXPECT_EQ(c.starting_map_number, 1);
    ASSERT_EQ(c.Map_Count(), 3);
    EXPECT_EQ(c.maps[0].display_name, "Lantern System");
    ASSERT_EQ(c.maps[0].connections.size(), 2u);
    // connections[1] is Lantern's "Map Conn 2", which keeps its number 2 and leads to map 3,
    // entrance 2.
    EXPECT_EQ(c.maps[0].connections[1].number, 2);
    EXPECT_EQ(c.maps[0].connections[1].destination_map, 3);
    EXPECT_EQ(c.maps[0].connections[1].destination_entrance_id, 2);
    EXPECT_EQ(c.maps[0].connections[1].type_name, "One Way Only");
}

// Clear must reset each changed field and empty the race list, not just leave the defaults of a
// new object.
TEST(CampaignDataFile, DefaultsAreTheValuesAfterClearing) {
    TClass_Campaign c;
    c.name = "x";
    c.map_width = 5;
    c.races.push_back({});
    c.Clear();
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.map_width, 1000);
    EXPECT_EQ(c.map_height, 1000);
    EXPECT_EQ(c.map_square_size, 10);
    EXPECT_DOUBLE_EQ(c.map_scale, 1.0);
    EXPECT_EQ(c.base_ambient_percent, 5);
    EXPECT_EQ(c.ship_ambient_increase_percent, 35);
    EXPECT_TRUE(c.races.empty());
}

// A fault in the file: how the fixture is changed, and the one line expected where.
struct Fault_Case {
    const char* name;
    std::function<void(TCampaign_File_Fixture&)> change;
    // The line a message is anchored to is not always the changed key. A missing Description is
    // reported at "Name", the record's first line. Every map size fault is reported at "Map Size
    // Width", even when the height or square size was the one changed.
    size_t record;    // the record and key whose line the message is about
    const char* key;
    const char* text;
    // Picks which list must hold the one line; the other list must stay empty.
    bool game_error;  // an error the game reports (else one only the data checker reports)
};

// The connection type names are matched case-sensitively, so "one way only" is rejected. The two
// "Starting Map Number" cases show that valid map numbers run from 1 to the map count.
const Fault_Case kFaults[] = {
    {"a required key is missing", [](auto& f) { f.Remove(0, "Description"); }, 0, "Name",
     "Could not find field \"Description\" in record \"Test Reach\".", true},
    {"a map size of 0", [](auto& f) { f.Set(0, "Map Size Width", "0"); }, 0, "Map Size Width",
     "Invalid map size 0 x 1500 with square size 20 in record \"Test Reach\".", true},
    {"a square size of 0 would divide by zero", [](auto& f) { f.Set(0, "Map Square Size", "0"); }, 0,
     "Map Size Width", "Invalid map size 2000 x 1500 with square size 0 in record \"Test Reach\".", true},
    {"a negative height", [](auto& f) { f.Set(0, "Map Size Height", "-5"); }, 0, "Map Size Width",
     "Invalid map size 2000 x -5 with square size 20 in record \"Test Reach\".", true},
    {"a size the collision grid cannot hold",
     [](auto& f) {
         // Width and height of 100000 with square size 20 give 5000 by 5000 squares, a size the
         // map size check rejects.
         f.Set(0, "Map Size Width", "100000");
         f.Set(0, "Map Size Height", "100000");
     },
     0, "Map Size Width", "Invalid map size 100000 x 100000 with square size 20 in record \"Test Reach\".", true},
    {"more races than a save can hold", [](auto& f) { f.Set(0, "Number Of Races", "16381"); }, 0, "Number Of Races",
     "Number Of Races 16381 is more than the 16380 a campaign can hold in record \"Test Reach\".", true},
    {"an unknown connection type", [](auto& f) { f.Set(2, "Map Conn 1 Connection Type", "Two-Way"); }, 2,
     "Map Conn 1 Connection Type", "Unknown value \"Two-Way\" for Map Conn 1 Connection Type in record \"Hush\".",
     true},
    {"a connection type in the wrong letter case",
     [](auto& f) { f.Set(1, "Map Conn 2 Connection Type", "one way only"); }, 1, "Map Conn 2 Connection Type",
     "Unknown value \"one way only\" for Map Conn 2 Connection Type in record \"Lantern\".", true},
    {"a connection to a map that does not exist", [](auto& f) { f.Set(2, "Map Conn 1 Destination Map Number", "9"); },
     2, "Map Conn 1 Entrance ID", "Map Conn 1 of map \"Hush\" leads to map 9, but the campaign has 3 maps", false},
    {"a destination entrance above 50", [](auto& f) { f.Set(3, "Map Conn 1 Dest Entrance ID", "51"); }, 3,
     "Map Conn 1 Entrance ID", "Map Conn 1 of map \"Ember\" names entrance 51; entrance IDs run from 1 to 50", false},
    {"an alliance to an unknown race", [](auto& f) { f.Set(0, "Race 2 Allies List", "Concord, Wardenz"); }, 0,
     "Race 2 Allies List", "Race 2 Allies List names \"Wardenz\", which is no race of the campaign", false},
    {"a starting map beyond the maps", [](auto& f) { f.Set(0, "Starting Map Number", "4"); }, 0,
     "Starting Map Number", "Starting Map Number 4 is no map of the campaign (it has 3 maps)", false},
    {"a starting map of 0", [](auto& f) { f.Set(0, "Starting Map Number", "0"); }, 0, "Starting Map Number",
     "Starting Map Number 0 is no map of the campaign (it has 3 maps)", false},
};

class CampaignDataFileFault : public ::testing::TestWithParam<Fault_Case> {};

TEST_P(CampaignDataFileFault, IsReportedOnceAtItsLine) {
    const Fault_Case& c = GetParam();
    TCampaign_File_Fixture file;
    c.change(file);
    const Loaded l = Load(file);
    // Line_Of is computed on the changed fixture, so a removed key, as in the Description case, is
    // counted correctly.
    const std::string want = std::to_string(file.Line_Of(c.record, c.key)) + ":" + c.text;
    const std::vector<std::string> none;
    // Exactly one line is expected in the chosen list, and nothing at all in the other.
    EXPECT_EQ(c.game_error ? l.errors : l.check_errors, std::vector<std::string>{want}) << c.name;
    EXPECT_EQ(c.game_error ? l.check_errors : l.errors, none) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Faults, CampaignDataFileFault, ::testing::ValuesIn(kFaults));

TEST(CampaignDataFile, ConnectionsThatCannotBeFollowedAreDroppedWithAWarning) {
    TCampaign_File_Fixture file;
    // A dropped connection keeps the numbers of the others: Lantern's second connection survives
    // as number 2, not 1.
    file.Set(1, "Map Conn 1 Destination Map Number", "0");  // dropped: a zero is no connection
    file.Set(2, "Map Conn 1 Destination Map Number", "9");  // dropped: no such map
    file.Set(3, "Map Conn 1 Entrance ID", "60");            // dropped: no such entrance
    const Loaded l = Load(file);
    EXPECT_TRUE(l.errors.empty());
    ASSERT_EQ(l.campaign.maps[0].connections.size(), 1u);
    EXPECT_EQ(l.campaign.maps[0].connections[0].number, 2);  // keeps its own number
    EXPECT_TRUE(l.campaign.maps[1].connections.empty());
    EXPECT_TRUE(l.campaign.maps[2].connections.empty());
    // The game logs each drop with the file and line.
    ASSERT_EQ(l.campaign.warnings.size(), 3u);
    // The warning for Hush is anchored at its connection's "Entrance ID" line and prefixed with
    // the file name given to the loader.
    EXPECT_EQ(l.campaign.warnings[1],
              "CampaignData.txt:" + std::to_string(file.Line_Of(2, "Map Conn 1 Entrance ID")) +
                  ": Map Conn 1 of map \"Hush\" leads to map 9, but the campaign has 3 maps; the connection is "
                  "dropped");
}

// The races 4 through 21 keys are appended to the end of the settings record, so every map line
// moves down. Line_Of is called only after all the changes for that reason.
TEST(CampaignDataFile, WarnsOfRacesBeyondTheAllianceTableEmptyRaceNamesAndMapIdsOutOfPlace) {
    TCampaign_File_Fixture file;
    file.Set(0, "Number Of Races", "21");
    for (int r = 4; r <= 21; ++r) {
        const std::string key = "Race " + std::to_string(r);
        file.Set(0, key + " Name", r == 5 ? "" : "Race" + std::to_string(r));
        file.Set(0, key + " Ship Names Filename", "n.txt");
        file.Set(0, key + " Allies List", "");
        file.Set(0, key + " Random Speech Filename", "s.txt");
        file.Set(0, key + " Random Speech Color", "1,1,1");
    }
    file.Set(2, "Map ID", "7");
    const Loaded l = Load(file);
    EXPECT_TRUE(l.errors.empty()) << l.errors.front();
    // Races beyond 20 and the nameless race 5 only give warnings; all 21 races are still read.
    EXPECT_EQ(l.campaign.races.size(), 21u);  // every race keeps its lists
    const std::vector<std::string> want = {
        std::to_string(file.Line_Of(0, "Number Of Races")) +
            ":the campaign has 21 races; races above 20 are allied with nothing, not even themselves",
        std::to_string(file.Line_Of(0, "Race 5 Name")) +
            ":Race 5 has no name, so no allies text can name it",
        std::to_string(file.Line_Of(2, "Map ID")) +
            ":map \"Hush\" has Map ID 7 but is map number 2 (maps are numbered by their place in the file)",
    };
    // The warnings must come out in this order: race count, race name, then map.
    EXPECT_EQ(l.warnings, want);
    EXPECT_EQ(l.campaign.warnings.size(), 3u);
}

// A per-process folder keeps parallel test runs from writing the same file.
TEST(CampaignDataFile, LoadShowsTheReportUnderItsHeaderAndFails) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("campaign_class_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "CampaignData.txt";
    TCampaign_File_Fixture file;
    file.Set(0, "Map Square Size", "0");
    std::ofstream(path) << file.Text();

    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    TClass_Campaign campaign;
    // The leftover name is there to show that a failed load does not keep the earlier contents.
    campaign.name = "left over";
    EXPECT_FALSE(Load_Campaign_Class(campaign, path));
    ASSERT_EQ(reporter.reports.size(), 1u);
    // The errors in this report carry no line prefix, unlike the loader's own list.
    EXPECT_EQ(reporter.reports[0].header, "Map Class Data File Errors: ");
    EXPECT_EQ(reporter.reports[0].file_name, path.string());
    EXPECT_EQ(reporter.reports[0].errors,
              std::vector<std::string>{"Invalid map size 2000 x 1500 with square size 0 in record \"Test Reach\"."});

    std::ofstream(path) << TCampaign_File_Fixture().Text();
    EXPECT_TRUE(Load_Campaign_Class(campaign, path));
    EXPECT_EQ(campaign.Map_Count(), 3);
    // A successful load adds no report, so the count stays at 1.
    EXPECT_EQ(reporter.reports.size(), 1u);

    EXPECT_FALSE(Load_Campaign_Class(campaign, folder / "missing.txt"));
    // A missing file still clears the campaign, so the clear happens before the file is read.
    EXPECT_EQ(campaign.Map_Count(), 0);  // cleared first
    std::filesystem::remove_all(folder);
}

TEST(MapSize, ValidWhenTheSquareIsAtLeastOneAndTheGridCanHoldIt) {
    EXPECT_TRUE(Map_Size_Is_Valid(1000, 1000, 10));
    EXPECT_TRUE(Map_Size_Is_Valid(1, 1, 1));
    EXPECT_FALSE(Map_Size_Is_Valid(1000, 1000, 0));
    EXPECT_FALSE(Map_Size_Is_Valid(1000, 1000, -3));
    EXPECT_FALSE(Map_Size_Is_Valid(0, 1000, 10));
    EXPECT_FALSE(Map_Size_Is_Valid(1000, -1, 10));
    // Sides of INT_MAX are positive, yet they are rejected because the collision grid cannot hold
    // them.
    EXPECT_FALSE(Map_Size_Is_Valid(2147483647, 2147483647, 10));
}

}  // namespace
