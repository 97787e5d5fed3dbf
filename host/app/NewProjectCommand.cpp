// The whole of one "tidewell new" run.
#include "host/app/NewProjectCommand.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "host/answers/AnswerRecorder.h"
#include "host/answers/AnswerRunner.h"
#include "host/answers/Answers.h"
#include "host/app/DictionaryPrinter.h"
#include "host/frame/HostError.h"
#include "host/writing/JavaVerifier.h"
#include "host/frame/ModuleLocation.h"
#include "host/writing/ProjectGenerator.h"
#include "host/app/ProjectName.h"
#include "host/app/ProjectSummary.h"
#include "host/writing/ProjectWriter.h"
#include "host/answers/Script.h"
#include "host/answers/ScriptRunner.h"
#include "host/answers/StepMessagePrinter.h"
#include "host/frame/LoadedModule.h"
#include "host/frame/WizardFrame.h"
#include "host/terminal/TerminalWizard.h"
#include "host/web/ProjectPreview.h"
#include "host/web/WebWizard.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path, const char* what) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw HostError(ExitStatus::UsageError, "cannot read the " + std::string(what) + " " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

}  // namespace

ExitStatus NewProjectCommand::Run() {
  const NewProjectOptions& o = m_options;
  if (auto problem = ProjectNameProblem(o.name)) {
    throw HostError(ExitStatus::InputRefused, "cannot use \"" + o.name + "\" as the project name: " + *problem);
  }

  Answers answers;
  if (!o.answersPath.empty()) answers.AddFile(o.answersPath, ReadFile(o.answersPath, "answers file"));
  for (const std::string& argument : o.answerArguments) answers.AddArgument(argument);
  answers.CheckFitsMail();
  const bool answered = !answers.Empty() || !o.answersPath.empty();

  std::optional<Script> script;
  if (!o.scriptPath.empty()) {
    if (answered) throw HostError(ExitStatus::UsageError, "--script cannot be combined with answers");
    const std::string text = o.scriptPath == "-" ? std::string(std::istreambuf_iterator<char>(m_in), {})
                                                 : ReadFile(o.scriptPath, "script");
    script = Script::Parse(o.scriptPath == "-" ? "<stdin>" : o.scriptPath, text);
  }

  const ProjectWriter writer(o.outputFolder.empty() ? fs::path(o.name) : fs::path(o.outputFolder), o.force);
  writer.CheckDestination();

  std::optional<LoadedModule> module;
  try {
    module.emplace(o.modulePath.empty() ? DefaultModulePath() : o.modulePath);
  } catch (const ModuleLoadError& error) {
    throw HostError(ExitStatus::GenerationFailed, error.what());
  }

  const TemplateSource templates;
  WizardFrame frame(module->Wizard(), o.name);
  frame.Start();
  std::string confirmation;
  std::optional<WebWizard> web;
  const bool interactive = !o.web && !script && !answered && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (o.web) {
    web.emplace(
        frame, [&] { return PageConfirmation(templates, Snapshot(frame.Dictionary())); },
        [&] { return ProjectPreview(templates, Snapshot(frame.Dictionary())); }, o.webPort, o.webOpen, m_err);
    if (!web->Run()) {
      m_err << kCancelled;
      return ExitStatus::Cancelled;
    }
  } else if (interactive) {
    std::optional<HostError> confirmationFailure;
    const bool confirmed = TerminalWizard(frame).Run([&] {
      try {
        confirmationFailure.reset();
        confirmation = ProjectGenerator(templates, Snapshot(frame.Dictionary())).Confirmation();
      } catch (const HostError& error) {
        confirmationFailure = error;
        confirmation = error.what();
      }
      return WithoutCarriageReturns(confirmation);
    });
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
  const ProjectGenerator generator(templates, dictionary);
  if (!interactive) confirmation = generator.Confirmation();
  const GeneratedProject project = generator.Generate();
  if (!o.saveAnswersPath.empty()) {
    std::ofstream saved(o.saveAnswersPath, std::ios::binary | std::ios::trunc);
    saved << "# Answers of tidewell new " << o.name << "; give them back with --answers.\n" << AnswerRecorder::Record(frame);
    saved.close();
    if (!saved) throw HostError(ExitStatus::GenerationFailed, "cannot write the answers file " + o.saveAnswersPath);
  }
  frame.End();

  std::vector<fs::path> files;
  if (o.dryRun) {
    for (const GeneratedFile& file : project.files) files.push_back(writer.Destination() / file.path);
  } else {
    files = writer.Write(project);
  }
  if (o.printDictionary) {
    m_out << PrintDictionary(dictionary);
  } else {
    m_out << WithoutCarriageReturns(confirmation) << '\n';
    for (const fs::path& file : files) m_out << Shown(file).string() << '\n';
  }
  m_out.flush();

  const std::string summary = o.dryRun ? "tidewell: dry run; nothing was written\n"
                                        : ProjectSummary(o.name, Shown(writer.Destination()), project, dictionary);
  m_err << summary;
  if (o.verify) {
    const JavaVerifier::Result result = o.dryRun ? JavaVerifier::Verify(project) : JavaVerifier::Verify(files);
    if (!result.javacFound) {
      m_err << "tidewell: --verify: javac was not found on the PATH; install a JDK (openjdk-17-jdk-headless) to verify\n";
    } else if (result.compiles) {
      m_err << "tidewell: --verify: the project compiles with javac\n";
    } else {
      m_err << "tidewell: --verify: the project does not compile:\n" << result.output;
    }
  }
  if (web) web->Conclude(summary);
  return ExitStatus::Done;
}
