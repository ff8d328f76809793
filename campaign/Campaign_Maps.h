#pragma once
#include "foundation/MatrixFunctions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A warp connection of a star system. Types: 1 "Two Way - Always", 2 "Two Way - Destination
// Initiated", 3 "Two Way - Source Initiated", 4 "One Way Only". The flag records that the player
// has been through it. The number is the connection's own within its map, as the campaign file
// numbers it (locations and messages name connections by it).
struct TMap_Connection {
    int32_t type = 1;
    TVector entrance{};
    int32_t destination_map = 0;
    TVector destination_entrance{};
    bool used = false;
    uint16_t number = 0;
    friend bool operator==(const TMap_Connection&, const TMap_Connection&) = default;
};

// The campaign's star systems as the game screen sees them: their count, names and connections,
// and which one the player is in. Maps are numbered 1 ... count.
class ICampaign_Maps {
public:
    virtual ~ICampaign_Maps() = default;
    virtual int32_t Map_Count() const = 0;
    virtual int32_t Current_Map() const = 0;
    // The map's own name and the name shown to the player; empty outside 1 ... count.
    virtual std::string Map_Name(int32_t map) const = 0;
    virtual std::string Display_Name(int32_t map) const = 0;
    // The number of the map with this name (letter case ignored), 0 when there is none.
    virtual int32_t Map_Number(const std::string& name) const = 0;
    // The map's connections (empty outside 1 ... count); the flags may be set through it.
    virtual std::vector<TMap_Connection>* Connections(int32_t map) = 0;
    // The player is now in map at position: the campaign's current location, and the quadrant
    // map's system of that name marked visited.
    virtual void Set_Current_Location(int32_t map, const TVector& position) = 0;
};

// No campaign: no maps, nothing to warp to.
class TNull_Campaign_Maps final : public ICampaign_Maps {
public:
    int32_t Map_Count() const override { return 0; }
    int32_t Current_Map() const override { return 0; }
    std::string Map_Name(int32_t) const override { return {}; }
    std::string Display_Name(int32_t) const override { return {}; }
    int32_t Map_Number(const std::string&) const override { return 0; }
    std::vector<TMap_Connection>* Connections(int32_t) override { return nullptr; }
    void Set_Current_Location(int32_t, const TVector&) override {}
};

class TCampaign;

// The star systems of a live campaign. Moving the player sets the campaign's current place to the
// map's number and names and the position; the quadrant map is told through the visit hook (a
// system of that name becomes visited) once it exists. The campaign is lent and must outlive this.
class TCampaign_Maps final : public ICampaign_Maps {
public:
    using Visit_Hook = std::function<void(const std::string& map_name)>;

    explicit TCampaign_Maps(TCampaign& campaign) : campaign_(campaign) {}
    // Called with the map's name at every Set_Current_Location; empty: nothing is told.
    void Set_Visit_Hook(Visit_Hook hook) { visit_hook_ = std::move(hook); }

    int32_t Map_Count() const override;
    // The current place's map number, or 0 when it is no map of the campaign.
    int32_t Current_Map() const override;
    std::string Map_Name(int32_t map) const override;
    std::string Display_Name(int32_t map) const override;
    int32_t Map_Number(const std::string& name) const override;
    std::vector<TMap_Connection>* Connections(int32_t map) override;
    // Nothing for a map outside 1 ... count.
    void Set_Current_Location(int32_t map, const TVector& position) override;

private:
    TCampaign& campaign_;
    Visit_Hook visit_hook_;
};
