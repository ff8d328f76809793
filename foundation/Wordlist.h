#pragma once
#include "foundation/NumberList.h"

// A growable list of unsigned 16-bit numbers (ids, counts, command numbers), at most 32760 of them.
// Positions count from 1; a bad position throws EList_Error ("Invalid Index") and changes nothing.
class TWordList : private TNumber_List<uint16_t, 32760> {
    using Base = TNumber_List<uint16_t, 32760>;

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
    using Base::Index_Of;
    using Base::Put;
    using Base::Set_Capacity;
    using Base::Set_Count;

    friend bool operator==(const TWordList& a, const TWordList& b) {
        return static_cast<const Base&>(a) == static_cast<const Base&>(b);
    }
};
