// The whole of one "tidewell new" run.
#include "host/app/NewProjectCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "host/answers/AnswerRecorder.h"
#include "host/answers/AnswerRunner.h"
#include "host/answers/Answers.h"
#include "host/answers/InputFile.h"
#include "host/app/DictionaryPrinter.h"
#include "host/frame/HostError.h"
#include "host/writing/CancelSignals.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/PendingFile.h"
#include "host/frame/ModuleLocation.h"
#include "host/writing/ProjectGenerator.h"
#include "host/app/ProjectName.h"
#include "host/app/ConfirmationWarnings.h"
#include "host/app/ProjectSummary.h"
#include "host/writing/ProjectWriter.h"
#include "host/answers/Script.h"
#include "host/answers/ScriptRunner.h"
#include "host/answers/StepMessagePrinter.h"
#include "host/frame/LoadedModule.h"
#include "host/frame/WizardFrame.h"
#include "host/terminal/NcursesTerminal.h"
#include "host/terminal/TerminalWizard.h"

namespace fs = std::filesystem;

namespace {

TemplateDictionary Snapshot(const CMapStringToString& map) {
  TemplateDictionary dictionary;
  POSITION position = map.GetStartPosition();
  while (position != nullptr) {
    CString key;
    CString value;
    map.GetNextAssoc(position, key, value);
    dictionary.emplace(key.str(), value.str());
  }
  return dictionary;
}

// A path as the user sees it from the current folder.
fs::path Shown(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  const fs::path relative = absolute.lexically_relative(fs::current_path(error));
  return relative.empty() ? path : relative;
}

constexpr const char* kCancelled = "tidewell: the wizard was cancelled; nothing was written\n";
constexpr std::size_t kShownJavacLines = 20;

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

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

// Writes standard output and makes sure it got there; a failure cancels the run.
void Deliver(std::ostream& out, const std::string& text) {
  errno = 0;
  out << text;
  out.flush();
  if (!out) {
    throw HostError(ExitStatus::GenerationFailed, std::string("cannot write standard output") +
                                                      (errno != 0 ? std::string(": ") + std::strerror(errno) : "") +
                                                      "; nothing was written");
  }
}

}  // namespace

