#pragma once
#include "space/SpaceObject.h"

#include <array>
#include <functional>
#include <memory>

// Creates an empty object of a kind 1 ... 17, as loading a saved map needs. Each unit that defines a
// concrete class registers its creator; the game context builds one factory with all of them, and
// tests build their own with test classes.
class TSpace_Object_Factory {
public:
    using TCreator = std::function<std::unique_ptr<TSpace_Object>()>;

    // Registers (or replaces) the creator of a kind; false, changing nothing, for a kind outside
    // 1 ... 17 or an empty creator.
    bool Register(uint8_t kind, TCreator creator);
    // True when a creator is registered for this kind.
    bool Knows(uint16_t kind) const;
    // A new empty object of this kind, or nullptr for a kind that has no creator (or whose creator
    // made an object of another kind).
    std::unique_ptr<TSpace_Object> Create(uint16_t kind) const;

private:
    std::array<TCreator, kLast_Space_Object_Kind + 1> creators_;
};
