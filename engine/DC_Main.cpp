/*
 * Runs the game screen. It drives the per-frame update through hooks back into this object, draws
 * the 3D scene and the 2D HUD, and routes keys and mouse clicks. It keeps the list of open windows
 * by name, each with a pausing flag, and Child_Closed reacts to each window's result; one chain of
 * these goes start menu, campaign, difficulty, starting ship. Pausing combines dialog_pause_, the
 * forced pause and the user's pause. Moving between star systems takes two steps: Try_Transition
 * detects a nearby connection and starts the warp flash, and once the warp ends
 * Move_Player_To_New_Map swaps the systems. Collaborators that are not set are replaced by shared
 * null objects.
 */
#include "engine/DC_Main.h"

#include "engine/Frame_Game_View.h"
#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "engine/Player_Commands.h"
#include "foundation/DebugLog.h"
#include "foundation/GameOptions.h"
#include "platform/KeyCodes.h"
#include "ships/Component.h"
#include "ships/Ship_Flight_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// Clamps at 0 instead of wrapping: a channel at 1 faded by 2 becomes 0.
uint8_t Fade_Component(uint32_t c, uint8_t step) {
    return c <= step ? 0 : static_cast<uint8_t>(c - step);
}

// Each of the three low bytes drops by step on its own; a channel at 255 faded by 2 reaches 0
// after 128 calls.
uint32_t Fade_Colour(uint32_t colour, uint8_t step) {
    return RGB_Color(Fade_Component(colour & 0xFF, step), Fade_Component((colour >> 8) & 0xFF, step),
                     Fade_Component((colour >> 16) & 0xFF, step));
}

// The windows whose being open hides the HUD's context buttons.
const char* const kHides_Context_Buttons[] = {"Dlg Start Menu", "Dlg Progress",   "Dlg Game Menu",
                                              "Dlg Load Save",  "Dlg Galaxy Map", "Dlg System Map",
                                              "Dlg Dead"};
// The windows whose being open hides the HUD.
const char* const kHides_Hud[] = {"Dlg Start Menu",           "Dlg Select Campaign", "Dlg Game Difficulty",
                                  "Dlg Select Starting Ship", "Dlg Load Save",       "Dlg Progress",
                                  "Dlg Galaxy Map",           "Dlg System Map"};

// Function-local statics: each null object is built on first use and shared by every TDC_Main. The
// setters fall back to them, so the pointers stay dereferenceable.
TNull_Game_Dialogs& Null_Dialogs() {
    static TNull_Game_Dialogs dialogs;
    return dialogs;
}
TNull_Campaign_Maps& Null_Maps() {
    static TNull_Campaign_Maps maps;
    return maps;
}
TNull_World_Store& Null_Store() {
    static TNull_World_Store store;
    return store;
}
TNull_Story& Null_Story() {
    static TNull_Story story;
    return story;
}
TNull_Game_View& Null_View() {
    static TNull_Game_View view;
    return view;
}

}  // namespace

TDC_Main::TDC_Main(TFrm_Main& frame, TGame_Context& context)
    : frame_(frame), context_(context), update_(context, TGame_Update_Hooks{}), dialogs_(&Null_Dialogs()),
      maps_(&Null_Maps()), store_(&Null_Store()), story_(&Null_Story()), view_(&Null_View()),
      frame_view_(std::make_unique<TFrame_Game_View>(frame, context)) {
    // view_ starts on the null view only until the frame's own view exists; after that it is the
    // default.
    view_ = frame_view_.get();
    // The hooks are set after update_ is built because they call back into this object. is_paused
    // adds the user's pause to Is_Paused.
    TGame_Update_Hooks& hooks = update_.Hooks();
    hooks.refresh_buttons = [this] { Refresh_Buttons(); };
    hooks.is_paused = [this] { return Is_Paused() || user_pause_; };
    hooks.fade_messages = [this] { Fade_Messages(); };
    hooks.game_running = [this] { return game_running_; };
    hooks.music_step = [this](int64_t elapsed) { context_.Sound().Music_Step(elapsed); };
    hooks.try_transition = [this](int64_t elapsed) { Try_Transition(elapsed); };
    hooks.on_player_dead = [this] { Player_Dead(); };
    // Forwards to the trace callback only while one is set.
    hooks.trace = [this](const char* step) {
        if (trace) {
            trace(step);
        }
    };
}

TDC_Main::~TDC_Main() {
    // Clears the space object list on destruction only when kept_ holds something.
    if (!kept_.empty()) {
        if (TSpace_Object_List* list = context_.Space_Objects()) {
            list->Clear();
        }
    }
}

void TDC_Main::Set_Dialogs(IGame_Dialogs* dialogs) {
    dialogs_ = dialogs != nullptr ? dialogs : &Null_Dialogs();
}
void TDC_Main::Set_Campaign_Maps(ICampaign_Maps* maps) {
    maps_ = maps != nullptr ? maps : &Null_Maps();
}
void TDC_Main::Set_World_Store(IWorld_Store* store) {
    store_ = store != nullptr ? store : &Null_Store();
}
void TDC_Main::Set_Story(IStory* story) {
    story_ = story != nullptr ? story : &Null_Story();
}
void TDC_Main::Set_View(IGame_View* view) {
    // Passing null restores the frame's own view, not the null view.
    view_ = view != nullptr ? view : frame_view_.get();
}

void TDC_Main::Set_Forced_Pause(bool flag, bool value) {
    forced_flag_ = flag;
    // The forced value can only be true while the flag is set.
    forced_value_ = flag && value;
}

