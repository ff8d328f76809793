/*
 * Loads and saves the per-user machine settings through a TSettings_Store, with TReader turning
 * each stored line into a field of TMachine_Options. Read_Machine_Options resets every field to
 * its default, reads each known name, and collects a warning for every line it ignored or
 * corrected. It also records that line's name in kept_as_written_, and takes a snapshot of the
 * values in as_read_. Write_Values later compares the current values with that snapshot. A damaged
 * line is written back only once the player changes its value. Store_Machine_Options reloads the
 * file before writing, so lines the game does not know survive.
 */
#include "foundation/MachineOptions.h"

#include "platform/ContentPath.h"
#include "platform/Message_Text.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace {

// Default bindings of key commands 1 to 48, as virtual-key numbers (1000 + key with Ctrl).
constexpr std::array<int32_t, kKey_Binding_Count> kDefault_Bindings = {
    49,   50,   51,   52,                          // fire weapon banks 1 to 4: digits 1 to 4
    221,  219,  220,  8,                           // "]", "[", "\", Backspace
    81,   87,   69,                                // Q, W, E
    73,   85,   89,   84,   79,                    // I, U, Y, T, O
    187,  189,  82,                                // "=", "-", R
    90,   88,   67,   86,   66,   78,              // Z, X, C, V, B, N
    112,  113,  114,  115,  116,  117,  118, 119,  // F1 to F8
    71,   32,   75,   76,   70,   83,              // G, Space, K, L, F, S
    37,   39,   77,                                // Left, Right, M
    1082, 1084, 1065, 1070, 1066, 1076,            // Ctrl + R, T, A, F, B, L
};

// Brightness is an offset added to each colour channel, so 255 already turns black to white; each
// step moves it by 5.
constexpr double kMax_Brightness = 255;
constexpr double kBrightness_Step = 5;

// Only ASCII A to Z is folded; every other byte, including UTF-8, passes through unchanged,
// whatever the locale.
std::string Lower_Ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Command 12 is stored under "Key 12".
std::string Key_Name(int command) {
    return "Key " + std::to_string(command);
}

// The value names Read_Machine_Options reads; with the 48 key names they decide which lines of the
// file count as unknown.
const char* const kValue_Names[] = {
    "Play Sounds",
    "Play Music",
    "Generate Debug Output",
    "Sound Volume Level",
    "Music Volume Level",
    "Install Directory",
    "Display Driver Text",
    "Display Driver Index",
    "Video Mode Text",
    "Video Mode Index",
    "3D Device Text",
    "3D Device Index",
    "Back Clipping Plane",
    "Video Memory Usage",
    "Stellar Detail Level High",
    "Background Detail Level High",
    "Last Saved Game Slot",
    "Brightness Increase",
};

// The comparison ignores ASCII case, so "play sounds" counts as a known name; each call checks up
// to 18 plus 48 names.
bool Is_Known_Name(const std::string& name) {
    for (const char* known : kValue_Names) {
        if (Equal_Fold_Ascii(name, known)) {
            return true;
        }
    }
    for (int n = 1; n <= kKey_Binding_Count; ++n) {
        if (Equal_Fold_Ascii(name, Key_Name(n))) {
            return true;
        }
    }
    return false;
}

// Reads one value into a field, noting in the reader what was ignored or corrected.
class TReader {
public:
    // The store, warnings and kept lists are held by reference and must outlive the reader; only
    // the file name, not the full path, prefixes each warning.
    TReader(const TSettings_Store& store, std::vector<std::string>& warnings, std::vector<std::string>& kept)
        : store_(store), warnings_(warnings), kept_(kept), file_(store.File().filename().string()) {}

