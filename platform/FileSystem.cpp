/*
 * Wraps file reads, writes, listings, copies and deletions so that failure comes back as a result
 * plus an optional message through Set_Error. Describe builds the message from errno, so each
 * caller invokes it right after the failing system call. Writes go through Write_All, which loops
 * until every byte is written. Replace_File_Atomic adds a temporary file, fsync and rename on top
 * of that.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace fs_util {

namespace {

void Set_Error(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

std::string Describe(const fs::path& path, const char* what) {
    return std::string(what) + " \"" + path.string() + "\": " + std::strerror(errno);
}

bool Write_All(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may accept fewer bytes than asked; the loop advances by n, and an interrupted call
        // (EINTR) retries the same chunk.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Is_Directory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> Read_File(const fs::path& path, std::string* error, uint64_t max_bytes) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        Set_Error(error, "Cannot read \"" + path.string() + "\": it is a folder");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Set_Error(error, Describe(path, "Cannot open"));
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    // The size comes from seeking to the end and is checked against max_bytes before the buffer is
    // allocated, so an oversized file costs no memory.
    std::streamoff size = in.tellg();
    if (size < 0) {
        Set_Error(error, "Cannot read \"" + path.string() + "\"");
        return std::nullopt;
    }
    if (static_cast<uint64_t>(size) > max_bytes) {
        Set_Error(error, "File \"" + path.string() + "\" is too large");
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0, std::ios::beg);
    // An empty file skips the read and yields an empty string.
    if (size > 0 && !in.read(bytes.data(), size)) {
        Set_Error(error, "Cannot read \"" + path.string() + "\"");
        return std::nullopt;
    }
    return bytes;
}

bool Write_File(const fs::path& path, std::string_view bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Set_Error(error, Describe(path, "Cannot create"));
        return false;
    }
    bool ok = Write_All(fd, bytes);
    if (!ok) {
        Set_Error(error, Describe(path, "Cannot write"));
    }
    // A close failure is reported only when writing succeeded, so the message of the first error
    // is the one kept.
    if (::close(fd) != 0 && ok) {
        Set_Error(error, Describe(path, "Cannot write"));
        ok = false;
    }
    return ok;
}

bool Append_File(const fs::path& path, std::string_view bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Set_Error(error, Describe(path, "Cannot open for appending"));
        return false;
    }
    bool ok = Write_All(fd, bytes);
    if (!ok) {
        Set_Error(error, Describe(path, "Cannot write"));
    }
    ::close(fd);
    return ok;
}

bool Replace_File_Atomic(const fs::path& path, std::string_view bytes, std::string* error) {
    std::string suffix = ".tmp-";
    // The process id in the temporary name keeps two processes that write the same target from
    // sharing one temporary file.
    suffix += std::to_string(::getpid());
    fs::path temp = path;
    temp += suffix;
    // The messages name the file the player knows; the temporary file beside it is ours.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Set_Error(error, Describe(path, "Cannot write"));
        return false;
    }
    // fsync puts the bytes on disk before rename switches the name to them; && skips fsync when
    // writing already failed.
    bool ok = Write_All(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) {
        Set_Error(error, Describe(path, "Cannot write"));
    }
    if (::close(fd) != 0 && ok) {
        Set_Error(error, Describe(path, "Cannot write"));
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        Set_Error(error, Describe(path, "Cannot replace"));
        ok = false;
    }
    // On any failure the temporary file is removed, and the target keeps its old contents because
    // rename did not happen or failed.
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

std::vector<std::string> List_Folder(const fs::path& folder, List_Kind kind) {
    std::vector<std::string> names;
    std::error_code ec;
    // Iteration stops at the first listing error, while an entry whose type cannot be read is
    // skipped instead.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        bool is_dir = it->is_directory(ec);
        if (ec) {
            ec.clear();
            continue;
        }
        if ((kind == List_Kind::Files && is_dir) || (kind == List_Kind::Folders && !is_dir)) {
            continue;
        }
        names.push_back(it->path().filename().string());
    }
    // Sorting makes the order independent of the file system, which Resolve_Content_Name relies on
    // when several names fold alike.
    std::sort(names.begin(), names.end());
    return names;
}

bool Create_Folders(const fs::path& folder, std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error code is not tested: a folder that already existed still counts as success.
    if (fs::is_directory(folder)) {
        return true;
    }
    Set_Error(error, "Cannot create folder \"" + folder.string() + "\": " + ec.message());
    return false;
}

bool Copy_File(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Set_Error(error, "Cannot copy \"" + from.string() + "\" to \"" + to.string() + "\": " + ec.message());
        return false;
    }
    return true;
}

bool Delete_File(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::remove(path, ec);
    // A failed remove still counts as success when the file is gone anyway.
    if (ec && fs::exists(path)) {
        Set_Error(error, "Cannot delete \"" + path.string() + "\": " + ec.message());
        return false;
    }
    return true;
}

bool Empty_Folder(const fs::path& folder, std::string* error) {
    bool ok = true;
    for (const std::string& name : List_Folder(folder, List_Kind::Files)) {
        // Delete_File comes before && ok, so every file is attempted even after a failure, and
        // error holds the text of the last failure.
        ok = Delete_File(folder / name, error) && ok;
    }
    return ok;
}

}  // namespace fs_util
