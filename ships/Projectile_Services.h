#pragma once
#include "foundation/Io.h"
#include "ships/Component.h"
#include "ships/ShipServices.h"
#include "space/BitmapEffects.h"
#include "space/PresetModels.h"
#include "space/SpaceEffects.h"
#include "space/SpaceObject.h"

#include <cstdint>
#include <string_view>

// What weapons in flight use besides the object list: the bitmap effect classes they are drawn
// with, the component registry their firing components live in, the space effects (explosions and
// shield flashes), sounds and the campaign's preset models (mines). The launcher keeps one and lends
// it to every projectile it makes and every projectile the factory loads; each part but the
// registry is never null (without a registry no component is found: nothing fires or explodes).
struct TProjectile_Services {
    const TBitmap_Effect_List* effects;
    TShip_Component_List* registry;
    ISpace_Effects* space_effects;
    ISound* sound;
    const IPreset_Models* presets;
    // The version of the save that loaded projectiles read (this program's own unless set).
    const TSave_Version* read_version = nullptr;
};

// An empty effect table, no component registry and null answers for the rest.
TProjectile_Services Null_Projectile_Services();

// The effect names projectiles ask for.
inline constexpr std::string_view kWeapon_Explosion = "Weapon Explosion";
inline constexpr std::string_view kMine_Explosion = "Mine Explosion";
// The red of a projectile's shield flash (3D colour, red in bits 16 to 23).
inline constexpr uint32_t kShield_Flash_Red = 0x00FF0000;

// Shared rules of the projectiles.
namespace projectile {

// True when an object found by a stored target id can still be that target: an id saved as a
// projectile's must name a torpedo, directed torpedo or bolt, and any other target must be
// something weapons are aimed at (a ship, a planet, an asteroid, a star, a warp point, a cargo pod,
// a mine). After a long fight ids are handed out again, and a stale id that now names an
// explosion or a beam counts as gone.
bool Is_Target_Kind(uint8_t kind, bool target_is_projectile);
// Kinds 5, 6 and 10.
bool Is_Projectile_Kind(uint8_t kind);
// The component at index, or nullptr when it has left the registry.
const TShip_Component* Component(const TProjectile_Services& services, uint16_t index);
// The weapon effect: the last "Weapon" class of this weapon type's name (the specific type) and the
// component's display effect name; 0 when there is none.
uint16_t Weapon_Effect(const TProjectile_Services& services, TWeapon_Type type,
                       std::string_view display_name);
// Plays the launch sound at position: the component's sound file, else the effect's. The handle, or
// 0 when nothing plays.
int32_t Play_Launch_Sound(const TProjectile_Services& services, const TShip_Component* component,
                          uint16_t effect, const TVector& position);
// Reads a real that arithmetic depends on; non-finite values fail the reader.
double Read_Real(TSave_Reader& reader, const char* what);

}  // namespace projectile
