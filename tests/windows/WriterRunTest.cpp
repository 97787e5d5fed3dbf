// Whole runs of tidewell.exe that write a project: a new one with its answers saved, one written
// again with --force over edited files, one refused, and --verify without javac.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

struct RunResult {
  std::optional<DWORD> status;  // none when it did not end within a minute
  std::string out;
  std::string err;
};

// Reads a pipe to its end on a thread of its own.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe)
      : m_thread([this, pipe] {
          char buffer[4096];
          for (DWORD n = 0; ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0;) m_text.append(buffer, n);
          CloseHandle(pipe);
        }) {}
  std::string Text() {
    m_thread.join();
    return m_text;
  }

 private:
  std::string m_text;
  std::thread m_thread;
};

// tidewell.exe, from beside this program, run in `folder` with standard input from NUL.
RunResult RunTidewell(const fs::path& folder, const std::wstring& arguments) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path program = fs::path(std::wstring(self, length)).parent_path() / L"tidewell.exe";
  std::wstring line = L"\"" + program.wstring() + L"\" " + arguments;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE outRead = nullptr;
  HANDLE outWrite = nullptr;
  HANDLE errRead = nullptr;
  HANDLE errWrite = nullptr;
  CreatePipe(&outRead, &outWrite, &inherited, 0);
  CreatePipe(&errRead, &errWrite, &inherited, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  const HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                                nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                      &startup, &process);
  // Only the child holds the write ends now: the readers end when it does.
  for (const HANDLE handle : {in, outWrite, errWrite}) CloseHandle(handle);
  PipeReader out(outRead);
  PipeReader err(errRead);
  RunResult run;
  if (started) {
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
      DWORD status = 0;
      GetExitCodeProcess(process.hProcess, &status);
      run.status = status;
    } else {
      TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  run.out = out.Text();
  run.err = err.Text();
  return run;
}

std::vector<std::string> ProjectFiles(const fs::path& project) {
  std::vector<std::string> files;
  for (const std::string& entry : Tree(project)) {
    if (!entry.starts_with(".tidewell")) files.push_back(entry);
  }
  return files;
}

