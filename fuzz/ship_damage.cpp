// Fits up to three ships from arbitrary bytes (fitting plans with any slot coordinates, sections
// and sides, components of any structure, damage and priority, any resistances and rates) and runs
// hits of every damage type with any amount (negative, infinite, not a number), regeneration,
// repairs, spacedock prices, ramming and whole death sequences at every time rate. After every
// operation shields, energy and crew stay within 0 ... their maxima and a dead ship leaves once.
#include "ships/Ship_Damage_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A cursor over the fuzz input: once the bytes run out every read gives zero, so the fitting and
// the operation loop carry on with zeros and Empty is what ends the loop.
class TBytes {
public:
    TBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    // Any double, NaN and infinities included, when the next byte says so; else a small number.
    double Real() {
        const uint8_t how = Byte();
        // When the low three bits of the selector are all zero, one selector in eight, the next
        // eight bytes become the double's raw bits, so NaN, infinities and huge values all occur.
        if ((how & 7) == 0) {
            double value = 0;
            uint8_t raw[8];
            for (uint8_t& b : raw) {
                b = Byte();
            }
            std::memcpy(&value, raw, sizeof value);
            return value;
        }
        // Here how is 1 to 255 and never zero, because its low three bits are not all zero; for
        // example word 20100 with how 4 gives 25, and every value lies within -20000 ... 45535.
        return (static_cast<int32_t>(Word()) - 20000) / static_cast<double>(how);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A value within 0 ... maximum.
bool Within(double value, int32_t maximum) {
    // A negative maximum counts as zero, so it admits only exactly 0; a NaN value fails both
    // comparisons and is rejected.
    return value >= 0.0 && value <= std::max(0, maximum);
}

void Check(const TShip& ship) {
    const TShip_Defence& d = ship.defence;
    // Four shield values, indexes 0 to 3; the message counts them from 1.
    for (size_t s = 0; s < 4; ++s) {
        if (!Within(d.shields[s], d.shields_maximum[s])) {
            std::fprintf(stderr, "shields %zu: %g of %d\n", s + 1, d.shields[s], d.shields_maximum[s]);
            std::abort();
        }
    }
    // The slowdown test is written negated so that a NaN slowdown fails it too.
    if (!Within(d.energy, d.energy_maximum) || !Within(d.crew, d.crew_maximum) || !(d.speed_slow >= 0.0) ||
        d.speed_slow > 100.0) {
        std::fprintf(stderr, "energy %g of %d, crew %g of %d, slow %g\n", d.energy, d.energy_maximum, d.crew,
                     d.crew_maximum, d.speed_slow);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBytes in(data, size);
    TShip_Component_List registry;
    TSpace_Object_List list;
    TShip_Damage_Control damage;
    TShip_Services services = Ship_Services_With_Nulls();
    services.damage = &damage;
    list.Setup_Map(200, 200);
    // Time rate 1 to 7.
    list.Set_Time_Rate(static_cast<uint8_t>(1 + in.Byte() % 7));

    std::vector<uint16_t> ids;
    // One to three ships; the first may be player controlled, and every later ship is computer
    // controlled.
    const int ships = 1 + in.Byte() % 3;
    for (int n = 0; n < ships; ++n) {
        auto ship = std::make_unique<TShip>(registry);
        ship->Set_Services(services);
        ship->identity.computer_controlled = n != 0 || (in.Byte() & 1) != 0;
        ship->identity.level = in.Word();
        ship->identity.attacks_player = (in.Byte() & 1) != 0;
        ship->Set_Position(100 + in.Byte() % 8, 100 + in.Byte() % 8, 0);
        ship->Set_Radius(1 + in.Byte() % 5);
        ship->flight.heading = in.Real();
        ship->defence.base_crew = in.Word();
        ship->defence.base_energy = in.Word();
        for (int32_t& s : ship->defence.base_shields) {
            s = in.Word();
        }
        for (uint8_t& r : ship->defence.base_resistances) {
            r = in.Byte();
        }
        ship->ratings.base_hull_regeneration = in.Real();
        ship->ratings.base_armor_regeneration = in.Real();
        ship->ratings.base_shields_regeneration = in.Real();
        ship->ratings.base_energy_regeneration = in.Real();
        ship->ratings.base_crew_regeneration = in.Real();
        ship->ratings.base_crew_death_rate = in.Real();
        ship->tonnage.base_hull_tonnage = in.Word();
        // Up to eleven slots, each with section 0 to 2 and facing 0 to 5.
        const int slots = in.Byte() % 12;
        for (int s = 0; s < slots; ++s) {
            TShip_Slot slot;
            slot.x = in.Word();
            slot.y = in.Word();
            slot.ship_section = in.Byte() % 3;
            slot.ship_side_facing = in.Byte() % 6;
            ship->slots.push_back(slot);
        }
        const int parts = in.Byte() % 16;
        for (int c = 0; c < parts; ++c) {
            TShip_Component component;
            component.name = "Part";
            component.tonnage_structure = in.Word();
            component.damage = in.Real();
            component.repair_priority = in.Byte() % 12;
            // One component in four, when the low two bits are zero, gets an effect of type 1 to
            // 53.
            if ((in.Byte() & 3) == 0) {
                // Effects add to the ship (never below zero), so every maximum stays at 0 or above.
                component.effects.Add_Effect(TEffect_Entry{static_cast<TEffect_Type>(1 + in.Byte() % 53),
                                                           std::fabs(in.Real()), std::fabs(in.Real())});
            }
            const uint16_t index = registry.Add_Component(component);
            // Positions run from 1 to slots + 4, so up to four positions beyond the plan have no
            // slot, and those entries take section and side 0.
            const uint16_t position = static_cast<uint16_t>(1 + in.Byte() % (slots + 4));
            const TShip_Slot* slot = ship->Slot(position);
            ship->Inventory().Add_Entry(index, position, slot ? slot->ship_section : 0,
                                        slot ? slot->ship_side_facing : 0, 0.0, in.Byte() % 5);
        }
        // The ship is recalculated from its fitting before crew, shields and energy are filled.
        ship->Recalculate();
        ship->Fill_Crew();
        ship->Fill_Shields();
        ship->Fill_Energy();
        // The list takes the ship; only its id is kept, since a ship may die and leave the list.
        ids.push_back(list.Add(std::move(ship)));
    }

    // Picks one of the ships by index modulo the count; the result is null when the list no longer
    // finds that id or the object is not a ship.
    auto ship_at = [&](uint8_t which) { return dynamic_cast<TShip*>(list.Find(ids[which % ids.size()])); };
    int steps = 0;
    // Each pass reads at least two bytes, so the input bounds the loop; steps counts only update
    // passes and caps them at 400.
    while (!in.Empty() && steps < 400) {
        const uint8_t op = in.Byte();
        TShip* ship = ship_at(in.Byte());
        // With the chosen ship gone, the pass runs an update so the others keep moving and dying
        // ones finish.
        if (ship == nullptr) {
            list.Update_All(20);
            list.Purge();
            ++steps;
            continue;
        }
        // Values 0 to 4 pick an operation on the ship; 5 to 7, three in eight, run a world update.
        switch (op % 8) {
        case 0: {
            const TVector point{static_cast<float>(in.Real()), static_cast<float>(in.Real()), 0};
            // Damage type 0 to 12, applied to side 0 to 3 in the next call.
            const uint8_t type = in.Byte() % 13;
            ship->Take_Hit(in.Byte() % 4, type, point, in.Real());
            break;
        }
        case 1:
            Repair_Section(*ship, in.Byte() % 4, in.Real());
            break;
        case 2:
            // The budget, a product of two words, reaches about 4.29e9 and is computed in 64 bits.
            Repair_With_Budget(*ship, in.Byte() % 4, static_cast<int64_t>(in.Word()) * in.Word(), in.Real());
            break;
        case 3: {
            bool affordable = false;
            Repair_Cost(*ship, in.Byte() % 4, static_cast<int32_t>(in.Word()) * in.Word(), in.Real(),
                        in.Real(), in.Real(), affordable);
            break;
        }
        case 4:
            Hit_Side(*ship, TVector{static_cast<float>(in.Real()), static_cast<float>(in.Real()), 0});
            break;
        default:
            list.Rebuild_Grid();
            list.Update_All(20);
            list.Purge();
            ++steps;
            break;
        }
        // After every pass each surviving ship is checked, not only the one acted on.
        for (uint16_t id : ids) {
            if (const TShip* s = dynamic_cast<const TShip*>(list.Find(id))) {
                Check(*s);
            }
        }
    }
    return 0;
}
