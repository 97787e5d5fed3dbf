// The host's wizard frame without a screen: it runs one wizard run of the registered custom
// wizard, owns the step windows, and offers Back, Next, Finish and Cancel. The terminal pages,
// the script runner and the tests all drive a run through this one class.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/template/TemplateDictionary.h"
#include "platform/wizardlib/CustomWizardBase.h"

class WizardFrame {
 public:
  enum class Move {
    Moved,       // the frame shows another step (or, for Finish, the run is ready to expand)
    Refused,     // the shown step's Dismiss returned false; the frame stays on it
    NotAllowed,  // Back on the first step, Next on the last, or no run open
  };

  static std::vector<std::string> DefaultPlatforms();  // "Win32", "Java Virtual Machine"

  WizardFrame(CustomWizardBase& wizard, std::string projectName,
              std::vector<std::string> platforms = DefaultPlatforms());
  ~WizardFrame();  // ends a run still open
  WizardFrame(const WizardFrame&) = delete;
  WizardFrame& operator=(const WizardFrame&) = delete;

  // Sets the host's entries (Root, PROJTYPE_Win32), calls InitializeRun, offers the platform
  // list to FilterPlatforms and shows the first step.
  void Start();

  bool IsOpen() const;
  WizardStepDialog* CurrentStep() const;
  HWND CurrentWindow() const;
  int StepNumber() const;  // 1-based position of the shown step
  int StepCount() const;   // as the wizard announced with SetStepCount
  bool CanGoBack() const;
  bool CanGoNext() const;
  const std::vector<std::string>& Platforms() const;  // what FilterPlatforms left
  // "Tidewell - new project NAME for PLATFORMS", the frame's title line without the step; "update
  // project" once SetUpdating was called.
  std::string Title() const;
  void SetUpdating() { m_bUpdating = true; }
  // "Step N of M", the rest of the title line.
  std::string StepLine() const;

  Move Next();    // Dismiss of the shown step, then the wizard's Next
  Move Back();    // the wizard's Back, without Dismiss
  // Leaves the shown step and every following one in turn as Next would, and stops on the first
  // step that refuses, showing it. Moved: every step was left; the run stays open until End.
  Move Finish();
  void End();     // destroys the step windows and calls ExitRun
  // Leaves the shown step and the following ones as Finish would, runs `atEnd` there, and comes
  // back, so that the steps show afterwards exactly what they would have shown without it: it
  // goes back to the shown step, destroys the windows it created (their steps are prepared
  // afresh when shown), and never enters the last step, which entering prepares (its list is
  // built from the choices made before it) and whose leaving writes nothing of the project. The
  // dictionary is the caller's to restore. Refused: a step refused, and `atEnd` ran on it.
  Move LookAhead(const std::function<void()>& atEnd);

  CMapStringToString& Dictionary() const;
  // The dictionary as it stands, as the template engine takes it.
  TemplateDictionary DictionaryCopy() const;

  // Runs when the shown step was dismissed by Next or Finish, before the frame moves on: false
  // keeps the step (Refused), as its own Dismiss would. Empty: none.
  void SetLeaveCheck(std::function<bool()> check) { m_leaveCheck = std::move(check); }

  // Runs each time a step's window has just been created and the step is shown, so that choices
  // given beforehand (answers) reach a step that Finish walks through unseen. Empty: none.
  void SetStepPreset(std::function<void()> preset);
  const std::function<void()>& StepPreset() const { return m_stepPreset; }

  // The window the step dialogs are created in: null where a step needs none (the headless
  // model), a top-level frame window where the step templates are child dialogs.
  void SetStepParent(CWnd* parent) { m_pStepParent = parent; }
  CWnd* StepParent() const { return m_pStepParent; }

 private:
  // Creates the step's window the first time it is shown, then makes it the active window at
  // position `stepNumber`.
  void Show(WizardStepDialog* step, int stepNumber);
  void DestroyStepWindows();
  // Dismiss of the shown step, then the leave check.
  bool Leave();

  CustomWizardBase& m_wizard;
  std::string m_strProjectName;
  std::vector<std::string> m_platforms;
  bool m_bOpen = false;
  WizardStepDialog* m_pCurrent = nullptr;
  int m_nStep = 0;
  std::vector<WizardStepDialog*> m_windowedSteps;  // steps whose window this run created
  std::function<void()> m_stepPreset;
  std::function<bool()> m_leaveCheck;
  bool m_bUpdating = false;
  CWnd* m_pStepParent = nullptr;
};
