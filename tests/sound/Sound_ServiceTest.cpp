/*
 * Checks that TSound_Service passes each sound request to the backend given to Start, but only
 * while it runs. Logged_Sound is that backend: it appends one text line per call to a log that the
 * test keeps after the service has destroyed the backend. After Shutdown, Running is expected to
 * be false and Backend null, so later requests reach nothing and 3D plays return 0. That holds
 * even for requests made from inside the backend's own Shutdown. Starting again must shut the
 * earlier backend down first. The last test checks TRecording_Sound, a backend that only records
 * what it was asked.
 */
#include "sound/Recording_Sound.h"
#include "sound/Sound_Service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A sound system that writes every call into a log that outlives it, and hands out handles 1, 2, ...
class Logged_Sound final : public ISound {
public:
    // The log is shared so its lines can still be read after the service has destroyed this
    // object.
    explicit Logged_Sound(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void Play_Interface_Sound(std::string_view name) override { Note("interface " + std::string(name)); }
    int32_t Play_3D_Sound(std::string_view name, const TVector&, bool looping) override {
        Note(std::string(looping ? "loop " : "play ") + std::string(name));
        // Pre-increment makes the first handle 1, so a 0 coming back from the service shows the
        // request never got here.
        return ++next_;
    }
    void Move_3D_Sound(int32_t handle, const TVector&) override { Note("move " + std::to_string(handle)); }
    void Stop_Sound(int32_t handle) override { Note("stop " + std::to_string(handle)); }
    void Set_Listener(const TVector&, const TVector&, const TVector&) override { Note("listener"); }
    void Music_Step(int64_t elapsed_ms) override { Note("music " + std::to_string(elapsed_ms)); }
    void Shutdown() override {
        Note("shutdown");
        // on_shutdown lets a test call back into the service while it is shutting this backend
        // down; left empty it does nothing.
        if (on_shutdown) {
            on_shutdown();
        }
    }
    std::function<void()> on_shutdown;

private:
    void Note(std::string line) { log_->push_back(std::move(line)); }
    std::shared_ptr<std::vector<std::string>> log_;
    int32_t next_ = 0;
};

// Asks the service for one of everything.
int32_t Ask_Everything(TSound_Service& sound) {
    sound.Play_Interface_Sound("Button Click");
    // Looping is true, so the log is expected to show "loop engine.wav" rather than "play
    // engine.wav".
    const int32_t handle = sound.Play_3D_Sound("engine.wav", TVector{1, 2, 3}, true);
    sound.Move_3D_Sound(handle, TVector{4, 5, 6});
    sound.Stop_Sound(handle);
    sound.Set_Listener(TVector{}, TVector{0, 0, -1}, TVector{0, 1, 0});
    sound.Music_Step(20);
    // Returns the handle the service handed back: 1 from a fresh Logged_Sound while running, 0
    // when no backend is there.
    return handle;
}

}  // namespace

TEST(SoundService, ForwardsEveryRequestToTheSoundSystemWhileRunning) {
    auto log = std::make_shared<std::vector<std::string>>();
    TSound_Service sound;
    sound.Start(std::make_unique<Logged_Sound>(log));
    ASSERT_TRUE(sound.Running());
    // The first Play_3D_Sound on a fresh Logged_Sound yields 1, which Move and Stop then carry
    // into "move 1" and "stop 1".
    EXPECT_EQ(Ask_Everything(sound), 1);
    EXPECT_EQ(*log, (std::vector<std::string>{"interface Button Click", "loop engine.wav", "move 1", "stop 1",
                                              "listener", "music 20"}));
}

TEST(SoundService, AfterShutdownNoRequestReachesTheSoundSystemAndNothingPlays) {
    auto log = std::make_shared<std::vector<std::string>>();
    TSound_Service sound;
    sound.Start(std::make_unique<Logged_Sound>(log));
    sound.Shutdown();
    EXPECT_FALSE(sound.Running());
    EXPECT_EQ(sound.Backend(), nullptr);
    EXPECT_EQ(*log, (std::vector<std::string>{"shutdown"}));
    // Clearing isolates what happens after shutdown: neither the requests nor a second Shutdown on
    // the stopped service may add a line.
    log->clear();
    EXPECT_EQ(Ask_Everything(sound), 0);
    sound.Shutdown();
    EXPECT_TRUE(log->empty());
}

