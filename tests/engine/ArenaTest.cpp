/*
 * Tests the arena mode: loading two hostile sides from the default campaign, filling a space
 * object list with fitted ships, pointing each ship's hunt at an enemy, replaying a seeded fight,
 * counting collision losses, and running a headless arena from the command line. Load_Content must
 * succeed before Populate, and Populate before Step, Summary or Direct_Hunts. Tests that must
 * repeat seed Global_Random before populating, because the fight draws from it. Each test clears
 * its list before the arena goes away, and the fight tests skip themselves when Can_Fight reports
 * false.
 */
#include "engine/Arena.h"
#include "ai/AI_Script.h"
#include "app/CommandLine.h"
#include "platform/Random.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Set from a build definition; every content load here reads the campaign under this directory.
const std::filesystem::path kData = ORVANE_SOURCE_DATA_DIR;

// The expected string fixes the number forms: sim_seconds keeps one decimal (300 becomes 300.0),
// wall_seconds keeps two (1.25).
TEST(ArenaSummary, TheLineHasItsFixedForm) {
    TArena_Summary s;
    s.ships = 20;
    s.alive = 15;
    s.destroyed = 5;
    s.projectiles = 1234;
    s.sim_seconds = 300;
    s.wall_seconds = 1.25;
    EXPECT_EQ(s.Line(),
              "arena: ships=20 alive=15 destroyed=5 projectiles=1234 sim_seconds=300.0 wall_seconds=1.25");
}

// The rules are asked about races 1 and 2, the same values race_index takes on populated ships. A
// race is allied with itself and not with the other, in either order.
TEST(ArenaContent, TwoHostileRacesComeFromTheDefaultCampaign) {
    TArena arena;
    std::string error;
    ASSERT_TRUE(arena.Load_Content(kData, error)) << error;
    EXPECT_EQ(arena.Sides()[0].race, "Terran");
    EXPECT_EQ(arena.Sides()[1].race, "Gallow");
    ASSERT_FALSE(arena.Sides()[0].classes.empty());
    ASSERT_FALSE(arena.Sides()[1].classes.empty());
    // Every starting ship has its model, so the Terran side fields all three, in file order.
    ASSERT_GE(arena.Sides()[0].classes.size(), 3u);
    EXPECT_EQ(arena.Sides()[0].classes[0]->name, "Wren Courier");
    EXPECT_EQ(arena.Sides()[0].classes[1]->name, "Kite Patrol Cutter");
    EXPECT_EQ(arena.Sides()[0].classes[2]->name, "Shrike Gunboat");
    EXPECT_EQ(arena.Sides()[1].classes[0]->name, "Shiv Raider");
    const ICampaign_Rules& rules = *arena.Services().campaign;
    EXPECT_FALSE(rules.Races_Allied(1, 2));
    EXPECT_FALSE(rules.Races_Allied(2, 1));
    EXPECT_TRUE(rules.Races_Allied(1, 1));
    for (const TArena_Side& side : arena.Sides()) {
        // Find_AI_Type gives 0 for a name the script does not hold, so both AI names of each side
        // must resolve.
        EXPECT_NE(arena.Script().Find_AI_Type(side.ai_within), 0) << side.ai_within;
        EXPECT_NE(arena.Script().Find_AI_Type(side.ai_outside), 0) << side.ai_outside;
    }
}

// An empty test folder holds no campaign, so loading fails and the error names the missing
// campaign.
TEST(ArenaContent, AFolderWithoutTheCampaignIsAnErrorWithAReason) {
    TTest_Folder folder;
    TArena arena;
    std::string error;
    EXPECT_FALSE(arena.Load_Content(folder.Path(), error));
    EXPECT_NE(error.find("lantern_concord"), std::string::npos) << error;
    TSpace_Object_List list;
    // Populate also refuses an arena whose content never loaded, with both optional pointers null.
    EXPECT_FALSE(arena.Populate(list, 4, nullptr, nullptr, error));
}

// Seven ships of the default content: four of side 1, three of side 2.
class ArenaPopulate : public ::testing::Test {
protected:
    // Seeding before Populate makes the placement and any later draws the same in every test of
    // this fixture.
    void SetUp() override {
        ASSERT_TRUE(arena.Load_Content(kData, error)) << error;
        Global_Random().Seed(1);
        ASSERT_TRUE(arena.Populate(list, 7, nullptr, nullptr, error)) << error;
    }
    // Clearing here frees the ships before the arena they came from is destroyed.
    void TearDown() override { list.Clear(); }

    TArena arena;
    TSpace_Object_List list;
    std::string error;
};

