/*
 * Steers a torpedo in the game plane. Launch takes the shooter's heading. Each Move turns the
 * heading toward the target by at most the time-scaled turn rate, then advances x and y along it
 * and leaves z as it is. Get_Velocity and Draw_Frame use the same forward vector (-sin, cos, 0).
 * The save record keeps the heading; the speed and turn rate are re-derived from the effect on
 * reading.
 */
#include "ships/SpaceObject_Weapon_DirectedTorpedo.h"

#include "space/SpaceObjectList.h"

#include <cmath>
#include <numbers>

namespace {

// An angle brought into (-pi, pi].
double Wrap_Angle(double angle) {
    // A non-finite angle gives 0, so Move makes no turn.
    if (!std::isfinite(angle)) {
        return 0;
    }
    constexpr double kTwo_Pi = 2 * std::numbers::pi;
    // fmod keeps the sign, leaving the result in (-2pi, 2pi), so one correction is enough: 3pi/2
    // becomes -pi/2, and -pi becomes pi.
    double a = std::fmod(angle, kTwo_Pi);
    if (a <= -std::numbers::pi) {
        a += kTwo_Pi;
    } else if (a > std::numbers::pi) {
        a -= kTwo_Pi;
    }
    return a;
}

}  // namespace

bool TDirected_Torpedo::Launch(uint16_t shooter_id, uint16_t target_id, uint16_t component) {
    const TSpace_Object* shooter = List() != nullptr ? List()->Find(shooter_id) : nullptr;
    const TSpace_Object* target = List() != nullptr ? List()->Find(target_id) : nullptr;
    if (shooter == nullptr || target == nullptr) {
        return true;
    }
    TTorpedo::Launch(shooter_id, target_id, component);
    heading_ = shooter->Get_Heading();
    return true;
}

void TDirected_Torpedo::Move(TVector& position, const TSpace_Object* target) {
    if (target != nullptr) {
        const TVector& p = target->Position();
        const double phi =
            std::atan2(-(static_cast<double>(p.x) - position.x), static_cast<double>(p.y) - position.y);
        // The short way round, however far the heading has wound up while circling.
        const double delta = Wrap_Angle(phi - heading_);
        const double r = TimeScale(turn_rate_);
        // Within the turn rate the heading lands exactly on the bearing; otherwise it turns by the
        // rate toward the sign of delta (delta 0.3 with rate 0.1 turns by 0.1). A rate of 0 or
        // less never turns.
        if (std::fabs(delta) <= r) {
            heading_ = heading_ + delta;
        } else if (r > 0) {
            heading_ += delta > 0 ? r : -r;
        }
    }
    // It moves even without a target, flying on along its last heading.
    const double s = TimeScale(speed_);
    position.x = static_cast<float>(position.x - std::sin(heading_) * s);
    position.y = static_cast<float>(position.y + std::cos(heading_) * s);
}

TVector TDirected_Torpedo::Get_Velocity() const {
    // Reports zero once the target is gone, even though Move keeps advancing the position.
    if (Find_Target() == nullptr) {
        return TVector{};
    }
    const double s = TimeScale(speed_);
    return TVector{static_cast<float>(-std::sin(heading_) * s), static_cast<float>(std::cos(heading_) * s),
                   0};
}

void TDirected_Torpedo::Draw_Frame(TWDirectX& device, const TBitmap_Effect& effect) {
    // Drawn only while the shooter is still in the list; with no list at all it is drawn.
    if (List() != nullptr && List()->Find(shooter_id_) == nullptr) {
        return;
    }
    const TVector forward{static_cast<float>(-std::sin(heading_)), static_cast<float>(std::cos(heading_)), 0};
    Draw_Effect_Along(device, effect, frame_, Position(), forward, effect.width / 2, effect.height / 2);
}

bool TDirected_Torpedo::Write(TSave_Writer& writer) const {
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    writer.Write_Word(effect_);
    writer.Write_Word(target_id_);
    writer.Write_Word(shooter_id_);
    writer.Write_Float(heading_);
    writer.Write_Float(speed_);
    writer.Write_Float(turn_rate_);
    Write_Tail(writer);
    return writer.Ok();
}

bool TDirected_Torpedo::Read(TSave_Reader& reader) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    effect_ = reader.Read_Word();
    target_id_ = reader.Read_Word();
    shooter_id_ = reader.Read_Word();
    heading_ = projectile::Read_Real(reader, "a directed torpedo's heading");
    // The two stored floats are skipped so that the tail stays aligned.
    reader.Read_Float();  // speed and turn rate come from the effect again
    reader.Read_Float();
    if (!Read_Tail(reader)) {
        return false;
    }
    Derive_From_Effect();
    return true;
}
