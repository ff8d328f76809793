#pragma once
#include "ai/AI_Script.h"
#include "campaign/Campaign_Content.h"
#include "engine/Game_Ship_Services.h"
#include "engine/Scene_Ships.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/Component.h"
#include "ships/ShipFitting.h"
#include "space/BitmapEffects.h"
#include "space/Class_XFiles.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TShip;
class TSpace_Object_List;
class TWDirectX;
class TTexture_List;
class TFrm_Main;
class TDC_Main;

// The arena: a star system where computer ships of two hostile races fight, built from the default
// campaign's ship classes, components, models and AI script. For players who want to watch, for the
// benchmarks and for the tests ("orvane --arena N").
// One side of the fight.
struct TArena_Side {
    std::string race;
    uint16_t race_index = 0;  // the side's number, 1 or 2: its race in the arena's alliance rules
    std::vector<const TScene_Ship_Class*> classes;
    std::string ai_within;   // the AI type flown near the enemy
    std::string ai_outside;  // ... and while none is near
};

// What a run ended with: "arena: ships=N alive=A destroyed=D projectiles=P sim_seconds=S
// wall_seconds=W".
struct TArena_Summary {
    int32_t ships = 0;  // the ships placed (not the fighters they launch)
    int32_t alive = 0;
    int32_t destroyed = 0;
    int64_t projectiles = 0;  // every projectile fired
    double sim_seconds = 0;
    double wall_seconds = 0;
    // Losses per side.
    std::array<int32_t, 2> side_losses{};

    std::string Line() const;
};

// The arena's world: content, services and the ships of both sides in a lent object list.
class TArena {
public:
    // The standard system's size, which holds up to 506 ships in their starting blocks.
    static constexpr int32_t kMap_Size = 1600;
    static constexpr int32_t kMax_Ships = 2000;

    // An arena with a campaign content of its own (headless runs, tests, benchmarks).
    TArena();
    // An arena that loads into and fights with the game's campaign content, which must outlive it.
    explicit TArena(TCampaign_Content& content);
    ~TArena();
    TArena(const TArena&) = delete;
    TArena& operator=(const TArena&) = delete;

    // Loads the default campaign (the data folder's "lantern_concord", directly or under
    // "Campaigns") into the arena's content, with the arena's ship classes, and picks the two
    // sides. False with the reason ("file:line: text" for a broken file) when something needed is
    // missing or broken.
    bool Load_Content(const std::filesystem::path& data_folder, std::string& error);
    // The campaign's bitmap effects, as Load_Content read them.
    TBitmap_Effect_List& Bitmap_Effects() { return content_.Bitmap_Effects(); }
    TCampaign_Content& Content() { return content_; }
    // The side of the square system that holds this many ships in their starting blocks: the
    // standard size, or more for a crowd.
    static int32_t Map_Size_For(int32_t ships);
    // Sets the list's map up and places count ships, alternating sides, in two facing groups, each
    // ship where it touches no other (its place in the group when that is free). With
    // a device the ships load their models (their textures from textures when given). False with
    // the reason when a ship cannot be made.
    bool Populate(TSpace_Object_List& list, int32_t count, TWDirectX* device, TTexture_List* textures,
                  std::string& error);
    // The arena's ships in the list that are alive, in placing order.
    std::vector<TShip*> Living_Ships(TSpace_Object_List& list) const;
    // Gives every ship of the arena whose hunted ship is gone the nearest living enemy to hunt.
    void Direct_Hunts(TSpace_Object_List& list) const;
    // The same for these living ships of the arena.
    void Direct_Hunts(const std::vector<TShip*>& ships) const;
    // The step a frame makes: the game update (rebuild the collision grid, step every object,
    // purge), then the objects' preparation for drawing (their world matrices).
    void Step(TSpace_Object_List& list, int32_t elapsed_ms);
    // The summary as things stand in the list.
    TArena_Summary Summary(const TSpace_Object_List& list, double sim_seconds, double wall_seconds) const;

    const std::array<TArena_Side, 2>& Sides() const { return sides_; }
    const TShip_Services& Services() const { return services_; }
    TAI_Ship_Pilot& Pilot() { return game_services_.Pilot(); }
    // The campaign's AI script, which the arena loads and its pilots fly by.
    const TAI_Script& Script() const { return content_.Script(); }
    int64_t Projectiles_Fired() const;
    // The ships that started dying from a collision (with a ship or anything else they touched).
    int32_t Collision_Losses() const;
    // Whether the game lends ships real weapons, damage and projectiles (without any of them
    // nobody can be hurt).
    bool Can_Fight() const;

private:
    class TCounting_Launcher;
    class TCollision_Tally;
    class TArena_Rules;

    // Fights with lent, or with own when lent is null.
    TArena(std::unique_ptr<TCampaign_Content> own, TCampaign_Content* lent);

    std::filesystem::path campaign_folder_;
    // Without a window the ships still need their models: hits are found on the models' meshes.
    std::unique_ptr<TWDirectX> model_device_;
    // The content the arena fights with: its own, or the game's. Declared before the services,
    // which lend its parts, so it outlives every user.
    std::unique_ptr<TCampaign_Content> own_content_;
    TCampaign_Content& content_;
    std::array<TArena_Side, 2> sides_;
    // The components fitted to the arena's ships, taken from the content's registry (where the
    // weapons and projectiles look them up) and given back when the arena ends.
    std::vector<uint16_t> fitted_components_;
    TGame_Ship_Services game_services_;
    std::unique_ptr<TCounting_Launcher> launcher_;
    std::unique_ptr<TCollision_Tally> collisions_;
    std::unique_ptr<TArena_Rules> rules_;
    TShip_Services services_;
    int32_t placed_ = 0;
    std::vector<uint16_t> placed_ids_;  // the placed ships' ids, in placing order
};

// Runs the arena without a window for seconds of game time in 20 ms steps, as fast as it can,
// and writes "player: none" (the arena has no player's ship) and then the summary line last to
// out. Problems go to err. The exit code: 0, or 1 when the arena could not be set up.
int Run_Arena_Headless(const std::filesystem::path& data_folder, int32_t ships, double seconds,
                       std::ostream& out, std::ostream& err);

// Fills the context's object list with the arena for the window: the ships of both sides, a star
// to light them, and a free camera over the fight. The arena must outlive the objects.
bool Load_Arena_Scene(TFrm_Main& frame, TDC_Main& screen, TArena& arena,
                      const std::filesystem::path& data_folder, int32_t ships, std::string& error);
