/*
 * Checks the space object list's spatial queries: hit finding through its grid, range searches
 * around an object or a point, the search for free spots, the filters that decide what the system
 * map and radar show, the debug switch flags and the camera hook. Grid-based tests follow one
 * order: Setup_Map, Add_Object for each object, any field changes, then Rebuild_Grid before any
 * query. Ids follow the order of Add_Object, starting at 1, as the expected id vectors show. Tests
 * that draw random points seed Global_Random first so each run sees the same draws.
 */
#include "tests/support/TestObjects.h"

#include "foundation/Struct_Helpers.h"
#include "platform/Random.h"
#include "space/DebugSwitches.h"
#include "space/ViewTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// --- Hit finding ---

struct ReachCase {
    const char* name;
    // The table uses 4 for 1X, 7 for 8X and 1 for 1/8X, as the row names state.
    uint8_t rate;
    // Centre to centre along x; the ship sits at 50 + distance.
    float distance;  // from the bolt to the ship ahead of it
    // Candidates come from grid cells and reach farther than an exact hit, so a row can be a
    // candidate and still miss.
    bool want_candidate;
    bool want_hit;
    friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

// A bolt of speed 10 and radius 0.5 at (50, 50); a ship of radius 1 ahead of it along x. The reach is
// the larger of the speed and the time-scaled speed, plus the radius.
const ReachCase kReaches[] = {
    {"1X: within speed + both radii", 4, 11, true, true},
    {"1X: beyond the reach", 4, 12, true, false},
    {"1X: far away is not even a candidate", 4, 40, false, false},
    {"8X: the bolt reaches 80 per step and cannot pass through", 7, 40, true, true},
    {"8X: beyond 80 + both radii", 7, 82, true, false},
    {"1/8X keeps the unscaled speed as reach", 1, 11, true, true},
    {"1/8X beyond the unscaled reach", 1, 12, true, false},
};

class HitReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(HitReach, CandidatesAndHitsReachAsFarAsTheStepGoes) {
    const ReachCase& c = GetParam();
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    // Worked reaches with speed 10 and radii 1.5 in total: at 1X, 10 + 1.5 = 11.5, so 11 hits and
    // 12 misses; at 8X, 80 + 1.5 = 81.5, so 40 hits and 82 misses; at 1/8X the scaled 1.25 is
    // smaller than 10, so the reach stays 11.5.
    list.Set_Time_Rate(c.rate);
    TTest_Object* ship = Add_Object(list, kKind_Ship, 50 + c.distance, 50, 1);
    TTest_Object* bolt = Add_Object(list, kKind_Bolt, 50, 50, 0.5);
    bolt->speed = 10;
    list.Rebuild_Grid();
    EXPECT_EQ(list.Hit_Candidates(*bolt).Contains(ship->Get_Id()), c.want_candidate) << c.name;
    THit_Result hit;
    // Excluded id 0 excludes nobody, and false turns the shield test off, so only the hull sphere
    // decides.
    EXPECT_EQ(bolt->Find_Hit(0, false, hit), c.want_hit) << c.name;
    if (c.want_hit) {
        EXPECT_EQ(hit.id, ship->Get_Id()) << c.name;
        // A hull hit reports the target's centre; a shield hit reports the projectile's position
        // instead.
        EXPECT_EQ(hit.point, ship->Position()) << c.name << ": the ship's sphere test gives the point";
        EXPECT_FALSE(hit.shield_hit) << c.name;
    }
}
INSTANTIATE_TEST_SUITE_P(Reach, HitReach, ::testing::ValuesIn(kReaches), Row_Name());

class FindHit : public ::testing::Test {
protected:
    // A 100 by 100 map for every test in this fixture; Bolt_At gives each bolt speed 2 and radius
    // 0.5.
    void SetUp() override { ASSERT_TRUE(list.Setup_Map(100, 100)); }
    TTest_Object* Bolt_At(float x, float y) {
        TTest_Object* bolt = Add_Object(list, kKind_Bolt, x, y, 0.5);
        bolt->speed = 2;
        return bolt;
    }
    TSpace_Object_List list;
};

TEST_F(FindHit, SkipsItselfTheShooterAndObjectsThatCannotBeHit) {
    TTest_Object* shooter = Add_Object(list, kKind_Ship, 50, 50, 1);
    TTest_Object* ghost = Add_Object(list, kKind_Ship, 51, 50, 1);
    ghost->can_be_hit = false;
    TTest_Object* target = Add_Object(list, kKind_Ship, 52, 50, 1);
    // The bolt sits on the ghost and between the shooter at 50 and the target at 52, so only the
    // excluded id and can_be_hit keep the first two out.
    TTest_Object* bolt = Bolt_At(51, 50);
    list.Rebuild_Grid();
    THit_Result hit;
    // Passing the shooter's id skips it, the ghost is skipped for can_be_hit = false, and the bolt
    // skips itself, which leaves the target.
    ASSERT_TRUE(bolt->Find_Hit(shooter->Get_Id(), false, hit));
    EXPECT_EQ(hit.id, target->Get_Id());
    // Without an excluded id the shooter, first in the cell, is hit.
    ASSERT_TRUE(bolt->Find_Hit(0, false, hit));
    EXPECT_EQ(hit.id, shooter->Get_Id());
    // A ship is in the grid itself and never hits itself: the target's own search finds the shooter.
    ASSERT_TRUE(target->Find_Hit(0, false, hit));
    EXPECT_EQ(hit.id, shooter->Get_Id());
}

TEST_F(FindHit, AShieldFacingTheProjectileTakesTheHitAtItsPosition) {
    struct {
        const char* name;
        uint8_t kind;
        double shield;
        bool shield_test;
        bool want_shield_hit;
        bool solid;
        bool want_hit;
    } const cases[] = {
        {"shield above 0.5 is hit", kKind_Ship, 0.6, true, true, false, true},
        {"shield of exactly 0.5 leaves it to the hull", kKind_Ship, 0.5, true, false, true, true},
        {"a down shield and a hull the sphere misses", kKind_Ship, 0.0, true, false, false, false},
        {"without the shield test the hull decides", kKind_Ship, 0.9, false, false, false, false},
        {"only ships have shields, whatever a stale hook says", kKind_Planet, 0.9, true, false, false, false},
    };
    for (const auto& c : cases) {
        // Each row builds its own list so objects from earlier rows do not crowd the bolt and ids
        // restart at 1.
        TSpace_Object_List local;
        ASSERT_TRUE(local.Setup_Map(100, 100));
        // Centres 1.5 apart equal the sum of the radii 1 and 0.5, so the spheres just touch; the
        // bolt's speed is left unset here.
        TTest_Object* target = Add_Object(local, c.kind, 51.5f, 50, 1);  // touching the bolt
        target->shield = c.shield;
        // In these rows solid decides whether the hull test hits: with it false, a row hits only
        // through the shield.
        target->solid = c.solid;
        TTest_Object* bolt = Add_Object(local, kKind_Bolt, 50, 50, 0.5);
        local.Rebuild_Grid();
        THit_Result hit;
        // The shield must be strictly above 0.5, the shield test must be asked for and the target
        // must be a ship; in every other row the hull result stands.
        EXPECT_EQ(bolt->Find_Hit(0, c.shield_test, hit), c.want_hit) << c.name;
        EXPECT_EQ(hit.shield_hit, c.want_shield_hit) << c.name;
        if (c.want_shield_hit) {
            EXPECT_EQ(hit.point, bolt->Position()) << c.name;
        }
    }
}

TEST_F(FindHit, ACarrierPassesThroughItsOwnLaunchedFightersOnly) {
    // The carrier has radius 2 and speed 1, so its own sweep covers the fighter one unit away.
    TTest_Object* carrier = Add_Object(list, kKind_Ship, 50, 50, 2);
    carrier->speed = 1;
    TTest_Object* fighter = Add_Object(list, kKind_Ship, 51, 50, 1);
    fighter->carrier_id = carrier->Get_Id();
    carrier->fighters_out = {fighter->Get_Id()};
    list.Rebuild_Grid();
    THit_Result hit;
    // The carrier skips the fighter only while both links agree: the fighter's carrier_id names
    // the carrier and the carrier's fighters_out lists the fighter.
    EXPECT_FALSE(carrier->Find_Hit(0, false, hit)) << "its own fighter, still in its fighters-out list";
    // After a long fight the fighter's id may belong to a stranger that claims the same carrier id:
    // without the carrier's list entry the link does not count.
    carrier->fighters_out.clear();
    ASSERT_TRUE(carrier->Find_Hit(0, false, hit));
    EXPECT_EQ(hit.id, fighter->Get_Id());
    // A bolt is not a ship and never carries fighters, so it hits the fighter.
    TTest_Object* bolt = Bolt_At(51, 51);
    carrier->fighters_out = {fighter->Get_Id()};
    // The bolt excludes the carrier by id, yet the fighter link does not carry over to the bolt,
    // so the fighter is hit.
    ASSERT_TRUE(bolt->Find_Hit(carrier->Get_Id(), false, hit));
    EXPECT_EQ(hit.id, fighter->Get_Id());
}

TEST_F(FindHit, AnObjectInNoListHitsNothing) {
    // Built directly, not through Add_Object, so it belongs to no list and has no grid to search.
    TTest_Object loose(kKind_Bolt, 18);
    THit_Result hit;
    EXPECT_FALSE(loose.Find_Hit(0, true, hit));
}

// --- Range queries ---

TEST(RangeQueries, ShipsNearKeepsOnlyOtherShipsInTheSquareOfCells) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    // The asker itself is a ship in range but is left out; the planet and mine are skipped by type
    // and the ship at (90, 90) is outside the square.
    TTest_Object* asker = Add_Object(list, kKind_Ship, 50, 50, 1);
    TTest_Object* near_ship = Add_Object(list, kKind_Ship, 60, 50, 1);
    Add_Object(list, kKind_Planet, 55, 55, 1);
    Add_Object(list, kKind_Mine, 52, 48, 1);
    Add_Object(list, kKind_Ship, 90, 90, 1);
    list.Rebuild_Grid();
    EXPECT_EQ(Ids_Of(list.Ships_Near(*asker, 15)), (std::vector<uint16_t>{near_ship->Get_Id()}));
}

