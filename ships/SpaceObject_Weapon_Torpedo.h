#pragma once
#include "ships/Projectile_Services.h"
#include "space/SpaceObject.h"

#include <cstdint>
#include <string>

// A torpedo in flight (`TTorpedo`): flies straight at its target's current position in 3D, hits
// what it meets (sparing its own ship for the first 0.4 of its range), and ends in a weapon
// explosion when it hits, runs out of range, loses its target or its firing component, or is shot
// down. It is also the base of the directed torpedo and the bolt, which fly differently. It refers
// to its target, its shooter and its component by id and looks them up at every use.
class TTorpedo : public TSpace_Object {
public:
    // Animation frames advance after this many steps.
    static constexpr int32_t kSteps_Per_Frame = 5;
    // The shooter is spared while the torpedo has flown no more than this share of its range.
    static constexpr double kShooter_Safe_Share = 0.4;

    // A torpedo using the services (the game's launcher's, or a test's); they must outlive it.
    explicit TTorpedo(const TProjectile_Services& services);
    ~TTorpedo() override;

    uint8_t Get_Kind() const override { return kKind_Torpedo; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Torpedo; }
    float Get_Speed() const override { return static_cast<float>(speed_); }
    bool Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    void Update(int32_t elapsed_ms) override;
    void Draw() override;
    bool Draw_Sorted() const override { return true; }
    uint16_t Get_Target_Id() const override { return target_id_; }
    // True, with the torpedo's position, when a sphere at centre with radius a + b reaches its own.
    bool Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point) override;
    // Any hit shoots it down: a weapon explosion and the kill. Ignored once it is killed, so two hits
    // in one update make one explosion.
    void Take_Hit(uint16_t attacker_id, uint8_t damage_type, const TVector& hit_point,
                  double amount) override;
    // Toward the target's current position at the time-scaled speed; zero when the target is gone.
    TVector Get_Velocity() const override;

    // Looks the weapon effect up by the component's display effect name and derives speed, turn
    // rate and radius from it.
    void Set_Display_Effect(const std::string& name);
    // Stores the shooter, the target and the component, notes whether the target is itself a
    // projectile and plays the launch sound. Always true.
    virtual bool Launch(uint16_t shooter_id, uint16_t target_id, uint16_t component);

    uint16_t Effect() const { return effect_; }
    uint16_t Shooter_Id() const { return shooter_id_; }
    uint16_t Component_Index() const { return component_; }
    double Travelled() const { return travelled_; }
    int32_t Frame() const { return frame_; }
    bool Target_Is_Projectile() const { return target_is_projectile_; }
    // The effect's turn rate (radians per step before time scaling).
    double Turn_Rate() const { return turn_rate_; }
    // True once the torpedo has ended (it waits for the purge).
    bool Ended() const { return ended_; }

protected:
    // The weapon type whose name is the effect's specific type.
    virtual TWeapon_Type Weapon_Type() const { return TWeapon_Type::Torpedo; }
    // Whether losing the target ends the flight (not for the bolt).
    virtual bool Ends_Without_Target() const { return true; }
    // Whether a speed of 0 or less ends the flight at once (it would never get anywhere).
    virtual bool Needs_Speed() const { return false; }
    // Moves the position one step toward the target (found, or nullptr when gone).
    virtual void Move(TVector& position, const TSpace_Object* target);
    // Draws the effect's current frame at the position.
    virtual void Draw_Frame(TWDirectX& device, const TBitmap_Effect& effect);
    // Speed, turn rate and radius from the effect; zeros without one.
    void Derive_From_Effect();
    // The target when it still exists as what it was launched at; nullptr otherwise.
    TSpace_Object* Find_Target() const;
    // The weapon explosion at the position and the kill; false when it had already ended.
    bool End_Flight();
    // The record fields the three classes share, read after the base record.
    bool Read_Tail(TSave_Reader& reader);
    void Write_Tail(TSave_Writer& writer) const;

    const TProjectile_Services* services_;
    uint16_t effect_ = 0;
    uint16_t target_id_ = 0;
    uint16_t shooter_id_ = 0;
    double speed_ = 0;
    double turn_rate_ = 0;  // the directed torpedo steers by it; the others only keep it
    int32_t frame_ = 1;
    int32_t frame_counter_ = 0;
    bool target_is_projectile_ = false;
    uint16_t component_ = 0;
    double travelled_ = 0;
    bool ended_ = false;  // not saved: a killed torpedo is not saved with the map

private:
    void Step();
};

// The torpedo by the name of its unit.
using TSpace_Object_Weapon_Torpedo = TTorpedo;
