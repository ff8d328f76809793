// The game lends its ships the real damage control: hits wear shields down and regeneration
// builds them up again.
#include "campaign/Campaign_Content.h"
#include "engine/Game_Ship_Services.h"
#include "ships/SpaceObject_Ship.h"

#include <gtest/gtest.h>

namespace {

TEST(GameShipServices, ShipsTakeHitsAndRegenerateThroughTheRealDamageControl) {
    TCampaign_Content content;
    TGame_Ship_Services game(content);
    TShip_Component_List registry;
    TShip ship(registry);
    ship.Set_Services(game.Services());
    ship.defence.base_shields = {40, 40, 40, 40};
    ship.ratings.base_shields_regeneration = 5;
    ship.Recalculate();
    ship.Fill_Shields();

    // Heading 0 faces +y: a point ahead lies on the front.
    ship.Take_Hit(0, 1, TVector{0.5f, 10, 0}, 25);
    EXPECT_EQ(ship.defence.shields[0], 15);
    EXPECT_EQ(ship.Shield_Toward(TVector{0.5f, 10, 0}), 15);
    for (int step = 0; step < 10; ++step) {
        game.Services().damage->Regenerate(ship, 20);
    }
    EXPECT_EQ(ship.defence.shields[0], 16);
}

}  // namespace
