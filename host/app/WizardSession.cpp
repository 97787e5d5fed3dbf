// Taking the steps of one run and expanding its project.
#include "host/app/WizardSession.h"

#include <unistd.h>

#include <ostream>

#include "host/answers/AnswerRecorder.h"
#include "host/answers/AnswerRunner.h"
#include "host/answers/InputFile.h"
#include "host/answers/ScriptRunner.h"
#include "host/answers/StepMessagePrinter.h"
#include "host/app/ConfirmationWarnings.h"
#include "host/app/DestinationText.h"
#include "host/app/TerminalPages.h"
#include "host/frame/HostError.h"
#include "host/frame/ModuleLocation.h"
#include "host/web/ProjectPreview.h"
#include "host/writing/ProjectGenerator.h"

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

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

}  // namespace

WizardSession::Input WizardSession::Input::Read(const CommandOptions& options,
                                                const std::vector<std::string>& answerArguments) {
  Input input;
  if (!options.answersPath.empty()) {
    input.answers.AddFile(options.answersPath, ReadInputFile(options.answersPath, "answers file"));
  }
  for (const std::string& argument : answerArguments) input.answers.AddArgument(argument);
  input.answered = !input.answers.Empty() || !options.answersPath.empty();
  if (!options.scriptPath.empty()) {
    if (input.answered) throw HostError(ExitStatus::UsageError, "--script cannot be combined with answers");
    const bool standardInput = options.scriptPath == "-";
    input.script = Script::Parse(standardInput ? "<stdin>" : options.scriptPath,
                                 ReadInputFile(options.scriptPath, "script", standardInput));
  }
  input.web = options.web;
  input.webPort = WebPort(options.webPort).value_or(0);
  input.webOpen = !options.noOpen;
  const bool given = input.script || input.answered || options.noInput || options.web;
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  input.interactive = !given && terminal;
  input.noTerminal = !given && !terminal;
  if (input.interactive) TerminalPages().CheckUsable();
  return input;
}

WizardSession::WizardSession(const std::string& modulePath, const std::string& projectName) {
  try {
    m_module.emplace(modulePath.empty() ? DefaultModulePath()
                                        : (modulePath.find('/') == std::string::npos ? "./" + modulePath : modulePath));
  } catch (const ModuleLoadError& error) {
    throw HostError(ExitStatus::GenerationFailed, error.what());
  }
  m_frame.emplace(m_module->Wizard(), projectName);
}

void WizardSession::PresetSteps(const Answers& preset, std::ostream& notes) {
  m_preset = [this, &preset, &notes] { AnswerRunner(*m_frame, preset).Preset(notes); };
}

bool WizardSession::Run(const Input& input, const Answers& answers, const std::filesystem::path& destination,
                        std::ostream& err) {
  WizardFrame& frame = *m_frame;
  frame.SetStepPreset([this] {
    AnswerRecorder::NoteInitial(*m_frame, m_initialValues);
    if (m_preset) m_preset();
  });
  frame.Start();
  if (input.web) {
    m_web.emplace(
        frame, [&] { return ShownConfirmation(destination); },
        [&] { return ProjectPreview(m_templates, Snapshot(frame.Dictionary())); }, input.webPort, input.webOpen, err);
    if (!m_web->Run()) return false;
  } else if (input.interactive) {
    const bool confirmed = TerminalPages().Show(frame, [&] {
      const WebConfirmation confirmation = ShownConfirmation(destination);
      return confirmation.text + WarningsBelowConfirmation(confirmation.warnings);
    });
    if (!confirmed) return false;
  } else {
    const StepMessagePrinter messages(frame, err);
    if (input.script) {
      if (ScriptRunner(frame).Run(*input.script) == ScriptRunner::Outcome::Cancelled) return false;
    } else {
      AnswerRunner(frame, answers).Run();
    }
  }

  m_dictionary = Snapshot(frame.Dictionary());
  m_warnings = ConfirmationWarnings(m_dictionary);
  const ProjectGenerator generator(m_templates, m_dictionary,
                                   [&frame](std::string_view value) { return AnswerRecorder::Holding(frame, value); });
  // A confirmation that could not be made was shown as its error; here the error ends the run.
  m_strConfirmation = WithoutCarriageReturns(generator.Confirmation());
  m_project = generator.Generate();
  // Reading the answers walks the frame back, which the templates no longer need.
  m_frame->SetStepPreset(nullptr);
  AnswerRecorder::Lines lines = AnswerRecorder::Record(frame, m_initialValues);
  m_strAnswerLines = std::move(lines.all);
  m_strGivenAnswerLines = std::move(lines.given);
  frame.End();
  return true;
}

WebConfirmation WizardSession::ShownConfirmation(const std::filesystem::path& destination) const {
  const TemplateDictionary shown = Snapshot(m_frame->Dictionary());
  WebConfirmation confirmation;
  try {
    confirmation.text =
        DestinationLine(destination) + "\n" + WithoutCarriageReturns(ProjectGenerator(m_templates, shown).Confirmation());
  } catch (const HostError& error) {
    confirmation.text = error.what();
  }
  confirmation.warnings = ConfirmationWarnings(shown);
  return confirmation;
}

void WizardSession::Conclude(const std::string& summary) {
  if (m_web) m_web->Conclude(summary);
}
