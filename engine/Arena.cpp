#include "engine/Arena.h"

#include "device/WDX.h"
#include "engine/Arena_Watcher.h"
#include "engine/DC_Main.h"
#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "engine/Player_Status.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"
#include "space/Spawn_Placement.h"
#include "space/TextureList.h"
#include "space/XFileObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <sstream>

namespace {

// Ships of the two sides start this far apart across the middle of the system, facing each other,
// each side in columns of up to 14 ships spread over at most 1300 units (130 apart at most), the
// columns 60 apart: room enough that neighbours do not fly into each other on the first pass. Up to
// 11 such columns fit the standard system; a bigger side forms a block about twice as tall as it is
// deep, its ships 60 apart both ways, and the system grows to hold it with room to spare at the edges.
constexpr double kFront_Gap = 300.0;
constexpr double kColumn_Spacing = 60.0;
constexpr double kColumn_Length = 1300.0;
constexpr double kMax_File_Spacing = 130.0;
constexpr double kMin_File_Spacing = 60.0;
constexpr int32_t kShips_Per_Column = 14;
constexpr int32_t kColumns_In_Standard_System = 11;
constexpr double kEdge_Room = 50.0;
// Every target found is within this range, so pilots fight by their near script.
constexpr double kArena_Response_Range = 100.0;
constexpr const char* kEvent_Prefix = "arena:";
// The overview's back clipping distance: a whole system seen from high up.
constexpr float kArena_Far_Plane = 3000.0f;

std::filesystem::path Content_File(const std::filesystem::path& folder, std::string_view name) {
    return Resolve_Content_Name(folder, name).value_or(folder / name);
}

std::string First_Error(const std::vector<std::string>& errors) {
    return errors.empty() ? std::string() : errors.front();
}

// The default campaign's folder, for the arena.
std::optional<std::filesystem::path> Campaign_Folder(const std::filesystem::path& data_folder) {
    return Default_Campaign_Folder(data_folder);
}

// The side a ship of the arena belongs to (1 or 2) by its event name; 0 for other objects.
int32_t Arena_Side_Of(const TShip& ship) {
    const std::string& name = ship.identity.event_name;
    if (name.rfind(kEvent_Prefix, 0) != 0 || name.size() < 7) {
        return 0;
    }
    const char side = name[6];
    return side == '1' ? 1 : (side == '2' ? 2 : 0);
}

// How one side's ships stand: rows to a column and the distance between neighbours in a column.
struct TSide_Formation {
    int32_t rows = 1;
    int32_t columns = 1;
    double file_spacing = 0;
};

TSide_Formation Side_Formation(int32_t side_count) {
    TSide_Formation f;
    const int32_t count = std::max(side_count, 1);
    if (count <= kShips_Per_Column * kColumns_In_Standard_System) {
        f.rows = std::min(count, kShips_Per_Column);
        f.file_spacing = f.rows > 1 ? std::min(kMax_File_Spacing, kColumn_Length / (f.rows - 1)) : 0.0;
    } else {
        f.rows = static_cast<int32_t>(std::ceil(std::sqrt(2.0 * count)));
        f.file_spacing = kMin_File_Spacing;
    }
    f.columns = (count + f.rows - 1) / f.rows;
    return f;
}

// Faint stars far below the play plane, spread wider than the system so the camera never sees an
// edge; a fixed seed keeps the sky the same from run to run without touching the game's draws.
std::vector<TLit_Vertex> Arena_Star_Points(int32_t map_size) {
    TRandom_Generator random(1600);
    std::vector<TLit_Vertex> points;
    const uint32_t spread = static_cast<uint32_t>(3 * map_size);
    for (int i = 0; i < 2500; ++i) {
        const float x = static_cast<float>(random.Next_Below(spread)) - static_cast<float>(map_size);
        const float y = static_cast<float>(random.Next_Below(spread)) - static_cast<float>(map_size);
        const float z = 300 + static_cast<float>(random.Next_Below(400));
        const uint8_t g = static_cast<uint8_t>(100 + random.Next_Below(150));
        points.push_back(Make_Lit_Vertex(
            x, y, z, ARGB_Color(0, g, g, static_cast<uint8_t>(std::min(255, g + 20))), 0, 0, 0));
    }
    return points;
}

}  // namespace