void TDC_Main::Set_Game_Running(bool running) {
    game_running_ = running;
    // The main buttons are shown exactly while the game runs.
    buttons_.main_visible = running;
}

TShip* TDC_Main::Player_Ship() const {
    TSpace_Object_List* list = context_.Space_Objects();
    // dynamic_cast yields null when the player id names an object that is not a TShip.
    return list != nullptr ? dynamic_cast<TShip*>(list->Find_Ship(context_.Player_Ship_Id())) : nullptr;
}

// --- The frame's passes ---------------------------------------------------------------------------

void TDC_Main::On_Timer(int64_t now_ms) {
    // The update calls back through the hooks installed in the constructor.
    update_.Run(now_ms);
}

void TDC_Main::Draw_3D() {
    TSpace_Object_List* list = context_.Space_Objects();
    // Draws nothing while the game is stopped, the screen is covered, no list exists, or a
    // progress or load/save window is open.
    if (!game_running_ || frame_.Screen_Covered() || list == nullptr || Is_Open("Dlg Progress") ||
        Is_Open("Dlg Load Save")) {
        return;
    }
    TWDirectX& device = frame_.Device();
    if (draw_backdrop) {
        draw_backdrop(device);
        // Resets the world transform after the backdrop so that its transform does not carry over
        // to the space objects.
        device.Set_Transform(TTransform_Kind::World, TDX_Matrix{});
    }
    if (frame_.Display_Flags().system_map_open) {
        // With the system map open, the objects are filtered around the player ship using its
        // radar range. Without a ship the filter gets the origin, range 0 and id 0.
        const TShip* ship = Player_Ship();
        const TVector centre = ship != nullptr ? ship->Position() : TVector{};
        const double range = ship != nullptr ? ship->ratings.radar_range : 0;
        const uint16_t ship_id = ship != nullptr ? ship->Get_Id() : 0;
        const DebugSwitches& switches = context_.Debug_Switches();
        Draw_Space_Objects(*list, sort_, [&](const TSpace_Object& object) {
            return Show_On_System_Map(object, centre, range, ship_id, switches);
        });
    } else {
        Draw_Space_Objects(*list, sort_);
    }
}

void TDC_Main::Draw_2D() {
    if (!game_running_ || frame_.Screen_Covered()) {
        return;
    }
    // Any window in kHides_Hud suppresses the whole HUD, as does a high-score list opened from the
    // start menu.
    for (const char* name : kHides_Hud) {
        if (Is_Open(name)) {
            return;
        }
    }
    if (Is_Open("Dlg Highscores") && opened_from_start_menu_) {
        return;
    }
    TWDirectX& device = frame_.Device();
    const int width = device.Output_Width();
    const int height = device.Output_Height();
    const uint32_t red = RGB_Color(255, 0, 0);
    // Right-aligns text 2 pixels in from the right edge of the output.
    auto right_aligned = [&](int font, int y, const std::string& text) {
        device.Text_Out(TWDirectX::kBack_Surface, width - device.Text_Width(font, text) - 2, y, font, red,
                        text);
    };
    // Blinks, because it is drawn only on frames where the update's blink phase is on.
    if (user_pause_ && update_.Blink()) {
        right_aligned(kFont_Large, 0, "PAUSED");
    }
    if (context_.Debug_Switches().inv) {
        right_aligned(kFont_Small, 20, "Invulnerable");
    }
    if (const TShip* ship = Player_Ship()) {
        // The warnings stack upward from 150 pixels above the bottom; each one first moves y up by
        // its own height.
        int y = height - 150;
        if (ship->capabilities.carries_illegal_cargo) {
            const std::string text = "* Carrying Illegal Cargo *";
            y -= device.Text_Height(kFont_Small, text);
            device.Text_Out(TWDirectX::kBack_Surface, 5, y, kFont_Small, red, text);
        }
        const TSpace_Object_List* list = context_.Space_Objects();
        const TVector& p = ship->Position();
        // Outside the list's map rectangle, on either axis.
        if (list != nullptr && (p.x < 0 || p.x > list->Map_Width() || p.y < 0 || p.y > list->Map_Height())) {
            const std::string text = "* Outside Solar System Boundaries (Speed at 10%) *";
            y -= device.Text_Height(kFont_Small, text);
            device.Text_Out(TWDirectX::kBack_Surface, 5, y, kFont_Small, red, text);
        }
    }
    if (console_mode_) {
        device.Text_Out(TWDirectX::kBack_Surface, 5, height - 200, kFont_Small, red,
                        "Cheat Code: " + console_text_);
    }
    if (debug_object_id_ > 0) {
        device.Text_Out(TWDirectX::kBack_Surface, 5, 100, kFont_Small, red,
                        "Target Sobj ID: " + std::to_string(debug_object_id_));
    }
    if (context_.Debug_Switches().listfiringpoints) {
        TSpace_Object_List* list = context_.Space_Objects();
        // Checks the id against 0xFFFF before narrowing it to uint16_t. Firing points are numbered
        // from 1, each drawn 10 pixels below the last, from y = 120.
        const auto* ship =
            list != nullptr && debug_object_id_ > 0 && debug_object_id_ <= 0xFFFF
                ? dynamic_cast<const TShip*>(list->Find_Ship(static_cast<uint16_t>(debug_object_id_)))
                : nullptr;
        for (int32_t n = 1; ship != nullptr && n <= ship->Firing_Point_Count(); ++n) {
            TVector p{};
            uint16_t arc_start = 0, arc_end = 0;
            ship->Get_Firing_Point(n, p, arc_start, arc_end);
            // The arc limits are stored in tenths and shown divided by 10, so 455 reads as 45.5.
            const std::string text = "Firing Point " + std::to_string(n) + ": " + Shortest_Text(p.x) + ", " +
                                     Shortest_Text(p.y) + ", " + Shortest_Text(p.z) + "   (" +
                                     Shortest_Text(arc_start / 10.0f) + " - " +
                                     Shortest_Text(arc_end / 10.0f) + ")";
            device.Text_Out(TWDirectX::kBack_Surface, 5, 120 + 10 * (n - 1), kFont_Small, red, text);
        }
    }
    // Walks from the newest line to the oldest, each 12 pixels above the one before, so the newest
    // ends up lowest. At a height of 600, three lines land at y = 368, 356 and 344.
    int y = height - 220;
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
        y -= 12;
        device.Text_Out(TWDirectX::kBack_Surface, 5, y, kFont_Small, it->colour, it->text);
    }
    if (draw_interface) {
        draw_interface(device);
    }
    // Shown only when there is no death window, so this notice stands in for it.
    if (death_noted_ && !Is_Open("Dlg Dead")) {
        const std::string text = "Your ship has been destroyed - press Escape to leave";
        const int w = device.Text_Width(kFont_Header, text);
        device.Text_Out(TWDirectX::kBack_Surface, width / 2 - w / 2, height / 2, kFont_Header,
                        RGB_Color(255, 64, 64), text);
    }
    if (!header_text_.empty()) {
        // Centred across the screen and, vertically, on a third of its height.
        const int w = device.Text_Width(kFont_Header, header_text_);
        const int h = device.Text_Height(kFont_Header, header_text_);
        device.Text_Out(TWDirectX::kBack_Surface, width / 2 - w / 2, height / 3 - h / 2, kFont_Header,
                        header_colour_, header_text_);
    }
}

