#include "ProjectileTestKit.h"
#include "space/SpaceObjectFactory.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace projectile_test;

namespace {

std::string Saved(const TSpace_Object_List& list) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    EXPECT_TRUE(list.Write(writer));
    return writer.Bytes();
}

// A fight in full swing: bolts, torpedoes, a directed torpedo, a hitting and a missing beam and a
// mine, all in flight between three shielded ships.
struct Busy_System : Battle {
    TShip& a = Ship({0, 0, 0}, 4, 1);
    TShip& b = Ship({300, 0, 0}, 4, 1);
    TShip& c = Ship({0, 300, 0}, 4, 1);

    Busy_System() {
        const uint16_t bolt = Weapon(TWeapon_Type::Bolt, "Pulse", 20, 1, 500);
        const uint16_t torpedo = Weapon(TWeapon_Type::Torpedo, "Fish", 40, 1, 500);
        const uint16_t seeker = Weapon(TWeapon_Type::Directed_Torpedo, "Seeker", 40, 1, 500);
        const uint16_t beam = Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 500);
        const uint16_t mine = Weapon(TWeapon_Type::Mine, "", 30, 10, 10);
        Fire(a, TWeapon_Type::Bolt, bolt, b.Get_Id());
        Fire(a, TWeapon_Type::Torpedo, torpedo, c.Get_Id());
        Fire(b, TWeapon_Type::Directed_Torpedo, seeker, a.Get_Id());
        Fire(c, TWeapon_Type::Bolt, bolt, a.Get_Id());
        Fire(a, TWeapon_Type::Beam, beam, b.Get_Id(), true);
        Fire(c, TWeapon_Type::Beam, beam, b.Get_Id(), false);
        launcher.Lay_Mine(c, mine);
        Step(5);
    }
};

TSpace_Object_Factory Factory(Battle& battle, const TSave_Version* version) {
    TSpace_Object_Factory factory;
    Register_Ship_Kind(factory, battle.ship_services, version, battle.registry);
    Register_Projectile_Kinds(factory, battle.Services());
    return factory;
}

TEST(ProjectileSave, ASystemFullOfLiveProjectilesReadsBackAndFliesOnIdentically) {
    Busy_System system;
    ASSERT_EQ(system.list.Count(), 3 + 7);
    const std::string bytes = Saved(system.list);

    const TSave_Version version = TSave_Version::Current();
    const TSpace_Object_Factory factory = Factory(system, &version);
    TSpace_Object_List loaded;
    loaded.Set_Factory(&factory);
    loaded.Set_Time_Rate(4);
    TSave_Reader reader(bytes, "busy.map");
    reader.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(reader, "busy.map")) << reader.Error();
    ASSERT_EQ(loaded.Count(), system.list.Count());
    for (int32_t slot = 1; slot <= loaded.Count(); ++slot) {
        EXPECT_EQ(loaded.Get_By_Slot(slot)->Get_Kind(), system.list.Get_By_Slot(slot)->Get_Kind());
    }
    EXPECT_EQ(Saved(loaded), bytes);
    // The seed of the projectile records fuzz target (fuzz/corpus/projectile_records) is this map
    // followed by its registry and the version byte: run with ORVANE_PROJECTILE_SEED=<file> to
    // write it again.
    if (const char* seed = std::getenv("ORVANE_PROJECTILE_SEED")) {
        TSave_Writer writer;
        writer.Begin_Write_Stream(1);
        system.list.Write(writer);
        system.registry.Write(writer);
        fs_util::Write_File(seed, writer.Bytes() + std::string(1, '\x08'));
    }

    // Both systems fly on from the same draws of the random generator and stay the same. The
    // original's projectiles have one thing the loaded ones lack, their segment's draw flags and
    // sounds, which are not saved; the next step sets them again.
    Global_Random().Seed(99);
    system.damage.hits.clear();
    system.Step(30);
    const size_t original_hits = system.damage.hits.size();
    system.damage.hits.clear();
    Global_Random().Seed(99);
    loaded.Prepare_All();
    for (int i = 0; i < 30; ++i) {
        loaded.Rebuild_Grid();
        loaded.Update_All(kSpace_Step_Ms);
        loaded.Prepare_All();
        loaded.Purge();
    }
    EXPECT_EQ(Saved(loaded), Saved(system.list));
    EXPECT_EQ(system.damage.hits.size(), original_hits);
    EXPECT_GT(original_hits, 0u);
}

TEST(ProjectileSave, AnOldSaveHoldsABeamsTimesAsWholeNumbers) {
    Battle b;
    b.list.Set_Time_Rate(3);  // half speed: time advances 0.5 a step
    TShip& shooter = b.Ship({0, 0, 0}, 3);
    TSolid& target = b.Solid({50, 0, 0}, 5);
    const uint16_t id =
        b.Fire(shooter, TWeapon_Type::Beam, b.Weapon(TWeapon_Type::Beam, "Ray", 90, 0, 200), target.Get_Id());
    b.Step(5);
    const auto* beam = dynamic_cast<const TBeam*>(b.list.Find(id));
    ASSERT_DOUBLE_EQ(beam->Elapsed(), 2.5);
    for (const TSave_Version version : {TSave_Version{1, 2}, TSave_Version{1, 3}}) {
        TSave_Writer writer;
        writer.Begin_Write_Stream(1);
        ASSERT_TRUE(beam->Write(writer, version));
        TSave_Reader reader(writer.Bytes(), "beam");
        reader.Begin_Read_Stream();
        TBeam copy(b.Services());
        ASSERT_TRUE(copy.Read(reader, version)) << reader.Error();
        EXPECT_TRUE(reader.At_End());
        EXPECT_DOUBLE_EQ(copy.Elapsed(), version.At_Most(1, 2) ? 2.0 : 2.5);
        EXPECT_DOUBLE_EQ(copy.Duration(), 50);
        EXPECT_DOUBLE_EQ(copy.Get_Radius(), 0.5);  // derived from the effect again
    }
}

TEST(ProjectileSave, ADamagedRecordFailsTheReadInsteadOfFlyingOnNonsense) {
    Busy_System system;
    const std::string bytes = Saved(system.list);
    const TSave_Version version = TSave_Version::Current();
    const TSpace_Object_Factory factory = Factory(system, &version);
    for (size_t cut : {bytes.size() / 2, bytes.size() - 3}) {
        TSpace_Object_List loaded;
        loaded.Set_Factory(&factory);
        TSave_Reader reader(bytes.substr(0, cut), "cut.map");
        reader.Begin_Read_Stream();
        EXPECT_FALSE(loaded.Read(reader, "cut.map"));
        EXPECT_EQ(loaded.Count(), 0);
    }
}

}  // namespace