// --- Summary ---

std::string TArena_Summary::Line() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "arena: ships=%d alive=%d destroyed=%d projectiles=%lld sim_seconds=%.1f wall_seconds=%.2f",
                  ships, alive, destroyed, static_cast<long long>(projectiles), sim_seconds, wall_seconds);
    return text;
}

// --- Services of the arena ---

// Counts the projectiles the ships fire, handing each on to the game's launcher.
class TArena::TCounting_Launcher final : public IProjectile_Launcher {
public:
    explicit TCounting_Launcher(IProjectile_Launcher& inner) : inner_(inner) {}
    uint16_t Launch(TShip& shooter, const TProjectile_Launch& shot) override {
        const uint16_t id = inner_.Launch(shooter, shot);
        fired_ += id != 0 ? 1 : 0;
        return id;
    }
    uint16_t Lay_Mine(TShip& layer, uint16_t component_index) override {
        return inner_.Lay_Mine(layer, component_index);
    }
    int64_t Fired() const { return fired_; }

private:
    IProjectile_Launcher& inner_;
    int64_t fired_ = 0;
};

// Counts the ships lost to collisions, handing all the damage work on to the game's: a ship that
// starts dying from a hit dealt while a collision is checked was lost to it.
class TArena::TCollision_Tally final : public IShip_Damage {
public:
    explicit TCollision_Tally(IShip_Damage& inner) : inner_(inner) {}
    void Regenerate(TShip& ship, int32_t elapsed_ms) override { inner_.Regenerate(ship, elapsed_ms); }
    void Update_Smoke(TShip& ship, int32_t elapsed_ms) override { inner_.Update_Smoke(ship, elapsed_ms); }
    void Check_Collision(TShip& ship) override {
        checking_ = true;
        inner_.Check_Collision(ship);
        checking_ = false;
    }
    void Death_Sequence(TShip& ship, int32_t elapsed_ms) override { inner_.Death_Sequence(ship, elapsed_ms); }
    void Take_Hit(TShip& ship, uint16_t attacker_id, uint8_t damage_type, const TVector& hit_point,
                  double amount) override {
        const bool was_dying = ship.destruction.dying;
        inner_.Take_Hit(ship, attacker_id, damage_type, hit_point, amount);
        lost_ += checking_ && !was_dying && ship.destruction.dying ? 1 : 0;
    }
    double Shield_Toward(const TShip& ship, const TVector& point) const override {
        return inner_.Shield_Toward(ship, point);
    }
    int32_t Lost() const { return lost_; }

private:
    IShip_Damage& inner_;
    bool checking_ = false;
    int32_t lost_ = 0;
};

// The arena's campaign rules: each side's race is allied with itself only, so the two fight.
class TArena::TArena_Rules final : public ICampaign_Rules {
public:
    bool Races_Allied(uint16_t row_race, uint16_t column_race) const override {
        return row_race >= 1 && row_race <= 20 && row_race == column_race;
    }
    double Weapon_Scaling_Factor() const override { return 1.0; }
    int32_t Attack_Offset(TSpace_Object_Type) const override { return 0; }
    int32_t Defense_Offset(TSpace_Object_Type) const override { return 0; }
};

TArena::TArena() : TArena(std::make_unique<TCampaign_Content>(), nullptr) {}

TArena::TArena(TCampaign_Content& content) : TArena(nullptr, &content) {}

