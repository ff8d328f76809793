#pragma once
#include "ships/ShipServices.h"

class TCampaign;

// The campaign's rules as ships see them, read from a live campaign: the race alliance table, the
// weapon scaling factor and the targeting offsets. The campaign is lent and must outlive this.
class TCampaign_Rules final : public ICampaign_Rules {
public:
    explicit TCampaign_Rules(const TCampaign& campaign) : campaign_(campaign) {}

    bool Races_Allied(uint16_t row_race, uint16_t column_race) const override;
    double Weapon_Scaling_Factor() const override;
    int32_t Attack_Offset(TSpace_Object_Type type) const override;
    int32_t Defense_Offset(TSpace_Object_Type type) const override;

private:
    const TCampaign& campaign_;
};
