#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where every file of the game lives. Two roots, kept apart on purpose:
//  - the program data folder holds the read-only content shipped with the game: "Data\",
//    "Images\", "Sounds\", "Music\", "Fonts\", "xfiles\" and "Campaigns\";
//  - the user data folder holds everything the game writes: the working game folder "CurrGame\",
//    the save slots "Savegames\slot01" to "slot10", "Temp\", the high scores and the log.
// Content names come from data and save files, so every name is checked: either slash, any
// letter case, and never a way out of its root (no "..", no absolute path, no drive letter).
class TPath_Settings {
public:
    TPath_Settings(std::filesystem::path program_data, std::filesystem::path user_data);

    // Sets the campaign folder name (a folder of "Campaigns\"); empty clears it. A name that is not
    // a single plain folder name is refused: false with the reason, and the name stays as it was.
    bool Set_Campaign_Directory(std::string_view name, std::string* error = nullptr);
    const std::string& Campaign_Directory() const { return campaign_; }

    // The file a content name means: the campaign folder's copy when a campaign is set and has the
    // file, otherwise the program's own (which may not exist; callers test for that). The sub-folder
    // is one of the game's own ("Sounds\", "Images\UI\"), the file name may come from content.
    // nullopt with the reason in error when the name is refused.
    std::optional<std::filesystem::path> Resolve_Path(std::string_view sub_folder, std::string_view file_name,
                                                      std::string* error = nullptr) const;
    // A file of the campaign folder only, without falling back to the program's ("CampaignData.txt",
    // the files it names, the people name lists). nullopt when no campaign is set or the name is
    // refused.
    std::optional<std::filesystem::path> Resolve_Campaign_File(std::string_view file_name,
                                                               std::string* error = nullptr) const;

    // Read-only content.
    const std::filesystem::path& Program_Data_Folder() const { return program_data_; }
    std::filesystem::path Campaigns_Folder() const;
    // The campaign's folder; nullopt when no campaign is set.
    std::optional<std::filesystem::path> Campaign_Folder() const;
    std::filesystem::path Program_Images_Folder() const;
    std::optional<std::filesystem::path> Campaign_Images_Folder() const;

    // Writable state.
    const std::filesystem::path& User_Data_Folder() const { return user_data_; }
    std::filesystem::path Current_Game_Folder() const;
    // "Savegames\slot01" to "Savegames\slot10"; nullopt for a slot outside 1 to 10.
    std::optional<std::filesystem::path> Slot_Folder(int slot) const;
    std::filesystem::path Temp_Folder() const;
    // The high-score table. A campaign that ships its own "Data\Highscores.dat" keeps its table
    // apart, under "Campaigns\<name>\" of the user data folder; its shipped copy (Resolve_Path) can
    // seed the table the first time.
    std::filesystem::path High_Score_File() const;
    std::filesystem::path Log_File() const;

private:
    std::filesystem::path program_data_;
    std::filesystem::path user_data_;
    std::string campaign_;
};

// "Savegames\slot" + the slot with at least two digits: the relative name of a slot folder.
std::string Slot_Folder_Name(int slot);
