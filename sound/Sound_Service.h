#pragma once
#include "sound/Sound.h"

#include <cstdint>
#include <memory>

// The game's one way to the sound system: it forwards every request to the sound system it was
// started on. It outlives every object that may play a sound, and once shut down every call does
// nothing, so a window closed during teardown cannot reach a sound device that is gone.
class TSound_Service final : public ISound {
public:
    // Starts the service on a backend (replacing and shutting down any earlier one).
    void Start(std::unique_ptr<ISound> backend);
    // Shuts the backend down and frees it; idempotent.
    void Shutdown() override;
    bool Running() const { return backend_ != nullptr; }

    void Play_Interface_Sound(std::string_view name) override;
    // The backend's handle while running; 0 (nothing plays) after shutdown.
    int32_t Play_3D_Sound(std::string_view name, const TVector& position, bool looping) override;
    void Move_3D_Sound(int32_t handle, const TVector& position) override;
    void Stop_Sound(int32_t handle) override;
    void Set_Listener(const TVector& position, const TVector& back, const TVector& up) override;
    void Music_Step(int64_t elapsed_ms) override;
    // The backend while running (tests look into their recording one); nullptr after shutdown.
    ISound* Backend() const { return backend_.get(); }

private:
    std::unique_ptr<ISound> backend_;
};
