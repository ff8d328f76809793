/*
 * Drives a beam weapon from launch to removal. Launch fixes the target, the miss offset, the
 * firing distance, the flare colour and the shield flag. Each due Update then runs Step, which
 * advances the animation, delivers the damage share earned by the previous step, and moves the
 * segment between the shooter's muzzle and the end point. Step ends the beam when the shooter is
 * gone, the time runs out or something blocks it. The segment (start_, middle_, end_) is shared
 * state read by drawing, Camera_Distance, Is_On_Screen and Beam_Blocked. Write and Read keep one
 * field order, and Read rebuilds the unsaved segment from the position.
 */
#include "ships/SpaceObject_Weapon_Beam.h"

#include "device/WDX.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"
#include "space/ViewTest.h"

#include <algorithm>
#include <cmath>

namespace {

// Upper bound on Camera_Distance, also returned when the nearest distance is not finite.
constexpr float kFar_Away = 99999999.0f;

// Each axis is interpolated in double and rounded to float: t = 0 gives from, t = 1 gives to, and
// t = 0.5 the midpoint.
TVector Lerp(const TVector& from, const TVector& to, double t) {
    return TVector{static_cast<float>(from.x + (to.x - from.x) * t),
                   static_cast<float>(from.y + (to.y - from.y) * t),
                   static_cast<float>(from.z + (to.z - from.z) * t)};
}

}  // namespace

TBeam::TBeam(const TProjectile_Services& services) : services_(&services) {}

TBeam::~TBeam() {
    // Only a positive handle is a playing sound; 0 means none was started or it has already been
    // stopped.
    if (sound_handle_ > 0) {
        services_->sound->Stop_Sound(sound_handle_);
    }
}

// --- Effect and launch ---

void TBeam::Derive_From_Effect() {
    const TBitmap_Effect* effect = services_->effects->Effect(effect_);
    // A missing effect or a non-finite speed gives 0, which makes Grow_Time 0, so the beam appears
    // at full length at once.
    speed_ = effect != nullptr && std::isfinite(effect->speed) ? effect->speed : 0;
    const double width = effect != nullptr && std::isfinite(effect->width) ? effect->width : 0;
    // The radius is both the drawn width and the sampling radius Beam_Blocked uses; a negative or
    // non-finite width becomes 0.
    Set_Radius(std::max(width, 0.0));
    flare_effect_ = services_->effects->Find_Bitmap_Effect(TBitmap_Effect_Type::Firing_Flare,
                                                           "Firing Flare Standard", "Main Firing Flare");
    const TBitmap_Effect* flare = services_->effects->Effect(flare_effect_);
    // The flare is drawn square with the larger half-dimension: a 32 x 16 flare gives flare_size_
    // 16.
    flare_size_ = flare != nullptr ? std::max(flare->height / 2, flare->width / 2) : 0;
    flare_frame_ = 1;
}

void TBeam::Set_Display_Effect(const std::string& name) {
    effect_ = projectile::Weapon_Effect(*services_, TWeapon_Type::Beam, name);
    Derive_From_Effect();
}

void TBeam::Set_Muzzle(const TVector& local_point, uint16_t firing_point) {
    local_muzzle_ = local_point;
    firing_point_ = firing_point;
}

TSpace_Object* TBeam::Find_Target() const {
    // A target id of 0 means no target.
    if (target_id_ == 0 || List() == nullptr) {
        return nullptr;
    }
    TSpace_Object* target = List()->Find(target_id_);
    // Rejects the beam itself and kinds that are not targets, so every caller sees either a usable
    // target or null.
    if (target == nullptr || target == this || !projectile::Is_Target_Kind(target->Get_Kind(), false)) {
        return nullptr;
    }
    return target;
}

