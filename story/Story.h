#pragma once
#include <string>

// The story triggers the game screen raises.
class IStory {
public:
    virtual ~IStory() = default;
    virtual void Raise_Enters_System(const std::string& map_name) = 0;
    virtual void Raise_Leaves_Site(const std::string& map_name, const std::string& site_name) = 0;
    // Runs the event's results now, whatever its trigger; false when there is no such event
    // (names are matched without regard to letter case).
    virtual bool Force_Event(const std::string& event_name) = 0;
};

class TNull_Story final : public IStory {
public:
    void Raise_Enters_System(const std::string&) override {}
    void Raise_Leaves_Site(const std::string&, const std::string&) override {}
    bool Force_Event(const std::string&) override { return false; }
};
