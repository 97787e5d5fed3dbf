// Sending what a run has to say to the text, the JSON object and the messages.
#include "host/app/RunReport.h"

#include <algorithm>

#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"

// Passes each thing a run says to the messages, the text or the JSON object. The mode is settled
// once, here, and switches the text and JSON parts on or off, so callers need not test it. Both
// parts refer to m_out and m_messages, which must therefore stay declared before them.
RunReport::RunReport(const CommandOptions& options, std::ostream& out, std::ostream& err)
    : m_mode(ModeOf(options)),
      m_messages(err, options.quiet),
      m_out(out),
      m_text(m_mode == OutputMode::Text, m_out, m_messages),
      m_json(m_mode == OutputMode::Json, m_out, m_messages) {
  // A signal that ends the run before the move still leaves its object.
  if (m_mode == OutputMode::Json) CancelSignals::SetCancelReport([this](const std::string& message) { return m_json.CancelledObject(message); });
}

// --json wins when -q is given too; -q then still reaches the messages through the constructor.
OutputMode RunReport::ModeOf(const CommandOptions& options) {
  if (options.json) return OutputMode::Json;
  return options.quiet ? OutputMode::Quiet : OutputMode::Text;
}

std::vector<ReportedFile> RunReport::WrittenFiles(const std::vector<std::string>& files,
                                                  const std::vector<std::string>& existing) {
  std::vector<ReportedFile> reported;
  for (const std::string& file : files) {
    // Paths match as exact text, so both lists must be written in the same form.
    const bool existed = std::find(existing.begin(), existing.end(), file) != existing.end();
    reported.push_back({file, existed ? "replaced" : "created"});
  }
  return reported;
}

void RunReport::SetProject(std::string destination, std::vector<ReportedFile> files) {
  m_json.SetDestination(std::move(destination));
  m_json.SetFiles(std::move(files));
}

void RunReport::BeforeMove(const std::string& text) {
  m_text.Output(text);
  m_json.Begin();
}

void RunReport::PrintFailure(const Failure& failure) {
  m_messages.Error(failure);
  m_json.End(failure.status, failure);
}

ExitStatus RunReport::Reporting(const std::function<ExitStatus()>& work) {
  try {
    return work();
  } catch (const HostError& error) {
    // Other exceptions pass through, and a status that the work returns is handed on without
    // printing anything.
    PrintFailure(error.GetFailure());
    return error.Status();
  }
}
