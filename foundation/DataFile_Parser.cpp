/*
 * Splits class data file text into lines and records. Both constructors run Scan_For_Begin, which
 * cuts the text at the first end-of-file byte and skips past the line holding "*BEGIN*" and the
 * two lines after it. Read_Line finds each line's end and marks (first ":=", "*END*", "//")
 * sixteen bytes at a time. Read_Classified_Line turns a line into a name and value or ends the
 * data, and Read_Record gathers lines until a record-ending line. finished_ and the last line's
 * name and value are shared between these calls.
 */
#include "foundation/DataFile_Parser.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kBegin_Marker = "*BEGIN*";
constexpr std::string_view kEnd_Marker = "*END*";
// Scan_For_Begin drops this byte and everything after it.
constexpr char kEnd_Of_File_Char = 26;

// Every control byte and space is blank; bytes from 0x80 up (UTF-8) never are.
bool Is_Blank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Line ends and the first characters of ":=", "*END*" and "//": the only bytes Read_Line must
// inspect.
bool Is_Stop(char c) {
    return c == '\r' || c == '\n' || c == ':' || c == '*' || c == '/';
}

// A bit for each of the (up to) 16 bytes at p that may matter to a line: CR, LF, ':', '*', '/'.
inline uint32_t Stop_Mask(const char* p, size_t available) {
#if defined(__SSE2__)
    // The vector load needs 16 readable bytes; a shorter tail uses the loop below, so nothing past
    // the end is read.
    if (available >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(':')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('*'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')));
        // movemask puts each byte's comparison into bit k for byte k, as the loop does.
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(ends, marks)));
    }
#endif
    uint32_t mask = 0;
    const size_t n = available < 16 ? available : 16;
    for (size_t k = 0; k < n; ++k) {
        mask |= static_cast<uint32_t>(Is_Stop(p[k])) << k;
    }
    return mask;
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

// texts_ and lines_ grow together, so index i of each describes the same error.
void TData_File_Error_List::Add(std::string text, int32_t line) {
    texts_.push_back(std::move(text));
    lines_.push_back(line);
}

void TData_File_Error_List::Clear() {
    texts_.clear();
    lines_.clear();
}

TData_File_Parser::TData_File_Parser(std::string text, TData_File_Error_List* errors)
    : owned_text_(std::move(text)), text_(owned_text_) {
    Scan_For_Begin(errors);
}

TData_File_Parser::TData_File_Parser(std::string_view text, TData_File_Error_List* errors) : text_(text) {
    Scan_For_Begin(errors);
}

TData_File_Parser::Raw_Line TData_File_Parser::Read_Line() {
    // Advanced even at the end of the text, so after the last line the count is one past it.
    ++line_number_;
    const size_t size = text_.size();
    // assign equal to size means no ":=" seen; end_of_file stays true unless a line end is found.
    Raw_Line line{position_, size, size, false, false, true};
    if (position_ >= size) {
        line.begin = size;
        return line;
    }
    // Sixteen bytes at a time: most bytes of a line are none of the few that matter.
    const char* base = text_.data();
    for (size_t block = position_; block < size; block += 16) {
        // mask &= mask - 1 clears the lowest bit, so stops are handled in text order.
        for (uint32_t mask = Stop_Mask(base + block, size - block); mask != 0; mask &= mask - 1) {
            const size_t at = block + static_cast<size_t>(__builtin_ctz(mask));
            const char c = base[at];
            if (c == '\r' || c == '\n') {
                line.end = at;
                line.end_of_file = false;
                position_ = at + 1;
                // CR, LF and CR LF each end one line.
                if (c == '\r' && position_ < size && base[position_] == '\n') {
                    ++position_;
                }
                return line;
            }
            const std::string_view rest = text_.substr(at);
            // Only the first ":=" is kept; "*END*" or "//" anywhere in the line sets its flag.
            if (c == ':' && line.assign == size && rest.substr(0, 2) == ":=") {
                line.assign = at;
            } else if (c == '*' && rest.substr(0, kEnd_Marker.size()) == kEnd_Marker) {
                line.end_marker = true;
            } else if (c == '/' && rest.substr(0, 2) == "//") {
                line.comment = true;
            }
        }
    }
    // No final line end: the last line runs to the end of the text with end_of_file set.
    position_ = size;
    return line;
}

void TData_File_Parser::Scan_For_Begin(TData_File_Error_List* errors) {
    if (const size_t eof = text_.find(kEnd_Of_File_Char); eof != std::string_view::npos) {
        text_ = text_.substr(0, eof);
    }
    for (;;) {
        const Raw_Line line = Read_Line();
        // An *END* line or the end of text before *BEGIN* finishes the parser, so Read_Record
        // returns false at once.
        if (line.end_of_file || line.end_marker) {
            finished_ = true;
            break;
        }
        if (Text_Of(line).find(kBegin_Marker) != std::string_view::npos) {
            begin_found_ = true;
            break;
        }
    }
    if (!begin_found_) {
        if (errors) {
            // line_number_ is the line the scan stopped at.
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
    // The line ending the data is never read as a field, even with ":=" in it.
    if (line.end_of_file || line.end_marker) {
        finished_ = true;
        end_marker_found_ = line.end_marker;
        if (line.end_of_file && !line.end_marker && !Trim_Data_Text(Text_Of(line)).empty()) {
            unterminated_last_line_ = line_number_;
        }
        return;  // the name and value of the line before stay as they were
    }
    name_line_ = line_number_;
    comment_line_ = false;
    // ":=" wins over "//"; the value starts after its two characters, and both parts are trimmed.
    if (line.assign < line.end) {
        name_ = Trim_Data_Text(text_.substr(line.begin, line.assign - line.begin));
        value_ = Trim_Data_Text(text_.substr(line.assign + 2, line.end - line.assign - 2));
    } else if (line.comment) {
        name_ = "//";
        value_ = std::string_view();
        comment_line_ = true;
    } else {
        // Any other line, blank or not, has no name and so ends the record.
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
        // When this pass reached the end, name_ still holds the line before, so that entry is
        // added again with the same line; Check_Record_Fields skips that repeat.
        if (!name_.empty()) {
            if (comment_line_) {
                // A comment's "//" is not in the text and is copied alone; a field's name and
                // value share one line and are copied together.
                fields.Add(name_, value_, name_line_);
            } else {
                fields.Add_From_Line(name_, value_, name_line_);
            }
        }
    } while (!finished_ && !name_.empty());
    // A record-ending line read first gives an empty list and false, which Run takes as the end of
    // data.
    return !fields.Empty();
}

int32_t TData_File_Parser::Find_Next_Record_Line() {
    // Consumes lines past the empty record, skipping blank ones; 0 means the text ran out.
    while (!finished_) {
        Read_Classified_Line();
        if (!finished_ && !name_.empty()) {
            return name_line_;
        }
    }
    return 0;
}
