// One run of the wizard for a command ("new" or "update"): reads the answers and the script,
// loads the module, takes the steps from the terminal pages, a script or answers, and then
// gives the dictionary, the confirmation text, the expanded project and the run's answers.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/answers/AnswerRecorder.h"
#include "host/answers/Answers.h"
#include "host/answers/Script.h"
#include "host/app/CommandOptions.h"
#include "host/app/InteractivePages.h"
#include "host/app/SessionWindow.h"
#include "host/app/WebPages.h"
#include "host/frame/LoadedModule.h"
#include "host/frame/WizardFrame.h"
#include "host/template/TemplateDictionary.h"
#include "host/writing/GeneratedProject.h"
#include "host/writing/TemplateSource.h"

class WizardSession {
 public:
  // The message of a run that the user or the script cancelled.
  static constexpr const char* kCancelled = "the wizard was cancelled; nothing was written";

  // What the steps are taken from besides a person.
  struct Input {
    Answers answers;
    bool answered = false;  // answers or an answers file were given
    std::optional<Script> script;
    bool interactive = false;  // the interactive pages are shown
    bool noTerminal = false;   // nothing was given and there is no terminal: the initial choices
    bool web = false;          // the pages are served to a browser
    int webPort = 0;
    bool webOpen = true;
    bool record = true;  // the project gets its record (not --no-record)
    std::shared_ptr<const InteractivePages> pages;  // opened once, when interactive

    // Reads the answers file, `answerArguments` and the script (from descriptor 0 for "-") of
    // `options` for `command` ("new" or "update"); the interactive pages are shown on a terminal unless any of them was given, or
    // --no-input, or --web. Throws HostError (usage error) for input that cannot be read, a
    // script beside answers, or pages that the terminal cannot show.
    static Input Read(const CommandOptions& options, const std::string& command,
                      const std::vector<std::string>& answerArguments);
  };

  // Loads the module (`modulePath`, empty: the default one; a path without a folder names a
  // file here); throws HostError (generation failed) when it cannot be loaded.
  WizardSession(const std::string& modulePath, const std::string& projectName);

  // Gives every step `preset` as it is first shown, before the pages or the script act on it;
  // answers that cannot be given are skipped, with a note added to `notes`. Call before Run;
  // both must outlive it.
  void PresetSteps(const Answers& preset, std::vector<std::string>& notes);
  // What an update does to the project that the answers as they stand generate, as lines of
  // its confirmation.
  using UpdateDescription = std::function<std::string(const GeneratedProject& project)>;
  // An update of a project whose record holds `recorded`: the pages' title says "update project
  // NAME", and the confirmation (of the pages and of Confirmation) begins with the answers that
  // change ("KEY: OLD → NEW") and what `describe` says; the pages call it for each confirmation
  // they show, and Run last of all for Project(). `recorded` must outlive the session.
  void SetUpdating(const Answers& recorded, UpdateDescription describe);

  // Starts the frame and takes the steps: by `answers` when answered, by the script, by the web
  // or terminal pages (whose confirmation names `destination`), else with the initial choices;
  // the refusals of steps and the web address go to `err`, the web pages' warnings to `warn`.
  // False when the run was cancelled.
  bool Run(const Input& input, const Answers& answers, const std::filesystem::path& destination, std::ostream& err,
           const std::function<void(const std::string&)>& warn);

  // After a run that was not cancelled.
  const TemplateDictionary& Dictionary() const { return m_dictionary; }
  const std::string& Confirmation() const { return m_strConfirmation; }  // without CRs
  const std::vector<std::string>& Warnings() const { return m_warnings; }  // of the confirmation
  const GeneratedProject& Project() const { return m_project; }
  // The run's final answers as KEY=VALUE lines, for --save-answers.
  const std::string& AnswerLines() const { return m_strAnswerLines; }
  // The answers given, for the record: those whose final value differs from the control's
  // initial one, in the same form.
  const std::string& GivenAnswerLines() const { return m_strGivenAnswerLines; }
  // The project that a second run on `answers` alone generates, on a frame of its own, without
  // a person: as `new` made it from those answers. Call before Run. Throws HostError where an
  // answer cannot be given or the project cannot be generated.
  GeneratedProject GenerateFrom(const Answers& answers);
  // Whether the templates are the module's own (not a folder that TIDEWELL_TEMPLATES names).
  bool TemplatesFromModule() const { return m_templates.FromModule(); }
  // Whether the file list names `path` under any condition, its names expanded by the run's
  // dictionary.
  bool TemplatesList(const std::string& path) const;
  // A run in the browser: the page shows `summary` once the project was written.
  void Conclude(const std::string& summary);

 private:
  // The confirmation as the pages show it: where the project goes, then the text (or why it
  // cannot be made), the files it does not name (README.TXT, the record when `record`), and
  // its warnings.
  WebConfirmation ShownConfirmation(const std::filesystem::path& destination, bool record);
  // An update's lines above the module's confirmation for the answers as they stand now and the
  // project they generate; empty for new. Reads every step, and leaves the frame where it was.
  std::string UpdateText(const GeneratedProject& project);

  std::optional<LoadedModule> m_module;
  const std::string m_strProjectName;
  const TemplateSource m_templates;
  std::optional<SessionWindow> m_window;  // the steps' parent: it outlives the frame's steps
  std::optional<WizardFrame> m_frame;
  TemplateDictionary m_dictionary;
  std::string m_strConfirmation;
  std::vector<std::string> m_warnings;
  GeneratedProject m_project;
  std::string m_strAnswerLines;
  std::string m_strGivenAnswerLines;
  std::function<void()> m_preset;           // PresetSteps'
  const Answers* m_pRecorded = nullptr;     // SetUpdating's
  UpdateDescription m_describeUpdate;
  AnswerRecorder::Initial m_initialValues;  // each step's controls as its window was created
  std::unique_ptr<WebPages> m_web;  // after the frame, so that it goes first
};
