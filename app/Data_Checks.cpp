#include "app/Data_Checks.h"

#include "ai/AI_Script.h"
#include "device/WDX.h"
#include "foundation/DebugSettings.h"
#include "foundation/HUDSettings.h"
#include "platform/ContentPath.h"
#include "ships/Class_Comp.h"
#include "ships/Class_CompConfig.h"
#include "space/BitmapEffects.h"
#include "space/Class_XFiles.h"
#include "space/XFileObject.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

TData_Check_Registry Game_Data_Checks() {
    TData_Check_Registry registry;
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
    // Until the campaign file names them, the default campaign's names are used.
    registry.Add("ComponentLayouts.txt", [](TData_Check_Context& c) {
        std::vector<TComp_Config_Class> layouts;
        TComp_Config_Class_Data_File_Loader l(c.File(), layouts);
        c.Check_Loader(l);
    });
    registry.Add("ComponentClasses.txt", [](TData_Check_Context& c) {
        TComp_Class_List classes;
        TComp_Class_Data_File_Loader l(c.File(), classes);
        c.Check_Loader(l);
    });
    // Offsets and distances are checked at map scale 1; the scale only multiplies them.
    registry.Add("AIScript.txt", [](TData_Check_Context& c) {
        TAI_Script script;
        TAI_Script_File_Loader l(c.File(), script, 1.0);
        c.Check_Loader(l);
    });
    registry.Add("ModelClasses.txt", [](TData_Check_Context& c) {
        TClass_XFile_List classes;
        TClass_XFile_Data_File_Loader l(c.File(), classes);
        c.Check_Loader(l);
        // The models and textures the classes name: the campaign's folders first, then the
        // program's, whose data folder holds the campaign folder (directly or in "Campaigns").
        std::filesystem::path program = c.Folder().parent_path();
        if (Equal_Fold_Ascii(program.filename().string(), "Campaigns")) {
            program = program.parent_path();
        }
        auto sub = [](const std::filesystem::path& root, std::string_view name) {
            return Resolve_Content_Name(root, name).value_or(root / name);
        };
        TWDX_Config folders;
        folders.model_folder_alternate = sub(c.Folder(), "xfiles");
        folders.model_folder = sub(program, "xfiles");
        const TTexture_Resolver resolve =
            Folder_Texture_Resolver({sub(c.Folder(), "Images"), sub(program, "Images")});
        Check_Model_Class_Files(classes, folders, resolve, [&](const std::string& problem) {
            c.Add(TData_Check_Message::Kind::Warning, 0, problem);
        });
    });
    registry.Add("BitmapEffects.txt", [](TData_Check_Context& c) {
        TBitmap_Effect_List effects;
        TBitmap_Effect_Data_File_Loader l(c.File(), effects);
        c.Check_Loader(l);
        // Each sprite sheet in "Images\Effects": the campaign's first, then the program's.
        std::filesystem::path program = c.Folder().parent_path();
        if (Equal_Fold_Ascii(program.filename().string(), "Campaigns")) {
            program = program.parent_path();
        }
        std::vector<std::string> reported;
        for (int32_t n = 1; n <= effects.Count(); ++n) {
            const std::string& sheet = effects.Effect(n)->bitmap_file;
            if (sheet.empty() || std::find(reported.begin(), reported.end(), sheet) != reported.end()) {
                continue;
            }
            const std::string name = "Images/Effects/" + sheet;
            auto found_under = [&name](const std::filesystem::path& root) {
                const std::optional<std::filesystem::path> path = Resolve_Content_Name(root, name);
                return path && std::filesystem::exists(*path);
            };
            if (!found_under(c.Folder()) && !found_under(program)) {
                reported.push_back(sheet);
                c.Add(TData_Check_Message::Kind::Warning, 0,
                      "effect \"" + effects.Effect(n)->effect_name + "\": picture \"" + sheet +
                          "\" is not in Images\\Effects");
            }
        }
    });
    return registry;
}
