/*
 * Checks a game's class data files through the game's own loaders, for "--check-data" and for the
 * check made before the game starts. Game_Data_Checks registers one check per file name. Every
 * campaign-file check and the asteroid check share one TCampaign_Names_Cache, which keeps one
 * TCampaign_Names per campaign folder. That object reads ModelClasses.txt, ComponentClasses.txt,
 * ComponentLayouts.txt and BitmapEffects.txt at most once each, and only when a reference first
 * needs them. It looks for models and pictures in the campaign's folders and in the program's
 * folders. Check_Game_Data turns a content root into the folders to check, gathers every report
 * into one result and summarises it once, while Check_Start_Content checks only the default
 * campaign and splits warnings from errors.
 */
#include "app/Data_Checks.h"

#include "ai/AI_Script.h"
#include "campaign/Class_Campaign.h"
#include "campaign/Stellar_Types.h"
#include "device/WDX.h"
#include "campaign/Campaign_Content.h"
#include "foundation/DebugLog.h"
#include "foundation/DebugSettings.h"
#include "foundation/HUDSettings.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "space/BitmapEffects.h"
#include "space/Class_XFiles.h"
#include "space/XFileObject.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// When Resolve_Content_Name finds nothing, the name is joined to the root as written, so callers
// always get a path even for a file that does not exist.
fs::path Sub(const fs::path& root, std::string_view name) {
    return Resolve_Content_Name(root, name).value_or(root / name);
}

