/*
 * Gives every space object its shared base behaviour: saving and reading the base record,
 * gathering real time toward 20 ms steps, distances, time scaling, and collision tests against
 * nearby objects, plus the filters that decide what the system map and radar show. Most answers go
 * through list_, the owning list, for the camera view, the time rate and the collision candidates.
 * With no list they fall back to defaults: eye at the origin, always on screen, unscaled time, no
 * hits. Read must take the fields in exactly the order Write puts them, and subclasses append
 * their own records after this one.
 */
#include "space/SpaceObject.h"

#include "foundation/Io.h"
#include "platform/Random.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"
#include "foundation/TimeRate.h"
#include "space/ViewTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Starting each accumulator at a different random offset below one step spreads objects' steps
// over different updates instead of letting them all step in the same frame.
TSpace_Object::TSpace_Object()
    : step_accumulator_(static_cast<int32_t>(Global_Random().Next_Below(kSpace_Step_Ms))) {}

TSpace_Object::~TSpace_Object() = default;

bool TSpace_Object::Write(TSave_Writer& writer) const {
    writer.Write_Word(id_);
    writer.Write_String(name_);
    writer.Write_String(displayed_name_);
    writer.Write_String(description_);
    writer.Write_Boolean(generated_);
    writer.Write_String(landing_site_name_);
    writer.Write_Float(landing_distance_);
    writer.Write_String(landscape_bitmap_);
    writer.Write_Vector(position_);
    writer.Write_Integer(step_accumulator_);
    writer.Write_Float(radius_);
    // Only the writer's overall state is checked, once after all fields, so one failed write
    // anywhere makes the whole record report false.
    return writer.Ok();
}

bool TSpace_Object::Read(TSave_Reader& reader) {
    // The fields are set directly: the list checks the id, and a subclass's Set_Id or Set_Position
    // must not run before its own record has been read.
    id_ = reader.Read_Word();
    name_ = reader.Read_String();
    displayed_name_ = reader.Read_String();
    description_ = reader.Read_String();
    generated_ = reader.Read_Boolean();
    landing_site_name_ = reader.Read_String();
    landing_distance_ = reader.Read_Float();
    landscape_bitmap_ = reader.Read_String();
    position_ = reader.Read_Vector();
    step_accumulator_ = reader.Read_Integer();
    radius_ = reader.Read_Float();
    return reader.Ok();
}

// An object in no list is measured from the origin.
float TSpace_Object::Camera_Distance() const {
    const TVector eye = list_ != nullptr ? list_->View().Eye() : TVector{};
    return Point_Distance(eye, position_);
}

void TSpace_Object::Set_Position(float x, float y, float z) {
    position_ = TVector{x, y, z};
}

void TSpace_Object::Load_Visual(const std::string&, const std::string&, bool, const std::string&) {}

void TSpace_Object::Update(int32_t elapsed_ms) {
    // A clock that stepped backwards gives nothing; the sum saturates rather than wrapping for an
    // object that never resets its accumulator.
    if (elapsed_ms <= 0) {
        return;
    }
    // Comparing against max minus elapsed_ms avoids computing the overflowing sum; for example, 15
    // plus 10 gives 25, and Step_Due then holds.
    if (step_accumulator_ > std::numeric_limits<int32_t>::max() - elapsed_ms) {
        step_accumulator_ = std::numeric_limits<int32_t>::max();
    } else {
        step_accumulator_ += elapsed_ms;
    }
}

TVector TSpace_Object::To_World(const TVector&) const {
    return TVector{};
}

void TSpace_Object::Get_Bounds(TVector& minimum, TVector& maximum) const {
    minimum = TVector{};
    maximum = TVector{};
}

bool TSpace_Object::Is_On_Screen() const {
    // An object in no list counts as on screen.
    return list_ == nullptr || list_->View().Is_In_View(position_, radius_);
}

bool TSpace_Object::Hit_By_Sphere(const TVector&, double, double, TVector&) {
    return false;
}

void TSpace_Object::Get_Map_Blob(int32_t, TVector& position, uint32_t& colour, float& size) const {
    position = TVector{};
    colour = 0;
    size = 0;
}

void TSpace_Object::Set_Landing_Site(const std::string& site_name, const std::string& landscape_bitmap,
                                     double landing_distance) {
    landing_site_name_ = site_name;
    landscape_bitmap_ = landscape_bitmap;
    landing_distance_ = landing_distance;
}

void TSpace_Object::Get_Position(double& x, double& y, double& z) const {
    x = position_.x;
    y = position_.y;
    z = position_.z;
}

float TSpace_Object::Distance_To(const TSpace_Object* other) const {
    return other == nullptr ? 0.0f : Point_Distance(other->position_, position_);
}

float TSpace_Object::Distance_To_Point(const TVector& point) const {
    return Point_Distance(point, position_);
}

double TSpace_Object::TimeScale(double amount) const {
    return list_ != nullptr ? list_->Time_Rate().TimeScale(amount) : amount;
}

TVector TSpace_Object::TimeScale(const TVector& v) const {
    return list_ != nullptr ? list_->Time_Rate().TimeScale(v) : v;
}

