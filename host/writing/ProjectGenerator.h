// Expands the file list and every template it names against a dictionary, in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/writing/GeneratedProject.h"
#include "host/writing/TemplateSource.h"
#include "host/template/TemplateDictionary.h"

class ProjectGenerator {
 public:
  static constexpr const char* kFileList = "NEWPROJ.INF";
  static constexpr const char* kConfirmation = "CONFIRM.INF";

  // Names where a value of the dictionary came from ("the answer title (control 1073)"), for
  // messages; empty when it cannot tell.
  using ValueOrigin = std::function<std::string(std::string_view value)>;

  ProjectGenerator(const TemplateSource& source, const TemplateDictionary& dictionary, ValueOrigin origin = {})
      : m_source(source), m_dictionary(dictionary), m_origin(std::move(origin)) {}

  // The expanded confirmation text. Throws HostError (generation failed).
  std::string Confirmation() const;
  // Every file of the project. Throws HostError (generation failed) for a template fault, a
  // missing template, a malformed list, or a resource of the host (the host has none), and
  // HostError (input refused) for a value that makes a Java string literal too long.
  GeneratedProject Generate() const;

 private:
  std::string Expand(const std::string& name, const std::string& destination,
                     std::vector<std::uint32_t>* lineOrigins = nullptr) const;

  const TemplateSource& m_source;
  const TemplateDictionary& m_dictionary;
  ValueOrigin m_origin;
};
