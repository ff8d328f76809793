/*
 * Runs registered per-file checks over a content folder and gathers their findings into one
 * result. Check_Data_Files finds each registry entry's file in the folder and skips absent ones.
 * It runs the entry's check against a fresh TData_Check_Context and copies that context's messages
 * into the result, counting errors and warnings. Finish_Data_Check then adds the summary or note
 * and sets the exit code; Check_Data_Folder calls the two in that order once the folder is known
 * to be a directory.
 */
#include "foundation/DataFile_Check.h"

#include "platform/ContentPath.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <exception>

namespace {

// Picks the noun by count: (1, "file", "files") gives "1 file", and 0 gives "0 files".
std::string Count_Of(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string TData_Check_Message::Format() const {
    std::string out = file + ":";
    if (line > 0) {
        out += std::to_string(line) + ":";
    }
    out += " ";
    if (kind == Kind::Warning) {
        out += "warning: ";
    } else if (kind == Kind::Note) {
        out += "note: ";
    }
    return out + text;
}

TData_Check_Context::TData_Check_Context(std::filesystem::path folder, std::filesystem::path file,
                                         std::string shown_name)
    : folder_(std::move(folder)), file_(std::move(file)), shown_name_(std::move(shown_name)) {}

void TData_Check_Context::Add(TData_Check_Message::Kind kind, int32_t line, std::string text,
                              const std::string& shown_file) {
    // An empty shown_file means the entry's own file, under the name given at construction.
    messages_.push_back({shown_file.empty() ? shown_name_ : shown_file, line, kind, std::move(text)});
}

void TData_Check_Context::Check_Loader(TData_File_Loader& loader, const std::string& shown_file) {
    using Kind = TData_Check_Message::Kind;
    loader.Set_Checking(true);
    loader.Load();
    const std::string& shown = shown_file.empty() ? shown_name_ : shown_file;
    std::vector<TData_Check_Message> found;
    const TData_File_Error_List& errors = loader.Error_List();
    for (size_t i = 0; i < errors.Count(); ++i) {
        found.push_back({shown, errors.Line(i), Kind::Error, errors.Text(i)});
        // A "could not load" error is followed by the loader's failure reason as a note on the
        // same line, so the stable sort keeps the note right after it.
        if (errors.Text(i).rfind("Unable to load data file: ", 0) == 0 && !loader.Failure_Reason().empty()) {
            found.push_back({shown, errors.Line(i), Kind::Note, loader.Failure_Reason()});
        }
    }
    const TData_File_Error_List& check_errors = loader.Check_Errors();
    for (size_t i = 0; i < check_errors.Count(); ++i) {
        found.push_back({shown, check_errors.Line(i), Kind::Error, check_errors.Text(i)});
    }
    const TData_File_Error_List& warnings = loader.Warnings();
    for (size_t i = 0; i < warnings.Count(); ++i) {
        found.push_back({shown, warnings.Line(i), Kind::Warning, warnings.Text(i)});
    }
    // In the order of the file, so an editor can walk through them; the game's order within a line.
    std::stable_sort(
        found.begin(), found.end(),
        [](const TData_Check_Message& a, const TData_Check_Message& b) { return a.line < b.line; });
    // Appended after earlier messages, so several loaders run by one check give separate
    // line-sorted blocks, not one merged order.
    messages_.insert(messages_.end(), found.begin(), found.end());
}

void TData_Check_Registry::Add(std::string file_name, TData_Check_Function check) {
    entries_.push_back({std::move(file_name), std::move(check)});
}

void Check_Data_Files(const std::filesystem::path& folder, const TData_Check_Registry& registry,
                      TData_Check_Result& result) {
    using Kind = TData_Check_Message::Kind;
    for (const TData_Check_Registry::Entry& entry : registry.Entries()) {
        const std::optional<std::filesystem::path> path = Resolve_Content_Name(folder, entry.file_name);
        // A missing or unresolved file is skipped without a message and does not count toward
        // files_checked.
        if (!path || !fs_util::Exists(*path)) {
            continue;
        }
        ++result.files_checked;
        // The folder as given is joined with the path below it, keeping the file's on-disk
        // spelling: folder "data" and found "data/SHIPS.txt" show as "data/SHIPS.txt".
        const std::string shown = (folder / path->lexically_relative(folder)).string();
        TData_Check_Context context(folder, *path, shown);
        // A throwing check keeps the messages it already added, gains one line-0 error, and the
        // remaining entries are still checked.
        try {
            entry.check(context);
        } catch (const std::exception& e) {
            context.Add(Kind::Error, 0, std::string("the check stopped: ") + e.what());
        } catch (...) {
            context.Add(Kind::Error, 0, "the check stopped");
        }
        for (const TData_Check_Message& m : context.Messages()) {
            result.lines.push_back(m.Format());
            result.messages.push_back(m);
            result.errors += m.kind == Kind::Error;
            result.warnings += m.kind == Kind::Warning;
        }
    }
}

void Finish_Data_Check(const std::filesystem::path& folder, const TData_Check_Registry& registry,
                       TData_Check_Result& result) {
    // With nothing checked, the note lists every registered name, e.g. "it looks for A.txt,
    // B.txt", and the exit code is 0.
    if (result.files_checked == 0 && result.errors == 0) {
        std::string known;
        for (const TData_Check_Registry::Entry& entry : registry.Entries()) {
            known += (known.empty() ? "" : ", ") + entry.file_name;
        }
        result.lines.push_back("note: no class data file this version can check was found in \"" +
                               folder.string() + "\" (" +
                               (known.empty() ? "it knows none yet" : "it looks for " + known) + ")");
        result.exit_code = 0;
        return;
    }
    result.lines.push_back(Count_Of(result.files_checked, "file", "files") + " checked in \"" +
                           folder.string() + "\": " + Count_Of(result.errors, "error", "errors") + ", " +
                           Count_Of(result.warnings, "warning", "warnings"));
    result.exit_code = result.errors > 0 ? 1 : 0;
}

TData_Check_Result Check_Data_Folder(const std::filesystem::path& folder,
                                     const TData_Check_Registry& registry) {
    TData_Check_Result result;
    // A missing folder, or a file in its place, gives exit code 1 with no summary line and no
    // entry looked at.
    if (!fs_util::Is_Directory(folder)) {
        result.lines.push_back("orvane: cannot check \"" + folder.string() + "\": " +
                               (fs_util::Exists(folder) ? "it is not a folder" : "there is no such folder"));
        result.exit_code = 1;
        return result;
    }
    Check_Data_Files(folder, registry, result);
    Finish_Data_Check(folder, registry, result);
    return result;
}
