#include "engine/SoundService.h"

void TSound_Service::Start(std::unique_ptr<ISound_Backend> backend) {
    Shutdown();
    backend_ = std::move(backend);
}

void TSound_Service::Shutdown() {
    if (backend_ == nullptr) {
        return;
    }
    // Taken out first: a sound played from inside the backend's shutdown finds no backend.
    std::unique_ptr<ISound_Backend> backend = std::move(backend_);
    backend->Shutdown();
}

void TSound_Service::Play_Interface_Sound(std::string_view name) {
    if (backend_ != nullptr) {
        backend_->Play_Interface_Sound(std::string(name));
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