bool TDC_Main::Input(const TWindow_Event& event) {
    // The intercept callback gets the first look only while no console is active and no window is
    // open.
    if (intercept_input && !console_mode_ && open_.empty() && intercept_input(event)) {
        return true;
    }
    switch (event.kind) {
    case TWindow_Event::Key_Down:
        // A key's auto-repeat is swallowed, but still counts as handled, for the keys Repeats
        // rejects.
        if (event.repeat && !Repeats(event.key, event.shift)) {
            return true;  // a held key toggles a pause or opens a window once
        }
        return On_Key_Down(event.key, event.shift);
    case TWindow_Event::Mouse_Down:
        On_Mouse_Down(event.button, event.x, event.y);
        return true;
    default:
        return false;
    }
}

// In the console every key repeats except Grave. Outside it, Escape and Grave never repeat, and
// nor do the commands listed below; the Ctrl bit of shift takes part in the command lookup.
bool TDC_Main::Repeats(int key, uint8_t shift) const {
    if (console_mode_) {
        return key != vkey::Grave;
    }
    if (key == vkey::Escape || key == vkey::Grave) {
        return false;
    }
    using K = TKey_Command;
    switch (Command_For_Key(frame_.Machine_Options(), key, (shift & TWindow_Event::Shift_Ctrl) != 0)) {
    case K::Pause_Game:
    case K::Show_System_Grid:
    case K::Next_Radar_Mode:
    case K::Next_Target_Ship_Readout_Mode:
    case K::Display_Game_Menu:
    case K::Display_Quadrant_Map:
    case K::Display_System_Map:
    case K::Display_Missions:
    case K::Display_Inventory:
    case K::Display_Ship_Status:
    case K::Shuttle_Over:
    case K::Launch_Fighter:
    case K::Lay_Mine:
        return false;
    default:
        return true;
    }
}

// --- Messages -------------------------------------------------------------------------------------

void TDC_Main::Add_Message(const std::string& text, uint32_t colour) {
    // Only the low 24 bits are kept, which is what Fade_Messages tests for zero.
    messages_.push_back(TMessage_Line{text, colour & 0xFFFFFF});
}

void TDC_Main::Show_Notice(const std::string& text, bool failure) {
    // Failures are shown in red, other notices as 0xFFFF.
    Add_Message(text, failure ? RGB_Color(255, 0, 0) : 0xFFFF);
}

void TDC_Main::Set_Header_Message(const std::string& text, uint32_t colour) {
    header_text_ = text;
    header_colour_ = colour & 0xFFFFFF;
}

void TDC_Main::Fade_Messages() {
    // A line is erased only once a previous call has faded it to 0; the fade runs after the erase.
    std::erase_if(messages_, [](const TMessage_Line& line) { return (line.colour & 0xFFFFFF) == 0; });
    for (TMessage_Line& line : messages_) {
        line.colour = Fade_Colour(line.colour, 2);
    }
    // The header fades with step 4, twice as fast as the lines; from 255 a channel is gone after
    // 64 calls. When it reaches 0, its text is cleared.
    if ((header_colour_ & 0xFFFFFF) != 0) {
        header_colour_ = Fade_Colour(header_colour_, 4);
    } else {
        header_text_.clear();
        header_colour_ = 0;
    }
}

// --- Windows --------------------------------------------------------------------------------------

bool TDC_Main::Is_Open(const std::string& name) const {
    // Names are unique in open_ because Open_Dialog returns early for a window already open.
    return std::any_of(open_.begin(), open_.end(), [&](const TOpen_Dialog& d) { return d.name == name; });
}

std::vector<std::string> TDC_Main::Open_Dialogs() const {
    std::vector<std::string> names;
    for (const TOpen_Dialog& d : open_) {
        names.push_back(d.name);
    }
    return names;
}

