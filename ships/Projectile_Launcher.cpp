/*
 * Turns a ship's shot or mine-laying request into a new projectile object in the shooter's own
 * object list, using the launcher's services bundle, where every setter keeps each part non-null
 * except the registry. Launch finds the firing component through the registry. A shared template
 * then builds, positions and adds the object before calling its Launch, so the projectile already
 * has an id and is findable when it aims. Beams take their own path because they first need their
 * target to exist and then get their muzzle after launch. Lay_Mine poses and lights a mine from
 * the preset model its component names, Register_Projectile_Kinds lets the factory build the same
 * kinds when loading, and TTable_Ship_Effects sends effect lookups to a table and messages to
 * another service.
 */
#include "ships/Projectile_Launcher.h"

#include "ships/SpaceObject_Mine.h"
#include "ships/SpaceObject_Ship.h"
#include "ships/SpaceObject_Weapon_Beam.h"
#include "ships/SpaceObject_Weapon_Bolt.h"
#include "ships/SpaceObject_Weapon_DirectedTorpedo.h"
#include "ships/SpaceObject_Weapon_Torpedo.h"
#include "space/Class_XFiles.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"

#include <memory>

// Starts from the null services: with no registry every component lookup fails, so Launch and
// Lay_Mine give 0 until Set_Registry is called.
TProjectile_Launcher::TProjectile_Launcher() : services_(Null_Projectile_Services()) {}

void TProjectile_Launcher::Set_Bitmap_Effects(const TBitmap_Effect_List* effects) {
    // A null table falls back to the shared empty one, because Weapon_Effect and Play_Launch_Sound
    // use services.effects without a null check.
    services_.effects = effects != nullptr ? effects : Null_Projectile_Services().effects;
}

void TProjectile_Launcher::Set_Registry(TShip_Component_List* registry) {
    // Unlike the other setters, null is stored as is; projectile::Component then returns nullptr
    // for every index.
    services_.registry = registry;
}

void TProjectile_Launcher::Set_Space_Effects(ISpace_Effects* effects) {
    // The same shared null instance that Null_Projectile_Services puts in its bundle.
    services_.space_effects = effects != nullptr ? effects : &Null_Space_Effects();
}

void TProjectile_Launcher::Set_Sound(ISound* sound) {
    services_.sound = sound != nullptr ? sound : Null_Projectile_Services().sound;
}

void TProjectile_Launcher::Set_Preset_Models(const IPreset_Models* presets) {
    services_.presets = presets != nullptr ? presets : Null_Projectile_Services().presets;
}

namespace {

// Adds the object to the list and hands back the pointer that stays valid while it is there.
template <class T> T* Add_To(TSpace_Object_List& list, std::unique_ptr<T> object) {
    // The pointer must be taken before the move, which leaves object empty.
    T* raw = object.get();
    // A 0 from Add means the list gave the object no id, so no pointer is handed out and callers
    // report 0.
    return list.Add(std::move(object)) != 0 ? raw : nullptr;
}

template <class T>
uint16_t Fire(TSpace_Object_List& list, TShip& shooter, const TProjectile_Launch& shot,
              const TShip_Component& component, const TProjectile_Services& services) {
    // Every projectile is built with the launcher's services, so they must stay alive as long as
    // it does.
    auto object = std::make_unique<T>(services);
    object->Set_Position(shot.muzzle.x, shot.muzzle.y, shot.muzzle.z);
    object->Set_Device(shooter.Device());
    object->Set_Display_Effect(component.display_effect);
    // Adding first gives the projectile its id and puts it in the list where its Launch looks up
    // shooter and target.
    T* added = Add_To(list, std::move(object));
    if (added == nullptr) {
        return 0;
    }
    // Shooter and target are passed as ids, not pointers, so the projectile resolves them through
    // its list.
    added->Launch(shooter.Get_Id(), shot.target_id, shot.component_index);
    return added->Get_Id();
}

}  // namespace

