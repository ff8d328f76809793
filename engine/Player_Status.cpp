/*
 * Turns the player's ship, looked up by id in the object list, into one status line. The ship's
 * four shield sides are each added up, and hull and shields are printed to whole points. The map
 * name is appended last in every case but "none".
 */
#include "engine/Player_Status.h"

#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <cstdio>

std::string Player_Status_Line(const TSpace_Object_List* list, uint16_t player_ship_id) {
    if (list == nullptr || player_ship_id == 0) {
        return "player: none";
    }
    // An id that now names another kind of object counts as gone, as the death test has it.
    const TShip* ship = dynamic_cast<const TShip*>(list->Find_Ship(player_ship_id));
    if (ship == nullptr || ship->destruction.dying) {
        return "player: destroyed map=" + list->Map_Name();
    }
    double shields = 0;
    double shields_maximum = 0;
    // Walks every shield side, taking each side's current value and its maximum at the same index.
    for (size_t side = 0; side < ship->defence.shields.size(); ++side) {
        shields += ship->defence.shields[side];
        shields_maximum += ship->defence.shields_maximum[side];
    }
    char text[160];
    std::snprintf(text, sizeof text, "player: alive hull=%.0f/%d shields=%.0f/%.0f map=", ship->defence.internal,
                  ship->defence.internal_maximum, shields, shields_maximum);
    // The formatted text is joined with the map name, so a long map name is never cut short by the
    // fixed buffer.
    return text + list->Map_Name();
}
