/*
 * Records a stop signal in one flag and later lets the process die by that same signal, with
 * helpers that keep both signals blocked around a fork.
 */
#include "stop_signals.h"

#include <signal.h>

namespace {

// The one piece of state a signal handler may touch.
volatile std::sig_atomic_t gStopSignal = 0;

void noteStop(int signal) {
    gStopSignal = signal;
}

sigset_t stopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a parent waiting for its children wakes up
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() {
    return gStopSignal;
}

void endByStopSignal() {
    const int signal = gStopSignal;
    if (signal == 0) return;
    // The default action goes in before the unblocking; a signal still blocked would only stay
    // pending after raise.
    std::signal(signal, SIG_DFL);
    const sigset_t set = stopSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
}

StopSignalsHeld::StopSignalsHeld() {
    const sigset_t set = stopSet();
    sigprocmask(SIG_BLOCK, &set, &_before);
}

// Restores the saved mask instead of unblocking, so signals blocked beforehand stay blocked.
StopSignalsHeld::~StopSignalsHeld() {
    sigprocmask(SIG_SETMASK, &_before, nullptr);
}

// Unblocking first would let a pending signal reach the inherited handler, which only notes it.
void takeDefaultStopSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const sigset_t set = stopSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}
