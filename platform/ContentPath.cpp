/*
 * Checks content names for forbidden forms, then walks them component by component under a root,
 * taking the exact spelling when it exists and otherwise a case-folded match from the sorted
 * folder listing. Split_Components is shared, so the check and the walk see the same parts.
 * Is_Inside compares canonical paths to keep a found result under root.
 */
#include "platform/ContentPath.h"

#include "platform/FileSystem.h"

#include <vector>

namespace fs = std::filesystem;

namespace {

char Fold(char c) {
    // Only ASCII A-Z fold; bytes of UTF-8 sequences pass through unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Splits on either slash, dropping empty and "." components.
std::vector<std::string> Split_Components(std::string_view name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        // Example: "Images\.//Foo.bmp" yields {"Images", "Foo.bmp"}.
        if (c == '\\' || c == '/') {
            if (!current.empty() && current != ".") {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() && current != ".") {
        parts.push_back(current);
    }
    return parts;
}

bool Is_Inside(const fs::path& root, const fs::path& candidate) {
    std::error_code ec;
    // weakly_canonical resolves links in the existing part of each path, so a link under root that
    // points elsewhere fails the prefix test, and any error counts as outside.
    fs::path real_root = fs::weakly_canonical(root, ec);
    if (ec) {
        return false;
    }
    fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec) {
        return false;
    }
    auto r = real_root.begin();
    auto c = real.begin();
    // Each root component must equal the candidate's in turn; a candidate deeper than root passes,
    // and a shorter one fails when c reaches its end.
    for (; r != real_root.end(); ++r, ++c) {
        if (r->empty()) {
            continue;  // a trailing separator of the root
        }
        if (c == real.end() || *r != *c) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Equal_Fold_Ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Content_Name_Problem(std::string_view name) {
    if (name.empty()) {
        return "empty file name";
    }
    if (name.front() == '/' || name.front() == '\\') {
        return "absolute path \"" + std::string(name) + "\" is not allowed";
    }
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        return "drive letter in \"" + std::string(name) + "\" is not allowed";
    }
    for (const std::string& part : Split_Components(name)) {
        // Components are compared whole, so "a..b" is accepted and only a bare ".." is refused.
        if (part == "..") {
            return "\"..\" in \"" + std::string(name) + "\" would leave the content folder";
        }
    }
    // Names made only of slashes and dots, such as "./", split into nothing.
    if (Split_Components(name).empty()) {
        return "empty file name";
    }
    return {};
}

std::optional<fs::path> Resolve_Content_Name(const fs::path& root, std::string_view name,
                                             std::string* error) {
    std::string problem = Content_Name_Problem(name);
    if (!problem.empty()) {
        if (error) {
            *error = problem;
        }
        return std::nullopt;
    }
    fs::path current = root;
    bool found_all = true;
    for (const std::string& part : Split_Components(name)) {
        fs::path exact = current / part;
        // Once a component is missing, the rest are appended as spelled, since there is no folder
        // left to list.
        if (!found_all || fs_util::Exists(exact)) {
            current = exact;
            continue;
        }
        bool matched = false;
        for (const std::string& entry : fs_util::List_Folder(current)) {
            if (Equal_Fold_Ascii(entry, part)) {
                current /= entry;
                matched = true;
                break;
            }
        }
        if (!matched) {
            found_all = false;
            current = exact;
        }
    }
    // The containment test runs only when every component was found.
    if (found_all && !Is_Inside(root, current)) {
        if (error) {
            error->assign(1, '"').append(name).append("\" leads outside its content folder");
        }
        return std::nullopt;
    }
    return current;
}
