// Expanding the project for the preview.
#include "host/web/ProjectPreview.h"

#include "host/frame/HostError.h"
#include "host/writing/ProjectGenerator.h"
#include "wizard/DictionaryKeys.h"

namespace {

struct PendingKey {
  std::string_view key;
  int step;  // the step that writes it
};

// Keys the templates insert outside a test of their own presence.
std::vector<PendingKey> InsertedKeys() {
  std::vector<PendingKey> keys;
  for (const TextKey& text : kProgramTexts) keys.push_back({text.key, 1});
  keys.push_back({Keys::ClassName, 1});
  keys.push_back({Keys::Title, 3});
  return keys;
}

}  // namespace

WebConfirmation PageConfirmation(const TemplateSource& templates, const TemplateDictionary& dictionary) {
  WebConfirmation confirmation;
  try {
    confirmation.text = ProjectGenerator(templates, dictionary).Confirmation();
  } catch (const HostError& error) {
    confirmation.text = error.what();
  }
  std::erase(confirmation.text, '\r');
  return confirmation;
}

std::string PendingValue(std::string_view key) {
  static const std::vector<PendingKey> kKeys = InsertedKeys();
  for (const PendingKey& pending : kKeys) {
    if (pending.key == key) return "[" + std::string(key) + ": after step " + std::to_string(pending.step) + "]";
  }
  return {};
}

WebPreview ProjectPreview(const TemplateSource& templates, TemplateDictionary dictionary) {
  for (const PendingKey& pending : InsertedKeys()) {
    if (!dictionary.contains(pending.key)) dictionary.emplace(pending.key, PendingValue(pending.key));
  }
  WebPreview preview;
  try {
    GeneratedProject project = ProjectGenerator(templates, dictionary).Generate();
    for (GeneratedFile& file : project.files) preview.files.push_back({file.path, std::move(file.bytes)});
  } catch (const HostError& error) {
    preview.problem = error.what();
  }
  return preview;
}
