// What the child process promises on Windows besides its contract: a batch file, whose
// arguments cmd.exe would read as commands of its own, is never started.
#include "host/base/ChildProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(ChildProcessWindowsTest, ABatchFileIsNotStarted) {
  const fs::path folder = fs::temp_directory_path() / ("tidewell-batch-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(folder);
  const fs::path marker = folder / "ran";
  for (const char* name : {"tool.cmd", "tool.BAT"}) {
    const fs::path batch = folder / name;
    std::ofstream(batch) << "@echo ran > \"" << marker.string() << "\"\r\n";
    ChildProcess::Options options;
    options.in = options.out = options.err = ChildProcess::Stream::Null;
    const ErrorOr<ChildProcess::Result> run = ChildProcess::Run(Utf8(batch), {"& echo more"}, options);
    ASSERT_FALSE(run) << name;
    EXPECT_EQ(run.Error().message, "cannot run " + Utf8(batch) + ": " + Utf8(batch) +
                                       " is a batch file, whose arguments cmd.exe could take for commands");
  }
  EXPECT_FALSE(fs::exists(marker));
  fs::remove_all(folder);
}

}  // namespace
