// A battle step with 500 weapons in flight between 200 ships: the whole update (grid rebuild, every
// object's step, the purge, and new shots to keep 500 in flight), and the share of it spent in the
// projectiles' hit tests, measured by running the same queries the projectiles make on the same
// state right after each step.
#include "platform/Random.h"
#include "ships/Projectile_Launcher.h"
#include "ships/SpaceObject_Mine.h"
#include "ships/SpaceObject_Ship.h"
#include "ships/SpaceObject_Weapon_Beam.h"
#include "ships/SpaceObject_Weapon_Torpedo.h"
#include "space/SpaceObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kShips = 200;
constexpr int kProjectiles = 500;
constexpr float kMap = 3000;

using Clock = std::chrono::steady_clock;

// Shields that are always up, so projectiles hit ships that have no models; the hits change nothing.
class TShields_Up final : public IShip_Damage {
public:
    void Regenerate(TShip&, int32_t) override {}
    void Update_Smoke(TShip&, int32_t) override {}
    void Check_Collision(TShip&) override {}
    void Death_Sequence(TShip&, int32_t) override {}
    void Take_Hit(TShip&, uint16_t, uint8_t, const TVector&, double) override {}
    double Shield_Toward(const TShip&, const TVector&) const override { return 1; }
};

TBitmap_Effect Weapon_Effect(const char* family, const char* name, double speed, double turn, double size) {
    TBitmap_Effect e;
    e.effect_type = TBitmap_Effect_Type::Weapon;
    e.specific_type = family;
    e.effect_name = name;
    e.speed = speed;
    e.turn_rate = turn;
    e.width = size;
    e.height = size;
    e.frame_count = 4;
    return e;
}

struct Battle {
    TShip_Component_List registry;
    TBitmap_Effect_List effects;
    TShields_Up damage;
    TShip_Services services = Ship_Services_With_Nulls();
    TProjectile_Launcher launcher;
    TSpace_Object_List list;
    std::vector<TShip*> ships;
    std::vector<uint16_t> weapons;  // one component per weapon type, torpedo ... mine

    Battle() {
        Global_Random().Seed(20261212);
        list.Setup_Map(static_cast<int32_t>(kMap), static_cast<int32_t>(kMap));
        list.Set_Time_Rate(4);
        effects.Add(Weapon_Effect("Torpedo", "Fish", 2, 0, 2));
        effects.Add(Weapon_Effect("Directed Torpedo", "Seeker", 2, 0.05, 2));
        effects.Add(Weapon_Effect("Beam", "Ray", 1, 0, 0.5));
        effects.Add(Weapon_Effect("Bolt", "Pulse", 5, 0, 1));
        launcher.Set_Bitmap_Effects(&effects);
        launcher.Set_Registry(&registry);
        services.damage = &damage;
        services.projectiles = &launcher;
        const char* names[] = {"Fish", "Seeker", "Ray", "Pulse", ""};
        for (int type = 1; type <= 5; ++type) {
            TShip_Component c;
            c.weapon_type = static_cast<TWeapon_Type>(type);
            c.display_effect = names[type - 1];
            c.damage_at_level = 20;
            c.maximum_range = type == 5 ? 15 : 300;
            c.mine_activation_time = 1;
            weapons.push_back(registry.Add_Component(c));
        }
        TRandom_Generator& random = Global_Random();
        for (int i = 0; i < kShips; ++i) {
            auto ship = std::make_unique<TShip>(registry);
            ship->Set_Services(services);
            ship->identity.computer_controlled = true;
            ship->Set_Radius(3 + random.Next_Below(6));
            ship->Set_Position(static_cast<float>(random.Next_Unit() * kMap),
                               static_cast<float>(random.Next_Unit() * kMap), 0);
            TShip* raw = ship.get();
            list.Add(std::move(ship));
            raw->Prepare_Frame();
            ships.push_back(raw);
        }
        for (int i = 0; i < kProjectiles; ++i) {
            Fire_One();
        }
    }

    int32_t Projectiles_In_Flight() const { return list.Count() - kShips; }