TEST_F(ArenaPopulate, PlacesFittedShipsOfBothSidesFacingEachOther) {
    EXPECT_EQ(list.Map_Width(), TArena::kMap_Size);
    std::array<int, 2> per_side{};
    // Slots run from 1 to Count inclusive.
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const TShip* ship = dynamic_cast<const TShip*>(list.Get_By_Slot(slot));
        ASSERT_NE(ship, nullptr);
        const int side = ship->identity.race_index;
        ASSERT_TRUE(side == 1 || side == 2);
        // Maps race index 1 or 2 to the array positions 0 or 1.
        ++per_side[static_cast<size_t>(side - 1)];
        EXPECT_TRUE(ship->identity.computer_controlled);
        // Each ship is a group of its own: odd groups on side 1, even ones on side 2.
        EXPECT_EQ(ship->pilot.group_id % 2, side % 2);
        EXPECT_EQ(ship->pilot.mind.x_limit, TArena::kMap_Size);
        EXPECT_GT(ship->Get_Radius(), 1.0);
        EXPECT_GT(ship->defence.internal_maximum, 0);
        EXPECT_GT(ship->defence.shields_maximum[0], 0);
        EXPECT_GT(ship->flight.top_speed, 0.5);
        EXPECT_GT(ship->Firing_Point_Count(), 0);
        EXPECT_GT(ship->ratings.weapon_energy_use, 0);
        // Side 1 on the left, side 2 on the right of the middle.
        EXPECT_EQ(ship->Position().x < TArena::kMap_Size / 2, side == 1);
    }
    EXPECT_EQ(per_side[0], 4);
    EXPECT_EQ(per_side[1], 3);
    // The 0 and 0 passed for the times are enough for the counts, which do not depend on them.
    const TArena_Summary s = arena.Summary(list, 0, 0);
    EXPECT_EQ(s.ships, 7);
    EXPECT_EQ(s.alive, 7);
    EXPECT_EQ(s.destroyed, 0);
    // One past kMax_Ships is refused, even on a list that is already populated.
    EXPECT_EQ(arena.Populate(list, TArena::kMax_Ships + 1, nullptr, nullptr, error), false);
}

// A linear scan that returns the first ship carrying the group, or nullptr if none does. Groups
// are unique per ship, so the first match is the only one.
const TShip* Ship_Of_Group(const TSpace_Object_List& list, int32_t group) {
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const TShip* ship = dynamic_cast<const TShip*>(list.Get_By_Slot(slot));
        if (ship != nullptr && ship->pilot.group_id == group) {
            return ship;
        }
    }
    return nullptr;
}

// Slots alternate sides, starting with side 1: even indices of ships are side 1 and odd ones side
// 2, so index 6 is side 1's fourth ship.
TEST_F(ArenaPopulate, EveryShipHuntsItsOppositeNumberAndThenTheNearestEnemy) {
    // The fourth ship of side 1 has no opposite number and hunts the nearest enemy.
    std::vector<const TShip*> ships;
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        ships.push_back(dynamic_cast<const TShip*>(list.Get_By_Slot(slot)));
    }
    ASSERT_EQ(ships.size(), 7u);
    std::set<int32_t> groups;
    for (const TShip* ship : ships) {
        groups.insert(ship->pilot.group_id);
        const TShip* quarry = Ship_Of_Group(list, ship->pilot.hunted_group_id);
        ASSERT_NE(quarry, nullptr) << ship->Get_Name();
        EXPECT_NE(quarry->identity.race_index, ship->identity.race_index);
    }
    EXPECT_EQ(groups.size(), 7u);
    // Placed alternately: ships 1 and 2, 3 and 4, 5 and 6 face each other.
    for (size_t n = 0; n + 1 < 6; n += 2) {
        EXPECT_EQ(ships[n]->pilot.hunted_group_id, ships[n + 1]->pilot.group_id);
        EXPECT_EQ(ships[n + 1]->pilot.hunted_group_id, ships[n]->pilot.group_id);
    }
    // The fourth ship of side 1 ends its column (130 apart, the last 195 below the middle); the
    // last enemy (130 below the middle) is nearest.
    EXPECT_EQ(ships[6]->pilot.hunted_group_id, ships[5]->pilot.group_id);

    // Ship 2's quarry (ship 1) dies: it turns to the nearest living enemy; ship 1's hunters
    // elsewhere are untouched.
    const_cast<TShip*>(ships[0])->destruction.dying = true;
    // Direct_Hunts re-aims only the ships whose quarry is dying. The expected quarry of ships[1]
    // is computed here as the nearest of the side-1 ships still alive (indices 2, 4 and 6).
    arena.Direct_Hunts(list);
    const TShip* nearest = nullptr;
    for (const size_t enemy : {size_t{2}, size_t{4}, size_t{6}}) {
        if (nearest == nullptr || ships[1]->Distance_To(ships[enemy]) < ships[1]->Distance_To(nearest)) {
            nearest = ships[enemy];
        }
    }
    EXPECT_EQ(ships[1]->pilot.hunted_group_id, nearest->pilot.group_id);
    EXPECT_EQ(ships[3]->pilot.hunted_group_id, ships[2]->pilot.group_id);
}

