#include "space/Spawn_Placement.h"

#include "tests/support/TestObjects.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// --- Is a spot clear ---

struct ClearCase {
    const char* name;
    // Puts what the spot is tested against into a 1000 x 1000 map.
    std::function<void(TSpace_Object_List&)> setup;
    float x, y, z;   // the spot
    double radius;   // of the object to be placed
    bool want_clear;
    friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
};

// A ship of radius 10 at (500, 500); the default gap is 5, so a ship of radius 10 needs its centre
// more than 25 away.
void One_Ship(TSpace_Object_List& list) {
    Add_Object(list, kKind_Ship, 500, 500, 10);
}

const ClearCase kClear[] = {
    {"an empty map is clear", [](TSpace_Object_List&) {}, 500, 500, 0, 10, true},
    {"on top of a ship is not clear", One_Ship, 505, 500, 0, 10, false},
    {"hulls and gap exactly touching is not clear", One_Ship, 525, 500, 0, 10, false},
    {"just beyond the gap is clear", One_Ship, 525.1f, 500, 0, 10, true},
    {"the placed object's own radius counts", One_Ship, 530, 500, 0, 16, false},
    {"a planet, an asteroid and a star block like ships",
     [](TSpace_Object_List& l) {
         Add_Object(l, kKind_Planet, 300, 300, 30);
         Add_Object(l, kKind_Asteroid, 500, 500, 5);
         Add_Object(l, kKind_Star, 700, 700, 20);
     },
     515, 500, 0, 5, false},
    {"a mine blocks by its trigger radius",
     [](TSpace_Object_List& l) { Add_Object(l, kKind_Mine, 500, 500, 2)->grid_radius = 30; }, 538, 500, 0,
     4, false},
    {"objects nothing collides with are passed over",
     [](TSpace_Object_List& l) {
         Add_Object(l, kKind_Smoke, 500, 500, 10);
         Add_Object(l, kKind_Bolt, 500, 500, 10);
         Add_Object(l, kKind_Nebulae, 500, 500, 50);
         Add_Object(l, kKind_Warp_Point, 500, 500, 10);
     },
     500, 500, 0, 10, true},
    {"an object waiting for the purge is passed over",
     [](TSpace_Object_List& l) { l.Kill(Add_Object(l, kKind_Ship, 500, 500, 10)->Get_Id()); }, 500, 500,
     0, 10, true},
    {"height counts in the distance", One_Ship, 500, 500, 40, 10, true},
    {"a spot whose hull crosses the map's edge is not clear", [](TSpace_Object_List&) {}, 5, 500, 0, 10, false},
    {"a spot off the map is not clear", [](TSpace_Object_List&) {}, 500, 1200, 0, 10, false},
};

class SpawnSpotClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(SpawnSpotClear, NoCollisionObjectWithinBothRadiiAndTheGap) {
    const ClearCase& c = GetParam();
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    c.setup(list);
    EXPECT_EQ(Is_Spawn_Spot_Clear(list, TVector{c.x, c.y, c.z}, c.radius), c.want_clear) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Spawning, SpawnSpotClear, ::testing::ValuesIn(kClear), Row_Name());

TEST(SpawnSpotClear, AnObjectPassesOverItselfAndTheGapIsTheCallers) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    TTest_Object* ship = Add_Object(list, kKind_Ship, 500, 500, 10);
    EXPECT_FALSE(Is_Spawn_Spot_Clear(list, ship->Position(), 10));
    EXPECT_TRUE(Is_Spawn_Spot_Clear(list, ship->Position(), 10, kSpawn_Gap, ship->Get_Id()));
    // 24 apart: two hulls of 10 with 4 between them.
    EXPECT_TRUE(Is_Spawn_Spot_Clear(list, TVector{524, 500, 0}, 10, 3.9));
    EXPECT_FALSE(Is_Spawn_Spot_Clear(list, TVector{524, 500, 0}, 10, 4.0));
    // A map without extent bounds nothing; a point that is not a number is never clear.
    TSpace_Object_List no_map;
    EXPECT_TRUE(Is_Spawn_Spot_Clear(no_map, TVector{-5000, 8000, 0}, 10));
    EXPECT_FALSE(Is_Spawn_Spot_Clear(no_map, TVector{NAN, 0, 0}, 10));
}

// --- Finding a spot ---

TEST(FindSpawnSpot, AClearSpotIsTakenAsItIsWithoutADraw) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    One_Ship(list);
    TRandom_Generator random(7), untouched(7);
    const std::optional<TVector> spot = Find_Spawn_Spot(list, TVector{600, 500, 0}, 10, random);
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->x, 600.0f);
    EXPECT_EQ(spot->y, 500.0f);
    // The generator was not used, so a run that needs no search keeps its sequence.
    EXPECT_EQ(random.Next_U32(), untouched.Next_U32());
}

TEST(FindSpawnSpot, ACrowdedSpotGivesTheNearestClearRingTheSameForTheSameSeed) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 1000));
    Add_Object(list, kKind_Ship, 500, 500, 12);
    const TVector wanted{500, 500, 0};
    TRandom_Generator random(7);
    const std::optional<TVector> spot = Find_Spawn_Spot(list, wanted, 10, random);
    ASSERT_TRUE(spot.has_value());
    EXPECT_TRUE(Is_Spawn_Spot_Clear(list, *spot, 10));
    // Rings 12.5 apart (a radius and half the gap); a spot must lie beyond 10 + 12 + 5 = 27: the third.
    EXPECT_NEAR(Point_Distance(*spot, wanted), 37.5, 1e-3);
    EXPECT_EQ(spot->z, 0.0f);
    TRandom_Generator again(7);
    const std::optional<TVector> replay = Find_Spawn_Spot(list, wanted, 10, again);
    ASSERT_TRUE(replay.has_value());
    EXPECT_EQ(replay->x, spot->x);
    EXPECT_EQ(replay->y, spot->y);
}

TEST(FindSpawnSpot, ASearchFromTheEdgeStaysOnTheMap) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(200, 200));
    Add_Object(list, kKind_Planet, 15, 15, 30);
    TRandom_Generator random(3);
    const std::optional<TVector> spot = Find_Spawn_Spot(list, TVector{10, 10, 0}, 8, random);
    ASSERT_TRUE(spot.has_value());
    EXPECT_GE(spot->x, 8.0f);
    EXPECT_GE(spot->y, 8.0f);
    EXPECT_TRUE(Is_Spawn_Spot_Clear(list, *spot, 8));
}

TEST(FindSpawnSpot, AFullMapHasNoSpot) {
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(100, 100));
    Add_Object(list, kKind_Star, 50, 50, 200);
    TRandom_Generator random(1);
    EXPECT_FALSE(Find_Spawn_Spot(list, TVector{50, 50, 0}, 5, random).has_value());
    // Nor does a wanted point or a size that is not a number.
    EXPECT_FALSE(Find_Spawn_Spot(list, TVector{NAN, 50, 0}, 5, random).has_value());
    EXPECT_FALSE(Find_Spawn_Spot(list, TVector{10, 10, 0}, NAN, random).has_value());
}

}  // namespace
