/*
 * Fills a TCampaign_Content from one campaign folder and finds the default campaign folder. Load
 * empties the content and walks Campaign_Files in table order, resolving each name in the folder.
 * Loader_For picks the loader for each file; arena ships instead go to a local list. Loader error
 * lines, formatted by Located, are gathered into one list. After the walk, the arena classes are
 * appended after the starting classes, and the lines go to the caller or are shown.
 */
#include "campaign/Campaign_Content.h"

#include "foundation/ErrorReport.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"

#include <optional>

namespace {

// The row order here is the load order Load follows. Only the last row is marked arena_only.
constexpr std::array<TCampaign_File, 7> kCampaign_Files = {{
    {"ComponentLayouts.txt", TCampaign_Part::Component_Layouts},
    {"ComponentClasses.txt", TCampaign_Part::Component_Classes},
    {"AIScript.txt", TCampaign_Part::AI_Script},
    {"ModelClasses.txt", TCampaign_Part::Model_Classes},
    {"BitmapEffects.txt", TCampaign_Part::Bitmap_Effects},
    {"StartingPlayerShips.txt", TCampaign_Part::Starting_Ships},
    {"ArenaShips.txt", TCampaign_Part::Arena_Ships, true},
}};

// "file:line: text", without the line when the text is about the whole file.
std::string Located(const std::filesystem::path& file, int32_t line, const std::string& text) {
    return file.string() + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + text;
}

}  // namespace

std::optional<std::filesystem::path> Default_Campaign_Folder(const std::filesystem::path& data_folder) {
    if (data_folder.empty()) {
        return std::nullopt;
    }
    // The nested place is tried first, and the first name that resolves to a directory wins.
    for (const char* name : {"Campaigns\\lantern_concord", "lantern_concord"}) {
        std::optional<std::filesystem::path> folder = Resolve_Content_Name(data_folder, name);
        if (folder && fs_util::Is_Directory(*folder)) {
            return folder;
        }
    }
    return std::nullopt;
}

const std::array<TCampaign_File, 7>& Campaign_Files() {
    return kCampaign_Files;
}

std::unique_ptr<TData_File_Loader> TCampaign_Content::Loader_For(const TCampaign_File& file,
                                                                const std::filesystem::path& path) {
    // Starting_Ships passes kStarting_Ships_Race, while Arena_Ships gets no race and reads
    // straight into ship_classes_. Load reads arena ships itself, so that ordering rule lives
    // there.
    switch (file.part) {
    case TCampaign_Part::Component_Layouts:
        return std::make_unique<TComp_Config_Class_Data_File_Loader>(path, layouts_);
    case TCampaign_Part::Component_Classes:
        // Weapon damage and range are read at the scale of 1; a campaign's own scale multiplies
        // them where it is applied.
        return std::make_unique<TComp_Class_Data_File_Loader>(path, comp_classes_);
    case TCampaign_Part::AI_Script:
        // Offsets and distances are read at map scale 1.
        return std::make_unique<TAI_Script_File_Loader>(path, ai_script_.Script(), 1.0);
    case TCampaign_Part::Model_Classes:
        return std::make_unique<TClass_XFile_Data_File_Loader>(path, model_classes_);
    case TCampaign_Part::Bitmap_Effects:
        return std::make_unique<TBitmap_Effect_Data_File_Loader>(path, bitmap_effects_);
    case TCampaign_Part::Starting_Ships:
        return std::make_unique<TScene_Ship_Class_Reader>(path, ship_classes_, kStarting_Ships_Race);
    case TCampaign_Part::Arena_Ships:
        return std::make_unique<TScene_Ship_Class_Reader>(path, ship_classes_);
    }
    // Reached only for a value outside the enum's seven parts.
    return nullptr;
}

void TCampaign_Content::Clear() {
    folder_.clear();
    components_.Clear_Components();
    comp_classes_.Clear();
    layouts_.clear();
    ai_script_.Clear();
    model_classes_.Clear();
    bitmap_effects_.Clear();
    ship_classes_.clear();
}

bool TCampaign_Content::Load(const std::filesystem::path& folder, TCampaign_Use use,
                             std::vector<std::string>* errors) {
    // Clearing first means classes from a previously loaded folder never mix with this one's, even
    // when loading fails.
    Clear();
    folder_ = folder;
    std::vector<std::string> lines;
    // The starting ships come before the arena's in the class list, whatever order the files are
    // read in.
    std::vector<TScene_Ship_Class> arena_ships;
    for (const TCampaign_File& file : Campaign_Files()) {
        const std::optional<std::filesystem::path> found = Resolve_Content_Name(folder, file.name);
        if (!found || !fs_util::Exists(*found)) {
            // A missing arena-only file is an error only when loading for the arena; a game skips
            // it silently.
            if (!file.arena_only || use == TCampaign_Use::Arena) {
                lines.push_back(Located(folder / file.name, 0, "the file is missing"));
            }
            continue;
        }
        std::unique_ptr<TData_File_Loader> loader;
        if (file.part == TCampaign_Part::Arena_Ships) {
            loader = std::make_unique<TScene_Ship_Class_Reader>(*found, arena_ships);
        } else {
            loader = Loader_For(file, *found);
        }
        // Loading goes on after a file reports errors, so every file's problems appear together in
        // one list.
        loader->Load();
        const TData_File_Error_List& found_errors = loader->Error_List();
        for (size_t i = 0; i < found_errors.Count(); ++i) {
            lines.push_back(Located(*found, found_errors.Line(i), found_errors.Text(i)));
        }
    }
    // With 2 starting classes and 3 arena classes, the list holds the 2 starting classes first,
    // then the 3 arena ones.
    ship_classes_.insert(ship_classes_.end(), std::make_move_iterator(arena_ships.begin()),
                         std::make_move_iterator(arena_ships.end()));
    // This check runs only when nothing else failed, so a list left empty by broken files adds no
    // second error.
    if (lines.empty() && ship_classes_.empty()) {
        lines.push_back(Located(folder, 0, "the campaign has no starting ship classes"));
    }
    if (lines.empty()) {
        return true;
    }
    // When the caller passes a list, its old contents are replaced rather than appended to.
    if (errors != nullptr) {
        *errors = std::move(lines);
    } else {
        Show_Error_List(lines, "Campaign Content Errors: ", folder.string());
    }
    return false;
}