// Up to 506 ships the standard map size is kept. Beyond that the needed width is rounded up to the
// next hundred: 1720 gives 1800 and 3040 gives 3100.
TEST(ArenaPlacing, TheStandardSystemHoldsUpTo506ShipsAndGrowsForACrowd) {
    for (const int32_t ships : {0, 2, 20, 200, 308, 309, 506}) {
        EXPECT_EQ(TArena::Map_Size_For(ships), TArena::kMap_Size) << ships;
    }
    // 507: 254 on one side, in 23 rows and 12 columns: 300 + 2 x 11 x 60 + 100 = 1720.
    EXPECT_EQ(TArena::Map_Size_For(507), 1800);
    // 1000 a side: 45 rows (the root of twice 1000, rounded up) in 23 columns, 60 apart both ways.
    // 300 between the fronts and 22 columns behind each, 50 spare at either edge: 3040, in hundreds.
    EXPECT_EQ(TArena::Map_Size_For(2000), 3100);
}

// Each count gets a fresh arena. The pairwise check is quadratic, about two million distances for
// 2000 ships.
TEST(ArenaPlacing, ShipsStartInsideTheSystemWellApart) {
    for (const int32_t count : {2, 20, 200, 2000}) {
        TArena arena;
        TSpace_Object_List list;
        std::string error;
        ASSERT_TRUE(arena.Load_Content(kData, error)) << error;
        ASSERT_TRUE(arena.Populate(list, count, nullptr, nullptr, error)) << error;
        // Populate must size the map with the same Map_Size_For the test uses.
        const int32_t size = TArena::Map_Size_For(count);
        EXPECT_EQ(list.Map_Width(), size);
        EXPECT_EQ(list.Map_Height(), size);
        double nearest = std::numeric_limits<double>::infinity();
        for (int32_t a = 1; a <= list.Count(); ++a) {
            const TSpace_Object* one = list.Get_By_Slot(a);
            // Every object stays at least 20 units inside each edge.
            EXPECT_GE(one->Position().x, 20);
            EXPECT_LE(one->Position().x, size - 20);
            EXPECT_GE(one->Position().y, 20);
            EXPECT_LE(one->Position().y, size - 20);
            for (int32_t b = a + 1; b <= list.Count(); ++b) {
                nearest = std::min(nearest, static_cast<double>(one->Distance_To(list.Get_By_Slot(b))));
            }
        }
        // Hulls of radius 10 to 20 never touch at the start, with room to turn.
        EXPECT_GE(nearest, 60) << count << " ships";
        list.Clear();
    }
}

// Everything a run leaves behind that depends on the draws: where each ship is and what it thinks.
std::string Fingerprint(const TSpace_Object_List& list) {
    // One line per ship, so the number of lines equals the number of ships left in the list.
    std::ostringstream out;
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        // Objects that are not ships, such as projectiles, are left out.
        if (const TShip* ship = dynamic_cast<const TShip*>(list.Get_By_Slot(slot))) {
            const TAI_Mind& m = ship->pilot.mind;
            out << ship->Get_Id() << ' ' << ship->Position().x << ' ' << ship->Position().y << ' '
                << ship->flight.destination_x << ' ' << ship->flight.destination_y << ' ' << m.ai_name << ' '
                << m.state << ' ' << m.state_timer << ' ' << m.pattern_point << ' '
                << ship->pilot.current_target_id << '\n';
        }
    }
    return out.str();
}

// Seeds before loading and populating so that the same seed and counts replay the same fight. Each
// Step advances 20 ms, so the summary's simulated time is steps × 0.02 (250 steps make 5 seconds).
// The list is cleared before returning, and only the fingerprint survives.
std::string Run_Fight(uint64_t seed, int32_t ships, int32_t steps, TArena_Summary* summary = nullptr) {
    Global_Random().Seed(seed);
    TArena arena;
    TSpace_Object_List list;
    std::string error;
    EXPECT_TRUE(arena.Load_Content(kData, error)) << error;
    EXPECT_TRUE(arena.Populate(list, ships, nullptr, nullptr, error)) << error;
    for (int32_t i = 0; i < steps; ++i) {
        arena.Step(list, 20);
    }
    if (summary != nullptr) {
        *summary = arena.Summary(list, steps * 0.02, 0);
    }
    std::string print = Fingerprint(list);
    list.Clear();
    return print;
}

