#pragma once
#include "space/SpaceObject.h"

#include <cstdint>
#include <memory>
#include <string>

// Makes the ships that star system maps place (stations, bases, derelicts, patrols): a ship of a
// named enemy class, fitted out for a level, with its model loaded so its radius is known, not yet
// placed nor in any list. The enemy classes answer it; until they are loaded no class is found.
class IEnemy_Factory {
public:
    virtual ~IEnemy_Factory() = default;
    // The new ship, or nullptr with error set to the line that says what was missing ("Could not
    // locate Enemy Class: X", or the ship class or model the enemy class names).
    virtual std::unique_ptr<TSpace_Object> Create(const std::string& enemy_class, int32_t level,
                                                  const std::string& race_override, std::string& error) = 0;
};

// No enemy classes: every request is answered with the missing class.
class TNull_Enemy_Factory final : public IEnemy_Factory {
public:
    std::unique_ptr<TSpace_Object> Create(const std::string& enemy_class, int32_t, const std::string&,
                                          std::string& error) override {
        error = "Could not locate Enemy Class: " + enemy_class;
        return nullptr;
    }
};
