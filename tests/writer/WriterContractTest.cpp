// The writer's contract, one suite for both systems: all or nothing, no link followed, a lock that
// a second run waits on, no file replaced that changed after the check, leftovers reported, and
// the pending file beside the project. Races are made certain: the writer runs on a thread of
// its own and waits before each move (MovePause's hook) while the test acts.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "host/base/HostError.h"
#include "host/base/OpenFolder.h"
#include "host/writing/FolderLock.h"
#include "host/writing/JournalRecovery.h"
#include "host/writing/MoveJournal.h"
#include "host/writing/MovePause.h"
#include "host/writing/PendingFile.h"
#include "host/writing/ProjectWriter.h"
#include "host/writing/StagingNames.h"
#include "tests/support/SampleProject.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;
using namespace test_support;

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

// Holds the writers of this process before each move while it lives.
class MovePauses {
 public:
  MovePauses() {
    MovePause::SetHook([this] {
      std::unique_lock lock(m_mutex);
      if (m_bStopped) return;
      m_bPaused = true;
      m_changed.notify_all();
      m_changed.wait(lock, [this] { return !m_bPaused || m_bStopped; });
    });
  }
  ~MovePauses() {
    Stop();
    MovePause::SetHook({});
  }
  MovePauses(const MovePauses&) = delete;
  MovePauses& operator=(const MovePauses&) = delete;

  // Waits for the writer to stand before its next move.
  bool WaitForPause() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_bPaused; });
  }
  void Resume() {
    const std::lock_guard lock(m_mutex);
    m_bPaused = false;
    m_changed.notify_all();
  }
  // Lets a writer that stands now go on, and holds none after: a writer that did not stop where
  // the test expected ends instead of waiting for ever.
  void Stop() {
    const std::lock_guard lock(m_mutex);
    m_bStopped = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_bPaused = false;
  bool m_bStopped = false;
};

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

bool IsWritable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

std::string LinkRefusal(const fs::path& link) {
  return "cannot write into " + Shown(link) +
         (LinksAreReplaced() ? ": it is a symbolic link, and links are not followed"
                             : ": it is a link or junction, and links are neither followed nor replaced");
}

class WriterContractTest : public testing::Test {
 protected:
  fs::path Root() const { return m_folder.Path(); }
  fs::path Destination() const { return Root() / "Mailer"; }

  TestFolder m_folder{"tidewell-writer-"};
};

TEST_F(WriterContractTest, WritesANewFolderAndLeavesNothingElse) {
  ProjectWriter writer(Destination(), false);
  EXPECT_TRUE(writer.CheckDestination().empty());
  const std::vector<fs::path> written = writer.Write(SampleProject());
  EXPECT_EQ(written, (std::vector<fs::path>{Destination() / "README.TXT", Destination() / "Mailer.java",
                                            Destination() / "lib" / "Part.bin"}));
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"Mailer", "Mailer/Mailer.java", "Mailer/README.TXT",
                                                    "Mailer/docs", "Mailer/lib", "Mailer/lib/Part.bin"}));
  EXPECT_EQ(Get(Destination() / "lib" / "Part.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(Get(Destination() / "README.TXT"), "read me\r\n");
}

TEST_F(WriterContractTest, RefusesDestinationsThatCannotTakeTheProject) {
  Put(Root() / "full" / "keep.txt", "mine");
  Put(Root() / "file", "");
  fs::create_directory(Root() / "empty");
  fs::create_directory(Root() / "elsewhere");
  ASSERT_TRUE(MakeLink(Root() / "elsewhere", Root() / "linked"));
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
       refused + Shown(Root() / "linked") +
           (LinksAreReplaced() ? ": it is a symbolic link (the project is not written through links)"
                               : ": it is a link or junction (the project is not written through links)")},
      {Root() / "empty", ExitStatus::Done, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = OutcomeOf([&] { ProjectWriter(c.destination, false).CheckDestination(); });
    EXPECT_EQ(outcome.status, c.status) << Shown(c.destination);
    EXPECT_EQ(outcome.message, c.message);
  }
  EXPECT_EQ(OutcomeOf([&] { ProjectWriter(Root() / "full", true).CheckDestination(); }).status, ExitStatus::Done);
}

