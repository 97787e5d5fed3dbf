// The summary of a written project and the next commands for its kind.
#include "host/app/ProjectSummary.h"

#include "wizard/DictionaryKeys.h"

namespace {

// The path as one word of a shell command: quoted when it holds anything but safe characters.
std::string ShellWord(const std::string& path) {
  const bool safe = !path.empty() && path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                            "0123456789_./+-") == std::string::npos;
  if (safe) return path;
  std::string quoted = "'";
  for (const char c : path) {
    if (c == '\'') {
      quoted += "'\\''";
      continue;
    }
    quoted += c;
  }
  return quoted + "'";
}

}  // namespace

std::string ProjectSummary(const std::string& projectName, const std::filesystem::path& shownDestination,
                           const GeneratedProject& project, const TemplateDictionary& dictionary) {
  const std::string folder = shownDestination.string();
  std::string files;
  std::string added;
  for (const GeneratedFile& file : project.files) {
    files += (files.empty() ? "" : ", ") + file.path;
    if (file.addToProject) added += (added.empty() ? "" : ", ") + file.path;
  }
  std::string out = "Created " + projectName + " in " + folder + ": " + files + ".\n";
  if (!added.empty() && added != files) out += "Files of the project: " + added + ".\n";

  const std::string compile = "cd " + ShellWord(folder) + " && javac *.java";
  if (dictionary.contains(Keys::Main)) {
    return out + "Build and run it:\n  " + compile + " && java " + projectName + "\n";
  }
  if (dictionary.contains(Keys::Applet)) {
    return out + "Build it:\n  " + compile + "\n" +
           "It is an applet: show it through a small HTML page such as\n"
           "  <applet code=\"" + projectName + ".class\" width=300 height=100></applet>\n"
           "in a runtime that still runs applets (JDK 8's appletviewer). JDK 17 has no applet viewer\n"
           "and browsers no longer run applets; to try it there, call new " + projectName +
           "().init() from a small\nprogram of your own: init opens the test frame.\n";
  }
  return out + "Build it:\n  " + compile + "\n" +
         "It is a module: include its classes in your own " +
         (dictionary.contains(Keys::AppletBased) ? "applet" : "application") + " and open the dialog " +
         projectName + " from there.\n";
}