// False both when the name resolves to nothing and when the resolved path does not exist on disk.
bool Has_File(const fs::path& folder, std::string_view name) {
    const std::optional<fs::path> path = Resolve_Content_Name(folder, name);
    return path && fs_util::Exists(*path);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The program's data folder above a campaign folder: its parent, or the parent of "Campaigns".
fs::path Program_Folder_Of(const fs::path& campaign) {
    // For example, ".../Campaigns/Main" gives ".../Campaigns", which matches "Campaigns" without
    // regard to letter case, so the result is "..."; a campaign at ".../Mod" gives "..." directly.
    fs::path program = campaign.parent_path();
    if (Equal_Fold_Ascii(program.filename().string(), "Campaigns")) {
        program = program.parent_path();
    }
    return program;
}

// What the names in a campaign's files are looked up in: its other files, each read once (quietly:
// their own mistakes are reported where they are checked) when a name first needs it, and the
// model and picture folders of the campaign and of the program.
class TCampaign_Names {
public:
    // program_ is computed from folder_ here, which works only because folder_ is declared before
    // program_; swapping those fields would read an empty path. No class file is read yet: each
    // one loads on the first Resolve that needs it.
    explicit TCampaign_Names(fs::path folder)
        : folder_(std::move(folder)), program_(Program_Folder_Of(folder_)) {
        folders_.model_folder_alternate = Sub(folder_, "xfiles");
        folders_.model_folder = Sub(program_, "xfiles");
        textures_ = Folder_Texture_Resolver({Sub(folder_, "Images"), Sub(program_, "Images")});
        effect_pictures_ = Effect_Pictures_In({folder_, program_});
    }

    // Returns the reasons a name does not resolve, so an empty list means it was found; a
    // reference kind not listed below is always accepted.
    std::vector<std::string> Resolve(const TData_Reference& r) {
        const std::string name(r.name);
        if (r.kind == kData_Reference_Model_Class) {
            return Model_Class(name);
        }
        if (r.kind == kData_Reference_Model_File) {
            return Model_File_Problems(folders_, textures_, name, r.context);
        }
        if (r.kind == kData_Reference_Texture) {
            return textures_(name).empty()
                       ? Reasons("the picture is in neither the campaign's nor the program's Images folder")
                       : Reasons();
        }
        if (r.kind == kData_Reference_Effect_Picture) {
            return effect_pictures_(name).empty()
                       ? Reasons("the picture is in neither the campaign's nor the program's Images\\Effects "
                                 "folder")
                       : Reasons();
        }
        if (r.kind == kData_Reference_Component_Class) {
            return Component_Class(name);
        }
        if (r.kind == kData_Reference_Layout) {
            return Layout_Named(name);
        }
        if (r.kind == kData_Reference_Slot_Group) {
            return Slot_Group(name, r.context, r.number);
        }
        if (r.kind == kData_Reference_Weapon_Effect || r.kind == kData_Reference_Explosion_Effect) {
            return Effect(r);
        }
        return {};
    }

private:
    // An empty reason gives an empty list, so Reasons() means "no problem".
    static std::vector<std::string> Reasons(std::string reason = {}) {
        return reason.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::move(reason)};
    }
    static std::string Missing(std::string_view file) {
        return "the campaign has no " + std::string(file) + " to find it in";
    }

    // The campaign's file of that name, read quietly into what the loader fills; false when the
    // campaign has no such file.
    template <class Loader, class... Args>
    bool Read(std::optional<bool>& read, std::string_view file, Args&... targets) {
        // The optional has three states: unset means not tried yet, false means the campaign has
        // no such file, and true means the file was loaded. Because of this each file is looked up
        // and loaded at most once for each campaign folder. The loader's own errors are not
        // reported here.
        if (!read) {
            read = Has_File(folder_, file);
            if (*read) {
                Loader loader(Sub(folder_, file), targets...);
                loader.Load();
            }
        }
        return *read;
    }

    std::vector<std::string> Model_Class(const std::string& name) {
        // An exact lookup comes first; only when it fails are the classes (numbered from 1)
        // scanned without regard to case, so that "frigate" against "Frigate" gets a letter-case
        // hint instead of "no such class".
        if (!Read<TClass_XFile_Data_File_Loader>(models_read_, "ModelClasses.txt", models_)) {
            return Reasons(Missing("ModelClasses.txt"));
        }
        if (models_.Find_Class(name) != nullptr) {
            return {};
        }
        for (int32_t n = 1; n <= models_.Count(); ++n) {
            if (Equal_Fold_Ascii(models_.Class_At(n)->name, name)) {
                return Reasons(
                    "model class names match letter case exactly, and ModelClasses.txt writes it " +
                    Quoted(models_.Class_At(n)->name));
            }
        }
        return Reasons("ModelClasses.txt has no model class of that name");
    }

    std::vector<std::string> Component_Class(const std::string& name) {
        if (!Read<TComp_Class_Data_File_Loader>(components_read_, "ComponentClasses.txt", components_)) {
            return Reasons(Missing("ComponentClasses.txt"));
        }
        // Its own generator: looking does not move the game's random sequence.
        TRandom_Generator random(1);
        return components_.Pick_Comp_Class(name, random) != nullptr
                   ? Reasons()
                   : Reasons("ComponentClasses.txt has no component class of that name");
    }

    // The layout of that name as the game picks it (the last of the name), or nullptr.
    const TComp_Config_Class* Find_Layout(std::string_view name) {
        // Gives nullptr both when the file is missing and when no layout has the name; callers
        // tell these apart through layouts_read_. The loop keeps overwriting found, so if two
        // layouts are named "Cruiser", the second one is returned.
        if (!Read<TComp_Config_Class_Data_File_Loader>(layouts_read_, "ComponentLayouts.txt", layouts_)) {
            return nullptr;
        }
        const TComp_Config_Class* found = nullptr;
        for (const TComp_Config_Class& layout : layouts_) {
            found = layout.layout_name == name ? &layout : found;
        }
        return found;
    }

    std::vector<std::string> Layout_Named(const std::string& name) {
        if (Find_Layout(name) != nullptr) {
            return {};
        }
        // Find_Layout has already called Read, so layouts_read_ is always set when it is
        // dereferenced here.
        if (!*layouts_read_) {
            return Reasons(Missing("ComponentLayouts.txt"));
        }
        for (const TComp_Config_Class& layout : layouts_) {
            if (Equal_Fold_Ascii(layout.layout_name, name)) {
                return Reasons("layout names match letter case exactly, and ComponentLayouts.txt writes it " +
                               Quoted(layout.layout_name));
            }
        }
        return Reasons("ComponentLayouts.txt has no layout of that name");
    }

    // use is the reference's number, which is this component's position among its class's
    // components for the group. Each slot whose group name matches exactly adds 1 through the
    // bool. For example, with 2 "Gun" slots, use 3 is reported and use 2 passes.
    std::vector<std::string> Slot_Group(const std::string& group, std::string_view layout_name, int32_t use) {
        const TComp_Config_Class* layout = Find_Layout(layout_name);
        if (layout == nullptr) {
            // This covers a missing layout file as well as a missing layout name.
            return {};  // the layout itself is reported
        }
        int32_t slots = 0;
        for (int32_t i = 1; i <= layout->Slot_Count(); ++i) {
            slots += layout->Slot(i)->group_name == group;
        }
        if (slots == 0) {
            return Reasons("the layout " + Quoted(layout_name) +
                           " has no slot of that group (group names match letter case exactly)");
        }
        if (use > slots) {
            return Reasons("the layout " + Quoted(layout_name) + " has " + std::to_string(slots) + " slot" +
                           (slots == 1 ? "" : "s") + " of that group, and this is component " +
                           std::to_string(use) + " of the class to go there: it would find no free slot");
        }
        return {};
    }

    // A weapon effect must match both the weapon type (the reference's context) and the name
    // through Find_Bitmap_Effect, where nonzero means found. An explosion passes if any Explosion
    // effect has that name as its specific type or its effect name, compared without regard to
    // case.
    std::vector<std::string> Effect(const TData_Reference& r) {
        if (!Read<TBitmap_Effect_Data_File_Loader>(effects_read_, "BitmapEffects.txt", effects_)) {
            return Reasons(Missing("BitmapEffects.txt"));
        }
        if (r.kind == kData_Reference_Weapon_Effect) {
            return effects_.Find_Bitmap_Effect(TBitmap_Effect_Type::Weapon, r.context, r.name) != 0
                       ? Reasons()
                       : Reasons(
                             "BitmapEffects.txt has no \"Weapon\" effect of that name for the weapon type " +
                             Quoted(r.context));
        }
        for (int32_t n = 1; n <= effects_.Count(); ++n) {
            const TBitmap_Effect& e = *effects_.Effect(n);
            if (e.effect_type == TBitmap_Effect_Type::Explosion &&
                (Equal_Fold_Ascii(e.specific_type, r.name) || Equal_Fold_Ascii(e.effect_name, r.name))) {
                return {};
            }
        }
        return Reasons("BitmapEffects.txt has no \"Explosion\" effect, or family of them, of that name");
    }

    fs::path folder_;
    fs::path program_;
    TWDX_Config folders_;
    TTexture_Resolver textures_;
    TEffect_Picture_Resolver effect_pictures_;
    // Each optional stays empty until Read first tries that file.
    std::optional<bool> models_read_, components_read_, layouts_read_, effects_read_;
    TClass_XFile_List models_;
    TComp_Class_List components_;
    std::vector<TComp_Config_Class> layouts_;
    TBitmap_Effect_List effects_;
};

