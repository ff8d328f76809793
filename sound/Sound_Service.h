#pragma once
#include "foundation/MatrixFunctions.h"
#include "ui/UI_Sound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the engine shell asks of the sound system: interface sounds by name, the listener placed
// with the camera each frame, the music's per-update step, and the shutdown at exit. The sound
// system implements it; TNull_Sound_Backend stands in until then and in tests.
class ISound_Backend {
public:
    virtual ~ISound_Backend() = default;
    // Plays an interface sound of the campaign's sound list ("Window Closed", "Button Click").
    virtual void Play_Interface_Sound(const std::string& name) = 0;
    // Puts the listener at position, facing away from back, with up as its up, at rest; the
    // frame's queued sound requests are carried out with it.
    virtual void Set_Listener(const TVector& position, const TVector& back, const TVector& up) = 0;
    // The music's fades and track changes for this much real time.
    virtual void Music_Step(int64_t elapsed_ms) = 0;
    // Stops every sound and releases the device.
    virtual void Shutdown() = 0;
};

// Silence that remembers what it was asked, for tests and --headless.
class TNull_Sound_Backend final : public ISound_Backend {
public:
    void Play_Interface_Sound(const std::string& name) override { played.push_back(name); }
    void Set_Listener(const TVector& position, const TVector& back, const TVector& up) override {
        listener_position = position;
        listener_back = back;
        listener_up = up;
        ++listener_moves;
    }
    void Music_Step(int64_t elapsed_ms) override { music_ms += elapsed_ms; }
    void Shutdown() override { shut_down = true; }

    std::vector<std::string> played;
    TVector listener_position{}, listener_back{}, listener_up{};
    int64_t listener_moves = 0;
    int64_t music_ms = 0;
    bool shut_down = false;
};

// The game's one way to the sound system. It outlives every object that may play a sound, and
// once shut down every call does nothing, so a window closed during teardown cannot reach a sound
// device that is gone. The interface's controls play their sounds through it.
class TSound_Service final : public IUI_Sound {
public:
    // Starts the service on a backend (replacing and shutting down any earlier one).
    void Start(std::unique_ptr<ISound_Backend> backend);
    // Shuts the backend down and frees it; idempotent.
    void Shutdown();
    bool Running() const { return backend_ != nullptr; }

    void Play_Interface_Sound(std::string_view name) override;
    void Set_Listener(const TVector& position, const TVector& back, const TVector& up);
    void Music_Step(int64_t elapsed_ms);
    // The backend while running (tests look into their null backend); nullptr after shutdown.
    ISound_Backend* Backend() const { return backend_.get(); }

private:
    std::unique_ptr<ISound_Backend> backend_;
};
