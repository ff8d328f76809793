#pragma once
#include "ships/Projectile_Services.h"
#include "ships/ShipServices.h"

#include <cstdint>

class TSpace_Object_Factory;

// Turns a ship's shots and laid mines into projectile objects in the ship's object list, and keeps
// the services every projectile uses (lent to those it makes and to those the factory loads).
// Projectiles look their shooter and target up in their list, so each is added before it is
// launched; nothing runs in between, so no step sees a half-launched projectile. Parts not set are
// the null ones; whatever is set must outlive the projectiles.
class TProjectile_Launcher final : public IProjectile_Launcher {
public:
    TProjectile_Launcher();

    // Creates the projectile of the shot's weapon type at the muzzle, aims it at the shot's target
    // and plays its launch sound. Its object id, or 0 when none was made: the shooter is in no
    // list, the component is not in the registry, the weapon type is not a fired one (a mine is laid,
    // not fired), a beam's target does not exist, or every id is taken.
    uint16_t Launch(TShip& shooter, const TProjectile_Launch& shot) override;
    // Lays a mine of the registry instance at the layer's position, posed and lit as the preset model
    // its component names. Its id, or 0 when none was made (no list, no such instance, no free id).
    // On success the mine owns the instance: it leaves the registry when the mine explodes.
    uint16_t Lay_Mine(TShip& layer, uint16_t component_index) override;

    const TProjectile_Services& Services() const { return services_; }
    // Each null argument restores the null part (no registry: the launcher finds no component).
    void Set_Bitmap_Effects(const TBitmap_Effect_List* effects);
    void Set_Registry(TShip_Component_List* registry);
    void Set_Space_Effects(ISpace_Effects* effects);
    void Set_Sound(ISound* sound);
    void Set_Preset_Models(const IPreset_Models* presets);
    // The version of the save that loaded beams read (this program's own when null); it must
    // outlive its use.
    void Set_Read_Version(const TSave_Version* version) { services_.read_version = version; }

private:
    TProjectile_Services services_;
};

// Registers the torpedo, directed torpedo, beam, bolt and mine (kinds 5, 6, 9, 10, 17) with a
// factory; each object it creates is lent the services, which must outlive the factory's objects.
void Register_Projectile_Kinds(TSpace_Object_Factory& factory, const TProjectile_Services& services);

// The ship's view of the bitmap effect classes (engine glows, lights, flashes) over a table; the
// message box goes to another service. Both are lent and must outlive it.
class TTable_Ship_Effects final : public IShip_Effects {
public:
    explicit TTable_Ship_Effects(const TBitmap_Effect_List* table = nullptr,
                                 IShip_Effects* messages = nullptr);
    uint16_t Find_Bitmap_Effect(TBitmap_Effect_Type type, std::string_view specific_type,
                                std::string_view effect_name) const override;
    void Show_Message(std::string_view caption, std::string_view text) override;
    // The table looked in from now on (none: every lookup gives 0), and where messages go.
    void Set_Table(const TBitmap_Effect_List* table) { table_ = table; }
    void Set_Messages(IShip_Effects* messages);

private:
    const TBitmap_Effect_List* table_;
    IShip_Effects* messages_;
};
