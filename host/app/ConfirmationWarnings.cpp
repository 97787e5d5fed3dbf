// The warnings of the confirmation, computed from the dictionary.
#include "host/app/ConfirmationWarnings.h"

#include <cstdlib>

#include "host/app/JdkOnPath.h"
#include "resources/DictionaryKeys.h"

namespace {

// Derives warnings from which keys the finished dictionary contains, without reading their values,
// and explains a javac failure afterwards. The advice is shared by the warning before a compile
// and the cause given after one. Its 25 is written out, so it must change together with
// kJdkWithoutApplets.
constexpr char kAppletAdvice[] = "build this applet with JDK 25 or earlier";

}  // namespace

std::vector<std::string> ConfirmationWarnings(const TemplateDictionary& dictionary) {
  // Only an applet's warning needs javac's version: other runs do not search the PATH for it.
  if (!dictionary.contains(Keys::Applet)) return ConfirmationWarnings(dictionary, std::nullopt);
  // getenv gives null when PATH is unset, and a string_view must not be made from null; the empty
  // text stands in for it.
  const char* path = std::getenv("PATH");
  return ConfirmationWarnings(dictionary, JdkFeatureVersionOnPath(path != nullptr ? path : ""));
}

std::vector<std::string> ConfirmationWarnings(const TemplateDictionary& dictionary, std::optional<int> javacVersion) {
  std::vector<std::string> warnings;
  // The dialog sends to what its To field holds; Send with no recipient can only fail.
  if (!dictionary.contains(Keys::FieldMailToValue)) {
    // Without an initial recipient, someone must be able to type one. A missing or hidden To field
    // rules that out, and so does a shown but read-only one; a shown, editable field gives no
    // warning. At most one of the two is added.
    if (!dictionary.contains(Keys::FieldMailTo) || !dictionary.contains(Keys::FieldMailToVisible)) {
      warnings.push_back("the dialog shows no To field and has no recipient, so it cannot send: "
                         "include the To field, or give it an initial text");
    } else if (dictionary.contains(Keys::FieldMailToReadOnly)) {
      warnings.push_back("the dialog's To field is read-only and empty, so it cannot send: "
                         "make it editable, or give it an initial text");
    }
  }
  // JDK 26 warns and 25 does not; an unknown version gives no warning.
  if (dictionary.contains(Keys::Applet) && javacVersion && *javacVersion >= kJdkWithoutApplets) {
    warnings.push_back("javac on the PATH is JDK " + std::to_string(*javacVersion) + ", which has no java.applet (JDK " +
                       std::to_string(kJdkWithoutApplets) + " removed it): " + kAppletAdvice);
  }
  return warnings;
}

// Looks for javac's English wording, so output in another language gives nothing.
std::optional<std::string> JavacFailureCause(std::string_view javacOutput) {
  if (javacOutput.find("package java.applet does not exist") == std::string_view::npos) return std::nullopt;
  return "this javac has no java.applet (JDK " + std::to_string(kJdkWithoutApplets) + " removed it): " + kAppletAdvice;
}

// Each warning brings its own line break before and after, which leaves an empty line between two
// of them.
std::string WarningsBelowConfirmation(const std::vector<std::string>& warnings) {
  std::string text;
  for (const std::string& warning : warnings) text += "\nWarning: " + warning + "\n";
  return text;
}
