#include "ships/Ship_Flight_Control.h"

#include "ships/SpaceObject_Ship.h"
#include "space/CollisionGrid.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwo_Pi = 2.0 * kPi;
// The roll never goes beyond a quarter turn either way.
constexpr double kMax_Roll = kPi / 4.0;
// A computer ship is there when it comes this close to its waypoint or destination.
constexpr double kArrival_Distance = 1.0;
// The path search runs when the path timer passes this interval, or, for a ship that can move, the
// time it takes to cross a grid cell at top speed times 10. The timer counts 20 each step.
constexpr double kPath_Refresh_Interval = 100.0;
constexpr int32_t kPath_Timer_Step = 20;
// The distance the player's ship is treated as having to go: it never arrives anywhere.
constexpr double kPlayer_Distance = 999999.0;
// The speed that stands in for 0 when the steps to arrival are counted.
constexpr double kCrawl_Speed = 0.00001;
// The player's ship beyond the map edge, and the speed a computer ship brakes toward near its
// waypoint, are a tenth of the top speed.
constexpr double kLow_Speed_Share = 0.1;
// A returning fighter flying at its carrier treats its distances (and its braking room) as this.
constexpr double kCarrier_Approach = 100.0;

double Normalize_Heading(double heading) {
    if (!std::isfinite(heading)) {
        return 0.0;
    }
    double h = std::fmod(heading, kTwo_Pi);
    if (h < 0.0) {
        h += kTwo_Pi;
    }
    return h >= kTwo_Pi ? 0.0 : h;
}

bool Has_Destination(const TShip_Flight& flight) {
    return !(flight.destination_x == kNo_Destination && flight.destination_y == kNo_Destination);
}

// The turning step: the time-scaled turn rate, never negative (a ship whose components take its
// turn rate below 0 cannot turn at all rather than turning away).
double Turn_Step(const TShip& ship) {
    return std::max(0.0, ship.TimeScale(ship.flight.turn_rate));
}

// The roll one step toward 0.
double Roll_Toward_Level(double roll, double step) {
    if (std::fabs(roll) <= step) {
        return 0.0;
    }
    return roll > 0.0 ? roll - step : roll + step;
}

bool Outside_Map(const TShip& ship) {
    const TSpace_Object_List* list = ship.List();
    if (list == nullptr || list->Map_Width() <= 0 || list->Map_Height() <= 0) {
        return false;
    }
    const TVector& p = ship.Position();
    return p.x < 0.0f || p.y < 0.0f || static_cast<double>(p.x) > list->Map_Width() ||
           static_cast<double>(p.y) > list->Map_Height();
}

bool Returning_Fighter(const TShip& ship) {
    return ship.craft.is_launched_fighter && ship.craft.fighter_order == kFighter_Order_Return;
}

// The next point on the way to the destination from the path search, or the stored waypoint
// between refreshes.
void Refresh_Waypoint(TShip& ship) {
    TShip_Flight& f = ship.flight;
    f.path_timer = f.path_timer > INT32_MAX - kPath_Timer_Step ? INT32_MAX : f.path_timer + kPath_Timer_Step;
    const double interval =
        f.top_speed > 0.0 ? TCollision_Grid::kCell_Size / f.top_speed * 10.0 : kPath_Refresh_Interval;
    if (!(f.path_timer > interval)) {
        // The stored waypoint is kept; a ship given its destination without one heads straight
        // for the destination until the search runs.
        if (f.waypoint_x == kNo_Destination && f.waypoint_y == kNo_Destination) {
            f.waypoint_x = f.destination_x;
            f.waypoint_y = f.destination_y;
        }
        return;
    }
    f.path_timer = 0;
    TSpace_Object_List* list = ship.List();
    if (list == nullptr) {
        f.waypoint_x = f.destination_x;
        f.waypoint_y = f.destination_y;
        return;
    }
    // A fighter going home may fly through its carrier.
    const uint16_t ignored = Returning_Fighter(ship) ? ship.craft.carrier_id : 0;
    const TVector& p = ship.Position();
    const TMap_Point next =
        list->Next_Waypoint(ship.Get_Id(), ignored, TMap_Point{f.waypoint_x, f.waypoint_y},
                            TMap_Point{f.destination_x, f.destination_y}, TMap_Point{p.x, p.y});
    f.waypoint_x = next.x;
    f.waypoint_y = next.y;
}

}  // namespace

double Shorter_Turn(double target_heading, double heading) {
    double delta = target_heading - heading;
    if (!std::isfinite(delta)) {
        return 0.0;
    }
    const double size = std::fabs(delta);
    if (size > kPi) {
        delta = -(delta / size) * (kTwo_Pi - size);
    }
    return delta;
}

double Heading_Along(double dx, double dy) {
    // Forward is (-sin h, cos h): sin h = -dx / r and cos h = dy / r.
    return Normalize_Heading(std::atan2(-dx, dy));
}

