#pragma once
#include "ai/AI_Script.h"
#include "foundation/DataFile_Loader.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "ships/Component.h"
#include "ships/Scene_Ship_Class.h"
#include "space/BitmapEffects.h"
#include "space/Class_XFiles.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What one file of a campaign fills.
enum class TCampaign_Part : uint8_t {
    Component_Layouts,
    Component_Classes,
    AI_Script,
    Model_Classes,
    Bitmap_Effects,
    Starting_Ships,
    Arena_Ships,
};

// One file of a campaign folder: its name (found without regard to letter case) and what it fills.
struct TCampaign_File {
    std::string_view name;
    TCampaign_Part part;
    // Only the arena needs it; a game loads it when the campaign has it.
    bool arena_only = false;
};

// Every file a campaign folder is loaded from, in the order they are loaded and checked. The game,
// the arena, the test system and the data checker all read a campaign through this one list.
const std::array<TCampaign_File, 7>& Campaign_Files();

// The default campaign's folder in the data folder: "Campaigns\lantern_concord", or
// "lantern_concord" directly in it; none when neither is a folder.
std::optional<std::filesystem::path> Default_Campaign_Folder(const std::filesystem::path& data_folder);
// The two places Default_Campaign_Folder looks, as the player should be told them.
inline constexpr const char* kDefault_Campaign_Places =
    "\"Campaigns/lantern_concord\" or \"lantern_concord\"";

// What a campaign is loaded for: the arena needs the arena's ship classes as well.
enum class TCampaign_Use : uint8_t { Game, Arena };

// The race of the starting ship classes, which name none of their own.
inline constexpr const char* kStarting_Ships_Race = "Terran";

// Everything loaded from one campaign folder, owned in one place: the component registry (the
// instances of its components in play), the component classes, the component layouts, the AI
// script, the model classes, the bitmap effects and the ship classes (the starting player ships,
// then the arena's). A game context owns one; two contents never share anything, so two games, or
// a game and a tool, can live in one process.
class TCampaign_Content {
public:
    TCampaign_Content() = default;
    TCampaign_Content(const TCampaign_Content&) = delete;
    TCampaign_Content& operator=(const TCampaign_Content&) = delete;

    // Empties everything and loads the campaign's files from folder (Campaign_Files, those the use
    // needs). A missing file the use needs, and every error line of a file, becomes one
    // "file:line: text" line (no line where the whole file is concerned). The lines go to *errors
    // when given, else they are shown under "Campaign Content Errors: " and the folder. False when
    // there was any; what was read stays.
    bool Load(const std::filesystem::path& folder, TCampaign_Use use, std::vector<std::string>* errors = nullptr);
    // A loader that reads a file of this kind into this content (for Load and the data checker).
    std::unique_ptr<TData_File_Loader> Loader_For(const TCampaign_File& file, const std::filesystem::path& path);
    // Frees every component instance and every class, and forgets the folder.
    void Clear();

    // The folder last loaded; empty when none is.
    const std::filesystem::path& Folder() const { return folder_; }

    TShip_Component_List& Components() { return components_; }
    const TShip_Component_List& Components() const { return components_; }
    TComp_Class_List& Comp_Classes() { return comp_classes_; }
    const TComp_Class_List& Comp_Classes() const { return comp_classes_; }
    std::vector<TComp_Config_Class>& Layouts() { return layouts_; }
    const std::vector<TComp_Config_Class>& Layouts() const { return layouts_; }
    // The script stays the same object for the content's life, so pilots may keep a reference.
    TAI_Script_Holder& AI_Script() { return ai_script_; }
    const TAI_Script& Script() const { return ai_script_.Script(); }
    TClass_XFile_List& Model_Classes() { return model_classes_; }
    const TClass_XFile_List& Model_Classes() const { return model_classes_; }
    TBitmap_Effect_List& Bitmap_Effects() { return bitmap_effects_; }
    const TBitmap_Effect_List& Bitmap_Effects() const { return bitmap_effects_; }
    // The starting player ship classes, then the arena's, in file order.
    const std::vector<TScene_Ship_Class>& Ship_Classes() const { return ship_classes_; }
    std::vector<TScene_Ship_Class>& Ship_Classes() { return ship_classes_; }

private:
    std::filesystem::path folder_;
    TShip_Component_List components_;
    TComp_Class_List comp_classes_;
    std::vector<TComp_Config_Class> layouts_;
    TAI_Script_Holder ai_script_;
    TClass_XFile_List model_classes_;
    TBitmap_Effect_List bitmap_effects_;
    std::vector<TScene_Ship_Class> ship_classes_;
};