TEST(RangeQueries, ShipsNearListsShipsInTheOrderTheirFirstCellsAreMet) {
    // The square around (50, 50) with half side 30 covers columns 4 ... 16 and rows 4 ... 16, read
    // column by column, each column from its lowest row. A ship of radius 1 at (x, y) covers columns
    // trunc((x - 1) / 5) - 1 ... trunc((x + 1) / 5) + 1, and rows likewise.
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    TTest_Object* asker = Add_Object(list, kKind_Ship, 50, 50, 1);
    TTest_Object* east = Add_Object(list, kKind_Ship, 70, 30, 1);       // first met at column 12
    TTest_Object* west_high = Add_Object(list, kKind_Ship, 30, 70, 1);  // column 4, row 12
    TTest_Object* west_low = Add_Object(list, kKind_Ship, 30, 40, 1);   // column 4, row 6
    Add_Object(list, kKind_Planet, 30, 25, 1);                          // column 4, row 3 ... 6
    list.Rebuild_Grid();
    // Traced with the formula above: west_low covers rows 6 ... 9 and west_high rows 12 ... 15 in
    // column 4, met before east, whose columns start at 12; the planet is in column 4 but is no
    // ship.
    EXPECT_EQ(Ids_Of(list.Ships_Near(*asker, 30)),
              (std::vector<uint16_t>{west_low->Get_Id(), west_high->Get_Id(), east->Get_Id()}));
    // The range is not clamped to zero, so a negative value leaves the square empty rather than
    // just the asker's own cell.
    EXPECT_TRUE(list.Ships_Near(*asker, -5).empty()) << "a negative range covers no cell";
}

