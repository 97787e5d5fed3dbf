// The writer's promises that only Windows has to keep this way (its contract is tests/writer's,
// which this program runs as well): Ctrl-C, a console's event, undoing every move; and the javac
// check and the base's files beside it.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "host/base/FileDescriptor.h"
#include "host/base/HostError.h"
#include "host/base/SystemError.h"
#include "host/base/WholeFile.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/ProjectWriter.h"
#include "host/writing/TemporaryFolder.h"
#include "tests/support/SampleProject.h"
#include "tests/support/TestFolder.h"
#include "tests/windows/WriterFixture.h"

namespace fs = std::filesystem;
using namespace test_support;
using namespace writer_test;

namespace {

// Drives the writer, the javac check and the whole-file helpers against real Windows processes,
// files and consoles, each test in a temporary folder of its own. The two Ctrl-C tests start a
// child writer suspended, arrange the named events that carry its process id, let it run, and then
// judge it by its exit status, its redirected output and the files it left. The javac tests run in
// this process and narrow PATH, which the whole process shares, so they put it back when they end.
// The rest hold files or descriptors open to reach failures and limits.
class WriterTest : public testing::Test {
 protected:
  fs::path Root() const { return m_folder.Path(); }
  fs::path Destination() const { return Root() / "Mailer"; }

  TestFolder m_folder{"tidewell-writer-"};
};

// The child writer, started on a console of its own so that Ctrl-C can be sent to it alone.
class ChildWriter {
 public:
  // Leaves the child suspended, so that a test can create events named after its process id before
  // it runs any code; nothing happens until Run. The folder `output` must exist already, since
  // CREATE_ALWAYS makes files but no folders.
  ChildWriter(const std::wstring& arguments, const fs::path& output) {
    const fs::path program = fs::path(ProgramFolder()) / L"windows_writer_child.exe";
    std::wstring line = L"\"" + program.wstring() + L"\" " + arguments;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // Shared for reading because the tests read stdout and stderr while this object still holds
    // its own handles to them.
    m_out = CreateFileW((output / L"stdout").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                        nullptr);
    m_err = CreateFileW((output / L"stderr").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                        nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    // Keeps the window of the new console off the screen; it counts only with
    // STARTF_USESHOWWINDOW.
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = m_out;
    startup.hStdError = m_err;
    // CreateProcessW may write into the command line, hence the mutable line.data(). Handle
    // inheritance has to be on for the child to receive the two output files.
    m_bStarted = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr, nullptr, &startup, &m_process);
  }
  // Ends a child that a failed assertion left suspended or waiting. For one that has already ended
  // the call changes nothing, and its exit status was read before.
  ~ChildWriter() {
    if (m_bStarted) {
      TerminateProcess(m_process.hProcess, 99);
      CloseHandle(m_process.hProcess);
      CloseHandle(m_process.hThread);
    }
    CloseHandle(m_out);
    CloseHandle(m_err);
  }

  bool Started() const { return m_bStarted; }
  DWORD Id() const { return m_process.dwProcessId; }
  void Run() { ResumeThread(m_process.hThread); }

  // Ctrl-C on the child's console, which this process joins for the time of sending it; this
  // process lets the event pass (it may reach it after it left the console).
  bool SendCtrlC() {
    // Must come before the attach: the event reaches every process on the console, and without a
    // handler it would end the test program too. The handler is left in place for an event that
    // arrives late.
    SetConsoleCtrlHandler(LetPass, TRUE);
    // A process can be attached to one console at a time, so AttachConsole would fail while this
    // one keeps its own. The test program has no console afterwards.
    FreeConsole();
    if (!AttachConsole(Id())) return false;
    // Group 0 means all processes that share the console, here the child and, for the moment, this
    // process.
    const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    return sent;
  }

  // The exit status, once it ended.
  std::optional<DWORD> Wait() {
    // A child still running after a minute gives no status, which fails the comparison in the test
    // instead of hanging it; the destructor then ends the child.
    if (WaitForSingleObject(m_process.hProcess, 60000) != WAIT_OBJECT_0) return std::nullopt;
    DWORD status = 0;
    GetExitCodeProcess(m_process.hProcess, &status);
    return status;
  }

 private:
  // TRUE marks the event as handled, so the default handler, which would end the process, is not
  // reached.
  static BOOL WINAPI LetPass(DWORD) { return TRUE; }

  static std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path().wstring();
  }

  HANDLE m_out = INVALID_HANDLE_VALUE;
  HANDLE m_err = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION m_process{};
  bool m_bStarted = false;
};

