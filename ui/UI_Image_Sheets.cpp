/*
 * Finds and loads the interface's pictures. Interface_Picture_Folders builds the search list, and
 * Load walks it through the canvas. Button_Sheet caches each style's sheet in sheets_, or marks
 * the style in missing_sheets_ so it is not tried again. Reload releases every cached sheet and
 * clears both; Set_Folders and the destructor go through it. Pictures from Load_Interface_Picture
 * are not cached, so their callers release them.
 */
#include "ui/UI_Image_Sheets.h"

#include "foundation/DebugLog.h"
#include "foundation/PathSettings.h"
#include "platform/ContentPath.h"

#include <system_error>

std::string Button_Sheet_File(int style) {
    switch (style) {
    case 1:
        return "ButtonsMetal.bmp";
    case 2:
        return "ButtonsMetalLong.bmp";
    case 3:
        return "ButtonsArrow.bmp";
    case 4:
        return "ButtonsBigIcon.bmp";
    case 5:
        return "MiscBackgrounds.bmp";
    default:
        return {};
    }
}

// A folder whose "UI" entry cannot be resolved is left out, so the list may hold two, one or no
// folders; with none, every Load fails with its default reason.
std::vector<std::filesystem::path> Interface_Picture_Folders(const TPath_Settings& paths) {
    std::vector<std::filesystem::path> folders;
    if (auto campaign = paths.Campaign_Images_Folder()) {
        if (auto ui = Resolve_Content_Name(*campaign, "UI")) {
            folders.push_back(*ui);
        }
    }
    if (auto ui = Resolve_Content_Name(paths.Program_Images_Folder(), "UI")) {
        folders.push_back(*ui);
    }
    return folders;
}

TUI_Image_Sheets::TUI_Image_Sheets(TUI_Canvas& canvas, std::vector<std::filesystem::path> folders, TLog log)
    : canvas_(canvas), folders_(std::move(folders)), log_(std::move(log)) {
    if (!log_) {
        log_ = [](const std::string& line) { Log_Line(kLog_Display_Object, line); };
    }
}

TUI_Image_Sheets::~TUI_Image_Sheets() {
    Reload();
}

void TUI_Image_Sheets::Reload() {
    for (auto& [style, picture] : sheets_) {
        canvas_.Release_Picture(picture);
    }
    sheets_.clear();
    missing_sheets_.clear();
}

void TUI_Image_Sheets::Set_Folders(std::vector<std::filesystem::path> folders) {
    folders_ = std::move(folders);
    Reload();
}

TUI_Picture TUI_Image_Sheets::Load(const std::string& file_name) {
    // Kept when no folder holds the file; a file that exists but fails to load overwrites it and
    // the search goes on, so the last failure is the one logged.
    std::string why = "not found in the interface folders";
    for (const std::filesystem::path& folder : folders_) {
        std::string error;
        std::optional<std::filesystem::path> path = Resolve_Content_Name(folder, file_name, &error);
        if (!path) {
            why = error;
            break;  // a refused name is refused in every folder
        }
        std::error_code ec;
        // An error while checking counts as the file being absent.
        if (!std::filesystem::is_regular_file(*path, ec)) {
            continue;
        }
        TUI_Picture picture = canvas_.Load_Picture(path->string(), &error);
        if (picture.Valid()) {
            return picture;
        }
        why = error;
    }
    // reported_ survives Reload, so each name is logged at most once for the object's lifetime.
    if (reported_.insert(file_name).second) {
        log_("Interface picture \"" + file_name + "\" cannot be loaded (" + why +
             "); a plain frame is drawn");
    }
    return {};
}

TUI_Picture TUI_Image_Sheets::Button_Sheet(int style) {
    auto it = sheets_.find(style);
    if (it != sheets_.end()) {
        return it->second;
    }
    const std::string file = Button_Sheet_File(style);
    // A failed style stays in missing_sheets_ until Reload, so a missing sheet costs one search,
    // not one per draw.
    if (file.empty() || missing_sheets_.count(style)) {
        return {};
    }
    TUI_Picture picture = Load(file);
    if (!picture.Valid()) {
        missing_sheets_.insert(style);
        return {};
    }
    sheets_[style] = picture;
    return picture;
}

TUI_Picture TUI_Image_Sheets::Load_Interface_Picture(const std::string& file_name) {
    return Load(file_name);
}

void TUI_Image_Sheets::Release_Interface_Picture(const TUI_Picture& picture) {
    if (picture.Valid()) {
        canvas_.Release_Picture(picture);
    }
}
