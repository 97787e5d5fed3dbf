// A writer in a process of its own, for the tests that send it Ctrl-C:
//   windows_writer_child write DEST   writes the sample project into DEST with --force's writer,
//                                     and sets the "noted" event once Ctrl-C is noted
//   windows_writer_child wait         sets the "ready" event and waits outside any deferred
//                                     stretch, with a cancel report to write
// A failure is written as the program writes it, and is the exit status.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/Messages.h"
#include "host/writing/ProjectWriter.h"
#include "tests/support/SampleProject.h"
#include "tests/support/TestFolder.h"
#include "tests/windows/WriterFixture.h"

namespace {

// The report a cancel writes on standard output, with the message it ends with.
std::string CancelReport(const std::string& message) { return "{\"status\":1,\"message\":\"" + message + "\"}\n"; }

int Write(const std::filesystem::path& destination) {
  const HANDLE noted = CreateEventW(nullptr, TRUE, FALSE, writer_test::NotedEventName(GetCurrentProcessId()).c_str());
  std::thread([noted] {
    test_support::WaitFor([] { return CancelSignals::Arrived() != 0; });
    SetEvent(noted);
  }).detach();
  try {
    ProjectWriter writer(destination, true);
    writer.CheckDestination();
    writer.Write(test_support::SampleProject());
  } catch (const HostError& error) {
    std::cerr << Messages::FailureLine(error.GetFailure()) << std::flush;
    return int(error.Status());
  }
  return 0;
}

int Wait() {
  CancelSignals::SetCancelReport(CancelReport);
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, writer_test::ReadyEventName(GetCurrentProcessId()).c_str());
  SetEvent(ready);
  Sleep(INFINITE);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Messages go out as the program writes them, with bare line ends.
  _setmode(_fileno(stderr), _O_BINARY);
  CancelSignals::Install();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 3) return Write(std::filesystem::u8path(argv[2]));
  if (mode == "wait") return Wait();
  std::cerr << "usage: windows_writer_child write DEST | wait\n";
  return 2;
}
