#pragma once
#include "ai/AI_Mind.h"
#include "ships/Projectile_Launcher.h"
#include "ships/ShipServices.h"
#include "ships/Ship_Damage_Control.h"
#include "ships/Ship_Flight_Control.h"
#include "ships/Ship_Weapons_Control.h"

#include <memory>

class TBitmap_Effect_List;
class TCampaign_Content;
class IPreset_Models;

// The services the game lends every ship it creates: the real flight, damage, weapons,
// projectiles and computer pilots, and null answers for the parts whose subsystems do not exist yet.
// One instance lives as long as the star system's ships; tests and tools make their own.
class TGame_Ship_Services {
public:
    // The computer pilots fly by the content's AI script and the projectiles find their firing
    // components in its registry; the content must outlive the services.
    explicit TGame_Ship_Services(TCampaign_Content& content);
    ~TGame_Ship_Services();
    TGame_Ship_Services(const TGame_Ship_Services&) = delete;
    TGame_Ship_Services& operator=(const TGame_Ship_Services&) = delete;

    // What a ship is lent; stable for the lifetime of this object.
    const TShip_Services& Services() const { return services_; }
    // What projectiles are lent (by the launcher, and by the object factory to loaded ones).
    const TProjectile_Services& Projectile_Services() const { return launcher_.Services(); }
    TProjectile_Launcher& Launcher() { return launcher_; }

    // The campaign's rules (alliances, offsets, scaling) from now on; null restores the rules of a
    // game without a campaign. The rules must outlive the ships that use them.
    void Set_Campaign_Rules(ICampaign_Rules* rules);
    // The same for the captain and the space effects (ships' and projectiles').
    void Set_Captain(ICaptain* captain);
    void Set_Space_Effects(ISpace_Effects* effects);
    // The same for the sounds of ships and projectiles.
    void Set_Sound(ISound* sound);
    // The campaign's bitmap effect classes, which ships and projectiles look their effects up in.
    void Set_Bitmap_Effects(const TBitmap_Effect_List* effects);
    // The campaign's preset models (mines are drawn with them).
    void Set_Preset_Models(const IPreset_Models* presets);

    // The ships' weapons, targeting, fighters, mines and items.
    TShip_Weapons_Control& Weapons() { return weapons_; }
    // The computer pilot every computer ship flies with; it follows the campaign's AI script.
    TAI_Ship_Pilot& Pilot() { return pilot_; }

private:
    TShip_Flight_Control flight_;
    TShip_Damage_Control damage_;
    TShip_Weapons_Control weapons_;
    TAI_Ship_Pilot pilot_;
    TShip_Services services_;
    TProjectile_Launcher launcher_;
    TTable_Ship_Effects effects_;
};
