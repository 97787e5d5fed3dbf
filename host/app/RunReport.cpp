// Printing what a run has to say, as text or as JSON.
#include "host/app/RunReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "host/app/StandardOutput.h"

OutputMode RunReport::ModeOf(const CommandOptions& options) {
  if (options.json) return OutputMode::Json;
  return options.quiet ? OutputMode::Quiet : OutputMode::Text;
}

std::string RunReport::Listing(const std::string& confirmation, const std::vector<std::string>& files) {
  std::string text = confirmation + "\n";
  for (const std::string& file : files) text += file + "\n";
  return text;
}

void RunReport::Warn(const std::string& text) {
  m_warnings.push_back(text);
  m_err << "tidewell: warning: " << text << '\n';
}

void RunReport::Note(const std::string& text) {
  if (m_mode != OutputMode::Quiet) m_err << "tidewell: " << text << '\n';
}

void RunReport::NoteLines(const std::string& lines) {
  if (m_mode != OutputMode::Quiet) m_err << lines;
}

void RunReport::SetProject(std::string destination, std::vector<std::string> files, std::vector<std::string> replaced) {
  m_strDestination = std::move(destination);
  m_files = std::move(files);
  m_replaced = std::move(replaced);
}

void RunReport::SetUpdate(std::string diff, std::vector<std::string> conflicts) {
  m_bUpdate = true;
  m_strDiff = std::move(diff);
  m_conflicts = std::move(conflicts);
}

std::vector<std::string> RunReport::Created() const {
  std::vector<std::string> created;
  for (const std::string& file : m_files) {
    if (std::find(m_replaced.begin(), m_replaced.end(), file) == m_replaced.end()) created.push_back(file);
  }
  return created;
}

std::string RunReport::Json(ExitStatus status, const std::optional<std::string>& error) const {
  nlohmann::ordered_json object;
  object["status"] = static_cast<int>(status);
  object["destination"] = m_strDestination.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(m_strDestination);
  object["files"] = m_files;
  object["replaced"] = m_replaced;
  object["record"] = m_strRecord.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(m_strRecord);
  object["dictionary"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : m_dictionary) object["dictionary"][key] = value;
  object["warnings"] = m_warnings;
  if (m_bUpdate) {
    object["diff"] = m_strDiff;
    object["conflicts"] = m_conflicts;
  }
  object["error"] = error ? nlohmann::ordered_json(*error) : nlohmann::ordered_json();
  // Values are checked UTF-8; a byte that is not still must not make the report fail.
  return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void RunReport::PrintText(const std::string& text) {
  if (m_mode == OutputMode::Text) DeliverStandardOutput(m_out, text);
}

void RunReport::PrintJson(ExitStatus status) {
  if (m_mode == OutputMode::Json) DeliverStandardOutput(m_out, Json(status, std::nullopt));
}

void RunReport::PrintFailure(ExitStatus status, const std::string& message, bool located) {
  m_err << (located ? "" : "tidewell: ") << message << '\n';
  if (m_mode != OutputMode::Json) return;
  m_out << Json(status, message);
  m_out.flush();
}
