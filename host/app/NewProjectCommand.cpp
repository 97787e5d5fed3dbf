// The whole of one "tidewell new" run.
#include "host/app/NewProjectCommand.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "host/answers/RecordedAnswers.h"
#include "host/app/ConfirmationWarnings.h"
#include "host/app/DictionaryPrinter.h"
#include "host/app/ProjectName.h"
#include "host/app/ProjectSummary.h"
#include "host/app/ShownPath.h"
#include "host/app/StandardOutput.h"
#include "host/app/WizardSession.h"
#include "host/frame/HostError.h"
#include "host/frame/ModuleLocation.h"
#include "host/writing/CancelSignals.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/PendingFile.h"
#include "host/writing/ProjectRecord.h"
#include "host/writing/ProjectWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kShownJavacLines = 20;

// A name typed by the user, with control characters and bytes beyond ASCII written as \xNN so
// that echoing it cannot drive the terminal.
std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      out += c;
      continue;
    }
    out += c == '\\' ? std::string("\\\\") : std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
  }
  return out;
}

// The first lines of javac's output.
std::string FirstLines(const std::string& text, std::size_t count) {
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

ExitStatus NewProjectCommand::Run() {
  const NewProjectOptions& o = m_options;
  if (auto problem = ProjectNameProblem(o.name)) {
    throw HostError(ExitStatus::InputRefused, "cannot use \"" + Escaped(o.name) + "\" as the project name: " + *problem);
  }

  const WizardSession::Input input = WizardSession::Input::Read(o.answersPath, o.answerArguments, o.scriptPath);
  input.answers.CheckFitsMail();

  ProjectWriter writer(o.outputFolder.empty() ? fs::path(o.name) : fs::path(o.outputFolder), o.force);
  for (const std::string& warning : writer.CheckDestination()) m_err << "tidewell: warning: " << warning << '\n';

  WizardSession session(o.modulePath, o.name);
  if (!session.Run(input, input.answers, m_err)) return ExitStatus::Cancelled;
  const TemplateDictionary& dictionary = session.Dictionary();
  const GeneratedProject& project = session.Project();
  // From here on a signal is only noted: the writer undoes its moves, and no temporary file is
  // left behind.
  const CancelSignals::Deferral deferral;
  std::optional<PendingFile> savedAnswers;
  if (!o.saveAnswersPath.empty()) {
    savedAnswers.emplace(o.saveAnswersPath, "# Answers of tidewell new " + o.name +
                                                "; give them back with --answers.\n" + session.AnswerLines());
  }

  GeneratedProject written = project;
  if (!o.noRecord) {
    ProjectRecord::Add(written, project,
                       RecordedAnswers::Text(LoadedModuleVersion().value_or("?"), o.name, session.AnswerLines()),
                       writer.Destination());
  }
  std::vector<fs::path> files;
  for (const GeneratedFile& file : project.files) files.push_back(writer.Destination() / file.path);
  const std::string listing = [&] {
    if (o.printDictionary) return PrintDictionary(dictionary);
    std::string text = session.Confirmation() + "\n";
    for (const fs::path& file : files) text += ShownPath(file).string() + "\n";
    return text;
  }();
  if (o.dryRun) {
    DeliverStandardOutput(m_out, listing);
    CancelSignals::CancelIfArrived();
  } else {
    writer.Write(written, [&] { DeliverStandardOutput(m_out, listing); },
                 [&](const std::string& note) { m_err << "tidewell: " << note << '\n' << std::flush; });
  }
  if (savedAnswers) savedAnswers->Commit();

  std::optional<JavaVerifier::Result> verified;
  if (o.verify) verified = o.dryRun ? JavaVerifier::Verify(project) : JavaVerifier::Verify(files);
  const bool rejected = verified && verified->javacFound && verified->problem.empty() && !verified->compiles;
  if (o.dryRun) {
    m_err << "tidewell: dry run; nothing was written\n";
  } else if (!rejected) {
    m_err << ProjectSummary(o.name, ShownPath(writer.Destination()), project);
    if (!o.noRecord) {
      m_err << "Its record of the answers and the files as generated is in "
            << ShownPath(writer.Destination() / ProjectRecord::kFolder).string()
            << "; tidewell update changes the answers later and keeps your edits.\n";
    }
  }
  if (!verified) return ExitStatus::Done;
  if (const int signal = CancelSignals::Arrived()) {
    m_err << "tidewell: --verify: stopped by " << CancelSignals::NameOf(signal)
          << "; the project was written but not checked\n";
    return ExitStatus::Cancelled;
  }
  if (!verified->problem.empty()) {
    m_err << "tidewell: --verify: could not check the project: " << verified->problem << '\n';
  } else if (!verified->javacFound) {
    m_err << "tidewell: --verify: javac was not found on the PATH; install a JDK (openjdk-17-jdk-headless) to verify\n";
  } else if (verified->compiles) {
    m_err << "tidewell: --verify: the project compiles with javac\n";
  } else {
    const std::string where = o.dryRun ? "generated" : "written to " + ShownPath(writer.Destination()).string();
    m_err << "tidewell: --verify: the project was " << where << ", but javac rejects it:\n"
          << FirstLines(verified->output, kShownJavacLines);
    if (const std::optional<std::string> cause = JavacFailureCause(verified->output)) {
      m_err << "tidewell: --verify: " << *cause << '\n';
    }
    return ExitStatus::VerifyFailed;
  }
  return ExitStatus::Done;
}
