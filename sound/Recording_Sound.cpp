#include "ui/UI_Sound.h"

#include <algorithm>

int TUI_Recording_Sound::Count(std::string_view name) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), name));
}
