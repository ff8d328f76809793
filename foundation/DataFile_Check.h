#pragma once
#include "foundation/DataFile_Loader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The data checker behind "orvane --check-data DIR": loads every class data file it knows in a
// folder through the game's own loaders and lists what the game would report, word for word, as
// "file:line: message", plus warnings about the format's silent traps.

// One line of the checker's findings.
struct TData_Check_Message {
    enum class Kind { Error, Warning, Note };
    std::string file;  // the file as shown: the checked folder joined with the file's name
    int32_t line = 0;  // 1-based; 0 when it is about the whole file
    Kind kind = Kind::Error;
    std::string text;  // for errors, the game's error line word for word

    // "file:line: text", "file:line: warning: text", "file: note: text" (no line when 0).
    std::string Format() const;
};

// What a check function is given: the folder, the file found for its entry, and where to put what
// it finds. A check for a file that names others (a campaign's data file) may check those as well.
class TData_Check_Context {
public:
    TData_Check_Context(std::filesystem::path folder, std::filesystem::path file, std::string shown_name);

    const std::filesystem::path& Folder() const { return folder_; }
    // The real path of the file found for the entry (its spelling on disk).
    const std::filesystem::path& File() const { return file_; }

    // Runs the loader in checking mode and records its error lines and warnings under the file's
    // shown name (or shown_file when given, for a loader of another file).
    void Check_Loader(TData_File_Loader& loader, const std::string& shown_file = {});
    // Records one finding about the entry's file (or shown_file).
    void Add(TData_Check_Message::Kind kind, int32_t line, std::string text,
             const std::string& shown_file = {});

    const std::vector<TData_Check_Message>& Messages() const { return messages_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::string shown_name_;
    std::vector<TData_Check_Message> messages_;
};

// Checks one file; it must not throw (a throw is caught and reported as an error of the file).
using TData_Check_Function = std::function<void(TData_Check_Context&)>;

// The class data files the checker knows, by file name. Each kind of content registers its file
// with one line, for instance:
//     registry.Add("DebugSettings.txt", [](TData_Check_Context& c) {
//         TDebug_Settings s; TDebug_Settings_Data_File_Loader l(c.File(), s); c.Check_Loader(l); });
class TData_Check_Registry {
public:
    struct Entry {
        std::string file_name;  // found in the folder without regard to ASCII case
        TData_Check_Function check;
    };
    void Add(std::string file_name, TData_Check_Function check);
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

struct TData_Check_Result {
    std::vector<std::string> lines;             // every finding, then a summary line
    std::vector<TData_Check_Message> messages;  // every finding (the lines without the summary)
    int exit_code = 0;                          // 1 when there was an error or the folder cannot be checked
    int files_checked = 0;
    int errors = 0;
    int warnings = 0;
};

// Checks every registered file present in folder, in the registry's order. A folder with none of
// them gives a note and exit code 0; a folder that does not exist gives exit code 1.
TData_Check_Result Check_Data_Folder(const std::filesystem::path& folder,
                                     const TData_Check_Registry& registry);

// The two halves of Check_Data_Folder, for a check over several folders: the findings of the
// registered files present in folder are added to result (the folder must exist); then the summary
// line about shown_folder (or the note when nothing was checked) is added and the exit code set.
void Check_Data_Files(const std::filesystem::path& folder, const TData_Check_Registry& registry,
                      TData_Check_Result& result);
void Finish_Data_Check(const std::filesystem::path& shown_folder, const TData_Check_Registry& registry,
                       TData_Check_Result& result);
