/*
 * Writes the process-wide debug log. Settings and file are swapped in under one mutex, and
 * Log_Line rechecks the same conditions as Section_On while holding it, so a line is stamped and
 * appended only when settings are loaded, the game log and the line's section are on, and a file
 * is set. Set_Log_File creates the folder before it takes the lock.
 */
#include "foundation/DebugLog.h"

#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <string>

namespace fs = std::filesystem;

void TDebug_Log::Set_Log_File(const fs::path& file) {
    if (file.has_parent_path()) {
        fs_util::Create_Folders(file.parent_path());
    }
    std::lock_guard<std::mutex> hold(lock_);
    file_ = file;
}

void TDebug_Log::Set_Settings(const TDebug_Settings& settings) {
    std::lock_guard<std::mutex> hold(lock_);
    settings_ = settings;
}

void TDebug_Log::Reset() {
    std::lock_guard<std::mutex> hold(lock_);
    settings_.reset();
    file_.clear();
}

bool TDebug_Log::Section_On(int section) const {
    std::lock_guard<std::mutex> hold(lock_);
    return settings_ && settings_->generate_game_debug_log && settings_->Section(section) && !file_.empty();
}

fs::path TDebug_Log::Log_File() const {
    std::lock_guard<std::mutex> hold(lock_);
    return file_;
}

bool TDebug_Log::Log_Line(int section, std::string_view text) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!settings_ || !settings_->generate_game_debug_log || !settings_->Section(section) || file_.empty()) {
        return false;
    }
    // The stamp is the local time text, a space, the millisecond tick and another space, so the
    // entry's text starts after the second space.
    std::string line = Format_Log_Stamp(Local_Now()) + " " + std::to_string(Tick_Ms()) + " ";
    // One entry is one line: line ends inside the text would start lines without a stamp.
    for (char c : text) {
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    line += '\n';
    return fs_util::Append_File(file_, line);
}

TDebug_Log& Debug_Log() {
    // Created on the first call; every later call returns the same object.
    static TDebug_Log log;
    return log;
}

bool Log_Line(int section, std::string_view text) {
    return Debug_Log().Log_Line(section, text);
}
