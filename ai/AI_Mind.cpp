#include "ai/AI_Mind.h"

#include "foundation/Struct_Helpers.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The distance of "no target".
constexpr double kNo_Target_Distance = 999999.0;
// Evade moves this many own radii away from the target.
constexpr double kEvade_Radii = 5.0;
// A Random state picks a new point once its timer passes this.
constexpr int32_t kRandom_Renewal_Ms = 1000;
// Returning fighters queue this far apart behind their carrier.
constexpr double kReturn_Queue_Spacing = 30.0;
// Fighters form up this far from their carrier.
constexpr double kFormation_Distance = 50.0;
// A patrol point is reached within this distance.
constexpr double kPatrol_Reach = 80.0;
// A system circuit runs through the corners, inset by this much.
constexpr double kCircuit_Inset = 50.0;
// A carrier orders its fighters onto its target within this distance, else to form up.
constexpr double kFighter_Attack_Range = 120.0;
// A follower keeps station at this share of its follow distance from the ship it follows, and at
// least this much room between the two hulls.
constexpr double kStation_Share = 0.75;
constexpr double kStation_Room = 20.0;
// The collision reflex sizes its look by the fastest and largest another ship is taken to be: no
// ship of a campaign flies faster per step or has a larger hull (one that does is seen later).
constexpr double kAvoid_Other_Speed = 1.5;
constexpr double kAvoid_Other_Radius = 25.0;
// The point aside lies this far from the ship, in a direction that weighs turning aside this much
// more than flying on.
constexpr double kAvoid_Point_Distance = 60.0;
constexpr double kAvoid_Side_Weight = 1.5;

// Formation angles for 1 ... 10 fighters out, by place.
constexpr std::array<std::array<int16_t, 10>, 10> kFormation = {{
    {0},
    {335, 25},
    {335, 0, 25},
    {320, 340, 20, 40},
    {320, 340, 0, 20, 40},
    {300, 320, 340, 20, 40, 60},
    {300, 320, 340, 0, 20, 40, 60},
    {240, 270, 300, 330, 30, 60, 90, 120},
    {240, 270, 300, 330, 0, 30, 60, 90, 120},
    {160, 200, 240, 280, 320, 40, 80, 160, 200, 240},
}};

int32_t Saturating_Add(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double Sign(double value) {
    return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0);
}

// The ship with this id in the list, or nullptr: a stale id that now names another kind of object
// counts as gone.
TShip* Find_Live_Ship(const TSpace_Object_List* list, uint16_t id) {
    if (list == nullptr || id == 0) {
        return nullptr;
    }
    return dynamic_cast<TShip*>(list->Find_Ship(id));
}

// The ship-kind object with this id (target and follow lookups need only its position and radius).
const TSpace_Object* Find_Ship_Object(const TSpace_Object_List* list, uint16_t id) {
    return list != nullptr && id != 0 ? list->Find_Ship(id) : nullptr;
}

// A launched fighter's carrier, when it exists and still counts the fighter among its fighters out
// (a stale carrier id may name another ship by now).
TShip* Live_Carrier(const TShip& fighter) {
    if (!fighter.craft.is_launched_fighter) {
        return nullptr;
    }
    TShip* carrier = Find_Live_Ship(fighter.List(), fighter.craft.carrier_id);
    if (carrier == nullptr || !carrier->Has_Fighter_Out(fighter.Get_Id())) {
        return nullptr;
    }
    return carrier;
}

// The 1-based place of id in the list; 0 when it is not there.
int32_t Place_In(const std::vector<uint16_t>& ids, uint16_t id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? 0 : static_cast<int32_t>(it - ids.begin()) + 1;
}

// The point at distance from a position along heading h (forward is (-sin h, cos h)).
TMap_Point Along_Heading(const TVector& from, double heading, double distance) {
    return TMap_Point{from.x - std::sin(heading) * distance, from.y + std::cos(heading) * distance};
}

// What is left of the ship's interior and crew, whichever is less, in percent of its maximum; 100
// for a ship without either.
double Health_Percent(const TShip& ship) {
    double percent = 100.0;
    const TShip_Defence& d = ship.defence;
    if (d.internal_maximum > 0) {
        percent = std::min(percent, 100.0 * d.internal / d.internal_maximum);
    }
    if (d.crew_maximum > 0) {
        percent = std::min(percent, 100.0 * d.crew / d.crew_maximum);
    }
    return percent;
}

