#pragma once
// Stopping the simulator with SIGINT or SIGTERM without leaving temporary folders behind. The
// handler only notes the signal (all it may safely do); the run loops look at it between games
// and between frames, end early, and their destructors remove the folders. main then ends the
// process by the same signal, so that whoever sent it sees the simulator killed by it.
// Child processes of --jobs take the default action: their folders live inside the parent's job
// folder, which the parent removes.

#include <csignal>

// Installs the handlers for SIGINT and SIGTERM (waits they interrupt return EINTR).
void catchStopSignals();
// 0 while no stop was asked for, else the signal that asked.
int stopSignal();
// Ends the process by the signal that asked to stop (default action); returns when none did.
void endByStopSignal();

// SIGINT and SIGTERM held back while it lives, for a fork: the child sets the default actions
// before any can reach it, the parent gets a held signal when this ends.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t _before;
};
// In a child made under StopSignalsHeld: the default actions, then the signals let through.
void takeDefaultStopSignals();
