// The writer's promises on Windows: all or nothing, no link followed, a lock that a second run
// waits on, no file replaced that changed after the check, Ctrl-C undoing every move, leftovers
// reported; and the pending file, the javac check and the base's files beside it.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "host/base/FileDescriptor.h"
#include "host/base/HostError.h"
#include "host/base/SystemError.h"
#include "host/base/WholeFile.h"
#include "host/writing/FolderLock.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/PendingFile.h"
#include "host/writing/ProjectWriter.h"
#include "tests/windows/WriterFixture.h"

namespace fs = std::filesystem;
using namespace writer_test;

namespace {

struct Outcome {
  ExitStatus status = ExitStatus::Done;
  std::string message;
};

Outcome OutcomeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const HostError& error) {
    return {error.Status(), error.what()};
  }
  return {};
}

// A writer on a thread of its own, for the tests that act while it waits. `release` lets it go
// on (ends its pauses, frees the lock it waits for) before it is joined, so that a test that
// stops early never waits for ever.
class WriterThread {
 public:
  WriterThread(std::function<void()> write, std::function<void()> release)
      : m_release(std::move(release)), m_thread([this, write = std::move(write)] { m_outcome = OutcomeOf(write); }) {}
  ~WriterThread() {
    if (m_thread.joinable()) Join();
  }
  Outcome Join() {
    m_release();
    m_thread.join();
    return m_outcome;
  }

 private:
  std::function<void()> m_release;
  Outcome m_outcome;
  std::thread m_thread;
};

class WriterTest : public testing::Test {
 protected:
  fs::path Root() const { return m_folder.Path(); }
  fs::path Destination() const { return Root() / "Mailer"; }
  static std::string Shown(const fs::path& path) { return Narrow(path.wstring()); }

  TestFolder m_folder;
};

