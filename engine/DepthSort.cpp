/*
 * Gathers the visible space objects that need depth sorting, and their numbered parts, as entries,
 * sorts them farthest first and draws them back to front. Objects that do not draw sorted are
 * drawn at once during the scan. Reset must come before Add, and Sort before Sorted is read.
 */
#include "engine/DepthSort.h"

#include "space/SpaceObject.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <cmath>
#include <limits>

void TDepth_Sort::Reset(size_t capacity) {
    entries_.clear();
    order_.clear();
    entries_.reserve(capacity);
    order_.reserve(capacity);
}

void TDepth_Sort::Add(int32_t slot, uint16_t id, int32_t part, double distance) {
    // order_ holds indices into entries_, so Sort reorders indices only; the index pushed equals
    // the new entry's position.
    order_.push_back(static_cast<uint32_t>(entries_.size()));
    entries_.push_back(TEntry{slot, id, part, distance});
}

void TDepth_Sort::Sort() {
    if (entries_.size() < 2) {
        return;
    }
    // std::sort needs a strict weak order, which NaN breaks; it counts as +inf here.
    auto key = [this](uint32_t i) {
        const double d = entries_[i].distance;
        return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
    };
    // Descending distance puts the farthest first. Equal distances keep no fixed order, since
    // std::sort is not stable.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return key(a) > key(b); });
}

void Draw_Space_Objects(TSpace_Object_List& list, TDepth_Sort& sort,
                        const std::function<bool(const TSpace_Object&)>& filter) {
    // A negative draw entry count is treated as 0.
    sort.Reset(static_cast<size_t>(std::max(0, list.Draw_Entry_Count())) + 1);
    const int32_t count = list.Count();
    for (int32_t slot = 1; slot <= count; ++slot) {
        TSpace_Object* object = list.Get_By_Slot(slot);
        if (object == nullptr || (filter && !filter(*object)) || !object->Is_On_Screen()) {
            continue;
        }
        if (!object->Draw_Sorted()) {
            object->Draw();
            continue;
        }
        // Part 0 stands for the whole object; parts are numbered from 1.
        sort.Add(slot, object->Get_Id(), 0, object->Camera_Distance());
        if (object->Has_Parts()) {
            const int32_t parts = object->Part_Count();
            for (int32_t k = 1; k <= parts; ++k) {
                sort.Add(slot, object->Get_Id(), k, object->Part_Camera_Distance(k));
            }
        }
    }
    sort.Sort();
    for (size_t i = 0; i < sort.Count(); ++i) {
        const TDepth_Sort::TEntry& entry = sort.Sorted(i);
        TSpace_Object* object = list.Get_By_Slot(entry.slot);
        // Skipped when the slot is now empty or holds an object with another id.
        if (object == nullptr || object->Get_Id() != entry.id) {
            continue;
        }
        if (entry.part >= 1) {
            object->Draw_Part(entry.part);
        } else {
            object->Draw();
        }
    }
}
