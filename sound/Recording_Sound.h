#pragma once
#include "sound/Sound.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Silence that remembers what it was asked, for tests and --headless: the interface sounds and
// positional sounds by name in order, the stopped handles, where the listener was put and how
// often, the music time stepped and whether it was shut down. Positional sounds play nothing
// (handle 0).
class TRecording_Sound final : public ISound {
public:
    void Play_Interface_Sound(std::string_view name) override { played_.emplace_back(name); }
    int32_t Play_3D_Sound(std::string_view name, const TVector& position, bool looping) override;
    void Move_3D_Sound(int32_t, const TVector&) override { ++moves_3d_; }
    void Stop_Sound(int32_t handle) override { stopped_.push_back(handle); }
    void Set_Listener(const TVector& position, const TVector& back, const TVector& up) override;
    void Music_Step(int64_t elapsed_ms) override { music_ms_ += elapsed_ms; }
    void Shutdown() override { shut_down_ = true; }

    // The interface sounds asked for, in order.
    const std::vector<std::string>& Played() const { return played_; }
    // How many times the interface sound of that name was asked for.
    int Count(std::string_view name) const;
    // Forgets the interface sounds asked for so far.
    void Clear() { played_.clear(); }

    // The positional sounds asked for, in order, and where the last one was asked to play.
    const std::vector<std::string>& Played_3D() const { return played_3d_; }
    const TVector& Last_3D_Position() const { return last_3d_position_; }
    bool Last_3D_Looping() const { return last_3d_looping_; }
    int64_t Moves_3D() const { return moves_3d_; }
    const std::vector<int32_t>& Stopped() const { return stopped_; }

    const TVector& Listener_Position() const { return listener_position_; }
    const TVector& Listener_Back() const { return listener_back_; }
    const TVector& Listener_Up() const { return listener_up_; }
    int64_t Listener_Moves() const { return listener_moves_; }
    int64_t Music_Ms() const { return music_ms_; }
    bool Shut_Down() const { return shut_down_; }

private:
    std::vector<std::string> played_;
    std::vector<std::string> played_3d_;
    TVector last_3d_position_{};
    bool last_3d_looping_ = false;
    int64_t moves_3d_ = 0;
    std::vector<int32_t> stopped_;
    TVector listener_position_{}, listener_back_{}, listener_up_{};
    int64_t listener_moves_ = 0;
    int64_t music_ms_ = 0;
    bool shut_down_ = false;
};
