/*
 * Forwards each request to the one backend it owns. Without a backend, before Start or after
 * Shutdown, every request does nothing, and positional sounds return handle 0.
 */
#include "sound/Sound_Service.h"

void TSound_Service::Start(std::unique_ptr<ISound> backend) {
    // The earlier backend is shut down before the new one is taken, so two backends never run at
    // once.
    Shutdown();
    backend_ = std::move(backend);
}

void TSound_Service::Shutdown() {
    if (backend_ == nullptr) {
        return;
    }
    // Taken out first: a sound played from inside the backend's shutdown finds no backend.
    std::unique_ptr<ISound> backend = std::move(backend_);
    backend->Shutdown();
}

void TSound_Service::Play_Interface_Sound(std::string_view name) {
    if (backend_ != nullptr) {
        backend_->Play_Interface_Sound(name);
    }
}

int32_t TSound_Service::Play_3D_Sound(std::string_view name, const TVector& position, bool looping) {
    // A null backend answers 0, the handle that callers treat as nothing playing.
    return backend_ != nullptr ? backend_->Play_3D_Sound(name, position, looping) : 0;
}

void TSound_Service::Move_3D_Sound(int32_t handle, const TVector& position) {
    if (backend_ != nullptr) {
        backend_->Move_3D_Sound(handle, position);
    }
}

void TSound_Service::Stop_Sound(int32_t handle) {
    if (backend_ != nullptr) {
        backend_->Stop_Sound(handle);
    }
}

void TSound_Service::Set_Listener(const TVector& position, const TVector& back, const TVector& up) {
    if (backend_ != nullptr) {
        backend_->Set_Listener(position, back, up);
    }
}

void TSound_Service::Music_Step(int64_t elapsed_ms) {
    if (backend_ != nullptr) {
        backend_->Music_Step(elapsed_ms);
    }
}
