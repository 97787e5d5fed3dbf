// A hook for tests of races: with TIDEWELL_TEST_STOP_BEFORE_MOVE=1 in the environment the writer
// stops itself right before every move into the destination (TestStop.h: SIGSTOP on Unix, a
// named event on Windows), so a test that waits for the stop knows where the writer stands,
// acts, and lets it go on.
#pragma once

class MovePause {
 public:
  static constexpr const char* kVariable = "TIDEWELL_TEST_STOP_BEFORE_MOVE";

  // Stops when the variable is set to 1; does nothing otherwise.
  static void Wait();
};