// The summary is given a wall time of 0, so both Line strings can match exactly.
TEST(ArenaRun, ASeedReplaysTheSameFight) {
    TArena_Summary a, b;
    const std::string first = Run_Fight(17, 6, 250, &a);
    const std::string second = Run_Fight(17, 6, 250, &b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.Line(), b.Line());
    // The pilots did think: every ship runs an AI type of the script (which one depends on the
    // fight: a hurt pilot changes to the type the script names for its damage).
    TCampaign_Content content;
    std::vector<std::string> errors;
    // Loads the campaign on its own only to get its AI script for the name check below.
    ASSERT_TRUE(content.Load(kData / "Campaigns" / "lantern_concord", TCampaign_Use::Arena, &errors));
    const TAI_Script& script = content.Script();
    std::istringstream lines(first);
    std::string line;
    int ships = 0;
    while (std::getline(lines, line)) {
        ++ships;
    }
    EXPECT_EQ(ships, 6);
    // Replays the same seed by hand so the living ships can be inspected. The fingerprint must
    // equal the first run's.
    TArena arena;
    TSpace_Object_List list;
    std::string error;
    Global_Random().Seed(17);
    ASSERT_TRUE(arena.Load_Content(kData, error)) << error;
    ASSERT_TRUE(arena.Populate(list, 6, nullptr, nullptr, error)) << error;
    for (int32_t i = 0; i < 250; ++i) {
        arena.Step(list, 20);
    }
    int thinking = 0;
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        if (const TShip* ship = dynamic_cast<const TShip*>(list.Get_By_Slot(slot))) {
            ++thinking;
            EXPECT_NE(script.Find_AI_Type(ship->pilot.mind.ai_name), 0) << ship->pilot.mind.ai_name;
        }
    }
    EXPECT_EQ(thinking, 6);
    EXPECT_EQ(Fingerprint(list), first);
    list.Clear();
}

// --- Collisions ---

TEST(ArenaRun, AShipRammedIntoAnotherIsCountedAsLostToACollision) {
    // Can_Fight needs only a default arena, so the skip happens before any content loads.
    TArena arena;
    if (!arena.Can_Fight()) {
        GTEST_SKIP() << "ships cannot be hurt before the game lends them damage";
    }
    TSpace_Object_List list;
    std::string error;
    ASSERT_TRUE(arena.Load_Content(kData, error)) << error;
    ASSERT_TRUE(arena.Populate(list, 2, nullptr, nullptr, error)) << error;
    const std::vector<TShip*> ships = arena.Living_Ships(list);
    ASSERT_EQ(ships.size(), 2u);
    const TVector at = ships[0]->Position();
    // Five units apart, the hulls overlap on the first step.
    ships[1]->Set_Position(at.x + 5, at.y, at.z);
    // Hits are found on the models where the last frame put them.
    list.Prepare_All();
    arena.Step(list, 20);
    // Each takes the other's interior and shields: the raider (66 and 30) takes the courier's 94
    // and 40 and is lost; the courier takes 96 and lives on, hurt.
    ASSERT_EQ(ships[1]->identity.descriptive_class_name, "Shiv Raider");
    EXPECT_TRUE(ships[1]->destruction.dying);
    EXPECT_FALSE(ships[0]->destruction.dying);
    EXPECT_LT(ships[0]->defence.internal, ships[0]->defence.internal_maximum);
    // Collision_Losses counts ships lost to rams, and the summary's destroyed count includes them.
    EXPECT_EQ(arena.Collision_Losses(), 1);
    EXPECT_EQ(arena.Summary(list, 0.02, 0).destroyed, 1);
    list.Clear();
}

// 250 steps of 20 ms cover the first five seconds with the largest allowed fleet.
TEST(ArenaRun, TwoThousandShipsLoseNoneToCollisionsInTheFirstFiveSeconds) {
    TArena arena;
    if (!arena.Can_Fight()) {
        GTEST_SKIP() << "ships cannot be hurt before the game lends them damage";
    }
    Global_Random().Seed(1);
    TSpace_Object_List list;
    std::string error;
    ASSERT_TRUE(arena.Load_Content(kData, error)) << error;
    ASSERT_TRUE(arena.Populate(list, TArena::kMax_Ships, nullptr, nullptr, error)) << error;
    for (int32_t step = 0; step < 250; ++step) {
        arena.Step(list, 20);
    }
    EXPECT_EQ(arena.Collision_Losses(), 0) << arena.Summary(list, 5, 0).Line();
    list.Clear();
}