bool TDC_Main::Any_Pausing_Dialog() const {
    // Child_Closed uses this to decide whether the dialog pause outlives the window that just
    // closed.
    return std::any_of(open_.begin(), open_.end(), [](const TOpen_Dialog& d) { return d.pausing; });
}

bool TDC_Main::Open_Dialog(const std::string& name, const TDialog_Request& request, bool pausing) {
    // Opening a window that is already open counts as success and sends no new request.
    if (Is_Open(name)) {
        return true;
    }
    // Listed first, so a window that closes at once (or a nested opener) finds itself open.
    open_.push_back(TOpen_Dialog{name, pausing});
    // A refused window is taken off the list again and logged, and false tells the caller to take
    // its fallback.
    if (!dialogs_->Open(name, request)) {
        std::erase_if(open_, [&](const TOpen_Dialog& d) { return d.name == name; });
        Log_Line(kLog_Engine_Startup, "The window \"" + name + "\" is not available yet");
        return false;
    }
    // A window that closed again during Open is no longer listed, so it leaves no dialog pause
    // behind.
    if (pausing && Is_Open(name)) {
        dialog_pause_ = true;
    }
    return true;
}

void TDC_Main::Open_Game_Menu() {
    if (!Open_Dialog("Dlg Game Menu")) {
        // Without the game menu its "Quit Game" is what Escape is for.
        frame_.Request_Close();
    }
}

void TDC_Main::Open_Mission_Status() {
    Open_Dialog("Dlg Mission Status");
}

void TDC_Main::Open_Quadrant_Map(bool from_jobs) {
    if (Is_Open("Dlg Galaxy Map")) {
        return;
    }
    TShip* ship = Player_Ship();
    // Needs a living player ship. Without a galaxy map the player gets a message and an "Area Not
    // Available" sound instead.
    if (ship == nullptr || ship->destruction.dying) {
        return;
    }
    if (!ship->capabilities.has_galaxy_map) {
        Add_Message("*** Quadrant Map unavailable ***", 0xFFFF);
        context_.Sound().Play_Interface_Sound("Area Not Available");
        return;
    }
    TDialog_Request request;
    // The flag tells the map whether it was opened from the jobs window (see the Dlg Jobs branch
    // of Child_Closed).
    request.flag = from_jobs;
    if (Open_Dialog("Dlg Galaxy Map", request)) {
        // Set only once the window has actually opened; the galaxy map branch of Child_Closed
        // clears it.
        frame_.Display_Flags().quadrant_map_open = true;
    }
}

void TDC_Main::Open_System_Map() {
    if (Is_Open("Dlg System Map")) {
        return;
    }
    TShip* ship = Player_Ship();
    if (ship == nullptr || ship->destruction.dying) {
        return;
    }
    if (!ship->capabilities.has_system_map) {
        Add_Message("*** System Map unavailable ***", 0xFFFF);
        context_.Sound().Play_Interface_Sound("Area Not Available");
        return;
    }
    // Like the quadrant map, but needs the ship's system map. The flag it sets makes Draw_3D
    // filter objects for the map.
    if (Open_Dialog("Dlg System Map")) {
        frame_.Display_Flags().system_map_open = true;
    }
}

void TDC_Main::Open_Inventory() {
    TDialog_Request request;
    // The same window opens with mode 2 here, 3 in Open_Target_Inventory and 1 as a store in
    // Open_Site_Section.
    request.mode = 2;
    Open_Dialog("Dlg Inventory", request);
}

void TDC_Main::Open_Target_Inventory() {
    TDialog_Request request;
    request.mode = 3;
    Open_Dialog("Dlg Inventory", request);
}

void TDC_Main::Open_Ship_Status() {
    Open_Dialog("Dlg Ship Status");
}

void TDC_Main::Open_Planet(bool shuttle) {
    if (Is_Open("Dlg Planet")) {
        return;
    }
    TShip* ship = Player_Ship();
    // Needs a living ship with a target. The ship is stopped and the game is force-paused before
    // the planet window opens.
    if (ship == nullptr || ship->destruction.dying || ship->Get_Target_Id() == 0) {
        return;
    }
    ship->Set_Desired_Speed(0);
    TDialog_Request request;
    request.object_id = ship->Get_Target_Id();
    request.flag = shuttle;
    // The earlier forced pause is saved so a refused window can put it back.
    const bool was_forced = forced_flag_;
    const bool was_value = forced_value_;
    Set_Forced_Pause(true, true);
    if (!Open_Dialog("Dlg Planet", request)) {
        // No planet window: nothing may stay paused behind it.
        Set_Forced_Pause(was_forced, was_value);
    }
}

void TDC_Main::Open_Site_Section(uint16_t object_id, const std::string& site, const std::string& section,
                                 int32_t section_type) {
    // Remembered so that closing the galaxy map with its return flag reopens this same section.
    site_request_.object_id = object_id;
    site_request_.site = site;
    site_request_.section = section;
    site_request_.type = section_type;
    TDialog_Request request;
    request.object_id = object_id;
    request.site_name = site;
    request.section_name = section;
    request.section_type = section_type;
    // Types 1 to 4 choose the window; any other type opens nothing. store_mode_ is set only for
    // the store inventory, and the Dlg Inventory branch of Child_Closed clears it.
    switch (section_type) {
    case 1:
        Open_Dialog("Dlg Ship Purchase", request);
        break;
    case 2:
        request.mode = 1;
        if (Open_Dialog("Dlg Inventory", request)) {
            store_mode_ = true;
        }
        break;
    case 3:
        Open_Dialog("Dlg Jobs", request);
        break;
    case 4:
        Open_Dialog("Dlg Planet Mission Text", request);
        break;
    default:
        break;
    }
}

