#pragma once
#include "foundation/NumberList.h"

// A growable list of signed 32-bit numbers, at most 16380 of them. Positions count from 1; a bad
// position throws EList_Error ("Invalid Index") and changes nothing.
class TLongintList : private TNumber_List<int32_t, 16380> {
    using Base = TNumber_List<int32_t, 16380>;

public:
    using Base::kMax_Capacity;
    using Base::value_type;

    using Base::Add;
    using Base::begin;
    using Base::Capacity;
    using Base::Clear;
    using Base::Count;
    using Base::Delete;
    using Base::end;
    using Base::Get;
    using Base::Has_Position;
    using Base::Put;
    using Base::Set_Capacity;
    using Base::Set_Count;

    friend bool operator==(const TLongintList& a, const TLongintList& b) {
        return static_cast<const Base&>(a) == static_cast<const Base&>(b);
    }
};