// The names of every campaign folder a check run meets, each made when first needed.
class TCampaign_Names_Cache {
public:
    TData_Reference_Resolver Resolver_For(const fs::path& folder) {
        // operator[] inserts an empty pointer for a folder it has not seen. Keys are paths as
        // given, so two spellings of the same folder get separate entries.
        std::unique_ptr<TCampaign_Names>& names = cache_[folder];
        if (!names) {
            names = std::make_unique<TCampaign_Names>(folder);
        }
        TCampaign_Names* found = names.get();
        // The resolver holds a raw pointer; it stays valid because the entry is never removed and
        // the cache is kept alive by the shared_ptr in the checks.
        return [found](const TData_Reference& r) { return found->Resolve(r); };
    }

private:
    std::map<fs::path, std::unique_ptr<TCampaign_Names>> cache_;
};

// The check of a campaign's file, read by the loader the campaign content reads it with, the names
// in it looked up in the campaign's other files.
TData_Check_Function Checked_With_Names(std::shared_ptr<TCampaign_Names_Cache> names, TCampaign_File file) {
    // Capturing the shared_ptr keeps the cache, and so every pointer handed out by Resolver_For,
    // alive as long as the registry holds this check. Each run uses a fresh TCampaign_Content only
    // to get the loader the game would use for this file.
    return [names, file](TData_Check_Context& c) {
        TCampaign_Content content;
        std::unique_ptr<TData_File_Loader> loader = content.Loader_For(file, c.File());
        loader->Set_Reference_Resolver(names->Resolver_For(c.Folder()));
        c.Check_Loader(*loader);
    };
}

}  // namespace