TEST_F(WriterTest, WritesANewFolderAndLeavesNothingElse) {
  ProjectWriter writer(Destination(), false);
  EXPECT_TRUE(writer.CheckDestination().empty());
  const std::vector<fs::path> written = writer.Write(SampleProject());
  EXPECT_EQ(written, (std::vector<fs::path>{Destination() / "README.TXT", Destination() / "Mailer.java",
                                            Destination() / "lib" / "Part.bin"}));
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"Mailer", "Mailer/Mailer.java", "Mailer/README.TXT",
                                                    "Mailer/docs", "Mailer/lib", "Mailer/lib/Part.bin"}));
  EXPECT_EQ(Get(Destination() / "lib/Part.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(Get(Destination() / "README.TXT"), "read me\r\n");
}

TEST_F(WriterTest, RefusesDestinationsThatCannotTakeTheProject) {
  Put(Root() / "full/keep.txt", "mine");
  Put(Root() / "file", "");
  fs::create_directory(Root() / "empty");
  fs::create_directory(Root() / "elsewhere");
  ASSERT_TRUE(MakeUnixLink(Root() / "elsewhere", Root() / "linked"));
  const std::string refused = "cannot create the project in ";
  const struct {
    fs::path destination;
    ExitStatus status;
    std::string message;
  } cases[] = {
      {Root() / "full", ExitStatus::InputRefused,
       refused + Shown(Root() / "full") + ": the folder is not empty (--force writes into it anyway)"},
      {Root() / "file", ExitStatus::InputRefused, refused + Shown(Root() / "file") + ": it exists and is not a folder"},
      {Root() / "no" / "such" / "Mailer", ExitStatus::InputRefused,
       refused + Shown(Root() / "no" / "such" / "Mailer") + ": the folder " + Shown(Root() / "no" / "such") +
           " does not exist"},
      {Root() / "linked", ExitStatus::InputRefused,
       refused + Shown(Root() / "linked") + ": it is a link or junction (the project is not written through links)"},
      {Root() / "empty", ExitStatus::Done, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = OutcomeOf([&] { ProjectWriter(c.destination, false).CheckDestination(); });
    EXPECT_EQ(outcome.status, c.status) << Shown(c.destination);
    EXPECT_EQ(outcome.message, c.message);
  }
  EXPECT_EQ(OutcomeOf([&] { ProjectWriter(Root() / "full", true).CheckDestination(); }).status, ExitStatus::Done);
}

TEST_F(WriterTest, ForceReplacesGeneratedFilesAndKeepsTheRestAndTheirAttributes) {
  Put(Destination() / "README.TXT", "old");
  ASSERT_TRUE(SetFileAttributesW((Destination() / "README.TXT").c_str(), FILE_ATTRIBUTE_READONLY));
  Put(Destination() / "notes.txt", "mine");
  Put(Destination() / "lib/other.bin", "mine too");
  ProjectWriter writer(Destination(), true);
  writer.CheckDestination();
  writer.Write(SampleProject());
  EXPECT_EQ(Get(Destination() / "README.TXT"), "read me\r\n");
  EXPECT_TRUE(GetFileAttributesW((Destination() / "README.TXT").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(GetFileAttributesW((Destination() / "Mailer.java").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Get(Destination() / "notes.txt"), "mine");
  EXPECT_EQ(Get(Destination() / "lib/other.bin"), "mine too");
  // Nothing of the run is left: no staging folder, no lock file.
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"Mailer", "Mailer/Mailer.java", "Mailer/README.TXT",
                                                    "Mailer/docs", "Mailer/lib", "Mailer/lib/Part.bin",
                                                    "Mailer/lib/other.bin", "Mailer/notes.txt"}));
}

// A link stands where a generated file or folder goes: the run is refused before any move, and
// neither the link nor what it leads to is touched.
TEST_F(WriterTest, LinksInTheDestinationAreRefusedAndNotFollowed) {
  const struct {
    const char* name;
    const char* link;      // in the destination
    bool toFolder;         // the link leads to a folder (else to a file)
  } cases[] = {
      {"a folder on the way", "lib", true},
      {"a link to a folder in a file's place", "README.TXT", true},
      {"a link to a file in a file's place", "Mailer.java", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path base = Root() / c.link;
    const fs::path destination = base / "Mailer";
    const fs::path target = base / "target";
    Put(destination / "notes.txt", "mine");
    if (c.toFolder) {
      Put(target / "Part.bin", "theirs");
    } else {
      Put(target, "theirs");
    }
    ASSERT_TRUE(MakeUnixLink(target, destination / c.link));
    const std::vector<std::string> before = Tree(base);
    ProjectWriter writer(destination, true);
    const Outcome outcome = OutcomeOf([&] {
      writer.CheckDestination();
      writer.Write(SampleProject());
    });
    EXPECT_EQ(outcome.status, ExitStatus::InputRefused);
    EXPECT_EQ(outcome.message, "cannot write into " + Shown(destination / c.link) +
                                   ": it is a link or junction, and links are neither followed nor replaced");
    EXPECT_EQ(Tree(base), before);
    EXPECT_EQ(Get(c.toFolder ? target / "Part.bin" : target), "theirs");
  }
}

TEST_F(WriterTest, AFolderThatAppearsBeforeTheMoveIsRefusedWithNothingLeft) {
  ProjectWriter writer(Destination(), false);
  writer.CheckDestination();
  MovePauses pauses;
  WriterThread thread([&] { writer.Write(SampleProject()); }, [&] { pauses.Stop(); });
  ASSERT_TRUE(pauses.WaitForPause());
  Put(Destination() / "theirs.txt", "theirs");
  pauses.Resume();
  const Outcome outcome = thread.Join();
  EXPECT_EQ(outcome.status, ExitStatus::InputRefused);
  EXPECT_EQ(outcome.message,
            "cannot create the project in " + Shown(Destination()) + ": the folder was created meanwhile");
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"Mailer", "Mailer/theirs.txt"}));
}

