// Printing what a run has to say, as text or as JSON.
#include "host/app/RunReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "host/app/StandardOutput.h"
#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/ShownPath.h"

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

}  // namespace

RunReport::RunReport(const CommandOptions& options, std::ostream& out, std::ostream& err)
    : m_mode(ModeOf(options)), m_out(out), m_messages(err, options.quiet) {
  // A signal that ends the run before the move still leaves its object.
  if (m_mode == OutputMode::Json) {
    const Failure cancelled(ExitStatus::Cancelled, CancelSignals::CancelledMessage());
    CancelSignals::SetCancelReport(JsonBeginning() + JsonRest(ExitStatus::Cancelled, cancelled));
  }
}

OutputMode RunReport::ModeOf(const CommandOptions& options) {
  if (options.json) return OutputMode::Json;
  return options.quiet ? OutputMode::Quiet : OutputMode::Text;
}

std::string RunReport::Listing(const std::string& confirmation, const std::vector<std::string>& files) {
  std::string text = confirmation + "\n";
  for (const std::string& file : files) text += EscapedPath(file) + "\n";
  return text;
}

void RunReport::SetProject(std::string destination, std::vector<std::string> files, std::vector<std::string> replaced) {
  m_strDestination = std::move(destination);
  m_files.clear();
  for (std::string& file : files) {
    const bool existed = std::find(replaced.begin(), replaced.end(), file) != replaced.end();
    m_files.push_back({std::move(file), existed ? "replaced" : "created"});
  }
}

void RunReport::SetUpdate(std::string diff) {
  m_bUpdate = true;
  m_strDiff = std::move(diff);
}

std::vector<std::string> RunReport::Created() const {
  std::vector<std::string> created;
  for (const ReportedFile& file : m_files) {
    if (file.outcome == "created") created.push_back(file.path);
  }
  return created;
}

std::string RunReport::JsonBeginning() const {
  Json dictionary = Json::object();
  for (const auto& [key, value] : m_dictionary) dictionary[key] = value;
  return "{\n" + Member("schema", kSchema) + ",\n" + Member("dry_run", m_bDryRun) + ",\n" +
         Member("destination", TextOrNull(m_strDestination)) + ",\n" + Member("record", TextOrNull(m_strRecord)) +
         ",\n" + Member("dictionary", dictionary) + ",\n";
}

std::string RunReport::JsonRest(ExitStatus status, const std::optional<Failure>& error) const {
  // The files of a run that moved them, or that would have, as a dry run that did not fail.
  const bool failed = status == ExitStatus::Cancelled || status == ExitStatus::UsageError ||
                      status == ExitStatus::InputRefused || status == ExitStatus::GenerationFailed;
  Json files = Json::array();
  if (m_bMoved || (m_bDryRun && !failed)) {
    for (const ReportedFile& file : m_files) files.push_back(Json{{"path", file.path}, {"outcome", file.outcome}});
  }
  std::string rest = Member("files", files) + ",\n";
  if (m_bUpdate) rest += Member("diff", m_strDiff) + ",\n";
  rest += Member("warnings", m_messages.Warnings()) + ",\n" + Member("notes", m_messages.Notes()) + ",\n" +
          Member("error", error ? ErrorObject(*error) : Json()) + ",\n" + Member("status", static_cast<int>(status)) +
          "\n}\n";
  return rest;
}

void RunReport::BeforeMove(const std::string& text) {
  if (m_mode == OutputMode::Text) DeliverStandardOutput(m_out, text);
  if (m_mode != OutputMode::Json) return;
  DeliverStandardOutput(m_out, JsonBeginning());
  m_bBegun = true;
}

void RunReport::WriteProject(ProjectWriter& writer, const GeneratedProject& project, const std::string& listing) {
  writer.Write(project, [&] { BeforeMove(listing); }, [this](const std::string& note) { Note(note); });
  Moved();
}

void RunReport::PrintSummary(const std::string& summary) {
  if (m_mode == OutputMode::Text) m_messages.Summary(summary);
}

void RunReport::PrintText(const std::string& text) {
  if (m_mode == OutputMode::Text) DeliverStandardOutput(m_out, text);
}

void RunReport::PrintJsonRest(ExitStatus status, const std::optional<Failure>& error) {
  if (m_mode != OutputMode::Json) return;
  if (!m_bBegun) {
    DeliverStandardOutput(m_out, JsonBeginning() + JsonRest(status, error));
    return;
  }
  if (const std::optional<std::string> cut = WriteStandardOutput(m_out, JsonRest(status, error))) {
    m_messages.Error(Failure(status, "the report on standard output was cut: " + *cut));
  }
}

void RunReport::PrintJson(ExitStatus status) { PrintJsonRest(status, std::nullopt); }

void RunReport::PrintFailure(const Failure& failure) {
  m_messages.Error(failure);
  if (m_mode != OutputMode::Json) return;
  if (!m_bBegun) {
    // The run ends in this failure whether or not its report gets out.
    static_cast<void>(WriteStandardOutput(m_out, JsonBeginning() + JsonRest(failure.status, failure)));
    return;
  }
  PrintJsonRest(failure.status, failure);
}

ExitStatus RunReport::Reporting(const std::function<ExitStatus()>& work) {
  try {
    return work();
  } catch (const HostError& error) {
    PrintFailure(error.GetFailure());
    return error.Status();
  }
}
