#pragma once
#include "campaign/Campaign_Maps.h"
#include "foundation/MatrixFunctions.h"
#include "persistence/World_Store.h"
#include "story/Story.h"

#include <cstdint>
#include <string>
#include <vector>

// What the game screen asks of the parts of the game that sit beside it: the in-game windows, the
// saved-game files, the campaign's star systems, the story and the display object. Each is a
// narrow interface with an answer that does nothing, so the screen runs complete on its own (the
// test system, tests); the units that own the work implement them and the game hands them over.
// The star systems (ICampaign_Maps), the saved-game files (IWorld_Store) and the story (IStory)
// live in the layers that implement them; the windows and the display object are here.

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
