#pragma once
#include <string>
#include <string_view>
#include <vector>

// The interface's way to ask for its sounds ("Button Click", "Select Item", "Window Opened",
// "Window Closed"), by the names of the campaign's sound list. The sound system answers these
// requests; until it is started, and in tests, the null or the recording implementation does.
class IUI_Sound {
public:
    virtual ~IUI_Sound() = default;
    // Plays the interface sound of that name once; an unknown name plays nothing.
    virtual void Play_Interface_Sound(std::string_view name) = 0;
};

// Plays nothing.
class TUI_Null_Sound : public IUI_Sound {
public:
    void Play_Interface_Sound(std::string_view) override {}
};

// Keeps every request in order, for tests.
class TUI_Recording_Sound : public IUI_Sound {
public:
    void Play_Interface_Sound(std::string_view name) override { played_.emplace_back(name); }
    const std::vector<std::string>& Played() const { return played_; }
    // How many times the sound of that name was asked for.
    int Count(std::string_view name) const;
    void Clear() { played_.clear(); }

private:
    std::vector<std::string> played_;
};
