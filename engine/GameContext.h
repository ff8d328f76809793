#pragma once
#include "sound/Sound_Service.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TWDirectX;
class TGame_Options;
class TSpace_Object_List;
class TSpace_Object_Factory;
class TShip_Component_List;
class TComp_Class_List;
class TTexture_List;
class TClass_XFile_List;
class TGame_Ship_Services;
class TCampaign_Content;
struct DebugSwitches;
struct TSave_Version;

// The process-wide game objects, in the order they are created. The last three are not created
// with the others (their owners load them with a campaign) but are freed with them.
enum class TGame_Global : uint8_t {
    Game_Options,
    Texture_List,
    Display_Object,
    Space_Object_List,
    Ship_Component_List,
    Captain,
    Campaign,
    Store_Info,
    Ship_Purchase_Info,
    Enemy_Class_List,
    Comp_Class_List,
    XFile_Class_List,
    Bitmap_Effect_Classes,
    Starting_Player_Ship_Classes,
    Comp_Config_Classes,
    Count
};
constexpr size_t kGame_Global_Count = static_cast<size_t>(TGame_Global::Count);
// How many of the globals "Load Global Structs" creates (the first twelve).
constexpr size_t kCreated_Global_Count = 12;

// The name of a global as the start-up journal and the log show it ("Space Object List").
const char* Game_Global_Name(TGame_Global global);
// The order in which the globals are created, and the order in which they are freed.
const std::array<TGame_Global, kCreated_Global_Count>& Game_Global_Creation_Order();
const std::array<TGame_Global, kGame_Global_Count>& Game_Global_Destruction_Order();

// A global held by the context. Each owner wraps its manager in one (Hold), so the context can
// free them all in order without knowing their classes.
class TGame_Global_Object {
public:
    virtual ~TGame_Global_Object() = default;
};

template <class T> class THeld_Global final : public TGame_Global_Object {
public:
    using TDeleter = std::function<void(T*)>;
    // Owns object (deleted with it).
    explicit THeld_Global(std::unique_ptr<T> object) : object_(object.release(), [](T* p) { delete p; }) {}
    // Holds object with a custom release (a process-wide registry that is emptied, not deleted).
    THeld_Global(T* object, TDeleter release) : object_(object, std::move(release)) {}
    T* Get() const { return object_.get(); }

private:
    std::unique_ptr<T, TDeleter> object_;
};

template <class T> std::unique_ptr<TGame_Global_Object> Hold(std::unique_ptr<T> object) {
    return std::make_unique<THeld_Global<T>>(std::move(object));
}

class TGame_Context;
// What a factory is given: the context being filled (globals made earlier are in it) and the
// device the graphics globals draw through (nullptr in tests without one).
struct TGlobal_Build {
    TGame_Context& context;
    TWDirectX* device;
};
// Makes one global; nullptr leaves the slot empty.
using TGame_Global_Factory = std::function<std::unique_ptr<TGame_Global_Object>(const TGlobal_Build&)>;
using TGame_Global_Factories = std::array<TGame_Global_Factory, kGame_Global_Count>;

// The factories of the globals that exist so far: the game options, the texture list, the space
// object list (with the space object factory), and the ship component registry, the component
// class list and the model class list (the context's campaign content holds these three; their
// slots empty them when freed). The others stay empty until their units add a factory here.
TGame_Global_Factories Default_Game_Global_Factories();

// Everything one game keeps: the globals in their slots, the campaign's content, the sound
// service, the player ship id and the debug switches. The game makes one; tests make their own,
// and two contexts in one process share nothing. Creating and freeing follow the documented orders, and each step is written to a
// journal the tests read. Freeing is idempotent, and the sound service outlives the globals (after
// its shutdown every sound call does nothing), so no destructor can reach a freed manager.
class TGame_Context {
public:
    explicit TGame_Context(TGame_Global_Factories factories = Default_Game_Global_Factories());
    ~TGame_Context();
    TGame_Context(const TGame_Context&) = delete;
    TGame_Context& operator=(const TGame_Context&) = delete;