void TDC_Main::Launch_Start_Menu() {
    // The forced pause keeps the world still behind the start menu; start_game in Child_Closed
    // lifts it.
    Set_Game_Running(false);
    Set_Forced_Pause(true, true);
    Open_Dialog("Dlg Start Menu");
}

void TDC_Main::Launch_Mission_Text(const std::vector<std::string>& text_names) {
    TDialog_Request request;
    request.texts = text_names;
    Open_Dialog("Dlg Mission Text", request);
}

void TDC_Main::Show_Message_Dialog(const std::string& title, const std::string& text, uint8_t buttons,
                                   uint8_t value_if_ok, uint8_t value_if_cancelled) {
    // Only one message window is open at a time. Later messages wait in FIFO order, and
    // Child_Closed shows the next one when a message window closes.
    if (Is_Open("Dlg Message")) {
        message_queue_.push_back(TQueued_Message{title, text, buttons, value_if_ok, value_if_cancelled});
        return;
    }
    TDialog_Request request;
    request.mode = buttons;
    // The window receives its title, its text and the two result values, the values as decimal
    // strings.
    request.texts = {title, text, std::to_string(value_if_ok), std::to_string(value_if_cancelled)};
    if (!Open_Dialog("Dlg Message", request)) {
        // No message window yet: the player still reads the message.
        Add_Message(title + ": " + text, 0xFFFF);
    }
}

void TDC_Main::Offer_Next_Campaign(const std::string& name) {
    next_campaign_name_ = name;
    if (TGame_Options* options = context_.Game_Options()) {
        // The saved name is cleared while the offer is shown; declining with choice 2 writes it
        // back so the game menu can offer it again.
        options->next_campaign_name.clear();
    }
    // Two buttons: the first returns 1, the other 2.
    Show_Message_Dialog("Campaign Completed", "Would you like to proceed to the next campaign?", 2, 1, 2);
}