void TBeam::Launch(uint16_t shooter_id, uint16_t target_id, bool hit, uint16_t component) {
    shooter_id_ = shooter_id;
    target_id_ = target_id;
    hit_ = hit;
    component_ = component;
    // A hit burns for 50 time units and a miss for only 12.5.
    duration_ = hit ? kHit_Duration : kMiss_Duration;
    TRandom_Generator& random = Global_Random();
    const TSpace_Object* target = Find_Target();
    if (target != nullptr) {
        TVector box_min{}, box_max{};
        target->Get_Bounds(box_min, box_max);
        const double r = target->Get_Radius();
        target_radius_ = r;
        // Each axis gets a coin-flip sign at 1.001 times the radius, just outside it;
        // Beam_End_Point reads only the z part.
        miss_offset_.x = static_cast<float>(1.001 * r * (Random_Range(1, 2, random) == 1 ? -1 : 1));
        miss_offset_.y = static_cast<float>(1.001 * r * (Random_Range(1, 2, random) == 1 ? -1 : 1));
        // Places the miss height 2 units above the top or below the bottom of the target's
        // bounding box.
        miss_offset_.z = Random_Range(1, 2, random) == 1 ? box_max.z + 2 : box_min.z - 2;
        // A miss runs on past its aim point by twice the target radius.
        overshoot_ = 2 * r;
    }
    const TShip* shooter =
        List() != nullptr ? dynamic_cast<const TShip*>(List()->Find_Ship(shooter_id)) : nullptr;
    if (shooter != nullptr) {
        if (target != nullptr) {
            firing_distance_ = shooter->Distance_To(target);
        }
        // The alpha byte is dropped; Draw puts back a fully opaque one.
        flare_colour_ = shooter->Firing_Flash_Color() & 0x00FFFFFF;
        if (target != nullptr && hit && target->Get_Kind() == kKind_Ship) {
            // Only a hit on a ship whose shield toward the shooter exceeds 0.5 burns on shields.
            on_shield_ = target->Shield_Toward(shooter->Position()) > 0.5;
        }
        // The first segment starts at the shooter's centre; the first Step moves start_ to the
        // muzzle.
        start_ = shooter->Position();
        end_ = Beam_End_Point(start_);
        middle_ = Midpoint(start_, end_);
    }
    // An effect id of 0 means no effect was set, so there is no sound to play.
    if (effect_ != 0) {
        sound_handle_ = projectile::Play_Launch_Sound(
            *services_, projectile::Component(*services_, component_), effect_, Position());
    }
}

// --- Geometry ---

double TBeam::Grow_Time() const {
    // The negated test also catches NaN and negative speeds.
    if (!(speed_ > 0)) {
        return 0;
    }
    // Example: speed 2 and duration 50 give 0.5 x 5 = 2.5; speed 0.01 gives 500, clamped to 25.
    const double g = (1 / speed_) * (duration_ / 10);
    // Growing and fading must leave time to burn, or the damage share per step has no meaning.
    return std::isfinite(g) ? std::min(g, duration_ / 2) : duration_ / 2;
}

TVector TBeam::Beam_End_Point(const TVector& start) const {
    const TSpace_Object* target = Find_Target();
    // Without a target the segment has zero length, ending where it starts.
    if (target == nullptr) {
        return start;
    }
    const TVector p = target->Position();
    const double r = target->Get_Radius();
    if (!hit_) {
        // A miss aims at the target centre shifted in z by the miss height, then overshoots along
        // that line. Example: start at the origin, target at (100, 0, 0), radius 10, miss z 12: v
        // = (100, 0, 12), and the end is v plus 20 along v's direction.
        TVector v = Vector_Subtract(p, start);
        v.z += miss_offset_.z;
        return Vector_Add(Vector_Add(start, v),
                          Vector_Scale(Vector_Normalize(v), static_cast<float>(overshoot_)));
    }
    if (on_shield_) {
        const TVector toward = Vector_Subtract(p, start);
        // Guards against normalizing a zero vector when the start sits at the target's centre.
        if (Vector_Length(toward) == 0) {
            return p;
        }
        // Stops the radius short of the centre along the line of fire, on the target's shield
        // sphere.
        return Vector_Subtract(p, Vector_Scale(Vector_Normalize(toward), static_cast<float>(r)));
    }
    return p;
}

bool TBeam::Beam_Blocked() const {
    const TSpace_Object_List* list = List();
    if (list == nullptr) {
        return false;
    }
    const double beam_radius = Get_Radius();
    for (int32_t k = 0; k < kBlock_Samples; ++k) {
        // Sample points fall at t = 0.025, 0.075 … 0.975, the centres of 20 equal slices, so
        // neither end point is tested.
        const TVector q = Lerp(start_, end_, 0.025 + 0.05 * k);
        for (uint16_t id : list->Hit_Candidates_At(q, 0, beam_radius)) {
            // The beam, its shooter and its target never block it.
            if (id == Get_Id() || id == shooter_id_ || id == target_id_) {
                continue;
            }
            TSpace_Object* other = list->Find(id);
            if (other == nullptr || !other->Can_Be_Hit()) {
                continue;
            }
            TVector point{};
            // A cheap distance check runs before the sphere test; the first hitting object ends
            // the search.
            if (other->Distance_To_Point(q) <= other->Get_Radius() + beam_radius &&
                other->Hit_By_Sphere(q, 0, 1, point)) {
                return true;
            }
        }
    }
    return false;
}

