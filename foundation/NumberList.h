#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The list error raised by every misuse of a typed number list. Its message is always "Invalid Index";
// the list is left exactly as it was.
class EList_Error : public std::out_of_range {
public:
    EList_Error() : std::out_of_range("Invalid Index") {}
};

// Raised by the byte list for a position that does not fit its 16-bit positions (0 or below, or above
// 65535), before any position arithmetic happens.
class ERange_Error : public std::out_of_range {
public:
    explicit ERange_Error(const std::string& what) : std::out_of_range(what) {}
};

// The shared body of the four typed number lists: an owned array of plain numbers, a count and a
// capacity that never passes Max_Capacity. Positions are numbered from 1 in every operation; a bad
// position throws EList_Error and changes nothing. The public list classes expose the operations
// their kind has.
template <typename Value, int32_t Max_Capacity> class TNumber_List {
public:
    using value_type = Value;
    static constexpr int32_t kMax_Capacity = Max_Capacity;

    TNumber_List() = default;
    ~TNumber_List() { Clear(); }
    TNumber_List(const TNumber_List&) = default;
    TNumber_List& operator=(const TNumber_List&) = default;
    TNumber_List(TNumber_List&& other) noexcept : values_(std::move(other.values_)), count_(other.count_) {
        other.values_.clear();
        other.count_ = 0;
    }
    TNumber_List& operator=(TNumber_List&& other) noexcept {
        values_ = std::move(other.values_);
        count_ = other.count_;
        other.values_.clear();
        other.count_ = 0;
        return *this;
    }

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return static_cast<int32_t>(values_.size()); }
    // True when 1 <= position <= count.
    bool Has_Position(int64_t position) const { return position >= 1 && position <= count_; }

    // Appends the value, growing the capacity when the list is full (by 16 above 8, by 8 from 5 to 8,
    // by 4 below 5, never past the maximum). Returns the position before adding, counted from 0.
    // Throws EList_Error when the list already holds the maximum number of values.
    int32_t Add(Value value) {
        if (count_ == Capacity()) {
            int32_t capacity = Capacity();
            int32_t grow = capacity > 8 ? 16 : (capacity > 4 ? 8 : 4);
            int64_t wanted = static_cast<int64_t>(capacity) + grow;
            // Growth is clamped to the maximum so the last few places can still be used.
            if (wanted > Max_Capacity) {
                wanted = Max_Capacity;
            }
            if (wanted <= capacity) {
                throw EList_Error();
            }
            Set_Capacity(wanted);
        }
        values_[static_cast<size_t>(count_)] = value;
        return count_++;
    }

    // Removes the value at the position and moves the later values down.
    void Delete(int64_t position) {
        Check_Position(position);
        values_.erase(values_.begin() + (position - 1));
        values_.push_back(Value{});
        --count_;
    }

    Value Get(int64_t position) const {
        Check_Position(position);
        return values_[static_cast<size_t>(position - 1)];
    }

    void Put(int64_t position, Value value) {
        Check_Position(position);
        values_[static_cast<size_t>(position - 1)] = value;
    }

    // The first position holding the value, or -1.
    int32_t Index_Of(Value value) const {
        for (int32_t i = 0; i < count_; ++i) {
            if (values_[static_cast<size_t>(i)] == value) {
                return i + 1;
            }
        }
        return -1;
    }

    // Empties the list and frees its storage.
    void Clear() {
        count_ = 0;
        values_.clear();
        values_.shrink_to_fit();
    }

    // Sets the count (0 to the maximum capacity), raising the capacity when needed; new positions hold 0.
    void Set_Count(int64_t count) {
        if (count < 0 || count > Max_Capacity) {
            throw EList_Error();
        }
        if (count > Capacity()) {
            Set_Capacity(count);
        }
        for (int64_t i = count_; i < count; ++i) {
            values_[static_cast<size_t>(i)] = Value{};
        }
        count_ = static_cast<int32_t>(count);
    }

    // Sets the capacity (count to the maximum), keeping the values.
    void Set_Capacity(int64_t capacity) {
        if (capacity < count_ || capacity > Max_Capacity) {
            throw EList_Error();
        }
        values_.resize(static_cast<size_t>(capacity));
    }

    // The values in position order, for reading in bulk.
    const Value* begin() const { return values_.data(); }
    const Value* end() const { return values_.data() + count_; }

    friend bool operator==(const TNumber_List& a, const TNumber_List& b) {
        if (a.count_ != b.count_) {
            return false;
        }
        for (int32_t i = 0; i < a.count_; ++i) {
            if (a.values_[static_cast<size_t>(i)] != b.values_[static_cast<size_t>(i)]) {
                return false;
            }
        }
        return true;
    }

protected:
    void Check_Position(int64_t position) const {
        if (!Has_Position(position)) {
            throw EList_Error();
        }
    }

private:
    std::vector<Value> values_;  // sized to the capacity; positions count_+1 .. capacity are spare
    int32_t count_ = 0;
};