bool Has_Patrol_Point(const TShip_Pilot& pilot) {
    return pilot.patrol_x != kNo_Patrol_Point && pilot.patrol_y != kNo_Patrol_Point;
}

// Where a ship keeps station on the ship it follows: on the line from that ship to it, inside the
// follow distance but clear of the other's hull, never on the hull itself (a follower flying at
// its leader's centre would ram it as soon as the leader stopped).
TMap_Point Station_Point(const TShip& ship, const TSpace_Object& leader) {
    const double clear = ship.Get_Radius() + leader.Get_Radius() + kStation_Room;
    const double distance = std::max(clear, kStation_Share * ship.pilot.follow_distance);
    const TVector& at = leader.Position();
    double dx = static_cast<double>(ship.Position().x) - at.x;
    double dy = static_cast<double>(ship.Position().y) - at.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) {
        // Right on top of it: astern of the leader.
        return Along_Heading(at, leader.Get_Heading() + kPi, distance);
    }
    dx /= length;
    dy /= length;
    return TMap_Point{at.x + dx * distance, at.y + dy * distance};
}

// Whether one of the two is the other's launched fighter: carrier and fighter meet by design.
bool Carrier_And_Fighter(const TShip& a, const TShip& b) {
    return (b.Carrier_Id() == a.Get_Id() && a.Has_Fighter_Out(b.Get_Id())) ||
           (a.Carrier_Id() == b.Get_Id() && b.Has_Fighter_Out(a.Get_Id()));
}

// What is about to touch the pilot's ship within the look ahead (other ships, planets, asteroids,
// stars), taken together: the way away from all of it, each weighted by how soon and how deep it
// would come; whether any of it is ahead and drawing nearer; and whether any is already too close.
struct TCollision_Threats {
    int32_t count = 0;
    double away_x = 0;
    double away_y = 0;
    bool ahead_and_closing = false;
    bool too_close = false;
};

TCollision_Threats Collision_Threats(const TShip& ship) {
    TCollision_Threats threats;
    const TSpace_Object_List* list = ship.List();
    if (list == nullptr || !ship.Can_Be_Hit()) {
        return threats;
    }
    const TVector own = ship.Position();
    const TVector own_velocity = ship.Get_Velocity();
    const double own_speed = std::hypot(own_velocity.x, own_velocity.y);
    const double fx = -std::sin(ship.flight.heading);
    const double fy = std::cos(ship.flight.heading);
    const double look = ship.Get_Radius() + kAvoid_Other_Radius + kAvoid_Margin +
                        kAvoid_Horizon_Steps * (own_speed + kAvoid_Other_Speed);
    for (uint16_t id : list->Collision_Objects_Near(ship, look)) {
        // Mines are left to the pilot's own judgement: they are laid to be run into.
        const TSpace_Object* other = list->Find(id);
        if (other == nullptr || other == &ship || list->Is_Killed(id) || !other->Can_Be_Hit() ||
            other->Get_Kind() == kKind_Mine) {
            continue;
        }
        if (const TShip* other_ship = dynamic_cast<const TShip*>(other);
            other_ship != nullptr && Carrier_And_Fighter(ship, *other_ship)) {
            continue;
        }
        const TVector velocity = other->Get_Velocity();
        const double px = static_cast<double>(other->Position().x) - own.x;
        const double py = static_cast<double>(other->Position().y) - own.y;
        const double vx = static_cast<double>(velocity.x) - own_velocity.x;
        const double vy = static_cast<double>(velocity.y) - own_velocity.y;
        const double closing = vx * vx + vy * vy;
        const double steps =
            closing > 1e-12 ? std::clamp(-(px * vx + py * vy) / closing, 0.0, kAvoid_Horizon_Steps) : 0.0;
        // Where the other will be when the two come closest, seen from the pilot's ship.
        const double cx = px + vx * steps;
        const double cy = py + vy * steps;
        const double nearest = std::hypot(cx, cy);
        const double safe = ship.Get_Radius() + other->Get_Radius() + kAvoid_Margin;
        if (!(nearest < safe)) {  // a position that is not a number is no threat
            continue;
        }
        // Away from where it will be; from where it is when the two would meet centre on centre.
        double ux = -cx;
        double uy = -cy;
        double length = nearest;
        if (length < 1e-6) {
            ux = -px;
            uy = -py;
            length = std::hypot(px, py);
        }
        const double weight = (1.0 - nearest / safe) + (1.0 - steps / kAvoid_Horizon_Steps);
        if (length > 1e-6) {
            threats.away_x += weight * ux / length;
            threats.away_y += weight * uy / length;
        }
        ++threats.count;
        threats.ahead_and_closing =
            threats.ahead_and_closing || (px * fx + py * fy > 0.0 && px * vx + py * vy < 0.0);
        threats.too_close = threats.too_close || std::hypot(px, py) < safe;
    }
    return threats;
}

}  // namespace