int32_t TSpace_Object::TimeScaleMs(int32_t ms) const {
    return list_ != nullptr ? list_->Time_Rate().TimeScaleMs(ms) : ms;
}

// The larger of the raw and the time-scaled speed is used, so a slowed rate never shrinks the
// reach below the raw speed; for example, speed 4 at a doubled rate reaches 8.
double TSpace_Object::Hit_Reach() const {
    const double speed = Get_Speed();
    if (!(speed > 0)) {  // also catches NaN
        return 0;
    }
    const double reach = std::max(speed, TimeScale(speed));
    // An infinite scaled speed gives no reach rather than hitting everything.
    return std::isfinite(reach) ? reach : 0;
}

bool TSpace_Object::Hit_Test(TSpace_Object& target, bool shield_test, TVector& hit_point,
                             bool& shield_hit) const {
    shield_hit = false;
    // The reach combines both radii and this object's step reach; for example, radii 2 and 10 at
    // speed 5 catch targets whose centres lie within 17 units.
    const double speed_reach = Hit_Reach();
    const double reach = speed_reach + radius_;
    const double distance = Point_Distance(position_, target.position_);
    if (!(distance <= target.radius_ + reach)) {  // a NaN distance never hits
        return false;
    }
    // The shield counts only for ships and only when its strength on the side facing this object
    // is above 0.5; the shield hit then lands at this object's own position.
    if (shield_test && target.Get_Kind() == kKind_Ship) {
        shield_hit = target.Shield_Toward(position_) > 0.5;
        if (shield_hit) {
            hit_point = position_;
            return true;
        }
    }
    // Past the shield, the target decides with its own shape; the base target answers no.
    return target.Hit_By_Sphere(position_, speed_reach, radius_, hit_point);
}

bool TSpace_Object::Find_Hit(uint16_t excluded_id, bool shield_test, THit_Result& result) const {
    // The result is cleared first, so a miss reports id 0 with no point.
    result = THit_Result{};
    if (list_ == nullptr) {
        return false;
    }
    const THit_Candidates candidates = list_->Hit_Candidates(*this);
    // The first candidate that hits wins, in the order the list gives its candidates; later ones
    // are not tested.
    for (uint16_t id : candidates) {
        if (id == id_ || id == excluded_id) {
            continue;
        }
        TSpace_Object* target = list_->Find(id);
        if (target == nullptr || !target->Can_Be_Hit()) {
            continue;
        }
        // A ship does not collide with its own fighter while that fighter is attached to it. The
        // fighter's carrier link counts only if this ship still lists it among its fighters out: an
        // id reused by another object after a long fight must not make a stranger immune.
        if (id_ != 0 && target->Get_Kind() == kKind_Ship && target->Carrier_Id() == id_ &&
            Get_Kind() == kKind_Ship && Has_Fighter_Out(id)) {
            continue;
        }
        TVector point{};
        bool shield_hit = false;
        if (Hit_Test(*target, shield_test, point, shield_hit)) {
            result.id = id;
            result.point = point;
            result.shield_hit = shield_hit;
            return true;
        }
    }
    return false;
}

namespace {

// Stellar objects are shown on both map and radar at any distance.
bool Is_Stellar_Kind(uint8_t kind) {
    return kind == kKind_Planet || kind == kKind_Asteroid || kind == kKind_Nebulae ||
           kind == kKind_Warp_Point || kind == kKind_Star;
}

// The player ship, bases and ships known to story events are shown at any distance; other ships
// only within range, the boundary included.
bool Ship_Shown(const TSpace_Object& ship, const TVector& centre, double range, uint16_t player_ship_id) {
    if (player_ship_id != 0 && ship.Get_Id() == player_ship_id) {
        return true;
    }
    if (ship.Get_Type() == TSpace_Object_Type::Base || !ship.Event_Name().empty()) {
        return true;
    }
    return ship.Distance_To_Point(centre) <= range;
}

}  // namespace

bool Show_On_System_Map(const TSpace_Object& object, const TVector& centre, double range,
                        uint16_t player_ship_id, const DebugSwitches& switches) {
    // The debug switch shows every object, whatever its kind or distance.
    if (switches.sysmapall) {
        return true;
    }
    const uint8_t kind = object.Get_Kind();
    if (Is_Stellar_Kind(kind)) {
        return true;
    }
    if (kind == kKind_Ship) {
        return Ship_Shown(object, centre, range, player_ship_id);
    }
    return false;
}

bool Show_On_Radar(const TSpace_Object& object, const TVector& centre, double range, uint16_t player_ship_id,
                   const DebugSwitches& switches) {
    if (switches.sysmapall) {
        return true;
    }
    const uint8_t kind = object.Get_Kind();
    if (Is_Stellar_Kind(kind)) {
        return true;
    }
    if (kind == kKind_Ship) {
        return Ship_Shown(object, centre, range, player_ship_id);
    }
    // Beyond the map's objects, the radar also shows torpedoes, bolts and cargo within range;
    // every other kind, such as mines and effects, is never shown.
    if (kind == kKind_Torpedo || kind == kKind_Directed_Torpedo || kind == kKind_Bolt ||
        kind == kKind_Cargo) {
        return object.Distance_To_Point(centre) <= range;
    }
    return false;
}
