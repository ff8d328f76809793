#pragma once
#include "foundation/NumberList.h"

// A growable list of unsigned 8-bit numbers (flags, small codes), at most 65520 of them. Positions
// count from 1 and are 16-bit: a position below 1 or above 65535 throws ERange_Error before any
// position arithmetic; a position above the count throws EList_Error ("Invalid Index").
class TbyteList : private TNumber_List<uint8_t, 65520> {
    using Base = TNumber_List<uint8_t, 65520>;

public:
    using Base::kMax_Capacity;
    using Base::value_type;

    using Base::Add;
    using Base::begin;
    using Base::Capacity;
    using Base::Clear;
    using Base::Count;
    using Base::end;
    using Base::Has_Position;
    using Base::Set_Capacity;
    using Base::Set_Count;

    void Delete(int64_t position) {
        Check_Range(position);
        Base::Delete(position);
    }
    uint8_t Get(int64_t position) const {
        Check_Range(position);
        return Base::Get(position);
    }
    void Put(int64_t position, uint8_t value) {
        Check_Range(position);
        Base::Put(position, value);
    }

    friend bool operator==(const TbyteList& a, const TbyteList& b) {
        return static_cast<const Base&>(a) == static_cast<const Base&>(b);
    }

private:
    static void Check_Range(int64_t position) {
        if (position < 1 || position > 65535) {
            throw ERange_Error("Byte list position " + std::to_string(position) + " is out of range");
        }
    }
};