// --- The mind ---

void Set_AI_Name(TAI_Mind& mind, const TAI_Script& script, std::string_view name, TRandom_Generator& random) {
    if (mind.ai_name == name) {
        return;
    }
    mind.ai_name = std::string(name);
    mind.ai_type = script.Find_AI_Type(name);
    New_State(mind, script, 0, 0, 0, 0, random);
}

void New_State(TAI_Mind& mind, const TAI_Script& script, double target_x, double target_y, double own_x,
               double own_y, TRandom_Generator& random) {
    const double distance = std::hypot(target_x - own_x, target_y - own_y);
    const TAI_State_Choice choice = script.Choose_State(mind.ai_type, distance, random);
    mind.state = choice.state;
    mind.movement = static_cast<uint8_t>(choice.movement);
    // No state lasts no time, so the next step chooses again.
    mind.state_timer = script.State_Time(mind.ai_type, mind.state, random);
    script.State_Distance_Band(mind.ai_type, mind.state, mind.minimum_distance, mind.maximum_distance);
    mind.random_timer = 0;
    mind.pattern_name.clear();
    mind.pattern = 0;
    mind.pattern_point = 0;
    if (choice.movement == TAI_Movement_Type::Pattern) {
        TAI_Pattern_Choice pattern = script.Choose_Pattern(mind.ai_type, mind.state, random);
        mind.pattern_name = std::move(pattern.name);
        mind.pattern = pattern.pattern;
        mind.pattern_point = script.Nearest_Pattern_Point(mind.pattern, target_x, target_y, own_x, own_y);
    }
}

std::optional<TMap_Point> Mind_Step(TAI_Mind& mind, const TAI_Script& script, int32_t elapsed_ms,
                                    double own_x, double own_y, double target_x, double target_y,
                                    double own_radius, double target_radius, TRandom_Generator& random) {
    const double distance = std::hypot(own_x - target_x, own_y - target_y);
    std::optional<TMap_Point> destination;
    switch (static_cast<TAI_Movement_Type>(mind.movement)) {
    case TAI_Movement_Type::Chase:
        if (distance > own_radius + target_radius) {
            destination = TMap_Point{target_x, target_y};
        }
        break;
    case TAI_Movement_Type::Evade: {
        // An axis on which the two ships line up keeps the ship's own coordinate.
        const double away = kEvade_Radii * own_radius;
        destination =
            TMap_Point{own_x + Sign(own_x - target_x) * away, own_y + Sign(own_y - target_y) * away};
        break;
    }
    case TAI_Movement_Type::Random:
        mind.random_timer = Saturating_Add(mind.random_timer, elapsed_ms);
        if (mind.random_timer > kRandom_Renewal_Ms) {
            mind.random_timer = 0;
            // A system without extent has no point to pick.
            if (mind.x_limit >= 1 && mind.y_limit >= 1) {
                const int32_t x = Random_Range(1, mind.x_limit, random);
                const int32_t y = Random_Range(1, mind.y_limit, random);
                destination = TMap_Point{static_cast<double>(x), static_cast<double>(y)};
            }
        }
        break;
    case TAI_Movement_Type::Pattern:
        destination = script.Pattern_Step(mind.pattern, mind.pattern_point, own_x, own_y, target_x, target_y,
                                          own_radius, mind.last_pattern_x, mind.last_pattern_y,
                                          mind.previous_x, mind.previous_y);
        break;
    default:
        break;
    }
    if (destination) {
        destination->x = std::clamp(destination->x, 0.0, static_cast<double>(std::max(mind.x_limit, 0)));
        destination->y = std::clamp(destination->y, 0.0, static_cast<double>(std::max(mind.y_limit, 0)));
    }
    if (static_cast<TAI_Movement_Type>(mind.movement) == TAI_Movement_Type::Pattern && destination) {
        mind.last_pattern_x = destination->x;
        mind.last_pattern_y = destination->y;
    } else {
        mind.last_pattern_x = 0;
        mind.last_pattern_y = 0;
    }
    mind.previous_x = own_x;
    mind.previous_y = own_y;

    mind.state_timer = Saturating_Add(mind.state_timer, -elapsed_ms);
    if (mind.state_timer < 0 || distance < mind.minimum_distance || distance > mind.maximum_distance) {
        New_State(mind, script, target_x, target_y, own_x, own_y, random);
    }
    return destination;
}

