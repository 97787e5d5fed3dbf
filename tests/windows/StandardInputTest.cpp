// Which standard inputs count as a person at them: a console or a Cygwin or MSYS2 terminal's
// pipe, never the NUL device, a file or another pipe.
#include <gtest/gtest.h>

#include <string>

#include "host/window/StandardInput.h"

namespace {

// Whether a person is taken to be at the client end of a named pipe called `name`.
bool PersonAtPipe(const std::string& name) {
  const std::wstring path = L"\\\\.\\pipe\\" + std::wstring(name.begin(), name.end());  // ASCII names
  HANDLE server = CreateNamedPipeW(path.c_str(), PIPE_ACCESS_OUTBOUND, 0, 1, 64, 64, 0, nullptr);
  EXPECT_NE(server, INVALID_HANDLE_VALUE) << "cannot make the pipe " << name;
  HANDLE client = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool person = PersonAtInput(client);
  CloseHandle(client);
  CloseHandle(server);
  return person;
}

TEST(StandardInput, TerminalPipesOfCygwinAndMsysCountOthersDoNot) {
  const struct {
    const char* name;
    bool person;
  } cases[] = {
      {"msys-1888ae32e00d56aa-pty0-from-master", true},
      {"cygwin-e022582115c10879-pty3-from-master", true},
      {"msys-1888ae32e00d56aa-pty0-to-master", false},  // the terminal's other direction
      {"msys-1888ae32e00d56aa-pipe-0x1", false},
      {"tidewell-input", false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(PersonAtPipe(each.name), each.person) << each.name;
  }
}

TEST(StandardInput, TheNulDeviceAnAnonymousPipeAndNothingAreNoPerson) {
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(PersonAtInput(nul));
  CloseHandle(nul);

  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
  EXPECT_FALSE(PersonAtInput(reading));
  CloseHandle(reading);
  CloseHandle(writing);

  EXPECT_FALSE(PersonAtInput(nullptr));
  EXPECT_FALSE(PersonAtInput(INVALID_HANDLE_VALUE));
}

}  // namespace