TEST(RangeQueries, ResultsStopAt100And10Ids) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    TTest_Object* asker = Add_Object(list, kKind_Ship, 500, 500, 1);
    // 120 ships of radius 0 on a 12 by 10 lattice spaced 15 apart, from (400, 400) to (565, 535),
    // all within range 200 of the asker.
    for (int i = 0; i < 120; ++i) {
        Add_Object(list, kKind_Ship, 400.0f + static_cast<float>(i % 12) * 15.0f,
                   400.0f + static_cast<float>(i / 12) * 15.0f, 0);
    }
    list.Rebuild_Grid();
    // With the asker there are 121 ships in range, so each result is cut off at its cap rather
    // than running out.
    EXPECT_EQ(list.Ships_Near(*asker, 200).size(), 100u);
    TObject_Type_Set ships;
    ships.set(static_cast<size_t>(TSpace_Object_Type::Ship));
    EXPECT_EQ(list.Objects_Of_Types_Near(*asker, ships, 1000).size(), 100u);
    // Hit candidates at a point stop at 10 ids, a smaller cap than the 100 of the range queries.
    EXPECT_EQ(list.Hit_Candidates_At(TVector{500, 500, 0}, 100, 100).size(), 10u);
}

TEST(RangeQueries, HitCandidatesAtAPointCollectEachIdOnce) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    // Radius 3 at (50, 50) spreads the asteroid over several cells; the result must still hold id
    // 1 only once.
    Add_Object(list, kKind_Asteroid, 50, 50, 3);  // many cells
    Add_Object(list, kKind_Star, 80, 80, 1);
    list.Rebuild_Grid();
    EXPECT_EQ(Ids_Of(list.Hit_Candidates_At(TVector{50, 50, 0}, 0, 10)), (std::vector<uint16_t>{1}));
    // The star, about 42 away, joins only when the second argument grows from 0 to 20.
    EXPECT_EQ(Ids_Of(list.Hit_Candidates_At(TVector{50, 50, 0}, 20, 10)), (std::vector<uint16_t>{1, 2}));
    EXPECT_TRUE(list.Hit_Candidates_At(TVector{20, 80, 0}, 1, 1).empty());
    // A NaN range covers no cell, like a range too small to reach any object.
    EXPECT_TRUE(list.Hit_Candidates_At(TVector{20, 80, 0}, NAN, 1).empty());
}

