#pragma once
#include "ships/ShipServices.h"

#include <cstdint>

class TShip;

// Warp flash states. A ship coming out of the warp into a system shows a flash that shrinks from
// size 20 to 0 ("Warp Flash Exit"); a ship going into the warp shows one that grows from 0 to 20
// ("Warp Flash Enter"), and the game screen waits for it to end before it moves the ship.
inline constexpr uint8_t kWarp_Flash_None = 0;
inline constexpr uint8_t kWarp_Flash_Exit = 1;
inline constexpr uint8_t kWarp_Flash_Enter = 2;
// The flash size runs between 0 and this.
inline constexpr double kWarp_Flash_Full_Size = 20.0;
// The flash changes size by this much every 20 ms of game time.
inline constexpr double kWarp_Flash_Size_Step = 0.5;
inline constexpr int32_t kWarp_Flash_Step_Ms = 20;

// How ships fly: each step a ship steers (toward its waypoint, or the player's requested heading),
// controls its speed, banks into its turns and moves; platforms rotate or track their target. All
// amounts are per step and pass through the time rate of the ship's object list. Keeps no state of
// its own: everything lives in the ship's flight fields, so one instance serves every ship.
class TShip_Flight_Control final : public IShip_Flight {
public:
    // Sets the target heading and turns the ship (or rotates and tracks a platform). A computer
    // ship with a destination flies along the waypoints of the path search, refreshed every few
    // steps, or straight for it while on a straight course; a dying ship keeps its heading at death.
    void Steer(TShip& ship) override;
    // Accelerates toward the target speed (a computer ship's top speed, no more than its straight
    // course speed while on one), brakes for sharp turns and when the waypoint comes
    // near, and stops a computer ship that has arrived (its destination is then cleared). The
    // player's ship beyond the map edge is held to a tenth of its top speed. Never below 0.
    void Control_Speed(TShip& ship) override;
    // Rolls the ship into its turn and back out, at most a quarter turn either way.
    void Bank(TShip& ship) override;
    // Moves the ship along its heading by its time-scaled speed.
    void Move(TShip& ship) override;
    // Runs the warp flash: its size changes by 0.5 every 20 ms of game time until it reaches 0 or
    // 20, when the flash ends; the flash's bitmap effect id while it runs, 0 otherwise.
    void Update_Warp_Flash(TShip& ship) override;

    // Turns the ship one step toward a point: a computer ship toward the point (keeping its heading
    // when the point is "no destination" or the ship's own position), the player's ship toward its
    // requested heading whatever the point.
    static void Turn_Toward(TShip& ship, double x, double y);
};

// The heading difference target - heading taken the shorter way round, in [-pi, pi].
double Shorter_Turn(double target_heading, double heading);

// The heading in [0, 2 pi) whose forward direction (-sin h, cos h) points along (dx, dy).
double Heading_Along(double dx, double dy);

// Starts the warp flash: kWarp_Flash_Exit at full size with the sound "Warp Flash Exit" at the
// ship, kWarp_Flash_Enter at size 0 with "Warp Flash Enter". The timer and the effect start at 0.
// Any other state ends a running flash, silently.
void Start_Warp_Flash(TShip& ship, uint8_t state);

// True while no warp flash runs.
bool Is_Not_Warping(const TShip& ship);