TEST_F(WriterContractTest, ForceReplacesGeneratedFilesAndKeepsTheRestAndTheirMode) {
  Put(Destination() / "README.TXT", "old");
  MakeReadOnly(Destination() / "README.TXT");
  Put(Destination() / "notes.txt", "mine");
  Put(Destination() / "lib" / "other.bin", "mine too");
  ProjectWriter writer(Destination(), true);
  writer.CheckDestination();
  writer.Write(SampleProject());
  writer.Finish();
  EXPECT_EQ(Get(Destination() / "README.TXT"), "read me\r\n");
  EXPECT_FALSE(IsWritable(Destination() / "README.TXT"));
  EXPECT_TRUE(IsWritable(Destination() / "Mailer.java"));
  EXPECT_EQ(Get(Destination() / "notes.txt"), "mine");
  EXPECT_EQ(Get(Destination() / "lib" / "other.bin"), "mine too");
  // Nothing of the run is left: no staging folder, no lock.
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"Mailer", "Mailer/Mailer.java", "Mailer/README.TXT",
                                                    "Mailer/docs", "Mailer/lib", "Mailer/lib/Part.bin",
                                                    "Mailer/lib/other.bin", "Mailer/notes.txt"}));
}

TEST_F(WriterContractTest, AFailedMoveLeavesTheFolderAsItWas) {
  Put(Destination() / "README.TXT", "old");
  fs::create_directories(Destination() / "Mailer.java" / "inside");  // a folder in the way of the second file
  const std::vector<std::string> before = Tree(Root());
  const Outcome outcome = OutcomeOf([&] { ProjectWriter(Destination(), true).Write(SampleProject()); });
  EXPECT_EQ(outcome.status, ExitStatus::GenerationFailed);
  EXPECT_EQ(outcome.message, "cannot write " + Shown(Destination() / "Mailer.java") + ": a folder of that name is in the way");
  EXPECT_EQ(Tree(Root()), before);
  EXPECT_EQ(Get(Destination() / "README.TXT"), "old");
}

TEST_F(WriterContractTest, AFolderThatCannotTakeAStagingFolderFailsWithNothingWritten) {
  const Outcome outcome = OutcomeOf([&] { ProjectWriter(UnwritableFolder() / "Mailer", false).Write(SampleProject()); });
  EXPECT_EQ(outcome.status, ExitStatus::GenerationFailed);
  EXPECT_EQ(outcome.message.rfind("cannot create a temporary folder in " + Shown(UnwritableFolder()) + ": ", 0), 0u)
      << outcome.message;
}

