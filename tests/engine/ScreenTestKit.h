#pragma once
#include "EngineTestKit.h"

#include "engine/DC_Main.h"
#include "engine/Game_Screen_Seams.h"
#include "foundation/GameOptions.h"
#include "ships/Component.h"
#include "ships/ShipServices.h"
#include "ships/SpaceObject_Ship.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Weapons that record what the player's commands asked of them. A ship counts another as hostile
// when both have a race and the races differ.
class TRecording_Weapons final : public IShip_Weapons {
public:
    void Autofire(TShip&) override {}
    void Recover_Fighter(TShip&, uint16_t) override {}
    bool Use_Item(TShip&, uint16_t component, int32_t position) override {
        calls.push_back("use " + std::to_string(component) + " at " + std::to_string(position));
        return true;
    }
    bool Is_Hostile(const TShip& ship, const TShip& other) const override {
        return ship.identity.race_index != 0 && other.identity.race_index != 0 &&
               ship.identity.race_index != other.identity.race_index;
    }
    void Fire_Bank(TShip&, int32_t bank) override { calls.push_back("fire " + std::to_string(bank)); }
    void Order_Fighters(TShip&, uint16_t order) override {
        calls.push_back("order " + std::to_string(order));
    }

    std::vector<std::string> calls;
};

// Window factory that opens every window it is not told to refuse, and remembers the requests.
class TFake_Dialogs final : public IGame_Dialogs {
public:
    bool Open(const std::string& name, const TDialog_Request& request) override {
        opened.push_back(name);
        last_request = request;
        return !refused.contains(name) && !refuse_all;
    }
    std::vector<std::string> opened;
    std::map<std::string, bool> refused;
    bool refuse_all = false;
    TDialog_Request last_request;
};

// The game screen over a null frame with the default globals, and ships lent recording weapons.
struct TScreen_Rig {
    TNull_Frame f;
    TShip_Component_List registry;
    TRecording_Weapons weapons;
    TShip_Services services = Ship_Services_With_Nulls();
    std::unique_ptr<TDC_Main> screen;

    TScreen_Rig() {
        f.context.Create_Globals(nullptr);
        services.weapons = &weapons;
        screen = std::make_unique<TDC_Main>(*f.frame, f.context);
        screen->Set_Game_Running(true);
        List().Setup_Map(1000, 1000);
    }
    ~TScreen_Rig() {
        screen.reset();
        List().Clear();
        f.context.Destroy_Globals();
    }

    TSpace_Object_List& List() { return *f.context.Space_Objects(); }
    TGame_Options& Options() { return *f.context.Game_Options(); }

    // A ship at (x, y) of a race (0 = none); the player's when player is set.
    TShip* Add_Ship(const std::string& name, uint16_t race, float x, float y, bool player = false) {
        auto ship = std::make_unique<TShip>(registry);
        ship->Set_Services(services);
        ship->Set_Name(name);
        ship->Set_Displayed_Name(name);
        ship->identity.race_index = race;
        ship->identity.computer_controlled = !player;
        ship->flight.top_speed = 2.0;
        ship->flight.top_speed_cap = 2.0;
        ship->Set_Position(x, y, 0);
        TShip* raw = ship.get();
        const uint16_t id = List().Add(std::move(ship));
        if (player) {
            f.context.Set_Player_Ship_Id(id);
        }
        return raw;
    }
    // An object of another kind at (x, y).
    TSpace_Object* Add_Object(const std::string& name, uint8_t kind, float x, float y) {
        auto object = std::make_unique<TLogged_Object>(name, log, kind);
        object->Set_Position(x, y, 0);
        TSpace_Object* raw = object.get();
        List().Add(std::move(object));
        return raw;
    }
    // Messages shown so far.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const TDC_Main::TMessage_Line& line : screen->Messages()) {
            texts.push_back(line.text);
        }
        return texts;
    }

    TEvent_Log log = Make_Log();
};