    // A text whose stored form, lower-cased, decides: "false" (or "true") gives that value, anything
    // else the other one, as the settings have always been read.
    void Boolean(const char* name, bool& field, bool when_other) {
        // A missing value leaves the field at the default it already holds, with no warning.
        auto read = store_.Get_Text(name);
        if (read.Ok()) {
            std::string lower = Lower_Ascii(read.value);
            // With when_other true, only "false" gives false and "yes" gives true; with when_other
            // false, only "true" gives true.
            field = lower == (when_other ? "false" : "true") ? !when_other : when_other;
            // The value is still set, but Ignore marks the name as kept, so the odd text stays in
            // the file until the player changes the setting.
            if (lower != "true" && lower != "false") {
                Ignore(name, read.line,
                       "\"" + Printable_Message_Text(read.value) + "\" is neither true nor false; " +
                           (field ? "true" : "false") + " is used");
            }
        }
    }
    void Text(const char* name, std::string& field) {
        // Any text is accepted as it stands; there is no check or warning.
        auto read = store_.Get_Text(name);
        if (read.Ok()) {
            field = read.value;
        }
    }
    // A whole number within [low, high]; out of range it becomes out_of_range (or the nearest
    // bound when clamp is set). Returns false when the value could not be read.
    bool Integer(const char* name, int32_t& field, int32_t low, int32_t high, bool clamp,
                 int32_t out_of_range) {
        // Missing returns false with the field untouched; an unparsable value also keeps the field
        // but warns.
        auto read = store_.Get_Integer(name);
        if (read.status == TSetting_Status::Missing) {
            return false;
        }
        if (!read.Ok()) {
            Ignore(name, read.line,
                   "\"" + Printable_Message_Text(read.text) + "\" is not a whole number; " +
                       std::to_string(field) + " is used");
            return false;
        }
        int32_t value = read.value;
        if (value < low || value > high) {
            // Sound volume 15 with clamp becomes 10; Back Clipping Plane 1 without clamp becomes
            // out_of_range, 1000.
            value = clamp ? std::clamp(value, low, high) : out_of_range;
            Ignore(name, read.line,
                   read.text + " is outside " + std::to_string(low) + " to " + std::to_string(high) + "; " +
                       std::to_string(value) + " is used");
        }
        field = value;
        return true;
    }
    void Byte(const char* name, uint8_t& field, int32_t low, int32_t high, bool clamp, int32_t out_of_range) {
        // The read starts from the current field, so a warning for an unparsable value names the
        // value that is kept; callers pass ranges within 0 to 255, so the narrowing keeps the
        // value.
        int32_t value = field;
        if (Integer(name, value, low, high, clamp, out_of_range)) {
            field = static_cast<uint8_t>(value);
        }
    }
    void Real(const char* name, double& field, double low, double high) {
        // Like Integer, but an out-of-range number is always clamped to the nearer bound.
        auto read = store_.Get_Float(name);
        if (read.status == TSetting_Status::Missing) {
            return;
        }
        if (!read.Ok()) {
            Ignore(name, read.line,
                   "\"" + Printable_Message_Text(read.text) + "\" is not a number; " +
                       Settings_Format_Float(field) + " is used");
            return;
        }
        double value = read.value;
        if (value < low || value > high) {
            value = std::clamp(value, low, high);
            Ignore(name, read.line,
                   read.text + " is outside " + Settings_Format_Float(low) + " to " +
                       Settings_Format_Float(high) + "; " + Settings_Format_Float(value) + " is used");
        }
        field = value;
    }
    // A warning reads like settings.ini:7: "Play Music": followed by the problem; recording the
    // name makes Write_Values leave that line as written.
    void Ignore(const std::string& name, int line, const std::string& what) {
        warnings_.push_back(file_ + ":" + std::to_string(line) + ": \"" + name + "\": " + what);
        kept_.push_back(name);
    }

private:
    const TSettings_Store& store_;
    std::vector<std::string>& warnings_;
    std::vector<std::string>& kept_;
    std::string file_;
};

}  // namespace

// Commands count from 1, so command 1 is entry 0 of the table.
int32_t Default_Key_Binding(int command) {
    if (command < 1 || command > kKey_Binding_Count) {
        return kUnset_Key_Binding;
    }
    return kDefault_Bindings[static_cast<size_t>(command - 1)];
}

TMachine_Option_Values::TMachine_Option_Values() {
    key_bindings = kDefault_Bindings;
}

// A folder "C:/Game" becomes "c:/game/"; as_read_ is taken at once so Write_Values has a snapshot
// to compare with even before any read.
TMachine_Options::TMachine_Options(fs::path settings_file, fs::path program_folder)
    : settings_file_(std::move(settings_file)) {
    std::string folder = program_folder.string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    install_text_ = Lower_Ascii(folder);
    install_directory = install_text_;
    as_read_ = *this;
}

