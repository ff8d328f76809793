/*
 * Answers the ship rules from the lent campaign: alliance lookups and offsets are forwarded, with
 * the object type passed as its integer value, and the weapon scale is read from the campaign's
 * settings.
 */
#include "campaign/Campaign_Rules.h"

#include "campaign/Campaign.h"

bool TCampaign_Rules::Races_Allied(uint16_t row_race, uint16_t column_race) const {
    return campaign_.Are_Allied(row_race, column_race);
}

double TCampaign_Rules::Weapon_Scaling_Factor() const {
    return campaign_.settings.weapon_scale;
}

int32_t TCampaign_Rules::Attack_Offset(TSpace_Object_Type type) const {
    return campaign_.Attack_Offset(static_cast<int32_t>(type));
}

int32_t TCampaign_Rules::Defense_Offset(TSpace_Object_Type type) const {
    return campaign_.Defense_Offset(static_cast<int32_t>(type));
}
