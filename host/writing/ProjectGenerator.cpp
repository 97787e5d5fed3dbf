// Expanding the project's templates in memory.
#include "host/writing/ProjectGenerator.h"

#include "host/base/HostError.h"
#include "host/template/ExpandTemplate.h"
#include "host/template/FileList.h"

// A failure that carries a dictionary key gets the origin of that key's value added to its
// message, so the user learns which answer to change.
std::string ProjectGenerator::Expand(const std::string& name, const std::string& destination,
                                     std::vector<std::uint32_t>* lineOrigins) const {
  ErrorOr<std::string> expanded = ExpandTemplate(name, m_source.Load(name), m_dictionary, destination, lineOrigins);
  if (!expanded && !expanded.Error().key.empty()) {
    Failure tooLong = expanded.Error();
    const auto value = m_dictionary.find(tooLong.key);
    // Without m_origin, or when the key is not in the dictionary, the origin stays empty and the
    // message goes out without the addition.
    const std::string origin = m_origin && value != m_dictionary.end() ? m_origin(value->second) : std::string();
    if (!origin.empty()) tooLong.message += "; it comes from " + origin;
    ThrowFailure(std::move(tooLong));
  }
  // Reached on success or with a failure that has no key; the latter is thrown here as it stands.
  return std::move(expanded).ValueOrThrow();
}

std::string ProjectGenerator::Confirmation() const { return Expand(kConfirmation, ""); }

GeneratedProject ProjectGenerator::Generate() const {
  // Filled while the list is expanded and then read together with that text, so both must come
  // from the same Expand call.
  std::vector<std::uint32_t> lineOrigins;
  const std::string list = Expand(kFileList, "", &lineOrigins);
  ErrorOr<std::vector<FileListEntry>> entries = ReadFileList(kFileList, list, &lineOrigins);
  if (!entries) ThrowFailure(entries.Error());
  GeneratedProject project;
  for (const FileListEntry& entry : entries.Value()) {
    const auto fail = [&](const std::string& message) {
      throw HostError(ExitStatus::GenerationFailed,
                      std::string(kFileList) + ":" + std::to_string(entry.line) + ": " + message);
    };
    if (entry.hostResource) fail(entry.source + " is marked as a resource of the host ('*'), and this host has none");
    if (entry.newDirectory) {
      project.directories.push_back(entry.destination);
      continue;
    }
    // Paths are compared exactly and only with earlier files, before the entry's template is
    // loaded.
    for (const GeneratedFile& earlier : project.files) {
      if (earlier.path == entry.destination) fail(entry.destination + " is listed twice");
    }
    GeneratedFile file;
    file.path = entry.destination;
    file.addToProject = entry.addToProject;
    // Expansion could alter a binary file, so its bytes are taken as loaded.
    file.bytes = entry.binary ? m_source.Load(entry.source) : Expand(entry.source, entry.destination);
    project.files.push_back(std::move(file));
  }
  return project;
}
