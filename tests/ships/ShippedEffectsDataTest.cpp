/*
 * Checks the default campaign's bitmap effects data without the game's effect loader. A small
 * subclass of the data file loader turns each record into an Effect_Record. Shipped_Effects loads
 * the whole file and flags any loader error, and Find picks a record by type, specific type and
 * optional name, ignoring ASCII case. The three tests cross-check those records against picture
 * files, against the weapons in the component classes, and against a fixed list of names plus
 * every model's explosion. Each test reloads the file itself, so the tests share no state.
 */
#include "foundation/DataFile_Loader.h"
#include "foundation/Struct.h"
#include "platform/ContentPath.h"
#include "ships/Class_Comp.h"
#include "space/Class_XFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

// The default campaign's bitmap effects file, read record by record with the plain data file
// reader: every effect the game and the campaign's weapons and models look up must be there, with
// a picture that exists and frames inside it.

namespace {

const std::filesystem::path kCampaign = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// One effect as read from the file; rectangles holds one entry per frame as start X, start Y, end
// X, end Y, which the first test indexes as 0 to 3.
struct Effect_Record {
    std::string type;
    std::string specific;
    std::string name;
    std::string bitmap;
    double speed = 0;
    double turn_rate = 0;
    double width = 0;
    double height = 0;
    int32_t frames = 0;
    std::vector<std::array<double, 4>> rectangles;
};

class Effect_Reader final : public TData_File_Loader {
public:
    Effect_Reader(std::filesystem::path file, std::vector<Effect_Record>& out)
        : TData_File_Loader(std::move(file)), out_(out) {}

protected:
    // Fields are read in the file's own field order, so reordering these reads would misread every
    // record; the sound filename is read only to step past it.
    void Process_Record(int32_t) override {
        Effect_Record r;
        r.type = Read_String("Effect Type");
        r.specific = Read_String("Specific Type");
        r.name = Read_String("Effect Name");
        r.bitmap = Read_String("Bitmap Filename");
        Read_String("Sound Filename");
        r.speed = Read_Float("Speed");
        r.turn_rate = Read_Float("Turn Rate");
        r.width = Read_Float("Width");
        r.height = Read_Float("Height");
        r.frames = Read_Integer("Number Of Frames");
        // Frames are numbered from 1, so Number Of Frames 3 reads Frame 1 to Frame 3 and leaves
        // three rectangles, while zero or a negative count reads none.
        for (int32_t n = 1; n <= r.frames; ++n) {
            const std::string frame = "Frame " + std::to_string(n) + " Texture ";
            // A braced initializer list evaluates its elements left to right, so the four
            // coordinate reads happen in the file's order.
            r.rectangles.push_back({Read_Float(frame + "Start X"), Read_Float(frame + "Start Y"),
                                    Read_Float(frame + "End X"), Read_Float(frame + "End Y")});
        }
        out_.push_back(std::move(r));
    }

private:
    std::vector<Effect_Record>& out_;
};

std::vector<Effect_Record> Shipped_Effects() {
    std::vector<Effect_Record> effects;
    Effect_Reader reader(kCampaign / "BitmapEffects.txt", effects);
    reader.Load();
    // The streamed front() is evaluated only when the expectation fails, which is exactly when
    // Errors() is non-empty.
    EXPECT_TRUE(reader.Errors().empty()) << reader.Errors().front();
    return effects;
}

// Returns the last matching record, since the loop keeps overwriting found; an empty name matches
// any name, and nullptr means nothing matched.
const Effect_Record* Find(const std::vector<Effect_Record>& effects, std::string_view type,
                          std::string_view specific, std::string_view name) {
    const Effect_Record* found = nullptr;
    for (const Effect_Record& e : effects) {
        if (Equal_Fold_Ascii(e.type, type) && Equal_Fold_Ascii(e.specific, specific) &&
            (name.empty() || Equal_Fold_Ascii(e.name, name))) {
            found = &e;
        }
    }
    return found;
}

}  // namespace

TEST(ShippedEffectsData, EveryRecordNamesAPictureAndFramesInsideIt) {
    const std::vector<Effect_Record> effects = Shipped_Effects();
    // A floor of 40 records catches a file that loads but holds almost nothing.
    ASSERT_GE(effects.size(), 40u);
    const std::filesystem::path pictures = kCampaign / "Images" / "Effects";
    for (const Effect_Record& e : effects) {
        const std::string label = e.specific + " / " + e.name;
        EXPECT_TRUE(Resolve_Content_Name(pictures, e.bitmap).has_value()) << label << ": " << e.bitmap;
        EXPECT_GE(e.frames, 1) << label;
        EXPECT_GT(e.width, 0) << label;
        EXPECT_GT(e.height, 0) << label;
        for (const auto& r : e.rectangles) {
            // Each frame must lie within 0 to 1 on both axes with start strictly before end:
            // 0.25,0,0.5,1 passes, but 0.5,0,0.5,1 fails for zero width.
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] <= 1 && r[3] <= 1 && r[0] < r[2] && r[1] < r[3])
                << label;
        }
    }
}

