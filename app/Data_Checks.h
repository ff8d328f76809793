#pragma once
#include "foundation/DataFile_Check.h"

#include <filesystem>
#include <string>
#include <vector>

// Every class data file that "orvane --check-data DIR" knows, each checked through the game's own
// loader, with every name in it that refers to another record or file looked up in the campaign
// folder being checked (and in the program's data folder above it, for models and pictures). A new
// kind of content adds its file here with one line.
TData_Check_Registry Game_Data_Checks();

// "orvane --check-data DIR": DIR is either one folder of class data files (a campaign's folder,
// or "Data" with the settings files), or a content root holding "Data" and campaign folders
// ("Campaigns/<folder>", or a campaign folder directly in it), in which case each of them is
// checked and one summary line covers them all.
TData_Check_Result Check_Game_Data(const std::filesystem::path& folder, const TData_Check_Registry& registry);

// The files a campaign must hold for the game's first scene (the arena needs its ship classes as
// well).
std::vector<std::string> Required_Campaign_Files(bool arena);

// What keeps the game from starting on the content of data_folder, each as "file:line: text" (no
// line where a whole file or folder is concerned): a content folder that is missing or holds no
// campaign, a file the scene needs that is missing, and every error --check-data finds in the
// campaign. Empty when the game can start. from says where the folder came from ("--data-dir",
// "ORVANE_DATA_DIR"), for the message about a folder that does not exist. The warnings found go to
// the debug log.
std::vector<std::string> Check_Start_Content(const std::filesystem::path& data_folder, bool arena,
                                             const std::string& from);