void TShip_Flight_Control::Turn_Toward(TShip& ship, double x, double y) {
    TShip_Flight& f = ship.flight;
    double target = f.heading;
    if (ship.identity.computer_controlled) {
        const TVector& p = ship.Position();
        const double dx = x - static_cast<double>(p.x);
        const double dy = y - static_cast<double>(p.y);
        // No destination, or a point the ship is already at, gives no direction: keep the heading.
        const bool none = x == kNo_Destination && y == kNo_Destination;
        if (!none && std::isfinite(dx) && std::isfinite(dy) && (dx != 0.0 || dy != 0.0)) {
            target = Heading_Along(dx, dy);
        }
    } else {
        target = f.desired_heading;
    }
    f.target_heading = target;
    const double t = Turn_Step(ship);
    const double delta = Shorter_Turn(target, f.heading);
    if (std::fabs(delta) <= t) {
        f.heading = target;
    } else if (delta > 0.0) {
        f.heading += t;
    } else {
        f.heading -= t;
    }
}

void TShip_Flight_Control::Steer(TShip& ship) {
    TShip_Flight& f = ship.flight;
    const double t = Turn_Step(ship);
    f.target_heading = f.heading;

    switch (ship.identity.platform_type) {
    case TPlatform_Type::Rotating:
        f.heading += t;
        return;
    case TPlatform_Type::Tracking: {
        if (ship.destruction.dying) {
            f.heading = ship.destruction.heading_at_death;
            return;
        }
        const uint16_t target_id = ship.Get_Target_Id();
        if (target_id == 0) {
            f.heading += t / 2.0;
            return;
        }
        const TSpace_Object* target = ship.List() != nullptr ? ship.List()->Find(target_id) : nullptr;
        if (target != nullptr && target != &ship) {
            Turn_Toward(ship, target->Position().x, target->Position().y);
        }
        return;
    }
    case TPlatform_Type::None:
        break;
    }

    if (ship.identity.computer_controlled && Has_Destination(f) && !f.straight_course) {
        Refresh_Waypoint(ship);
    } else {
        f.waypoint_x = f.destination_x;
        f.waypoint_y = f.destination_y;
    }
    if (ship.destruction.dying) {
        f.heading = ship.destruction.heading_at_death;
        return;
    }
    Turn_Toward(ship, f.waypoint_x, f.waypoint_y);
}

void TShip_Flight_Control::Control_Speed(TShip& ship) {
    if (ship.identity.platform_type != TPlatform_Type::None) {
        return;
    }
    TShip_Flight& f = ship.flight;
    const bool computer = ship.identity.computer_controlled;
    const double a = ship.TimeScale(f.acceleration);
    const double b = 2.0 * a;
    const double fast = 10.0 * a;
    const double top = std::max(0.0, f.top_speed);
    double low = kLow_Speed_Share * top;

    // The speed to reach.
    double target = computer ? top : std::max(0.0, f.desired_speed);
    if (computer && f.straight_course) {
        target = std::clamp(f.straight_course_speed, 0.0, target);
    }
    if (!computer && Outside_Map(ship)) {
        target = low;
    }

    // How far the ship has to go.
    double to_waypoint = kPlayer_Distance;
    double to_destination = kPlayer_Distance;
    if (computer) {
        const TVector& p = ship.Position();
        const double px = p.x;
        const double py = p.y;
        to_waypoint = std::hypot(f.waypoint_x - px, f.waypoint_y - py);
        to_destination = Has_Destination(f) ? std::hypot(f.destination_x - px, f.destination_y - py) : 0.0;
    }

    // The turn still to make, and the braking room: the steps to the waypoint at this speed
    // times the braking step, less the speed.
    const double turn = Shorter_Turn(f.target_heading, f.heading);
    const double steps =
        std::fabs(to_waypoint - kArrival_Distance) / (f.speed > 0.0 ? f.speed : kCrawl_Speed);
    double room = steps * b - std::fabs(f.speed);

    // A fighter flying home at its carrier never slows down on the way.
    if (computer && Returning_Fighter(ship) &&
        f.waypoint_x == static_cast<double>(ship.craft.carrier_position.x) &&
        f.waypoint_y == static_cast<double>(ship.craft.carrier_position.y)) {
        to_waypoint = kCarrier_Approach;
        to_destination = kCarrier_Approach;
        room = kCarrier_Approach;
        low = top;
    }

    // The speed changes by the first rule that matches.
    double& speed = f.speed;
    if (to_destination <= kArrival_Distance) {
        speed = 0.0;  // arrived
        f.destination_x = kNo_Destination;
        f.destination_y = kNo_Destination;
        f.waypoint_x = kNo_Destination;
        f.waypoint_y = kNo_Destination;
    } else if (to_waypoint <= kArrival_Distance) {
        speed = 0.0;
    } else if (speed > target) {
        speed = speed - b < target ? target : speed - b;
    } else if (std::fabs(turn) > kPi / 4.0 && speed > fast) {
        speed -= b;  // slow down for a sharp turn
    } else if (room > 0.0 && std::fabs(speed - target) <= a) {
        speed = target;
    } else if (room > 0.0 && speed < target) {
        speed += a;
    } else if (speed > low) {
        // Braking toward the low speed; a ship whose low speed is below one braking step stops at
        // 0 instead of drifting backwards.
        speed = std::max(0.0, speed - b);
    }
    if (!(speed >= 0.0)) {
        speed = 0.0;
    }
}