TEST(RangeQueries, ObjectsOfTypesNearFilterByTypeAndDistanceInIdOrder) {
    // No Setup_Map here: Objects_Of_Types_Near gives results without a grid.
    TSpace_Object_List list;
    TTest_Object* self = Add_Object(list, kKind_Ship, 0, 0, 1);
    TTest_Object* planet = Add_Object(list, kKind_Planet, 10, 0, 1);
    // The last argument sets the asteroid's type explicitly to Asteroid, which the type set below
    // leaves out.
    Add_Object(list, kKind_Asteroid, 5, 0, 1, static_cast<uint8_t>(TSpace_Object_Type::Asteroid));
    TTest_Object* far_ship = Add_Object(list, kKind_Ship, 30, 0, 1);
    TObject_Type_Set types;
    types.set(static_cast<size_t>(TSpace_Object_Type::Ship));
    types.set(static_cast<size_t>(TSpace_Object_Type::Planet));
    // Unlike Ships_Near, the asker itself is kept; at range 10 the planet centred 10 away is kept
    // and the ship at 30 is not.
    EXPECT_EQ(Ids_Of(list.Objects_Of_Types_Near(*self, types, 10)),
              (std::vector<uint16_t>{self->Get_Id(), planet->Get_Id()}));
    EXPECT_EQ(Ids_Of(list.Objects_Of_Types_Near(*self, types, 30)),
              (std::vector<uint16_t>{self->Get_Id(), planet->Get_Id(), far_ship->Get_Id()}));
}