// A link stands where a generated folder or file goes: a folder that is a link is refused before
// any move and neither it nor what it leads to is touched; a file that is a link is replaced as a
// link where links move as themselves, and refused where they may not.
TEST_F(WriterContractTest, LinksInTheDestinationAreNeitherFollowedNorReplacedUnsafely) {
  const struct {
    const char* name;
    const char* link;  // in the destination
    bool toFolder;     // the link leads to a folder (else to a file)
  } cases[] = {
      {"a folder on the way", "lib", true},
      {"a link to a file in a file's place", "Mailer.java", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path base = Root() / c.link;
    const fs::path destination = base / "Mailer";
    const fs::path target = base / "target";
    Put(destination / "notes.txt", "mine");
    Put(c.toFolder ? target / "Part.bin" : target, "theirs");
    ASSERT_TRUE(MakeLink(target, destination / c.link));
    const std::vector<std::string> before = Tree(base);
    ProjectWriter writer(destination, true);
    const Outcome outcome = OutcomeOf([&] {
      writer.CheckDestination();
      writer.Write(SampleProject());
    });
    EXPECT_EQ(Get(c.toFolder ? target / "Part.bin" : target), "theirs");
    if (!c.toFolder && LinksAreReplaced()) {
      EXPECT_EQ(outcome.status, ExitStatus::Done) << outcome.message;
      EXPECT_EQ(Get(destination / c.link), "class Mailer {}\r\n");
      continue;
    }
    EXPECT_EQ(outcome.status, ExitStatus::InputRefused);
    EXPECT_EQ(outcome.message, LinkRefusal(destination / c.link));
    EXPECT_EQ(Tree(base), before);
  }
}

TEST_F(WriterContractTest, AFolderThatAppearsBeforeTheMoveIsRefusedWithNothingLeft) {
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

TEST_F(WriterContractTest, ASecondWriterWaitsForTheLockAndSaysSo) {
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
  writer.Finish();
  EXPECT_EQ(Get(Destination() / "README.TXT"), "read me\r\n");
  EXPECT_EQ(Tree(Destination()).size(), 6u);  // 3 generated, docs, lib, notes.txt: no lock left
}

// The moves are: docs in, README.TXT exchanged, Mailer.java in, lib in. While the writer stands
// before one of them, the test changes what it is about to move out or fill.
TEST_F(WriterContractTest, ARaceBeforeAMoveIsRefusedAndEveryMoveIsUndone) {
  const std::string changed = " was changed during the run; nothing was changed (run it again)";
  const struct {
    const char* name;
    ProjectWriter::Purpose purpose;
    int move;  // the move the writer stands before, from 1
    std::function<void(const fs::path&)> change;
    const char* file;  // the file the refusal names
    bool made;         // the test made it (else it changed the one the writer was to replace)
    const char* readme;
  } cases[] = {
      {"written to", ProjectWriter::Purpose::Create, 2,
       [](const fs::path& folder) { Put(folder / "README.TXT", "old and more"); }, "README.TXT", false,
       "old and more"},
      {"swapped for a copy", ProjectWriter::Purpose::Create, 2,
       [](const fs::path& folder) {
         Put(folder / "copy", Get(folder / "README.TXT"));
         fs::rename(folder / "copy", folder / "README.TXT");
       },
       "README.TXT", false, "old"},
      {"edited during an update", ProjectWriter::Purpose::Update, 2,
       [](const fs::path& folder) { Put(folder / "README.TXT", "new"); }, "README.TXT", false, "new"},
      {"made where a file goes", ProjectWriter::Purpose::Create, 3,
       [](const fs::path& folder) { Put(folder / "Mailer.java", "theirs"); }, "Mailer.java", true, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path destination = Root() / c.name;
    Put(destination / "README.TXT", "old");
    Put(destination / "notes.txt", "mine");
    GeneratedProject project = SampleProject();
    project.expected["README.TXT"] = "old";
    ProjectWriter writer(destination, true, c.purpose);
    writer.CheckDestination();
    std::vector<std::string> after = Tree(destination);
    if (c.made) after.push_back(c.file);
    std::sort(after.begin(), after.end());
    Outcome outcome;
    {
      MovePauses pauses;
      WriterThread thread([&] { writer.Write(project); }, [&] { pauses.Stop(); });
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
    const std::string doing = c.purpose == ProjectWriter::Purpose::Update ? "cannot update the project in "
                                                                          : "cannot create the project in ";
    EXPECT_EQ(outcome.status, ExitStatus::InputRefused);
    EXPECT_EQ(outcome.message, c.made ? "cannot move " + std::string(c.file) + " into " + Shown(destination) + ": " +
                                            file + " was created meanwhile"
                                      : doing + Shown(destination) + ": " + file + changed);
    EXPECT_EQ(Tree(destination), after);
    EXPECT_EQ(Get(destination / "README.TXT"), c.readme);
  }
}

// An exchange that the system makes in three moves through the spare (ExchangeThroughSpare: the
// staged file to the spare, the project's file to the staged place, the spare to the project's
// place) may be cut short after any of them, by the writer or while it or a rollback puts the
// exchange back. Staged by hand, each state is one that the next run (and its dry run) counts
// right and rolls back to the very file it had replaced.
TEST_F(WriterContractTest, AnExchangeCutShortAfterAnyOfItsMovesIsRolledBackToTheVeryFile) {
  const struct {
    const char* name;
    int forward;   // the moves of the exchange made, 0 to 3
    int backward;  // then the moves of the exchange that puts it back, 0 to 2
    int made;      // the moves the recovery counts made, of 2
  } cases[] = {
      {"before it", 0, 0, 0},         {"after its first move", 1, 0, 0},  {"after its second move", 2, 0, 0},
      {"after its third move", 3, 0, 1}, {"put back by one move", 3, 1, 0}, {"put back by two moves", 3, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path destination = Root() / c.name;
    Put(destination / "README.TXT", "old");
    Put(destination / "Mailer.java", "old mailer");
    const ErrorOr<EntryIdentity> old = IdentityAt(destination / "README.TXT");
    ASSERT_TRUE(old);
    const std::vector<std::string> before = Tree(destination);
    const fs::path staging = destination / ".tidewell-abc123";
    const fs::path staged = staging / ProjectWriter::kStagedFolderName;
    Put(staging / ProjectWriter::kMarkerName, MarkedDestination(destination) + "\n");
    Put(staged / "README.TXT", "new");
    Put(staged / "Mailer.java", "new mailer");
    MoveJournal journal;
    journal.moves = {{JournalMove::Kind::Exchange, "README.TXT", JournalHash("new")},
                     {JournalMove::Kind::Exchange, "Mailer.java", JournalHash("new mailer")}};
    Put(staging / MoveJournal::kName, journal.Text());
    const fs::path spare = staging / kExchangeSpareName;
    const std::vector<std::pair<fs::path, fs::path>> forward = {
        {staged / "README.TXT", spare}, {destination / "README.TXT", staged / "README.TXT"},
        {spare, destination / "README.TXT"}};
    const std::vector<std::pair<fs::path, fs::path>> backward = {
        {destination / "README.TXT", spare}, {staged / "README.TXT", destination / "README.TXT"}};
    for (int i = 0; i < c.forward; ++i) fs::rename(forward[i].first, forward[i].second);
    for (int i = 0; i < c.backward; ++i) fs::rename(backward[i].first, backward[i].second);
    const std::string count = "had made " + std::to_string(c.made) + " of its 2 moves";

    const std::vector<std::string> stagedState = Tree(destination);
    const std::vector<std::string> dry = RecoverInterruptedRuns(destination, true);
    ASSERT_EQ(dry.size(), 1u);
    EXPECT_NE(dry[0].find(count + "; the next run that writes into it rolls it back"), std::string::npos) << dry[0];
    EXPECT_EQ(Tree(destination), stagedState);

    const std::vector<std::string> notes = RecoverInterruptedRuns(destination, false);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(count + "; it was rolled back"), std::string::npos) << notes[0];
    EXPECT_EQ(Tree(destination), before);
    EXPECT_EQ(Get(destination / "README.TXT"), "old");
    EXPECT_EQ(Get(destination / "Mailer.java"), "old mailer");
    const ErrorOr<EntryIdentity> now = IdentityAt(destination / "README.TXT");
    ASSERT_TRUE(now);
    EXPECT_TRUE(now.Value().SameFile(old.Value()));
  }
}

TEST_F(WriterContractTest, LeftoverStagingFoldersAreReportedUnlessTheirRunLives) {
  fs::create_directory(Destination());
  const std::string marker = Shown(Destination()) + "\n";
  const fs::path beside = Root() / ".tidewell-abc123";
  const fs::path inside = Destination() / ".tidewell-def456";
  const fs::path live = Root() / ".tidewell-ghi789";
  const fs::path other = Root() / ".tidewell-jkl012";
  for (const fs::path& staging : {beside, inside, live}) Put(staging / ProjectWriter::kMarkerName, marker);
  Put(other / ProjectWriter::kMarkerName, Shown(Root() / "Other") + "\n");
  const FolderLock running(live, nullptr);
  const auto warning = [&](const fs::path& leftover) {
    return Shown(leftover) + " was left by an interrupted run into " + Shown(Destination()) +
           "; the files that run had not moved, and any it had replaced, are in " + Shown(leftover) +
           ": take what you need and remove it";
  };
  ProjectWriter writer(Destination(), false);
  EXPECT_EQ(writer.CheckDestination(), (std::vector<std::string>{warning(beside), warning(inside)}));
  // The one inside does not make the folder not empty.
  writer.Write(SampleProject());
  EXPECT_EQ(Get(Destination() / "Mailer.java"), "class Mailer {}\r\n");
}

TEST_F(WriterContractTest, APendingFileReplacesOnlyWhenCommittedAndKeepsTheMode) {
  const fs::path answers = Root() / "answers.txt";
  Put(answers, "old answers");
  MakeReadOnly(answers);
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
  EXPECT_FALSE(IsWritable(answers));
  EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"answers.txt"}));
}

TEST_F(WriterContractTest, APendingFileGoesThroughALinkAndRefusesFoldersAndDevices) {
  fs::create_directory(Root() / "folder");
  ASSERT_TRUE(MakeLink(Root() / "folder", Root() / "link"));
  Put(Root() / "file.txt", "old");
  ASSERT_TRUE(MakeLink(Root() / "file.txt", Root() / "to-file"));
  const std::string refused = "cannot save the answers to ";
  const struct {
    fs::path path;
    std::string message;
  } cases[] = {
      {Root() / "folder", refused + Shown(Root() / "folder") + ": it is a folder, not a file"},
      {Root() / "link", refused + Shown(Root() / "link") + " (a link to " + Shown(Root() / "folder") +
                            "): it is a folder, not a file"},
      {DevicePath(), refused + Shown(DevicePath()) + ": it is a device, not a file"},
  };
  for (const auto& c : cases) {
    const ErrorOr<fs::path> target = PendingFile::Target(c.path);
    ASSERT_FALSE(target) << c.message;
    EXPECT_EQ(target.Error().status, ExitStatus::UsageError);
    EXPECT_EQ(target.Error().message, c.message);
  }
  EXPECT_EQ(PendingFile::Target(Root() / "new.txt").Value(), Root() / "new.txt");
  EXPECT_EQ(fs::canonical(PendingFile::Target(Root() / "to-file").Value()), Root() / "file.txt");
}

}  // namespace