ExitStatus NewProjectCommand::Run() {
  const NewProjectOptions& o = m_options;
  if (auto problem = ProjectNameProblem(o.name)) {
    throw HostError(ExitStatus::InputRefused, "cannot use \"" + Escaped(o.name) + "\" as the project name: " + *problem);
  }

  Answers answers;
  if (!o.answersPath.empty()) answers.AddFile(o.answersPath, ReadInputFile(o.answersPath, "answers file"));
  for (const std::string& argument : o.answerArguments) answers.AddArgument(argument);
  answers.CheckFitsMail();
  const bool answered = !answers.Empty() || !o.answersPath.empty();

  std::optional<Script> script;
  if (!o.scriptPath.empty()) {
    if (answered) throw HostError(ExitStatus::UsageError, "--script cannot be combined with answers");
    const bool standardInput = o.scriptPath == "-";
    script = Script::Parse(standardInput ? "<stdin>" : o.scriptPath, ReadInputFile(o.scriptPath, "script", standardInput));
  }
  const bool interactive = !script && !answered && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (interactive) {
    if (auto problem = NcursesTerminal::Problem()) {
      throw HostError(ExitStatus::UsageError, "cannot show the wizard's pages: " + *problem +
                                                  "; set TERM to your terminal's type, give answers (KEY=VALUE or "
                                                  "--answers) or a --script, or run with --no-input");
    }
  }

  ProjectWriter writer(o.outputFolder.empty() ? fs::path(o.name) : fs::path(o.outputFolder), o.force);
  for (const std::string& warning : writer.CheckDestination()) m_err << "tidewell: warning: " << warning << '\n';

  std::optional<LoadedModule> module;
  try {
    // A module path without a slash names a file here, not a library to search for.
    const std::string modulePath =
        o.modulePath.empty() ? DefaultModulePath()
                             : (o.modulePath.find('/') == std::string::npos ? "./" + o.modulePath : o.modulePath);
    module.emplace(modulePath);
  } catch (const ModuleLoadError& error) {
    throw HostError(ExitStatus::GenerationFailed, error.what());
  }

  const TemplateSource templates;
  WizardFrame frame(module->Wizard(), o.name);
  frame.Start();
  std::string confirmation;
  if (interactive) {
    CancelSignals::SetTerminalRestore(&NcursesTerminal::RestoreAfterSignal);
    std::optional<HostError> confirmationFailure;
    const bool confirmed = TerminalWizard(frame).Run([&] {
      const TemplateDictionary shown = Snapshot(frame.Dictionary());
      try {
        confirmationFailure.reset();
        confirmation = ProjectGenerator(templates, shown).Confirmation();
      } catch (const HostError& error) {
        confirmationFailure = error;
        confirmation = error.what();
      }
      return WithoutCarriageReturns(confirmation) + WarningsBelowConfirmation(ConfirmationWarnings(shown));
    });
    CancelSignals::SetTerminalRestore(nullptr);
    if (!confirmed) {
      m_err << kCancelled;
      return ExitStatus::Cancelled;
    }
    if (confirmationFailure) throw *confirmationFailure;
  } else {
    const StepMessagePrinter messages(frame, m_err);
    if (script) {
      if (ScriptRunner(frame).Run(*script) == ScriptRunner::Outcome::Cancelled) {
        m_err << kCancelled;
        return ExitStatus::Cancelled;
      }
    } else {
      AnswerRunner(frame, answers).Run();
    }
  }

  const TemplateDictionary dictionary = Snapshot(frame.Dictionary());
  for (const std::string& warning : ConfirmationWarnings(dictionary)) m_err << "tidewell: warning: " << warning << '\n';
  const ProjectGenerator generator(templates, dictionary);
  if (!interactive) confirmation = generator.Confirmation();
  const GeneratedProject project = generator.Generate();
  // From here on a signal is only noted: the writer undoes its moves, and no temporary file is
  // left behind.
  const CancelSignals::Deferral deferral;
  std::optional<PendingFile> savedAnswers;
  if (!o.saveAnswersPath.empty()) {
    savedAnswers.emplace(o.saveAnswersPath, "# Answers of tidewell new " + o.name +
                                                "; give them back with --answers.\n" + AnswerRecorder::Record(frame));
  }
  frame.End();

  const auto listing = [&](const std::vector<fs::path>& files) {
    if (o.printDictionary) return PrintDictionary(dictionary);
    std::string text = WithoutCarriageReturns(confirmation) + "\n";
    for (const fs::path& file : files) text += Shown(file).string() + "\n";
    return text;
  };
  std::vector<fs::path> files;
  for (const GeneratedFile& file : project.files) files.push_back(writer.Destination() / file.path);
  if (o.dryRun) {
    Deliver(m_out, listing(files));
    CancelSignals::CancelIfArrived();
  } else {
    files = writer.Write(project, [&] { Deliver(m_out, listing(files)); },
                         [&](const std::string& note) { m_err << "tidewell: " << note << '\n' << std::flush; });
  }
  if (savedAnswers) savedAnswers->Commit();

  std::optional<JavaVerifier::Result> verified;
  if (o.verify) verified = o.dryRun ? JavaVerifier::Verify(project) : JavaVerifier::Verify(files);
  const bool rejected = verified && verified->javacFound && verified->problem.empty() && !verified->compiles;
  if (o.dryRun) {
    m_err << "tidewell: dry run; nothing was written\n";
  } else if (!rejected) {
    m_err << ProjectSummary(o.name, Shown(writer.Destination()), project);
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
    const std::string where = o.dryRun ? "generated" : "written to " + Shown(writer.Destination()).string();
    m_err << "tidewell: --verify: the project was " << where << ", but javac rejects it:\n"
          << FirstLines(verified->output, kShownJavacLines);
    if (const std::optional<std::string> cause = JavacFailureCause(verified->output)) {
      m_err << "tidewell: --verify: " << *cause << '\n';
    }
    return ExitStatus::VerifyFailed;
  }
  return ExitStatus::Done;
}