TEST(RangeQueries, IdsInCellsNearAppendOnlyNewIds) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    TTest_Object* ship = Add_Object(list, kKind_Ship, 50, 50, 1);
    Add_Object(list, kKind_Planet, 56, 50, 1);
    Add_Object(list, kKind_Planet, 90, 90, 1);
    list.Rebuild_Grid();
    // Prefilled ids stay in front and in order; new ids are appended after them.
    std::vector<uint16_t> ids{7, 2};
    list.Ids_In_Cells_Near(*ship, 10, ids);
    // Id 1 is the asking ship itself, id 2 is already present and is not added again, and the
    // planet at (90, 90), id 3, is out of range.
    EXPECT_EQ(ids, (std::vector<uint16_t>{7, 2, 1}));
}

// --- Free spots ---

struct CrowdCase {
    const char* name;
    // Free space required between the point and any object's surface.
    double clearance;
    double x, y, z;
    // Whether the point counts as crowded.
    bool want;
    friend void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }
};

// One object of radius 2 at (10, 0, 0).
const CrowdCase kCrowds[] = {
    {"surface exactly at the clearance is crowded", 8, 0, 0, 0, true},
    {"just beyond the clearance is free", 7.9, 0, 0, 0, false},
    {"inside the object is crowded", 0, 10, 1, 0, true},
    {"height counts in the distance", 8, 10, 0, 11, false},
};

class PointCrowded : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(PointCrowded, ComparesTheDistanceToTheSurfaceWithTheClearance) {
    const CrowdCase& c = GetParam();
    TSpace_Object_List list;
    // No Setup_Map: Is_Point_Crowded works without the grid.
    Add_Object(list, kKind_Nebulae, 10, 0, 2);
    EXPECT_EQ(list.Is_Point_Crowded(c.clearance, c.x, c.y, c.z), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Points, PointCrowded, ::testing::ValuesIn(kCrowds), Row_Name());

TEST(FreeSpots, TheFirstRingOfAnEmptyMapIsFree) {
    Global_Random().Seed(5);
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    for (int i = 0; i < 50; ++i) {
        TVector spot;
        // With clearance 5 and 10 the first ring lies 15 from the centre along x or y, the sides
        // of the square 485 ... 515; an empty map accepts its first try.
        ASSERT_TRUE(list.Find_Free_Spot_Near(TVector{500, 500, 0}, 5, 10, spot));
        const bool on_ring = ((spot.x == 485 || spot.x == 515) && spot.y >= 485 && spot.y <= 515) ||
                             ((spot.y == 485 || spot.y == 515) && spot.x >= 485 && spot.x <= 515);
        EXPECT_TRUE(on_ring) << spot.x << ", " << spot.y;
        EXPECT_EQ(spot.z, 0);
    }
}

TEST(FreeSpots, PointsStayOnePercentInsideTheMapBorder) {
    Global_Random().Seed(6);
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 500));
    for (int i = 0; i < 50; ++i) {
        TVector spot;
        // The centre (0, 500) is a corner of the 1000 by 500 map, so ring points are pulled in to
        // x >= 10 and y <= 495, 1% of each side.
        ASSERT_TRUE(list.Find_Free_Spot_Near(TVector{0, 500, 0}, 5, 10, spot));
        EXPECT_GE(spot.x, 10);
        EXPECT_LE(spot.y, 495);
        ASSERT_TRUE(list.Find_Random_Free_Spot(5, spot));
        EXPECT_GE(spot.x, 10);
        EXPECT_LE(spot.x, 990);
        EXPECT_GE(spot.y, 5);
        EXPECT_LE(spot.y, 495);
    }
}

