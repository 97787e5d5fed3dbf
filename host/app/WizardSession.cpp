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
#include "host/base/HostError.h"
#include "host/base/ModuleLocation.h"
#include "host/web/ProjectPreview.h"
#include "host/writing/ProjectGenerator.h"
#include "host/writing/ProjectRecord.h"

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
  input.record = !options.noRecord;
  const bool given = input.script || input.answered || options.noInput || options.web;
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  input.interactive = !given && terminal;
  input.noTerminal = !given && !terminal;
  if (input.interactive) input.pages = std::make_shared<const TerminalPages>();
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
                        std::ostream& err, const std::function<void(const std::string&)>& warn) {
  WizardFrame& frame = *m_frame;
  frame.SetStepPreset([this] {
    AnswerRecorder::NoteInitial(*m_frame, m_initialValues);
    if (m_preset) m_preset();
  });
  frame.Start();
  if (input.web) {
    m_web.emplace(
        frame, [&] { return ShownConfirmation(destination, input.record); },
        [&] { return ProjectPreview(m_templates, Snapshot(frame.Dictionary())); }, input.webPort, input.webOpen, err,
        warn);
    if (!m_web->Run()) return false;
  } else if (input.interactive) {
    const bool confirmed = input.pages->Show(frame, [&] {
      const WebConfirmation confirmation = ShownConfirmation(destination, input.record);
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

WebConfirmation WizardSession::ShownConfirmation(const std::filesystem::path& destination, bool record) const {
  const TemplateDictionary shown = Snapshot(m_frame->Dictionary());
  WebConfirmation confirmation;
  try {
    const ProjectGenerator generator(m_templates, shown);
    const std::string text = WithoutCarriageReturns(generator.Confirmation());
    std::vector<std::string> unnamed;
    for (const GeneratedFile& file : generator.Generate().files) {
      if (text.find(file.path) == std::string::npos) unnamed.push_back(file.path);
    }
    if (record) unnamed.push_back(std::string(ProjectRecord::kFolder) + "/ (the record of the answers)");
    confirmation.text = DestinationLine(destination) + "\n" + text;
    if (!unnamed.empty()) confirmation.text += "\nBesides these, tidewell writes " + JoinedList(unnamed) + ".\n";
  } catch (const HostError& error) {
    confirmation.text = error.what();
  }
  confirmation.warnings = ConfirmationWarnings(shown);
  return confirmation;
}

void WizardSession::Conclude(const std::string& summary) {
  if (m_web) m_web->Conclude(summary);
}
