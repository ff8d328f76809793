#pragma once
#include "foundation/MatrixFunctions.h"

#include <cstdint>
#include <string_view>

// The game's one way to ask for sound: interface sounds by the names of the campaign's sound list,
// positional sounds in space held by a handle, the listener, the music's step and the shutdown. The
// interface, the engine and the ships all ask through it; the sound system answers.
class ISound {
public:
    virtual ~ISound() = default;
    // Plays the interface sound of that name once ("Button Click", "Window Closed"); an unknown name
    // plays nothing.
    virtual void Play_Interface_Sound(std::string_view name) = 0;
    // Starts a sound file (or a named sound) at a position; its handle, or 0 when nothing plays.
    virtual int32_t Play_3D_Sound(std::string_view name, const TVector& position, bool looping) = 0;
    // Moves the sound of a handle; a handle that plays nothing is ignored.
    virtual void Move_3D_Sound(int32_t handle, const TVector& position) = 0;
    // Stops the sound of a handle; a handle that plays nothing is ignored.
    virtual void Stop_Sound(int32_t handle) = 0;
    // Puts the listener at position, facing away from back, with up as its up, at rest; the
    // frame's queued sound requests are carried out with it.
    virtual void Set_Listener(const TVector& position, const TVector& back, const TVector& up) = 0;
    // The music's fades and track changes for this much real time.
    virtual void Music_Step(int64_t elapsed_ms) = 0;
    // Stops every sound and releases the device.
    virtual void Shutdown() = 0;
};

// Silence that keeps nothing: what a ship or a window asks of sound until it is given the game's.
// Test doubles start from it and override what they watch.
class TNull_Sound : public ISound {
public:
    void Play_Interface_Sound(std::string_view) override {}
    int32_t Play_3D_Sound(std::string_view, const TVector&, bool) override { return 0; }
    void Move_3D_Sound(int32_t, const TVector&) override {}
    void Stop_Sound(int32_t) override {}
    void Set_Listener(const TVector&, const TVector&, const TVector&) override {}
    void Music_Step(int64_t) override {}
    void Shutdown() override {}
};