void TDC_Main::Child_Closed(const std::string& name, const TDialog_Result& result) {
    // A close for a window that is not listed does nothing, so a repeated close has no effect.
    if (!Is_Open(name)) {
        return;
    }
    // The window is removed before the branches below run, so Any_Pausing_Dialog and the Is_Open
    // checks no longer see it.
    std::erase_if(open_, [&](const TOpen_Dialog& d) { return d.name == name; });
    // The dialog pause ends only when no other pausing window is still open behind this one.
    auto pause_off = [this] { dialog_pause_ = Any_Pausing_Dialog(); };
    // Clears both kinds of pause before setting the game running.
    auto start_game = [this, &pause_off] {
        pause_off();
        Set_Forced_Pause(false, false);
        Set_Game_Running(true);
    };
    const int32_t choice = result.choice;

    if (name == "Dlg Message") {
        pause_off();
        if (choice == 1) {
            // Starting the next campaign needs the character export and campaign creation.
            Log_Line(kLog_Start_Campaign, "Start_Next_Campaign " + next_campaign_name_);
            store_->Create_Campaign(next_campaign_name_, difficulty_, starting_ship_, "ExportCharacter.dat");
        } else if (choice == 2) {
            Show_Message_Dialog(
                "Next Campaign",
                "You can proceed to the next campaign when you are ready by going to the game "
                "menu and pressing the \"Next Campaign\" button.",
                1, 0, 0);
            if (TGame_Options* options = context_.Game_Options()) {
                options->next_campaign_name = next_campaign_name_;
            }
        }
        // One queued message is shown per close. After choice 2 the reminder window is open, so
        // the queue waits until that one closes.
        if (!message_queue_.empty() && !Is_Open("Dlg Message")) {
            const TQueued_Message next = message_queue_.front();
            message_queue_.erase(message_queue_.begin());
            Show_Message_Dialog(next.title, next.text, next.buttons, next.value_ok, next.value_cancel);
        }
    } else if (name == "Dlg Start Menu") {
        // Choices: 1 new campaign, 2 continue, 3 load, 4 high scores, 6 quit; any other choice
        // does nothing. Load and high scores set opened_from_start_menu_, so that closing them
        // leads back to the start menu.
        switch (choice) {
        case 1:
            Open_Dialog("Dlg Select Campaign");
            break;
        case 2:
            if (store_->Continue_Game()) {
                start_game();
            } else {
                Launch_Start_Menu();
            }
            break;
        case 3: {
            opened_from_start_menu_ = true;
            TDialog_Request request;
            request.mode = 1;
            Open_Dialog("Dlg Load Save", request);
            break;
        }
        case 4:
            opened_from_start_menu_ = true;
            Open_Dialog("Dlg Highscores");
            break;
        case 6:
            frame_.Request_Close();
            break;
        default:
            break;
        }
    } else if (name == "Dlg Select Campaign") {
        // The campaign name is stored whatever the choice; only choice 1 goes on to the
        // difficulty.
        campaign_name_ = result.text;
        if (choice == 1) {
            Open_Dialog("Dlg Game Difficulty");
        } else {
            Launch_Start_Menu();
        }
    } else if (name == "Dlg Game Difficulty") {
        // Choice 5 backs out; any other choice is stored as the difficulty.
        if (choice == 5) {
            Launch_Start_Menu();
        } else {
            difficulty_ = choice;
            Open_Dialog("Dlg Select Starting Ship");
        }
    } else if (name == "Dlg Select Starting Ship") {
        starting_ship_ = result.names;
        // Creates a campaign with an empty export file name, unlike the next-campaign path, which
        // passes "ExportCharacter.dat".
        if (choice == 1 && store_->Create_Campaign(campaign_name_, difficulty_, starting_ship_, "")) {
            start_game();
        } else {
            Launch_Start_Menu();
        }
    } else if (name == "Dlg Game Menu") {
        pause_off();
        switch (choice) {
        case 1:
        // Choices 1 and 2 both open the load/save window, with the choice as its mode. The main
        // buttons are hidden while it is open; the Dlg Load Save branch shows them again.
        case 2: {
            opened_from_start_menu_ = false;
            TDialog_Request request;
            request.mode = choice;
            if (Open_Dialog("Dlg Load Save", request)) {
                Set_Main_Buttons_Visible(false);
            }
            break;
        }
        case 3:
            Open_Dialog("Dlg Game Options");
            break;
        case 4:
            Open_Dialog("Dlg Controls");
            break;
        case 5:
            opened_from_start_menu_ = false;
            Open_Dialog("Dlg Highscores");
            break;
        case 6:
            // Offers the next campaign only when the options hold a saved name for one.
            if (const TGame_Options* options = context_.Game_Options();
                options && !options->next_campaign_name.empty()) {
                Offer_Next_Campaign(options->next_campaign_name);
            }
            break;
        case 7:
            frame_.Request_Close();
            break;
        default:
            break;
        }
    } else if (name == "Dlg Load Save") {
        pause_off();
        if (!opened_from_start_menu_) {
            Set_Main_Buttons_Visible(true);
            // A load from the game menu that failed has left a half-read world: back to the start.
            if (result.load_failed) {
                Launch_Start_Menu();
            }
        } else if (choice == 1) {
            start_game();
        } else {
            Launch_Start_Menu();
        }
    } else if (name == "Dlg Highscores") {
        pause_off();
        if (opened_from_start_menu_) {
            Launch_Start_Menu();
        }
    } else if (name == "Dlg Game Options" || name == "Dlg Controls" || name == "Dlg Mission Status" ||
               name == "Dlg Ship Status" || name == "Dlg Mission Text") {
        pause_off();
    } else if (name == "Dlg Galaxy Map") {
        pause_off();
        frame_.Display_Flags().quadrant_map_open = false;
        if (result.return_flag) {
            Open_Site_Section(site_request_.object_id, site_request_.site, site_request_.section,
                              site_request_.type);
        }
    } else if (name == "Dlg Inventory") {
        // With the return flag the player goes back to the planet window, and the dialog pause is
        // kept on across the switch.
        if (result.return_flag) {
            store_mode_ = false;
            dialog_pause_ = true;
            Open_Planet(false);
        } else {
            store_mode_ = false;
            pause_off();
        }
    } else if (name == "Dlg System Map") {
        pause_off();
        frame_.Display_Flags().system_map_open = false;
    } else if (name == "Dlg Dead") {
        pause_off();
        Launch_Start_Menu();
    } else if (name == "Dlg Planet") {
        // Choosing a section opens it while the forced pause from Open_Planet stays on. Leaving
        // lifts the pause and raises the leaves-site event with the current map's name and the
        // planet's displayed name, or an empty name if the planet is gone.
        if (result.section_chosen) {
            Open_Site_Section(result.object_id, result.site_name, result.section_name, result.section_type);
        } else {
            pause_off();
            Set_Forced_Pause(false, false);
            TSpace_Object_List* list = context_.Space_Objects();
            const TSpace_Object* planet = list != nullptr ? list->Find(result.object_id) : nullptr;
            story_->Raise_Leaves_Site(maps_->Map_Name(maps_->Current_Map()),
                                      planet != nullptr ? planet->Get_Displayed_Name() : std::string());
        }
    } else if (name == "Dlg Jobs") {
        // Choice 3 opens the quadrant map marked as coming from the jobs window; any other choice
        // goes back to the planet window.
        if (choice == 3) {
            Open_Quadrant_Map(true);
        } else {
            Open_Planet(false);
        }
    } else if (name == "Dlg Ship Purchase" || name == "Dlg Planet Mission Text") {
        Open_Planet(false);
    }

    // Whatever the rules opened next may have been refused (no galaxy map, no target, a window that
    // does not exist): with no window left nothing may keep the game paused, or no key could reach it.
    if (open_.empty()) {
        dialog_pause_ = false;
        Set_Forced_Pause(false, false);
    }
}

// --- The update's own steps -----------------------------------------------------------------------

void TDC_Main::Refresh_Buttons() {
    // Buttons 3 and 5 get their plain images back on every call.
    buttons_.image[3] = 3;
    buttons_.image[5] = 5;
    bool shuttle_visible = false, shuttle_enabled = false, scan_visible = false;
    TShip* ship = Player_Ship();
    if (ship != nullptr && !ship->destruction.dying) {
        // The missions and ship status buttons light up for a new mission and unspent points
        // once the captain and the missions list exist.
        TSpace_Object_List* list = context_.Space_Objects();
        const TSpace_Object* target = list != nullptr ? list->Find(ship->Get_Target_Id()) : nullptr;
        if (target != nullptr) {
            // The shuttle button appears for a target with a landing site and is enabled within
            // that target's landing distance.
            shuttle_visible = !target->Get_Landing_Site_Name().empty();
            if (shuttle_visible) {
                buttons_.shuttle_caption = "Shuttle Over";
                shuttle_enabled = ship->Distance_To(target) <= target->Get_Landing_Distance();
            }
            // The scan button needs a target readout and a ship target within scan distance; the
            // lrs debug switch shows it regardless.
            const bool in_scan_range = ship->capabilities.has_target_readout &&
                                       target->Get_Kind() == kKind_Ship &&
                                       target->Distance_To(ship) <= ship->ratings.scan_distance;
            bool hidden = frame_.Screen_Covered();
            for (const char* name : kHides_Context_Buttons) {
                hidden = hidden || Is_Open(name);
            }
            // A covered screen, or any window in kHides_Context_Buttons, hides both buttons.
            if (hidden) {
                shuttle_visible = false;
            } else {
                scan_visible = context_.Debug_Switches().lrs || in_scan_range;
            }
        }
    }
    buttons_.shuttle_visible = shuttle_visible;
    buttons_.shuttle_enabled = shuttle_enabled;
    buttons_.scan_visible = scan_visible;
}

