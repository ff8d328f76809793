#pragma once

// Ctrl+C (SIGINT) and SIGTERM asking a run to stop: while an object of this class lives, the first
// of these signals only raises a flag that the run's loop looks at, so the run closes everything in
// order and exits as usual; a second one ends the process at once, for a run that no longer
// answers. The signal handlers are process-wide, so one object at a time may exist.
class TStop_Signals {
public:
    TStop_Signals();
    ~TStop_Signals();
    TStop_Signals(const TStop_Signals&) = delete;
    TStop_Signals& operator=(const TStop_Signals&) = delete;

    // True once a stop signal came.
    bool Requested() const;
    // The signal that came ("SIGINT", "SIGTERM"), or "" when none did.
    const char* Signal_Name() const;
};
