#pragma once
#include "engine/DepthSort.h"
#include "engine/GameUpdate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFrm_Main;
class TGame_Context;
class TWDirectX;

// The game screen (`TDC_Main`), the root of the in-game interface, in the form the frame needs
// before the windows exist: it runs the game update over the object list with its pauses, draws
// the space objects in depth order with the backdrop before them, shows "PAUSED" and the message
// lines, and handles the few keys that make sense without windows (pause, the eight views, Escape
// to leave). The windows, the HUD and the player commands come with their own units.
class TDC_Main final : public IGameScreen {
public:
    TDC_Main(TFrm_Main& frame, TGame_Context& context);
    ~TDC_Main() override;

    void On_Timer(int64_t now_ms) override;
    void Draw_3D() override;
    void Draw_2D() override;
    bool Input(const TWindow_Event& event) override;

    // --- Pauses ---

    // The forced value while the forced pause flag is set, else the dialog pause.
    bool Is_Paused() const { return forced_flag_ ? forced_value_ : dialog_pause_; }
    void Set_Dialog_Pause(bool on) { dialog_pause_ = on; }
    // flag set: the game's pause is value until the flag is cleared; flag clear: both off.
    void Set_Forced_Pause(bool flag, bool value);
    // The player's "Pause Game" toggle.
    bool User_Pause() const { return user_pause_; }
    void Set_User_Pause(bool on) { user_pause_ = on; }

    // --- Game state ---

    void Set_Game_Running(bool running) { game_running_ = running; }
    bool Game_Running() const { return game_running_; }
    // The death window is open (the stand-in notes only that it would be).
    bool Death_Window_Open() const { return death_window_open_; }

    // --- Messages ---

    // Appends a line to the scrolling messages in a colour (red in the low byte).
    void Add_Message(const std::string& text, uint32_t colour);
    struct TMessage_Line {
        std::string text;
        uint32_t colour = 0;
    };
    const std::vector<TMessage_Line>& Messages() const { return messages_; }
    // One fading step: black lines go, the others lose 2 in each of red, green and blue.
    void Fade_Messages();

    // --- Seams ---

    // Draws the backdrop before the space objects (the display object's skybox, stars and grid).
    std::function<void(TWDirectX&)> draw_backdrop;
    // Draws extra interface after the messages (the scene's caption until the HUD exists).
    std::function<void(TWDirectX&)> draw_interface;
    // The game update's hooks that belong to later units: the date step, the system transition,
    // the music step. The others are the screen's own.
    TGame_Update& Update() { return update_; }

private:
    TFrm_Main& frame_;
    TGame_Context& context_;
    TGame_Update update_;
    TDepth_Sort sort_;
    bool game_running_ = false;
    bool dialog_pause_ = false;
    bool forced_flag_ = false;
    bool forced_value_ = false;
    bool user_pause_ = false;
    bool death_window_open_ = false;
    std::vector<TMessage_Line> messages_;
};
