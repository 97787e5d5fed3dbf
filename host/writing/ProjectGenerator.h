// Expands the file list and every template it names against a dictionary, in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/template/TemplateDictionary.h"
#include "host/writing/GeneratedProject.h"
#include "host/writing/TemplateSource.h"

class ProjectGenerator {
 public:
  static constexpr const char* kFileList = "NEWPROJ.INF";
  static constexpr const char* kConfirmation = "CONFIRM.INF";

  // The field a value of the dictionary came from, as the person knows it ("the dialog's
  // title, step 3") and its answer key ("title"); an empty name where it cannot tell.
  struct ValueField {
    std::string name;
    std::string key;
  };
  using ValueOrigin = std::function<ValueField(std::string_view value)>;

  ProjectGenerator(const TemplateSource& source, const TemplateDictionary& dictionary, ValueOrigin origin = {})
      : m_source(source), m_dictionary(dictionary), m_origin(std::move(origin)) {}

  // The expanded confirmation text, or why it cannot be made (generation failed).
  ErrorOr<std::string> Confirmation() const;
  // Every file of the project. Fails (generation failed) for a template fault, a missing
  // template, a malformed list, or a resource of the host (the host has none), and (input
  // refused) for a value that makes a Java string literal too long: TooLong's failure.
  ErrorOr<GeneratedProject> Generate() const;

  // The refusal of a value too long for javac, a failure of the template `expansion`, for a
  // person: the field it came from (by `field`), its answer key, and what it makes; where it
  // stands in the templates goes to the debugger output (--trace).
  static Failure TooLong(const Failure& expansion, const ValueField& field);

 private:
  ErrorOr<std::string> Expand(const std::string& name, const std::string& destination,
                              std::vector<std::uint32_t>* lineOrigins = nullptr) const;

  const TemplateSource& m_source;
  const TemplateDictionary& m_dictionary;
  ValueOrigin m_origin;
};
