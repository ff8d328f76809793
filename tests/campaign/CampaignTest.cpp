// The live campaign: building it from the definition, races and alliances, maps, places,
// scheduled appearances, placements, site texts and offsets, and the rules and maps the ships and
// the game screen read it through.
#include "CampaignTestKit.h"
#include "campaign/Campaign.h"
#include "campaign/Campaign_Maps.h"
#include "campaign/Campaign_Rules.h"

#include <gtest/gtest.h>

namespace {

// Loads the fixture text with the campaign data file loader. A loader error fails the test, but
// the definition is still returned.
TClass_Campaign Definition(const TCampaign_File_Fixture& file = {}) {
    TClass_Campaign d;
    TClass_Campaign_Data_File_Loader loader("CampaignData.txt", d);
    loader.Load_Text(file.Text());
    EXPECT_TRUE(loader.Errors().empty());
    return d;
}

// Only the name and allies are set. Allies is free text that other race names are searched for.
TClass_Campaign_Race Race(std::string name, std::string allies = {}) {
    TClass_Campaign_Race r;
    r.name = std::move(name);
    r.allies = std::move(allies);
    return r;
}

TEST(Campaign, StartsEmptyWithTheDocumentedDefaults) {
    const TCampaign c;
    EXPECT_EQ(c.settings.system_width, 1000);
    EXPECT_EQ(c.settings.system_height, 1000);
    EXPECT_EQ(c.settings.square_size, 10);
    // Columns and rows are width and height divided by square size: 1000 / 10 gives 100.
    EXPECT_EQ(c.Grid_Columns(), 100);
    EXPECT_EQ(c.Grid_Rows(), 100);
    EXPECT_DOUBLE_EQ(c.settings.weapon_scale, 1.0);
    EXPECT_EQ(c.settings.base_ambient_percent, 0);
    EXPECT_EQ(c.settings.ship_ambient_increase_percent, 35);
    EXPECT_EQ(c.Map_Count(), 0);
    EXPECT_EQ(c.Race_Count(), 0);
}

TEST(Campaign, IsBuiltFromTheDefinition) {
    TCampaign c;
    std::vector<std::string> errors;
    TCampaign_File_Fixture file;
    // This changes the first connection of map 3, and the live connection then has type 2, as
    // checked below.
    file.Set(3, "Map Conn 1 Connection Type", "Two Way - Destination Initiated");
    ASSERT_TRUE(c.Create_From_Definition(Definition(file), errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(c.settings.name, "Test Reach");
    EXPECT_EQ(c.settings.components_file, "ComponentClasses.txt");
    EXPECT_EQ(c.Grid_Columns(), 100);  // 2000 / 20
    EXPECT_EQ(c.Grid_Rows(), 75);      // 1500 / 20
    EXPECT_DOUBLE_EQ(c.settings.map_scale, 1.5);
    // The file's lighting values do not reach the live campaign.
    EXPECT_EQ(c.settings.base_ambient_percent, 0);
    EXPECT_EQ(c.settings.ship_ambient_increase_percent, 35);
    EXPECT_EQ(c.Starting_Player_Race(), "Concord");
    EXPECT_EQ(c.Race_Count(), 3);
    EXPECT_EQ(c.Defense_Offset(5), 5);
    EXPECT_EQ(c.Attack_Offset(1), -1);
    ASSERT_EQ(c.Map_Count(), 3);
    const TCampaign_Map& lantern = *c.Map(1);
    EXPECT_EQ(lantern.number, 1);
    EXPECT_EQ(lantern.enemy_appearance_group, "Lantern Patrols");
    EXPECT_EQ(lantern.music_file, "Lantern.ogg");
    ASSERT_EQ(lantern.connections.size(), 2u);
    EXPECT_EQ(lantern.connections[1].number, 2);
    EXPECT_EQ(lantern.connections[1].destination_map, 3);
    EXPECT_EQ(lantern.connections[1].type, 4);  // One Way Only
    EXPECT_FALSE(lantern.connections[1].used);
    EXPECT_EQ(c.Map(3)->connections[0].type, 2);
    EXPECT_TRUE(c.Are_Allied(1, 2));
}

TEST(Campaign, RefusesADefinitionWhoseSizeCannotBeBuilt) {
    TClass_Campaign d = Definition();
    // A square size of 0 is refused with an error naming the campaign. The live campaign keeps its
    // defaults: square size 10 and no maps.
    d.map_square_size = 0;
    TCampaign c;
    std::vector<std::string> errors;
    EXPECT_FALSE(c.Create_From_Definition(d, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid map size 2000 x 1500 with square size 0 in campaign \"Test Reach\"."});
    EXPECT_EQ(c.Map_Count(), 0);
    EXPECT_EQ(c.settings.square_size, 10);
}

TEST(Campaign, AStartingMapOutsideTheMapsCannotBeFound) {
    TCampaign c;
    std::vector<std::string> errors;
    TClass_Campaign d = Definition();
    ASSERT_TRUE(c.Create_From_Definition(d, errors));
    // The fixture has three maps, so 1 and 3 are found while 0 and 4 fall outside and give the
    // error.
    for (uint16_t start : {1, 3}) {
        d.starting_map_number = start;
        c.Check_Starting_Map(d, errors);
        EXPECT_TRUE(errors.empty()) << start;
    }
    for (uint16_t start : {0, 4}) {
        errors.clear();
        d.starting_map_number = start;
        c.Check_Starting_Map(d, errors);
        EXPECT_EQ(errors, std::vector<std::string>{"Cannot find campaign starting position."}) << start;
    }
}

// --- Alliances ---

struct Alliance_Case {
    const char* name;
    std::vector<TClass_Campaign_Race> races;
    int32_t a, b;
    bool allied;
};

// Races are numbered from 1 in list order, and a and b ask whether race a counts race b as an
// ally. Race names are searched inside the asking race's allies text, ignoring case.
const Alliance_Case kAlliances[] = {
    {"a race is allied with itself", {Race("Concord"), Race("Veyr")}, 2, 2, true},
    {"a race whose allies text names no one is hostile", {Race("Concord"), Race("Veyr")}, 1, 2, false},
    {"race 0 is allied with nothing", {Race("Concord")}, 0, 1, false},
    {"a race number above 20 is allied with nothing", {Race("Concord")}, 1, 21, false},
    {"the allies text is matched without regard to case", {Race("Concord", "the VEYR"), Race("Veyr")}, 1, 2, true},
    {"the table is read as the asking race's view", {Race("Concord", "Veyr"), Race("Veyr")}, 2, 1, false},
    {"a name inside a longer allied name counts (the shorter)",
     {Race("Veyr"), Race("Veyr Remnant"), Race("Concord", "Veyr Remnant")}, 3, 1, true},
    {"a name inside a longer allied name counts (the longer)",
     {Race("Veyr"), Race("Veyr Remnant"), Race("Concord", "Veyr Remnant")}, 3, 2, true},
    {"a race without a name is allied with no one", {Race("Concord", "Veyr"), Race("")}, 1, 2, false},
    {"a race without a name is still allied with itself", {Race("Concord"), Race("")}, 2, 2, true},
};

class CampaignAlliance : public ::testing::TestWithParam<Alliance_Case> {};

TEST_P(CampaignAlliance, FollowsTheAlliesTexts) {
    const Alliance_Case& c = GetParam();
    TCampaign campaign;
    campaign.Set_Races(c.races);
    EXPECT_EQ(campaign.Are_Allied(c.a, c.b), c.allied) << c.name;
    TCampaign_Rules rules(campaign);
    // TCampaign_Rules must give the same answer as the campaign for every case.
    EXPECT_EQ(rules.Races_Allied(static_cast<uint16_t>(c.a), static_cast<uint16_t>(c.b)), c.allied) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Alliances, CampaignAlliance, ::testing::ValuesIn(kAlliances));

TEST(Campaign, RacesBeyondTwentyKeepTheirListsButNoAlliances) {
    std::vector<TClass_Campaign_Race> races;
    for (int r = 1; r <= 22; ++r) {
        // The "x" suffix stops names such as "Race2" from being found inside "Race21" in the
        // allies text.
        races.push_back(Race("Race" + std::to_string(r) + "x", "Race1x, Race21x"));
    }
    TCampaign c;
    c.Set_Races(races);
    EXPECT_EQ(c.Race_Count(), 22);
    EXPECT_EQ(c.Race_Number("race22x"), 22);
    EXPECT_TRUE(c.Are_Allied(20, 20));
    EXPECT_TRUE(c.Are_Allied(20, 1));
    // Race 21 is outside the 20-race table, so it is not allied even with itself.
    EXPECT_FALSE(c.Are_Allied(21, 21));
    EXPECT_FALSE(c.Are_Allied(20, 21));
}

TEST(Campaign, SetRaceAlliesChangesEveryRaceOfThatNameAndRebuilds) {
    TCampaign c;
    c.Set_Races({Race("Concord"), Race("Veyr"), Race("concord")});
    ASSERT_FALSE(c.Are_Allied(1, 2));
    // The name is matched ignoring case, so races 1 and 3 both change. Race 2's allies are
    // untouched, so race 2 still does not count race 1.
    c.Set_Race_Allies("CONCORD", "Veyr");
    EXPECT_TRUE(c.Are_Allied(1, 2));
    EXPECT_TRUE(c.Are_Allied(3, 2));
    EXPECT_FALSE(c.Are_Allied(2, 1));
    c.Set_Race_Allies("Concord", "");
    EXPECT_FALSE(c.Are_Allied(1, 2));
}

TEST(Campaign, RaceLookupsTakeTheLastMatchIgnoringCase) {
    TCampaign c;
    std::vector<TClass_Campaign_Race> races = {Race("Veyr"), Race("Concord"), Race("VEYR")};
    races[0].ship_names_file = "old.txt";
    races[2].ship_names_file = "new.txt";
    races[2].random_speech_file = "speech.txt";
    races[2].random_speech_color = 0x030201;
    c.Set_Races(races);
    // The last match wins, so "veyr" finds race 3 and not race 1. Unknown names give 0, an empty
    // file and white.
    EXPECT_EQ(c.Race_Number("veyr"), 3);
    EXPECT_EQ(c.Race_Number("Nobody"), 0);
    EXPECT_EQ(c.Race_Ship_Names_File("Veyr"), "new.txt");
    EXPECT_EQ(c.Race_Ship_Names_File("Nobody"), "");
    EXPECT_EQ(c.Race_Random_Speech_File("veyr"), "speech.txt");
    EXPECT_EQ(c.Race_Random_Speech_Color("veyr"), 0x030201u);
    EXPECT_EQ(c.Race_Random_Speech_File("Nobody"), "");
    EXPECT_EQ(c.Race_Random_Speech_Color("Nobody"), 0xFFFFFFu);  // white
}

TEST(Campaign, TargetOffsetsOutsideTheTypesReadZeroAndIgnoreASet) {
    TCampaign c;
    c.Set_Defense_Offset(19, 7);
    c.Set_Attack_Offset(1, -3);
    // Types 0, 20, -1 and 255 are outside 1 to 19. They read 0, and setting them does not disturb
    // types 19 and 1.
    for (int32_t type : {0, 20, -1, 255}) {
        c.Set_Defense_Offset(type, 99);
        c.Set_Attack_Offset(type, 99);
        EXPECT_EQ(c.Defense_Offset(type), 0) << type;
        EXPECT_EQ(c.Attack_Offset(type), 0) << type;
    }
    EXPECT_EQ(c.Defense_Offset(19), 7);
    EXPECT_EQ(c.Attack_Offset(1), -3);
    c.settings.weapon_scale = 2.5;
    TCampaign_Rules rules(c);
    // Mine reads the offset set for type 19 and Ship the one set for type 1, while None gives 0.
    EXPECT_EQ(rules.Defense_Offset(TSpace_Object_Type::Mine), 7);
    EXPECT_EQ(rules.Attack_Offset(TSpace_Object_Type::Ship), -3);
    EXPECT_EQ(rules.Attack_Offset(TSpace_Object_Type::None), 0);
    EXPECT_DOUBLE_EQ(rules.Weapon_Scaling_Factor(), 2.5);
}

// --- Maps and places ---

void Three_Maps(TCampaign& c) {
    std::vector<std::string> errors;
    ASSERT_TRUE(c.Create_From_Definition(Definition(), errors));
}

TEST(Campaign, MapOperationsGivenNoMapDoNothing) {
    TCampaign c;
    std::vector<std::string> errors;
    ASSERT_TRUE(c.Create_From_Definition(Definition(), errors));
    TCampaign_Map extra;
    extra.name = "HUSH";
    c.Add_Map(extra);
    EXPECT_EQ(c.Find_Map("hush"), 4);  // the last match
    EXPECT_EQ(c.Find_Map("Nowhere"), 0);
    c.Set_Map_System_Type("lantern", "frontier");
    c.Set_Map_Enemy_Appearance_Group("Lantern", "Raiders");
    // An unknown map name changes nothing.
    c.Set_Map_System_Type("Nowhere", "x");
    EXPECT_EQ(c.Map(1)->system_type, "frontier");
    EXPECT_EQ(c.Map(1)->enemy_appearance_group, "Raiders");

    const TCampaign_Map_Planet planet{3, 6, "Cinder", "cinder_1", {1, 2, 3}, 40};
    const TCampaign_Map_Site site{4, 2, "Dock", "dock_1", {5, 6, 7}, 12, "", "Drydock"};
    // Numbers 0, 5 (past the four maps) and -1 are ignored by both registers, so no map gains
    // entries.
    for (int32_t bad : {0, 5, -1}) {
        c.Register_Planet(bad, planet);
        c.Register_Site(bad, site);
    }
    c.Register_Planet(2, planet);
    c.Register_Site(2, site);
    EXPECT_EQ(c.Map(2)->planets, std::vector<TCampaign_Map_Planet>{planet});
    EXPECT_EQ(c.Map(2)->sites, std::vector<TCampaign_Map_Site>{site});
    EXPECT_TRUE(c.Map(1)->planets.empty());
    EXPECT_EQ(c.Map(0), nullptr);
    EXPECT_EQ(c.Map(5), nullptr);
}

TEST(Campaign, CurrentMapLookupsAreEmptyOutsideTheMaps) {
    TCampaign c;
    Three_Maps(c);
    c.Set_Current_Location(2, "Hush", "Hush System", 10, 20, 30);
    EXPECT_EQ(c.Current_Map_Music(), "Hush.ogg");
    EXPECT_EQ(c.Current_Map_Name(), "Hush");
    EXPECT_EQ(c.Current_Place(), (TCampaign_Place{2, "Hush", "Hush System", 10, 20, 30}));
    // Numbers 0, 4 and 65535 name no map, so music and name come back empty.
    for (uint16_t bad : {0, 4, 65535}) {
        c.Set_Current_Location(bad, "x", "y", 0, 0, 0);
        EXPECT_EQ(c.Current_Map_Music(), "") << bad;
        EXPECT_EQ(c.Current_Map_Name(), "") << bad;
    }
}

TEST(CampaignMaps, AnswerTheGameScreenFromTheCampaign) {
    TCampaign c;
    Three_Maps(c);
    c.Set_Current_Location(1, "Lantern", "Lantern System", 0, 0, 0);
    TCampaign_Maps maps(c);
    std::vector<std::string> visited;
    // The hook receives the map name when Set_Current_Location moves to an existing map. The move
    // to map 9 does not call it.
    maps.Set_Visit_Hook([&](const std::string& name) { visited.push_back(name); });
    EXPECT_EQ(maps.Map_Count(), 3);
    EXPECT_EQ(maps.Current_Map(), 1);
    EXPECT_EQ(maps.Map_Name(3), "Ember");
    EXPECT_EQ(maps.Display_Name(3), "Ember System");
    EXPECT_EQ(maps.Map_Name(4), "");
    EXPECT_EQ(maps.Display_Name(0), "");
    EXPECT_EQ(maps.Map_Number("EMBER"), 3);
    EXPECT_EQ(maps.Connections(0), nullptr);
    EXPECT_EQ(maps.Connections(4), nullptr);

    // The game screen fills and flags the connections in place.
    std::vector<TMap_Connection>* connections = maps.Connections(1);
    // The pointer reaches into the campaign's own map, so the edits below show through c.Map(1).
    ASSERT_NE(connections, nullptr);
    ASSERT_EQ(connections->size(), 2u);
    (*connections)[0].used = true;
    (*connections)[0].entrance = TVector{100, 200, 0};
    EXPECT_TRUE(c.Map(1)->connections[0].used);
    EXPECT_EQ(c.Map(1)->connections[0].entrance, (TVector{100, 200, 0}));

    // The names come from the campaign's map 2 and the position from the vector.
    maps.Set_Current_Location(2, TVector{5, 6, 7});
    EXPECT_EQ(c.Current_Place(), (TCampaign_Place{2, "Hush", "Hush System", 5, 6, 7}));
    EXPECT_EQ(maps.Current_Map(), 2);
    maps.Set_Current_Location(9, TVector{1, 1, 1});  // no such map: nothing changes
    EXPECT_EQ(c.Current_Place().map_number, 2);
    EXPECT_EQ(visited, std::vector<std::string>{"Hush"});

    c.Set_Current_Location(7, "gone", "gone", 0, 0, 0);
    // Current_Map reads the campaign's place, so a map number with no map gives 0.
    EXPECT_EQ(maps.Current_Map(), 0);
}

// --- Appearances, placements, site texts, counters ---

TEnemy_Specific_Appearance Appearance(std::string map, int32_t delay, int32_t event = 0, int32_t elapsed = 0) {
    // Always kind 1. Elapsed is passed so a test can show Add_Appearance resets it.
    TEnemy_Specific_Appearance a;
    a.kind = 1;
    a.map_name = std::move(map);
    a.delay = delay;
    a.event_number = event;
    a.elapsed = elapsed;
    return a;
}

TEST(Campaign, WaitingAndDueAppearancesAreFoundByMapIgnoringCase) {
    TCampaign c;
    Three_Maps(c);
    c.Add_Appearance(Appearance("Hush", 3, 0, /*elapsed ignored=*/9));
    c.Add_Appearance(Appearance("Lantern", 0));
    c.Add_Appearance(Appearance("hush", 0));
    EXPECT_EQ(c.Appearance(1)->elapsed, 0);  // every appearance starts at 0
    // Waiting means a delay of 0. Appearance 3 is the first such for Hush, while appearance 1 has
    // delay 3 and is skipped.
    EXPECT_EQ(c.First_Waiting_Appearance("HUSH"), 3);
    EXPECT_EQ(c.First_Waiting_Appearance("Ember"), 0);
    // Delay 0 is due at once (0 >= 0); the delayed one once its steps have passed.
    EXPECT_EQ(c.First_Due_Appearance("Hush"), 3);
    c.Set_Current_Location(2, "Hush", "Hush System", 0, 0, 0);
    // Only appearances on the current map that have a delay are advanced.
    c.Advance_Appearances(2);
    EXPECT_EQ(c.Appearance(1)->elapsed, 2);
    EXPECT_EQ(c.Appearance(3)->elapsed, 0);  // delay 0 does not count
    EXPECT_EQ(c.Appearance(2)->elapsed, 0);  // another map
    c.Advance_Appearances(1);
    // After 3 steps, appearance 1 has reached its delay of 3 and is due. It comes before
    // appearance 3 in the list.
    EXPECT_EQ(c.First_Due_Appearance("Hush"), 1);
    // Adding this to the elapsed 3 would overflow a 32-bit int, so the count stops at the maximum
    // instead.
    c.Advance_Appearances(2147483647);
    EXPECT_EQ(c.Appearance(1)->elapsed, 2147483647);  // held at the top, not wrapped
}

TEST(Campaign, AppearanceScheduledMatchesADelayedEventOnTheCurrentMap) {
    TCampaign c;
    Three_Maps(c);
    c.Add_Appearance(Appearance("Hush", 2, 42));
    c.Add_Appearance(Appearance("Hush", 0, 43));
    c.Add_Appearance(Appearance("Ember", 2, 44));
    c.Add_Appearance(Appearance("Hush", 1, 0));
    c.Set_Current_Location(2, "Hush", "Hush System", 0, 0, 0);
    // The text must be a whole number that exactly matches the event number of a delayed
    // appearance on the current map.
    EXPECT_TRUE(c.Appearance_Scheduled("42"));
    EXPECT_FALSE(c.Appearance_Scheduled("43"));  // no delay: it is waiting, not scheduled
    EXPECT_FALSE(c.Appearance_Scheduled("44"));  // another map
    // The fourth appearance is delayed on Hush with event 0, yet "0" does not match.
    EXPECT_FALSE(c.Appearance_Scheduled("0"));
    EXPECT_FALSE(c.Appearance_Scheduled("forty"));
    EXPECT_FALSE(c.Appearance_Scheduled("42x"));
    EXPECT_FALSE(c.Appearance_Scheduled(""));
}

TEST(Campaign, RemovingByIndexClosesTheGapAndRefusesIndexesOutOfRange) {
    TCampaign c;
    c.Add_Appearance(Appearance("A", 1));
    c.Add_Appearance(Appearance("B", 1));
    c.Add_Appearance(Appearance("C", 1));
    // Indexes start at 1, so 0 and count plus 1 are refused, and Appearance gives null for them.
    EXPECT_FALSE(c.Remove_Appearance(0));
    EXPECT_FALSE(c.Remove_Appearance(4));
    EXPECT_FALSE(c.Appearance(0));
    EXPECT_FALSE(c.Appearance(4));
    // Removing index 2 moves "C" into place 2.
    EXPECT_TRUE(c.Remove_Appearance(2));
    EXPECT_EQ(c.Appearance(2)->map_name, "C");
    c.Clear_Appearances();
    EXPECT_EQ(c.Appearance_Count(), 0);

    c.Add_Pending_Placement({"Hush", 2, "", "raiders", "", ""});
    c.Add_Pending_Placement({"Ember", 0, "", "", "", "Depot"});
    EXPECT_FALSE(c.Remove_Pending_Placement(0));
    EXPECT_FALSE(c.Remove_Pending_Placement(3));
    EXPECT_TRUE(c.Remove_Pending_Placement(1));
    ASSERT_EQ(c.Pending_Placements().size(), 1u);
    EXPECT_EQ(c.Pending_Placements()[0].object_to_protect, "Depot");

    // An empty job list refuses index 1.
    EXPECT_FALSE(c.Remove_Specific_Job(1));
    EXPECT_EQ(c.Specific_Jobs().Count(), 0);
}

TEST(Campaign, SiteTextsAreTakenInOrderWhenTheirConditionsHold) {
    TCampaign c;
    c.Add_Site_Text({"first", "Naval Yard", "", ""});
    c.Add_Site_Text({"needs rank", "naval yard", "Captain", ""});
    c.Add_Site_Text({"elsewhere", "Depot", "", ""});
    c.Add_Site_Text({"both", "NAVAL YARD", "captain", "Concord"});
    c.Add_Site_Text({"wrong race", "Naval Yard", "", "Veyr"});
    // The site is matched ignoring case, and empty rank or race conditions match anything. Taken
    // texts are removed, so the third take finds nothing.
    EXPECT_EQ(c.Take_Site_Texts("Naval Yard", "Ensign", "Concord"), std::vector<std::string>{"first"});
    EXPECT_EQ(c.Take_Site_Texts("naval yard", "CAPTAIN", "concord"),
              (std::vector<std::string>{"needs rank", "both"}));
    EXPECT_TRUE(c.Take_Site_Texts("Naval Yard", "Captain", "Concord").empty());
    ASSERT_EQ(c.Site_Texts().size(), 2u);
    EXPECT_EQ(c.Site_Texts()[0].text, "elsewhere");
    // Texts not taken stay in their original order.
    EXPECT_EQ(c.Site_Texts()[1].text, "wrong race");
}

TEST(Campaign, EachCounterHandsOutTheNextNumber) {
    TCampaign c;
    // Each counter starts at 1 and advances independently of the other.
    EXPECT_EQ(c.Next_Number_1(), 1);
    EXPECT_EQ(c.Next_Number_1(), 2);
    EXPECT_EQ(c.Next_Number_2(), 1);
    EXPECT_EQ(c.Next_Number_1(), 3);
}

}  // namespace
