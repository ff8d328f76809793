#pragma once
#include "foundation/MatrixFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

class TSpace_Object_List;

// What the game screen asks of the parts of the game that sit beside it: the in-game windows, the
// saved-game files, the campaign's star systems, the story and the display object. Each is a
// narrow interface with an answer that does nothing, so the screen runs complete on its own (the
// test system, tests); the units that own the work implement them and the game hands them over.

// --- Windows --------------------------------------------------------------------------------------

// What an opener tells the window it opens (each window reads what concerns it).
struct TDialog_Request {
    int32_t mode = 0;                // load/save: 1 load, 2 save; inventory: 1 store, 2 own ship, 3 target
    bool flag = false;               // the quadrant map: opened from the jobs window; the planet: shuttle
    uint16_t object_id = 0;          // the planet or base
    std::string site_name;           // a site's section
    std::string section_name;        //
    int32_t section_type = 0;        //
    std::vector<std::string> texts;  // mission texts by name
};

// What a closing window leaves for its owner.
struct TDialog_Result {
    int32_t choice = 0;              // the button or entry chosen (its meaning is the window's)
    bool return_flag = false;        // inventory: back to the planet; quadrant map: back to the site
    bool load_failed = false;        // load/save: a load was tried and failed
    bool section_chosen = false;     // planet: a section was chosen (below)
    uint16_t object_id = 0;          //
    std::string site_name;           //
    std::string section_name;        //
    int32_t section_type = 0;        //
    std::string text;                // campaign selection: the campaign's name
    std::vector<std::string> names;  // starting ship: the entry and the two name texts
};

// Makes the in-game windows by name ("Dlg Game Menu", "Dlg Galaxy Map" ...). A window that is
// made shows itself and, when it closes, calls the game screen's Child_Closed with its name and
// result. Windows that do not exist yet are refused.
class IGame_Dialogs {
public:
    virtual ~IGame_Dialogs() = default;
    // True when the window was made and shown.
    virtual bool Open(const std::string& name, const TDialog_Request& request) = 0;
};

class TNull_Game_Dialogs final : public IGame_Dialogs {
public:
    bool Open(const std::string&, const TDialog_Request&) override { return false; }
};

// --- Star systems ---------------------------------------------------------------------------------

// A warp connection of a star system. Types: 1 "Two Way - Always", 2 "Two Way - Destination
// Initiated", 3 "Two Way - Source Initiated", 4 "One Way Only". The flag records that the player
// has been through it.
struct TMap_Connection {
    int32_t type = 1;
    TVector entrance{};
    int32_t destination_map = 0;
    TVector destination_entrance{};
    bool used = false;
};

// The campaign's star systems as the game screen sees them: their count, names and connections,
// and which one the player is in. Maps are numbered 1 ... count.
class ICampaign_Maps {
public:
    virtual ~ICampaign_Maps() = default;
    virtual int32_t Map_Count() const = 0;
    virtual int32_t Current_Map() const = 0;
    // The map's own name and the name shown to the player; empty outside 1 ... count.
    virtual std::string Map_Name(int32_t map) const = 0;
    virtual std::string Display_Name(int32_t map) const = 0;
    // The number of the map with this name (letter case ignored), 0 when there is none.
    virtual int32_t Map_Number(const std::string& name) const = 0;
    // The map's connections (empty outside 1 ... count); the flags may be set through it.
    virtual std::vector<TMap_Connection>* Connections(int32_t map) = 0;
    // The player is now in map at position: the campaign's current location, and the quadrant
    // map's system of that name marked visited.
    virtual void Set_Current_Location(int32_t map, const TVector& position) = 0;
};