bool Check_Mind_Against_Script(TAI_Mind& mind, const TAI_Script& script) {
    bool valid = true;
    if (mind.ai_type != 0) {
        const TAI_Script_Ai_Type* type = script.Ai_Type(mind.ai_type);
        valid = type != nullptr && type->name == mind.ai_name;
    } else {
        // A name the script did not know before may be known now.
        valid = mind.state == 0 && (mind.ai_name.empty() || script.Find_AI_Type(mind.ai_name) == 0);
    }
    if (valid && mind.state != 0) {
        const TAI_Script_Ai_Type_State* state = script.State(mind.ai_type, mind.state);
        valid = state != nullptr && static_cast<uint8_t>(Find_AI_Movement_Type(state->name)) == mind.movement;
    } else if (valid && mind.movement != 0) {
        valid = false;
    }
    if (valid && mind.pattern != 0) {
        const TAI_Script_Pattern* pattern = script.Pattern(mind.pattern);
        valid = pattern != nullptr && pattern->name == mind.pattern_name &&
                mind.pattern_point <= pattern->Offset_Count();
    }
    if (valid) {
        return true;
    }
    mind.ai_type = script.Find_AI_Type(mind.ai_name);
    mind.state = 0;
    mind.movement = 0;
    mind.pattern = 0;
    mind.pattern_name.clear();
    mind.pattern_point = 0;
    mind.minimum_distance = 0;
    mind.maximum_distance = 0;
    mind.state_timer = 0;
    mind.random_timer = 0;
    mind.last_pattern_x = 0;
    mind.last_pattern_y = 0;
    return false;
}

std::optional<int32_t> Formation_Angle(int32_t fighters_out, int32_t place) {
    if (place < 1 || place > fighters_out) {
        return std::nullopt;
    }
    if (fighters_out > static_cast<int32_t>(kFormation.size())) {
        return 20 * place;
    }
    return kFormation[static_cast<size_t>(fighters_out - 1)][static_cast<size_t>(place - 1)];
}

// --- The collision reflex ---

std::optional<TCollision_Avoidance> Collision_Avoidance(const TShip& ship) {
    const TCollision_Threats threats = Collision_Threats(ship);
    if (threats.count == 0) {
        return std::nullopt;
    }
    // Forward is (-sin h, cos h); the ship's own right, seen from above, is (cos h, sin h).
    const double heading = ship.flight.heading;
    const double fx = -std::sin(heading);
    const double fy = std::cos(heading);
    // The way away, less its part along the ship's own course: the side to turn to. With nothing
    // to choose between the sides (met head on), the ship's right, so two ships that both turn pass.
    const double away = std::hypot(threats.away_x, threats.away_y);
    const double along = threats.away_x * fx + threats.away_y * fy;
    double side_x = threats.away_x - along * fx;
    double side_y = threats.away_y - along * fy;
    double side = std::hypot(side_x, side_y);
    if (!(side > 1e-3)) {
        side_x = std::cos(heading);
        side_y = std::sin(heading);
        side = 1.0;
    }
    side_x /= side;
    side_y /= side;
    // Already too close: straight away (and aside); otherwise on and aside.
    double dx = fx + kAvoid_Side_Weight * side_x;
    double dy = fy + kAvoid_Side_Weight * side_y;
    if (threats.too_close && away > 1e-6) {
        dx = threats.away_x / away + side_x;
        dy = threats.away_y / away + side_y;
    }
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) {
        return std::nullopt;
    }
    TCollision_Avoidance avoidance;
    TMap_Point& point = avoidance.point;
    point = TMap_Point{ship.Position().x + dx / length * kAvoid_Point_Distance,
                       ship.Position().y + dy / length * kAvoid_Point_Distance};
    if (const TSpace_Object_List* list = ship.List(); list->Map_Width() > 0 && list->Map_Height() > 0) {
        point.x = std::clamp(point.x, 0.0, static_cast<double>(list->Map_Width()));
        point.y = std::clamp(point.y, 0.0, static_cast<double>(list->Map_Height()));
    }
    avoidance.speed = threats.ahead_and_closing ? 0.0 : std::max(0.0, ship.flight.top_speed);
    return avoidance;
}

