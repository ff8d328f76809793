/*
 * Keeps a settings file as a list of lines, each holding its raw text and line end, and for
 * setting lines a name and decoded value. Load reads the bytes and Load_Text splits and classifies
 * them, recording problems; the getters search from the last line backwards through Find_Last; the
 * setters compare with the current value and then Replace rewrites the last line of the name and
 * drops earlier ones; Save writes Text() back. readable_ stops Save after a failed read, new_file_
 * makes Save add a header note once, and new_line_end_ holds the first line end seen, given to
 * added lines.
 */
#include "platform/SettingsStore.h"

#include "platform/ContentPath.h"
#include "platform/FileSystem.h"
#include "platform/Message_Text.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// Size limit passed to Read_File: 2^20 bytes, 1 MiB.
constexpr uint64_t kMax_Settings_Bytes = uint64_t{1} << 20;

// Save splits this note into lines and gives each the file's own line end.
const char* const kNew_File_Header =
    "# Orvane settings: one \"name = value\" per line. Lines the game does not know are kept as\n"
    "# written. Delete a line to put that setting back to its default.\n";

// CR and LF are not blanks here because lines are already split before any trimming.
bool Is_Blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && Is_Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Is_Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One line of the file and the line end that closed it.
struct TSplit_Line {
    std::string text;
    std::string end;  // "\n", "\r\n", "\r", or empty for a last line without one
};

// Splits on CR, LF and CR LF, keeping each line's end so the file can be written back byte for byte.
// A final line end does not start another (empty) line.
std::vector<TSplit_Line> Split_Lines(std::string_view bytes) {
    std::vector<TSplit_Line> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // A CR directly followed by LF is one two-byte end; a CR at the very end of the bytes
            // is a one-byte end.
            const size_t end_size = (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            lines.push_back(
                {std::string(bytes.substr(start, i - start)), std::string(bytes.substr(i, end_size))});
            i += end_size;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size()) {
        lines.push_back({std::string(bytes.substr(start)), {}});
    }
    return lines;
}

// A value as written: surrounding double quotes are removed, so blanks at either end survive.
std::string Decode_Value(std::string_view written) {
    // Only a matching pair at both ends is removed; a lone quote, or one at one end only, stays.
    if (written.size() >= 2 && written.front() == '"' && written.back() == '"') {
        written = written.substr(1, written.size() - 2);
    }
    return std::string(written);
}

// The text to write for a value; line ends cannot be stored and become blanks.
std::string Encode_Value(std::string_view value) {
    std::string clean(value);
    for (char& c : clean) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    // Quotes are needed when a blank sits at an end, where the reader's trim would drop it, or
    // when the value starts with a quote: the value "a" (quotes included) is written wrapped in a
    // second pair of quotes and reads back with its own quotes intact.
    bool needs_quotes =
        !clean.empty() && (Is_Blank(clean.front()) || Is_Blank(clean.back()) || clean.front() == '"');
    return needs_quotes ? "\"" + clean + "\"" : clean;
}

// Lowers ASCII letters only, so "Volume" and "VOLUME" share one key in the duplicate check and in
// Names; other bytes stay as they are.
std::string Fold(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// An "=" in a name would split the written line at the wrong place on reading, and a line end
// would break the line, so both become blanks.
std::string Clean_Name(std::string_view name) {
    std::string clean(Trim(name));
    for (char& c : clean) {
        if (c == '\r' || c == '\n' || c == '=') {
            c = ' ';
        }
    }
    return clean;
}

}  // namespace

std::optional<int32_t> Settings_Parse_Integer(std::string_view text) {
    text = Trim(text);
    // The leading "+" is removed here because from_chars does not take one; "+-5" is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc", an empty text and numbers outside the 32-bit range
    // all give nullopt, while " -7 " gives -7.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> Settings_Parse_Float(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // Only plain decimal notation: no "inf", "nan" or hexadecimal floats.
    for (char c : text) {
        // This filter turns away "inf", "nan" and hexadecimal forms such as "0x1p3", which contain
        // other letters.
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return std::nullopt;
        }
    }
    double value = 0;
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A number too large for a double, like "1e999", fails with an error code and is refused.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string Settings_Format_Float(double value) {
    char buffer[64];
    // With no precision given, to_chars writes the shortest text that reads back to the same
    // double.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, ptr);
}

bool TSettings_Store::Load(const fs::path& file, std::string* error) {
    // Start_Empty comes first, so a missing or failed file leaves an empty store bound to this
    // path; for a missing file new_file_ stays true and the first Save adds the header note.
    Start_Empty(file);
    if (!fs_util::Exists(file)) {
        return true;
    }
    std::string read_error;
    auto bytes = fs_util::Read_File(file, &read_error, kMax_Settings_Bytes);
    if (!bytes) {
        // Set after Start_Empty, which had made it true, so Save refuses to replace this file.
        readable_ = false;
        if (error) {
            *error = read_error;
        }
        return false;
    }
    Load_Text(file, *bytes);
    return true;
}

