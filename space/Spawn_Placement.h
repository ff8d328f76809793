#pragma once
#include "foundation/MatrixFunctions.h"
#include "platform/Random.h"

#include <cstdint>
#include <optional>

class TSpace_Object_List;

// Where the game puts a ship it creates while a system runs (the test system's ships, the arena's,
// and every later spawner: appearance groups, jobs, ambushes): never touching another object, so
// nobody is rammed before a pilot has had a say. Positions written in map files are placed as they
// stand and do not come through here.
//
// Two objects touch when their centres are no farther apart than their radii added up (a mine by
// its trigger radius): the test the collision check makes before it looks at the meshes. A spot is
// clear when it keeps a gap beyond that from every planet, asteroid, ship, star and mine of the
// list that is not waiting for the purge.

// The room kept beyond the two radii: one collision grid cell, more than a ship moves in a step.
inline constexpr double kSpawn_Gap = 5.0;

// True when an object of this radius at point touches nothing in the list, with gap to spare, and
// lies inside the map (radius from its edges) when the list has one. except_id (0 for none) is
// passed over, so an object already in the list can test its own spot.
bool Is_Spawn_Spot_Clear(const TSpace_Object_List& list, const TVector& point, double radius,
                         double gap = kSpawn_Gap, uint16_t except_id = 0);

// The spot for an object of this radius: wanted itself when it is clear, otherwise the first clear
// point on rings widening outward from it, a radius and a half-gap apart, each ring started at an
// angle drawn from random (no draw is made when wanted is clear, so a run that needs no search keeps
// its sequence). Points stay at wanted's height. None when no ring within the map's reach has a
// clear point (at most 20,000 points are tested).
std::optional<TVector> Find_Spawn_Spot(const TSpace_Object_List& list, const TVector& wanted, double radius,
                                       TRandom_Generator& random, double gap = kSpawn_Gap,
                                       uint16_t except_id = 0);
