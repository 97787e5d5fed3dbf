// Pausing the writer for tests of races.
#include "host/writing/MovePause.h"

#include "host/base/TestStop.h"

void MovePause::Wait() {
  if (TestStopAsked(kVariable)) StopForTest();
}
