// A hook for tests of races: when TIDEWELL_TEST_PAUSE_BEFORE_MOVE names a FIFO, the writer opens
// it for reading before every move into the destination and reads it to its end, so a test
// that opens the FIFO knows the writer stands right there, acts, and lets it go on by closing.
#pragma once

class MovePause {
 public:
  static constexpr const char* kVariable = "TIDEWELL_TEST_PAUSE_BEFORE_MOVE";

  // Waits at the FIFO when the variable is set; does nothing otherwise.
  static void Wait();
};