    // "Load Global Structs": creates the first twelve globals in order, then starts the sound
    // system. Runs once per process: a second call (a device restart) does nothing and returns
    // false.
    bool Create_Globals(TWDirectX* device);
    bool Globals_Created() const { return created_; }
    // Frees every global in the destruction order, then shuts the sound system down. Idempotent:
    // a second call does nothing. The context cannot create its globals again afterwards.
    void Destroy_Globals();
    bool Globals_Destroyed() const { return destroyed_; }

    // The global in a slot, or nullptr when the slot is empty or holds another class.
    template <class T> T* Get(TGame_Global global) const {
        auto* held = dynamic_cast<THeld_Global<T>*>(slots_[static_cast<size_t>(global)].get());
        return held != nullptr ? held->Get() : nullptr;
    }
    bool Has(TGame_Global global) const { return slots_[static_cast<size_t>(global)] != nullptr; }
    // Puts a global into its slot (the classes loaded with a campaign), freeing what was there.
    // Refused (false) once the globals were freed.
    bool Install(TGame_Global global, std::unique_ptr<TGame_Global_Object> object);

    TGame_Options* Game_Options() const;
    TSpace_Object_List* Space_Objects() const;
    TShip_Component_List* Ship_Component_List() const;
    TComp_Class_List* Comp_Class_List() const;
    TTexture_List* Texture_List() const;
    TClass_XFile_List* XFile_Class_List() const;

    // Everything loaded from the campaign folder; valid (and empty until loaded) for the context's
    // whole life. The ship services and the object factory lend its registry and AI script.
    TCampaign_Content& Content() { return *content_; }
    const TCampaign_Content& Content() const { return *content_; }

    // The sound service: valid for the context's whole life, silent after shutdown.
    TSound_Service& Sound() { return sound_; }
    // The sound system started after the globals (a recording one unless set before Create_Globals).
    void Set_Sound_Backend(std::unique_ptr<ISound> backend);

    // The player ship's id in the space object list; 0 when there is none.
    uint16_t Player_Ship_Id() const { return player_ship_id_; }
    void Set_Player_Ship_Id(uint16_t id) { player_ship_id_ = id; }
    // The debug switches of the console, lent to the space object list.
    DebugSwitches& Debug_Switches() { return *debug_switches_; }
    // The factory that loading a map creates objects with; each unit of concrete space objects
    // registers its kinds here. Ships and projectiles are registered from the start, lent the
    // context's ship services and reading the version Loaded_Save_Version holds.
    TSpace_Object_Factory& Object_Factory() { return *object_factory_; }
    // The services every ship and projectile of the game is lent (launcher, effect lookups, ...).
    TGame_Ship_Services& Ship_Services() { return *ship_services_; }
    // The version of the map file being read; whoever loads a map sets it first.
    TSave_Version& Loaded_Save_Version() { return *loaded_version_; }

    // What was created and freed, in order: "create Game Options", "free Store Info",
    // "start Sound", "shut down Sound"; empty slots show as "create Captain (none)". Others may
    // add their own steps ("free Game Screen").
    const std::vector<std::string>& Journal() const { return journal_; }
    void Note(const std::string& step) { journal_.push_back(step); }

private:
    TGame_Global_Factories factories_;
    std::array<std::unique_ptr<TGame_Global_Object>, kGame_Global_Count> slots_;
    TSound_Service sound_;
    std::unique_ptr<ISound> pending_backend_;
    std::unique_ptr<DebugSwitches> debug_switches_;
    // Declared before the services and the factory, which lend its parts: freed after them.
    std::unique_ptr<TCampaign_Content> content_;
    std::unique_ptr<TSave_Version> loaded_version_;
    std::unique_ptr<TGame_Ship_Services> ship_services_;
    std::unique_ptr<TSpace_Object_Factory> object_factory_;
    uint16_t player_ship_id_ = 0;
    bool created_ = false;
    bool destroyed_ = false;
    std::vector<std::string> journal_;
};
