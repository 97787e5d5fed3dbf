// Writing the program's messages in their forms.
#include "host/base/Messages.h"

#include <ostream>

namespace {

constexpr std::string_view kWarning = "warning: ";
constexpr std::string_view kNote = "note: ";

// `kind` brings its own colon and space, so an empty one leaves the plain error form: kWarning
// with "disk full" gives "tidewell: warning: disk full" and a newline.
std::string Prefixed(std::string_view kind, std::string_view text) {
  std::string line(Messages::kProgram);
  line += ": ";
  line += kind;
  line += text;
  line += '\n';
  return line;
}

}  // namespace

std::string Messages::MessageLine(std::string_view text) { return Prefixed("", text); }

std::string Messages::WarningLine(std::string_view text) { return Prefixed(kWarning, text); }

std::string Messages::NoteLine(std::string_view text) { return Prefixed(kNote, text); }

std::string Messages::StepRefusalLine(int step, std::string_view text) {
  return "step " + std::to_string(step) + ": " + std::string(text) + "\n";
}

// A located message such as "a.txt:12: bad key" gains only the newline.
std::string Messages::FailureLine(const Failure& failure) {
  return failure.located ? failure.message + "\n" : MessageLine(failure.message);
}

void Messages::Error(const Failure& failure) { m_err << FailureLine(failure) << std::flush; }

// Quiet has no say here: a warning is both kept and written.
void Messages::Warn(const std::string& text) {
  m_warnings.push_back(text);
  m_err << WarningLine(text) << std::flush;
}

// Kept before the quiet check, so Notes() has it either way.
void Messages::Note(const std::string& text) {
  m_notes.push_back(text);
  if (!m_bQuiet) m_err << NoteLine(text) << std::flush;
}

void Messages::Say(const Message& message) {
  if (message.kind == Message::Kind::Warning) {
    Warn(message.text);
  } else {
    Note(message.text);
  }
}

// Written as given: no prefix or newline is added, and nothing is kept.
void Messages::Summary(std::string_view text) {
  if (!m_bQuiet) m_err << text << std::flush;
}