// Two ships alone fight it out: their pilots keep them inside their guns' reach until one of them
// falls, and neither rams the other.
class TwoShipDuel : public ::testing::TestWithParam<uint64_t> {};

// The loop stops as soon as one ship falls, or after 30000 steps (600 s). The summary is then
// taken with 600 seconds either way.
TEST_P(TwoShipDuel, EndsWithOneShipDestroyedByTheOthersGuns) {
    TArena arena;
    if (!arena.Can_Fight()) {
        GTEST_SKIP() << "ships cannot fight before the game lends them weapons, damage and projectiles";
    }
    Global_Random().Seed(GetParam());
    TSpace_Object_List list;
    std::string error;
    ASSERT_TRUE(arena.Load_Content(kData, error)) << error;
    ASSERT_TRUE(arena.Populate(list, 2, nullptr, nullptr, error)) << error;
    for (int32_t step = 0; step < 30000 && arena.Living_Ships(list).size() == 2; ++step) {
        arena.Step(list, 20);
    }
    const TArena_Summary s = arena.Summary(list, 600, 0);
    EXPECT_EQ(s.destroyed, 1) << s.Line();
    EXPECT_EQ(arena.Collision_Losses(), 0) << s.Line();
    list.Clear();
}
// Seeds 1, 2 and 3 each run a separate duel.
INSTANTIATE_TEST_SUITE_P(ArenaRun, TwoShipDuel, ::testing::Values(1, 2, 3));

// 15000 steps of 20 ms make five simulated minutes.
TEST(ArenaRun, TwentyShipsBothLoseShipsWithinFiveMinutes) {
    TArena arena;
    if (!arena.Can_Fight()) {
        GTEST_SKIP() << "ships cannot fight before the game lends them weapons, damage and projectiles";
    }
    TArena_Summary s;
    Run_Fight(5, 20, 15000, &s);
    EXPECT_GT(s.projectiles, 0);
    EXPECT_GT(s.side_losses[0], 0) << s.Line();
    EXPECT_GT(s.side_losses[1], 0) << s.Line();
}

// --- The command line ---

using Run_Result = TCommand_Result;

// The user directory is wrapped in single quotes for the shell, and stderr is merged into the
// captured output.
Run_Result Run_Orvane(const std::string& args, const TTest_Folder& folder) {
    const std::string command =
        std::string(ORVANE_BINARY) + " --user-dir '" + folder.Path().string() + "' " + args + " 2>&1";
    return Run_Command(command);
}

// Trailing newlines are dropped first, so a final newline does not yield an empty last line. Text
// with no newline comes back whole, and empty text comes back empty.
std::string Last_Line(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') {
        trimmed.pop_back();
    }
    const size_t cut = trimmed.rfind('\n');
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

// The runs are compared only up to wall_seconds, since wall time differs from run to run.
TEST(ArenaCommand, AHeadlessRunPrintsTheSummaryLastAndASeedRepeatsIt) {
    TTest_Folder folder;
    const std::string args = "--arena 6 --headless --seconds 3 --seed 11 --data-dir '" + kData.string() + "'";
    const Run_Result first = Run_Orvane(args, folder);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::regex form(
        R"(arena: ships=6 alive=(\d+) destroyed=(\d+) projectiles=(\d+) sim_seconds=3\.0 wall_seconds=\d+\.\d\d)");
    std::smatch m;
    const std::string line = Last_Line(first.out);
    ASSERT_TRUE(std::regex_match(line, m, form)) << first.out;
    // Every ship is either alive or destroyed, so the two counts add up to the six placed.
    EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[2]), 6);
    const Run_Result second = Run_Orvane(args, folder);
    const std::string again = Last_Line(second.out);
    EXPECT_EQ(again.substr(0, again.find(" wall_seconds")), line.substr(0, line.find(" wall_seconds")));
}

// Zero, one, values over 2000, words and negative numbers all get the same message, quoting the
// text as given.
TEST(ArenaCommand, TheShipCountIsChecked) {
    for (const char* bad : {"0", "1", "2001", "many", "-3"}) {
        const TCommand_Line_Result r = Parse_Command_Line({"--arena", bad});
        EXPECT_EQ(r.error,
                  std::string("--arena needs a number of ships from 2 to 2000 (got \"") + bad + "\")");
    }
    const TCommand_Line_Result r = Parse_Command_Line({"--arena", "20", "--headless", "--seconds", "300"});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.arena, 20);
}

}  // namespace
