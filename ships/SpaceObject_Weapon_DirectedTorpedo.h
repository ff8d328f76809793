#pragma once
#include "ships/SpaceObject_Weapon_Torpedo.h"

// A directed torpedo in flight (`TDirected_Torpedo`): turns toward its target by at most its turn
// rate per step and flies along its heading in the game plane, so a nimble ship can outturn it. It
// starts on its shooter's heading; otherwise it ends and hits as a torpedo does.
class TDirected_Torpedo : public TTorpedo {
public:
    explicit TDirected_Torpedo(const TProjectile_Services& services) : TTorpedo(services) {}

    uint8_t Get_Kind() const override { return kKind_Directed_Torpedo; }
    bool Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    // Along the heading at the time-scaled speed (what it really flies); zero once the target is gone.
    TVector Get_Velocity() const override;
    // Stores the shooter, target and component and takes the shooter's heading, only when both the
    // shooter and the target exist (otherwise it ends at its first step). Always true.
    bool Launch(uint16_t shooter_id, uint16_t target_id, uint16_t component) override;

    double Heading() const { return heading_; }
    void Set_Heading(double heading) { heading_ = heading; }

protected:
    TWeapon_Type Weapon_Type() const override { return TWeapon_Type::Directed_Torpedo; }
    bool Needs_Speed() const override { return true; }
    void Move(TVector& position, const TSpace_Object* target) override;
    // A rectangle along the heading, only while the shooter exists.
    void Draw_Frame(TWDirectX& device, const TBitmap_Effect& effect) override;

private:
    double heading_ = 0;  // radians; forward is (-sin, cos, 0)
};

using TSpace_Object_Weapon_DirectedTorpedo = TDirected_Torpedo;
