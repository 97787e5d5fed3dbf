// Writing the JSON object of a run in its two pieces.
#include "host/app/JsonReport.h"

#include <nlohmann/json.hpp>

#include "host/base/CancelSignals.h"

namespace {

using Json = nlohmann::ordered_json;

Json TextOrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

// Values are checked UTF-8; a byte that is not still must not make the report fail.
std::string Dumped(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

// `  "key": VALUE`, a member of the object as its pieces write it, indented one level.
std::string Member(const char* key, const Json& value) {
  std::string member = "  " + Dumped(key) + ": ";
  for (const char c : Dumped(value)) {
    member += c;
    if (c == '\n') member += "  ";
  }
  return member;
}

Json ErrorObject(const Failure& failure) {
  Json error;
  error["status"] = static_cast<int>(failure.status);
  error["message"] = failure.message;
  error["file"] = TextOrNull(failure.file);
  error["line"] = failure.line > 0 ? Json(failure.line) : Json();
  error["key"] = TextOrNull(failure.key);
  return error;
}

// A run that ends so wrote nothing, nor would have.
bool WroteNothing(ExitStatus status) {
  return status == ExitStatus::Cancelled || status == ExitStatus::UsageError || status == ExitStatus::InputRefused ||
         status == ExitStatus::GenerationFailed;
}

}  // namespace

void JsonReport::SetUpdate(std::string diff) {
  m_bUpdate = true;
  m_strDiff = std::move(diff);
}

std::string JsonReport::Beginning() const {
  Json dictionary = Json::object();
  for (const auto& [key, value] : m_dictionary) dictionary[key] = value;
  return "{\n" + Member("schema", kSchema) + ",\n" + Member("dry_run", m_bDryRun) + ",\n" +
         Member("destination", TextOrNull(m_strDestination)) + ",\n" + Member("record", TextOrNull(m_strRecord)) +
         ",\n" + Member("dictionary", dictionary) + ",\n";
}

std::string JsonReport::Rest(ExitStatus status, const std::optional<Failure>& error) const {
  // The files and the diff of a run that moved them, or that would have, as a dry run that did
  // not fail.
  const bool changes = m_bMoved || (m_bDryRun && !WroteNothing(status));
  Json files = Json::array();
  if (changes) {
    for (const ReportedFile& file : m_files) files.push_back(Json{{"path", file.path}, {"outcome", file.outcome}});
  }
  std::string rest = Member("files", files) + ",\n";
  if (m_bUpdate) rest += Member("diff", changes ? m_strDiff : std::string()) + ",\n";
  rest += Member("warnings", m_messages.Warnings()) + ",\n" + Member("notes", m_messages.Notes()) + ",\n" +
          Member("error", error ? ErrorObject(*error) : Json()) + ",\n" + Member("status", static_cast<int>(status)) +
          "\n}\n";
  return rest;
}

std::string JsonReport::CancelledObject(const std::string& message) const {
  const Failure cancelled(ExitStatus::Cancelled, message);
  return Beginning() + Rest(ExitStatus::Cancelled, cancelled);
}

void JsonReport::Begin() {
  if (!m_bShown) return;
  m_out.Deliver(Beginning());
  m_bBegun = true;
}

void JsonReport::End(ExitStatus status, const std::optional<Failure>& error) {
  if (!m_bShown) return;
  if (!m_bBegun) {
    const std::string object = Beginning() + Rest(status, error);
    // A failed run ends in its failure whether or not its report gets out.
    if (error) {
      static_cast<void>(m_out.Write(object));
    } else {
      m_out.Deliver(object);
    }
    return;
  }
  if (const std::optional<std::string> cut = m_out.Write(Rest(status, error))) {
    m_messages.Error(Failure(status, "the report on standard output was cut: " + *cut));
  }
}
