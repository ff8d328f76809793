#pragma once
#include "engine/GameClock.h"

#include <cstdint>
#include <functional>
#include <string>

struct TWindow_Event;
class TGame_Context;

// What the main window asks of the game screen, the root of the in-game widget tree, each frame:
// the timer pass (whose root handler is the game update), the 3D pass, the 2D pass, the optional
// 3D overlay pass, and the input between frames.
class IGameScreen {
public:
    virtual ~IGameScreen() = default;
    // The widget tree's timer pass at this time of the monotonic clock.
    virtual void On_Timer(int64_t now_ms) = 0;
    // Draws the 3D scene; called inside a scene that has begun.
    virtual void Draw_3D() = 0;
    // Draws the interface on the back surface.
    virtual void Draw_2D() = 0;
    // Whether some window wants a 3D pass over the interface (a model shown in a dialog).
    virtual bool Wants_3D_Overlay() const { return false; }
    virtual void Draw_3D_Overlay() {}
    // A key, mouse or text event in output pixels; true when it was used.
    virtual bool Input(const TWindow_Event& event) = 0;
    // A line of news for the player from outside the screen (a screenshot saved or not); a
    // failure stands out from the other lines.
    virtual void Show_Notice(const std::string& /*text*/, bool /*failure*/) {}
};

// The parts of the game update that belong to the game screen and the campaign, each optional.
struct TGame_Update_Hooks {
    // Keeps the state of the screen's own buttons current (every update, paused or not).
    std::function<void()> refresh_buttons;
    // The music's step with the real elapsed time (every update, paused or not).
    std::function<void(int64_t elapsed_ms)> music_step;
    // True while a dialog, the start menu or the player holds the game still.
    std::function<bool()> is_paused;
    // One fading step of the on-screen messages (at most once per update, every 50 ms).
    std::function<void()> fade_messages;
    // After the game date advanced: the timed events, the campaign's periodic step and the
    // scheduled enemy appearances.
    std::function<void()> on_date_step;
    // A pending move to another star system, or the test that starts one.
    std::function<void(int64_t elapsed_ms)> try_transition;
    // True while a game is in progress.
    std::function<bool()> game_running;
    // The player ship is gone while a game runs: the screen pauses and opens the death window.
    std::function<void()> on_player_dead;
    // Told the name of each step as it runs ("grid", "fade", "clock", "objects", "transition",
    // "purge", "death"), so a test can compare one update with the documented order.
    std::function<void(const char* step)> trace;
};

// The game update, run once per frame by the game screen's timer: measures the real time since
// the last update and, unless the game is paused, in this order rebuilds the collision grid, fades
// the messages, advances the game clock (whose date steps run the campaign's timed work), steps
// every space object, moves to another system when due, purges the killed objects and notices a
// dead player. The blink and the music go on while paused.
class TGame_Update {
public:
    static constexpr int64_t kBlink_Ms = 1000;
    static constexpr int64_t kFade_Ms = 50;

    TGame_Update(TGame_Context& context, TGame_Update_Hooks hooks);

    void Run(int64_t now_ms);

    // The flag that times blinking texts ("PAUSED"); starts on.
    bool Blink() const { return blink_; }
    int64_t Last_Elapsed() const { return last_elapsed_; }
    const TUpdate_Clock& Clock() const { return clock_; }
    const TGame_Clock& Game_Clock() const { return game_clock_; }
    TGame_Update_Hooks& Hooks() { return hooks_; }

private:
    bool Player_Ship_Gone() const;

    TGame_Context& context_;
    TGame_Update_Hooks hooks_;
    TUpdate_Clock clock_;
    TGame_Clock game_clock_;
    int64_t blink_ms_ = 0;
    bool blink_ = true;
    int64_t fade_ms_ = 0;
    int64_t last_elapsed_ = 0;
};
