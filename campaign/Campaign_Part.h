#pragma once
#include "foundation/Io.h"

#include <cstdint>
#include <string>

// A part of the live campaign that another subsystem owns (missions, events, the quadrant map,
// speech, specific jobs, preset models): the campaign saves and loads it in its place within the
// campaign record, and empties it for a new game. Each subsystem installs its own; until then the
// empty part below stands in and writes exactly what its owner writes for an empty part, so saves
// made before the owner existed stay readable.
class ICampaign_Part {
public:
    virtual ~ICampaign_Part() = default;
    // Writes the part's save record.
    virtual void Write(TSave_Writer& writer) const = 0;
    // Reads a record written by Write; false (and the reader failed, with the reason) when the
    // stream is damaged or holds what this part cannot keep.
    virtual bool Read(TSave_Reader& reader) = 0;
    // Back to empty, as in a new campaign.
    virtual void Clear() = 0;
};

// The campaign's specific jobs: a list the jobs window and the job system reach by 1-based index.
class ICampaign_Job_List : public ICampaign_Part {
public:
    virtual int32_t Count() const = 0;
    // Removes the job at index, closing the gap; false when there is no such job.
    virtual bool Remove(int32_t index) = 0;
};

// The empty encodings. Each is the record its owner writes when it holds nothing.
enum class TEmpty_Campaign_Part_Kind {
    Missions,       // word 0 missions, integer mission counter 1000
    Events,         // word 0 events, empty pending and doomed lists, event and group counters 1000
    Quadrant_Map,   // word 0 systems, word 0 legend entries
    Preset_Models,  // word 0 presets
    Speech,         // eight empty lists: four string lists, three word lists, a string list
    Specific_Jobs,  // word 0 jobs
};

// A part that holds nothing: it writes its kind's empty encoding and reads only that. A record
// with content, written by a game that had the owner, cannot be kept here and fails the read.
class TEmpty_Campaign_Part : public ICampaign_Job_List {
public:
    explicit TEmpty_Campaign_Part(TEmpty_Campaign_Part_Kind kind) : kind_(kind) {}

    void Write(TSave_Writer& writer) const override;
    bool Read(TSave_Reader& reader) override;
    void Clear() override;
    int32_t Count() const override { return 0; }
    bool Remove(int32_t) override { return false; }

    TEmpty_Campaign_Part_Kind Kind() const { return kind_; }
    // The part's name in messages ("missions", "events", ...).
    std::string Name() const;

    // The counters missions and events hand out numbers from; a new campaign starts them here.
    static constexpr int32_t kFirst_Counter = 1000;

private:
    TEmpty_Campaign_Part_Kind kind_;
    int32_t counters_[2] = {kFirst_Counter, kFirst_Counter};  // kept as read, written back
};
