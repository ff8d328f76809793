/*
 * Runs one frame of the game. It measures the real elapsed time and steps the screen's buttons,
 * the blink flag and the music every frame. Unless the hooks report a pause, it then does the
 * simulation steps in a fixed order. Each step can be traced for tests. Every hook is optional and
 * skipped when empty. The update clock is marked at the end of every run, paused or not.
 */
#include "engine/GameUpdate.h"

#include "engine/GameContext.h"
#include "foundation/GameOptions.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <limits>

TGame_Update::TGame_Update(TGame_Context& context, TGame_Update_Hooks hooks)
    : context_(context), hooks_(std::move(hooks)) {}

bool TGame_Update::Player_Ship_Gone() const {
    const TSpace_Object_List* list = context_.Space_Objects();
    // An id that now names another kind of object (ids are reused) counts as gone too.
    return list == nullptr || list->Find_Ship(context_.Player_Ship_Id()) == nullptr;
}

void TGame_Update::Run(int64_t now_ms) {
    // 0 on the first run and when the clock steps back.
    const int64_t elapsed = clock_.Elapsed(now_ms);
    last_elapsed_ = elapsed;
    auto trace = [this](const char* step) {
        if (hooks_.trace) {
            hooks_.trace(step);
        }
    };

    trace("buttons");
    if (hooks_.refresh_buttons) {
        hooks_.refresh_buttons();
    }
    trace("blink");
    // Capped at half the type's range. With a counter at 900 and 150 ms elapsed, the sum of 1050
    // passes 1000, so the flag flips and the extra 50 ms are dropped.
    blink_ms_ = std::min(blink_ms_ + elapsed, std::numeric_limits<int64_t>::max() / 2);
    if (blink_ms_ > kBlink_Ms) {
        blink_ms_ = 0;
        blink_ = !blink_;
    }
    trace("music");
    if (hooks_.music_step) {
        hooks_.music_step(elapsed);
    }

    // With no is_paused hook the game is never paused.
    const bool paused = hooks_.is_paused && hooks_.is_paused();
    if (!paused) {
        TSpace_Object_List* list = context_.Space_Objects();
        TGame_Options* options = context_.Game_Options();
        if (list != nullptr) {
            // The objects scale their steps by the rate the player set.
            if (options != nullptr) {
                list->Set_Time_Rate(options->time_rate);
            }
            trace("grid");
            list->Rebuild_Grid();
        }

        fade_ms_ = std::min(fade_ms_ + elapsed, std::numeric_limits<int64_t>::max() / 2);
        if (fade_ms_ > kFade_Ms) {
            trace("fade");
            if (hooks_.fade_messages) {
                hooks_.fade_messages();
            }
            fade_ms_ = 0;
        }

        // With no game options, the clock runs at the normal rate.
        const TimeRate rate(options != nullptr ? options->time_rate : TimeRate::kNormal);
        trace("clock");
        if (game_clock_.Advance(rate, elapsed)) {
            trace("date step");
            if (options != nullptr) {
                options->Advance_Date();
            }
            if (hooks_.on_date_step) {
                hooks_.on_date_step();
            }
        }

        // The first run has no earlier time to measure from, so the objects are not stepped. The
        // elapsed time is capped to fit the list's 32-bit argument.
        if (clock_.First_Update_Done() && list != nullptr) {
            trace("objects");
            list->Update_All(
                static_cast<int32_t>(std::min<int64_t>(elapsed, std::numeric_limits<int32_t>::max())));
        }

        trace("transition");
        if (hooks_.try_transition) {
            hooks_.try_transition(elapsed);
        }

        if (list != nullptr) {
            trace("purge");
            list->Purge();
        }

        trace("death test");
        // Each hook must be present, and game_running must return true, before the player ship is
        // checked.
        if (hooks_.game_running && hooks_.game_running() && Player_Ship_Gone() && hooks_.on_player_dead) {
            hooks_.on_player_dead();
        }
    }
    // This is marked even while paused, so the paused time is not counted as elapsed when the game
    // resumes.
    clock_.Mark(now_ms);
}
