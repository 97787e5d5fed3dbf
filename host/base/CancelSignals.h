// SIGINT, SIGTERM and SIGHUP during a run. Outside a deferred stretch a signal restores the
// terminal and ends the run at once (exit 1: nothing has been written then); inside one it is
// only noted, and the code that deferred it checks between steps, undoes its work and ends.
#pragma once

#include <functional>
#include <string>

class CancelSignals {
 public:
  // Installs the handlers and ignores SIGPIPE.
  static void Install();
  // Called from the handler before the run ends; must be async-signal-safe.
  static void SetTerminalRestore(void (*restore)());
  // What the handler writes on standard output when it ends the run (the --json object), made
  // now from the message it ends with, for each signal.
  static void SetCancelReport(const std::function<std::string(const std::string& message)>& reportOf);
  // The handler's message when `signal` ends the run: "cancelled by a signal; nothing was
  // written" (Linux), "cancelled by Ctrl-C; nothing was written" (Windows).
  static std::string CancelledMessage(int signal);

  // The signal noted inside a deferred stretch, or 0.
  static int Arrived();
  // "SIGTERM", for messages.
  static const char* NameOf(int signal);
  // Throws HostError (cancelled, "nothing was written") when a signal was noted.
  static void CancelIfArrived();

  // The run's commit point: every move is made. From now to the end of the run a signal is only
  // noted, deferred or not: what was written stays, and the run stops after the step at hand and
  // says what it did not do.
  static void Committed();
  static bool IsCommitted();

  // While one lives, signals are only noted.
  class Deferral {
   public:
    Deferral();
    ~Deferral();
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;
  };

  // Inside a Deferral, for a loop that polls: while one lives, SIGINT, SIGTERM and SIGHUP are
  // blocked on the thread that made it (and on the threads it starts meanwhile) and wait there
  // for Poll, so that none is lost to a handler that runs late or never (ThreadSanitizer loses
  // a signal that comes while it first readies a thread for signals). Made and ended on one
  // thread; the end notes what still waits. On Windows, where the system's own thread takes
  // the events, it does nothing.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
  };
  // Notes a signal that waits for a Held stretch of this thread, then answers as Arrived does.
  static int Poll();
};
