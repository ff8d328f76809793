#pragma once
#include "foundation/MatrixFunctions.h"

#include <cstdint>
#include <string_view>

// The short-lived visual effects that fights leave in space: explosions, ring explosions, smoke
// puffs and shield flashes. Whoever asks names the bitmap effect family and the place; the effects
// unit turns each request into an effect object in the object list. The null answer makes nothing,
// so ships and projectiles run complete without it.
class ISpace_Effects {
public:
    virtual ~ISpace_Effects() = default;
    // An explosion of the "Explosion" effect named effect_name (for example "Ship Explosion",
    // "Weapon Explosion" or a mine's own), at position, after delay_ms, drifting by velocity each
    // step. size 0 keeps the effect's own size. The object id, or 0 when none was made.
    virtual uint16_t Explosion(std::string_view effect_name, const TVector& position, double size,
                               double delay_ms, const TVector& velocity) = 0;
    // A ring explosion of the ring effect ring_name growing to final_radius around position.
    virtual uint16_t Ring_Explosion(std::string_view ring_name, const TVector& position,
                                    double final_radius) = 0;
    // A ring explosion in colour (a 3D colour) that starts at start_radius and grows by 1.5 x size.
    // An effects unit without coloured rings shows the plain ring of the same final radius.
    virtual uint16_t Coloured_Ring_Explosion(std::string_view ring_name, const TVector& position,
                                             uint32_t /*colour*/, double start_radius, double size) {
        return Ring_Explosion(ring_name, position, start_radius + 1.5 * size);
    }
    // One puff of "Smoke Standard" at position moving by velocity per step.
    virtual uint16_t Smoke_Puff(const TVector& position, const TVector& velocity) = 0;
    // A shield flash on the object shielded_id: hit_point lies in the model space of source_id (or
    // in world space when source_id is 0). A lasting flash keeps cycling until Stop_Lasting; a
    // following one is re-placed on the shield every step. colour is a 32-bit RGBA colour.
    virtual uint16_t Shield_Hit(uint16_t shielded_id, uint16_t source_id, const TVector& hit_point,
                                uint32_t colour, bool lasting, bool following) = 0;
    // The lasting shield flash effect_id stops cycling and fades.
    virtual void Stop_Lasting(uint16_t effect_id) = 0;
};

class NullSpaceEffects final : public ISpace_Effects {
public:
    uint16_t Explosion(std::string_view, const TVector&, double, double, const TVector&) override {
        return 0;
    }
    uint16_t Ring_Explosion(std::string_view, const TVector&, double) override { return 0; }
    uint16_t Smoke_Puff(const TVector&, const TVector&) override { return 0; }
    uint16_t Shield_Hit(uint16_t, uint16_t, const TVector&, uint32_t, bool, bool) override { return 0; }
    void Stop_Lasting(uint16_t) override {}
};