bool WaitForEvent(const std::wstring& name) {
  // Opens the event if the child has made it already and creates it unset otherwise, so either
  // side may come first. Manual reset keeps it set once signalled.
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  const bool set = WaitForSingleObject(event, 60000) == WAIT_OBJECT_0;
  CloseHandle(event);
  return set;
}

TEST_F(WriterTest, CtrlCInTheMiddleUndoesEveryMove) {
  Put(Destination() / "README.TXT", "old");
  Put(Destination() / "notes.txt", "mine");
  const std::vector<std::string> before = Tree(Destination());
  fs::create_directory(Root() / "output");
  // The child stops before each move: it inherits the variable.
  SetEnvironmentVariableA(MovePause::kVariable, "1");
  ChildWriter child(L"write \"" + Destination().wstring() + L"\"", Root() / "output");
  ASSERT_TRUE(child.Started());
  {
    // Made while the child is still suspended, so no pause can be missed. If an assertion below
    // fails, its destructor releases the stopped writer and clears the variable for later
    // children.
    MovePauses pauses(child.Id());
    const HANDLE noted = CreateEventW(nullptr, TRUE, FALSE, NotedEventName(child.Id()).c_str());
    child.Run();
    // Stopped before its third move: docs moved in, README.TXT exchanged.
    for (int move = 1; move <= 2; ++move) {
      // The paused event resets itself when a wait succeeds, so each pass stands for one new stop
      // and not the same one seen twice.
      ASSERT_TRUE(pauses.WaitForPause());
      pauses.Resume();
    }
    ASSERT_TRUE(pauses.WaitForPause());
    // Shows that the old text really was replaced by now; otherwise the checks at the end would
    // pass with nothing to undo.
    EXPECT_EQ(Get(Destination() / "README.TXT"), "read me\r\n");
    ASSERT_TRUE(child.SendCtrlC());
    // Ctrl-C is handled on another thread of the child. Resumed before it is noted, the writer
    // could make its remaining moves and end as a success.
    EXPECT_EQ(WaitForSingleObject(noted, 60000), WAIT_OBJECT_0);
    CloseHandle(noted);
    pauses.Resume();
  }
  EXPECT_EQ(child.Wait(), std::optional<DWORD>(DWORD(ExitStatus::Cancelled)));
  EXPECT_EQ(Get(Root() / "output/stderr"), "tidewell: cancelled by Ctrl-C; nothing was written\n");
  EXPECT_EQ(Tree(Destination()), before);
  EXPECT_EQ(Get(Destination() / "README.TXT"), "old");
}

TEST_F(WriterTest, CtrlCOutsideTheWriterEndsTheRunAtOnceWithItsReport) {
  fs::create_directory(Root() / "output");
  ChildWriter child(L"wait", Root() / "output");
  ASSERT_TRUE(child.Started());
  child.Run();
  // Sent any earlier, Ctrl-C could meet a child that is still starting up.
  ASSERT_TRUE(WaitForEvent(ReadyEventName(child.Id())));
  ASSERT_TRUE(child.SendCtrlC());
  EXPECT_EQ(child.Wait(), std::optional<DWORD>(DWORD(ExitStatus::Cancelled)));
  // The same words as where the writer undoes its moves, in the message and in the report.
  EXPECT_EQ(Get(Root() / "output/stderr"), "tidewell: cancelled by Ctrl-C; nothing was written\n");
  EXPECT_EQ(Get(Root() / "output/stdout"), "{\"status\":1,\"message\":\"cancelled by Ctrl-C; nothing was written\"}\n");
}

// PATH names only `folder` while it lives.
class PathOnly {
 public:
  explicit PathOnly(const fs::path& folder) {
    // Large enough for the longest value an environment variable can have, so the returned length
    // is that of the text and not a size to retry with.
    wchar_t old[32767];
    const DWORD length = GetEnvironmentVariableW(L"PATH", old, 32767);
    m_old = std::wstring(old, length);
    SetEnvironmentVariableW(L"PATH", folder.c_str());
  }
  ~PathOnly() { SetEnvironmentVariableW(L"PATH", m_old.c_str()); }

 private:
  std::wstring m_old;
};