TEST(FreeSpots, ACrowdedMapGivesUpAfterElevenRingsOf21TriesAnd1001Draws) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    // A radius of 5000 puts every point of the map inside the planet, so each try fails.
    Add_Object(list, kKind_Planet, 500, 500, 5000);  // covers every point
    TVector spot;
    Global_Random().Seed(9);
    // A second generator with the same seed replays the expected draws; if the next values match,
    // the search used exactly that many.
    TRandom_Generator replay(9);
    EXPECT_FALSE(list.Find_Free_Spot_Near(TVector{500, 500, 0}, 5, 10, spot));
    for (int i = 0; i < 11 * 21; ++i) {
        // Each ring try takes two draws, a side from 1 to 4 and a place along it from 0 to 100.
        Random_Range(1, 4, replay);    // side
        Random_Range(0, 100, replay);  // place along it
    }
    EXPECT_EQ(Global_Random().Next_U32(), replay.Next_U32()) << "exactly 231 tries";

    Global_Random().Seed(10);
    replay.Seed(10);
    EXPECT_FALSE(list.Find_Random_Free_Spot(5, spot));
    for (int i = 0; i < 1001; ++i) {
        // The 1% border of a 1000 by 1000 map bounds each random coordinate to 10 ... 990.
        Random_Range(10, 990, replay);
        Random_Range(10, 990, replay);
    }
    EXPECT_EQ(Global_Random().Next_U32(), replay.Next_U32()) << "exactly 1001 draws";
}

TEST(FreeSpots, NearAnObjectTheRingStartsAtClearancePlusItsSize) {
    Global_Random().Seed(12);
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    TTest_Object* planet = Add_Object(list, kKind_Planet, 500, 500, 20);
    TVector spot;
    ASSERT_TRUE(list.Find_Free_Spot_Near_Object(*planet, 5, spot));
    // Ring 25 is crowded by the planet itself (surface 5 away at most); every free point lies at
    // least clearance beyond its surface.
    EXPECT_GT(std::hypot(spot.x - 500.0, spot.y - 500.0) - 20, 5);
}

// --- What the display sees ---

struct FilterCase {
    const char* name;
    uint8_t kind;
    uint8_t type;
    const char* event_name;
    bool is_player;
    // Placed on the x axis at this distance from the origin centre.
    float distance;
    // Turns on the debug switch that shows every object on both displays.
    bool sysmapall;
    bool want_map;
    bool want_radar;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

// The centre is the origin and the range 100.
const FilterCase kFilters[] = {
    {"a far planet is always shown", kKind_Planet, 6, "", false, 1000, false, true, true},
    {"a far nebula", kKind_Nebulae, 8, "", false, 1000, false, true, true},
    {"a far warp point", kKind_Warp_Point, 13, "", false, 1000, false, true, true},
    {"a far star", kKind_Star, 14, "", false, 1000, false, true, true},
    {"a far asteroid", kKind_Asteroid, 7, "", false, 1000, false, true, true},
    {"a far ship is hidden", kKind_Ship, 1, "", false, 1000, false, false, false},
    {"a ship within range", kKind_Ship, 1, "", false, 50, false, true, true},
    {"a ship exactly at the range", kKind_Ship, 1, "", false, 100, false, true, true},
    {"the player's ship far away", kKind_Ship, 1, "", true, 1000, false, true, true},
    {"a far base", kKind_Ship, 2, "", false, 1000, false, true, true},
    {"a far ship the story knows", kKind_Ship, 1, "7", false, 1000, false, true, true},
    {"a torpedo in range shows on the radar only", kKind_Torpedo, 5, "", false, 50, false, false, true},
    {"a far torpedo", kKind_Torpedo, 5, "", false, 1000, false, false, false},
    {"a directed torpedo in range", kKind_Directed_Torpedo, 5, "", false, 50, false, false, true},
    {"a bolt in range", kKind_Bolt, 18, "", false, 50, false, false, true},
    {"a cargo pod in range", kKind_Cargo, 15, "", false, 50, false, false, true},
    {"a beam is never shown", kKind_Beam, 17, "", false, 50, false, false, false},
    {"a mine is never shown", kKind_Mine, 19, "", false, 50, false, false, false},
    {"an explosion is never shown", kKind_Explosion, 11, "", false, 50, false, false, false},
    {"sysmapall shows everything", kKind_Explosion, 11, "", false, 1000, true, true, true},
};

class DisplayFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DisplayFilters, SystemMapAndRadarShowTheDocumentedObjects) {
    const FilterCase& c = GetParam();
    TSpace_Object_List list;
    // The last argument is the object's type code, given per row alongside its kind.
    TTest_Object* object = Add_Object(list, c.kind, c.distance, 0, 1, c.type);
    object->event_name = c.event_name;
    DebugSwitches switches;
    switches.sysmapall = c.sysmapall;
    // Player id 0 names no player, so only rows flagged is_player pass the object's own id.
    const uint16_t player = c.is_player ? object->Get_Id() : 0;
    EXPECT_EQ(Show_On_System_Map(*object, TVector{}, 100, player, switches), c.want_map) << c.name;
    EXPECT_EQ(Show_On_Radar(*object, TVector{}, 100, player, switches), c.want_radar) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Filters, DisplayFilters, ::testing::ValuesIn(kFilters), Row_Name());

