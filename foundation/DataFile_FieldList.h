#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The fields of the record being read from a class data file: every entry (field or comment) in the
// order read, with its value and the line of the file it came from, and a lookup by name that
// ignores ASCII letter case. A name entered twice keeps both entries; the lookup finds the last.
// The list owns the text of its entries, so it stays valid after the parser has moved on.
class TData_File_Field_List {
public:
    // Forgets every entry; the memory is kept for the next record.
    void Clear();
    // Appends one entry: a field, or a comment entered under the name "//" with an empty value.
    void Add(std::string_view name, std::string_view value, int32_t line) {
        const auto name_offset = static_cast<uint32_t>(text_.size());
        text_.append(name).append(value);
        entries_.push_back({name_offset, static_cast<uint32_t>(name.size()),
                            name_offset + static_cast<uint32_t>(name.size()),
                            static_cast<uint32_t>(value.size()), line});
        index_built_ = false;
    }

    // The same for a field whose name and value are views into one line of text, the value after
    // the name: both are copied at once with the bytes between them.
    void Add_From_Line(std::string_view name, std::string_view value, int32_t line) {
        const auto name_offset = static_cast<uint32_t>(text_.size());
        const auto value_gap = static_cast<uint32_t>(value.data() - name.data());
        text_.append(name.data(), value_gap + value.size());
        entries_.push_back({name_offset, static_cast<uint32_t>(name.size()), name_offset + value_gap,
                            static_cast<uint32_t>(value.size()), line});
        index_built_ = false;
    }

    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    // The entry at index i (0-based, in the order read); i must be below Count().
    std::string_view Name(int32_t i) const;
    std::string_view Value(int32_t i) const;
    int32_t Line(int32_t i) const { return entries_[static_cast<size_t>(i)].line; }
    // The line of the first entry (the line of the record), or 0 when the list is empty.
    int32_t First_Line() const { return entries_.empty() ? 0 : entries_.front().line; }

    // The index of the last entry whose name equals name without regard to ASCII case, or -1.
    int32_t Find(std::string_view name) const;

private:
    struct Entry {
        uint32_t name_offset, name_length;
        uint32_t value_offset, value_length;
        int32_t line;
    };
    void Build_Index() const;

    std::string text_;  // names and values of every entry, back to back
    std::vector<Entry> entries_;
    // Entry indexes sorted by folded name (ties in reading order), built at the first lookup of a
    // record with many entries; small records are searched from the back instead.
    mutable std::vector<int32_t> index_;
    mutable bool index_built_ = false;
};

// ASCII case folding used for field names: 'A'..'Z' become 'a'..'z', every other byte (UTF-8
// included) is left alone.
inline char Fold_Ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders a before b (-1), equal (0) or after (1) after folding ASCII case.
int Compare_Fold_Ascii(std::string_view a, std::string_view b);
