#pragma once
#include "ships/SpaceObject_Weapon_Torpedo.h"

// A bolt in flight (`TBolt`): aimed once, at launch, at the point where its target will be when the
// bolt gets there, then straight along that direction until it hits something or has flown its
// range; losing its target does not stop it.
class TBolt : public TTorpedo {
public:
    explicit TBolt(const TProjectile_Services& services) : TTorpedo(services) {}

    uint8_t Get_Kind() const override { return kKind_Bolt; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Bolt; }
    bool Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    // The direction times the time-scaled speed.
    TVector Get_Velocity() const override;
    // Stores the shooter, target and component and aims, only when both the shooter and the target
    // exist (otherwise it ends at its first step). Always true.
    bool Launch(uint16_t shooter_id, uint16_t target_id, uint16_t component) override;

    const TVector& Direction() const { return direction_; }

protected:
    TWeapon_Type Weapon_Type() const override { return TWeapon_Type::Bolt; }
    bool Ends_Without_Target() const override { return false; }
    bool Needs_Speed() const override { return true; }
    void Move(TVector& position, const TSpace_Object* target) override;
    // A rectangle along the direction.
    void Draw_Frame(TWDirectX& device, const TBitmap_Effect& effect) override;

private:
    TVector direction_{};  // unit length, or zero when the bolt could not aim
};

using TSpace_Object_Weapon_Bolt = TBolt;
