/*
 * Supplies the null services bundle and the shared rules projectiles follow: which object kinds a
 * stored target id may still name, how a firing component is found, which weapon effect and launch
 * sound apply, and a checked read of reals from a save. All are free functions with no state of
 * their own; each reads only the services it is given.
 */
#include "ships/Projectile_Services.h"

#include <cmath>

// The static locals are built on the first call and live until exit, so every returned copy points
// at valid objects.
TProjectile_Services Null_Projectile_Services() {
    // Stateless or empty, so one shared instance of each serves every caller.
    static const TBitmap_Effect_List no_effects;
    static TNull_Sound sound;
    static const NullPresetModels presets;
    // Fields in order: effects, registry (none), space effects, sound, presets; read_version keeps
    // its nullptr default.
    return TProjectile_Services{&no_effects, nullptr, &Null_Space_Effects(), &sound, &presets};
}

namespace projectile {

bool Is_Projectile_Kind(uint8_t kind) {
    // Only these three count; a beam or a mine is never a projectile kind.
    return kind == kKind_Torpedo || kind == kKind_Directed_Torpedo || kind == kKind_Bolt;
}

bool Is_Target_Kind(uint8_t kind, bool target_is_projectile) {
    // An id saved as a projectile's is only valid while it still names a torpedo, directed torpedo
    // or bolt.
    if (target_is_projectile) {
        return Is_Projectile_Kind(kind);
    }
    switch (kind) {
    case kKind_Planet:
    case kKind_Asteroid:
    case kKind_Nebulae:
    case kKind_Ship:
    case kKind_Cargo:
    case kKind_Warp_Point:
    case kKind_Star:
    // A mine can be aimed at, though it is not a projectile kind.
    case kKind_Mine:
        return true;
    default:
        return false;
    }
}

const TShip_Component* Component(const TProjectile_Services& services, uint16_t index) {
    // Index 0 never names a component, and it is rejected before the registry is touched.
    return index == 0 || services.registry == nullptr ? nullptr : services.registry->Get_Component(index);
}

uint16_t Weapon_Effect(const TProjectile_Services& services, TWeapon_Type type,
                       std::string_view display_name) {
    // The weapon type's enum name is the specific type, and the component's display effect name
    // picks the class within it.
    return services.effects->Find_Bitmap_Effect(TBitmap_Effect_Type::Weapon, Enum_Name(type), display_name);
}

int32_t Play_Launch_Sound(const TProjectile_Services& services, const TShip_Component* component,
                          uint16_t effect, const TVector& position) {
    // Example: a component with an empty sound file and an effect whose class has a sound plays
    // the effect's sound; with neither, nothing plays and 0 is returned.
    std::string_view sound;
    if (component != nullptr && !component->sound_file.empty()) {
        sound = component->sound_file;
    } else if (const TBitmap_Effect* e = services.effects->Effect(effect)) {
        sound = e->sound_file;
    }
    if (sound.empty()) {
        return 0;
    }
    return services.sound->Play_3D_Sound(sound, position, false);
}

double Read_Real(TSave_Reader& reader, const char* what) {
    const double value = reader.Read_Float();
    // The finite check runs only while the reader is still good, so a read that already failed
    // keeps its own failure.
    if (reader.Ok() && !std::isfinite(value)) {
        reader.Fail(std::string(what) + " is not a finite number");
        return 0.0;
    }
    return value;
}

}  // namespace projectile