// Each call builds a new registry with its own empty name cache, so names are re-read for every
// registry. The settings files, CampaignData.txt and the nebula types get no resolver, so names in
// them are not looked up.
TData_Check_Registry Game_Data_Checks() {
    TData_Check_Registry registry;
    auto names = std::make_shared<TCampaign_Names_Cache>();
    // One line per file, in the order the checker reports them:
    //     registry.Add("Name.txt", [](TData_Check_Context& c) { TName_Loader l(c.File(), ...);
    //     c.Check_Loader(l); });
    registry.Add("DebugSettings.txt", [](TData_Check_Context& c) {
        TDebug_Settings settings;
        TDebug_Settings_Data_File_Loader loader(c.File(), settings);
        c.Check_Loader(loader);
    });
    registry.Add("HUDSettings.txt", [](TData_Check_Context& c) {
        THUD_Settings settings;
        THUD_Settings_Data_File_Loader loader(c.File(), settings);
        c.Check_Loader(loader);
    });
    registry.Add("CampaignData.txt", [](TData_Check_Context& c) {
        TClass_Campaign campaign;
        TClass_Campaign_Data_File_Loader loader(c.File(), campaign);
        c.Check_Loader(loader);
    });
    // The stellar types of the star systems, at both detail levels.
    for (const char* name : {"AsteroidTypes.txt", "AsteroidTypesLow.txt"}) {
        registry.Add(name, [names](TData_Check_Context& c) {
            std::vector<TAsteroid_Field_Type> types;
            TStellarObjType_Asteroids_Data_File_Loader loader(c.File(), types);
            loader.Set_Reference_Resolver(names->Resolver_For(c.Folder()));
            c.Check_Loader(loader);
        });
    }
    for (const char* name : {"NebulaTypes.txt", "NebulaTypesLow.txt"}) {
        registry.Add(name, [](TData_Check_Context& c) {
            std::vector<TNebula_Type> types;
            TStellarObjType_Nebulae_Data_File_Loader loader(c.File(), types);
            c.Check_Loader(loader);
        });
    }
    // The campaign's files, from the one list the game loads a campaign by. Until the campaign file
    // names them, the default campaign's names are used.
    for (const TCampaign_File& file : Campaign_Files()) {
        registry.Add(std::string(file.name), Checked_With_Names(names, file));
    }
    return registry;
}

