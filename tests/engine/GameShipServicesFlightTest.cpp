// The game lends its ships the real flight: a ship made with the game's services flies.
#include "campaign/Campaign_Content.h"
#include "engine/Game_Ship_Services.h"
#include "ships/Ship_Flight_Control.h"
#include "ships/SpaceObject_Ship.h"

#include <gtest/gtest.h>

TEST(GameShipServices, ShipsAreLentTheRealFlight) {
    TCampaign_Content content;
    TGame_Ship_Services game(content);
    EXPECT_NE(dynamic_cast<TShip_Flight_Control*>(game.Services().flight), nullptr);

    TShip_Component_List registry;
    TShip ship(registry);
    ship.Set_Services(game.Services());
    ship.identity.computer_controlled = false;
    ship.flight.top_speed = 0.5;
    ship.Set_Desired_Speed(0.5);
    ship.Set_Step_Accumulator(0);
    ship.Update(20);
    // From rest one acceleration (0.005), then one step along heading 0 (+y).
    EXPECT_DOUBLE_EQ(ship.flight.speed, 0.005);
    EXPECT_FLOAT_EQ(ship.Position().y, 0.005f);
}
