/*
 * Records positional sounds and listener placements for tests. Every positional sound returns
 * handle 0, so callers see nothing playing, and each Set_Listener call counts as one move.
 */
#include "sound/Recording_Sound.h"

#include <algorithm>

int32_t TRecording_Sound::Play_3D_Sound(std::string_view name, const TVector& position, bool looping) {
    played_3d_.emplace_back(name);
    last_3d_position_ = position;
    last_3d_looping_ = looping;
    return 0;
}

void TRecording_Sound::Set_Listener(const TVector& position, const TVector& back, const TVector& up) {
    listener_position_ = position;
    listener_back_ = back;
    listener_up_ = up;
    ++listener_moves_;
}

int TRecording_Sound::Count(std::string_view name) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), name));
}