void TMachine_Options::Read_Machine_Options() {
    // Both lists describe only the latest read.
    warnings_.clear();
    kept_as_written_.clear();
    TSettings_Store store;
    std::string error;
    // On failure the reading still goes on through the store, and settings_readable_ records that
    // the file must not be written.
    settings_readable_ = store.Load(settings_file_, &error);
    if (!settings_readable_) {
        warnings_.push_back(error +
                            "; every setting takes its default, and settings changed in the game are not "
                            "saved, so the file is left as it is");
    }
    const std::string file = store.File().filename().string();
    // Lines the game does not read: listed one by one when there are few, counted when there are
    // many (a file that is not a settings file at all should not fill the terminal).
    std::vector<std::pair<int, std::string>> unread;
    // Unread problem lines join the unknown names so they can be summarised together; other
    // problems are warned one by one.
    for (const TSettings_Problem& problem : store.Problem_Lines()) {
        if (problem.unread) {
            unread.emplace_back(problem.line, problem.text);
        } else {
            warnings_.push_back(problem.text);
        }
    }
    for (const auto& [name, line] : store.Names()) {
        if (!Is_Known_Name(name)) {
            unread.emplace_back(line, file + ":" + std::to_string(line) + ": unknown setting \"" +
                                          Printable_Message_Text(name) + "\" is kept as written");
        }
    }
    constexpr size_t kMax_Listed_Lines = 3;
    // Three or fewer unread lines are listed in full; seven, say, become one warning showing the
    // five lowest line numbers and "and 2 more".
    if (unread.size() <= kMax_Listed_Lines) {
        for (const auto& [line, text] : unread) {
            warnings_.push_back(text);
        }
    } else {
        std::vector<int> lines;
        for (const auto& [line, text] : unread) {
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        constexpr size_t kShown_Line_Numbers = 5;
        std::string shown;
        for (size_t i = 0; i < std::min(lines.size(), kShown_Line_Numbers); ++i) {
            shown += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
        }
        if (lines.size() > kShown_Line_Numbers) {
            shown += " and " + std::to_string(lines.size() - kShown_Line_Numbers) + " more";
        }
        warnings_.push_back(file + ": " + std::to_string(lines.size()) +
                            " lines are not settings the game knows (lines " + shown +
                            "); they are kept as written in " + settings_file_.string());
    }

    // Every value starts from its default, so one damaged value costs only itself.
    static_cast<TMachine_Option_Values&>(*this) = TMachine_Option_Values();
    // The install folder default comes from the program folder; every binding starts as -1 so a
    // binding that was never read can be told apart and filled in afterwards.
    install_directory = install_text_;
    key_bindings.fill(kUnset_Key_Binding);

    TReader r(store, warnings_, kept_as_written_);
    r.Boolean("Play Sounds", play_sounds, true);
    r.Boolean("Play Music", play_music, true);
    r.Boolean("Generate Debug Output", generate_debug_output, true);
    // Volumes are clamped, so 15 becomes 10 and -3 becomes 0.
    r.Byte("Sound Volume Level", sound_volume, 0, 10, true, 0);
    r.Byte("Music Volume Level", music_volume, 0, 10, true, 0);
    r.Text("Install Directory", install_directory);
    r.Text("Display Driver Text", display_driver_text);
    // The full integer range means only a value that is not a number produces a warning.
    r.Integer("Display Driver Index", display_driver_index, INT32_MIN, INT32_MAX, true, 0);
    r.Text("Video Mode Text", video_mode_text);
    r.Integer("Video Mode Index", video_mode_index, INT32_MIN, INT32_MAX, true, 0);
    r.Text("3D Device Text", device_3d_text);
    r.Integer("3D Device Index", device_3d_index, INT32_MIN, INT32_MAX, true, 0);
    // A far plane of 1 or less would put it on the near plane.
    r.Integer("Back Clipping Plane", back_clipping_plane, 2, INT32_MAX, false, 1000);
    // when_other is false here, so only the text "true" turns system-memory surfaces on.
    r.Boolean("Video Memory Usage", system_memory_surfaces, false);
    r.Boolean("Stellar Detail Level High", stellar_detail_high, true);
    r.Boolean("Background Detail Level High", background_detail_high, true);
    // A slot outside 0 to 10 becomes 0, meaning none, rather than the nearest slot.
    r.Byte("Last Saved Game Slot", last_saved_game_slot, 0, 10, false, 0);
    r.Real("Brightness Increase", brightness_increase, -kMax_Brightness, kMax_Brightness);

    // Each binding is read on its own: a missing or damaged one takes its default alone, so the
    // player's other bindings survive a lost line (and are written back as they were). A damaged
    // line stays as written until the player rebinds that key.
    for (int n = 1; n <= kKey_Binding_Count; ++n) {
        // A missing key stays at -1 without a warning; any integer is accepted as a binding,
        // including negative ones.
        auto read = store.Get_Integer(Key_Name(n));
        if (read.Ok()) {
            key_bindings[static_cast<size_t>(n - 1)] = read.value;
        } else if (read.status == TSetting_Status::Invalid) {
            r.Ignore(Key_Name(n), read.line,
                     "\"" + Printable_Message_Text(read.text) + "\" is not a key number; its default " +
                         std::to_string(Default_Key_Binding(n)) + " is used");
        }
    }
    // Fills every binding still at -1 with its default; a stored -1 is treated the same way.
    Reset_Key_Bindings(false);
    // The snapshot includes the defaults just filled in, so a kept line counts as unchanged until
    // its value really moves.
    as_read_ = *this;
    // A badly damaged file should not flood the player with messages.
    constexpr size_t kMax_Warnings = 40;
    // Forty-five warnings become the first 40 plus a line saying "... and 5 more".
    if (warnings_.size() > kMax_Warnings) {
        size_t more = warnings_.size() - kMax_Warnings;
        warnings_.resize(kMax_Warnings);
        warnings_.push_back("... and " + std::to_string(more) + " more lines of " +
                            settings_file_.filename().string() + " that were ignored or corrected");
    }
}

bool TMachine_Options::Kept_As_Written(const std::string& name) const {
    return std::find(kept_as_written_.begin(), kept_as_written_.end(), name) != kept_as_written_.end();
}

void TMachine_Options::Write_Values(TSettings_Store& s) {
    // A value read from a damaged line keeps that line as written until the player changes it.
    auto keep = [&](const std::string& name, bool unchanged) {
        if (!Kept_As_Written(name)) {
            return false;
        }
        if (unchanged) {
            return true;
        }
        kept_as_written_.erase(std::find(kept_as_written_.begin(), kept_as_written_.end(), name));
        return false;
    };
    auto text = [&](const char* name, const std::string& value, const std::string& was) {
        if (!keep(name, value == was)) {
            s.Set_Text(name, value);
        }
    };
    auto boolean = [&](const char* name, bool value, bool was) {
        if (!keep(name, value == was)) {
            s.Set_Text(name, value ? "true" : "false");
        }
    };
    auto integer = [&](const std::string& name, int32_t value, int32_t was) {
        if (!keep(name, value == was)) {
            s.Set_Integer(name, value);
        }
    };
    const TMachine_Option_Values& was = as_read_;
    boolean("Play Sounds", play_sounds, was.play_sounds);
    boolean("Play Music", play_music, was.play_music);
    boolean("Generate Debug Output", generate_debug_output, was.generate_debug_output);
    // A volume above 10 is written as 10.
    integer("Sound Volume Level", std::min<int32_t>(sound_volume, 10), was.sound_volume);
    integer("Music Volume Level", std::min<int32_t>(music_volume, 10), was.music_volume);
    // Always written, from the program folder rather than the install_directory field, and never
    // kept as written.
    s.Set_Text("Install Directory", install_text_);
    text("Display Driver Text", display_driver_text, was.display_driver_text);
    integer("Display Driver Index", display_driver_index, was.display_driver_index);
    text("Video Mode Text", video_mode_text, was.video_mode_text);
    integer("Video Mode Index", video_mode_index, was.video_mode_index);
    text("3D Device Text", device_3d_text, was.device_3d_text);
    integer("3D Device Index", device_3d_index, was.device_3d_index);
    integer("Back Clipping Plane", back_clipping_plane, was.back_clipping_plane);
    boolean("Video Memory Usage", system_memory_surfaces, was.system_memory_surfaces);
    boolean("Stellar Detail Level High", stellar_detail_high, was.stellar_detail_high);
    boolean("Background Detail Level High", background_detail_high, was.background_detail_high);
    // A slot above 10 is written as 0.
    integer("Last Saved Game Slot", last_saved_game_slot <= 10 ? last_saved_game_slot : 0,
            was.last_saved_game_slot);
    // The same normalisation as Apply_Brightness: a non-finite value is written as 0, and 300 as
    // 255.
    double brightness = std::isfinite(brightness_increase)
                            ? std::clamp(brightness_increase, -kMax_Brightness, kMax_Brightness)
                            : 0.0;
    if (!keep("Brightness Increase", brightness == was.brightness_increase)) {
        s.Set_Float("Brightness Increase", brightness);
    }
    for (int n = 1; n <= kKey_Binding_Count; ++n) {
        size_t i = static_cast<size_t>(n - 1);
        integer(Key_Name(n), key_bindings[i], was.key_bindings[i]);
    }
}

// A file that cannot be read returns false before anything is written, so it stays as it was.
bool TMachine_Options::Store_Machine_Options(std::string* error) {
    TSettings_Store store;
    // The file is read again so that what the player or another copy of the game wrote meanwhile,
    // and every line the game does not know, is kept.
    if (!store.Load(settings_file_, error)) {
        return false;
    }
    Write_Values(store);
    // Nothing is written when every value already matches the file.
    if (store.Changed() && !store.Save(error)) {
        return false;
    }
    // The snapshot now matches the file, so kept names are later compared with what was just
    // stored.
    install_directory = install_text_;
    as_read_ = *this;
    return true;
}

bool TMachine_Options::Store_Install_Directory(std::string* error) {
    TSettings_Store store;
    if (!store.Load(settings_file_, error)) {
        return false;
    }
    store.Set_Text("Install Directory", install_text_);
    // Succeeds without writing when the file already holds this folder.
    return !store.Changed() || store.Save(error);
}

void TMachine_Options::Reset_Key_Bindings(bool all) {
    for (size_t i = 0; i < key_bindings.size(); ++i) {
        // With all false, only bindings at -1 change, so the player's own bindings stay.
        if (all || key_bindings[i] == kUnset_Key_Binding) {
            key_bindings[i] = kDefault_Bindings[i];
        }
    }
}

// Commands outside 1 to 48 give -1, the same value as an unset binding.
int32_t TMachine_Options::Key_Binding(int command) const {
    if (command < 1 || command > kKey_Binding_Count) {
        return kUnset_Key_Binding;
    }
    return key_bindings[static_cast<size_t>(command - 1)];
}

void TMachine_Options::Set_Key_Binding(int command, int32_t value) {
    if (command >= 1 && command <= kKey_Binding_Count) {
        key_bindings[static_cast<size_t>(command - 1)] = value;
    }
}

// A non-finite value restarts from 0; 253 plus 5 is capped at 255.
void TMachine_Options::Increase_Brightness() {
    if (!std::isfinite(brightness_increase)) {
        brightness_increase = 0;
    }
    brightness_increase = std::min(brightness_increase + kBrightness_Step, kMax_Brightness);
}

void TMachine_Options::Decrease_Brightness() {
    if (!std::isfinite(brightness_increase)) {
        brightness_increase = 0;
    }
    brightness_increase = std::max(brightness_increase - kBrightness_Step, -kMax_Brightness);
}

// Applies the same normalisation as Write_Values, so a NaN brightness leaves colours unchanged.
uint32_t TMachine_Options::Apply_Brightness(uint32_t color_3d) const {
    double brightness = std::isfinite(brightness_increase)
                            ? std::clamp(brightness_increase, -kMax_Brightness, kMax_Brightness)
                            : 0.0;
    auto channel = [&](int shift) -> uint32_t {
        double value = static_cast<double>((color_3d >> shift) & 0xFF) + brightness;
        // With brightness 10, a red channel of 255 gives 265, kept at 255; with -20, a blue of 16
        // gives -4, raised to 0; with 2.7, a channel of 100 becomes 102.
        value = std::clamp(std::trunc(value), 0.0, 255.0);
        return static_cast<uint32_t>(value) << shift;
    };
    // Only the three low bytes are rebuilt, so the top byte of color_3d is dropped.
    return channel(16) | channel(8) | channel(0);
}
