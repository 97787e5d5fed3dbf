// Tests of writing a project through a temporary folder.
#include "host/writing/ProjectWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/base/HostError.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary root of its own, in which it seeds files, runs ProjectWriter and
// compares what is on disk afterwards. The same small project is written in each case, and
// StatusOf turns a thrown HostError into a status and a message that can be compared. Comparing
// the whole tree also shows whether a staging folder was left behind. CheckDestination and Write
// are called separately, and several tests call Write alone, so Write has to report its own
// failures.
class ProjectWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in the buffer it is given, so the pattern must be a writable
    // string, and it holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "tidewell-writer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Creates missing parent folders and overwrites an existing file. The stream is a temporary, so
  // the bytes are flushed and the file closed when the statement ends.
  static void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so this cannot tell a missing file from
  // an empty one; Tree can.
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every entry under the root, as sorted relative paths.
  std::vector<std::string> Tree() const {
    std::vector<std::string> entries;
    // The iterator does not descend into symbolic links to folders, so a link counts as one entry.
    for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
      entries.push_back(entry.path().lexically_relative(m_root).string());
    }
    // Directory order is unspecified; sorting makes the lists comparable.
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  GeneratedProject Project() const {
    GeneratedProject project;
    // No file lies in docs, so it appears only if listed folders are created. The folder lib is
    // not listed and has to come from the path of Part.bin.
    project.directories = {"docs"};
    // Part.bin starts with a zero byte, so its length is given explicitly; taken as a C string it
    // would be empty.
    project.files = {{"README.TXT", "read me\r\n", true}, {"Mailer.java", "class Mailer {}\r\n", true},
                     {"lib/Part.bin", std::string("\0\1\2", 3), false}};
    return project;
  }

  fs::path m_root;
};

// Leaves the message untouched when nothing is thrown, so callers pass a fresh string. Exceptions
// of other types pass through and fail the test.
ExitStatus StatusOf(const std::function<void()>& action, std::string& message) {
  try {
    action();
  } catch (const HostError& error) {
    message = error.what();
    return error.Status();
  }
  return ExitStatus::Done;
}

}  // namespace

TEST_F(ProjectWriterTest, WritesANewFolderAndLeavesNothingElse) {
  ProjectWriter writer(m_root / "Mailer", false);
  writer.CheckDestination();
  const std::vector<fs::path> written = writer.Write(Project());
  // Write returns full paths in project order, files only. Tree is sorted by bytes and includes
  // folders, hence the different order below.
  EXPECT_EQ(written, (std::vector<fs::path>{m_root / "Mailer/README.TXT", m_root / "Mailer/Mailer.java",
                                            m_root / "Mailer/lib/Part.bin"}));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"Mailer", "Mailer/Mailer.java", "Mailer/README.TXT", "Mailer/docs",
                                              "Mailer/lib", "Mailer/lib/Part.bin"}));
  EXPECT_EQ(Get(m_root / "Mailer/lib/Part.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(Get(m_root / "Mailer/README.TXT"), "read me\r\n");
}

TEST_F(ProjectWriterTest, RefusesDestinationsThatCannotTakeTheProject) {
  Put(m_root / "full/keep.txt", "mine");
  Put(m_root / "file", "");
  fs::create_directory(m_root / "empty");
  // A destination may be missing, as in the test above, or be an empty folder, but its parent must
  // exist. The message for no/such/Mailer therefore names no/such.
  struct Case {
    fs::path destination;
    ExitStatus status;
    std::string message;
  } cases[] = {
      {m_root / "full", ExitStatus::InputRefused,
       "cannot create the project in " + (m_root / "full").string() +
           ": the folder is not empty (--force writes into it anyway)"},
      {m_root / "file", ExitStatus::InputRefused,
       "cannot create the project in " + (m_root / "file").string() + ": it exists and is not a folder"},
      {m_root / "no/such/Mailer", ExitStatus::InputRefused,
       "cannot create the project in " + (m_root / "no/such/Mailer").string() + ": the folder " +
           (m_root / "no/such").string() + " does not exist"},
      {m_root / "empty", ExitStatus::Done, ""},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(StatusOf([&] { ProjectWriter(c.destination, false).CheckDestination(); }, message), c.status);
    EXPECT_EQ(message, c.message);
  }
  std::string message;
  // The folder refused above is accepted once force is set.
  EXPECT_EQ(StatusOf([&] { ProjectWriter(m_root / "full", true).CheckDestination(); }, message), ExitStatus::Done);
}

// lib holds both a kept and a generated file, so existing folders have to be merged into, not
// replaced whole.
TEST_F(ProjectWriterTest, ForceReplacesGeneratedFilesAndKeepsTheRest) {
  Put(m_root / "Mailer/README.TXT", "old");
  Put(m_root / "Mailer/notes.txt", "mine");
  Put(m_root / "Mailer/lib/other.bin", "mine too");
  ProjectWriter(m_root / "Mailer", true).Write(Project());
  EXPECT_EQ(Get(m_root / "Mailer/README.TXT"), "read me\r\n");
  EXPECT_EQ(Get(m_root / "Mailer/notes.txt"), "mine");
  EXPECT_EQ(Get(m_root / "Mailer/lib/other.bin"), "mine too");
  EXPECT_EQ(Tree().size(), 8u);  // Mailer, 3 generated, 2 kept, docs, lib: no staging folder left
}

// README.TXT comes before the blocked Mailer.java in the project. The old text must survive
// whether the writer finds the obstacle first or has to undo a replacement.
TEST_F(ProjectWriterTest, AFailedMoveLeavesTheFolderAsItWas) {
  Put(m_root / "Mailer/README.TXT", "old");
  fs::create_directories(m_root / "Mailer/Mailer.java/inside");  // a folder in the way of the second file
  const std::vector<std::string> before = Tree();
  std::string message;
  EXPECT_EQ(StatusOf([&] { ProjectWriter(m_root / "Mailer", true).Write(Project()); }, message),
            ExitStatus::GenerationFailed);
  EXPECT_EQ(message, "cannot write " + (m_root / "Mailer/Mailer.java").string() + ": a folder of that name is in the way");
  // Compares names only; the next line checks the content.
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Get(m_root / "Mailer/README.TXT"), "old");
}

