// Warp transitions and the move of the player to another star system, on a two-system campaign
// whose files, story and maps are fakes kept in memory.
#include "ScreenTestKit.h"

#include <gtest/gtest.h>

namespace {

// Two systems: 1 "ashfall" (shown "Ashfall Reach") and 2 "verrin" (shown "Verrin Expanse").
class TTwo_Systems final : public ICampaign_Maps {
public:
    // Only maps 1 and 2 exist here. Any other number gives an empty name.
    int32_t Map_Count() const override { return 2; }
    int32_t Current_Map() const override { return current; }
    std::string Map_Name(int32_t map) const override {
        return map == 1 ? "ashfall" : map == 2 ? "verrin" : "";
    }
    std::string Display_Name(int32_t map) const override {
        return map == 1 ? "Ashfall Reach" : map == 2 ? "Verrin Expanse" : "";
    }
    // Matching is exact against the two lower-case names, and anything else gives 0, which stands
    // for no such map.
    int32_t Map_Number(const std::string& name) const override {
        return name == "ashfall" ? 1 : name == "verrin" ? 2 : 0;
    }
    // Only systems 1 and 2 have connection lists. The screen can mark entries used through these
    // pointers.
    std::vector<TMap_Connection>* Connections(int32_t map) override {
        return map == 1 ? &from_1 : map == 2 ? &from_2 : nullptr;
    }
    // Records the player's new system and position; tests read the system back through current.
    void Set_Current_Location(int32_t map, const TVector& position) override {
        current = map;
        location = position;
    }

    int32_t current = 1;
    TVector location{};
    std::vector<TMap_Connection> from_1, from_2;
};

// Map files as lists of object names; loading a system also brings its own component instances
// into the registry, as the real files do.
class TMemory_Store final : public IWorld_Store {
public:
    explicit TMemory_Store(TShip_Component_List& registry, TEvent_Log log)
        : registry_(registry), log_(std::move(log)) {}

    // The call is logged before the failure check, so a failed save still shows in calls. A save
    // replaces the map's file with the names in slots 1 to Count, in slot order.
    bool Save_Map(int32_t map, const TSpace_Object_List& list) override {
        calls.push_back("save " + std::to_string(map));
        if (fail_save) {
            return false;
        }
        std::vector<std::string>& names = files[map];
        names.clear();
        for (int32_t slot = 1; slot <= list.Count(); ++slot) {
            names.push_back(list.Get_By_Slot(slot)->Get_Name());
        }
        return true;
    }
    // A failing load empties the list and returns false, which leaves the screen to restore the
    // old system itself. Otherwise the list is rebuilt from the file's names, and the system's own
    // component instances are registered after it.
    bool Load_Map(int32_t map, TSpace_Object_List& list) override {
        calls.push_back("load " + std::to_string(map));
        if (fail_load.contains(map)) {
            list.Clear();
            return false;
        }
        list.Clear();
        for (const std::string& name : files[map]) {
            list.Add(std::make_unique<TLogged_Object>(name, log_));
        }
        for (int i = 0; i < instances_per_system; ++i) {
            TShip_Component c;
            c.name = "system " + std::to_string(map) + " item";
            registry_.Add_Component(c);
        }
        return true;
    }
    // Records both the description and the player's ship id, so tests can check the autosave's
    // wording and that it names the moved ship.
    bool Autosave(const std::string& description, uint16_t player_ship_id) override {
        calls.push_back("autosave " + description + " " + std::to_string(player_ship_id));
        return true;
    }

    std::map<int32_t, std::vector<std::string>> files;
    std::vector<std::string> calls;
    bool fail_save = false;
    std::map<int32_t, bool> fail_load;
    int instances_per_system = 1;

private:
    TShip_Component_List& registry_;
    TEvent_Log log_;
};

class TRecording_Story final : public IStory {
public:
    void Raise_Enters_System(const std::string& map) override { raised.push_back("enters " + map); }
    void Raise_Leaves_Site(const std::string& map, const std::string& site) override {
        raised.push_back("leaves " + map + " " + site);
    }
    bool Force_Event(const std::string& name) override {
        raised.push_back("force " + name);
        return true;
    }
    std::vector<std::string> raised;
};

struct Warp_Rig {
    TScreen_Rig rig;
    TTwo_Systems maps;
    // rig is declared before store, so rig.registry and rig.log already exist when store is built
    // from them.
    TMemory_Store store{rig.registry, rig.log};
    TRecording_Story story;
    TShip* ship = nullptr;

