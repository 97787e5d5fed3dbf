// A hook for tests of races: with TIDEWELL_TEST_STOP_BEFORE_MOVE=1 in the environment the writer
// stops itself (SIGSTOP) right before every move into the destination, so a test that waits for
// the stop knows where the writer stands, acts, and lets it go on with SIGCONT. On Windows the
// writer sets a named event and waits for another instead (windows/MovePauseEvents.h).
#pragma once

class MovePause {
 public:
  static constexpr const char* kVariable = "TIDEWELL_TEST_STOP_BEFORE_MOVE";

  // Stops when the variable is set to 1; does nothing otherwise.
  static void Wait();
};
