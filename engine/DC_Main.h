#pragma once
#include "engine/DepthSort.h"
#include "engine/GameUpdate.h"
#include "engine/Game_Screen_Seams.h"
#include "foundation/HUDSettings.h"
#include "foundation/Struct.h"
#include "ships/Inventory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFrm_Main;
class TGame_Context;
class TShip;
class TWDirectX;

// The state of the HUD's buttons the game screen keeps current every update: the six main buttons
// (game menu, quadrant map, system map, missions, inventory, ship status) with their images, the
// "Shuttle Over" button and the long range scan button. The HUD draws them.
struct TMain_Buttons {
    bool main_visible = false;
    std::array<int32_t, 6> image = {0, 1, 2, 3, 4, 5};  // entry 0 is "Main Button 1"
    bool shuttle_visible = false;
    bool shuttle_enabled = false;
    std::string shuttle_caption = "Shuttle";
    bool scan_visible = false;
};

// The game screen (`TDC_Main`): the root of the in-game interface. It owns every in-game window
// (made through the window factory, tracked by name), holds the pauses (the player's, the dialog
// pause and the forced pause), keeps the scrolling message lines and the header message with their
// fading, runs the game update in its documented order (grid, fading, game clock, objects, warp
// transition, purge, death test), moves the player to another star system, and turns keys, mouse
// clicks and console text into the player's commands (Player_Commands.cpp).
class TDC_Main final : public IGameScreen {
public:
    TDC_Main(TFrm_Main& frame, TGame_Context& context);
    ~TDC_Main() override;

    void On_Timer(int64_t now_ms) override;
    void Draw_3D() override;
    void Draw_2D() override;
    bool Input(const TWindow_Event& event) override;

    // --- What the screen is lent (each stays owned by the caller; null restores the do-nothing one)

    void Set_Dialogs(IGame_Dialogs* dialogs);
    void Set_Campaign_Maps(ICampaign_Maps* maps);
    void Set_World_Store(IWorld_Store* store);
    void Set_Story(IStory* story);
    // The frame's own view (cursor rays through the frame's camera) unless another is set.
    void Set_View(IGame_View* view);
    // Keeps something the screen's star system needs (the services its ships are lent) until the
    // screen goes; the object list is emptied first, so no ship outlives what it was lent.
    void Keep_Alive(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }
    void Set_HUD_Settings(const THUD_Settings& settings) { hud_ = settings; }
    ICampaign_Maps& Campaign_Maps() const { return *maps_; }

    // --- Pauses ---

    // The forced value while the forced pause flag is set, else the dialog pause.
    bool Is_Paused() const { return forced_flag_ ? forced_value_ : dialog_pause_; }
    void Set_Dialog_Pause(bool on) { dialog_pause_ = on; }
    // flag set: the game's pause is value until the flag is cleared; flag clear: both off.
    void Set_Forced_Pause(bool flag, bool value);
    bool Forced_Pause_Flag() const { return forced_flag_; }
    // The player's "Pause Game" toggle.
    bool User_Pause() const { return user_pause_; }
    void Set_User_Pause(bool on) { user_pause_ = on; }

    // --- Game state ---

    // Sets game running and shows or hides the main buttons to match.
    void Set_Game_Running(bool running);
    bool Game_Running() const { return game_running_; }
    // A spectator watches a system with no player's ship (the arena): nobody can die there, so the
    // death check stays quiet.
    void Set_Spectator(bool spectator) { spectator_ = spectator; }
    bool Spectator() const { return spectator_; }
    void Set_Main_Buttons_Visible(bool visible) { buttons_.main_visible = visible; }
    const TMain_Buttons& Buttons() const { return buttons_; }
    // The player ship, or nullptr when there is none (or its id names something else now).
    TShip* Player_Ship() const;

    // --- Windows ---

    // Whether a window of this name is open.
    bool Is_Open(const std::string& name) const;
    // The names of the open windows, oldest first.
    std::vector<std::string> Open_Dialogs() const;
    // A window closed itself with its result: the rules of what comes next.
    void Child_Closed(const std::string& name, const TDialog_Result& result = {});

    void Open_Game_Menu();
    void Open_Mission_Status();
    void Open_Quadrant_Map(bool from_jobs);
    void Open_System_Map();
    void Open_Inventory();
    void Open_Target_Inventory();
    void Open_Ship_Status();
    void Open_Planet(bool shuttle);
    void Open_Site_Section(uint16_t object_id, const std::string& site, const std::string& section,
                           int32_t section_type);
    void Launch_Start_Menu();
    void Launch_Mission_Text(const std::vector<std::string>& text_names);
    // Shows the message window, or queues the message while one is shown.
    void Show_Message_Dialog(const std::string& title, const std::string& text, uint8_t buttons,
                             uint8_t value_if_ok, uint8_t value_if_cancelled);
    void Offer_Next_Campaign(const std::string& name);
    // The death window was opened (once per death).
    bool Death_Window_Open() const { return Is_Open("Dlg Dead") || death_noted_; }

    // --- Messages ---

    // Appends a line to the scrolling messages in a colour (red in the low byte).
    void Add_Message(const std::string& text, uint32_t colour);
    // A notice as a message line: yellow, or red for a failure.
    void Show_Notice(const std::string& text, bool failure) override;
    struct TMessage_Line {
        std::string text;
        uint32_t colour = 0;
    };
    const std::vector<TMessage_Line>& Messages() const { return messages_; }
    void Set_Header_Message(const std::string& text, uint32_t colour);
    const std::string& Header_Text() const { return header_text_; }
    uint32_t Header_Colour() const { return header_colour_; }
    // One fading step: black lines go, the others lose 2 in each of red, green and blue; the
    // header loses 4 in each and is cleared once black.
    void Fade_Messages();

