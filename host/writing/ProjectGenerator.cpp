// Expanding the project's templates in memory.
#include "host/writing/ProjectGenerator.h"

#include "host/template/ExpandTemplate.h"
#include "host/template/FileList.h"
#include "platform/win32/Win32.h"

// Turns the templates into a project held in memory. Generate expands the file list, parses it
// into entries, then loads or expands the source each file entry names. It and Confirmation both
// go through Expand, which passes a too-long failure to TooLong so that the refusal names the
// field the value came from. The first failure is returned at once and the partly built project is
// dropped.
Failure ProjectGenerator::TooLong(const Failure& expansion, const ValueField& field) {
  OutputDebugStringA((expansion.message + "\n").c_str());
  const std::string name = field.name.empty() ? "a value" : field.name;
  const std::string answer = field.key.empty() ? std::string() : " (answer " + field.key + ")";
  Failure refusal(ExitStatus::InputRefused,
                  name + answer + " is too long for the project: it" + std::string(TooLongReason(expansion)));
  refusal.key = field.key;
  return refusal;
}

ErrorOr<std::string> ProjectGenerator::Expand(const std::string& name, const std::string& destination,
                                              std::vector<std::uint32_t>* lineOrigins) const {
  const std::string text = TRY(m_source.Load(name));
  ErrorOr<std::string> expanded = ExpandTemplate(name, text, m_dictionary, destination, lineOrigins);
  // An empty reason means some other failure, which is returned as it came.
  if (expanded || TooLongReason(expanded.Error()).empty()) return expanded;
  const auto value = m_dictionary.find(expanded.Error().key);
  // The origin is asked about the value, not its key. Without an origin, or with a key the
  // dictionary lacks, the empty field makes the refusal say "a value".
  return TooLong(expanded.Error(), m_origin && value != m_dictionary.end() ? m_origin(value->second) : ValueField{});
}

ErrorOr<std::string> ProjectGenerator::Confirmation() const { return Expand(kConfirmation, ""); }

ErrorOr<GeneratedProject> ProjectGenerator::Generate() const {
  std::vector<std::uint32_t> lineOrigins;
  const std::string list = TRY(Expand(kFileList, "", &lineOrigins));
  const std::vector<FileListEntry> entries = TRY(ReadFileList(kFileList, list, &lineOrigins));
  GeneratedProject project;
  for (const FileListEntry& entry : entries) {
    const auto fail = [&](const std::string& message) {
      return Failure(ExitStatus::GenerationFailed, std::string(kFileList) + ":" + std::to_string(entry.line) + ": " + message);
    };
    if (entry.hostResource) return fail(entry.source + " is marked as a resource of the host ('*'), and this host has none");
    if (entry.newDirectory) {
      project.directories.push_back(entry.destination);
      continue;
    }
    // Compared as text with the files accepted so far, so the line reported is that of the second
    // listing.
    for (const GeneratedFile& earlier : project.files) {
      if (earlier.path == entry.destination) return fail(entry.destination + " is listed twice");
    }
    GeneratedFile file;
    file.path = entry.destination;
    file.addToProject = entry.addToProject;
    // A binary source keeps its bytes as loaded, with no keys expanded in it.
    file.bytes = entry.binary ? TRY(m_source.Load(entry.source)) : TRY(Expand(entry.source, entry.destination));
    project.files.push_back(std::move(file));
  }
  return project;
}
