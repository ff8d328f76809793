#include "platform/Stop_Signals.h"

#include <csignal>

namespace {

// Written by the signal handler, read by the run's loop.
volatile std::sig_atomic_t g_stop_signal = 0;

struct sigaction g_old_int {};
struct sigaction g_old_term {};

extern "C" void On_Stop_Signal(int signal) {
    g_stop_signal = signal;
}

}  // namespace

TStop_Signals::TStop_Signals() {
    g_stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = On_Stop_Signal;
    sigemptyset(&action.sa_mask);
    // The handler gives way to the default after the first signal: a second one ends the process.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, &g_old_int);
    sigaction(SIGTERM, &action, &g_old_term);
}

TStop_Signals::~TStop_Signals() {
    sigaction(SIGINT, &g_old_int, nullptr);
    sigaction(SIGTERM, &g_old_term, nullptr);
}

bool TStop_Signals::Requested() const {
    return g_stop_signal != 0;
}

const char* TStop_Signals::Signal_Name() const {
    switch (g_stop_signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "";
    }
}
