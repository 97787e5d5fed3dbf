// The child process's contract, the same on both systems: arguments arrive as they were given,
// input and outputs flow at once (a child is never held up by a full pipe), outputs are capped,
// the environment is given or inherited, the ending is reported, and a program that cannot start
// is named with the system's reason.
#include "host/base/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/base/ModuleLocation.h"
#include "host/base/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

using Stream = ChildProcess::Stream;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The helper program (ChildHelper.cpp), built beside the tests.
std::string Helper() {
  const std::optional<fs::path> helper = ProgramOnPath("child-helper", Utf8(ModuleFolder()));
  return helper ? Utf8(*helper) : "child-helper is missing";
}

ChildProcess::Options Captured(Stream err = Stream::Captured) {
  ChildProcess::Options options;
  options.in = Stream::Null;
  options.out = Stream::Captured;
  options.err = err;
  return options;
}

ChildProcess::Result RunHelper(const std::vector<std::string>& arguments, const ChildProcess::Options& options) {
  ErrorOr<ChildProcess::Result> run = ChildProcess::Run(Helper(), arguments, options);
  if (!run) ADD_FAILURE() << run.Error().message;
  return run ? run.Value() : ChildProcess::Result();
}

TEST(ChildProcessTest, ArgumentsArriveAsTheyWereGiven) {
  // The hard cases of Windows' quoting among them: spaces, quotes, backslashes before a quote
  // and at the end, an empty argument, and what a command processor would read as its own.
  const std::vector<std::string> arguments = {
      "plain", "two words", "", "say \"hi\"", "a\\b", "a\\\\\"b", "end\\", "C:\\with space\\", "tab\tin",
      "\"", "\\\"", "%PATH% & | < > ^", "Zo\u00eb \u2709 \u4e2d\u6587"};
  std::vector<std::string> words = {"echo"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const ChildProcess::Result result = RunHelper(words, Captured());
  std::string expected;
  for (const std::string& argument : arguments) expected += argument + "\n";
  EXPECT_EQ(result.out, expected);
  EXPECT_TRUE(result.ending.Succeeded());
}

TEST(ChildProcessTest, InputAndOutputsFlowAtOnce) {
  // Far more than a pipe holds, each way: a child that writes while its input is still coming,
  // or fills standard error before it writes its output, is drained as it goes.
  const std::string input(3 << 20, 'x');
  ChildProcess::Options options = Captured();
  options.in = Stream::Captured;
  options.input = input;
  EXPECT_EQ(RunHelper({"cat"}, options).out, input);

  const ChildProcess::Result flooded = RunHelper({"flood", "1000000"}, Captured());
  EXPECT_EQ(flooded.err, std::string(1000000, 'e'));
  EXPECT_EQ(flooded.out, std::string(1000000, 'o'));
  EXPECT_FALSE(flooded.cut);

  // A child that ends without reading its input is no failure.
  options.input = std::string(3 << 20, 'y');
  EXPECT_EQ(RunHelper({"exit", "0"}, options).ending.exitStatus, 0);
}

TEST(ChildProcessTest, OutputsAreCappedAndTheChildIsNotHeldUp) {
  ChildProcess::Options options = Captured();
  options.cap = 1000;
  const ChildProcess::Result result = RunHelper({"flood", "500000"}, options);
  EXPECT_EQ(result.out, std::string(1000, 'o'));
  EXPECT_EQ(result.err, std::string(1000, 'e'));
  EXPECT_TRUE(result.cut);
  EXPECT_TRUE(result.ending.Succeeded());
}

TEST(ChildProcessTest, StandardErrorCanJoinStandardOutput) {
  EXPECT_EQ(RunHelper({"interleave"}, Captured(Stream::Output)).out, "out 1\nerr 1\nout 2\n");
  const ChildProcess::Result apart = RunHelper({"interleave"}, Captured());
  EXPECT_EQ(apart.out, "out 1\nout 2\n");
  EXPECT_EQ(apart.err, "err 1\n");
  // The null device takes what is written and gives nothing.
  ChildProcess::Options nothing = Captured(Stream::Null);
  EXPECT_EQ(RunHelper({"cat"}, nothing).out, "");
  nothing.out = Stream::Null;
  EXPECT_EQ(RunHelper({"interleave"}, nothing).out, "");
}

TEST(ChildProcessTest, TheEnvironmentIsInheritedOrGiven) {
  const std::vector<std::string> ours = ChildProcess::Environment();
  ASSERT_FALSE(ours.empty());
  ChildProcess::Options options = Captured();
  options.environment = ours;
  options.environment->push_back("TIDEWELL_CHILD_TEST=given value");
  EXPECT_EQ(RunHelper({"env", "TIDEWELL_CHILD_TEST"}, options).out, "given value");
  EXPECT_EQ(RunHelper({"env", "TIDEWELL_CHILD_TEST"}, Captured()).out, "(unset)");
}

TEST(ChildProcessTest, TheExitStatusIsReported) {
  for (const int status : {0, 1, 3, 42}) {
    const ChildProcess::Result result = RunHelper({"exit", std::to_string(status)}, Captured());
    EXPECT_EQ(result.ending.exitStatus, status);
    EXPECT_EQ(result.ending.signal, 0);
    EXPECT_EQ(result.ending.Succeeded(), status == 0);
  }
  // Started and finished later, its streams left alone.
  ChildProcess::Options quiet;
  quiet.in = quiet.out = quiet.err = Stream::Null;
  ErrorOr<ChildProcess> started = ChildProcess::Start(Helper(), {"exit", "7"}, quiet);
  ASSERT_TRUE(started) << started.Error().message;
  const ErrorOr<ChildProcess::Result> finished = started.Value().Finish();
  ASSERT_TRUE(finished) << finished.Error().message;
  EXPECT_EQ(finished.Value().ending.exitStatus, 7);
}

class ChildProcessFiles : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("tidewell-child-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  fs::path m_folder;
};

TEST_F(ChildProcessFiles, AProgramThatCannotStartIsNamedWithTheSystemsReason) {
  const ErrorOr<ChildProcess::Result> missing = ChildProcess::Run("tidewell-no-such-program", {}, Captured());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Error().status, ExitStatus::GenerationFailed);
  EXPECT_EQ(missing.Error().systemError, std::errc::no_such_file_or_directory);
  EXPECT_EQ(missing.Error().message.rfind("cannot run tidewell-no-such-program: ", 0), 0u) << missing.Error().message;

  // A file of the program's name that is no program: the reason names it, with nothing left to fill.
  const fs::path notProgram = m_folder / "not-a-program.exe";
  std::ofstream(notProgram) << "just text\n";
  fs::permissions(notProgram, fs::perms::owner_exec, fs::perm_options::add);
  const ErrorOr<ChildProcess::Result> refused = ChildProcess::Run(Utf8(notProgram), {}, Captured());
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.Error().systemError);
  const std::string& message = refused.Error().message;
  EXPECT_EQ(message.rfind("cannot run " + Utf8(notProgram) + ": ", 0), 0u) << message;
  EXPECT_GT(message.size(), ("cannot run " + Utf8(notProgram) + ": ").size()) << message;
  EXPECT_EQ(message.find('%'), std::string::npos) << message;
}

TEST_F(ChildProcessFiles, ProgramsAreFoundInTheFoldersOfThePathInTurn) {
  const fs::path helper = Utf8Path(Helper());
  const std::string name = Utf8(helper.filename());
  fs::create_directories(m_folder / "first" / name);  // a folder is no program
  fs::create_directories(m_folder / "second");
  fs::copy_file(helper, m_folder / "second" / name);
  fs::create_directories(m_folder / "third");
  fs::copy_file(helper, m_folder / "third" / name);
  const char separator = fs::path::preferred_separator == '\\' ? ';' : ':';
  const std::string searchPath =
      Utf8(m_folder / "first") + separator + Utf8(m_folder / "second") + separator + Utf8(m_folder / "third");
  const std::optional<fs::path> found = ProgramOnPath("child-helper", searchPath);
  ASSERT_TRUE(found);
  EXPECT_TRUE(fs::equivalent(*found, m_folder / "second" / name));
  EXPECT_FALSE(ProgramOnPath("child-helper", Utf8(m_folder / "first")));
}

}  // namespace
