/*
 * Builds, holds and frees a game's global objects in fixed orders, through one factory per slot.
 * Each global sits in a slot indexed by its enum value, wrapped so it can be freed without knowing
 * its class; Get recovers it by class. Create_Globals fills the first twelve slots in the creation
 * order and then starts sound. Destroy_Globals empties every slot in the destruction order and
 * then shuts sound down. Both calls write to the journal, and neither can run again once the
 * globals are freed. The constructor links the campaign content, the ship services, the save
 * version and the object factory before any global exists.
 */
#include "engine/GameContext.h"

#include "campaign/Campaign_Content.h"
#include "engine/Game_Ship_Services.h"
#include "foundation/GameOptions.h"
#include "foundation/Io.h"
#include "ships/Class_Comp.h"
#include "ships/Component.h"
#include "ships/Projectile_Launcher.h"
#include "ships/SpaceObject_Ship.h"
#include "sound/Recording_Sound.h"
#include "space/Class_XFiles.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"
#include "space/TextureList.h"

namespace {

// Indexed by the enum's value, so these names must stay in the enum's order and its count.
constexpr std::array<const char*, kGame_Global_Count> kNames = {
    "Game Options",
    "Texture List",
    "Display Object",
    "Space Object List",
    "Ship Component List",
    "Captain",
    "Campaign",
    "Store Info",
    "Ship Purchase Info",
    "Enemy Class List",
    "Component Class List",
    "Model Class List",
    "Bitmap Effect Classes",
    "Starting Player Ship Classes",
    "Component Configuration Classes",
};

// The first twelve enum values. The last three slots are left to Install.
constexpr std::array<TGame_Global, kCreated_Global_Count> kCreation = {
    TGame_Global::Game_Options,      TGame_Global::Texture_List,        TGame_Global::Display_Object,
    TGame_Global::Space_Object_List, TGame_Global::Ship_Component_List, TGame_Global::Captain,
    TGame_Global::Campaign,          TGame_Global::Store_Info,          TGame_Global::Ship_Purchase_Info,
    TGame_Global::Enemy_Class_List,  TGame_Global::Comp_Class_List,     TGame_Global::XFile_Class_List,
};

// The campaign goes before the space objects, the component registry before the texture list, and
// the classes that objects and components were made from go last.
constexpr std::array<TGame_Global, kGame_Global_Count> kDestruction = {
    TGame_Global::Store_Info,
    TGame_Global::Ship_Purchase_Info,
    TGame_Global::Campaign,
    TGame_Global::Captain,
    TGame_Global::Bitmap_Effect_Classes,
    TGame_Global::Space_Object_List,
    TGame_Global::Ship_Component_List,
    TGame_Global::Texture_List,
    TGame_Global::Game_Options,
    TGame_Global::Display_Object,
    TGame_Global::Enemy_Class_List,
    TGame_Global::Comp_Class_List,
    TGame_Global::XFile_Class_List,
    TGame_Global::Starting_Player_Ship_Classes,
    TGame_Global::Comp_Config_Classes,
};

}  // namespace

// Any value at or past Count, Count included, gives "?" instead of reading past the table.
const char* Game_Global_Name(TGame_Global global) {
    const size_t i = static_cast<size_t>(global);
    return i < kNames.size() ? kNames[i] : "?";
}

const std::array<TGame_Global, kCreated_Global_Count>& Game_Global_Creation_Order() {
    return kCreation;
}

const std::array<TGame_Global, kGame_Global_Count>& Game_Global_Destruction_Order() {
    return kDestruction;
}

// Slots with no factory stay empty function objects. Create_Globals then leaves those globals null
// and journals them as "(none)".
TGame_Global_Factories Default_Game_Global_Factories() {
    TGame_Global_Factories f;
    f[size_t(TGame_Global::Game_Options)] = [](const TGlobal_Build&) {
        return Hold(std::make_unique<TGame_Options>());
    };
    f[size_t(TGame_Global::Texture_List)] = [](const TGlobal_Build& build) {
        return Hold(std::make_unique<TTexture_List>(build.device));
    };
    // The model classes live in the campaign content, not here. The slot only empties them on
    // creation and on freeing, and never deletes them.
    f[size_t(TGame_Global::XFile_Class_List)] =
        [](const TGlobal_Build& build) -> std::unique_ptr<TGame_Global_Object> {
        TClass_XFile_List& models = build.context.Content().Model_Classes();
        models.Clear();
        return std::make_unique<THeld_Global<TClass_XFile_List>>(&models,
                                                                 [](TClass_XFile_List* list) { list->Clear(); });
    };
    f[size_t(TGame_Global::Space_Object_List)] = [](const TGlobal_Build& build) {
        auto list = std::make_unique<TSpace_Object_List>();
        list->Set_Factory(&build.context.Object_Factory());
        list->Set_Debug_Switches(&build.context.Debug_Switches());
        list->Set_Device(build.device);
        // Game options come first in the creation order, so they already exist here whenever their
        // factory made them. Otherwise the list keeps its own rate.
        if (const TGame_Options* options = build.context.Game_Options()) {
            list->Set_Time_Rate(options->time_rate);
        }
        return Hold(std::move(list));
    };
    // The component registry and the class list belong to the context's campaign content, which the
    // ship services lend; the context starts them empty and empties them when it frees them.
    f[size_t(TGame_Global::Ship_Component_List)] =
        [](const TGlobal_Build& build) -> std::unique_ptr<TGame_Global_Object> {
        TShip_Component_List& registry = build.context.Content().Components();
        registry.Clear_Components();
        return std::make_unique<THeld_Global<TShip_Component_List>>(
            &registry, [](TShip_Component_List* list) { list->Clear_Components(); });
    };
    f[size_t(TGame_Global::Comp_Class_List)] =
        [](const TGlobal_Build& build) -> std::unique_ptr<TGame_Global_Object> {
        TComp_Class_List& classes = build.context.Content().Comp_Classes();
        classes.Clear();
        return std::make_unique<THeld_Global<TComp_Class_List>>(
            &classes, [](TComp_Class_List* list) { list->Clear(); });
    };
    return f;
}