void TBeam::Deliver_Damage() {
    TSpace_Object* target = Find_Target();
    const TShip_Component* component = projectile::Component(*services_, component_);
    // Misses, and beams whose target or component is gone, deal nothing.
    if (target == nullptr || !hit_ || component == nullptr) {
        return;
    }
    // The fraction comes from the previous Step, so the shares over the burn add up to about the
    // full range-scaled damage. Example: duration 50, grow 2.5 and a time scale of 1 give 1/47.5
    // per step.
    const double amount = component->Damage_At_Range(firing_distance_) * damage_fraction_;
    target->Take_Hit(shooter_id_, static_cast<uint8_t>(component->damage_type), Position(), amount);
}

// --- The step ---

void TBeam::Update(int32_t elapsed_ms) {
    // The base update always runs; the beam itself acts only when a step is due.
    TSpace_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // A finished beam does no further work: it only stops any sound and resets its step.
    if (finished_) {
        if (sound_handle_ > 0) {
            services_->sound->Stop_Sound(sound_handle_);
            sound_handle_ = 0;
        }
        Reset_Step();
        return;
    }
    Step();
}

void TBeam::Step() {
    // Animation of the beam and of its flare.
    frame_timer_ += TimeScale(1.0);
    // Frames advance once the timer passes 2 and wrap past the frame count back to 1; a missing
    // effect counts as 0 frames, which keeps the frame at 1.
    if (frame_timer_ > 2) {
        frame_timer_ = 0;
        const TBitmap_Effect* effect = services_->effects->Effect(effect_);
        if (++frame_ > (effect != nullptr ? effect->frame_count : 0)) {
            frame_ = 1;
        }
        const TBitmap_Effect* flare = services_->effects->Effect(flare_effect_);
        if (++flare_frame_ > (flare != nullptr ? flare->frame_count : 0)) {
            flare_frame_ = 1;
        }
    }
    // The damage share earned by the last step.
    if (damage_fraction_ > 0) {
        // Damage is dealt before the segment moves, using the share set at the end of the previous
        // step.
        Deliver_Damage();
    }
    // The time the beam takes to grow, and its age, one step older.
    const double grow = Grow_Time();
    elapsed_ += TimeScale(1.0);
    // Losing the shooter ends the beam; losing the target or the arc starts the fade at once.
    // A stale id that now names something other than a ship counts as a lost shooter.
    TShip* shooter = List() != nullptr ? dynamic_cast<TShip*>(List()->Find_Ship(shooter_id_)) : nullptr;
    if (shooter == nullptr) {
        finished_ = true;
    } else {
        // Finished once the age passes the duration, unless the checks below cut the beam short.
        finished_ = elapsed_ > duration_;
        const bool in_arc =
            Find_Target() != nullptr &&
            (firing_point_ == 0 || shooter->Services().weapons->In_Arc(*shooter, target_id_, firing_point_));
        // Jumps straight to the start of the fade: with duration 50 and grow 2.5, an age of 10
        // becomes 47.5. A beam already fading keeps its age.
        if (!in_arc && elapsed_ < duration_ - grow) {
            elapsed_ = duration_ - grow;
        }
    }
    // The beam runs from the shooter's muzzle to its end. It grows out at the start, dealing no
    // damage until it reaches the end, and draws back into the end as it fades; a hit on shields
    // lights a lasting shield flash.
    draw_beam_ = false;
    draw_flare_ = false;
    glow_allowed_ = false;
    TVector new_position = Position();
    if (shooter != nullptr) {
        draw_beam_ = true;
        glow_allowed_ = hit_;
        // The muzzle comes from the shooter's current transform, so the beam follows the ship as
        // it moves.
        TVector muzzle = shooter->To_World(local_muzzle_);
        TVector end = Beam_End_Point(start_);
        draw_flare_ = true;
        // The share spreads the damage over the burn window, duration minus grow time.
        damage_fraction_ = TimeScale(1.0) / (duration_ - grow);
        // While growing, the end slides out from the muzzle: age 0 with grow 2.5 gives t = 0.4. No
        // glow and no damage yet. With grow 0 this branch never runs.
        if (elapsed_ + 1 < grow) {
            end = Lerp(muzzle, end, (elapsed_ + 1) / grow);
            glow_allowed_ = false;
            damage_fraction_ = 0;
        }
        if (elapsed_ > duration_ - grow) {
            // While fading, the near end slides from the muzzle (t = 1 at duration − grow) to the
            // end (t = 0 at the duration); with grow 0 it sits on the end.
            muzzle = grow > 0 ? Lerp(end, muzzle, 1 - (elapsed_ - (duration_ - grow)) / grow) : end;
            draw_flare_ = false;
        }
        start_ = muzzle;
        end_ = end;
        middle_ = Midpoint(start_, end_);
        // A nonzero id keeps the beam to one shield flash.
        if (on_shield_ && glow_allowed_ && shield_hit_id_ == 0) {
            const TShip_Component* component = projectile::Component(*services_, component_);
            shield_hit_id_ = services_->space_effects->Shield_Hit(
                target_id_, shooter_id_, local_muzzle_, component != nullptr ? component->beam_color : 0,
                true, true);
        }
        new_position = muzzle;
    }
    // A beam burning on a hull throws off small explosions.
    if (hit_ && !on_shield_ && elapsed_ + 1 >= grow && Random_Range(1, 100) <= kBurn_Chance) {
        // The drift points from the end back toward the start, scaled by the target radius over
        // 30: a radius of 60 gives a length of 2.
        const TVector drift = Vector_Scale(Vector_Normalize(Vector_Subtract(start_, end_)),
                                           static_cast<float>(target_radius_ / 30));
        services_->space_effects->Explosion(kWeapon_Explosion, end_, 0, 0, drift);
    }
    // The beam's sound moves with the muzzle.
    if (sound_handle_ > 0) {
        services_->sound->Move_3D_Sound(sound_handle_, new_position);
    }
    // A blocked beam ends too; an ended beam leaves the list, its shield flash and its sound stopped.
    if (!finished_) {
        // Blocking is tested only while the beam would otherwise go on.
        finished_ = Beam_Blocked();
    }
    if (finished_) {
        elapsed_ = 0;
        damage_fraction_ = 0;
        // killed_ ensures the list is asked to remove the beam only once.
        if (!killed_ && List() != nullptr) {
            List()->Kill(Get_Id());
        }
        killed_ = true;
        if (shield_hit_id_ != 0) {
            services_->space_effects->Stop_Lasting(shield_hit_id_);
            shield_hit_id_ = 0;
        }
        if (sound_handle_ > 0) {
            services_->sound->Stop_Sound(sound_handle_);
            sound_handle_ = 0;
        }
    }
    // The beam stands at the muzzle (where it was, without a shooter) and its step starts over.
    Set_Position(new_position.x, new_position.y, new_position.z);
    Reset_Step();
}

