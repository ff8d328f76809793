#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The per-user settings store: a readable text file of "name = value" lines in the config folder
// (platform/UserDirs.h), holding named text, integer and real values.
//
// The file belongs to the player as much as to the game, so the store never throws away what it
// does not understand: comments, blank lines, unknown names and damaged lines are kept byte for
// byte, line ends included, and a save rewrites only the lines of the values that changed. Names
// match without regard to ASCII letter case; when a name appears more than once, the last line
// counts. CR, LF and CR LF all end a line; a rewritten line keeps the line end it had, and a new
// line takes the file's first line end (LF in a file that has none). Writes are atomic (temporary
// file, then rename).

// The name of the settings file inside the config folder.
inline constexpr const char* kSettings_File_Name = "settings.cfg";

// What reading one value found.
enum class TSetting_Status {
    Missing,  // no line holds this name
    Invalid,  // the last line with this name holds a value of the wrong kind
    Ok,
};

// A line of the file that the store could not take as it stands.
struct TSettings_Problem {
    int line = 0;         // 1-based
    bool unread = false;  // the line is neither a setting, a comment nor blank
    std::string text;     // "settings.cfg:LINE: what", file text made printable
};

template <typename T> struct TSetting_Read {
    TSetting_Status status = TSetting_Status::Missing;
    T value{};
    int line = 0;      // 1-based line of the file the value came from (0 when missing)
    std::string text;  // the value as written (empty when missing)
    bool Ok() const { return status == TSetting_Status::Ok; }
};

class TSettings_Store {
public:
    // Reads the file. A missing file gives an empty store and true. A file that exists but cannot be
    // read (or is larger than 1 MiB) gives an empty store, false and the reason in error; Save then
    // refuses to write, so a file the game cannot read is never replaced.
    bool Load(const std::filesystem::path& file, std::string* error = nullptr);

    // Reads the settings from bytes held in memory, as if they were the file's contents.
    void Load_Text(const std::filesystem::path& file, std::string_view bytes);
    // Starts an empty store for this file without reading it (a new settings file).
    void Start_Empty(const std::filesystem::path& file);

    // Reads a value. Text values may be written plain or between double quotes (to keep blanks at
    // either end); whole numbers in decimal with an optional sign, 32-bit; reals in plain or
    // exponent notation with "." as decimal separator, finite only.
    TSetting_Read<std::string> Get_Text(std::string_view name) const;
    TSetting_Read<int32_t> Get_Integer(std::string_view name) const;
    TSetting_Read<double> Get_Float(std::string_view name) const;

    // Sets a value. When the file already holds this value for the name (in any spelling the reader
    // accepts) nothing changes; otherwise the last line of that name is rewritten in place, earlier
    // lines of the same name are removed, and a name not yet in the file is appended.
    void Set_Text(std::string_view name, std::string_view value);
    void Set_Integer(std::string_view name, int32_t value);
    void Set_Float(std::string_view name, double value);

    // Writes the file atomically, creating its folder. False (with error) when the write fails or
    // the file could not be read when it was loaded.
    bool Save(std::string* error = nullptr);

    // True when a line holds this name, valid or not.
    bool Has(std::string_view name) const;
    // Every name in the file, once each, as first spelled, in file order, with the line it is on.
    std::vector<std::pair<std::string, int>> Names() const;
    // Lines that are neither a setting, a comment nor blank, and names set more than once: one
    // message per line, "settings.cfg:LINE: what" (the file's own name), with the file's text
    // quoted in printable form.
    std::vector<std::string> Problems() const;
    const std::vector<TSettings_Problem>& Problem_Lines() const { return problems_; }
    // True when something was set since the load.
    bool Changed() const { return changed_; }
    const std::filesystem::path& File() const { return file_; }
    // The text the file would hold if saved now.
    std::string Text() const;

private:
    struct TLine {
        std::string raw;    // the line as written, without its line end
        std::string end;    // its line end as written: LF, CR LF, CR, or empty on a last line
        std::string name;   // empty for comments, blank lines and damaged lines
        std::string value;  // the value after decoding (quotes removed)
    };
    int Find_Last(std::string_view name) const;  // index into lines_, or -1
    const std::string& New_Line_End() const;
    void Replace(std::string_view name, std::string_view encoded, std::string_view value);
    template <typename T> TSetting_Read<T> Found(std::string_view name) const;

    std::filesystem::path file_;
    std::vector<TLine> lines_;
    std::vector<TSettings_Problem> problems_;
    std::string new_line_end_ = "\n";  // the end given to lines the store adds
    bool readable_ = true;
    bool new_file_ = true;  // the file did not exist when loaded
    bool changed_ = false;
};

// The value conversions of the settings file, shared with its tests.
std::optional<int32_t> Settings_Parse_Integer(std::string_view text);
std::optional<double> Settings_Parse_Float(std::string_view text);
// The shortest text that reads back as exactly this value.
std::string Settings_Format_Float(double value);