TEST(ShippedEffectsData, EveryWeaponOfTheCampaignIsDrawnAndFlies) {
    const std::vector<Effect_Record> effects = Shipped_Effects();
    TComp_Class_List classes;
    std::vector<std::string> errors;
    ASSERT_TRUE(classes.Load_Comp_Classes(kCampaign / "ComponentClasses.txt", &errors, 1.0));
    int32_t weapons = 0;
    for (int32_t i = 1; i <= classes.Comp_Class_Count(); ++i) {
        const TComp_Class& c = *classes.Get_Comp_Class(i);
        // Components with no weapon type, and mines, fire no projectile, so only their explosion
        // effect is checked, and Hit A and Hit B are left out of that check.
        if (c.weapon_type == TWeapon_Type::Not_Set || c.weapon_type == TWeapon_Type::Mine) {
            if (!c.explosion_effect.empty() && c.explosion_effect != "Hit A" &&
                c.explosion_effect != "Hit B") {
                // A mine's (or gas item's) own blast is an explosion family of that name.
                EXPECT_NE(Find(effects, "Explosion", c.explosion_effect, ""), nullptr) << c.class_name;
            }
            continue;
        }
        ++weapons;
        // The weapon type's enum name serves as the effect's specific type, and the component's
        // display effect as its name.
        const std::string family{Enum_Name(c.weapon_type)};
        const Effect_Record* e = Find(effects, "Weapon", family, c.display_effect);
        ASSERT_NE(e, nullptr) << c.class_name << " draws \"" << c.display_effect << "\" as a " << family;
        if (c.weapon_type != TWeapon_Type::Beam) {
            // Shots outrun every ship (top speed about 0.5 a step) and reach their range in a
            // second or two.
            EXPECT_GT(e->speed, 1.0) << c.class_name;
            // Range divided by speed is the number of steps needed to reach range: range 60 at
            // speed 2 takes 30 steps, under the limit of 100.
            EXPECT_LT(c.maximum_range / e->speed, 100.0) << c.class_name;
        } else {
            // Beams are held only to a positive speed, not to the projectile speed floor.
            EXPECT_GT(e->speed, 0.0) << c.class_name;
        }
        if (c.weapon_type == TWeapon_Type::Directed_Torpedo) {
            EXPECT_GT(e->turn_rate, 0.0) << c.class_name;
        }
    }
    // More than 20 weapons keeps the loop from passing with too few checks.
    EXPECT_GT(weapons, 20);
}

TEST(ShippedEffectsData, TheEffectsTheGameLooksUpByNameAreThere) {
    const std::vector<Effect_Record> effects = Shipped_Effects();
    struct Need {
        const char* type;
        const char* specific;
        const char* name;
    };
    const Need needs[] = {
        {"Engine Glow", "Engine Glow Standard", "Engine Glow Standard"},
        {"Blinking Light", "Blinking Light Standard", "Red Blinking Light"},
        {"Blinking Light", "Blinking Light Standard", "Blue Blinking Light"},
        {"Blinking Light", "Blinking Light Standard", "Green Blinking Light"},
        {"Blinking Light", "Blinking Light Standard", "Yellow Blinking Light"},
        {"Warp Flash", "Warp Flash Standard", "Flash 1"},
        {"Firing Flare", "Firing Flare Standard", "Main Firing Flare"},
        {"Star Glow", "Star Glow Standard", "Main Star Glow"},
        {"Shield Hit", "Shield Hit Standard", "Shield Hit 1"},
        {"Smoke", "Smoke Standard", ""},
        {"Explosion", "Ship Explosion", ""},
        {"Explosion", "Weapon Explosion", ""},
        {"Explosion", "Mine Explosion", ""},
        {"Explosion", "Ring Explosion Center", "Ring Explosion Center"},
    };
    // Entries with an empty name accept any record of that type and specific type.
    for (const Need& need : needs) {
        EXPECT_NE(Find(effects, need.type, need.specific, need.name), nullptr)
            << need.specific << " " << need.name;
    }
    // Every model's explosion (a ring for ships) is an explosion effect of that name.
    TClass_XFile_List models;
    ASSERT_TRUE(Load_Model_Classes(models, kCampaign / "ModelClasses.txt"));
    for (int32_t i = 1; i <= models.Count(); ++i) {
        const TClass_XFile& model = *models.Class_At(i);
        if (model.explosion_effect.empty()) {
            continue;
        }
        bool found = false;
        // Models match on type Explosion and name alone, over any specific type, unlike the
        // lookups done with Find.
        for (const Effect_Record& e : effects) {
            found = found || (Equal_Fold_Ascii(e.type, "Explosion") &&
                              Equal_Fold_Ascii(e.name, model.explosion_effect));
        }
        EXPECT_TRUE(found) << model.name << ": " << model.explosion_effect;
    }
}