TArena::TArena(std::unique_ptr<TCampaign_Content> own, TCampaign_Content* lent)
    : own_content_(std::move(own)), content_(lent != nullptr ? *lent : *own_content_), game_services_(content_),
      launcher_(std::make_unique<TCounting_Launcher>(*game_services_.Services().projectiles)),
      collisions_(std::make_unique<TCollision_Tally>(*game_services_.Services().damage)),
      rules_(std::make_unique<TArena_Rules>()) {
    game_services_.Set_Campaign_Rules(rules_.get());
    services_ = game_services_.Services();
    services_.projectiles = launcher_.get();
    services_.damage = collisions_.get();
}

TArena::~TArena() {
    // The ships are gone by now (their list is freed before the arena): their components go too.
    for (uint16_t index : fitted_components_) {
        content_.Components().Remove_Component(index);
    }
}

int64_t TArena::Projectiles_Fired() const {
    return launcher_->Fired();
}

int32_t TArena::Collision_Losses() const {
    return collisions_->Lost();
}

bool TArena::Can_Fight() const {
    const TShip_Services& s = game_services_.Services();
    return dynamic_cast<const NullShipWeapons*>(s.weapons) == nullptr &&
           dynamic_cast<const NullShipDamage*>(s.damage) == nullptr &&
           dynamic_cast<const NullProjectileLauncher*>(s.projectiles) == nullptr;
}

// --- Content ---

bool TArena::Load_Content(const std::filesystem::path& data_folder, std::string& error) {
    const std::optional<std::filesystem::path> folder = Campaign_Folder(data_folder);
    if (!folder) {
        error =
            "the arena needs the default campaign \"lantern_concord\" in \"" + data_folder.string() + "\"";
        return false;
    }
    campaign_folder_ = *folder;
    TWDX_Config config;
    config.model_folder_alternate = Content_File(*folder, "xfiles");
    config.model_folder = Content_File(data_folder, "xfiles");
    model_device_ = Make_Device(true, config);
    std::vector<std::string> errors;
    if (!content_.Load(*folder, TCampaign_Use::Arena, &errors)) {
        error = First_Error(errors);
        return false;
    }
    // The weapons' display effects give their projectiles speed, reach and looks.
    game_services_.Set_Bitmap_Effects(&content_.Bitmap_Effects());
    const TClass_XFile_List& model_classes = content_.Model_Classes();
    const std::vector<TComp_Config_Class>& layouts = content_.Layouts();

    // The sides: the first two races, in file order, with a class that has a model and a layout.
    sides_ = {};
    int32_t found = 0;
    for (const TScene_Ship_Class& c : content_.Ship_Classes()) {
        const bool flyable = model_classes.Find_Class(c.model) != nullptr &&
                             std::any_of(layouts.begin(), layouts.end(), [&c](const TComp_Config_Class& l) {
                                 return l.layout_name == c.layout;
                             });
        if (!flyable || c.race.empty()) {
            continue;
        }
        int32_t side = 0;
        while (side < found && sides_[static_cast<size_t>(side)].race != c.race) {
            ++side;
        }
        if (side == found) {
            if (found == 2) {
                continue;
            }
            ++found;
            sides_[static_cast<size_t>(side)].race = c.race;
            sides_[static_cast<size_t>(side)].race_index = static_cast<uint16_t>(side + 1);
        }
        sides_[static_cast<size_t>(side)].classes.push_back(&c);
    }
    if (found < 2) {
        error = "the arena needs ship classes of two races with models and layouts in \"" + folder->string() +
                "\"";
        return false;
    }
    // Raiders brawl; everyone else skirmishes. With no enemy near, they sweep the system.
    for (TArena_Side& side : sides_) {
        side.ai_within = side.race == "Gallow" ? "Brawler" : "Skirmisher";
        side.ai_outside = "Patrol Calm";
    }
    return true;
}

// --- Ships ---

