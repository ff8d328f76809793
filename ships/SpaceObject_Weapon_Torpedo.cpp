/*
 * Flies a torpedo one step at a time. Each due step looks up its target and firing component by
 * id, checks every reason for the flight to end, and tests for a hit; if nothing is hit, it moves
 * straight toward the target. A hit applies the component's damage at the distance travelled, plus
 * a flash when a shield was hit. Every ending goes through End_Flight, which explodes and kills
 * only once. Speed, turn rate and radius come from the bitmap effect, and they are derived again
 * after a save record is read because they are not saved.
 */
#include "ships/SpaceObject_Weapon_Torpedo.h"

#include "device/WDX.h"
#include "foundation/DebugLog.h"
#include "space/SpaceObjectList.h"
#include "space/ViewTest.h"

#include <algorithm>
#include <cmath>

TTorpedo::TTorpedo(const TProjectile_Services& services) : services_(&services) {}

TTorpedo::~TTorpedo() = default;

// --- Effect and launch ---

void TTorpedo::Derive_From_Effect() {
    // Without an effect the torpedo has no speed and no radius. Non-finite values from the effect
    // become 0, so no NaN reaches the position or the hit tests.
    const TBitmap_Effect* effect = services_->effects->Effect(effect_);
    if (effect == nullptr) {
        speed_ = 0;
        turn_rate_ = 0;
        Set_Radius(0);
        return;
    }
    speed_ = std::isfinite(effect->speed) ? effect->speed : 0;
    turn_rate_ = std::isfinite(effect->turn_rate) ? effect->turn_rate : 0;
    const double radius = effect->Half_Size();
    // A negative, zero or non-finite half size gives radius 0.
    Set_Radius(std::isfinite(radius) && radius > 0 ? radius : 0);
}

void TTorpedo::Set_Display_Effect(const std::string& name) {
    effect_ = projectile::Weapon_Effect(*services_, Weapon_Type(), name);
    Derive_From_Effect();
}

bool TTorpedo::Launch(uint16_t shooter_id, uint16_t target_id, uint16_t component) {
    shooter_id_ = shooter_id;
    target_id_ = target_id;
    component_ = component;
    // The target is looked up only to note whether it is a projectile. Find_Target later passes
    // that flag to Is_Target_Kind, so an id that now names a different kind of object is refused.
    const TSpace_Object* target = List() != nullptr ? List()->Find(target_id) : nullptr;
    target_is_projectile_ = target != nullptr && projectile::Is_Projectile_Kind(target->Get_Kind());
    // The sound uses effect_, so Set_Display_Effect has to come before Launch.
    projectile::Play_Launch_Sound(*services_, projectile::Component(*services_, component_), effect_,
                                  Position());
    return true;
}

TSpace_Object* TTorpedo::Find_Target() const {
    // Target id 0 means no target.
    if (target_id_ == 0 || List() == nullptr) {
        return nullptr;
    }
    TSpace_Object* target = List()->Find(target_id_);
    // Refuses itself, so a torpedo never chases itself.
    if (target == nullptr || target == this ||
        !projectile::Is_Target_Kind(target->Get_Kind(), target_is_projectile_)) {
        return nullptr;
    }
    return target;
}

// --- The step ---

void TTorpedo::Update(int32_t elapsed_ms) {
    TSpace_Object::Update(elapsed_ms);
    // The base update runs first, every call; the torpedo's own work runs only on a due step.
    if (!Step_Due()) {
        return;
    }
    // An ended torpedo only resets its step until it is removed, so it never moves, hits or
    // explodes again.
    if (ended_) {
        Reset_Step();
        return;
    }
    Step();
}

void TTorpedo::Step() {
    bool stop = false;
    TSpace_Object* target = Find_Target();
    // The bolt overrides Ends_Without_Target and keeps flying without a target.
    if (target == nullptr && Ends_Without_Target()) {
        stop = true;
    }
    // The component is looked at before its range: a projectile whose weapon has left the
    // registry (or that was launched without one) ends here, without damage.
    const TShip_Component* component = projectile::Component(*services_, component_);
    if (!stop && component == nullptr) {
        stop = true;
    }
    if (!stop && Needs_Speed() && !(speed_ > 0)) {
        Log_Line(kLog_Sobj_Ship, "Weapon of kind " + std::to_string(Get_Kind()) + " (id " +
                                     std::to_string(Get_Id()) + ") has no speed and explodes at once");
        stop = true;
    }
    // Component is non-null here, because a null one already set stop. The test is strictly
    // greater, so a torpedo that has flown exactly its maximum range still gets this step.
    if (!stop && travelled_ > component->maximum_range) {
        stop = true;
    }
    TVector position = Position();
    if (!stop) {
        // Example: with maximum_range 1000 the shooter's id is excluded while travelled_ is up to
        // 400; after that 0 is passed instead.
        const uint16_t excluded =
            travelled_ <= kShooter_Safe_Share * component->maximum_range ? shooter_id_ : 0;
        THit_Result hit;
        bool found = Find_Hit(excluded, true, hit);
        // Projectiles are not in the collision grid: one aimed at another projectile asks it directly.
        if (!found && target_is_projectile_ && target != nullptr) {
            TVector point{};
            if (target->Hit_By_Sphere(position, Hit_Reach(), Get_Radius(), point)) {
                found = true;
                hit.id = target_id_;
                hit.shield_hit = false;
            }
        }
        if (found) {
            stop = true;
            // The victim is looked up again by the hit's id and may already be gone.
            TSpace_Object* victim = List() != nullptr ? List()->Find(hit.id) : nullptr;
            // The flash shows on the shield that was hit.
            if (hit.shield_hit && victim != nullptr) {
                services_->space_effects->Shield_Hit(hit.id, 0, position, kShield_Flash_Red, false, false);
            }
            if (victim != nullptr) {
                // Damage uses the distance flown before this step, because the torpedo does not
                // move on the step that hits.
                const int32_t amount = component->Damage_At_Range(travelled_);
                victim->Take_Hit(shooter_id_, static_cast<uint8_t>(component->damage_type), position, amount);
            }
        } else {
            Move(position, target);
            // travelled_ grows by the scaled speed even when Move leaves the position unchanged,
            // so the range still runs out.
            travelled_ += TimeScale(speed_);
        }
    }
    // The counter runs 1 to 6 before it passes kSteps_Per_Frame (5), so the frame advances every
    // sixth step. It wraps to 1 past frame_count, and stays at 1 when the effect is missing or has
    // 0 frames.
    ++frame_counter_;
    if (frame_counter_ > kSteps_Per_Frame) {
        frame_counter_ = 0;
        ++frame_;
        const TBitmap_Effect* effect = services_->effects->Effect(effect_);
        if (effect == nullptr || frame_ > effect->frame_count) {
            frame_ = 1;
        }
    }
    // The position is stored before End_Flight so that the explosion shows where the torpedo
    // stopped or hit.
    Set_Position(position.x, position.y, position.z);
    Reset_Step();
    if (stop) {
        End_Flight();
    }
}