void TSettings_Store::Load_Text(const fs::path& file, std::string_view bytes) {
    Start_Empty(file);
    // Bytes given here stand for an existing file, so Save adds no header note.
    new_file_ = false;
    const std::string shown = file.filename().string();
    auto problem = [&](int line, bool unread, const std::string& what) {
        problems_.push_back({line, unread, shown + ":" + std::to_string(line) + ": " + what});
    };
    std::unordered_map<std::string, int> last_line;  // folded name -> 1-based line
    int number = 0;
    for (TSplit_Line& split : Split_Lines(bytes)) {
        ++number;
        TLine line;
        std::string_view text = Trim(split.text);
        // Blank lines and lines starting with "#" or ";" are comments and keep an empty name.
        if (!text.empty() && text.front() != '#' && text.front() != ';') {
            size_t eq = text.find('=');
            std::string_view name =
                eq == std::string_view::npos ? std::string_view() : Trim(text.substr(0, eq));
            if (eq == std::string_view::npos) {
                problem(number, true,
                        "no \"=\" on the line \"" + Printable_Message_Text(text) +
                            "\"; the line is kept but not read");
            } else if (name.empty()) {
                problem(number, true, "no setting name before \"=\"; the line is kept but not read");
            } else {
                // operator[] adds 0 for a name not seen yet, so a value above 0 means an earlier
                // line.
                int& earlier = last_line[Fold(name)];
                if (earlier > 0) {
                    problem(earlier, false,
                            "\"" + Printable_Message_Text(name) + "\" is set again on line " +
                                std::to_string(number) + ", which counts");
                }
                earlier = number;
                line.name = std::string(name);
                // Only the first "=" splits, so "a = b = c" gives name "a" and value "b = c".
                line.value = Decode_Value(Trim(text.substr(eq + 1)));
            }
        }
        // The first line end in the file is the one added lines will get.
        if (new_line_end_.empty() && !split.end.empty()) {
            new_line_end_ = split.end;
        }
        line.raw = std::move(split.text);
        line.end = std::move(split.end);
        lines_.push_back(std::move(line));
    }
    // A file with no line end at all gives LF.
    if (new_line_end_.empty()) {
        new_line_end_ = "\n";
    }
}

std::vector<std::string> TSettings_Store::Problems() const {
    std::vector<std::string> texts;
    texts.reserve(problems_.size());
    for (const TSettings_Problem& p : problems_) {
        texts.push_back(p.text);
    }
    return texts;
}

void TSettings_Store::Start_Empty(const fs::path& file) {
    file_ = file;
    lines_.clear();
    problems_.clear();
    new_line_end_.clear();
    readable_ = true;
    new_file_ = true;
    changed_ = false;
}

// Searches backwards so the last line of a name wins; names are compared through Equal_Fold_Ascii,
// and comment and damaged lines, with empty names, never match.
int TSettings_Store::Find_Last(std::string_view name) const {
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i) {
        if (!lines_[i].name.empty() && Equal_Fold_Ascii(lines_[i].name, name)) {
            return i;
        }
    }
    return -1;
}

bool TSettings_Store::Has(std::string_view name) const {
    return Find_Last(name) >= 0;
}

template <typename T> TSetting_Read<T> TSettings_Store::Found(std::string_view name) const {
    TSetting_Read<T> read;
    int i = Find_Last(name);
    if (i >= 0) {
        read.status = TSetting_Status::Invalid;
        read.line = i + 1;
        read.text = lines_[i].value;
    }
    return read;
}

TSetting_Read<std::string> TSettings_Store::Get_Text(std::string_view name) const {
    TSetting_Read<std::string> read = Found<std::string>(name);
    // Any text converts, so a present text value is always Ok.
    if (read.line > 0) {
        read.status = TSetting_Status::Ok;
        read.value = read.text;
    }
    return read;
}

TSetting_Read<int32_t> TSettings_Store::Get_Integer(std::string_view name) const {
    TSetting_Read<int32_t> read = Found<int32_t>(name);
    if (read.line > 0) {
        if (auto value = Settings_Parse_Integer(read.text)) {
            read.status = TSetting_Status::Ok;
            read.value = *value;
        }
    }
    return read;
}

TSetting_Read<double> TSettings_Store::Get_Float(std::string_view name) const {
    TSetting_Read<double> read = Found<double>(name);
    if (read.line > 0) {
        if (auto value = Settings_Parse_Float(read.text)) {
            read.status = TSetting_Status::Ok;
            read.value = *value;
        }
    }
    return read;
}