bool TArena::Populate(TSpace_Object_List& list, int32_t count, TWDirectX* device, TTexture_List* textures,
                      std::string& error) {
    if (count < 0 || count > kMax_Ships) {
        error = "the arena holds 0 to " + std::to_string(kMax_Ships) + " ships";
        return false;
    }
    if (sides_[0].classes.empty() || sides_[1].classes.empty()) {
        error = "the arena's content is not loaded";
        return false;
    }
    list.Clear();
    placed_ids_.clear();
    const int32_t map_size = Map_Size_For(count);
    if (!list.Setup_Map(map_size, map_size)) {
        error = "the arena's system could not be set up";
        return false;
    }
    list.Set_Map_Name("Arena");
    const TTexture_Resolver resolve = Folder_Texture_Resolver(
        {Content_File(campaign_folder_, "Images"), Content_File(campaign_folder_.parent_path(), "Images")});
    const double centre = map_size / 2.0;
    std::array<int32_t, 2> per_side{};
    for (int32_t n = 0; n < count; ++n) {
        const size_t s = static_cast<size_t>(n % 2);
        const TArena_Side& side = sides_[s];
        const int32_t rank = per_side[s]++;
        const TScene_Ship_Class& c = *side.classes[static_cast<size_t>(rank) % side.classes.size()];
        const TClass_XFile& model = *content_.Model_Classes().Find_Class(c.model);

        auto ship = std::make_unique<TShip>(content_.Components());
        ship->Set_Services(services_);
        Apply_Ship_Class(*ship, c);
        TShip_Identity& id = ship->identity;
        id.ship_name = c.name + " " + std::to_string(rank + 1);
        id.computer_controlled = true;
        id.vehicle_type = TSpace_Object_Type::Ship;
        id.model_file = model.model_file;
        id.race_name = side.race;
        id.race_index = side.race_index;
        id.attacks_player = true;
        id.event_name = std::string(kEvent_Prefix) + std::to_string(s + 1) + ":" + std::to_string(rank + 1);
        ship->Set_Name(id.ship_name);
        ship->Set_Displayed_Name(id.ship_name);

        Apply_Class(*ship, model);
        ship->Set_Class_Name(model.name);
        if (TWDirectX* loader = device != nullptr ? device : model_device_.get()) {
            ship->Set_Device(loader);
            ship->Load_Visual(model.model_file, model.override_texture, true, model.transparent_texture);
            if (textures != nullptr) {
                Bind_Model_Textures(*ship, *textures, resolve);
            }
            if (!ship->Has_Model()) {
                error = "the model of \"" + model.name + "\" could not be loaded";
                return false;
            }
        }
        ship->Set_Radius(model.base_model_radius);

        const TComp_Config_Class* layout = nullptr;
        for (const TComp_Config_Class& l : content_.Layouts()) {
            layout = l.layout_name == c.layout ? &l : layout;
        }
        std::vector<std::string> fit_errors;
        const bool fitted = Fit_Ship(*ship, layout, c.components, content_.Comp_Classes(), &fit_errors);
        for (int32_t i = 1; i <= ship->Inventory().Entry_Count(); ++i) {
            fitted_components_.push_back(ship->Inventory().Entry_Component_Index(i));
        }
        if (!fitted) {
            error = c.name + ": " + First_Error(fit_errors);
            return false;
        }

        TShip_Pilot& pilot = ship->pilot;
        pilot.mind = TAI_Mind(map_size, map_size);
        pilot.response_range = kArena_Response_Range;
        pilot.ai_script_within = side.ai_within;
        pilot.ai_script_outside = side.ai_outside;
        // Every ship is a group of its own and hunts its opposite number across the gap, so the
        // sides pair off instead of all falling on one ship (and on each other); Direct_Hunts
        // finds a new quarry for a ship whose own is gone.
        pilot.group_id = 2 * rank + 1 + static_cast<int32_t>(s);
        pilot.hunted_group_id = 2 * rank + 2 - static_cast<int32_t>(s);

        // Two facing blocks: side 1 on the left facing +x, side 2 on the right facing -x.
        const int32_t side_count = (count + 1 - static_cast<int32_t>(s)) / 2;
        const TSide_Formation formation = Side_Formation(side_count);
        const int32_t column = rank / formation.rows;
        const int32_t row = rank % formation.rows;
        const double direction = s == 0 ? -1.0 : 1.0;
        const double x = centre + direction * (kFront_Gap / 2 + column * kColumn_Spacing);
        // Every second column is shifted half a file, so the ranks behind look through the gaps.
        const double y = centre + (row - (formation.rows - 1) / 2.0 + (column % 2) * 0.5) * formation.file_spacing;
        const TVector wanted{static_cast<float>(std::clamp(x, 20.0, map_size - 20.0)),
                             static_cast<float>(std::clamp(y, 20.0, map_size - 20.0)), 0};
        // Its place in the block, or the nearest where it touches nobody.
        const std::optional<TVector> spot = Find_Spawn_Spot(list, wanted, ship->Get_Radius(), Global_Random());
        if (!spot) {
            error = "the arena's system has no room for " + id.ship_name;
            return false;
        }
        ship->Set_Position(spot->x, spot->y, spot->z);
        ship->flight.heading = s == 0 ? 1.5 * std::numbers::pi : 0.5 * std::numbers::pi;
        ship->flight.desired_heading = ship->flight.heading;
        ship->flight.target_heading = ship->flight.heading;
        const uint16_t object_id = list.Add(std::move(ship));
        if (object_id == 0) {
            error = "the arena's system has no free object id";
            return false;
        }
        placed_ids_.push_back(object_id);
    }
    placed_ = count;
    Direct_Hunts(list);
    return true;
}

