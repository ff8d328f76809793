/*
 * Provides the shared do-nothing services. Each null part is a function-local static, created on
 * first use, and every call hands out the same instances. Null_Ship_Services keeps one fixed copy,
 * while Ship_Services_With_Nulls returns a fresh struct for callers to change.
 */
#include "ships/ShipServices.h"

TShip_Services Ship_Services_With_Nulls() {
    // Stateless, so one shared instance of each serves every ship and every test.
    static NullCaptain captain;
    static NullCargoSpawner cargo;
    static NullShipFlight flight;
    static NullShipDamage damage;
    static NullShipWeapons weapons;
    static NullShipPilot pilot;
    static NullShipSpeech speech;
    static NullShipEvents events;
    static TNull_Sound sound;
    static NullShipEffects effects;
    static NullShipDisplay display;
    // The four members not listed keep their default initializers, which point at the Null_
    // singletons below.
    return TShip_Services{&captain, &cargo,  &flight, &damage,  &weapons, &pilot,
                          &speech,  &events, &sound,  &effects, &display};
}

ISpace_Effects& Null_Space_Effects() {
    static NullSpaceEffects effects;
    return effects;
}

ICampaign_Rules& Null_Campaign_Rules() {
    static NullCampaignRules rules;
    return rules;
}

IFighter_Spawner& Null_Fighter_Spawner() {
    static NullFighterSpawner spawner;
    return spawner;
}

IProjectile_Launcher& Null_Projectile_Launcher() {
    static NullProjectileLauncher launcher;
    return launcher;
}

const TShip_Services& Null_Ship_Services() {
    static const TShip_Services services = Ship_Services_With_Nulls();
    return services;
}
