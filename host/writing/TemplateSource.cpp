// Looking up templates among the module's resources or in a folder.
#include "host/writing/TemplateSource.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "host/base/Utf8Path.h"
#include "host/base/WholeFile.h"
#include "host/template/TemplateText.h"
#include "platform/classlib/ResourceChain.h"

namespace {

// Fetches a template's text by name from one of two places. The constructor makes the choice once
// and keeps it in m_strFolder: a value means a folder on disk, none means the module's resources.
// Load branches on it, and Describe puts the same choice into words for the error messages.
Failure NotFound(std::string_view name, const std::string& source) {
  return Failure(ExitStatus::GenerationFailed, "template " + std::string(name) + " not found in " + source);
}

}  // namespace

TemplateSource::TemplateSource() {
  // An empty variable counts as unset; taken as a folder, it would make Load look for "/" and the
  // name, in the root of the file system.
  if (const char* folder = std::getenv(kFolderVariable); folder != nullptr && *folder != '\0') m_strFolder = folder;
}

std::string TemplateSource::Describe() const {
  if (m_strFolder) return "the folder " + *m_strFolder + " (" + kFolderVariable + ")";
  return "the TEMPLATE resources of the module";
}

ErrorOr<std::string> TemplateSource::Load(std::string_view name) const {
  if (m_strFolder) {
    ErrorOr<std::string> bytes = ReadWholeFile(Utf8Path(*m_strFolder + "/" + std::string(name)));
    // A missing file fails just as a missing resource does, with GenerationFailed; other read
    // errors become InputRefused with the system's reason.
    if (!bytes && bytes.Error().systemError == std::errc::no_such_file_or_directory) return NotFound(name, Describe());
    if (!bytes) {
      return Failure(ExitStatus::InputRefused, "template " + std::string(name) + " in " + Describe() +
                                                   " cannot be read: " + bytes.Error().SystemReason());
    }
    // The same line ends as the module's resources, which the resource compiler gives CR LF.
    std::vector<unsigned char> text(bytes.Value().begin(), bytes.Value().end());
    std::string error;
    if (!ToTemplateText(text, error)) {
      return Failure(ExitStatus::GenerationFailed, "template " + std::string(name) + " in " + Describe() + ": " + error);
    }
    return std::string(text.begin(), text.end());
  }
  const std::optional<std::string_view> resource = AfxFindResourceBytes("TEMPLATE", name);
  if (!resource) return NotFound(name, Describe());
  return std::string(*resource);
}