TEST_F(WriterTest, ASecondWriterWaitsForTheLockAndSaysSo) {
  Put(Destination() / "notes.txt", "mine");
  std::optional<FolderLock> held(std::in_place, Destination(), nullptr);
  std::atomic<bool> told{false};
  std::string heard;
  ProjectWriter writer(Destination(), true);
  writer.CheckDestination();
  WriterThread thread(
      [&] {
        writer.Write(SampleProject(), {}, [&](const std::string& waiting) {
          heard = waiting;
          told = true;
        });
      },
      [&] { held.reset(); });
  ASSERT_TRUE(WaitFor([&] { return told.load(); }));
  EXPECT_EQ(heard, "waiting for another run that writes into " + Shown(Destination()));
  EXPECT_FALSE(fs::exists(Destination() / "README.TXT"));
  EXPECT_EQ(thread.Join().status, ExitStatus::Done);
  EXPECT_EQ(Get(Destination() / "README.TXT"), "read me\r\n");
  EXPECT_EQ(Tree(Destination()).size(), 6u);  // 3 generated, docs, lib, notes.txt: no lock file left
}

// The moves are: docs in, README.TXT aside, README.TXT in, Mailer.java in, lib in. While the
// writer stands before one of them, the test changes what it is about to move or fill.
TEST_F(WriterTest, ARaceBeforeAMoveIsRefusedAndEveryMoveIsUndone) {
  const struct {
    const char* name;
    int move;  // the move the writer stands before, from 1
    std::function<void(const fs::path&)> change;
    const char* file;  // the file the refusal names
    bool made;         // the test made it (else it changed one the writer was to move aside)
    const char* readme;
  } cases[] = {
      {"written to", 2, [](const fs::path& folder) { Put(folder / "README.TXT", "old and more"); }, "README.TXT",
       false, "old and more"},
      {"swapped for a copy", 2,
       [](const fs::path& folder) {
         Put(folder / "copy", Get(folder / "README.TXT"));
         MoveFileExW((folder / "copy").c_str(), (folder / "README.TXT").c_str(), MOVEFILE_REPLACE_EXISTING);
       },
       "README.TXT", false, "old"},
      {"made where a file goes", 4, [](const fs::path& folder) { Put(folder / "Mailer.java", "theirs"); },
       "Mailer.java", true, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path destination = Root() / c.name;
    Put(destination / "README.TXT", "old");
    Put(destination / "notes.txt", "mine");
    ProjectWriter writer(destination, true);
    writer.CheckDestination();
    std::vector<std::string> after = Tree(destination);
    if (c.made) after.push_back(c.file);
    std::sort(after.begin(), after.end());
    Outcome outcome;
    {
      MovePauses pauses;
      WriterThread thread([&] { writer.Write(SampleProject()); }, [&] { pauses.Stop(); });
      for (int move = 1; move < c.move; ++move) {
        ASSERT_TRUE(pauses.WaitForPause());
        pauses.Resume();
      }
      ASSERT_TRUE(pauses.WaitForPause());
      EXPECT_TRUE(fs::exists(destination / "docs"));
      c.change(destination);
      pauses.Resume();
      outcome = thread.Join();
    }
    const std::string file = Shown(destination / c.file);
    EXPECT_EQ(outcome.status, ExitStatus::InputRefused);
    EXPECT_EQ(outcome.message,
              c.made ? "cannot move " + std::string(c.file) + " into " + Shown(destination) + ": " + file +
                           " was created meanwhile"
                     : "cannot create the project in " + Shown(destination) + ": " + file +
                           " was changed during the run; nothing was changed (run it again)");
    EXPECT_EQ(Tree(destination), after);
    EXPECT_EQ(Get(destination / "README.TXT"), c.readme);
  }
}

// The child writer, started on a console of its own so that Ctrl-C can be sent to it alone.
class ChildWriter {
 public:
  ChildWriter(const std::wstring& arguments, const fs::path& output) {
    const fs::path program = fs::path(ProgramFolder()) / L"windows_writer_child.exe";
    std::wstring line = L"\"" + program.wstring() + L"\" " + arguments;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    m_out = CreateFileW((output / L"stdout").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                        nullptr);
    m_err = CreateFileW((output / L"stderr").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                        nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = m_out;
    startup.hStdError = m_err;
    m_bStarted = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr, nullptr, &startup, &m_process);
  }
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
    SetConsoleCtrlHandler(LetPass, TRUE);
    FreeConsole();
    if (!AttachConsole(Id())) return false;
    const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    return sent;
  }

  // The exit status, once it ended.
  std::optional<DWORD> Wait() {
    if (WaitForSingleObject(m_process.hProcess, 60000) != WAIT_OBJECT_0) return std::nullopt;
    DWORD status = 0;
    GetExitCodeProcess(m_process.hProcess, &status);
    return status;
  }

 private:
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
    MovePauses pauses(child.Id());
    const HANDLE noted = CreateEventW(nullptr, TRUE, FALSE, NotedEventName(child.Id()).c_str());
    child.Run();
    // Stopped before its third move: docs moved in, README.TXT moved aside.
    for (int move = 1; move <= 2; ++move) {
      ASSERT_TRUE(pauses.WaitForPause());
      pauses.Resume();
    }
    ASSERT_TRUE(pauses.WaitForPause());
    EXPECT_FALSE(fs::exists(Destination() / "README.TXT"));
    ASSERT_TRUE(child.SendCtrlC());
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
  ASSERT_TRUE(WaitForEvent(ReadyEventName(child.Id())));
  ASSERT_TRUE(child.SendCtrlC());
  EXPECT_EQ(child.Wait(), std::optional<DWORD>(DWORD(ExitStatus::Cancelled)));
  EXPECT_EQ(Get(Root() / "output/stderr"), "tidewell: cancelled by a signal; nothing was written\n");
  EXPECT_EQ(Get(Root() / "output/stdout"), "{\"status\":1}\n");
}

