#pragma once
#include "foundation/NumberList.h"

// A growable list of 32-bit numbers used for non-negative values such as colours, at most 16380 of
// them. Positions count from 1; a bad position throws EList_Error ("Invalid Index"). Values are only
// appended, never removed one by one. A save stream holds values up to 2147483647 only.
class TDWordList : private TNumber_List<uint32_t, 16380> {
    using Base = TNumber_List<uint32_t, 16380>;

public:
    using Base::kMax_Capacity;
    using Base::value_type;

    using Base::Add;
    using Base::begin;
    using Base::Capacity;
    using Base::Clear;
    using Base::Count;
    using Base::end;
    using Base::Get;
    using Base::Has_Position;
    using Base::Set_Capacity;
    using Base::Set_Count;

    friend bool operator==(const TDWordList& a, const TDWordList& b) {
        return static_cast<const Base&>(a) == static_cast<const Base&>(b);
    }
};
