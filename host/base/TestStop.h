// The system's side of the hooks that tests of races use (the writer's MovePause): a test sets an
// environment variable to 1, and the program stops itself where it checks it until the test lets
// it go on. On Unix it stops with SIGSTOP and goes on with SIGCONT; on Windows it sets a named
// event and waits for another (windows/TestStopEvents.h).
#pragma once

// Whether the environment variable `variable` is set to 1 now.
bool TestStopAsked(const char* variable);
// Stops the process until the test lets it go on.
void StopForTest();