TEST_F(WriterTest, LeftoverStagingFoldersAreReportedUnlessTheirRunLives) {
  fs::create_directory(Destination());
  const std::string marker = Narrow(Destination().wstring()) + "\n";
  const fs::path beside = Root() / ".tidewell-abc123";
  const fs::path inside = Destination() / ".tidewell-def456";
  const fs::path live = Root() / ".tidewell-ghi789";
  const fs::path other = Root() / ".tidewell-jkl012";
  for (const fs::path& staging : {beside, inside, live}) Put(staging / ProjectWriter::kMarkerName, marker);
  Put(other / ProjectWriter::kMarkerName, Narrow((Root() / "Other").wstring()) + "\n");
  const FolderLock running(live, nullptr);
  const auto warning = [&](const fs::path& leftover) {
    return Shown(leftover) + " was left by an interrupted run into " + Shown(Destination()) +
           "; the files that run had not moved, and any it had replaced, are in " + Shown(leftover) +
           ": take what you need and remove it";
  };
  // The one inside does not make the folder not empty.
  EXPECT_EQ(ProjectWriter(Destination(), false).CheckDestination(),
            (std::vector<std::string>{warning(beside), warning(inside)}));
}

TEST_F(WriterTest, APendingFileReplacesOnlyWhenCommittedAndKeepsTheAttributes) {
  const fs::path answers = Root() / "answers.txt";
  Put(answers, "old answers");
  ASSERT_TRUE(SetFileAttributesW(answers.c_str(), FILE_ATTRIBUTE_READONLY));
  const fs::path target = PendingFile::Target(answers).Value();
  EXPECT_EQ(target, answers);
  {
    PendingFile abandoned(target, "lost");
    EXPECT_EQ(Get(answers), "old answers");
  }
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"answers.txt"}));
  PendingFile pending(target, "new answers");
  EXPECT_EQ(PendingFile::Leftovers(target), (std::vector<fs::path>{Root() / pending.TemporaryName()}));
  EXPECT_EQ(Get(answers), "old answers");
  pending.Commit();
  EXPECT_EQ(Get(answers), "new answers");
  EXPECT_TRUE(GetFileAttributesW(answers.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"answers.txt"}));
}

