#pragma once
#include <cstdint>
#include <string>

class TSpace_Object_List;

// The line a run without a window ends with, so tests and scripts can tell what became of the
// player: "player: alive hull=H/HMAX shields=S/SMAX map=NAME" (hull and the four shields added up,
// to the nearest whole point), "player: destroyed map=NAME" when the player's ship is gone or dying,
// or "player: none" when the run has no player's ship (id 0, or no object list).
std::string Player_Status_Line(const TSpace_Object_List* list, uint16_t player_ship_id);