std::vector<TShip*> TArena::Living_Ships(TSpace_Object_List& list) const {
    std::vector<TShip*> ships;
    ships.reserve(placed_ids_.size());
    for (uint16_t id : placed_ids_) {
        TShip* ship = dynamic_cast<TShip*>(list.Find_Ship(id));
        // Gone, dying, or the id now belongs to something else.
        if (ship != nullptr && !ship->destruction.dying && Arena_Side_Of(*ship) != 0) {
            ships.push_back(ship);
        }
    }
    return ships;
}

void TArena::Direct_Hunts(TSpace_Object_List& list) const {
    Direct_Hunts(Living_Ships(list));
}

void TArena::Direct_Hunts(const std::vector<TShip*>& ships) const {
    // A group id is living while its ship is.
    std::vector<bool> living_groups(2 * placed_ids_.size() + 2, false);
    for (const TShip* ship : ships) {
        const auto group = static_cast<size_t>(ship->pilot.group_id);
        if (group < living_groups.size()) {
            living_groups[group] = true;
        }
    }
    for (TShip* ship : ships) {
        const auto hunted = static_cast<size_t>(ship->pilot.hunted_group_id);
        if (hunted < living_groups.size() && living_groups[hunted]) {
            continue;
        }
        // The nearest living enemy; the first of equals in placing order.
        const int32_t side = Arena_Side_Of(*ship);
        const TShip* quarry = nullptr;
        double best = std::numeric_limits<double>::infinity();
        for (const TShip* other : ships) {
            const double distance = Arena_Side_Of(*other) != side ? ship->Distance_To(other) : best;
            if (distance < best) {
                best = distance;
                quarry = other;
            }
        }
        if (quarry != nullptr) {
            ship->pilot.hunted_group_id = quarry->pilot.group_id;
        }
    }
}

void TArena::Step(TSpace_Object_List& list, int32_t elapsed_ms) {
    Direct_Hunts(list);
    list.Rebuild_Grid();
    list.Update_All(elapsed_ms);
    list.Purge();
    // What the frame does before it draws: the models' world matrices, on which hits are found.
    list.Prepare_All();
}

