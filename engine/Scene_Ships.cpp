/*
 * Makes the camera's viewing distances from an object's size, and builds fitted ships from a
 * campaign's ship classes. Load fills the shared content first, and Make then reads its ship
 * classes, layouts and component classes. Make finds the class by name and applies it to a new
 * ship. When model classes are given, it applies the matching model class, loading its model and
 * textures if a device is given. Last it fits the layout and components.
 */
#include "engine/Scene_Ships.h"

#include "platform/ContentPath.h"
#include "ships/SpaceObject_Ship.h"
#include "space/Class_XFiles.h"
#include "space/TextureList.h"
#include "space/XFileObject.h"

#include <algorithm>
#include <cmath>

TView_Distances View_Distances_Of(const TSpace_Object& object) {
    // The radius is clamped to [1, 100] and then scaled. Radius 10 gives 35, 220, 75, 46. Radius
    // 0.2 clamps to 1, and std::lround rounds halves away from zero, giving 4, 22, 8, 5. Radius
    // 500 acts as 100.
    const double r = std::clamp(object.Get_Radius(), 1.0, 100.0);
    auto d = [r](double f) { return static_cast<uint16_t>(std::lround(r * f)); };
    return TView_Distances{d(3.5), d(22), d(7.5), d(4.6)};
}

bool TScene_Ship_Builder::Load(const std::filesystem::path& campaign_folder, std::string* error) {
    std::vector<std::string> errors;
    if (content_.Load(campaign_folder, TCampaign_Use::Game, &errors)) {
        return true;
    }
    if (error != nullptr) {
        *error = errors.empty() ? std::string("the campaign could not be read") : errors.front();
    }
    return false;
}

std::unique_ptr<TShip>
TScene_Ship_Builder::Make(const std::string& class_name, TShip_Component_List& registry,
                          const TShip_Services& services, const TClass_XFile_List* models,
                          TTexture_List* textures, TWDirectX* device,
                          const std::vector<std::filesystem::path>& image_folders, std::string* error) const {
    auto fail = [&](const std::string& reason) -> std::unique_ptr<TShip> {
        if (error != nullptr) {
            *error = reason;
        }
        return nullptr;
    };
    const TScene_Ship_Class* c = nullptr;
    // The loop never breaks, so when two class names differ only in letter case, the later one
    // wins.
    for (const TScene_Ship_Class& candidate : content_.Ship_Classes()) {
        if (Equal_Fold_Ascii(candidate.name, class_name)) {
            c = &candidate;
        }
    }
    if (c == nullptr) {
        return fail("there is no ship class \"" + class_name + "\"");
    }
    auto ship = std::make_unique<TShip>(registry);
    ship->Set_Services(services);
    ship->Set_Device(device);
    Apply_Ship_Class(*ship, *c);

    // Without models no model class is applied, and the ship keeps the radius its ship class gave
    // it.
    if (models != nullptr) {
        const TClass_XFile* model = models->Find_Class(c->model);
        if (model == nullptr) {
            return fail("ship class \"" + c->name + "\" names the model class \"" + c->model +
                        "\", which the campaign's model classes do not have");
        }
        Apply_Class(*ship, *model);
        ship->Set_Class_Name(model->name);
        // Without a device no visual is loaded and the model check is skipped, so the ship can
        // still be built.
        if (device != nullptr) {
            ship->Load_Visual(model->model_file, model->override_texture, true, model->transparent_texture);
            if (!ship->Has_Model()) {
                return fail("the model \"" + model->model_file + "\" of the model class \"" + model->name +
                            "\" could not be loaded");
            }
            if (textures != nullptr) {
                Bind_Model_Textures(*ship, *textures, Folder_Texture_Resolver(image_folders));
            }
        }
        // The radius comes from the model class even when no model was loaded.
        ship->Set_Radius(model->base_model_radius);
    }
    const TComp_Config_Class* layout = nullptr;
    for (const TComp_Config_Class& l : content_.Layouts()) {
        // As with classes, the last layout whose name matches wins. It stays nullptr when none
        // matches, and Fit_Ship is given that nullptr.
        layout = Equal_Fold_Ascii(l.layout_name, c->layout) ? &l : layout;
    }
    Fit_Ship(*ship, layout, c->components, content_.Comp_Classes(), nullptr);
    return ship;
}
