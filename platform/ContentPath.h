#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Resolution of content names written in data files ("Images\Foo.bmp", "sounds/laser.wav") to real
// files. Names use either slash and any letter case; the lookup folds ASCII case per component and
// never leaves its root folder.

// Why a name was refused, or empty when it is acceptable.
// Refused: empty names, absolute paths ("/x", "\x"), drive letters ("C:x") and ".." components.
std::string Content_Name_Problem(std::string_view name);

// The file or folder under root that the name means: the exact spelling when it exists, otherwise
// the entry whose name matches without regard to ASCII case (the first in sorted order when several
// do). When no entry matches, the result is the name's own spelling under root (which does not
// exist; callers test for that). nullopt, with the reason in error, when the name is refused or
// would resolve outside root through a link.
std::optional<std::filesystem::path>
Resolve_Content_Name(const std::filesystem::path& root, std::string_view name, std::string* error = nullptr);

// True when a and b are equal after folding ASCII letters to lower case.
bool Equal_Fold_Ascii(std::string_view a, std::string_view b);