TEST_F(ProjectWriterTest, AnUnwritableFolderFailsWithNothingWritten) {
  std::string message;
  // /proc takes no new folders, even from root, so the failure does not depend on who runs the
  // test.
  EXPECT_EQ(StatusOf([&] { ProjectWriter("/proc/Mailer", false).Write(Project()); }, message),
            ExitStatus::GenerationFailed);
  // Only the start is compared, since the rest is the reason given by the system.
  EXPECT_EQ(message.rfind("cannot create a temporary folder in /proc: ", 0), 0u) << message;
}

TEST_F(ProjectWriterTest, ALinkedFolderIsRefusedBeforeAnyMove) {
  Put(m_root / "Mailer/README.TXT", "old");
  fs::create_directory(m_root / "outside");
  // The link target is resolved from Mailer, so it leads to the folder outside beside it. That
  // folder must stay empty, which the tree at the end shows.
  fs::create_directory_symlink("../outside", m_root / "Mailer/lib");
  std::string message;
  EXPECT_EQ(StatusOf([&] { ProjectWriter(m_root / "Mailer", true).Write(Project()); }, message),
            ExitStatus::InputRefused);
  EXPECT_EQ(message, "cannot write into " + (m_root / "Mailer/lib").string() +
                         ": it is a symbolic link, and links are not followed");
  // Part.bin, the file that would go through the link, is last in the project; the old read-me
  // shows that the refusal came before earlier files were replaced.
  EXPECT_EQ(Get(m_root / "Mailer/README.TXT"), "old");
  EXPECT_EQ(Tree(), (std::vector<std::string>{"Mailer", "Mailer/README.TXT", "Mailer/lib", "outside"}));
}

// The destination file in each staging folder says which project it was meant for. Of the two
// folders, only the one naming Mailer is reported, and it does not make Mailer count as full.
TEST_F(ProjectWriterTest, AStagingFolderLeftForTheDestinationIsReportedAndDoesNotFillIt) {
  Put(m_root / "Mailer/.tidewell-a1b2c3/destination", (m_root / "Mailer").string() + "\n");
  Put(m_root / ".tidewell-d4e5f6/destination", "/somewhere/else\n");
  // The trailing slash must not keep the destination from matching the recorded path, which has
  // none.
  ProjectWriter writer(m_root / "Mailer/", false);
  const std::vector<std::string> warnings = writer.CheckDestination();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind((m_root / "Mailer/.tidewell-a1b2c3").string() + " was left by an interrupted run into " +
                                  (m_root / "Mailer").string(),
                              0),
            0u)
      << warnings[0];
  writer.Write(Project());
  EXPECT_EQ(Get(m_root / "Mailer/Mailer.java"), "class Mailer {}\r\n");
}
