#pragma once
#include "ships/Projectile_Services.h"
#include "space/SpaceObject.h"

#include <cstdint>
#include <string>

// A beam (`TBeam`): a ray from the shooter's firing point to its target that grows, burns for a
// while dealing its damage step by step, fades and is gone. It follows the firing point as the ship
// moves, fades early when the target leaves the firing arc or is lost, ends at once when its
// shooter is gone or something solid comes between, and makes a lasting shield glow where it
// burns on raised shields. It cannot itself be hit.
class TBeam : public TSpace_Object {
public:
    // Time units a hitting beam lasts, and a missing one.
    static constexpr double kHit_Duration = 50.0;
    static constexpr double kMiss_Duration = 12.5;
    // Each step of burning on a hull has this chance in 100 of a small explosion at the end point.
    static constexpr int32_t kBurn_Chance = 20;
    // The number of points along the beam tested for blocking objects.
    static constexpr int32_t kBlock_Samples = 20;

    explicit TBeam(const TProjectile_Services& services);
    ~TBeam() override;

    uint8_t Get_Kind() const override { return kKind_Beam; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Beam; }
    float Get_Speed() const override { return static_cast<float>(speed_); }
    bool Can_Be_Hit() const override { return false; }
    bool Write(TSave_Writer& writer) const override;
    // Writes the record as a game of this version did: before 1.03 the elapsed time and the frame
    // timer were whole numbers.
    bool Write(TSave_Writer& writer, const TSave_Version& version) const;
    bool Read(TSave_Reader& reader) override;
    bool Read(TSave_Reader& reader, const TSave_Version& version);
    // The nearest of the camera distances to its start, middle and end.
    float Camera_Distance() const override;
    void Update(int32_t elapsed_ms) override;
    void Draw() override;
    bool Draw_Sorted() const override { return true; }
    // False once finished; otherwise whether its start, middle or end is in view.
    bool Is_On_Screen() const override;
    uint16_t Get_Target_Id() const override { return target_id_; }

    // Looks up the weapon effect (speed and half-width) and the firing flare.
    void Set_Display_Effect(const std::string& name);
    // Sets the beam up against its target (which must exist): its duration, the miss offset, the
    // firing distance, the flare colour, whether it burns on shields and its first segment, and
    // plays the launch sound. hit is the shooter's roll of the dice.
    void Launch(uint16_t shooter_id, uint16_t target_id, bool hit, uint16_t component);
    // The firing point in the shooter's model space and its number (0 = the model's origin).
    void Set_Muzzle(const TVector& local_point, uint16_t firing_point);

    // --- What tests and the drawing look at ---
    const TVector& Start() const { return start_; }
    const TVector& End() const { return end_; }
    const TVector& Middle() const { return middle_; }
    double Elapsed() const { return elapsed_; }
    double Duration() const { return duration_; }
    double Damage_Fraction() const { return damage_fraction_; }
    bool Finished() const { return finished_; }
    bool Hit() const { return hit_; }
    bool On_Shield() const { return on_shield_; }
    bool Glow_Allowed() const { return glow_allowed_; }
    uint16_t Shield_Hit_Id() const { return shield_hit_id_; }
    double Firing_Distance() const { return firing_distance_; }
    // The time the beam takes to grow and to fade: (1 / speed) x (duration / 10), 0 without speed,
    // never more than half the duration.
    double Grow_Time() const;

private:
    void Derive_From_Effect();
    TVector Beam_End_Point(const TVector& start) const;
    bool Beam_Blocked() const;
    void Deliver_Damage();
    TSpace_Object* Find_Target() const;
    void Step();

    const TProjectile_Services* services_;
    uint16_t effect_ = 0;
    TVector local_muzzle_{};
    uint16_t firing_point_ = 0;
    uint16_t shooter_id_ = 0;
    uint16_t target_id_ = 0;
    double target_radius_ = 0;
    double speed_ = 0;
    int32_t frame_ = 1;
    double frame_timer_ = 0;
    double duration_ = kHit_Duration;
    double elapsed_ = 0;
    double damage_fraction_ = 0;
    bool finished_ = false;
    uint16_t component_ = 0;
    bool hit_ = false;
    TVector miss_offset_{};
    double overshoot_ = 0;
    double firing_distance_ = 0;
    uint16_t flare_effect_ = 0;
    double flare_size_ = 0;
    uint16_t flare_frame_ = 1;
    uint32_t flare_colour_ = 0x00C8C800;  // 3D colour; the shooter's firing flash colour when a ship
    bool on_shield_ = false;
    bool glow_allowed_ = false;
    uint16_t shield_hit_id_ = 0;
    TVector start_{}, end_{}, middle_{};
    bool draw_flare_ = false;   // not saved
    bool draw_beam_ = false;    // not saved
    int32_t sound_handle_ = 0;  // not saved: a loaded beam is silent
    bool killed_ = false;       // not saved
};

using TSpace_Object_Weapon_Beam = TBeam;
