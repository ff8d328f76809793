/*
 * Drives a class data file load: reads the file or takes text in memory, hands it to a
 * TData_File_Parser, and for each record fills fields_ and calls the subclass's Process_Record
 * between Begin_Load and End_Load. Subclasses fetch fields through Get_Field or the Read_ helpers,
 * which, while checking, note the names asked for and the entries fetched. After each record,
 * Check_Record_Fields uses those notes to warn about unused or repeated fields, and
 * Conversion_Problem uses them to name the field behind a bad value. Exceptions during the load
 * are caught and become the "Unable to load data file" line.
 */
#include "foundation/DataFile_Loader.h"

#include "foundation/ErrorReport.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>

namespace {

// Folded copies are the keys of asked_names_ and of the map in Check_Record_Fields, so names match
// the way Find matches them, ignoring ASCII case only.
std::string Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        c = Fold_Ascii(c);
    }
    return folded;
}

// No escaping is done: a quote inside text appears as is.
std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

}  // namespace

TData_File_Loader::TData_File_Loader(std::filesystem::path file_name) : file_name_(std::move(file_name)) {}

void TData_File_Loader::Load() {
    // Everything is reset before reading, so a failed read still leaves the results of any earlier
    // load cleared.
    errors_.Clear();
    warnings_.Clear();
    check_errors_.Clear();
    failure_reason_.clear();
    fields_.Clear();
    std::string reason;
    std::optional<std::string> text;
    // Read_File can fail by returning no text with a reason, or by throwing; both end in Fail,
    // with a default reason when none was given.
    try {
        text = fs_util::Read_File(file_name_, &reason, kMax_Data_File_Bytes);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (!text) {
        Fail(reason.empty() ? "the file cannot be read" : reason);
        return;
    }
    Run(std::move(*text));
}

void TData_File_Loader::Load_Text(std::string text) {
    errors_.Clear();
    warnings_.Clear();
    check_errors_.Clear();
    failure_reason_.clear();
    fields_.Clear();
    Run(std::move(text));
}

void TData_File_Loader::Fail(std::string reason) {
    // Record_Line is the first line of whatever fields_ holds: the record being processed when Run
    // caught an exception, or 0 once fields_ has been cleared.
    errors_.Add("Unable to load data file: " + Quote(file_name_.string()) + ".", Record_Line());
    failure_reason_ = std::move(reason);
}

void TData_File_Loader::Run(std::string text) {
    try {
        // Built inside the try, so an exception from the constructor's scan for *BEGIN* is caught
        // too; that scan may add "Cannot find *BEGIN*" to errors_.
        std::optional<TData_File_Parser> parser;
        parser.emplace(std::move(text), &errors_);
        // Runs even without *BEGIN*; the parser is then finished, so the first Read_Record returns
        // false and only End_Load follows.
        Begin_Load();
        record_number_ = 0;
        for (;;) {
            // Numbers start at 1 and are also advanced for the final read that yields no record.
            ++record_number_;
            const bool got_record = parser->Read_Record(fields_);
            if (got_record) {
                if (checking_) {
                    // Reset per record, so the unused-field check and conversion messages see only
                    // this record's lookups.
                    asked_names_.clear();
                    fetched_.clear();
                    last_lookup_missing_ = false;
                    // The watch lives only for this block, covering Process_Record and
                    // Check_Record_Fields of this record.
                    TField_Conversion_Watch watch(this);
                    Process_Record(record_number_);
                    Check_Record_Fields();
                } else {
                    Process_Record(record_number_);
                }
            }
            // A false Read_Record means the parser finished or read an empty record (a
            // record-ending line right after another); only the second case leaves Finished false.
            if (parser->Finished() || !got_record) {
                break;
            }
        }
        if (checking_) {
            if (!parser->Finished()) {
                // The line that ended the empty record; Find_Next_Record_Line then reads on and
                // returns the next field or comment line, or 0 after finishing the parser.
                const int32_t empty_record_line = parser->Line_Number();
                if (const int32_t next = parser->Find_Next_Record_Line(); next > 0) {
                    warnings_.Add("records after line " + std::to_string(empty_record_line) +
                                      " ignored: two record-ending lines in a row (such as two empty lines) "
                                      "end the data, so the record at line " +
                                      std::to_string(next) + " and all after it are not read",
                                  empty_record_line);
                }
            }
            // Without "*END*" the data ends wherever the file does: a file cut short reads as a
            // whole one with fewer records.
            if (parser->Finished() && parser->Begin_Found() && !parser->End_Marker_Found()) {
                // When the scan above ran out of text, Finished is now true, so this also covers
                // the text after the empty record.
                if (const int32_t last = parser->Unterminated_Last_Line(); last > 0) {
                    check_errors_.Add("the data has no line \"*END*\", and the last line is not read because "
                                      "no line end follows it: the file may be cut short; end the data with "
                                      "a line \"*END*\"",
                                      last);
                } else {
                    check_errors_.Add(
                        "the data has no line \"*END*\": the file may be cut short; end the data "
                        "with a line \"*END*\"",
                        std::max(parser->Line_Number() - 1, 1));
                }
            }
        }
        // Cleared before End_Load, so Record_Line and Field_Line give 0 there; problems found then
        // need the _At variants to name a line.
        fields_.Clear();
        End_Load();
    } catch (const std::exception& e) {
        // fields_ is not yet cleared here, so when Process_Record threw, Fail's line points at
        // that record.
        Fail(e.what());
    } catch (...) {
        Fail("the loader failed while building an object");
    }
    // Needed for the exception paths, which skip the Clear above.
    fields_.Clear();
}

bool TData_File_Loader::Get_Field(std::string_view name, std::string& value, bool required) {
    value.clear();
    const int32_t i = fields_.Find(name);
    if (checking_) {
        // Noted even when missing, so a field the loader looks for is not reported as unused.
        asked_names_.insert(Fold(name));
        last_lookup_missing_ = i < 0;
        if (i >= 0) {
            // Kept in fetch order so Conversion_Problem can search from the newest.
            fetched_.push_back(i);
        }
    }
    if (i < 0) {
        if (required) {
            // Unlike Record_Reference, the record number is written without quotes here.
            errors_.Add("Could not find field " + Quote(name) + " in record " +
                            (record_name_.empty() ? std::to_string(record_number_) : Quote(record_name_)) +
                            ".",
                        Record_Line());
        }
        return false;
    }
    value.assign(fields_.Value(i));
    return true;
}

std::string TData_File_Loader::Record_Reference() const {
    return Quote(record_name_.empty() ? std::to_string(record_number_) : record_name_);
}

int32_t TData_File_Loader::Field_Line(std::string_view field_name) const {
    // An empty or absent name falls back to the record's first line; with duplicates the last
    // entry's line is used, matching the value Get_Field returns.
    if (!field_name.empty()) {
        if (const int32_t i = fields_.Find(field_name); i >= 0) {
            return fields_.Line(i);
        }
    }
    return Record_Line();
}

void TData_File_Loader::Report_Unknown_Value(std::string_view value, std::string_view field_name) {
    // Goes to errors_, the game's own list, whether or not checking is on.
    errors_.Add("Unknown value " + Quote(value) + " for " + std::string(field_name) + " in record " +
                    Record_Reference() + ".",
                Field_Line(field_name));
}

void TData_File_Loader::Add_Error(std::string text, std::string_view field_name) {
    errors_.Add(std::move(text), Field_Line(field_name));
}

void TData_File_Loader::Add_Warning(std::string text, std::string_view field_name) {
    // Unless checking, the text built by the caller is discarded.
    if (checking_) {
        warnings_.Add(std::move(text), Field_Line(field_name));
    }
}

void TData_File_Loader::Add_Warning_At(std::string text, int32_t line) {
    if (checking_) {
        warnings_.Add(std::move(text), line);
    }
}

void TData_File_Loader::Add_Check_Error(std::string text, std::string_view field_name) {
    if (checking_) {
        check_errors_.Add(std::move(text), Field_Line(field_name));
    }
}

void TData_File_Loader::Add_Check_Error_At(std::string text, int32_t line) {
    if (checking_) {
        check_errors_.Add(std::move(text), line);
    }
}

void TData_File_Loader::Check_Reference(std::string_view kind, std::string_view name,
                                        std::string_view field_name, std::string_view context,
                                        int32_t number) {
    // Nothing is done in the game (no checking or no resolver) or for a name that is blank after
    // trimming.
    if (!checking_ || !resolver_ || Trim_Data_Text(name).empty()) {
        return;
    }
    // Each reason becomes its own check error; an empty result means the name resolved.
    for (const std::string& reason : resolver_(TData_Reference{kind, name, context, number})) {
        check_errors_.Add(std::string(field_name) + " " + Quote(name) + " in record " + Record_Reference() +
                              ": " + reason,
                          Field_Line(field_name));
    }
}

void TData_File_Loader::Conversion_Problem(std::string_view value, std::string_view problem,
                                           Severity severity) {
    // A missing field already has its error line; its empty value is not worth a second word.
    if (value.empty() && last_lookup_missing_) {
        return;
    }
    // Severity::Error goes to check_errors_, any other severity to warnings_.
    TData_File_Error_List& list = severity == Severity::Error ? check_errors_ : warnings_;
    // The field is found by matching the text against values fetched in this record, newest first;
    // if two fetched fields hold the same text, the newest is named.
    for (auto it = fetched_.rbegin(); it != fetched_.rend(); ++it) {
        if (fields_.Value(*it) == value) {
            list.Add("value " + Quote(value) + " of field " + Quote(fields_.Name(*it)) + " " +
                         std::string(problem),
                     fields_.Line(*it));
            return;
        }
    }
    // No fetched value matched: the message names no field and uses the record's line.
    list.Add("value " + Quote(value) + " " + std::string(problem), Record_Line());
}

void TData_File_Loader::Check_Record_Fields() {
    std::unordered_map<std::string, int32_t> last_entry;  // folded name -> last entry so far
    for (int32_t i = 0; i < fields_.Count(); ++i) {
        const std::string_view name = fields_.Name(i);
        if (name.substr(0, 2) == "//") {
            continue;  // comments, and field lines commented out on purpose
        }
        // "Radius" and "RADIUS" fold to one key, as the asked names do.
        std::string folded = Fold(name);
        const bool asked = asked_names_.count(folded) > 0;
        auto [it, first_time] = last_entry.emplace(std::move(folded), i);
        // Only the first entry of a name can raise the unused warning, so an unused field given
        // twice is reported once.
        if (first_time) {
            if (!asked) {
                warnings_.Add("field " + Quote(name) + " is not used by the game here; is its name misspelt?",
                              fields_.Line(i));
            }
            continue;
        }
        // The entry of the line before an end line is entered twice with the same line: no repeat.
        if (fields_.Line(it->second) != fields_.Line(i)) {
            // Placed at the earlier entry's line; the later entry is the one Find returns.
            warnings_.Add("field " + Quote(fields_.Name(it->second)) + " is given again at line " +
                              std::to_string(fields_.Line(i)) + "; only the last value is used",
                          fields_.Line(it->second));
        }
        // Each repeat is compared with the latest entry before it, so a field on three different
        // lines gives two warnings.
        it->second = i;
    }
}

namespace {

// The result type is whatever convert returns; a missing field returns it value-initialized
// without calling convert.
template <class Convert>
auto Read_And_Convert(TData_File_Loader& loader, std::string_view name, bool required, Convert convert)
    -> decltype(convert(std::string_view())) {
    std::string value;
    if (!loader.Get_Field(name, value, required)) {
        return {};
    }
    return convert(value);
}

}  // namespace

std::string TData_File_Loader::Read_String(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_String);
}
bool TData_File_Loader::Read_Boolean(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_Boolean);
}
int32_t TData_File_Loader::Read_Integer(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_Integer);
}
uint16_t TData_File_Loader::Read_Word(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_Word);
}
uint8_t TData_File_Loader::Read_Byte(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_Byte);
}
double TData_File_Loader::Read_Float(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_Float);
}
uint32_t TData_File_Loader::Read_Color(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_Color);
}
uint32_t TData_File_Loader::Read_3D_Color(std::string_view name, bool required) {
    return Read_And_Convert(*this, name, required, Field_To_3D_Color);
}

bool Load_Data_File(TData_File_Loader& loader, std::string_view header) {
    // Only errors_ decides the result; warnings and check errors never make it false.
    loader.Load();
    if (loader.Errors().empty()) {
        return true;
    }
    Show_Error_List(loader.Errors(), header, loader.File_Name().string());
    return false;
}

bool Load_Data_File(TData_File_Loader& loader, std::vector<std::string>& error_list) {
    loader.Load();
    // Replaced even when there are no errors, so earlier contents never survive.
    error_list = loader.Errors();
    return error_list.empty();
}
