// A hook for tests of races, right before every move into the destination. With
// TIDEWELL_TEST_STOP_BEFORE_MOVE=1 in the environment the writer stops itself there (TestStop.h:
// SIGSTOP on Unix, a named event on Windows), so a test that runs the program waits for the stop,
// acts, and lets it go on; a test in the same process sets a hook that is called there instead.
#pragma once

#include <functional>

class MovePause {
 public:
  static constexpr const char* kVariable = "TIDEWELL_TEST_STOP_BEFORE_MOVE";

  // Calls the hook, if one is set; else stops when the variable is set to 1. Does nothing
  // otherwise.
  static void Wait();
  // For tests in this process: `hook` runs on the writer's thread before every move while set;
  // an empty one ends it.
  static void SetHook(std::function<void()> hook);
};
