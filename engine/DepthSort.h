#pragma once
#include "foundation/MatrixFunctions.h"

#include <cstdint>
#include <functional>
#include <vector>

class TSpace_Object;
class TSpace_Object_List;

// The painter's order of the objects that blend: entries (an object's slot, a part of it or the
// whole, its distance from the camera) sorted farthest first. The buffers are kept between frames
// and grow to the worst case once, so a frame's sort allocates nothing per object.
class TDepth_Sort {
public:
    struct TEntry {
        int32_t slot = 0;     // 1-based slot in the space object list
        uint16_t id = 0;      // the object's id, checked again before it is drawn
        int32_t part = 0;     // 0 = the whole object, k >= 1 = part k
        double distance = 0;  // from the camera
    };

    // Empties the entries and makes room for capacity of them.
    void Reset(size_t capacity);
    void Add(int32_t slot, uint16_t id, int32_t part, double distance);
    // Orders the entries farthest first. A distance that is not a number counts as infinitely far
    // (drawn first); equal distances come in any order.
    void Sort();
    size_t Count() const { return entries_.size(); }
    // The entry at sorted position i (0-based), after Sort.
    const TEntry& Sorted(size_t i) const { return entries_[order_[i]]; }

private:
    std::vector<TEntry> entries_;
    std::vector<uint32_t> order_;
};

// Draws the objects of the list for one frame: every object that passes the filter (nullptr: all)
// and is on screen; the ones not drawn sorted at once in slot order, then the sorted ones and their
// parts farthest first. An entry whose slot no longer holds its object is skipped.
void Draw_Space_Objects(TSpace_Object_List& list, TDepth_Sort& sort,
                        const std::function<bool(const TSpace_Object&)>& filter = nullptr);