void Avoid_Collisions(TShip& ship, int32_t elapsed_ms) {
    TShip_Pilot& pilot = ship.pilot;
    pilot.avoid_timer = Saturating_Add(pilot.avoid_timer, ship.TimeScaleMs(std::max(elapsed_ms, 0)));
    if (pilot.avoid_timer < kAvoid_Look_Ms) {
        return;
    }
    pilot.avoid_timer = 0;
    const TShip_Flight& flight = ship.flight;
    const bool still_aside = flight.destination_x == pilot.avoid_x && flight.destination_y == pilot.avoid_y;
    const std::optional<TCollision_Avoidance> avoidance =
        ship.destruction.dying || ship.identity.platform_type != TPlatform_Type::None
            ? std::nullopt
            : Collision_Avoidance(ship);
    if (!avoidance) {
        // The way is clear: back to the destination the ship had, unless it has another by now.
        if (pilot.avoiding && still_aside) {
            ship.Set_Destination(pilot.resume_x, pilot.resume_y);
        }
        pilot.avoiding = false;
        ship.flight.straight_course = false;
        return;
    }
    // The destination to take back: the one the ship has, unless that is the point aside.
    if (!pilot.avoiding || !still_aside) {
        pilot.resume_x = flight.destination_x;
        pilot.resume_y = flight.destination_y;
    }
    pilot.avoiding = true;
    pilot.avoid_x = avoidance->point.x;
    pilot.avoid_y = avoidance->point.y;
    ship.Set_Destination(pilot.avoid_x, pilot.avoid_y);
    ship.flight.straight_course = true;
    ship.flight.straight_course_speed = avoidance->speed;
}

// --- The pilot ---

TAI_Ship_Pilot::TAI_Ship_Pilot(const TAI_Script& script, TRandom_Generator& random)
    : script_(&script), random_(&random) {}

