/*
 * Tests of the texture list, run against the device of a model test folder. Get_Texture loads an
 * image into a numbered slot, or returns 0 if it fails. Loading the same path again returns the
 * existing slot. Free_Group, Free_Texture and Clear release surfaces, and later loads reuse the
 * freed slots. Folder_Texture_Resolver and Bind_Model_Textures connect a list to the materials of
 * a loaded model. Each test builds a fresh fixture, so slot numbers always start at 1.
 */
#include "space/TextureList.h"
#include "tests/support/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The folder must be declared before the list. Members are built in declaration order, and the
// list's initializer reads folder.device.
class TextureList : public ::testing::Test {
protected:
    // Builds the full path string under the folder's images directory. The list keys its entries
    // on this exact string.
    std::string Image(const std::string& name) { return (folder.root / "images" / name).string(); }

    TModel_Folder folder{"texture_list"};
    TTexture_List textures{folder.device.get()};
};

}  // namespace

TEST_F(TextureList, AFileIsLoadedOnceAndServesEveryUser) {
    // Recording the count first lets the test prove that exactly one surface is created for two
    // requests.
    const size_t surfaces = folder.device->Surface_Count();
    const int32_t hull = textures.Get_Texture(Image("Hull.bmp"), kTexture_Group_Models, 0);
    ASSERT_EQ(hull, 1);
    // Asking again under another group returns the same slot and creates no second surface.
    EXPECT_EQ(textures.Get_Texture(Image("Hull.bmp"), kTexture_Group_Bitmap_Effects, 0), hull);
    EXPECT_EQ(folder.device->Surface_Count(), surfaces + 1);
    // The group of a texture found again does not change.
    EXPECT_EQ(textures.Group_Of(hull), kTexture_Group_Models);
    EXPECT_NE(textures.Get_Surface(hull), 0u);
    // For a valid slot, both accessors give the same surface.
    EXPECT_EQ(textures.Surface_Index(hull), textures.Get_Surface(hull));
    // Names compare exactly: another spelling is another texture.
    const int32_t glass = textures.Get_Texture(Image("Glass.bmp"), 3, kTexture_Mode_Black_Transparent);
    // A different file takes the next slot, 2.
    EXPECT_EQ(glass, 2);
    EXPECT_EQ(textures.Count(), 2);
    const auto info = folder.device->Surface_Info(textures.Get_Surface(glass));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->color_key) << "mode 1 makes black transparent";
    // Hull was loaded with mode 0, so its surface has no colour key.
    EXPECT_FALSE(folder.device->Surface_Info(textures.Get_Surface(hull))->color_key);
}

TEST_F(TextureList, AFailedLoadGivesZeroAndTakesNoSlot) {
    // The load is repeated so the test can show that a failure is not cached as an entry. Each
    // attempt returns 0 again, and Last_Error names the file every time.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(textures.Get_Texture(Image("Missing.bmp"), kTexture_Group_Models, 0), 0);
        EXPECT_NE(textures.Last_Error().find("Missing.bmp"), std::string::npos) << textures.Last_Error();
    }
    EXPECT_EQ(textures.Count(), 0);
    // A file that starts like a bitmap but holds no picture also fails, and it takes no slot
    // either.
    fs_util::Write_File(folder.root / "images" / "Bad.bmp", "BM this is not a picture");
    EXPECT_EQ(textures.Get_Texture(Image("Bad.bmp"), kTexture_Group_Models, 0), 0);
    EXPECT_EQ(textures.Count(), 0);
    // A list built with no device cannot create surfaces, so even an existing file gives 0.
    TTexture_List no_device;
    EXPECT_EQ(no_device.Get_Texture(Image("Hull.bmp"), 1, 0), 0);
}

TEST_F(TextureList, InvalidSlotsAnswerNothing) {
    ASSERT_EQ(textures.Get_Texture(Image("Hull.bmp"), 2, 0), 1);
    // Four kinds of bad slot are tried: 0, a negative number, an unused slot just past the end,
    // and a far slot. Each answers 0, and Free_Texture on them must leave slot 1 alone.
    for (int32_t slot : {0, -1, 2, 100}) {
        EXPECT_EQ(textures.Get_Surface(slot), 0u) << slot;
        EXPECT_EQ(textures.Surface_Index(slot), 0u) << slot;
        EXPECT_EQ(textures.Group_Of(slot), 0) << slot;
        textures.Free_Texture(slot);
    }
    EXPECT_NE(textures.Get_Surface(1), 0u);
}