// --- Drawing ---

float TBeam::Camera_Distance() const {
    // Without a list, distances are measured from the origin.
    const TVector eye = List() != nullptr ? List()->View().Eye() : TVector{};
    const float nearest =
        std::min({Point_Distance(eye, start_), Point_Distance(eye, middle_), Point_Distance(eye, end_)});
    // A NaN distance counts as far away.
    return std::isfinite(nearest) ? std::min(nearest, kFar_Away) : kFar_Away;
}

bool TBeam::Is_On_Screen() const {
    if (finished_) {
        return false;
    }
    if (List() == nullptr) {
        // Without a list to test against, the beam counts as visible.
        return true;
    }
    const ViewTest& view = List()->View();
    const double r = Get_Radius();
    return view.Is_In_View(middle_, r) || view.Is_In_View(start_, r) || view.Is_In_View(end_, r);
}

void TBeam::Draw() {
    TWDirectX* device = Device();
    if (device == nullptr || !draw_beam_ || finished_) {
        return;
    }
    if (const TBitmap_Effect* effect = services_->effects->Effect(effect_)) {
        const TVector along = Vector_Subtract(end_, start_);
        // Drawn as a strip centred on the middle, with half the segment's length and the beam
        // radius as width.
        Draw_Effect_Along(*device, *effect, frame_, middle_, along, Vector_Length(along) / 2.0, Get_Radius());
    }
    if (draw_flare_) {
        if (const TBitmap_Effect* flare = services_->effects->Effect(flare_effect_)) {
            TEffect_Draw_Style tinted;
            tinted.lit = true;
            // Puts back an opaque alpha over the flare colour for the lit tint.
            tinted.ambient = 0xFF000000u | (flare_colour_ & 0x00FFFFFF);
            Draw_Effect_Billboard(*device, *flare, flare_frame_, start_, flare_size_, flare_size_, tinted);
        }
    }
}

