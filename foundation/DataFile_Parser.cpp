#include "foundation/DataFile_Parser.h"

#include <cstring>

namespace {

constexpr std::string_view kBegin_Marker = "*BEGIN*";
constexpr std::string_view kEnd_Marker = "*END*";
constexpr char kEnd_Of_File_Char = 26;

bool Is_Blank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

bool Contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

}  // namespace

std::string_view Trim_Data_Text(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && Is_Blank(text[begin])) {
        ++begin;
    }
    while (end > begin && Is_Blank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

void TData_File_Error_List::Add(std::string text, int32_t line) {
    texts_.push_back(std::move(text));
    lines_.push_back(line);
}

void TData_File_Error_List::Clear() {
    texts_.clear();
    lines_.clear();
}

TData_File_Parser::TData_File_Parser(std::string text, TData_File_Error_List* errors)
    : text_(std::move(text)) {
    if (const void* eof = std::memchr(text_.data(), kEnd_Of_File_Char, text_.size())) {
        text_.resize(static_cast<size_t>(static_cast<const char*>(eof) - text_.data()));
    }
    Scan_For_Begin(errors);
}

size_t TData_File_Parser::Find_Byte(char c) const {
    const void* p = std::memchr(text_.data() + position_, c, text_.size() - position_);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - text_.data()) : text_.size();
}

TData_File_Parser::Raw_Line TData_File_Parser::Read_Line() {
    ++line_number_;
    const size_t size = text_.size();
    if (position_ >= size) {
        return {std::string_view(), true};
    }
    if (!line_ends_known_ || next_cr_ < position_) {
        next_cr_ = Find_Byte('\r');
    }
    if (!line_ends_known_ || next_lf_ < position_) {
        next_lf_ = Find_Byte('\n');
    }
    line_ends_known_ = true;
    const size_t stop = next_cr_ < next_lf_ ? next_cr_ : next_lf_;
    const std::string_view line(text_.data() + position_, stop - position_);
    if (stop == size) {
        position_ = size;
        return {line, true};
    }
    position_ = stop + 1;
    if (text_[stop] == '\r' && position_ < size && text_[position_] == '\n') {
        ++position_;
    }
    return {line, false};
}

void TData_File_Parser::Scan_For_Begin(TData_File_Error_List* errors) {
    for (;;) {
        const Raw_Line line = Read_Line();
        if (line.end_of_file || Contains(line.text, kEnd_Marker)) {
            finished_ = true;
            break;
        }
        if (Contains(line.text, kBegin_Marker)) {
            begin_found_ = true;
            break;
        }
    }
    if (!begin_found_) {
        if (errors) {
            errors->Add("Cannot find *BEGIN*", line_number_);
        }
        return;
    }
    // The two lines after the marker are skipped unread, whatever they hold.
    Read_Line();
    Read_Line();
}

void TData_File_Parser::Read_Classified_Line() {
    const Raw_Line line = Read_Line();
    if (line.end_of_file || Contains(line.text, kEnd_Marker)) {
        finished_ = true;
        if (line.end_of_file && !Contains(line.text, kEnd_Marker) && !Trim_Data_Text(line.text).empty()) {
            unterminated_last_line_ = line_number_;
        }
        return;  // the name and value of the line before stay as they were
    }
    name_line_ = line_number_;
    if (const size_t op = line.text.find(":="); op != std::string_view::npos) {
        name_ = Trim_Data_Text(line.text.substr(0, op));
        value_ = Trim_Data_Text(line.text.substr(op + 2));
    } else if (Contains(line.text, "//")) {
        name_ = "//";
        value_ = std::string_view();
    } else {
        name_ = value_ = std::string_view();
    }
}

bool TData_File_Parser::Read_Record(TData_File_Field_List& fields) {
    fields.Clear();
    if (finished_) {
        return false;
    }
    do {
        if (!finished_) {
            Read_Classified_Line();
        }
        if (!name_.empty()) {
            fields.Add(name_, value_, name_line_);
        }
    } while (!finished_ && !name_.empty());
    return !fields.Empty();
}

int32_t TData_File_Parser::Find_Next_Record_Line() {
    while (!finished_) {
        Read_Classified_Line();
        if (!finished_ && !name_.empty()) {
            return name_line_;
        }
    }
    return 0;
}