TEST_F(WriterTest, APendingFileRefusesFoldersAndDevices) {
  fs::create_directory(Root() / "folder");
  ASSERT_TRUE(MakeUnixLink(Root() / "folder", Root() / "link"));
  const std::string refused = "cannot save the answers to ";
  const struct {
    fs::path path;
    std::string message;
  } cases[] = {
      {Root() / "folder", refused + Shown(Root() / "folder") + ": it is a folder, not a file"},
      {Root() / "link", refused + Shown(Root() / "link") + " (a link to " + Shown(Root() / "folder") +
                            "): it is a folder, not a file"},
      {L"NUL", refused + "NUL: it is a device, not a file"},
  };
  for (const auto& c : cases) {
    const ErrorOr<fs::path> target = PendingFile::Target(c.path);
    ASSERT_FALSE(target) << c.message;
    EXPECT_EQ(target.Error().status, ExitStatus::UsageError);
    EXPECT_EQ(target.Error().message, c.message);
  }
  EXPECT_EQ(PendingFile::Target(Root() / "new.txt").Value(), Root() / "new.txt");
}

// PATH names only `folder` while it lives.
class PathOnly {
 public:
  explicit PathOnly(const fs::path& folder) {
    wchar_t old[32767];
    const DWORD length = GetEnvironmentVariableW(L"PATH", old, 32767);
    m_old = std::wstring(old, length);
    SetEnvironmentVariableW(L"PATH", folder.c_str());
  }
  ~PathOnly() { SetEnvironmentVariableW(L"PATH", m_old.c_str()); }

 private:
  std::wstring m_old;
};

TEST_F(WriterTest, JavacMissingFromThePathIsSaidSo) {
  fs::create_directory(Root() / "no-jdk");
  const PathOnly path(Root() / "no-jdk");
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
  fs::current_path(FakeJdk());
  const JavaVerifier::Result result = JavaVerifier::Verify(SampleProject()).Value();
  fs::current_path(before);
  EXPECT_FALSE(result.javacFound);
}

TEST_F(WriterTest, JavacGetsEveryFileAndItsOutputIsKept) {
  const PathOnly path(FakeJdk());
  const fs::path source = Root() / "My Mailer" / "Mailer.java";
  Put(source, "class Mailer {}\n");
  const JavaVerifier::Result result = JavaVerifier::Verify(std::vector<fs::path>{source, Root() / "README.TXT"}).Value();
  EXPECT_TRUE(result.javacFound);
  EXPECT_FALSE(result.compiles);
  EXPECT_NE(result.output.find("argument: -nowarn\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("argument: " + Shown(source) + "\n"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("README.TXT"), std::string::npos);
  EXPECT_NE(result.output.find("Mailer.java:1: error: class, interface, or enum expected\n"), std::string::npos);
}

TEST_F(WriterTest, WholeFilesAreReadWithTheSystemsReason) {
  const fs::path named = Root() / fs::path(u8"caf\u00e9.txt");
  Put(named, "bytes\r\n");
  EXPECT_EQ(ReadWholeFile(named).Value(), "bytes\r\n");
  const struct {
    fs::path path;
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
  const ErrorOr<std::string> capped = ReadAll(in, 3);
  _close(in);
  ASSERT_FALSE(capped);
  EXPECT_EQ(capped.Error().systemError, ErrnoCode(EFBIG));
}

TEST_F(WriterTest, WriteAllWritesEveryByteAndFlushingANonDiskFileIsNoFailure) {
  const std::string bytes(3 << 20, 'x');
  {
    const FileDescriptor out(_wopen((Root() / "big").c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE));
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(WriteAll(out.Get(), bytes));
    EXPECT_TRUE(FlushToDisk(out.Get()));
  }
  EXPECT_EQ(Get(Root() / "big"), bytes);
  const FileDescriptor device(_wopen(L"NUL", _O_WRONLY | _O_BINARY));
  ASSERT_TRUE(device.IsOpen());
  EXPECT_TRUE(FlushToDisk(device.Get()));
}

}  // namespace