void TTorpedo::Move(TVector& position, const TSpace_Object* target) {
    if (target == nullptr) {
        return;
    }
    const TVector toward = Vector_Normalize(Vector_Subtract(target->Position(), position));
    // Each step aims at the target's current position. turn_rate_ plays no part here.
    position = Vector_Add(position, Vector_Scale(toward, static_cast<float>(TimeScale(speed_))));
}

bool TTorpedo::End_Flight() {
    if (ended_) {
        return false;
    }
    // ended_ is set before the explosion and the kill, so a Take_Hit reached from either call
    // returns at once.
    ended_ = true;
    services_->space_effects->Explosion(kWeapon_Explosion, Position(), 0, 0, TVector{});
    if (List() != nullptr) {
        List()->Kill(Get_Id());
    }
    return true;
}

// --- Answers to other objects ---

bool TTorpedo::Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point) {
    // The negated test also rejects a NaN distance. Example: a 10, b 2 and a radius of 3 hit
    // within 15.
    if (!(Distance_To_Point(centre) <= a + b + Get_Radius())) {
        return false;
    }
    // The reported point is the torpedo's centre, not a point on its surface.
    hit_point = Position();
    return true;
}

// Attacker, damage type, point and amount are all ignored: any hit ends the flight.
void TTorpedo::Take_Hit(uint16_t, uint8_t, const TVector&, double) {
    End_Flight();
}

TVector TTorpedo::Get_Velocity() const {
    const TSpace_Object* target = Find_Target();
    if (target == nullptr) {
        return TVector{};
    }
    const TVector toward = Vector_Normalize(Vector_Subtract(target->Position(), Position()));
    // This is the same vector that Move adds in one step.
    return Vector_Scale(toward, static_cast<float>(TimeScale(speed_)));
}

// --- Drawing ---

void TTorpedo::Draw() {
    TWDirectX* device = Device();
    const TBitmap_Effect* effect = services_->effects->Effect(effect_);
    if (device == nullptr || effect == nullptr) {
        return;
    }
    // Without a list there is no view test, and the torpedo is always drawn.
    if (List() != nullptr && !List()->View().Is_In_View(Position(), Get_Radius())) {
        return;
    }
    Draw_Frame(*device, *effect);
}

void TTorpedo::Draw_Frame(TWDirectX& device, const TBitmap_Effect& effect) {
    // Width and height are halved because the billboard takes half extents.
    Draw_Effect_Billboard(device, effect, frame_, Position(), effect.width / 2, effect.height / 2);
}

// --- Save record ---

void TTorpedo::Write_Tail(TSave_Writer& writer) const {
    // Values are clamped into one 16-bit word. Read_Tail has to read the same fields in this exact
    // order.
    writer.Write_Word(static_cast<uint16_t>(std::clamp(frame_, 0, 65535)));
    writer.Write_Word(static_cast<uint16_t>(std::clamp(frame_counter_, 0, 65535)));
    writer.Write_Word(component_);
    writer.Write_Float(travelled_);
    writer.Write_Boolean(target_is_projectile_);
}

bool TTorpedo::Read_Tail(TSave_Reader& reader) {
    // The words are read back into int fields, so a clamped value returns clamped.
    frame_ = reader.Read_Word();
    frame_counter_ = reader.Read_Word();
    component_ = reader.Read_Word();
    travelled_ = projectile::Read_Real(reader, "a weapon's distance travelled");
    target_is_projectile_ = reader.Read_Boolean();
    return reader.Ok();
}

bool TTorpedo::Write(TSave_Writer& writer) const {
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    // The record is the base record, then effect, target and shooter, then the tail. Read follows
    // the same order.
    writer.Write_Word(effect_);
    writer.Write_Word(target_id_);
    writer.Write_Word(shooter_id_);
    Write_Tail(writer);
    return writer.Ok();
}

bool TTorpedo::Read(TSave_Reader& reader) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    effect_ = reader.Read_Word();
    target_id_ = reader.Read_Word();
    shooter_id_ = reader.Read_Word();
    if (!Read_Tail(reader)) {
        return false;
    }
    // Speed, turn rate and radius are not in the record, so they come from the effect read back
    // here.
    Derive_From_Effect();
    return true;
}
