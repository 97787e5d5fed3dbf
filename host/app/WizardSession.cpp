// Taking the steps of one run and expanding its project.
#include "host/app/WizardSession.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>

#include "host/answers/AnswerCatalogue.h"
#include "host/answers/AnswerRecorder.h"
#include "host/answers/AnswerRunner.h"
#include "host/answers/InputFile.h"
#include "host/answers/InputText.h"
#include "host/answers/ScriptRunner.h"
#include "host/answers/StepMessagePrinter.h"
#include "host/app/ConfirmationWarnings.h"
#include "host/app/DestinationText.h"
#include "host/base/HostError.h"
#include "host/base/ModuleLocation.h"
#include "host/base/Utf8Path.h"
#include "host/template/ExpandTemplate.h"
#include "host/writing/ProjectGenerator.h"
#include "host/writing/ProjectPreview.h"
#include "host/writing/StepLimits.h"
#include "host/writing/ProjectRecord.h"

namespace {

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The generator of `frame`'s project, whose errors name the field a value came from.
ProjectGenerator GeneratorOf(const TemplateSource& templates, const TemplateDictionary& dictionary,
                             WizardFrame& frame) {
  return ProjectGenerator(templates, dictionary, [&frame](std::string_view value) {
    const std::optional<AnswerRecorder::Holder> holder = AnswerRecorder::Holding(frame, value);
    if (!holder) return ProjectGenerator::ValueField{};
    return ProjectGenerator::ValueField{AnswerCatalogue::FieldOnStep(*holder->key, holder->step), holder->key->name};
  });
}

}  // namespace

WizardSession::Input WizardSession::Input::Read(const CommandOptions& options, const std::string& command,
                                                const std::vector<std::string>& answerArguments) {
  Input input;
  input.answers = Answers(command);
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
  const bool terminal = StandardStreamsInteractive();
  input.interactive = !given && terminal;
  input.noTerminal = !given && !terminal;
  if (input.interactive) input.pages = OpenInteractivePages();
  return input;
}

WizardSession::WizardSession(const std::string& modulePath, const std::string& projectName)
    : m_strProjectName(projectName) {
  // A bare file name would send the loader down its search path.
  const bool bareName = !Utf8Path(modulePath).has_parent_path();
  const std::string path = modulePath.empty() ? DefaultModulePath() : bareName ? "./" + modulePath : modulePath;
  m_module.emplace(LoadedModule::Load(path).ValueOrThrow());
  m_frame.emplace(m_module->Wizard(), projectName);
  m_window.emplace(*m_frame);
}

void WizardSession::SetUpdating(const Answers& recorded, UpdateDescription describe) {
  m_frame->SetUpdating();
  m_pRecorded = &recorded;
  m_describeUpdate = std::move(describe);
}

void WizardSession::PresetSteps(const Answers& preset, std::vector<std::string>& notes) {
  m_preset = [this, &preset, &notes] { AnswerRunner(*m_frame, preset).Preset(notes); };
}

bool WizardSession::Run(const Input& input, const Answers& answers, const std::filesystem::path& destination,
                        std::ostream& err, const std::function<void(const std::string&)>& warn) {
  WizardFrame& frame = *m_frame;
  frame.SetStepPreset([this] {
    AnswerRecorder::NoteInitial(*m_frame, m_initialValues);
    if (m_preset) m_preset();
  });
  // Without a person every box of the run, from the first step's creation to the end, goes to
  // `err`: none may wait for a click.
  std::optional<StepMessagePrinter> messages;
  if (!input.web && !input.interactive) messages.emplace(frame, err);
  // A person is refused a value the project cannot hold as its step is left.
  if (input.web || input.interactive) frame.SetLeaveCheck([this, &frame] { return StepLimits::Admit(m_templates, frame); });
  frame.Start();
  if (input.web) {
    m_web = OpenWebPages(
        frame, [&] { return ShownConfirmation(destination, input.record); },
        [&] { return ProjectPreview(m_templates, frame.DictionaryCopy()); }, input.webPort, input.webOpen, err,
        warn);
    if (!m_web->Run()) return false;
  } else if (input.interactive) {
    const bool confirmed = input.pages->Show(frame, [&] {
      const WebConfirmation confirmation = ShownConfirmation(destination, input.record);
      return confirmation.text + WarningsBelowConfirmation(confirmation.warnings);
    });
    if (!confirmed) return false;
  } else if (input.script) {
    if (ScriptRunner(frame).Run(*input.script) == ScriptRunner::Outcome::Cancelled) return false;
  } else {
    AnswerRunner(frame, answers).Run();
  }

  m_dictionary = frame.DictionaryCopy();
  m_warnings = ConfirmationWarnings(m_dictionary);
  frame.SetLeaveCheck(nullptr);
  const ProjectGenerator generator = GeneratorOf(m_templates, m_dictionary, frame);
  // A confirmation that could not be made was shown as its error; here the error ends the run.
  m_strConfirmation = WithoutCarriageReturns(generator.Confirmation().ValueOrThrow());
  m_project = generator.Generate().ValueOrThrow();
  if (m_describeUpdate) m_strConfirmation = UpdateText(m_project) + "\n" + m_strConfirmation;
  // Reading the answers walks the frame back, which the templates no longer need.
  m_frame->SetStepPreset(nullptr);
  AnswerRecorder::Lines lines = AnswerRecorder::Record(frame, m_initialValues);
  m_strAnswerLines = std::move(lines.all);
  m_strGivenAnswerLines = std::move(lines.given);
  frame.End();
  return true;
}