void TDC_Main::Player_Dead() {
    // Does nothing in spectator mode or while the death window is already open. death_noted_ makes
    // Draw_2D show the notice when no death window exists.
    if (spectator_ || Death_Window_Open()) {
        return;
    }
    death_noted_ = true;
    if (trace) {
        trace("death window");
    }
    if (!Open_Dialog("Dlg Dead")) {
        // No death window yet: the system goes on around the wreck, a notice stays on the screen
        // (Draw_2D), and Escape leaves.
        Log_Line(kLog_Engine_Startup, "The player's ship has been destroyed");
    }
}

bool TDC_Main::Warp_Test(int64_t elapsed_ms, int32_t& map, TVector& position) {
    // The outputs are zeroed first, so every false return leaves map 0 and the origin.
    map = 0;
    position = TVector{};
    TShip* ship = Player_Ship();
    // A dying ship goes nowhere: its wreck would be carried into the next system and autosaved.
    if (ship == nullptr || ship->destruction.dying) {
        return false;
    }
    int32_t& cooldown = ship->visuals.warp_lockout_ms;
    if (cooldown > 0) {
        // The lockout counts down by the real time elapsed, clamped at 0; no warp can start until
        // it runs out. The 20000 ms set on arrival takes 1250 frames of 16 ms.
        cooldown = elapsed_ms >= cooldown ? 0 : cooldown - static_cast<int32_t>(elapsed_ms);
        return false;
    }
    constexpr double kNear = 10;
    const TVector at = ship->Position();
    const int32_t current = maps_->Current_Map();
    if (std::vector<TMap_Connection>* connections = maps_->Connections(current)) {
        // Forward pass: an entrance of the current map within 10 units. Types 1 and 3 always pass,
        // type 2 only once used. A later match overwrites an earlier one, and each match taken is
        // marked used.
        for (TMap_Connection& c : *connections) {
            if (Point_Distance(at, c.entrance) > kNear) {
                continue;
            }
            if (c.type == 1 || c.type == 3 || (c.type == 2 && c.used)) {
                map = c.destination_map;
                position = c.destination_entrance;
                c.used = true;
            }
        }
    }
    // Backward pass, only when no forward match was found: connections of any map that lead into
    // the current one, with the ship within 10 units of their destination entrance. Types 1 and 2
    // always pass, type 3 only once used.
    if (map == 0) {
        for (int32_t m = 1; m <= maps_->Map_Count(); ++m) {
            std::vector<TMap_Connection>* connections = maps_->Connections(m);
            if (connections == nullptr) {
                continue;
            }
            for (TMap_Connection& c : *connections) {
                if (c.destination_map != current || Point_Distance(at, c.destination_entrance) > kNear) {
                    continue;
                }
                if (c.type == 1 || c.type == 2 || (c.type == 3 && c.used)) {
                    map = m;
                    position = c.entrance;
                    c.used = true;
                }
            }
        }
    }
    if (map == 0) {
        return false;
    }
    ::Start_Warp_Flash(*ship, 2);
    return true;
}

void TDC_Main::Try_Transition(int64_t elapsed_ms) {
    // While a move is pending no new test runs. A missing ship drops the pending move; otherwise
    // the move starts once the ship has stopped warping.
    if (transition_pending_) {
        TShip* ship = Player_Ship();
        if (ship == nullptr) {
            transition_pending_ = false;
        } else if (Is_Not_Warping(*ship)) {
            transition_pending_ = false;
            Move_Player_To_New_Map(transition_map_, transition_position_);
        }
        return;
    }
    int32_t map = 0;
    TVector position{};
    if (Warp_Test(elapsed_ms, map, position)) {
        transition_pending_ = true;
        transition_map_ = map;
        transition_position_ = position;
    }
}