// A staging folder that cannot go whole keeps its marker, so that the next run reports it.
TEST_F(WriterTest, AStagingFolderWithAFileHeldOpenKeepsItsMarker) {
  // Outlives the staging object, whose path is still needed after its destructor has run.
  fs::path staged;
  HANDLE held = INVALID_HANDLE_VALUE;
  {
    const TemporaryFolder staging(Root() / ".tidewell-XXXXXX", ProjectWriter::kMarkerName);
    staged = staging.Path();
    Put(staged / ProjectWriter::kMarkerName, "Mailer\n");
    Put(staged / "replaced", "old");
    // With delete sharing, a deletion can be accepted while the name stays until this handle
    // closes, so the folder is not empty yet and cannot be removed.
    held = CreateFileW((staged / "replaced").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
  }
  // Checked before the handle is closed, while the folder still cannot go.
  EXPECT_TRUE(fs::exists(staged / ProjectWriter::kMarkerName));
  CloseHandle(held);
}

TEST_F(WriterTest, JavacMissingFromThePathIsSaidSo) {
  fs::create_directory(Root() / "no-jdk");
  const PathOnly path(Root() / "no-jdk");
  // A missing javac is an ordinary result and not an error: Value() is there, and `problem` stays
  // empty.
  const JavaVerifier::Result result = JavaVerifier::Verify(SampleProject()).Value();
  EXPECT_FALSE(result.javacFound);
  EXPECT_EQ(result.problem, "");
}

fs::path FakeJdk() {
  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  return fs::path(std::wstring(program, length)).parent_path() / L"fake-jdk";
}

TEST_F(WriterTest, AJavacInTheCurrentFolderIsNotRun) {
  fs::create_directory(Root() / "no-jdk");
  const PathOnly path(Root() / "no-jdk");
  const fs::path before = fs::current_path();
  // This folder does hold a javac, as the next test shows by finding it through PATH. Windows' own
  // program search also looks in the current folder, so a start by bare name could pick it up.
  fs::current_path(FakeJdk());
  const JavaVerifier::Result result = JavaVerifier::Verify(SampleProject()).Value();
  // Restored before the check, because the current folder belongs to the whole process.
  fs::current_path(before);
  EXPECT_FALSE(result.javacFound);
}

TEST_F(WriterTest, JavacGetsEveryFileAndItsOutputIsKept) {
  const PathOnly path(FakeJdk());
  // The space in the folder name shows whether the path reaches javac as one argument: the fake
  // prints one "argument:" line for each.
  const fs::path source = Root() / "My Mailer" / "Mailer.java";
  Put(source, "class Mailer {}\n");
  const JavaVerifier::Result result = JavaVerifier::Verify(std::vector<fs::path>{source, Root() / "README.TXT"}).Value();
  EXPECT_TRUE(result.javacFound);
  EXPECT_FALSE(result.compiles);
  EXPECT_NE(result.output.find("argument: -nowarn\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("argument: " + Shown(source) + "\n"), std::string::npos) << result.output;
  // Only the Java source is handed on, though both paths were given to Verify.
  EXPECT_EQ(result.output.find("README.TXT"), std::string::npos);
  EXPECT_NE(result.output.find("Mailer.java:1: error: class, interface, or enum expected\n"), std::string::npos);
}

TEST_F(WriterTest, WholeFilesAreReadWithTheSystemsReason) {
  const fs::path named = Root() / fs::path(u8"caf\u00e9.txt");
  Put(named, "bytes\r\n");
  EXPECT_EQ(ReadWholeFile(named).Value(), "bytes\r\n");
  const struct {
    fs::path path;
    // A folder must be reported as EISDIR, although the C runtime's own open answers EACCES for
    // one.
    int error;
  } cases[] = {{Root() / "missing", ENOENT}, {Root(), EISDIR}};
  for (const auto& c : cases) {
    const ErrorOr<std::string> read = ReadWholeFile(c.path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().systemError, std::errc(c.error));
    EXPECT_EQ(read.Error().message, "cannot read " + Shown(c.path) + ": " + std::strerror(c.error));
  }
  const int in = _wopen(named.c_str(), _O_RDONLY | _O_BINARY);
  ASSERT_GE(in, 0);
  // The file has 7 bytes, five letters and CR LF, so a limit of 3 must give EFBIG and not the
  // first three bytes.
  const ErrorOr<std::string> capped = ReadAll(in, 3);
  _close(in);
  ASSERT_FALSE(capped);
  EXPECT_EQ(capped.Error().systemError, ErrnoCode(EFBIG));
}

TEST_F(WriterTest, WriteAllWritesEveryByteAndFlushingANonDiskFileIsNoFailure) {
  // 3 << 20 is 3,145,728 bytes.
  const std::string bytes(3 << 20, 'x');
  {
    const FileDescriptor out(_wopen((Root() / "big").c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE));
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(WriteAll(out.Get(), bytes));
    EXPECT_TRUE(FlushToDisk(out.Get()));
  }
  EXPECT_EQ(Get(Root() / "big"), bytes);
  // NUL has no disk behind it, so there is nothing to flush, and that must count as success.
  const FileDescriptor device(_wopen(L"NUL", _O_WRONLY | _O_BINARY));
  ASSERT_TRUE(device.IsOpen());
  EXPECT_TRUE(FlushToDisk(device.Get()));
}

}  // namespace