GeneratedProject WizardSession::GenerateFrom(const Answers& answers) {
  WizardFrame frame(m_module->Wizard(), m_strProjectName);
  const SessionWindow window(frame);
  // A step's refusal ends the run as AnswerRunner's error; its box waits for nobody.
  std::ostringstream refusals;
  const StepMessagePrinter messages(frame, refusals);
  frame.Start();
  AnswerRunner(frame, answers).Run();
  const TemplateDictionary dictionary = frame.DictionaryCopy();
  GeneratedProject project = GeneratorOf(m_templates, dictionary, frame).Generate().ValueOrThrow();
  frame.End();
  return project;
}

WebConfirmation WizardSession::ShownConfirmation(const std::filesystem::path& destination, bool record) {
  const TemplateDictionary shown = m_frame->DictionaryCopy();
  WebConfirmation confirmation;
  const ProjectGenerator generator(m_templates, shown);
  ErrorOr<std::string> confirmed = generator.Confirmation();
  ErrorOr<GeneratedProject> generated = generator.Generate();
  if (!confirmed || !generated) {
    confirmation.text = (confirmed ? generated.Error() : confirmed.Error()).message;
  } else {
    const std::string text = WithoutCarriageReturns(confirmed.Value());
    const GeneratedProject& project = generated.Value();
    std::vector<std::string> unnamed;
    for (const GeneratedFile& file : project.files) {
      if (text.find(file.path) == std::string::npos) unnamed.push_back(file.path);
    }
    confirmation.text = DestinationLine(destination) + "\n";
    if (m_describeUpdate) confirmation.text += UpdateText(project) + "\n";
    confirmation.text += text + UnnamedFilesLine(unnamed, record);
  }
  confirmation.warnings = ConfirmationWarnings(shown);
  return confirmation;
}

std::string WizardSession::UpdateText(const GeneratedProject& project) {
  WizardFrame& frame = *m_frame;
  // Noted first, because collecting the values moves the frame. If that leaves it at step 1 and
  // step 3 was shown, the loop below calls Next twice; it also stops at the first move that does
  // not succeed.
  const int step = frame.StepNumber();
  const AnswerRecorder::Values values = AnswerRecorder::Recordable(frame);
  // Back to the step that was shown: every step on the way was left that way before.
  while (frame.StepNumber() < step && frame.Next() == WizardFrame::Move::Moved) {
  }
  // Keeps an absent answer apart from one that is present but empty.
  const auto shown = [](const std::optional<std::string>& value) {
    if (!value) return std::string("(none)");
    return value->empty() ? std::string("(empty)") : TypedText(*value);
  };
  std::string changes;
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    const auto now = values.find(key.name);
    std::optional<std::string> before, after;
    if (now != values.end()) after = now->second.value;
    // An answer that was not recorded had the initial choice of its step.
    if (const Answer* recorded = m_pRecorded->Find(key.name)) {
      before = recorded->value;
    } else if (now != values.end()) {
      // The initial value is looked up by key and dialog together, taking the dialog that holds
      // the answer now. If there is none, `before` stays absent.
      const auto initial = m_initialValues.find(std::make_pair(key.name, now->second.dialogId));
      if (initial != m_initialValues.end()) before = initial->second;
    }
    // Absent and empty compare as different: a key without an earlier value that is now "" gives
    // "(none) → (empty)". A recorded key that no step holds now ends in "→ (none)".
    if (before != after) changes += " " + key.name + ": " + shown(before) + " → " + shown(after) + "\n";
  }
  return (changes.empty() ? "The answers stay as recorded.\n" : "The answers that change:\n" + changes) +
         m_describeUpdate(project);
}

bool WizardSession::TemplatesList(const std::string& path) const {
  const ErrorOr<std::string> loaded = m_templates.Load(ProjectGenerator::kFileList);
  if (!loaded) return false;
  const std::string& list = loaded.Value();
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find('\n', at), list.size());
    const std::string_view line = std::string_view(list).substr(at, end - at);
    at = end + 1;
    // Directive lines ($$IF, $$ENDIF, comments) begin with "$$"; an entry with its source.
    const std::size_t tab = line.find('\t');
    if (line.starts_with("$$") || tab == std::string_view::npos) continue;
    const ErrorOr<std::string> name =
        ExpandTemplate(ProjectGenerator::kFileList, line.substr(tab + 1), m_dictionary, "");
    if (name && WithoutCarriageReturns(name.Value()) == path) return true;
  }
  return false;
}

void WizardSession::Conclude(const std::string& summary) {
  // Does nothing for a run without browser pages, so callers need not ask which kind it was.
  if (m_web) m_web->Conclude(summary);
}
