#pragma once
#include "foundation/MatrixFunctions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How a star system looks, copied from its map into the campaign's record of the map when the
// system is built: the kind of system, the star light, the portrait shown at its job board and the
// six skybox pictures (left, right, top, bottom, front, back).
struct TCampaign_Map_Look {
    std::string physical_type;
    uint32_t star_ambient = 0, star_diffuse = 0, star_specular = 0;
    std::string portrait;
    std::array<std::string, 6> skybox;
    friend bool operator==(const TCampaign_Map_Look&, const TCampaign_Map_Look&) = default;
};

// A planet, or a landing site on a planet or ship, as the campaign records it for its map.
struct TCampaign_Map_Body {
    int32_t map_number = 0;
    uint16_t object_number = 0;  // the id the body has in the live object list
    std::string landing_site_name;  // sites only
    std::string colony_type;        // sites only
    double radius = 0;
    TVector position{};
    std::string object_name;
    std::string displayed_name;
    uint8_t kind = 0;  // the object's type (planet, base, ...)
    friend bool operator==(const TCampaign_Map_Body&, const TCampaign_Map_Body&) = default;
};

// What building a star system tells the campaign: the system's look, and its planets and landing
// sites. The campaign answers it; until it does, nothing is kept.
class ICampaign_Map_Sink {
public:
    virtual ~ICampaign_Map_Sink() = default;
    virtual void Set_Look(int32_t map_number, const TCampaign_Map_Look& look) = 0;
    virtual void Register_Planet(const TCampaign_Map_Body& planet) = 0;
    virtual void Register_Site(const TCampaign_Map_Body& site) = 0;
};

class TNull_Campaign_Map_Sink final : public ICampaign_Map_Sink {
public:
    void Set_Look(int32_t, const TCampaign_Map_Look&) override {}
    void Register_Planet(const TCampaign_Map_Body&) override {}
    void Register_Site(const TCampaign_Map_Body&) override {}
};

// Keeps every call, for tests.
class TRecording_Campaign_Map_Sink final : public ICampaign_Map_Sink {
public:
    void Set_Look(int32_t map_number, const TCampaign_Map_Look& look) override {
        look_map = map_number;
        looks.push_back(look);
    }
    void Register_Planet(const TCampaign_Map_Body& planet) override { planets.push_back(planet); }
    void Register_Site(const TCampaign_Map_Body& site) override { sites.push_back(site); }

    int32_t look_map = 0;
    std::vector<TCampaign_Map_Look> looks;
    std::vector<TCampaign_Map_Body> planets;
    std::vector<TCampaign_Map_Body> sites;
};