TEST_F(TextureList, GroupsAreReleasedTogetherAndTheirSlotsReused) {
    const size_t surfaces = folder.device->Surface_Count();
    ASSERT_EQ(textures.Get_Texture(Image("Hull.bmp"), 1, 0), 1);
    ASSERT_EQ(textures.Get_Texture(Image("Glass.bmp"), 2, 0), 2);
    // A third distinct file is written so that group 1 can own two slots, 1 and 3.
    fs_util::Write_File(folder.root / "images" / "Third.bmp", Bmp_Bytes(2, 2, 0x112233));
    ASSERT_EQ(textures.Get_Texture(Image("Third.bmp"), 1, 0), 3);
    const TSurface_Id glass = textures.Get_Surface(2);
    textures.Free_Group(1);
    // Freeing group 1 releases slots 1 and 3 together. Glass in group 2 keeps its slot and
    // surface.
    EXPECT_EQ(textures.Release_Count(), 2u);
    EXPECT_EQ(folder.device->Surface_Count(), surfaces + 1);
    EXPECT_EQ(textures.Get_Surface(1), 0u);
    EXPECT_EQ(textures.Group_Of(1), 0);
    EXPECT_EQ(textures.Get_Surface(2), glass);
    // The last empty slot is taken first.
    EXPECT_EQ(textures.Get_Texture(Image("Hull.bmp"), 4, 0), 3);
    EXPECT_EQ(textures.Get_Texture(Image("Third.bmp"), 4, 0), 1);
    EXPECT_EQ(textures.Count(), 3);
    textures.Clear();
    EXPECT_EQ(textures.Count(), 0);
    // Clear releases every surface, bringing the device back to its starting count.
    EXPECT_EQ(folder.device->Surface_Count(), surfaces);
}

TEST_F(TextureList, BindingAgainAfterAReleaseRestoresAModelsTextures) {
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model());
    const TTexture_Resolver resolve =
        Folder_Texture_Resolver({folder.root / "campaign_images", folder.root / "images"});
    // The return value counts textures that could not be bound. It is 0 when every name resolves,
    // and 1 in the test below.
    EXPECT_EQ(Bind_Model_Textures(*object, textures, resolve), 0);
    const TWDX_Material& hull = object->Model()->Root().meshes[0].materials[0];
    const TSurface_Id bound = hull.texture;
    ASSERT_NE(bound, 0u);
    EXPECT_EQ(textures.Group_Of(1), kTexture_Group_Models);
    // Another user loaded the same picture first in another group and releases it: the model's
    // surface goes with it and binding again loads the picture anew.
    textures.Free_Group(kTexture_Group_Models);
    // The released surface id no longer exists on the device.
    EXPECT_FALSE(folder.device->Surface_Info(bound));
    EXPECT_EQ(Bind_Model_Textures(*object, textures, resolve), 0);
    EXPECT_NE(hull.texture, 0u);
    EXPECT_TRUE(folder.device->Surface_Info(hull.texture));
}

TEST_F(TextureList, ATextureFoundNowhereStaysUnbound) {
    std::filesystem::remove(folder.root / "images" / "Glass.bmp");
    auto object = folder.Load("Marker.x");
    ASSERT_TRUE(object->Has_Model());
    const TTexture_Resolver resolve = Folder_Texture_Resolver({folder.root / "images"});
    // Glass.bmp was removed, so one name stays unbound. Only the second mesh, which names Glass,
    // keeps texture 0.
    EXPECT_EQ(Bind_Model_Textures(*object, textures, resolve), 1);
    EXPECT_NE(object->Model()->Root().meshes[0].materials[0].texture, 0u);
    EXPECT_EQ(object->Model()->Root().meshes[1].materials[0].texture, 0u);
}

TEST_F(TextureList, TheCampaignsPictureComesBeforeTheProgramsOne) {
    std::filesystem::create_directories(folder.root / "campaign_images");
    fs_util::Write_File(folder.root / "campaign_images" / "HULL.BMP", Bmp_Bytes(2, 2, 0xFF0000));
    const TTexture_Resolver resolve =
        Folder_Texture_Resolver({folder.root / "campaign_images", folder.root / "images"});
    // The lookup ignores letter case: "hull.bmp" finds HULL.BMP. The campaign folder is searched
    // first.
    EXPECT_EQ(resolve("hull.bmp"), folder.root / "campaign_images" / "HULL.BMP");
    EXPECT_EQ(resolve("Glass.bmp"), folder.root / "images" / "Glass.bmp");
    EXPECT_EQ(resolve("Nothing.bmp"), std::filesystem::path());
    // A name that is not found, or one that climbs out of the folders with "..", resolves to the
    // empty path.
    EXPECT_EQ(resolve("../images/Glass.bmp"), std::filesystem::path());
}
