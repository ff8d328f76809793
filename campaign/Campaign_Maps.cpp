/*
 * Adapts a live campaign to the maps interface. Each query forwards to the campaign, looks the map
 * up by number, and answers empty, 0 or null when the lookup finds no record. Set_Current_Location
 * is the only method that changes anything: it updates the campaign's current place, then calls
 * the visit hook with the map's name.
 */
#include "campaign/Campaign_Maps.h"

#include "campaign/Campaign.h"

int32_t TCampaign_Maps::Map_Count() const {
    return campaign_.Map_Count();
}

int32_t TCampaign_Maps::Current_Map() const {
    const int32_t map = campaign_.Current_Place().map_number;
    // The current place may hold a number the campaign has no map for, such as 0 or one past the
    // count; the failed lookup turns it into 0.
    return campaign_.Map(map) ? map : 0;
}

std::string TCampaign_Maps::Map_Name(int32_t map) const {
    const TCampaign_Map* record = campaign_.Map(map);
    return record ? record->name : std::string();
}

std::string TCampaign_Maps::Display_Name(int32_t map) const {
    const TCampaign_Map* record = campaign_.Map(map);
    return record ? record->display_name : std::string();
}

int32_t TCampaign_Maps::Map_Number(const std::string& name) const {
    return campaign_.Find_Map(name);
}

std::vector<TMap_Connection>* TCampaign_Maps::Connections(int32_t map) {
    TCampaign_Map* record = campaign_.Map(map);
    return record ? &record->connections : nullptr;
}

void TCampaign_Maps::Set_Current_Location(int32_t map, const TVector& position) {
    const TCampaign_Map* record = campaign_.Map(map);
    if (record == nullptr) {
        return;
    }
    const std::string name = record->name;
    // The map passed the lookup above, so narrowing it to 16 bits keeps its value for any campaign
    // with up to 65535 maps.
    campaign_.Set_Current_Location(static_cast<uint16_t>(map), name, record->display_name, position.x, position.y,
                                   position.z);
    if (visit_hook_) {
        visit_hook_(name);
    }
}