void TAI_Ship_Pilot::Computer_Think(TShip& ship, int32_t elapsed_ms) {
    if (!timing_) {
        Think(ship, elapsed_ms);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    Think(ship, elapsed_ms);
    think_time_ += std::chrono::steady_clock::now() - start;
}

void TAI_Ship_Pilot::Think(TShip& ship, int32_t elapsed_ms) {
    if (ship.destruction.dying) {
        return;
    }
    TShip_Pilot& pilot = ship.pilot;
    IShip_Weapons& weapons = *ship.Services().weapons;
    const TSpace_Object_List* list = ship.List();
    // A mind made without the system's size (a ship not built for a map) takes its list's.
    if (pilot.mind.x_limit == 0 && pilot.mind.y_limit == 0 && list != nullptr) {
        pilot.mind.x_limit = list->Map_Width();
        pilot.mind.y_limit = list->Map_Height();
    }

    pilot.think_timer = Saturating_Add(pilot.think_timer, ship.TimeScaleMs(elapsed_ms));
    if (pilot.think_timer >= kAI_Think_Ms) {
        pilot.think_timer = 0;
        weapons.Choose_Targets(ship);
        Navigate(ship);
        if (!ship.craft.fighters_out.empty()) {
            const TSpace_Object* target = Find_Ship_Object(list, pilot.current_target_id);
            const bool near = target != nullptr && ship.Distance_To(target) <= kFighter_Attack_Range;
            weapons.Order_Fighters(ship, near ? kFighter_Order_Attack_My_Target : kFighter_Order_Form_Up);
        }
    }

    Avoid_Collisions(ship, elapsed_ms);

    weapons.Computer_Fire(ship);
    if (ship.capabilities.lays_mines) {
        weapons.Computer_Lay_Mines(ship, elapsed_ms);
    }
    if (ship.craft.fighters_out.size() < ship.capabilities.fighter_capacity) {
        weapons.Computer_Launch_Fighters(ship, elapsed_ms);
    }
}

void TAI_Ship_Pilot::Navigate(TShip& ship) {
    const TSpace_Object_List* list = ship.List();
    TShip_Pilot& pilot = ship.pilot;
    const TSpace_Object* target = Find_Ship_Object(list, pilot.current_target_id);
    const double target_distance = target != nullptr ? ship.Distance_To(target) : kNo_Target_Distance;
    const TVector& own = ship.Position();
    bool attack_order = false;
    std::optional<TMap_Point> destination;
    bool by_script = true;

    // A fighter whose carrier is gone (or no longer counts it) is left to its script.
    const TShip* carrier = Live_Carrier(ship);
    const bool fighter = ship.craft.is_launched_fighter;
    const uint16_t order = ship.craft.fighter_order;
    if (fighter && carrier != nullptr && order == kFighter_Order_Attack_My_Target) {
        attack_order = true;
    } else if (fighter && order == kFighter_Order_Return) {
        // The first in the carrier's queue (or one not yet in it) flies to the carrier; the others
        // line up behind it.
        if (carrier != nullptr) {
            const int32_t place = Place_In(carrier->craft.fighters_recalled, ship.Get_Id());
            if (place <= 1) {
                destination = TMap_Point{carrier->Position().x, carrier->Position().y};
            } else {
                destination = Along_Heading(carrier->Position(), carrier->Get_Heading() + kPi,
                                            (place - 1) * kReturn_Queue_Spacing);
            }
            by_script = false;
        }
    } else if (fighter && order == kFighter_Order_Form_Up) {
        // A fighter missing from its carrier's list has no place in the formation.
        if (carrier != nullptr) {
            const int32_t count = static_cast<int32_t>(carrier->craft.fighters_out.size());
            const std::optional<int32_t> angle =
                Formation_Angle(count, Place_In(carrier->craft.fighters_out, ship.Get_Id()));
            if (angle) {
                destination = Along_Heading(carrier->Position(),
                                            carrier->Get_Heading() + 2 * kPi - *angle * kPi / 180.0,
                                            kFormation_Distance);
                by_script = false;
            }
        }
    } else if (pilot.follow_target_id != 0) {
        const TSpace_Object* follow = Find_Ship_Object(list, pilot.follow_target_id);
        if (follow != nullptr && ship.Distance_To(follow) > pilot.follow_distance) {
            destination = Station_Point(ship, *follow);
            by_script = false;
        }
    } else if (!pilot.patrol_pattern.empty() && pilot.hunted_group_id == 0 &&
               target_distance > pilot.response_range) {
        if (Has_Patrol_Point(pilot) &&
            std::hypot(pilot.patrol_x - own.x, pilot.patrol_y - own.y) <= kPatrol_Reach) {
            pilot.patrol_x = kNo_Patrol_Point;
            pilot.patrol_y = kNo_Patrol_Point;
        }
        if (!Has_Patrol_Point(pilot) && list != nullptr) {
            const TSpace_Object* point = nullptr;
            if (pilot.patrol_pattern == "warp point to warp point") {
                point = list->Random_Warp_Point();
            } else if (pilot.patrol_pattern == "planet to planet") {
                point = list->Random_Planet();
            } else if (pilot.patrol_pattern == "system circuit") {
                const double width = list->Map_Width();
                const double height = list->Map_Height();
                const int32_t corner = Random_Range(1, 4, *random_);
                pilot.patrol_x = (corner == 1 || corner == 3) ? kCircuit_Inset : width - kCircuit_Inset;
                pilot.patrol_y = corner <= 2 ? kCircuit_Inset : height - kCircuit_Inset;
            }
            if (point != nullptr) {
                pilot.patrol_x = point->Position().x;
                pilot.patrol_y = point->Position().y;
            }
        }
        if (Has_Patrol_Point(pilot)) {
            destination = TMap_Point{pilot.patrol_x, pilot.patrol_y};
            by_script = false;
        }
    }

    if (by_script) {
        const bool within = target != nullptr && (target_distance <= pilot.response_range ||
                                                  pilot.hunted_group_id > 0 || attack_order);
        const double target_x = target != nullptr ? target->Position().x : 0.0;
        const double target_y = target != nullptr ? target->Position().y : 0.0;
        const double target_radius = target != nullptr ? target->Get_Radius() : 0.0;
        Check_Mind_Against_Script(pilot.mind, *script_);
        const std::string& name = within ? pilot.ai_script_within : pilot.ai_script_outside;
        Set_AI_Name(pilot.mind, *script_, script_->Hurt_AI_Name(name, Health_Percent(ship)), *random_);
        destination = Mind_Step(pilot.mind, *script_, kAI_Think_Ms, own.x, own.y, target_x, target_y,
                                ship.Get_Radius(), target_radius, *random_);
    }
    if (destination) {
        ship.Set_Destination(destination->x, destination->y);
    }
}