// The services are built from the content, so the content must already exist. The member order in
// the header makes sure of that.
TGame_Context::TGame_Context(TGame_Global_Factories factories)
    : factories_(std::move(factories)), debug_switches_(std::make_unique<DebugSwitches>()),
      content_(std::make_unique<TCampaign_Content>()),
      loaded_version_(std::make_unique<TSave_Version>(TSave_Version::Current())),
      ship_services_(std::make_unique<TGame_Ship_Services>(*content_)),
      object_factory_(std::make_unique<TSpace_Object_Factory>()) {
    // The ship kind and the launcher get a pointer to the loaded version, not a copy. A later
    // change through Loaded_Save_Version is therefore seen when the next map is read.
    Register_Ship_Kind(*object_factory_, ship_services_->Services(), loaded_version_.get(), content_->Components());
    ship_services_->Launcher().Set_Read_Version(loaded_version_.get());
    Register_Projectile_Kinds(*object_factory_, ship_services_->Projectile_Services());
}

TGame_Context::~TGame_Context() {
    Destroy_Globals();
}

bool TGame_Context::Create_Globals(TWDirectX* device) {
    // Refused after Destroy_Globals as well, so globals freed once never come back.
    if (created_ || destroyed_) {
        return false;
    }
    // Set before the loop, so a factory that calls Create_Globals again through its context gets
    // false.
    created_ = true;
    const TGlobal_Build build{*this, device};
    for (TGame_Global global : kCreation) {
        const size_t i = static_cast<size_t>(global);
        std::unique_ptr<TGame_Global_Object> object;
        if (factories_[i]) {
            object = factories_[i](build);
        }
        // The journal line is written even for an empty slot, as "create Captain (none)". Tests
        // therefore see all twelve steps.
        journal_.push_back(std::string("create ") + kNames[i] + (object ? "" : " (none)"));
        slots_[i] = std::move(object);
    }
    // A backend passed to Set_Sound_Backend before this call is used once. Without one, a
    // recording backend stands in.
    sound_.Start(pending_backend_ ? std::move(pending_backend_) : std::make_unique<TRecording_Sound>());
    journal_.push_back("start Sound");
    return true;
}

void TGame_Context::Destroy_Globals() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    // This covers all fifteen slots, including those filled later by Install.
    for (TGame_Global global : kDestruction) {
        const size_t i = static_cast<size_t>(global);
        if (slots_[i] == nullptr) {
            continue;
        }
        // Taken out of its slot before it is freed, so its destructor finds the slot empty.
        std::unique_ptr<TGame_Global_Object> object = std::move(slots_[i]);
        object.reset();
        journal_.push_back(std::string("free ") + kNames[i]);
    }
    // Sound stops only after every global is gone, so a global's destructor can still call the
    // service.
    if (sound_.Running()) {
        sound_.Shutdown();
        journal_.push_back("shut down Sound");
    }
    // Without a space object list, a leftover id would name a ship that no longer exists.
    player_ship_id_ = 0;
}

bool TGame_Context::Install(TGame_Global global, std::unique_ptr<TGame_Global_Object> object) {
    if (destroyed_ || global == TGame_Global::Count) {
        return false;
    }
    // The old object is freed while its slot is already empty, and only then is the new one put
    // in.
    std::unique_ptr<TGame_Global_Object> old = std::move(slots_[static_cast<size_t>(global)]);
    old.reset();
    slots_[static_cast<size_t>(global)] = std::move(object);
    return true;
}

// These accessors give nullptr when the slot is empty or holds a wrapper of another class.
TGame_Options* TGame_Context::Game_Options() const {
    return Get<TGame_Options>(TGame_Global::Game_Options);
}

TSpace_Object_List* TGame_Context::Space_Objects() const {
    return Get<TSpace_Object_List>(TGame_Global::Space_Object_List);
}

TShip_Component_List* TGame_Context::Ship_Component_List() const {
    return Get<TShip_Component_List>(TGame_Global::Ship_Component_List);
}

TTexture_List* TGame_Context::Texture_List() const {
    return Get<TTexture_List>(TGame_Global::Texture_List);
}

TClass_XFile_List* TGame_Context::XFile_Class_List() const {
    return Get<TClass_XFile_List>(TGame_Global::XFile_Class_List);
}

TComp_Class_List* TGame_Context::Comp_Class_List() const {
    return Get<TComp_Class_List>(TGame_Global::Comp_Class_List);
}

void TGame_Context::Set_Sound_Backend(std::unique_ptr<ISound> backend) {
    // Once the globals exist, the new backend starts at once. After destruction it is dropped when
    // the call returns. Before creation, it replaces any backend stored earlier.
    if (created_ && !destroyed_) {
        sound_.Start(std::move(backend));
    } else if (!created_) {
        pending_backend_ = std::move(backend);
    }
}