bool TDC_Main::Move_Player_To_New_Map(int32_t map, const TVector& position) {
    auto log = [](const std::string& line) { Log_Line(kLog_Change_Maps, line); };
    log("*** Move_Player_To_New_Map - Start ***");
    // Pauses the world for the whole move; every exit recomputes the pause from the windows still
    // open.
    dialog_pause_ = true;
    TSpace_Object_List* list = context_.Space_Objects();
    TShip* ship = Player_Ship();
    // The requested map must lie within 1 to Map_Count, and the ship must be alive with its
    // lockout at 0.
    const bool can_move = list != nullptr && ship != nullptr && !ship->destruction.dying &&
                          ship->visuals.warp_lockout_ms == 0 && map > 0 && map <= maps_->Map_Count();
    if (!can_move) {
        dialog_pause_ = Any_Pausing_Dialog();
        log("*** Move_Player_To_New_Map - End ***");
        return false;
    }

    // Set directly, not through Set_Game_Running, so the main buttons keep their state. The
    // progress window does not pause, but while it is open Draw_3D and Draw_2D draw nothing.
    game_running_ = false;
    const int32_t old_map = maps_->Current_Map();
    const TVector old_position = ship->Position();
    Open_Dialog("Dlg Progress", {}, false);
    TShip_Component_List& registry = ship->Registry();

    // The ship leaves the list with copies of its items; the registry is emptied of them, since
    // the next system's file brings its own instances under the same numbers.
    std::unique_ptr<TSpace_Object> detached = list->Detach(ship->Get_Id());
    // kept and old_indexes grow together, so the i-th copy belongs to the i-th old index.
    std::vector<TShip_Component> kept;
    std::vector<uint16_t> old_indexes;
    for (int32_t i = 1; i <= ship->Inventory().Entry_Count(); ++i) {
        const TInventory_Entry* entry = ship->Inventory().Entry(i);
        const TShip_Component* component =
            entry != nullptr ? registry.Get_Component(entry->component) : nullptr;
        if (component != nullptr) {
            kept.push_back(*component);
            old_indexes.push_back(entry->component);
        }
    }
    std::optional<TShip_Component> held;
    // The item in the hand is copied and taken out of the registry on its own, and the hand is
    // emptied; it is handed back under a new index after the load.
    if (hand_.Is_Holding()) {
        if (const TShip_Component* component = registry.Get_Component(hand_.Held_Component())) {
            held = *component;
            registry.Remove_Component(hand_.Held_Component());
        }
        hand_.Clear();
    }
    for (uint16_t index : old_indexes) {
        registry.Remove_Component(index);
    }
    list->Purge();

    bool ok = true;
    log("Save_Map");
    // The old system is written without the detached player ship. A failure only marks the move as
    // not ok; the move goes on.
    if (!store_->Save_Map(old_map, *list)) {
        log("Save_Map failed for map " + std::to_string(old_map));
        ok = false;
    }
    log("Load_Map");
    int32_t arrived_map = map;
    TVector arrival = position;
    // A failed load reloads the old system, and arrived_map and arrival switch to where the ship
    // came from.
    if (!store_->Load_Map(map, *list)) {
        log("Load_Map failed for map " + std::to_string(map));
        Add_Message("*** The star system could not be loaded ***", RGB_Color(255, 0, 0));
        ok = false;
        // Back to the system the ship came from, as it was written a moment ago.
        arrived_map = old_map;
        arrival = old_position;
        if (!store_->Load_Map(old_map, *list)) {
            log("Load_Map failed for map " + std::to_string(old_map));
        }
    }

    log("Add_Created_Space_Object");
    // The ship may get a new id, so the player id and the camera's followed id are both updated.
    const uint16_t new_id = list->Add(std::move(detached));
    context_.Set_Player_Ship_Id(new_id);
    ship = Player_Ship();
    if (ship == nullptr) {
        // No free id: the ship is lost with the list's refusal; the death test takes over.
        log("the player ship could not be added to the star system");
        Child_Closed("Dlg Progress");
        Set_Game_Running(true);
        dialog_pause_ = Any_Pausing_Dialog();
        log("*** Move_Player_To_New_Map - End ***");
        return false;
    }
    std::vector<uint16_t> new_indexes;
    // Re-added in the same order as old_indexes, so Remap_Components pairs each old index with its
    // new one.
    for (const TShip_Component& component : kept) {
        new_indexes.push_back(registry.Add_Component(component));
    }
    ship->Inventory().Remap_Components(old_indexes, new_indexes);
    if (held) {
        hand_.Hold_Item(registry.Add_Component(*held));
    }
    // The fighter lists, the destination and the target ids are cleared because they refer to
    // objects of the system just left.
    ship->craft.fighters_out.clear();
    ship->craft.fighters_recalled.clear();

    ship->Set_Position(arrival.x, arrival.y, arrival.z);
    ship->Set_Destination(kNo_Destination, kNo_Destination);
    ship->pilot.selected_target_id = 0;
    ship->pilot.current_target_id = 0;
    ship->pilot.secondary_target_id = 0;
    ship->pilot.follow_target_id = 0;

    // The current location changes only when the requested map was reached.
    if (arrived_map == map) {
        maps_->Set_Current_Location(map, arrival);
    }
    frame_.Camera().followed_id = new_id;
    frame_.Camera().follow = true;
    ::Start_Warp_Flash(*ship, 1);
    // Autosaves only when both the save and the load succeeded.
    if (ok) {
        log("Autosave");
        if (!store_->Autosave("Autosave - " + maps_->Display_Name(map), new_id)) {
            log("the autosave failed");
        }
    } else {
        log("no autosave after a failed move");
    }
    ship->visuals.warp_flash_state = 0;
    // The arrival point is a connection's entrance, which Warp_Test's passes would match at once;
    // the 20-second lockout stops the ship from bouncing straight back.
    ship->visuals.warp_lockout_ms = 20000;
    ::Start_Warp_Flash(*ship, 1);
    // Shows the name of the system actually reached, starting from white and fading.
    Set_Header_Message(maps_->Display_Name(arrived_map), 0xFFFFFF);

    // Closing the progress window through Child_Closed also clears every pause when no other
    // window is open.
    Child_Closed("Dlg Progress");
    Set_Game_Running(true);
    if (arrived_map == map) {
        story_->Raise_Enters_System(maps_->Map_Name(map));
    }
    dialog_pause_ = Any_Pausing_Dialog();
    log("*** Move_Player_To_New_Map - End ***");
    // Returns true only when the ship reached the requested map, not when it was sent back after a
    // failed load.
    return arrived_map == map;
}
