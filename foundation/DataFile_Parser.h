#pragma once
#include "foundation/DataFile_FieldList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Error lines collected while a class data file is read: the texts the game shows, word for word,
// each with the line of the file it is about (0 when it is about the whole file).
class TData_File_Error_List {
public:
    void Add(std::string text, int32_t line);
    void Clear();
    bool Empty() const { return texts_.empty(); }
    size_t Count() const { return texts_.size(); }
    // The error lines in the order found, as the error report shows them.
    const std::vector<std::string>& Texts() const { return texts_; }
    const std::string& Text(size_t i) const { return texts_[i]; }
    // The 1-based line of the file the i-th error is about, or 0.
    int32_t Line(size_t i) const { return lines_[i]; }

private:
    std::vector<std::string> texts_;
    std::vector<int32_t> lines_;
};

// Reads the records of one class data file from its bytes.
//
// The syntax: a line ends at CR, LF or CR LF; character 26 ends the file. Everything up to the first
// line containing "*BEGIN*" is ignored, and the two lines after it are skipped unread. Then each line
// is, in this order:
//  - an end line: it contains "*END*", or it is the last line of the file with no line end after it
//    (reading on past the end gives such an empty line). The data ends; the line itself is not used.
//  - a field line: it contains ":="; the name is the text before the first ":=", the value the text
//    after it, both with the bytes 0..32 removed at either end.
//  - a comment line: it contains "//"; entered under the name "//" with an empty value.
//  - anything else ends the record.
// A field line whose name is empty ends the record as well. A record is a run of field and comment
// lines; an empty record (two record-ending lines in a row) ends the data, and what follows is not
// read. When the end line comes in the middle of a record, the entry of the line before it is
// entered once more (a repeat of the same name and value, so lookups are unchanged).
class TData_File_Parser {
public:
    // Takes the bytes of the file and scans them for the start marker. When no line holds "*BEGIN*"
    // before the end, "Cannot find *BEGIN*" is added to errors (when given) and the parser is finished.
    explicit TData_File_Parser(std::string text, TData_File_Error_List* errors = nullptr);
    // The same on bytes the caller keeps alive and unchanged while the parser lives.
    explicit TData_File_Parser(std::string_view text, TData_File_Error_List* errors = nullptr);
    TData_File_Parser(const TData_File_Parser&) = delete;
    TData_File_Parser& operator=(const TData_File_Parser&) = delete;

    // Clears fields and reads the next record into it; true when at least one entry (field or
    // comment) was read. False once finished, and for an empty record.
    bool Read_Record(TData_File_Field_List& fields);
    // True once the end line has been read, or when no "*BEGIN*" was found.
    bool Finished() const { return finished_; }
    // True when the "*BEGIN*" line was found.
    bool Begin_Found() const { return begin_found_; }
    // The 1-based number of the last line read (lines read past the end of the file included).
    int32_t Line_Number() const { return line_number_; }

    // For the data checker, after Read_Record returned false before the end (an empty record):
    // reads on to the end line and returns the line of the first field or comment line found there,
    // that is of the first record the game does not read; 0 when there is none.
    int32_t Find_Next_Record_Line();
    // When the data ended at a last line with no line end that held something other than blanks
    // (and no "*END*"), its line number: such a line is never read, a trap for file authors. Else 0.
    int32_t Unterminated_Last_Line() const { return unterminated_last_line_; }
    // True when the data ended at a line holding "*END*" (not at the end of the file).
    bool End_Marker_Found() const { return end_marker_found_; }

private:
    struct Raw_Line {
        size_t begin, end;  // the line's bytes in text_, its line end excluded
        size_t assign;      // where its first ":=" is, or text_.size()
        bool end_marker;    // it holds "*END*"
        bool comment;       // it holds "//"
        bool end_of_file;   // no line end followed it
    };
    std::string_view Text_Of(const Raw_Line& line) const {
        return text_.substr(line.begin, line.end - line.begin);
    }
    Raw_Line Read_Line();
    // Reads one line inside the record area: sets finished_ on an end line, else name_ and value_.
    void Read_Classified_Line();
    void Scan_For_Begin(TData_File_Error_List* errors);

    std::string owned_text_;  // the bytes when the parser owns them
    std::string_view text_;   // the bytes read, up to the first character 26
    size_t position_ = 0;
    int32_t line_number_ = 0;
    bool finished_ = false;
    bool begin_found_ = false;
    int32_t unterminated_last_line_ = 0;
    bool end_marker_found_ = false;
    // The last classified line: empty name for a record end, "//" for a comment.
    std::string_view name_;
    std::string_view value_;
    int32_t name_line_ = 0;
    bool comment_line_ = false;  // name_ is the "//" of a comment line, not a view into the line
};

// The text with the bytes 0..32 removed at both ends.
std::string_view Trim_Data_Text(std::string_view text);
