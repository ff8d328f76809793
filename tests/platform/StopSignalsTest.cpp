/*
 * Checks that a TStop_Signals object, while alive, turns a raised SIGINT or SIGTERM into a set
 * flag and a recorded signal name instead of ending the process, and that the previous handlers
 * are back once it is destroyed.
 */
#include "platform/Stop_Signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace {

struct SignalCase {
    int signal;
    const char* name;
};

TEST(StopSignals, AStopSignalRaisesTheFlagAndTheOldHandlersComeBack) {
    for (const SignalCase& c : {SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGTERM, "SIGTERM"}}) {
        struct sigaction before{};
        // Reads the handler in place before the object exists so the restore after its scope can
        // be compared against it.
        sigaction(c.signal, nullptr, &before);
        {
            TStop_Signals stop;
            EXPECT_FALSE(stop.Requested());
            EXPECT_STREQ(stop.Signal_Name(), "");
            ASSERT_EQ(std::raise(c.signal), 0);  // would end the test program without the object
            EXPECT_TRUE(stop.Requested()) << c.name;
            EXPECT_STREQ(stop.Signal_Name(), c.name);
            // The first signal used the handler up: a second one gets the default (the end).
            struct sigaction now{};
            sigaction(c.signal, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL) << c.name;
        }
        struct sigaction after{};
        sigaction(c.signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << c.name;
    }
}

TEST(StopSignals, ANewObjectStartsWithNoSignal) {
    {
        TStop_Signals stop;
        std::raise(SIGTERM);
        ASSERT_TRUE(stop.Requested());
    }
    // A fresh object must not inherit the flag that the previous object's SIGTERM set.
    TStop_Signals again;
    EXPECT_FALSE(again.Requested());
}

}  // namespace