    // A shot from a random ship at one of its neighbours: bolts most, then torpedoes, directed
    // torpedoes and beams, and now and then a mine.
    void Fire_One() {
        TRandom_Generator& random = Global_Random();
        TShip& shooter = *ships[random.Next_Below(kShips)];
        const uint32_t roll = random.Next_Below(100);
        if (roll < 4) {
            launcher.Lay_Mine(shooter, registry.Add_Component(*registry.Get_Component(weapons[4])));
            return;
        }
        const TWeapon_Type type = roll < 44   ? TWeapon_Type::Bolt
                                  : roll < 69 ? TWeapon_Type::Torpedo
                                  : roll < 84 ? TWeapon_Type::Directed_Torpedo
                                              : TWeapon_Type::Beam;
        // A target within 300 units when there is one, so shots land.
        TShip* target = ships[random.Next_Below(kShips)];
        for (int tries = 0; tries < 20 && target->Distance_To(&shooter) > 300; ++tries) {
            target = ships[random.Next_Below(kShips)];
        }
        if (target == &shooter) {
            return;
        }
        TProjectile_Launch shot;
        shot.weapon_type = type;
        shot.component_index = weapons[static_cast<size_t>(type) - 1];
        shot.target_id = target->Get_Id();
        shot.muzzle = shooter.Position();
        shot.beam_hit = random.Next_Below(2) == 0;
        launcher.Launch(shooter, shot);
    }

    void Step() {
        list.Rebuild_Grid();
        list.Update_All(kSpace_Step_Ms);
        list.Purge();
        for (int guard = 0; Projectiles_In_Flight() < kProjectiles && guard < kProjectiles; ++guard) {
            Fire_One();
        }
    }

    // The queries the projectiles make in a step: a torpedo's or bolt's Find_Hit, a beam's 20
    // samples along its segment, a mine's blast query.
    int64_t Hit_Tests() const {
        int64_t found = 0;
        for (int32_t slot = 1; slot <= list.Count(); ++slot) {
            const TSpace_Object* object = list.Get_By_Slot(slot);
            switch (object->Get_Kind()) {
            case kKind_Torpedo:
            case kKind_Directed_Torpedo:
            case kKind_Bolt: {
                const auto* t = static_cast<const TTorpedo*>(object);
                THit_Result hit;
                found += object->Find_Hit(t->Shooter_Id(), true, hit) ? 1 : 0;
                break;
            }
            case kKind_Beam: {
                const auto* beam = static_cast<const TBeam*>(object);
                for (int k = 0; k < TBeam::kBlock_Samples; ++k) {
                    const TVector q =
                        Vector_Add(beam->Start(), Vector_Scale(Vector_Subtract(beam->End(), beam->Start()),
                                                               0.025f + 0.05f * k));
                    for (uint16_t id : list.Hit_Candidates_At(q, 0, beam->Get_Radius())) {
                        const TSpace_Object* other = list.Find(id);
                        found +=
                            other != nullptr && other->Distance_To_Point(q) <= other->Get_Radius() ? 1 : 0;
                    }
                }
                break;
            }
            case kKind_Mine: {
                const auto* mine = static_cast<const TMine*>(object);
                found += static_cast<int64_t>(
                    list.Hit_Candidates_At(mine->Position(), mine->Blast_Radius(), 0).size());
                break;
            }
            default:
                break;
            }
        }
        return found;
    }
};

void BM_Battle_Step(benchmark::State& state) {
    Battle battle;
    double step_seconds = 0;
    double hit_seconds = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        battle.Step();
        const auto stepped = Clock::now();
        // The hit tests again on the state just stepped (not part of the step's own time).
        state.PauseTiming();
        const auto hits_start = Clock::now();
        found += battle.Hit_Tests();
        hit_seconds += std::chrono::duration<double>(Clock::now() - hits_start).count();
        state.ResumeTiming();
        step_seconds += std::chrono::duration<double>(stepped - start).count();
    }
    benchmark::DoNotOptimize(found);
    state.counters["projectiles"] = battle.Projectiles_In_Flight();
    state.counters["step_us"] = 1e6 * step_seconds / static_cast<double>(state.iterations());
    state.counters["hit_tests_us"] = 1e6 * hit_seconds / static_cast<double>(state.iterations());
    state.counters["hit_share"] = step_seconds > 0 ? hit_seconds / step_seconds : 0;
}
BENCHMARK(BM_Battle_Step)->Unit(benchmark::kMicrosecond);

}  // namespace
