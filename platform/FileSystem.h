#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small file-system helpers used by every subsystem. Each reports failure through its result and,
// where given, an error text that names the file; none throws.
namespace fs_util {

namespace fs = std::filesystem;

bool Exists(const fs::path& path);
bool Is_Directory(const fs::path& path);

// The whole file as bytes; nullopt (with error) when it cannot be read or is larger than max_bytes.
std::optional<std::string> Read_File(const fs::path& path, std::string* error = nullptr,
                                     uint64_t max_bytes = uint64_t{1} << 31);

// Writes the bytes in place (truncating); false with error on failure.
bool Write_File(const fs::path& path, std::string_view bytes, std::string* error = nullptr);

// Appends the bytes, creating the file when missing.
bool Append_File(const fs::path& path, std::string_view bytes, std::string* error = nullptr);

// Replaces the file atomically: writes a temporary file beside it, flushes it and renames it over
// the target, so a crash leaves either the old or the new file, never half of one.
bool Replace_File_Atomic(const fs::path& path, std::string_view bytes, std::string* error = nullptr);

// The names (not paths) of the entries of a folder, sorted; files only, folders only, or both.
enum class List_Kind { Files, Folders, All };
std::vector<std::string> List_Folder(const fs::path& folder, List_Kind kind = List_Kind::All);

// Creates the folder and its parents; true when it exists afterwards.
bool Create_Folders(const fs::path& folder, std::string* error = nullptr);

// Copies one file, replacing the target.
bool Copy_File(const fs::path& from, const fs::path& to, std::string* error = nullptr);

// Deletes a file; true when it is gone afterwards (also when it never existed).
bool Delete_File(const fs::path& path, std::string* error = nullptr);

// Deletes every file of a folder (not its sub-folders); true when all went.
bool Empty_Folder(const fs::path& folder, std::string* error = nullptr);

}  // namespace fs_util
