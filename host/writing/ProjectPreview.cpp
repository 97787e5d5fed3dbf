// Expanding the project for the preview.
#include "host/writing/ProjectPreview.h"

namespace {

// No template inserts more keys than these.
constexpr int kMostPendingKeys = 64;

// What the preview shows for a key that a later step writes.
std::string PendingValue(std::string_view key) { return "[" + std::string(key) + ": set by a later step]"; }

}  // namespace

PreviewFiles ProjectPreview(const TemplateSource& templates, TemplateDictionary dictionary,
                            const ProjectGenerator::ValueOrigin& origin) {
  for (int pending = 0;; ++pending) {
    ErrorOr<GeneratedProject> project = ProjectGenerator(templates, dictionary, origin).Generate();
    if (project) {
      std::vector<PreviewFile> files;
      for (GeneratedFile& file : project.Value().files) files.push_back({file.path, std::move(file.bytes)});
      return files;
    }
    // A key not written yet gets its place holder, and the expansion goes on past it.
    const Failure& failure = project.Error();
    const bool missingKey = failure.status == ExitStatus::GenerationFailed && !failure.key.empty() &&
                            !dictionary.contains(failure.key);
    if (!missingKey || pending == kMostPendingKeys) return failure;
    dictionary.emplace(failure.key, PendingValue(failure.key));
  }
}