    // --- Warp transitions ---

    // The warp test of one update: counts the ship's warp cooldown down, then looks for a usable
    // connection whose entrance (or, backwards, whose destination entrance) is within 10 units of
    // the ship. True when one was found: the ship's arrival flash starts and map and position hold
    // the destination. No test while the ship is dying.
    bool Warp_Test(int64_t elapsed_ms, int32_t& map, TVector& position);
    bool Transition_Pending() const { return transition_pending_; }
    // Moves the player ship to another star system at position: the system left is written to its
    // file, the next one read, the ship put back with its items, and the game autosaved. Nothing
    // but a log line when the ship is missing or dying, its warp cooldown is not 0 or the map is
    // not one of the campaign's. True when the move was made.
    bool Move_Player_To_New_Map(int32_t map, const TVector& position);
    // The item held by the mouse pointer (the inventory window fills it).
    THeld_Item& Hand() { return hand_; }

    // --- Player commands (Player_Commands.cpp) ---

    // A key press with the shift state (TWindow_Event::Shift_*); true when it was used.
    bool On_Key_Down(int key, uint8_t shift);
    // A mouse press (1 left, 2 right) at output pixels.
    void On_Mouse_Down(uint8_t button, int x, int y);
    // Runs key command 1 ... 48; other numbers do nothing.
    void Execute_Command(TKey_Command command);
    // Targeting modes: 1 next object, 2 next friendly ship, 3 next hostile ship, 4 nearest hostile
    // ship, 5 none.
    void Select_Target(int32_t mode);
    enum class TItem_Kind : uint8_t { Shields, Armor, Hull, Mine, Fighter };
    // Uses the first usable hold item of the kind; true when one was used.
    bool Use_Item_With_Effect(TItem_Kind kind);
    // Uses the n-th usable item (1 ...); false when there are fewer.
    bool Use_Usable_Item(int32_t n);
    // Runs a debug console text and answers it with a message line: what it did, why it did
    // nothing, or "Unknown command: TEXT".
    void Execute_Console(const std::string& text);
    bool Console_Mode() const { return console_mode_; }
    const std::string& Console_Text() const { return console_text_; }
    int32_t Debug_Object_Id() const { return debug_object_id_; }
    int32_t Target_Cycle_Index() const { return target_cycle_index_; }

    // --- Seams ---

    // Draws the backdrop before the space objects (the display object's skybox, stars and grid).
    std::function<void(TWDirectX&)> draw_backdrop;
    // Draws extra interface after the messages (the scene's caption until the HUD exists).
    std::function<void(TWDirectX&)> draw_interface;
    // Sees each key and mouse event before the screen's own commands (a spectator's camera); true
    // when it used the event.
    std::function<bool(const TWindow_Event&)> intercept_input;
    // The game update with its hooks; the date step belongs to the campaign.
    TGame_Update& Update() { return update_; }
    // What each step of the update did, in order, while set (tests read it).
    std::function<void(const char* step)> trace;

private:
    struct TOpen_Dialog {
        std::string name;
        bool pausing = true;
    };
    struct TQueued_Message {
        std::string title, text;
        uint8_t buttons = 1, value_ok = 0, value_cancel = 0;
    };

    // Opens a window by name unless it is open; pausing windows set the dialog pause. False when
    // the window does not exist (logged).
    bool Open_Dialog(const std::string& name, const TDialog_Request& request = {}, bool pausing = true);
    bool Any_Pausing_Dialog() const;
    void Refresh_Buttons();
    void Try_Transition(int64_t elapsed_ms);
    void Player_Dead();
    // Moves the player ship to map at its position, its warp cooldown cleared; true when it moved.
    bool Debug_Warp(int32_t map);
    void Turn(double delta);
    void Speed_Message(double desired, const char* text);
    // Whether holding the key down runs its command again (turning, speed, fire, targets) or not
    // (pauses, windows, modes, console).
    bool Repeats(int key, uint8_t shift) const;
    bool Shuttle_Usable() const { return buttons_.shuttle_visible && buttons_.shuttle_enabled; }

    TFrm_Main& frame_;
    TGame_Context& context_;
    TGame_Update update_;
    TDepth_Sort sort_;

    IGame_Dialogs* dialogs_;
    ICampaign_Maps* maps_;
    IWorld_Store* store_;
    IStory* story_;
    IGame_View* view_;
    THUD_Settings hud_;

    std::vector<TOpen_Dialog> open_;
    bool opened_from_start_menu_ = false;
    TMain_Buttons buttons_;
    bool game_running_ = false;
    bool spectator_ = false;
    std::string campaign_name_;
    int32_t difficulty_ = 0;
    std::vector<std::string> starting_ship_;
    bool dialog_pause_ = false;
    bool forced_flag_ = false;
    bool forced_value_ = false;
    bool store_mode_ = false;
    bool transition_pending_ = false;
    int32_t transition_map_ = 0;
    TVector transition_position_{};
    bool user_pause_ = false;
    bool death_noted_ = false;
    std::vector<TQueued_Message> message_queue_;
    std::vector<TMessage_Line> messages_;
    std::string header_text_;
    uint32_t header_colour_ = 0;
    bool console_mode_ = false;
    std::string console_text_;
    int32_t debug_object_id_ = 0;
    int32_t target_cycle_index_ = 0;
    std::string next_campaign_name_;
    struct {
        uint16_t object_id = 0;
        std::string site, section;
        int32_t type = 0;
    } site_request_;
    THeld_Item hand_;
    std::unique_ptr<IGame_View> frame_view_;
    std::vector<std::shared_ptr<void>> kept_;
};