namespace {

// True when the folder holds any file name the registry checks.
bool Holds_Known_File(const fs::path& folder, const TData_Check_Registry& registry) {
    return std::any_of(registry.Entries().begin(), registry.Entries().end(),
                       [&](const TData_Check_Registry::Entry& e) { return Has_File(folder, e.file_name); });
}

// Through the error_code overloads, an unreadable folder gives an empty list and an entry whose
// kind cannot be read is skipped, so nothing throws. The sort keeps the report order the same from
// run to run.
std::vector<fs::path> Sorted_Subfolders(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code kind_error;
        if (entry.is_directory(kind_error)) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The folders a content root is checked as: the root itself when it holds class data files,
// "Data", each folder in "Campaigns", and each other folder of the root that holds class data files
// (a campaign placed directly in it). A folder that is no root is checked as itself.
std::vector<fs::path> Folders_To_Check(const fs::path& folder, const TData_Check_Registry& registry) {
    // A folder is treated as a content root only when it has a "Data" or a "Campaigns" subfolder;
    // otherwise it is checked as one folder of data files.
    const std::optional<fs::path> data = Resolve_Content_Name(folder, "Data");
    const std::optional<fs::path> campaigns = Resolve_Content_Name(folder, "Campaigns");
    const bool has_data = data && fs_util::Is_Directory(*data);
    const bool has_campaigns = campaigns && fs_util::Is_Directory(*campaigns);
    if (!has_data && !has_campaigns) {
        return {folder};
    }
    std::vector<fs::path> folders;
    if (Holds_Known_File(folder, registry)) {
        folders.push_back(folder);
    }
    if (has_data) {
        folders.push_back(*data);
    }
    if (has_campaigns) {
        for (const fs::path& campaign : Sorted_Subfolders(*campaigns)) {
            folders.push_back(campaign);
        }
    }
    // "Data" and "Campaigns" were added above, so they are skipped here to avoid checking them
    // twice.
    for (const fs::path& sub : Sorted_Subfolders(folder)) {
        if ((!has_data || sub != *data) && (!has_campaigns || sub != *campaigns) &&
            Holds_Known_File(sub, registry)) {
            folders.push_back(sub);
        }
    }
    return folders;
}

}  // namespace

TData_Check_Result Check_Game_Data(const fs::path& folder, const TData_Check_Registry& registry) {
    // A path that is not a folder goes to the single-folder check only so that it explains why it
    // cannot be checked.
    if (!fs_util::Is_Directory(folder)) {
        return Check_Data_Folder(folder, registry);  // says why it cannot be checked
    }
    TData_Check_Result result;
    // All folders report into one result, and Finish_Data_Check runs once afterwards so that a
    // single summary covers them all.
    for (const fs::path& sub : Folders_To_Check(folder, registry)) {
        Check_Data_Files(sub, registry, result);
    }
    Finish_Data_Check(folder, registry, result);
    return result;
}

std::vector<std::string> Required_Campaign_Files(bool arena) {
    std::vector<std::string> files;
    for (const TCampaign_File& file : Campaign_Files()) {
        // Files marked arena_only are required only for an arena run.
        if (arena || !file.arena_only) {
            files.emplace_back(file.name);
        }
    }
    return files;
}

std::vector<std::string> Check_Start_Content(const fs::path& data_folder, bool arena,
                                             const std::string& from) {
    // For example, with data folder "/x" and from "--data-dir", shown becomes "\"/x\" (from
    // --data-dir)"; with an empty from, only the quoted folder is shown.
    const std::string shown = Quoted(data_folder.string()) + (from.empty() ? "" : " (from " + from + ")");
    if (!fs_util::Exists(data_folder)) {
        return {"the content folder " + shown + " does not exist"};
    }
    if (!fs_util::Is_Directory(data_folder)) {
        return {"the content folder " + shown + " is not a folder"};
    }
    const std::optional<fs::path> campaign = Default_Campaign_Folder(data_folder);
    if (!campaign) {
        return {"the content folder " + shown + " holds no campaign: the game looks for " +
                kDefault_Campaign_Places + " in it"};
    }
    // Every missing required file is listed before returning, not just the first.
    std::vector<std::string> problems;
    for (const std::string& file : Required_Campaign_Files(arena)) {
        if (!Has_File(*campaign, file)) {
            problems.push_back((*campaign / file).string() +
                               ": the file is missing; the game needs it to start");
        }
    }
    if (!problems.empty()) {
        return problems;  // the names in the other files would only be reported as unresolved
    }
    TData_Check_Result result;
    // The full registry runs on the default campaign only. Warnings go to the start-up log, and
    // every other message (errors and their notes) becomes a reason the game cannot start.
    Check_Data_Files(*campaign, Game_Data_Checks(), result);
    for (const TData_Check_Message& m : result.messages) {
        if (m.kind == TData_Check_Message::Kind::Warning) {
            Log_Line(kLog_Engine_Startup, "Content " + m.Format());
        } else {
            problems.push_back(m.Format());  // the errors, and the notes that explain them
        }
    }
    return problems;
}
