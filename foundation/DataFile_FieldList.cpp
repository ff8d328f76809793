#include "foundation/DataFile_FieldList.h"

#include "platform/ContentPath.h"

#include <algorithm>

namespace {

// Records up to this many entries are searched from the back; larger ones get a sorted index, so a
// record with thousands of counted fields is not searched end to end for every lookup.
constexpr size_t kLinear_Search_Limit = 16;

}  // namespace

int Compare_Fold_Ascii(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(Fold_Ascii(a[i]));
        const auto cb = static_cast<unsigned char>(Fold_Ascii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

void TData_File_Field_List::Clear() {
    text_.clear();
    entries_.clear();
    index_.clear();
    index_built_ = false;
}

std::string_view TData_File_Field_List::Name(int32_t i) const {
    const Entry& e = entries_[static_cast<size_t>(i)];
    return std::string_view(text_).substr(e.name_offset, e.name_length);
}

std::string_view TData_File_Field_List::Value(int32_t i) const {
    const Entry& e = entries_[static_cast<size_t>(i)];
    return std::string_view(text_).substr(e.value_offset, e.value_length);
}

void TData_File_Field_List::Build_Index() const {
    index_.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        index_[i] = static_cast<int32_t>(i);
    }
    std::stable_sort(index_.begin(), index_.end(),
                     [this](int32_t a, int32_t b) { return Compare_Fold_Ascii(Name(a), Name(b)) < 0; });
    index_built_ = true;
}

int32_t TData_File_Field_List::Find(std::string_view name) const {
    if (entries_.size() <= kLinear_Search_Limit) {
        for (int32_t i = Count() - 1; i >= 0; --i) {
            if (Equal_Fold_Ascii(Name(i), name)) {
                return i;
            }
        }
        return -1;
    }
    if (!index_built_) {
        Build_Index();
    }
    // The last entry of the run of equal names is the one read last.
    auto after = std::upper_bound(index_.begin(), index_.end(), name, [this](std::string_view n, int32_t i) {
        return Compare_Fold_Ascii(n, Name(i)) < 0;
    });
    if (after == index_.begin() || Compare_Fold_Ascii(Name(*(after - 1)), name) != 0) {
        return -1;
    }
    return *(after - 1);
}