TEST(DebugSwitches, FlagsMapInTheOrderTheGameOptionsSaveThem) {
    // Fourteen flags, one per switch; index 6 is sysmapall and 9 collisiongrid.
    std::array<bool, 14> flags{};
    flags[6] = true;  // sysmapall
    flags[9] = true;  // collisiongrid
    const DebugSwitches switches = DebugSwitches::From_Flags(flags);
    EXPECT_TRUE(switches.sysmapall);
    EXPECT_TRUE(switches.collisiongrid);
    // All twelve other switches must stay false, so no index feeds two switches.
    EXPECT_FALSE(switches.hideship || switches.stop || switches.nomove || switches.playeristarget ||
                 switches.showfiringpoints || switches.inv || switches.showtargetid ||
                 switches.listfiringpoints || switches.hidereticle || switches.lrs || switches.movecomps ||
                 switches.showmodelcenter);
    flags = {};
    flags[0] = true;
    // The first and last indices map to hideship and showmodelcenter, fixing both ends of the
    // order.
    flags[13] = true;
    EXPECT_TRUE(DebugSwitches::From_Flags(flags).hideship);
    EXPECT_TRUE(DebugSwitches::From_Flags(flags).showmodelcenter);
}

class HalfView : public ViewTest {
public:
    // An object counts as visible while its left edge is below x 50: the planet at 0 gives -1, the
    // one at 100 gives 99.
    bool Is_In_View(const TVector& centre, double radius) const override { return centre.x - radius < 50; }
    // The eye sits 10 above the origin, so the planet there is 10 away.
    TVector Eye() const override { return TVector{0, 0, 10}; }
};

TEST(SpaceObject, ViewTestsAndCameraDistanceGoThroughTheListsCamera) {
    // Declared before the list, so it is destroyed after it and outlives the list's pointer to it.
    HalfView view;
    TSpace_Object_List list;
    TTest_Object* near = Add_Object(list, kKind_Planet, 0, 0, 1);
    TTest_Object* far = Add_Object(list, kKind_Planet, 100, 0, 1);
    // Without a view test set, every object counts as on screen.
    EXPECT_TRUE(far->Is_On_Screen()) << "no camera: everything is in view";
    list.Set_View_Test(&view);
    EXPECT_TRUE(near->Is_On_Screen());
    EXPECT_FALSE(far->Is_On_Screen());
    // Measured to the centre, not the surface: radius 1 would give 9.
    EXPECT_FLOAT_EQ(near->Camera_Distance(), 10);
    // Clearing the view test returns the list to treating everything as in view.
    list.Set_View_Test(nullptr);
    EXPECT_TRUE(far->Is_On_Screen());
}

}  // namespace
