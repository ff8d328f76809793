/*
 * Maps game file names onto the program data and user data roots held by TPath_Settings. Content
 * names are checked with Content_Name_Problem and located with Resolve_Content_Name. The campaign
 * is kept only as a checked folder name, and its folder is resolved again on each call.
 * Resolve_Path prefers the campaign folder's copy and falls back to the program's, while the
 * writable locations are plain joins under the user data root.
 */
#include "foundation/PathSettings.h"

#include "platform/ContentPath.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace {

// Adds a backslash only when the sub-folder is non-empty and lacks a trailing slash: "Sounds" +
// "a.wav" gives "Sounds\a.wav", "Sounds/" keeps its own slash, and "" gives "a.wav".
std::string Join_Name(std::string_view sub_folder, std::string_view file_name) {
    std::string name(sub_folder);
    if (!name.empty() && name.back() != '\\' && name.back() != '/') {
        name += '\\';
    }
    name += file_name;
    return name;
}

// True when the name holds neither kind of slash, so it names one entry rather than a sub-path.
bool Is_Plain_File_Name(std::string_view name) {
    return name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

std::string Slot_Folder_Name(int slot) {
    char text[32];
    // %.2d pads to at least two digits: slot 1 gives "slot01" and slot 10 gives "slot10".
    std::snprintf(text, sizeof text, "slot%.2d", slot);
    return text;
}

TPath_Settings::TPath_Settings(fs::path program_data, fs::path user_data)
    : program_data_(std::move(program_data)), user_data_(std::move(user_data)) {}

bool TPath_Settings::Set_Campaign_Directory(std::string_view name, std::string* error) {
    if (name.empty()) {
        campaign_.clear();
        return true;
    }
    std::string problem = Content_Name_Problem(name);
    // The single-name test runs only after the content check passes, so "Alpha\Beta" is refused
    // even as a valid relative name; the first problem found is the one reported.
    if (problem.empty() && !Is_Plain_File_Name(name)) {
        problem = "campaign folder name \"" + std::string(name) + "\" must be a single folder name";
    }
    if (!problem.empty()) {
        if (error) {
            *error = problem;
        }
        return false;
    }
    // campaign_ changes only on success, so a refused name keeps the previous campaign.
    campaign_ = std::string(name);
    return true;
}

fs::path TPath_Settings::Campaigns_Folder() const {
    auto folder = Resolve_Content_Name(program_data_, "Campaigns");
    // When Resolve_Content_Name gives nothing, the folder name as written is joined on instead.
    return folder ? *folder : program_data_ / "Campaigns";
}

std::optional<fs::path> TPath_Settings::Campaign_Folder() const {
    if (campaign_.empty()) {
        return std::nullopt;
    }
    // Resolved on every call, so nullopt also comes back when the campaign name does not resolve
    // under the program data folder.
    return Resolve_Content_Name(program_data_, "Campaigns\\" + campaign_);
}

fs::path TPath_Settings::Program_Images_Folder() const {
    auto folder = Resolve_Content_Name(program_data_, "Images");
    return folder ? *folder : program_data_ / "Images";
}

std::optional<fs::path> TPath_Settings::Campaign_Images_Folder() const {
    auto campaign = Campaign_Folder();
    if (!campaign) {
        return std::nullopt;
    }
    return Resolve_Content_Name(*campaign, "Images");
}

std::optional<fs::path> TPath_Settings::Resolve_Path(std::string_view sub_folder, std::string_view file_name,
                                                     std::string* error) const {
    // The file name is checked on its own too: "Sounds\" + "/etc/passwd" must not pass as a
    // relative name.
    if (std::string problem = Content_Name_Problem(file_name); !problem.empty()) {
        if (error) {
            *error = problem;
        }
        return std::nullopt;
    }
    std::string name = Join_Name(sub_folder, file_name);
    // The program's copy must resolve even when a campaign copy exists; its error is the one
    // passed back.
    auto own = Resolve_Content_Name(program_data_, name, error);
    if (!own) {
        return std::nullopt;
    }
    if (auto campaign = Campaign_Folder()) {
        // The campaign copy wins only when it exists on disk; a failed resolution here is silent
        // and falls through to the program's copy.
        auto copy = Resolve_Content_Name(*campaign, name);
        if (copy && fs_util::Exists(*copy)) {
            return copy;
        }
    }
    return own;
}

std::optional<fs::path> TPath_Settings::Resolve_Campaign_File(std::string_view file_name,
                                                              std::string* error) const {
    auto campaign = Campaign_Folder();
    if (!campaign) {
        if (error) {
            *error = "no campaign is set, so \"" + std::string(file_name) + "\" has no folder";
        }
        return std::nullopt;
    }
    return Resolve_Content_Name(*campaign, file_name, error);
}

fs::path TPath_Settings::Current_Game_Folder() const {
    return user_data_ / "CurrGame";
}

std::optional<fs::path> TPath_Settings::Slot_Folder(int slot) const {
    // Only slots 1 to 10 have folders.
    if (slot < 1 || slot > 10) {
        return std::nullopt;
    }
    return user_data_ / "Savegames" / Slot_Folder_Name(slot);
}

fs::path TPath_Settings::Temp_Folder() const {
    return user_data_ / "Temp";
}

fs::path TPath_Settings::High_Score_File() const {
    if (auto campaign = Campaign_Folder()) {
        // Only a campaign that ships its own table gets a separate file; otherwise every campaign
        // shares the table at the user data root.
        auto own = Resolve_Content_Name(*campaign, "Data\\Highscores.dat");
        if (own && fs_util::Exists(*own)) {
            // Named as the folder is spelt on disk, so "alpha" and "Alpha" share one table.
            return user_data_ / "Campaigns" / campaign->filename() / "Highscores.dat";
        }
    }
    return user_data_ / "Highscores.dat";
}

fs::path TPath_Settings::Log_File() const {
    return user_data_ / "Log.txt";
}
