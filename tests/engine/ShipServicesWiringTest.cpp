/*
 * Checks that TGame_Ship_Services lends ships its own projectile launcher and a bitmap effect
 * table that can be swapped at run time. It also checks that the game context's object factory
 * knows and builds each ship and projectile kind listed.
 */
#include "campaign/Campaign_Content.h"
#include "engine/GameContext.h"
#include "engine/Game_Ship_Services.h"
#include "space/BitmapEffects.h"
#include "space/SpaceObjectFactory.h"

#include <gtest/gtest.h>

namespace {

TEST(GameShipServices, LendShipsTheLauncherAndTheEffectTable) {
    TCampaign_Content content;
    TGame_Ship_Services game(content);
    EXPECT_EQ(game.Services().projectiles, &game.Launcher());
    // With no table set, the lookup answers 0, meaning not found.
    EXPECT_EQ(game.Services().effects->Find_Bitmap_Effect(TBitmap_Effect_Type::Engine_Glow,
                                                          "Engine Glow Standard", "Blue"),
              0);
    TBitmap_Effect_List table;
    TBitmap_Effect glow;
    glow.effect_type = TBitmap_Effect_Type::Engine_Glow;
    glow.specific_type = "Engine Glow Standard";
    glow.effect_name = "Blue";
    // A blank effect goes first so the glow sits at index 2. It is still found with its names in
    // different case, so the lookup ignores case and counts from 1.
    table.Add(TBitmap_Effect{});
    table.Add(glow);
    game.Set_Bitmap_Effects(&table);
    EXPECT_EQ(game.Services().effects->Find_Bitmap_Effect(TBitmap_Effect_Type::Engine_Glow,
                                                          "engine glow standard", "BLUE"),
              2);
    EXPECT_EQ(game.Projectile_Services().effects, &table);
    // Clearing the table leaves projectiles an empty table to query, not a null pointer, since
    // Count is called on it.
    game.Set_Bitmap_Effects(nullptr);
    EXPECT_EQ(game.Projectile_Services().effects->Count(), 0);
}

TEST(GameContext, ItsObjectFactoryReadsShipsAndEveryProjectileBack) {
    TGame_Context context;
    for (uint8_t kind :
         {kKind_Ship, kKind_Torpedo, kKind_Directed_Torpedo, kKind_Beam, kKind_Bolt, kKind_Mine}) {
        // Each kind must be known and must build an object that reports that same kind back.
        EXPECT_TRUE(context.Object_Factory().Knows(kind)) << int(kind);
        auto object = context.Object_Factory().Create(kind);
        ASSERT_NE(object, nullptr) << int(kind);
        EXPECT_EQ(object->Get_Kind(), kind);
    }
}

}  // namespace
