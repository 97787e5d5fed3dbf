// Reporting what javac said about a project that --verify checked.
#include "host/app/VerifyReport.h"

#include "host/app/ConfirmationWarnings.h"
#include "host/base/CancelSignals.h"
#include "host/base/Messages.h"
#include "host/base/SystemWords.h"

namespace {

// Turns the outcome of a javac check into the end of a run. ReportVerified tests for a signal
// first, then for a check that failed, then for a missing javac, and only then reads the verdict;
// the order matters because `compiles` tells something only once the earlier cases are ruled out.
// Of these endings only a rejection also reaches the session's page.
constexpr std::size_t kShownJavacLines = 20;

// The first lines of javac's output.
std::string FirstLines(const std::string& text, std::size_t count) {
  // `end` stays just past a line end or at the end of the text, so a cut never splits a line. With
  // count 2, "a\nb\nc\n" gives end 2, then 4; as 4 is less than 6, the result is "a\nb\n...\n".
  std::size_t end = 0;
  for (std::size_t lines = 0; lines < count && end < text.size(); ++lines) {
    const std::size_t newline = text.find('\n', end);
    end = newline == std::string::npos ? text.size() : newline + 1;
  }
  std::string first = text.substr(0, end);
  if (end < text.size()) first += "...\n";
  return first;
}

}  // namespace

bool JavacRejects(const JavaVerifier::Result& verified) {
  return verified.javacFound && verified.problem.empty() && !verified.compiles;
}

ExitStatus ReportVerified(const JavaVerifier::Result& verified, const std::string& where, RunReport& report,
                          WizardSession& session) {
  if (const int signal = CancelSignals::Arrived()) {
    report.PrintFailure(ExitStatus::Cancelled, std::string("--verify: stopped by ") + CancelSignals::NameOf(signal) +
                                                   "; the project was written but not checked");
    return ExitStatus::Cancelled;
  }
  if (!verified.problem.empty()) {
    report.Warn("--verify: could not check the project: " + verified.problem);
  } else if (!verified.javacFound) {
    report.Warn("--verify: javac was not found on the PATH; " + std::string(JdkAdvice()) + " to verify");
  } else if (verified.compiles) {
    report.Note("--verify: the project compiles with javac");
  } else {
    std::string message = "--verify: the project was " + where + ", but javac rejects it:\n" +
                          FirstLines(verified.output, kShownJavacLines);
    if (const std::optional<std::string> cause = JavacFailureCause(verified.output)) {
      message += Messages::MessageLine("--verify: " + *cause);
    }
    message.pop_back();
    report.PrintFailure(ExitStatus::VerifyFailed, message);
    session.Conclude("The project was " + where + ", but javac rejects it; the terminal shows its errors.");
    return ExitStatus::VerifyFailed;
  }
  return ExitStatus::Done;
}