// --- Save record ---

bool TBeam::Write(TSave_Writer& writer) const {
    return Write(writer, TSave_Version::Current());
}

bool TBeam::Write(TSave_Writer& writer, const TSave_Version& version) const {
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    // Records of version 1.2 or lower store the age and frame timer as words, truncated and
    // clamped to 0..65535: 12.7 is written as 12.
    const bool whole_numbers = version.At_Most(1, 2);
    auto time = [&](double value) {
        if (whole_numbers) {
            writer.Write_Word(static_cast<uint16_t>(std::clamp(std::trunc(value), 0.0, 65535.0)));
        } else {
            writer.Write_Float(value);
        }
    };
    // This order must match Read field for field.
    writer.Write_Word(effect_);
    writer.Write_Word(target_id_);
    writer.Write_Word(shooter_id_);
    writer.Write_Float(target_radius_);
    time(elapsed_);
    writer.Write_Float(duration_);
    writer.Write_Float(damage_fraction_);
    writer.Write_Vector(local_muzzle_);
    writer.Write_Word(firing_point_);
    writer.Write_Boolean(finished_);
    // The frame is clamped into the word range before writing.
    writer.Write_Word(static_cast<uint16_t>(std::clamp(frame_, 0, 65535)));
    time(frame_timer_);
    writer.Write_Word(component_);
    writer.Write_Boolean(hit_);
    writer.Write_Vector(miss_offset_);
    writer.Write_Float(overshoot_);
    writer.Write_Float(firing_distance_);
    writer.Write_3D_Color(flare_colour_);
    writer.Write_Boolean(on_shield_);
    writer.Write_Boolean(glow_allowed_);
    writer.Write_Word(shield_hit_id_);
    return writer.Ok();
}

bool TBeam::Read(TSave_Reader& reader) {
    // Reads with the version recorded in the services when there is one, else the current one.
    return Read(reader,
                services_->read_version != nullptr ? *services_->read_version : TSave_Version::Current());
}

bool TBeam::Read(TSave_Reader& reader, const TSave_Version& version) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    const bool whole_numbers = version.At_Most(1, 2);
    auto time = [&](const char* what) {
        // Mirrors the time lambda in Write, so both sides agree on word or real.
        return whole_numbers ? static_cast<double>(reader.Read_Word()) : projectile::Read_Real(reader, what);
    };
    effect_ = reader.Read_Word();
    target_id_ = reader.Read_Word();
    shooter_id_ = reader.Read_Word();
    target_radius_ = projectile::Read_Real(reader, "a beam's target radius");
    elapsed_ = time("a beam's elapsed time");
    duration_ = projectile::Read_Real(reader, "a beam's duration");
    damage_fraction_ = projectile::Read_Real(reader, "a beam's damage fraction");
    local_muzzle_ = reader.Read_Vector();
    firing_point_ = reader.Read_Word();
    finished_ = reader.Read_Boolean();
    frame_ = reader.Read_Word();
    frame_timer_ = time("a beam's frame timer");
    component_ = reader.Read_Word();
    hit_ = reader.Read_Boolean();
    miss_offset_ = reader.Read_Vector();
    overshoot_ = projectile::Read_Real(reader, "a beam's overshoot");
    firing_distance_ = projectile::Read_Real(reader, "a beam's firing distance");
    flare_colour_ = reader.Read_3D_Color();
    on_shield_ = reader.Read_Boolean();
    glow_allowed_ = reader.Read_Boolean();
    shield_hit_id_ = reader.Read_Word();
    // On failure the fields are left part-read and nothing is derived.
    if (!reader.Ok()) {
        return false;
    }
    // Speed, radius, flare effect and flare size are not saved, so they come back from the effect
    // id; this also resets the flare frame to 1.
    Derive_From_Effect();
    // The segment is not saved: until its first step the beam runs from its position to where its
    // end point lies now.
    start_ = Position();
    end_ = Beam_End_Point(start_);
    middle_ = Midpoint(start_, end_);
    return true;
}