TEST(SoundService, ASoundAskedForDuringTheShutdownFindsNoSoundSystem) {
    auto log = std::make_shared<std::vector<std::string>>();
    TSound_Service sound;
    auto backend = std::make_unique<Logged_Sound>(log);
    // The request is made while the service is inside Shutdown; the expected log has no "interface
    // Window Closed", so the backend must already be out of reach by then.
    backend->on_shutdown = [&] { sound.Play_Interface_Sound("Window Closed"); };
    sound.Start(std::move(backend));
    sound.Shutdown();
    EXPECT_EQ(*log, (std::vector<std::string>{"shutdown"}));
}

TEST(SoundService, StartingAgainShutsTheEarlierSoundSystemDown) {
    auto first = std::make_shared<std::vector<std::string>>();
    auto second = std::make_shared<std::vector<std::string>>();
    TSound_Service sound;
    sound.Start(std::make_unique<Logged_Sound>(first));
    // The second Start must call Shutdown on the first backend, so the first log ends with one
    // "shutdown" line and later requests reach only the second log.
    sound.Start(std::make_unique<Logged_Sound>(second));
    sound.Play_Interface_Sound("Select Item");
    EXPECT_EQ(*first, (std::vector<std::string>{"shutdown"}));
    EXPECT_EQ(*second, (std::vector<std::string>{"interface Select Item"}));
}

TEST(RecordingSound, RemembersWhatItWasAskedAndPlaysNothing) {
    TRecording_Sound sound;
    sound.Play_Interface_Sound("Button Click");
    sound.Play_Interface_Sound("Select Item");
    sound.Play_Interface_Sound("Button Click");
    // TRecording_Sound returns 0 as its handle, and Move and Stop accept any handle and only count
    // or store it.
    EXPECT_EQ(sound.Play_3D_Sound("boom.wav", TVector{7, 8, 9}, true), 0);
    sound.Move_3D_Sound(0, TVector{});
    sound.Stop_Sound(4);
    sound.Set_Listener(TVector{1, 2, 3}, TVector{0, 0, -1}, TVector{0, 1, 0});
    sound.Music_Step(20);
    sound.Music_Step(30);
    sound.Shutdown();

    EXPECT_EQ(sound.Played(), (std::vector<std::string>{"Button Click", "Select Item", "Button Click"}));
    // Count tallies repeats of one name in Played: "Button Click" was asked twice, and a name
    // never asked for gives 0.
    EXPECT_EQ(sound.Count("Button Click"), 2);
    EXPECT_EQ(sound.Count("Window Closed"), 0);
    EXPECT_EQ(sound.Played_3D(), (std::vector<std::string>{"boom.wav"}));
    EXPECT_EQ(sound.Last_3D_Position(), (TVector{7, 8, 9}));
    EXPECT_TRUE(sound.Last_3D_Looping());
    EXPECT_EQ(sound.Moves_3D(), 1);
    EXPECT_EQ(sound.Stopped(), (std::vector<int32_t>{4}));
    EXPECT_EQ(sound.Listener_Position(), (TVector{1, 2, 3}));
    EXPECT_EQ(sound.Listener_Back(), (TVector{0, 0, -1}));
    EXPECT_EQ(sound.Listener_Up(), (TVector{0, 1, 0}));
    EXPECT_EQ(sound.Listener_Moves(), 1);
    // Music_Step times add up: 20 + 30 = 50 ms.
    EXPECT_EQ(sound.Music_Ms(), 50);
    EXPECT_TRUE(sound.Shut_Down());

    sound.Clear();
    EXPECT_TRUE(sound.Played().empty());
}
