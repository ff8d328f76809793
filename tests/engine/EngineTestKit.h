/*
 * Supplies logging doubles for the engine tests: a sound back end, a space object and a game
 * screen that each push lines into a shared TEvent_Log. It also supplies a main frame on the null
 * device. Tests read the log to check the order in which the engine calls these doubles. Because
 * the log is held by a shared pointer, destructors that run after a test's objects are gone can
 * still append to it. TNull_Frame wires a device, a context and a frame together, and gives the
 * frame a clock that the test moves by writing now.
 */
#pragma once
#include "device/WDX_Null.h"
#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "engine/GameUpdate.h"
#include "space/SpaceObject.h"
#include "space/SpaceObjectList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A shared list of what happened, in order, that objects append to from anywhere (destructors too).
using TEvent_Log = std::shared_ptr<std::vector<std::string>>;
// Each call returns a fresh, empty log, so objects that should share one history must be handed
// the same pointer.
inline TEvent_Log Make_Log() {
    return std::make_shared<std::vector<std::string>>();
}

// A sound system that writes every call into a log that outlives it.
class TLogged_Sound final : public TNull_Sound {
public:
    explicit TLogged_Sound(TEvent_Log log) : log_(std::move(log)) {}
    void Play_Interface_Sound(std::string_view name) override {
        log_->push_back("sound " + std::string(name));
    }
    // Keeps only the last listener pose and a count of calls, so a test can check one frame's
    // placement and how often it was set.
    void Set_Listener(const TVector& position, const TVector& back, const TVector& up) override {
        position_ = position;
        back_ = back;
        up_ = up;
        ++moves_;
    }
    void Music_Step(int64_t) override {}
    void Shutdown() override { log_->push_back("sound shutdown"); }

    TVector position_{}, back_{}, up_{};
    int moves_ = 0;

private:
    TEvent_Log log_;
};

// A space object that logs its updates, drawing and destruction under its name, with a distance
// from the camera set by hand.
class TLogged_Object : public TSpace_Object {
public:
    // kind decides both Get_Kind and Get_Type: kKind_Ship reads as a ship, and any other kind
    // reads as a planet.
    TLogged_Object(std::string name, TEvent_Log log, uint8_t kind = kKind_Planet)
        : log_(std::move(log)), kind_(kind) {
        Set_Name(std::move(name));
        // Clears the step accumulator so that steps counts only what this object's own updates
        // accumulate.
        Set_Step_Accumulator(0);
    }
    // Logs on destruction so tests can see when the owning list frees the object.
    ~TLogged_Object() override { log_->push_back("free " + Get_Name()); }

    uint8_t Get_Kind() const override { return kind_; }
    TSpace_Object_Type Get_Type() const override {
        return kind_ == kKind_Ship ? TSpace_Object_Type::Ship : TSpace_Object_Type::Planet;
    }
    // Runs the base update first, then logs. When Step_Due reports a step, it counts it and resets
    // it so each due step is counted once. on_update runs last, so a test hook sees the
    // already-updated object.
    void Update(int32_t elapsed_ms) override {
        TSpace_Object::Update(elapsed_ms);
        log_->push_back("update " + Get_Name() + " " + std::to_string(elapsed_ms));
        if (Step_Due()) {
            ++steps;
            Reset_Step();
        }
        if (on_update) {
            on_update(*this);
        }
    }
    bool Draw_Sorted() const override { return sorted; }
    float Camera_Distance() const override { return distance; }
    bool Is_On_Screen() const override { return on_screen; }
    void Draw() override { log_->push_back("draw " + Get_Name()); }
    bool Has_Parts() const override { return !part_distances.empty(); }
    int32_t Part_Count() const override { return static_cast<int32_t>(part_distances.size()); }
    // Parts are numbered from 1 to Part_Count, so part k reads part_distances[k - 1]. For {40,
    // 10}, part 2 is at 10.
    float Part_Camera_Distance(int32_t k) const override {
        return part_distances[static_cast<size_t>(k - 1)];
    }
    void Draw_Part(int32_t k) override {
        log_->push_back("draw " + Get_Name() + " part " + std::to_string(k));
    }
    float Get_Heading() const override { return heading; }
    uint16_t Get_Target_Id() const override { return target; }

    // Public settings a test assigns directly: sorted chooses blended drawing, distance and
    // part_distances feed the depth sort, and a non-empty part list makes Has_Parts true.
    bool sorted = false;
    bool on_screen = true;
    float distance = 0;
    std::vector<float> part_distances;
    float heading = 0;
    uint16_t target = 0;
    int steps = 0;
    std::function<void(TLogged_Object&)> on_update;

private:
    TEvent_Log log_;
    uint8_t kind_;
};

// A game screen that logs each pass of the frame.
class TLogged_Screen final : public IGameScreen {
public:
    explicit TLogged_Screen(TEvent_Log log) : log_(std::move(log)) {}
    // Logs its own free first and then runs on_destroy, so the hook finds that line already in the
    // log.
    ~TLogged_Screen() override {
        log_->push_back("free screen");
        if (on_destroy) {
            on_destroy();
        }
    }
    void On_Timer(int64_t now_ms) override { log_->push_back("timer " + std::to_string(now_ms)); }
    void Draw_3D() override { log_->push_back("3d"); }
    void Draw_2D() override { log_->push_back("2d"); }
    bool Wants_3D_Overlay() const override { return overlay; }
    void Draw_3D_Overlay() override { log_->push_back("overlay"); }
    // Returns true for every event, so every key reports as handled.
    bool Input(const TWindow_Event& event) override {
        log_->push_back("input " + std::to_string(event.key));
        return true;
    }
    void Show_Notice(const std::string& text, bool failure) override {
        log_->push_back(std::string(failure ? "failure notice " : "notice ") + text);
    }

    bool overlay = false;
    std::function<void()> on_destroy;

private:
    TEvent_Log log_;
};

// A main window on the null device with its own context, for tests. The clock is a counter the
// test moves.
struct TNull_Frame {
    TGame_Context context;
    // Non-owning pointer: the frame owns the device. The pointer is taken before ownership moves,
    // so tests can still reach the null device's extra calls.
    TWDirectX_Null* device = nullptr;
    std::unique_ptr<TFrm_Main> frame;
    // The test clock in milliseconds, read by the frame through the lambda set in the constructor.
    int64_t now = 1000;

    explicit TNull_Frame(TWDX_Config config = {}) {
        auto owned = std::make_unique<TWDirectX_Null>(config);
        device = owned.get();
        frame = std::make_unique<TFrm_Main>(context, std::move(owned));
        // The lambda captures this, so the frame always reads now from the TNull_Frame that built
        // it.
        frame->Set_Clock([this] { return now; });
    }
    // Destroys the frame, and the device it owns, while context is still alive. After this, device
    // points at freed memory.
    ~TNull_Frame() { frame.reset(); }
};