    // The player's ship, of race 1, starts at (100, 100) in system 1. A planet at (600, 600) stays
    // behind in system 1. System 2's file holds two objects.
    Warp_Rig() {
        rig.screen->Set_Campaign_Maps(&maps);
        rig.screen->Set_World_Store(&store);
        rig.screen->Set_Story(&story);
        store.files[2] = {"Verrin", "Verrin Gate"};
        ship = rig.Add_Ship("Player", 1, 100, 100, true);
        rig.Add_Object("Ashfall", kKind_Planet, 600, 600);
    }
    void Connect(int32_t type, const TVector& entrance, const TVector& far_entrance) {
        // Adds an unused connection of the given type from system 1 to system 2. Its entrance is
        // here, and its far entrance is the arrival point in system 2.
        maps.from_1.push_back(TMap_Connection{type, entrance, 2, far_entrance, false});
    }
    // One warp test of 20 ms; the destination map, 0 when none started.
    int32_t Test(TVector* position = nullptr) {
        int32_t map = 0;
        TVector at{};
        // Warp_Test writes the destination map and arrival point through its references; map stays
        // 0 when no warp starts.
        rig.screen->Warp_Test(20, map, at);
        if (position) {
            *position = at;
        }
        return map;
    }
};

TEST(WarpTest, AnAlwaysConnectionNearItsEntranceStartsTheArrivalFlash) {
    Warp_Rig w;
    // The entrance is 5 units from the ship, and type 1 needs no earlier use. The arrival point is
    // the far entrance, the flash state becomes 2 and the connection is marked used.
    w.Connect(1, TVector{105, 100, 0}, TVector{40, 50, 0});
    TVector to{};
    EXPECT_EQ(w.Test(&to), 2);
    EXPECT_FLOAT_EQ(to.x, 40);
    EXPECT_EQ(w.ship->visuals.warp_flash_state, 2);
    EXPECT_TRUE(w.maps.from_1[0].used);
}

TEST(WarpTest, TenUnitsIsNearElevenIsNot) {
    Warp_Rig w;
    // From (100, 100), 111 is 11 units away and 110 is 10, so the reach is 10 units inclusive.
    w.Connect(1, TVector{111, 100, 0}, TVector{});
    EXPECT_EQ(w.Test(), 0);
    w.maps.from_1[0].entrance = TVector{110, 100, 0};
    EXPECT_EQ(w.Test(), 2);
}

TEST(WarpTest, ADestinationInitiatedConnectionOpensOnlyAfterComingThrough) {
    Warp_Rig w;
    // Type 2 starts nothing until the connection is marked used.
    w.Connect(2, TVector{100, 100, 0}, TVector{40, 50, 0});
    EXPECT_EQ(w.Test(), 0);
    w.maps.from_1[0].used = true;  // the player once came through from the other side
    EXPECT_EQ(w.Test(), 2);
}

TEST(WarpTest, ASourceInitiatedConnectionWorksBackwardsOnlyAfterUse) {
    Warp_Rig w;
    // The connection leads from system 2 into system 1 at the player's position.
    w.maps.from_2.push_back(TMap_Connection{3, TVector{300, 300, 0}, 1, TVector{100, 100, 0}, false});
    EXPECT_EQ(w.Test(), 0);
    w.maps.from_2[0].used = true;
    TVector to{};
    EXPECT_EQ(w.Test(&to), 2);
    EXPECT_FLOAT_EQ(to.x, 300);
}

TEST(WarpTest, OfTwoQualifyingEntrancesTheLastWins) {
    Warp_Rig w;
    // Both entrances are within reach, 0 and 2 units away. The later one in the list decides the
    // arrival point, x 2.
    w.Connect(1, TVector{100, 100, 0}, TVector{1, 1, 0});
    w.Connect(1, TVector{102, 100, 0}, TVector{2, 2, 0});
    TVector to{};
    EXPECT_EQ(w.Test(&to), 2);
    EXPECT_FLOAT_EQ(to.x, 2);
}

TEST(WarpTest, TheCooldownCountsDownFirstAndADyingShipGoesNowhere) {
    Warp_Rig w;
    w.Connect(1, TVector{100, 100, 0}, TVector{});
    // Each test first takes 20 ms off the lockout, so 30 becomes 10 and then 0. No warp starts
    // while it counts, not even on the tick it reaches 0.
    w.ship->visuals.warp_lockout_ms = 30;
    EXPECT_EQ(w.Test(), 0);
    EXPECT_EQ(w.ship->visuals.warp_lockout_ms, 10);
    EXPECT_EQ(w.Test(), 0);
    EXPECT_EQ(w.ship->visuals.warp_lockout_ms, 0);
    // A dying ship neither starts a warp nor can be moved directly, and nothing reaches the store.
    w.ship->destruction.dying = true;
    EXPECT_EQ(w.Test(), 0);
    EXPECT_FALSE(w.rig.screen->Move_Player_To_New_Map(2, TVector{}));
    EXPECT_TRUE(w.store.calls.empty());
}

TEST(WarpMove, TheUpdateWaitsForTheFlashThenMovesTheShipAndItsItems) {
    Warp_Rig w;
    w.Connect(1, TVector{100, 100, 0}, TVector{40, 50, 0});
    // Two items at registry 3 and 5 among others' instances; the new system's own instance takes
    // slot 3, so they come back as 5 and 6: each entry must be renumbered once only.
    for (int i = 1; i <= 5; ++i) {
        TShip_Component c;
        c.name = "item " + std::to_string(i);
        w.rig.registry.Add_Component(c);
    }
    // Both entries sit at positions past the ship's last slot.
    w.ship->Inventory().Add_Entry(3, w.ship->Slot_Count() + 1, 0, 0, 0, 0);
    w.ship->Inventory().Add_Entry(5, w.ship->Slot_Count() + 2, 0, 0, 0, 0);
    // Target ids from system 1 mean nothing in system 2, so the move must clear all three.
    w.ship->pilot.selected_target_id = 2;
    w.ship->pilot.current_target_id = 2;
    w.ship->pilot.follow_target_id = 2;

    w.rig.screen->On_Timer(1000);
    // By the tick at 1020 the warp to system 2 is pending.
    w.rig.screen->On_Timer(1020);
    ASSERT_TRUE(w.rig.screen->Transition_Pending());
    // While the arrival flash runs, the tick neither saves nor loads. The test ends the flash by
    // hand so the next tick completes the move.
    w.rig.screen->On_Timer(1040);
    EXPECT_TRUE(w.store.calls.empty());  // the flash still runs
    w.ship->visuals.warp_flash_state = 0;
    w.rig.screen->On_Timer(1060);
    EXPECT_FALSE(w.rig.screen->Transition_Pending());

    // The old system is saved, then the new one is loaded. Last comes an autosave described by the
    // new system's display name and carrying the player's ship id.
    EXPECT_EQ(w.store.calls,
              (std::vector<std::string>{"save 1", "load 2",
                                        "autosave Autosave - Verrin Expanse " +
                                            std::to_string(w.rig.f.context.Player_Ship_Id())}));
    EXPECT_EQ(w.store.files[1], (std::vector<std::string>{"Ashfall"}));  // the ship left first
    TShip* ship = w.rig.screen->Player_Ship();
    ASSERT_EQ(ship, w.ship);
    // Three objects: the two loaded from system 2's file, plus the same TShip object, placed at
    // the far entrance.
    EXPECT_EQ(w.rig.List().Count(), 3);
    EXPECT_FLOAT_EQ(ship->Position().x, 40);
    EXPECT_FLOAT_EQ(ship->Position().y, 50);
    EXPECT_EQ(ship->pilot.selected_target_id, 0);
    EXPECT_EQ(ship->pilot.current_target_id, 0);
    EXPECT_EQ(ship->pilot.follow_target_id, 0);
    // Arrival sets a 20000 ms lockout, so a fresh warp cannot start straight back.
    EXPECT_EQ(ship->visuals.warp_lockout_ms, 20000);
    EXPECT_EQ(w.maps.current, 2);
    EXPECT_EQ(w.rig.screen->Header_Text(), "Verrin Expanse");
    EXPECT_EQ(w.story.raised, (std::vector<std::string>{"enters verrin"}));
    EXPECT_TRUE(w.rig.screen->Game_Running());
    EXPECT_FALSE(w.rig.screen->Is_Paused());
    // The camera follows the ship under its id in the new list.
    EXPECT_EQ(w.rig.f.frame->Camera().followed_id, ship->Get_Id());

    std::vector<std::string> items;
    for (int32_t i = 1; i <= ship->Inventory().Entry_Count(); ++i) {
        items.push_back(ship->Inventory().Entry_Component(i)->name);
    }
    // The items still resolve to their own components after the registry renumbering.
    EXPECT_EQ(items, (std::vector<std::string>{"item 3", "item 5"}));
    EXPECT_EQ(w.rig.registry.Get_Component(3)->name, "system 2 item");
}

TEST(WarpMove, AFailedSaveSkipsTheAutosave) {
    Warp_Rig w;
    w.store.fail_save = true;
    // A failed save still lets the move go ahead and return true; only the autosave is skipped.
    EXPECT_TRUE(w.rig.screen->Move_Player_To_New_Map(2, TVector{40, 50, 0}));
    EXPECT_EQ(w.store.calls, (std::vector<std::string>{"save 1", "load 2"}));
}

TEST(WarpMove, AFailedLoadBringsTheShipBackWithoutAnAutosave) {
    Warp_Rig w;
    w.store.fail_load[2] = true;
    // On a failed load, the screen reloads system 1 and restores the current map and the ship's
    // position. It raises no story event and shows a single message.
    EXPECT_FALSE(w.rig.screen->Move_Player_To_New_Map(2, TVector{40, 50, 0}));
    EXPECT_EQ(w.store.calls, (std::vector<std::string>{"save 1", "load 2", "load 1"}));
    EXPECT_EQ(w.maps.current, 1);
    EXPECT_FLOAT_EQ(w.ship->Position().x, 100);
    EXPECT_EQ(w.rig.screen->Player_Ship(), w.ship);
    EXPECT_TRUE(w.story.raised.empty());
    EXPECT_EQ(w.rig.Messages(), (std::vector<std::string>{"*** The star system could not be loaded ***"}));
}

TEST(WarpMove, MapsOutsideTheCampaignAndACooldownRefuseTheMove) {
    Warp_Rig w;
    // Map 3 is past the count, and 0 names no map. A lockout of only 5 ms also refuses the move.
    // None of these touch the store or leave the game paused.
    EXPECT_FALSE(w.rig.screen->Move_Player_To_New_Map(3, TVector{}));
    EXPECT_FALSE(w.rig.screen->Move_Player_To_New_Map(0, TVector{}));
    w.ship->visuals.warp_lockout_ms = 5;
    EXPECT_FALSE(w.rig.screen->Move_Player_To_New_Map(2, TVector{}));
    EXPECT_TRUE(w.store.calls.empty());
    EXPECT_FALSE(w.rig.screen->Is_Paused());
}

TEST(WarpMove, TheConsoleWarpsByNumberOrNameAndForcesEventsWhateverTheirName) {
    Warp_Rig w;
    w.rig.screen->Execute_Console("warp");    // no number: nothing
    w.rig.screen->Execute_Console("warp 3");  // past the campaign's maps
    EXPECT_TRUE(w.store.calls.empty());
    w.ship->visuals.warp_lockout_ms = 9999;  // the debug warp ignores the cooldown
    // WARPMAP takes a name in any case and ignores the lockout. It moves only the system, not the
    // ship's coordinates.
    w.rig.screen->Execute_Console("WARPMAP VERRIN");
    EXPECT_EQ(w.maps.current, 2);
    EXPECT_FLOAT_EQ(w.ship->Position().x, 100);  // where it was
    // The story receives the event name as typed, and forcing it leaves the current map unchanged.
    w.rig.screen->Execute_Console("triggerevent warpgate");
    EXPECT_EQ(w.story.raised.back(), "force warpgate");
    EXPECT_EQ(w.maps.current, 2);
}

TEST(WarpMove, TheConsoleAnswersEveryWarpAndEventWithAMessage) {
    Warp_Rig w;
    w.rig.screen->Execute_Console("warp");
    // A number joined to the command, as in WARP3, is read as map 3.
    w.rig.screen->Execute_Console("WARP3");
    w.rig.screen->Execute_Console("warpmap nowhere");
    w.rig.screen->Execute_Console("WARPMAP VERRIN");
    w.rig.screen->Execute_Console("triggerevent warpgate");
    w.rig.screen->Execute_Console("TRIGGEREVENT");
    // Messages echo names in upper case, as WARPGATE shows, although the story was given warpgate.
    EXPECT_EQ(w.rig.Messages(), (std::vector<std::string>{
                                    "WARP needs a map number, such as WARP 2",
                                    "No map 3 (the campaign has 2 maps)",
                                    "No map named NOWHERE",
                                    "Warped to Verrin Expanse",
                                    "Event triggered: WARPGATE",
                                    "TRIGGEREVENT needs the name of an event",
                                }));
    // Index 3 holds the successful warp, and index 1 holds the refusal of map 3.
    const auto& lines = w.rig.screen->Messages();
    EXPECT_EQ(lines[3].colour, 0xFFFFu) << "what was done is yellow";
    EXPECT_EQ(lines[1].colour, RGB_Color(255, 0, 0)) << "what was refused is red";
}

}  // namespace