TEST(WriterRuns, NewThenForceThenRefusedKeepEveryPromise) {
  const TestFolder folder;
  const fs::path project = folder.Path() / "Mailer";
  const fs::path answers = folder.Path() / "answers.txt";

  const RunResult created = RunTidewell(folder.Path(), L"new Mailer --no-input --save-answers answers.txt");
  ASSERT_EQ(created.status, std::optional<DWORD>(0)) << created.err;
  const std::vector<std::string> files = ProjectFiles(project);
  EXPECT_EQ(files, (std::vector<std::string>{"DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"}));
  const std::string readme = Get(project / "README.TXT");
  EXPECT_NE(readme.find("\r\n"), std::string::npos);
  const std::string savedAnswers = Get(answers);
  EXPECT_TRUE(savedAnswers.starts_with("# Answers of tidewell new Mailer")) << savedAnswers;

  // Again over an edited project: generated files are written again, the others kept, the
  // attributes of both files it replaces kept.
  Put(project / "README.TXT", "my edit");
  Put(project / "notes.txt", "mine");
  ASSERT_TRUE(SetFileAttributesW((project / "README.TXT").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesW(answers.c_str(), FILE_ATTRIBUTE_READONLY));
  const RunResult forced = RunTidewell(folder.Path(), L"new Mailer --no-input --force --save-answers answers.txt");
  ASSERT_EQ(forced.status, std::optional<DWORD>(0)) << forced.err;
  EXPECT_EQ(Get(project / "README.TXT"), readme);
  EXPECT_TRUE(GetFileAttributesW((project / "README.TXT").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Get(project / "notes.txt"), "mine");
  EXPECT_EQ(Get(answers), savedAnswers);
  EXPECT_TRUE(GetFileAttributesW(answers.c_str()) & FILE_ATTRIBUTE_READONLY);
  // Nothing of the runs is left beside the project or in it.
  EXPECT_EQ(Tree(folder.Path()).size(), Tree(project).size() + 2);  // the project and answers.txt

  const std::vector<std::string> before = Tree(folder.Path());
  const RunResult refused = RunTidewell(folder.Path(), L"new Mailer --no-input");
  EXPECT_EQ(refused.status, std::optional<DWORD>(3));
  EXPECT_EQ(refused.err,
            "tidewell: cannot create the project in Mailer: the folder is not empty (--force writes into it anyway)\n");
  EXPECT_EQ(Tree(folder.Path()), before);
}

// The folder the run is in, named ".", and one named with a trailing separator.
TEST(WriterRuns, TheCurrentFolderAndASlashedNameAreDestinationsLikeAnyOther) {
  const TestFolder folder;
  fs::create_directory(folder.Path() / "here");
  const RunResult here = RunTidewell(folder.Path() / "here", L"new Mailer --no-input -o .");
  EXPECT_EQ(here.status, std::optional<DWORD>(0)) << here.err;
  EXPECT_TRUE(fs::exists(folder.Path() / "here" / "Mailer.java"));
  const RunResult slashed = RunTidewell(folder.Path(), L"new Mailer --no-input -o there\\");
  EXPECT_EQ(slashed.status, std::optional<DWORD>(0)) << slashed.err;
  EXPECT_TRUE(fs::exists(folder.Path() / "there" / "Mailer.java"));
  EXPECT_EQ(Tree(folder.Path()).size(), 2 * Tree(folder.Path() / "here").size() + 2);
}

// Names whose files Windows cannot hold are refused before anything is written.
TEST(WriterRuns, ADeviceNameOrAGeneratedClassButForCaseIsRefused) {
  const TestFolder folder;
  for (const wchar_t* name : {L"Nul", L"CON", L"Aux", L"CONIN$", L"Dialogbase"}) {
    const RunResult run = RunTidewell(folder.Path(), std::wstring(L"new ") + name + L" --no-input -o proj");
    EXPECT_EQ(run.status, std::optional<DWORD>(3)) << run.err;
    EXPECT_TRUE(run.err.starts_with("tidewell: cannot use \"")) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(folder.Path() / "proj"));
  }
}

// Names that Windows would change into another (foo) or into a device are refused, with --force
// too, and nothing is written.
TEST(WriterRuns, ADestinationNameWindowsChangesIsRefused) {
  const TestFolder folder;
  Put(folder.Path() / "foo" / "notes.txt", "mine");
  const std::vector<std::string> before = Tree(folder.Path());
  struct Case {
    const wchar_t* destination;
    std::string problem;
  } cases[] = {
      {L"NUL", "the name 'NUL' is a name that Windows reserves for a device"},
      {L"com1.txt", "the name 'com1.txt' is a name that Windows reserves for a device"},
      {L"foo.", "the name 'foo.' ends in a dot, which Windows drops from a name"},
      {L"foo..", "the name 'foo..' ends in a dot, which Windows drops from a name"},
      {L"\"foo \"", "the name 'foo ' ends in a space, which Windows drops from a name"},
      {L"foo.\\Mailer", "the name 'foo.' ends in a dot, which Windows drops from a name"},
  };
  for (const Case& c : cases) {
    for (const wchar_t* force : {L"", L" --force"}) {
      const RunResult run = RunTidewell(folder.Path(), std::wstring(L"new Mailer --no-input -o ") + c.destination + force);
      EXPECT_EQ(run.status, std::optional<DWORD>(3)) << run.err;
      EXPECT_TRUE(run.err.starts_with("tidewell: cannot create the project in ")) << run.err;
      EXPECT_TRUE(run.err.ends_with(": " + c.problem + "\n")) << run.err;
      EXPECT_EQ(Tree(folder.Path()), before);
    }
  }
}

// A generated file that another program (this test) holds open, with delete sharing or without:
// the run names it as such and changes nothing, leaves nothing, and the next run finds nothing left.
TEST(WriterRuns, AFileInUseByAnotherProgramIsNamedAndNothingIsLeft) {
  const TestFolder folder;
  const fs::path project = folder.Path() / "Mailer";
  ASSERT_EQ(RunTidewell(folder.Path(), L"new Mailer --no-input").status, std::optional<DWORD>(0));
  Put(project / "README.TXT", "my edit");
  const std::vector<std::string> before = Tree(folder.Path());
  for (const DWORD share : {DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE),
                            DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE)}) {
    const HANDLE held = CreateFileW((project / "README.TXT").c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const RunResult run = RunTidewell(folder.Path(), L"new Mailer --no-input --force");
    CloseHandle(held);
    EXPECT_EQ(run.status, std::optional<DWORD>(4)) << run.err;
    EXPECT_EQ(run.err, "tidewell: cannot replace Mailer\\README.TXT: it is in use by another program (close it there "
                       "and run again)\n");
    EXPECT_EQ(Tree(folder.Path()), before);
  }
  const RunResult again = RunTidewell(folder.Path(), L"new Mailer --no-input --force");
  EXPECT_EQ(again.status, std::optional<DWORD>(0)) << again.err;
  EXPECT_EQ(again.err.find("tidewell: warning"), std::string::npos) << again.err;
}

TEST(WriterRuns, VerifyWithoutJavacSaysSoAndTheRunSucceeds) {
  const TestFolder folder;
  const RunResult run = RunTidewell(folder.Path(), L"new Mailer --no-input --verify");
  EXPECT_EQ(run.status, std::optional<DWORD>(0)) << run.err;
  EXPECT_NE(run.err.find("tidewell: warning: --verify: javac was not found on the PATH"), std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::exists(folder.Path() / "Mailer" / "Mailer.java"));
}

}  // namespace
