#pragma once
#include "campaign/Campaign_Content.h"
#include "engine/Camera.h"
#include "foundation/DataFile_Loader.h"
#include "foundation/Struct.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/Scene_Ship_Class.h"
#include "ships/ShipFitting.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TShip;
class TSpace_Object;
class TShip_Component_List;
class TClass_XFile_List;
class TTexture_List;
class TWDirectX;
struct TShip_Services;

// The viewing distances a camera following the object uses, from its size, until the display
// takes them from the ship classes.
TView_Distances View_Distances_Of(const TSpace_Object& object);

// Builds fitted, flying ships of a campaign's ship classes for the test star system, until the
// campaign's own ship creation exists: each ship gets its model, slots, components and statistics
// from the campaign content it is given.
class TScene_Ship_Builder {
public:
    // Builds from content, which must outlive the builder.
    explicit TScene_Ship_Builder(TCampaign_Content& content) : content_(content) {}
    // Loads the campaign folder into the content (the arena's ship classes too, when the campaign
    // has them); false with the first "file:line: text" when something cannot be read.
    bool Load(const std::filesystem::path& campaign_folder, std::string* error);
    const std::vector<TScene_Ship_Class>& Classes() const { return content_.Ship_Classes(); }

    // A ship of the named class (letter case ignored) in the registry, lent services, drawn with
    // its class's model when models are given. nullptr, with the reason in error when given, when
    // the class is unknown, or when models are given and its model class is not among them or its
    // model cannot be loaded: a ship without its model would fly unseen and untouchable.
    std::unique_ptr<TShip> Make(const std::string& class_name, TShip_Component_List& registry,
                                const TShip_Services& services, const TClass_XFile_List* models,
                                TTexture_List* textures, TWDirectX* device,
                                const std::vector<std::filesystem::path>& image_folders,
                                std::string* error = nullptr) const;

private:
    TCampaign_Content& content_;
};
