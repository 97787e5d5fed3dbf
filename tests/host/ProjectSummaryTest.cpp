// Tests of the summary that names the next commands for the written project.
#include "host/app/ProjectSummary.h"

#include <gtest/gtest.h>

namespace {

GeneratedProject TwoFiles() {
  GeneratedProject project;
  project.files = {{"README.TXT", "", true}, {"Mailer.java", "", true}};
  return project;
}

TEST(ProjectSummary, NamesTheCommandsForTheKind) {
  const struct {
    const char* kindKey;
    const char* line;
  } cases[] = {
      {"Main", "  cd Mailer && javac *.java && java Mailer\n"},
      {"Applet", "<applet code=\"Mailer.class\" width=300 height=100></applet>"},
      {"AppletBased", "include its classes in your own applet and open the dialog Mailer"},
      {"Component", "include its classes in your own application and open the dialog Mailer"},
  };
  for (const auto& c : cases) {
    const std::string summary = ProjectSummary("Mailer", "Mailer", TwoFiles(), {{c.kindKey, "acklak"}});
    EXPECT_TRUE(summary.starts_with("Created Mailer in Mailer: README.TXT, Mailer.java.\n")) << summary;
    EXPECT_NE(summary.find(c.line), std::string::npos) << c.kindKey << ":\n" << summary;
  }
}

TEST(ProjectSummary, QuotesAFolderThatIsNotOneShellWord) {
  const struct {
    const char* folder;
    const char* command;
  } cases[] = {
      {"out/Mailer", "  cd out/Mailer && javac"},
      {"my projects/Mailer", "  cd 'my projects/Mailer' && javac"},
      {"Ann's $HOME", "  cd 'Ann'\\''s $HOME' && javac"},
  };
  for (const auto& c : cases) {
    const std::string summary = ProjectSummary("Mailer", c.folder, TwoFiles(), {{"Main", "acklak"}});
    EXPECT_NE(summary.find(c.command), std::string::npos) << summary;
  }
}

}  // namespace
