// The check of paths read back from a project's own files.
#include "host/writing/ProjectPath.h"

#include <gtest/gtest.h>

// Pins both outcomes of CheckedProjectPath: a relative path comes back split at its slashes, while
// one that climbs, is absolute, names a drive, uses backslashes or has an empty or dot part comes
// back as an error. The other two arguments say where the path was read, and the error must carry
// them.
TEST(CheckedProjectPath, TakesRelativePathsInsideTheProject) {
  const ErrorOr<std::vector<std::string>> parts = CheckedProjectPath("src/Mailer.java", ".tidewell/undo", 2);
  ASSERT_TRUE(parts) << parts.Error().message;
  EXPECT_EQ(parts.Value(), (std::vector<std::string>{"src", "Mailer.java"}));
}

TEST(CheckedProjectPath, RefusesWhatLeadsOutOrIsNoPlainPath) {
  // "a//b", "a/" and "" each hold an empty part once split at the slashes; "C:x" has no slash at
  // all, but Windows reads it against the current folder of that drive.
  for (const char* path : {"../victim.txt", "/etc/passwd", ".tidewell/new/../../x", "a/./b", "a//b", "a/", "",
                           "..", "C:/x", "C:x", "a\\..\\b", "\\\\server\\share"}) {
    const ErrorOr<std::vector<std::string>> parts = CheckedProjectPath(path, ".tidewell/undo", 3);
    ASSERT_FALSE(parts) << path;
    EXPECT_EQ(parts.Error().status, ExitStatus::InputRefused);
    EXPECT_EQ(parts.Error().file, ".tidewell/undo");
    EXPECT_EQ(parts.Error().line, 3);
    EXPECT_TRUE(parts.Error().message.starts_with(".tidewell/undo:3: ")) << parts.Error().message;
  }
}
