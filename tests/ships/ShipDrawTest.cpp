// Drawing a ship: its model in the display's ambient light, the warp flash and markers after it,
// nothing for the hidden player ship, and its parts (lights, and firing points on request).
#include "ShipTestKit.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ship_test;

namespace {

// Fixture for one ship, computer or player, at (10, 0, 0) with two lights and one firing point.
// The list owns the ship and `ship` is only a pointer into it, so the ship lives as long as the
// fixture. The switches are lent to the list before the ship is added, and Prepare_Frame runs
// last, once every part is in place.
struct Drawn_Ship {
    Recording_Services services;
    DebugSwitches switches;
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip* ship = nullptr;

    explicit Drawn_Ship(bool computer) {
        list.Set_Debug_Switches(&switches);
        auto owned = std::make_unique<TShip>(registry);
        owned->Set_Services(services.services);
        owned->identity.computer_controlled = computer;
        owned->Set_Position(10, 0, 0);
        owned->Add_Light(TVector{0, 3, 4});
        owned->Add_Light(TVector{1, 0, 0});
        owned->Add_Firing_Point(TVector{0, 2, 0}, 3000, 600);
        ship = owned.get();
        list.Add(std::move(owned));
        ship->Prepare_Frame();
    }
};

TEST(ShipDraw, PartsAreTheModelsLightsAndOnRequestItsFiringPoints) {
    Drawn_Ship d(true);
    EXPECT_TRUE(d.ship->Has_Parts());
    EXPECT_EQ(d.ship->Part_Count(), 2);
    EXPECT_FLOAT_EQ(d.ship->Part_Camera_Distance(1), std::sqrt(125.0f));  // (10, 3, 4) from the origin
    // Part 3 is the firing point. It does not count while showfiringpoints is off, so here it
    // reads as no part and gives 0.
    EXPECT_EQ(d.ship->Part_Camera_Distance(3), 0.0f);
    d.switches.showfiringpoints = true;
    EXPECT_EQ(d.ship->Part_Count(), 3);
    // Parts run from 1 to Part_Count. Parts 0 and 4 lie outside that range and record nothing, so
    // only parts 1 and 3 reach the services.
    for (int32_t part : {0, 1, 3, 4}) {
        d.ship->Draw_Part(part);
    }
    ASSERT_EQ(d.services.parts.size(), 2u);
    EXPECT_EQ(d.services.parts[0].part, 1);
    EXPECT_EQ(d.services.parts[0].at, (TVector{10, 3, 4}));
    EXPECT_TRUE(d.services.parts[0].light);
    EXPECT_EQ(d.services.parts[1].part, 3);
    EXPECT_EQ(d.services.parts[1].at, (TVector{10, 2, 0}));
    EXPECT_FALSE(d.services.parts[1].light);
}

TEST(ShipDraw, TheModelIsDrawnInTheDisplaysAmbientLightThenTheFlashAndMarkers) {
    TModel_Folder folder("ship_draw");
    Drawn_Ship d(true);
    d.ship->Set_Device(folder.device.get());
    d.ship->Load_Visual("Marker.x", "", true, "");
    ASSERT_TRUE(d.ship->Has_Model()) << d.ship->Last_Visual_Error();
    // Prepared again now that a model is loaded. Clearing the calls leaves only what Draw itself
    // asks for.
    d.ship->Prepare_Frame();
    d.services.calls.clear();
    d.ship->visuals.warp_flash_state = 1;
    d.ship->Draw();
    EXPECT_TRUE(d.ship->Drawn());
    EXPECT_EQ(folder.device->Get_Render_State(TRender_State::Ambient), 0xFF7F7F7Fu);  // grey 0.5
    EXPECT_EQ(d.services.calls, (std::vector<std::string>{"warp flash", "markers"}));
}

TEST(ShipDraw, ThePlayersShipIsNotDrawnWhileHideshipIsOn) {
    TModel_Folder folder("ship_hidden");
    // Not computer controlled, so this is the player's ship, the one hideship is set to hide here.
    Drawn_Ship d(false);
    d.switches.hideship = true;
    d.ship->Set_Device(folder.device.get());
    d.ship->Load_Visual("Marker.x", "", true, "");
    ASSERT_TRUE(d.ship->Has_Model());
    d.services.calls.clear();
    d.ship->Draw();
    EXPECT_FALSE(d.ship->Drawn());
    EXPECT_TRUE(d.services.calls.empty());
    // While hidden, the ship reports no parts either.
    EXPECT_FALSE(d.ship->Has_Parts());
}

}  // namespace