// The line is written as "name = encoded" in the cleaned spelling, and the decoded value is kept
// beside it so reads need not parse the raw text again.
void TSettings_Store::Replace(std::string_view name, std::string_view encoded, std::string_view value) {
    std::string clean_name = Clean_Name(name);
    TLine line;
    line.raw = clean_name + " = " + std::string(encoded);
    line.end = New_Line_End();
    line.name = clean_name;
    line.value = std::string(value);
    int last = Find_Last(clean_name);
    if (last < 0) {
        lines_.push_back(std::move(line));
    } else {
        // The rewritten line keeps the line end it had, so a file stays as the player's editor
        // wrote it.
        line.end = lines_[last].end;
        lines_[last] = std::move(line);
        // Lines below index i keep their places when line i is erased, so counting downwards stays
        // correct: [a=1, x, A=2] set to 5 becomes [x, a = 5].
        for (int i = last - 1; i >= 0; --i) {
            if (!lines_[i].name.empty() && Equal_Fold_Ascii(lines_[i].name, clean_name)) {
                lines_.erase(lines_.begin() + i);
            }
        }
    }
    changed_ = true;
}

void TSettings_Store::Set_Text(std::string_view name, std::string_view value) {
    std::string encoded = Encode_Value(value);
    // Compares against what reading the line back would give, so "a\nb" is stored as "a b" and
    // setting it again changes nothing.
    std::string stored = Decode_Value(encoded);
    auto current = Get_Text(name);
    if (current.Ok() && current.value == stored) {
        return;
    }
    Replace(name, encoded, stored);
}

void TSettings_Store::Set_Integer(std::string_view name, int32_t value) {
    auto current = Get_Integer(name);
    // The parsed value is compared, so a file holding "+5" or " 05" counts as 5 and is left as
    // written.
    if (current.Ok() && current.value == value) {
        return;
    }
    std::string text = std::to_string(value);
    Replace(name, text, text);
}

void TSettings_Store::Set_Float(std::string_view name, double value) {
    if (!std::isfinite(value)) {
        // The reader refuses non-finite values, so one written as such could never be read back; 0
        // is stored instead.
        value = 0;
    }
    auto current = Get_Float(name);
    // A file holding "1.50" reads as 1.5, so Set_Float(1.5) leaves that line as it is.
    if (current.Ok() && current.value == value) {
        return;
    }
    std::string text = Settings_Format_Float(value);
    Replace(name, text, text);
}

std::vector<std::pair<std::string, int>> TSettings_Store::Names() const {
    std::vector<std::pair<std::string, int>> names;
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The set holds folded names, so each name appears once, in its first spelling, with its
        // 1-based line.
        if (!lines_[i].name.empty() && seen.insert(Fold(lines_[i].name)).second) {
            names.emplace_back(lines_[i].name, static_cast<int>(i) + 1);
        }
    }
    return names;
}

const std::string& TSettings_Store::New_Line_End() const {
    static const std::string kLf = "\n";
    // Start_Empty clears new_line_end_, so a store that read no file falls back to LF.
    return new_line_end_.empty() ? kLf : new_line_end_;
}

std::string TSettings_Store::Text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].raw;
        // A last line written without a line end gets one only when a line now follows it.
        text += lines_[i].end.empty() && i + 1 < lines_.size() ? New_Line_End() : lines_[i].end;
    }
    return text;
}

bool TSettings_Store::Save(std::string* error) {
    if (!readable_) {
        if (error) {
            *error = "The settings file \"" + file_.string() +
                     "\" could not be read, so it is left as it is rather than replaced";
        }
        return false;
    }
    // Folders are made only when the path names a parent; a bare file name is written in the
    // working folder.
    if (file_.has_parent_path() && !fs_util::Create_Folders(file_.parent_path(), error)) {
        return false;
    }
    if (new_file_) {
        // A new file starts with a short note for the player; the note is then part of the file.
        std::vector<TLine> header;
        for (TSplit_Line& split : Split_Lines(kNew_File_Header)) {
            // The header lines get empty names, so they behave as comments.
            header.push_back(TLine{std::move(split.text), New_Line_End(), {}, {}});
        }
        lines_.insert(lines_.begin(), header.begin(), header.end());
        // Cleared so that a later Save does not add the note a second time.
        new_file_ = false;
    }
    if (!fs_util::Replace_File_Atomic(file_, Text(), error)) {
        return false;
    }
    // Cleared only after the write succeeded, so a failed save still reports unsaved changes.
    changed_ = false;
    return true;
}
