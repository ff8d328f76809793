#pragma once
#include "ai/AI_Script.h"
#include "platform/Random.h"
#include "ships/AI_Mind_Data.h"
#include "ships/ShipServices.h"
#include "space/PathFind.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

class TShip;

// The computer pilot: each ship's mind (which AI type of the script it runs, which state it is in
// and for how long) turned into a destination every think, and the pilot's duties around it (a
// fighter's carrier orders, following, patrolling), targeting and firing through the ship's weapons.

// A mind thinks every this many milliseconds of game time.
inline constexpr int32_t kAI_Think_Ms = 300;

// --- The mind (its data lives with the ship) ---

// Gives the mind the AI type called name and chooses its first state at once (for distance 0; the
// next step corrects it). Nothing when the mind already runs that name.
void Set_AI_Name(TAI_Mind& mind, const TAI_Script& script, std::string_view name,
                 TRandom_Generator& random = Global_Random());
// Chooses the state for the distance between target and ship, with its time, distance band and,
// in a Pattern state, its pattern and the pattern point nearest the ship.
void New_State(TAI_Mind& mind, const TAI_Script& script, double target_x, double target_y, double own_x,
               double own_y, TRandom_Generator& random = Global_Random());
// One step of elapsed_ms: the destination the state gives (kept within 0 ... the mind's limits), or
// none; then the state's time runs down, and a new state is chosen for the next step when it is
// used up or the target has left the state's band.
std::optional<TMap_Point> Mind_Step(TAI_Mind& mind, const TAI_Script& script, int32_t elapsed_ms,
                                    double own_x, double own_y, double target_x, double target_y,
                                    double own_radius, double target_radius,
                                    TRandom_Generator& random = Global_Random());
// Whether the mind's indexes still mean in this script what they meant when it was saved: its AI
// type still carries its AI name, its state still exists with the same movement type, its pattern
// still carries its pattern name and has its point. Otherwise (a changed or another campaign's
// script) the AI type is looked up again by name with no state and no pattern, so the next step
// chooses afresh; the result is then false.
bool Check_Mind_Against_Script(TAI_Mind& mind, const TAI_Script& script);

// The formation angle in degrees, clockwise from the carrier's nose, of the fighter in place w
// (1-based) of n fighters out; none when w is not 1 ... n.
std::optional<int32_t> Formation_Angle(int32_t fighters_out, int32_t place);

// --- The collision reflex ---

// Every this many milliseconds of game time a computer pilot looks for what is about to touch its
// ship.
inline constexpr int32_t kAvoid_Look_Ms = 60;
// It looks this many 20 ms steps ahead, taking both ships to fly on as they fly now: long enough to
// turn a hull's width aside at the turn rates ships have.
inline constexpr double kAvoid_Horizon_Steps = 25.0;
// The room it keeps between the two hulls.
inline constexpr double kAvoid_Margin = 8.0;

// How a computer ship keeps clear of other ships, planets, asteroids and stars about to touch it
// (mines are left out: they are laid to be run into): the point it turns toward, aside from their
// paths (to its own right when it meets one head on) or straight away when one is already too
// close, and the speed it may make meanwhile: none while one of them is ahead and drawing nearer
// (a ship turns as well standing still), its top speed otherwise.
struct TCollision_Avoidance {
    TMap_Point point;
    double speed = 0;
};

// The avoidance for everything about to be met within the look ahead, each weighted by how soon
// and how close it would come. None when nothing is in the way, for a ship not in a list; a ship's
// own fighter or carrier is never in the way (they meet by design).
std::optional<TCollision_Avoidance> Collision_Avoidance(const TShip& ship);

// The reflex, run by the pilot after its think: while something is in the way the ship flies straight
// to the point aside at the avoidance's speed, keeping the destination it had, which it takes back
// once the way is clear (unless the pilot has given it another meanwhile, which it then keeps).
void Avoid_Collisions(TShip& ship, int32_t elapsed_ms);

// --- The pilot ---

// The IShip_Pilot of every computer ship: thinks every 300 ms of game time (targets, destination,
// fighter orders) and fires, lays mines and launches fighters every step, through the ship's
// weapons. Flies by Set_Destination; the ship's flight steers there around obstacles, and the
// collision reflex turns it aside from what is about to touch it. The script
// is lent (it must outlive the pilot); random draws come from the generator given.
class TAI_Ship_Pilot final : public IShip_Pilot {
public:
    explicit TAI_Ship_Pilot(const TAI_Script& script, TRandom_Generator& random = Global_Random());

    void Computer_Think(TShip& ship, int32_t elapsed_ms) override;
    // Decides where the ship flies and hands it to Set_Destination; nothing when no destination
    // comes of it (the ship keeps the one it has).
    void Navigate(TShip& ship);

    const TAI_Script& Script() const { return *script_; }

    // Measuring: with timing on, the time spent in Computer_Think is added up (for benchmarks).
    void Set_Timing(bool on) { timing_ = on; }
    std::chrono::nanoseconds Think_Time() const { return think_time_; }
    void Reset_Think_Time() { think_time_ = {}; }

private:
    void Think(TShip& ship, int32_t elapsed_ms);

    const TAI_Script* script_;
    TRandom_Generator* random_;
    bool timing_ = false;
    std::chrono::nanoseconds think_time_{};
};