// No campaign: no maps, nothing to warp to.
class TNull_Campaign_Maps final : public ICampaign_Maps {
public:
    int32_t Map_Count() const override { return 0; }
    int32_t Current_Map() const override { return 0; }
    std::string Map_Name(int32_t) const override { return {}; }
    std::string Display_Name(int32_t) const override { return {}; }
    int32_t Map_Number(const std::string&) const override { return 0; }
    std::vector<TMap_Connection>* Connections(int32_t) override { return nullptr; }
    void Set_Current_Location(int32_t, const TVector&) override {}
};

// --- Saved games ----------------------------------------------------------------------------------

// The files of the game in progress: one file per star system in the current-game folder, the
// saved game there, and the autosave slot.
class IWorld_Store {
public:
    virtual ~IWorld_Store() = default;
    // Writes the objects of the list as map's file; false on failure.
    virtual bool Save_Map(int32_t map, const TSpace_Object_List& list) = 0;
    // Replaces the list's objects by those of map's file; false (the list then holds what could be
    // read, or nothing) on failure.
    virtual bool Load_Map(int32_t map, TSpace_Object_List& list) = 0;
    // Saves the game into the current-game folder under the description, then replaces the
    // autosave slot with it. The slot is replaced only after the save succeeded; false on failure.
    virtual bool Autosave(const std::string& description, uint16_t player_ship_id) = 0;
    // Loads the game of the last slot saved to (the slot's "game.id" is checked before the
    // current-game folder is emptied); false when it could not be loaded.
    virtual bool Continue_Game() { return false; }
    // Creates a new campaign from the new-game choices (with the exported character file when not
    // empty) and loads its first system; false, with the errors shown, when it failed.
    virtual bool Create_Campaign(const std::string& /*campaign*/, int32_t /*difficulty*/,
                                 const std::vector<std::string>& /*starting_ship*/,
                                 const std::string& /*export_file*/) {
        return false;
    }
};

// No files: nothing is written or read, every call fails.
class TNull_World_Store final : public IWorld_Store {
public:
    bool Save_Map(int32_t, const TSpace_Object_List&) override { return false; }
    bool Load_Map(int32_t, TSpace_Object_List&) override { return false; }
    bool Autosave(const std::string&, uint16_t) override { return false; }
};

// --- Story ----------------------------------------------------------------------------------------

// The story triggers the game screen raises.
class IStory {
public:
    virtual ~IStory() = default;
    virtual void Raise_Enters_System(const std::string& map_name) = 0;
    virtual void Raise_Leaves_Site(const std::string& map_name, const std::string& site_name) = 0;
    // Runs the event's results now, whatever its trigger; false when there is no such event
    // (names are matched without regard to letter case).
    virtual bool Force_Event(const std::string& event_name) = 0;
};

class TNull_Story final : public IStory {
public:
    void Raise_Enters_System(const std::string&) override {}
    void Raise_Leaves_Site(const std::string&, const std::string&) override {}
    bool Force_Event(const std::string&) override { return false; }
};

// --- The display object ---------------------------------------------------------------------------

// The screen rectangle of the HUD panel, in output pixels.
struct THud_Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const {
        return width > 0 && height > 0 && px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

// What the mouse commands need from the display object: where the HUD panel is, the cursor
// projected into space, the object under the cursor, the object the camera follows and whether the
// fighter-control panel is shown.
class IGame_View {
public:
    virtual ~IGame_View() = default;
    virtual THud_Rect Hud_Rect() const = 0;
    // The point of the plane z = height under the cursor; false when the ray misses it.
    virtual bool Project_Cursor(int x, int y, double height, TVector& point) const = 0;
    // The id of the object under the cursor, 0 when none.
    virtual uint16_t Pick(int x, int y) const = 0;
    virtual uint16_t Followed_Id() const = 0;
    virtual bool Fighter_Panel_Shown() const { return false; }
};

class TNull_Game_View final : public IGame_View {
public:
    THud_Rect Hud_Rect() const override { return {}; }
    bool Project_Cursor(int, int, double, TVector&) const override { return false; }
    uint16_t Pick(int, int) const override { return 0; }
    uint16_t Followed_Id() const override { return 0; }
};
