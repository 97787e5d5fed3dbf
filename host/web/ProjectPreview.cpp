// Expanding the project for the preview.
#include "host/web/ProjectPreview.h"

#include "host/base/HostError.h"
#include "host/writing/ProjectGenerator.h"
#include "resources/DictionaryKeys.h"

namespace {

constexpr int kStepOfPendingKeys = 1;

// Keys the templates insert outside a test of their own presence and that no default fills
// before step 1 writes them.
std::vector<std::string_view> PendingKeys() {
  std::vector<std::string_view> keys;
  for (const TextKey& text : kProgramTexts) keys.push_back(text.key);
  keys.push_back(Keys::ClassName);
  return keys;
}

// What the preview shows for a key that a later step writes: "[KEY: after step N]".
std::string PendingValue(std::string_view key) {
  return "[" + std::string(key) + ": after step " + std::to_string(kStepOfPendingKeys) + "]";
}

}  // namespace

WebPreview ProjectPreview(const TemplateSource& templates, TemplateDictionary dictionary) {
  static const std::vector<std::string_view> kPending = PendingKeys();
  for (std::string_view key : kPending) {
    if (!dictionary.contains(key)) dictionary.emplace(key, PendingValue(key));
  }
  std::vector<WebPreviewFile> files;
  try {
    GeneratedProject project = ProjectGenerator(templates, dictionary).Generate();
    for (GeneratedFile& file : project.files) files.push_back({file.path, std::move(file.bytes)});
  } catch (const HostError& error) {
    return error.GetFailure();
  }
  return files;
}