int32_t TArena::Map_Size_For(int32_t ships) {
    double needed = kMap_Size;
    for (int32_t side = 0; side < 2; ++side) {
        const TSide_Formation f = Side_Formation((std::max(ships, 0) + 1 - side) / 2);
        const double deep = kFront_Gap + 2 * (f.columns - 1) * kColumn_Spacing;
        const double tall = (f.rows - 1 + 0.5) * f.file_spacing;
        needed = std::max({needed, deep + 2 * kEdge_Room, tall + 2 * kEdge_Room});
    }
    // In whole hundreds.
    return static_cast<int32_t>(std::ceil(needed / 100.0)) * 100;
}

TArena_Summary TArena::Summary(const TSpace_Object_List& list, double sim_seconds,
                               double wall_seconds) const {
    TArena_Summary summary;
    summary.ships = placed_;
    std::array<int32_t, 2> alive{};
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const TShip* ship = dynamic_cast<const TShip*>(list.Get_By_Slot(slot));
        if (ship == nullptr || ship->destruction.dying) {
            continue;
        }
        const int32_t side = Arena_Side_Of(*ship);
        if (side != 0) {
            ++alive[static_cast<size_t>(side - 1)];
        }
    }
    summary.alive = alive[0] + alive[1];
    summary.destroyed = placed_ - summary.alive;
    summary.side_losses = {(placed_ + 1) / 2 - alive[0], placed_ / 2 - alive[1]};
    summary.projectiles = launcher_->Fired();
    summary.sim_seconds = sim_seconds;
    summary.wall_seconds = wall_seconds;
    return summary;
}

// --- Running ---

