// Tests of the summary that names the project's folder and repeats README.TXT's build-and-run text.
#include "host/app/ProjectSummary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/template/ExpandTemplate.h"

namespace {

// README.TXT as the template gives it for a project named Mailer of the kind `kindKey`.
std::string ReadMe(const std::string& kindKey) {
  // Binary mode keeps the line ends as the file has them. A file that does not open leaves `text`
  // empty and reports nothing at this point.
  std::ifstream file(std::string(TIDEWELL_TEMPLATES_DIR) + "/README.TXT", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // The kind is told by which key is present, not by a value: "Main" or "Applet" becomes an entry
  // of its own and the other kinds get none.
  const TemplateDictionary dictionary = {
      {kindKey, "acklak"},       {"Root", "Mailer"},           {"Title", "Brindle"},
      {"DialogBase", "DialogBase"}, {"SmtpMail", "SmtpMail"}, {".java", ".java"},
      {"FrameTest", "FrameTest"}, {"_Dialog", "_Dialog"},     {"MessageSent", "Message sent."},
      {"TransmitFailMsg", "Mail failed to transmit, try later."}};
  ErrorOr<std::string> expanded = ExpandTemplate("README.TXT", text.str(), dictionary, "README.TXT");
  // ASSERT macros return without a value and so cannot stand in a function that returns a string.
  // The failure is recorded instead, and the caller goes on with an empty text.
  if (!expanded) {
    ADD_FAILURE() << expanded.Error().message;
    return "";
  }
  return expanded.Value();
}

// A project of two files; the summaries expected below list them in this order.
GeneratedProject WithReadMe(std::string readMe) {
  GeneratedProject project;
  project.files = {{"README.TXT", std::move(readMe), true}, {"Mailer.java", "", true}};
  return project;
}

// The text with every run of blanks and line ends as one blank.
std::string Flat(std::string_view text) {
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    // A blank is written only after a non-blank, so leading blanks vanish and a run becomes one:
    // "\r\n a \r\n b" gives "a b". A run at the end still leaves one blank.
    if (!blank) flat += c;
    else if (!flat.empty() && flat.back() != ' ') flat += ' ';
  }
  return flat;
}

TEST(ProjectSummary, RepeatsTheBuildAndRunSectionOfTheProjectsReadMeThenWhatWasCreatedLast) {
  const struct {
    const char* kindKey;
    // Texts that must occur somewhere in the summary, in no set order.
    std::vector<const char*> lines;
  } cases[] = {
      {"Main",
       {"    javac *.java\n", "    java Mailer\n",
        // A paragraph is one line, for the terminal's width.
        "\nThe compiler warns that some Java 1.0 methods are deprecated; the warnings are expected and the classes "
        "work.\n"}},
      {"Applet",
       {"JDK 26 removed", "            new Mailer().init();\n",
        "with the tag\n<applet code=\"Mailer.class\" width=300 height=100></applet>.\n"}},
      {"AppletBased", {"It is a module", "as the section \"Using the module\" of README.TXT shows."}},
      {"Component", {"It is a module", "as the section \"Using the module\" of README.TXT shows."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kindKey);
    const std::string readMe = ReadMe(c.kindKey);
    // The record text that is passed last to ProjectSummary comes out ahead of the "Created" line.
    const std::string created =
        "Its record is in Mailer/.tidewell.\nCreated Mailer in Mailer: README.TXT, Mailer.java.\n"
        "Go to the project folder with\n    cd Mailer\n";
    const std::string summary =
        ProjectSummary("Created", "Mailer", "Mailer", WithReadMe(readMe), "Its record is in Mailer/.tidewell.\n");
    EXPECT_TRUE(summary.starts_with("Building and running\n--------------------\n")) << summary;
    EXPECT_TRUE(summary.ends_with("\n\n" + created)) << summary;
    for (const char* line : c.lines) EXPECT_NE(summary.find(line), std::string::npos) << line << " in\n" << summary;
    // The section ends before the next heading, without its blank lines, and is the read-me's own
    // text, but for naming the section it points at.
    std::string section = summary.substr(0, summary.size() - created.size() - 2);
    // Outside the read-me "the next section" would point at nothing, so the summary has to name
    // the section instead.
    EXPECT_EQ(section.find("the next section"), std::string::npos) << summary;
    const std::string named = "the section \"Using the module\" of README.TXT";
    // Puts the read-me's own words back, since the search in the read-me below would otherwise
    // fail on the renamed section.
    if (const std::size_t at = section.find(named); at != std::string::npos) section.replace(at, named.size(), "the next section");
    EXPECT_EQ(section.find("The SMTP server"), std::string::npos) << summary;
    EXPECT_FALSE(section.ends_with("\n"));
    // Both sides are flattened because the summary joins the lines of a paragraph that the read-me
    // breaks.
    EXPECT_NE(Flat(readMe).find(Flat(section)), std::string::npos);
  }
}

// The heading alone, with no dashes and no text below it, does not count as a section. The summary
// then starts at the "Created" line, and the empty record text adds no line either.
TEST(ProjectSummary, WithoutTheSectionNamesOnlyTheFolder) {
  EXPECT_EQ(ProjectSummary("Created", "Mailer", "Mailer", WithReadMe("Other text.\r\nBuilding and running\r\n"), ""),
            "Created Mailer in Mailer: README.TXT, Mailer.java.\nGo to the project folder with\n    cd Mailer\n");
}

// A folder with a blank, a quote or a '$' goes into single quotes; a quote inside closes them,
// adds \' and opens them again. Quotes do not stop cd from taking a leading '-' as an option, so
// such a folder gets "./" in front, inside the quotes if it needs both.
TEST(ProjectSummary, QuotesAFolderThatIsNotOneShellWord) {
  const struct {
    const char* folder;
    const char* command;
  } cases[] = {
      {"out/Mailer", "    cd out/Mailer\n"},
      {"my projects/Mailer", "    cd 'my projects/Mailer'\n"},
      {"Ann's $HOME", "    cd 'Ann'\\''s $HOME'\n"},
      {"-weird", "    cd ./-weird\n"},
      {"--x y", "    cd './--x y'\n"},
  };
  for (const auto& c : cases) {
    const std::string summary = ProjectSummary("Created", "Mailer", c.folder, WithReadMe(""), "");
    // Each command ends in a line end, so the match also shows that nothing follows the folder.
    EXPECT_NE(summary.find(c.command), std::string::npos) << summary;
  }
}

}  // namespace