void TShip_Flight_Control::Bank(TShip& ship) {
    if (ship.identity.platform_type != TPlatform_Type::None) {
        return;
    }
    TShip_Flight& f = ship.flight;
    const double t = Turn_Step(ship);
    const double turn = Shorter_Turn(f.target_heading, f.heading);
    double roll = std::isfinite(f.roll) ? f.roll : 0.0;
    if (turn != 0.0) {
        const double left = std::fabs(turn) - std::fabs(roll);
        if (left >= 0.0 || left <= -0.01 || 3.0 * t >= std::fabs(turn)) {
            if (left > 0.0) {
                roll += turn > 0.0 ? t : -t;
            } else {
                roll = Roll_Toward_Level(roll, t);
            }
        }
    } else {
        roll = Roll_Toward_Level(roll, t);
    }
    f.roll = std::clamp(roll, -kMax_Roll, kMax_Roll);
}

void TShip_Flight_Control::Move(TShip& ship) {
    const double step = ship.TimeScale(ship.flight.speed);
    const double heading = ship.flight.heading;
    const TVector& p = ship.Position();
    const double x = static_cast<double>(p.x) - std::sin(heading) * step;
    const double y = static_cast<double>(p.y) + std::cos(heading) * step;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    ship.Set_Position(static_cast<float>(x), static_cast<float>(y), p.z);
}

void TShip_Flight_Control::Update_Warp_Flash(TShip& ship) {
    TShip_Visuals& v = ship.visuals;
    if (v.warp_flash_state == kWarp_Flash_None) {
        v.warp_flash_effect_id = 0;
        return;
    }
    // Only the timer follows the time rate: the flash takes the same game time at every rate, and
    // a step that holds several 20 ms changes the size several times. A timer or size outside their
    // ranges (a damaged save) is brought back first, which also bounds the loop below.
    v.warp_flash_timer = std::clamp(v.warp_flash_timer, 0, kWarp_Flash_Step_Ms - 1);
    v.warp_flash_size =
        std::isfinite(v.warp_flash_size) ? std::clamp(v.warp_flash_size, 0.0, kWarp_Flash_Full_Size) : 0.0;
    v.warp_flash_timer += std::max(0, ship.TimeScaleMs(kWarp_Flash_Step_Ms));
    while (v.warp_flash_timer >= kWarp_Flash_Step_Ms) {
        v.warp_flash_timer -= kWarp_Flash_Step_Ms;
        v.warp_flash_size +=
            v.warp_flash_state == kWarp_Flash_Enter ? kWarp_Flash_Size_Step : -kWarp_Flash_Size_Step;
        // The end is tested only right after a change, so a flash that starts at size 0 grows.
        if (v.warp_flash_size >= kWarp_Flash_Full_Size || v.warp_flash_size <= 0.0) {
            v.warp_flash_state = kWarp_Flash_None;
            v.warp_flash_timer = 0;
            v.warp_flash_effect_id = 0;
            return;
        }
    }
    v.warp_flash_effect_id = ship.Services().effects->Find_Bitmap_Effect(TBitmap_Effect_Type::Warp_Flash,
                                                                         "Warp Flash Standard", "Flash 1");
}

void Start_Warp_Flash(TShip& ship, uint8_t state) {
    TShip_Visuals& v = ship.visuals;
    v.warp_flash_timer = 0;
    v.warp_flash_effect_id = 0;
    if (state == kWarp_Flash_Exit) {
        v.warp_flash_state = kWarp_Flash_Exit;
        v.warp_flash_size = kWarp_Flash_Full_Size;
        ship.Services().sound->Play_3D_Sound("Warp Flash Exit", ship.Position(), false);
    } else if (state == kWarp_Flash_Enter) {
        v.warp_flash_state = kWarp_Flash_Enter;
        v.warp_flash_size = 0.0;
        ship.Services().sound->Play_3D_Sound("Warp Flash Enter", ship.Position(), false);
    } else {
        v.warp_flash_state = kWarp_Flash_None;
        v.warp_flash_size = 0.0;
    }
}

bool Is_Not_Warping(const TShip& ship) {
    return ship.visuals.warp_flash_state == kWarp_Flash_None;
}
