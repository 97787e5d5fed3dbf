// What the system's handlers of cancel events (signals on Linux, console control events on
// Windows) share with CancelSignals: each handler notes its event here and ends the run when
// told to. Everything here is safe to call from a signal handler.
#pragma once

#include <span>
#include <string>

// Notes `signal`. Inside a deferred stretch it only notes it and returns false: the stretch ends
// the run itself. Outside one it restores the terminal, writes the cancel message and the cancel
// report through `write` (to standard error, then standard output) and returns true: the
// handler then ends the process at once with exit status 1.
bool NoteCancelEvent(int signal, void (*writeError)(const std::string&), void (*writeOutput)(const std::string&));

// Makes the messages the handler writes; called by Install before any handler is in place.
void PrepareCancelMessage();

// The signals the system's handlers note.
std::span<const int> CancelEventSignals();
// How the handler's message names `signal`: "a signal" on Linux, "Ctrl-C" on Windows.
const char* HandlerEventName(int signal);