int Run_Arena_Headless(const std::filesystem::path& data_folder, int32_t ships, double seconds,
                       std::ostream& out, std::ostream& err) {
    const auto start = std::chrono::steady_clock::now();
    TArena arena;
    TSpace_Object_List list;
    std::string error;
    if (!arena.Load_Content(data_folder, error) || !arena.Populate(list, ships, nullptr, nullptr, error)) {
        err << "orvane: " << error << '\n';
        return 1;
    }
    constexpr int32_t kStep_Ms = 20;
    const int64_t steps = static_cast<int64_t>(std::ceil(seconds * 1000.0 / kStep_Ms));
    for (int64_t i = 0; i < steps; ++i) {
        arena.Step(list, kStep_Ms);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const TArena_Summary summary = arena.Summary(list, steps * kStep_Ms / 1000.0, wall);
    // The arena has no player's ship.
    out << Player_Status_Line(&list, 0) << '\n';
    list.Clear();
    out << summary.Line() << '\n';
    return 0;
}

bool Load_Arena_Scene(TFrm_Main& frame, TDC_Main& screen, TArena& arena,
                      const std::filesystem::path& data_folder, int32_t ships, std::string& error) {
    TGame_Context& context = frame.Context();
    TSpace_Object_List* list = context.Space_Objects();
    if (list == nullptr) {
        error = "the arena needs the space object list";
        return false;
    }
    if (!arena.Load_Content(data_folder, error)) {
        return false;
    }
    TWDirectX& device = frame.Device();
    const std::optional<std::filesystem::path> campaign = Campaign_Folder(data_folder);
    TWDX_Config config = device.Config();
    config.model_folder_alternate = Content_File(*campaign, "xfiles");
    config.model_folder = Content_File(data_folder, "xfiles");
    config.image_folder_alternate = Content_File(*campaign, "Images");
    config.image_folder = Content_File(data_folder, "Images");
    device.Configure(config);
    if (!arena.Populate(*list, ships, &device, context.Texture_List(), error)) {
        return false;
    }
    // The shots are drawn with the effects' sprite sheets, looked up in the campaign's effect
    // pictures first, then the program's.
    if (TTexture_List* textures = context.Texture_List()) {
        Load_Bitmap_Effect_Graphics(arena.Bitmap_Effects(), *textures,
                                    Effect_Pictures_In({*campaign, data_folder}));
    }
    frame.Set_Ambient_Level(0.5);
    context.Set_Player_Ship_Id(0);
    // A camera high over the fight, tilted toward it, that frames every living ship until the
    // watcher takes it elsewhere.
    TCamera_State& camera = frame.Camera();
    camera.followed_id = 0;
    camera.follow = false;
    camera.view_mode = kView_Above_And_Behind_Ship;
    camera.zoom = 8;
    camera.pan_x = static_cast<float>(list->Map_Width()) / 2.0f / 0.5f / camera.zoom;
    camera.pan_y = static_cast<float>(list->Map_Height()) / 2.0f / 0.5f / camera.zoom;
    camera.tilt = -25;
    camera.height = 40;
    frame.Set_Distances_Of(View_Distances_Of);
    // The overview looks at a whole system from high up.
    frame.Set_Far_Plane_At_Least(kArena_Far_Plane);
    auto watcher = std::make_shared<TArena_Watcher>(camera, frame.Far_Plane());
    auto living = [&arena, list] {
        const std::vector<TShip*> ships = arena.Living_Ships(*list);
        return std::vector<const TShip*>(ships.begin(), ships.end());
    };
    auto stars = std::make_shared<std::vector<TLit_Vertex>>(Arena_Star_Points(list->Map_Width()));
    screen.draw_backdrop = [stars](TWDirectX& d) {
        d.Set_Render_State(TRender_State::Lighting, 0);
        d.Set_Render_State(TRender_State::Alpha_Blend, 0);
        d.Set_Texture(0);
        d.Draw_Primitive(TPrimitive_Type::Point_List, *stars);
        d.Set_Render_State(TRender_State::Lighting, 1);
    };
    screen.draw_interface = [&arena, list, watcher, living](TWDirectX& d) {
        const int top = d.Output_Height() - 50;
        const TDX_Rect panel{8, top, d.Output_Width() - 8, top + 44};
        d.Fill(TWDirectX::kBack_Surface, TWDirectX::Color_Match(14, 22, 36), &panel);
        const TArena_Summary s = arena.Summary(*list, 0, 0);
        char text[200];
        std::snprintf(text, sizeof text,
                      "Orvane arena - %s %d lost, %s %d lost, %lld shots fired (%d objects)",
                      arena.Sides()[0].race.c_str(), s.side_losses[0], arena.Sides()[1].race.c_str(),
                      s.side_losses[1], static_cast<long long>(s.projectiles), list->Count());
        d.Text_Out(TWDirectX::kBack_Surface, 16, top + 6, kFont_Small, RGB_Color(230, 236, 250), text);
        const std::string camera_line = watcher->Status(living()) +
                                        "   -   Tab next ship, Home overview, arrows or drag to move, "
                                        "wheel or PgUp/PgDn to zoom, F1-F8 views, Space pause";
        d.Text_Out(TWDirectX::kBack_Surface, 16, top + 24, kFont_Small, RGB_Color(150, 170, 200),
                   camera_line);
    };
    screen.intercept_input = [watcher, living, &frame](const TWindow_Event& event) {
        return watcher->Input(event, living(), frame.Device().Output_Height());
    };
    // Each update, before the grid and the ships step, ships whose quarry is gone are given
    // another, and the camera frames the fight or moves on from a ship that died.
    TGame_Update_Hooks& hooks = screen.Update().Hooks();
    hooks.refresh_buttons = [refresh = std::move(hooks.refresh_buttons), &arena, &frame, &screen, list,
                             watcher] {
        if (refresh) {
            refresh();
        }
        const std::vector<TShip*> ships = arena.Living_Ships(*list);
        arena.Direct_Hunts(ships);
        watcher->Update({ships.begin(), ships.end()}, screen.Update().Last_Elapsed(),
                        frame.Device().Output_Width(), frame.Device().Output_Height());
    };
    screen.Set_Spectator(true);
    screen.Set_Game_Running(true);
    return true;
}