uint16_t TProjectile_Launcher::Launch(TShip& shooter, const TProjectile_Launch& shot) {
    TSpace_Object_List* list = shooter.List();
    // A component index of 0, or one that has left the registry, gives nullptr and so no
    // projectile.
    const TShip_Component* component = projectile::Component(services_, shot.component_index);
    if (list == nullptr || component == nullptr) {
        return 0;
    }
    // Mines and any other weapon type reach the default case and give 0; mines go through
    // Lay_Mine.
    switch (shot.weapon_type) {
    case TWeapon_Type::Torpedo:
        return Fire<TTorpedo>(*list, shooter, shot, *component, services_);
    case TWeapon_Type::Directed_Torpedo:
        return Fire<TDirected_Torpedo>(*list, shooter, shot, *component, services_);
    case TWeapon_Type::Bolt:
        return Fire<TBolt>(*list, shooter, shot, *component, services_);
    case TWeapon_Type::Beam: {
        // Only beams require the target to exist now; torpedoes and bolts are created even when
        // target_id names no object.
        if (list->Find(shot.target_id) == nullptr) {
            return 0;
        }
        auto beam = std::make_unique<TBeam>(services_);
        beam->Set_Position(shot.muzzle.x, shot.muzzle.y, shot.muzzle.z);
        beam->Set_Device(shooter.Device());
        beam->Set_Display_Effect(component->display_effect);
        TBeam* added = Add_To(*list, std::move(beam));
        if (added == nullptr) {
            return 0;
        }
        // Beams alone receive the shot's beam_hit, and after launch its local muzzle and firing
        // point.
        added->Launch(shooter.Get_Id(), shot.target_id, shot.beam_hit, shot.component_index);
        added->Set_Muzzle(shot.local_muzzle, shot.firing_point);
        return added->Get_Id();
    }
    default:
        return 0;
    }
}

// A mine takes the layer's own position rather than a muzzle and has no target.
uint16_t TProjectile_Launcher::Lay_Mine(TShip& layer, uint16_t component_index) {
    TSpace_Object_List* list = layer.List();
    const TShip_Component* component = projectile::Component(services_, component_index);
    if (list == nullptr || component == nullptr) {
        return 0;
    }
    auto mine = std::make_unique<TMine>(services_);
    mine->Set_Displayed_Name(component->name);
    // When the preset has no model class, the mine keeps its default pose and gets no lights.
    const TPreset_Model preset = services_.presets->Find_Preset(component->model_file);
    if (const TClass_XFile* c = preset.model_class) {
        mine->Set_Starting_Pose(c->start_rotate_x, c->start_rotate_y, c->start_rotate_z, c->start_scale_x,
                                c->start_scale_y, c->start_scale_z);
        for (const TClass_Light_Point& light : c->lights) {
            mine->Add_Light(light.x, light.y, light.z);
        }
    }
    const TVector& at = layer.Position();
    mine->Set_Position(at.x, at.y, at.z);
    // Ties the mine to its registry component and to the layer's id before it is added.
    mine->Setup_Mine(component_index, layer.Get_Id());
    mine->Set_Device(layer.Device());
    TMine* added = Add_To(*list, std::move(mine));
    return added != nullptr ? added->Get_Id() : 0;
}

// Each lambda holds a reference to services, so passing a temporary here would leave every later
// creation reading a destroyed object.
void Register_Projectile_Kinds(TSpace_Object_Factory& factory, const TProjectile_Services& services) {
    factory.Register(kKind_Torpedo, [&services]() { return std::make_unique<TTorpedo>(services); });
    factory.Register(kKind_Directed_Torpedo,
                     [&services]() { return std::make_unique<TDirected_Torpedo>(services); });
    factory.Register(kKind_Beam, [&services]() { return std::make_unique<TBeam>(services); });
    factory.Register(kKind_Bolt, [&services]() { return std::make_unique<TBolt>(services); });
    factory.Register(kKind_Mine, [&services]() { return std::make_unique<TMine>(services); });
}

// --- The ship's view of the effect table ---

TTable_Ship_Effects::TTable_Ship_Effects(const TBitmap_Effect_List* table, IShip_Effects* messages)
    : table_(table), messages_(messages != nullptr ? messages : Ship_Services_With_Nulls().effects) {}

uint16_t TTable_Ship_Effects::Find_Bitmap_Effect(TBitmap_Effect_Type type, std::string_view specific_type,
                                                 std::string_view effect_name) const {
    // Without a table every lookup gives 0, the same id that means no effect.
    return table_ != nullptr ? table_->Find_Bitmap_Effect(type, specific_type, effect_name) : 0;
}

void TTable_Ship_Effects::Show_Message(std::string_view caption, std::string_view text) {
    // messages_ is never null: the constructor and Set_Messages both put the null ship effects in
    // place of null.
    messages_->Show_Message(caption, text);
}

void TTable_Ship_Effects::Set_Messages(IShip_Effects* messages) {
    messages_ = messages != nullptr ? messages : Ship_Services_With_Nulls().effects;
}
