// The host's wizard frame without a screen: one run of the registered wizard at a time.
#include "host/frame/WizardFrame.h"

#include <stdexcept>

#include "platform/wizardlib/WizardHost.h"
#include "resources/DictionaryKeys.h"

namespace {

// The host's own value of its project type; the wizard removes the key.
constexpr char kWin32ProjectType[] = "1";

}  // namespace

std::vector<std::string> WizardFrame::DefaultPlatforms() { return {"Win32", "Java Virtual Machine"}; }

WizardFrame::WizardFrame(CustomWizardBase& wizard, std::string projectName, std::vector<std::string> platforms)
    : m_wizard(wizard), m_strProjectName(std::move(projectName)), m_platforms(std::move(platforms)) {}

WizardFrame::~WizardFrame() { End(); }

// Writes the host's entries before InitializeRun so the wizard finds them when it sets itself up,
// then filters the platforms before asking for the first step. A second call during a run throws
// and changes nothing.
void WizardFrame::Start() {
  if (m_bOpen) throw std::logic_error("WizardFrame::Start: a run is open already; End it first");

  CMapStringToString& dict = Dictionary();
  dict[Keys::Root] = m_strProjectName.c_str();
  dict[Keys::ProjTypeWin32] = kWin32ProjectType;
  m_wizard.InitializeRun();
  // Set only once InitializeRun has returned: if it throws, the frame stays closed and End will
  // not call ExitRun. From here on, End or the destructor closes the run.
  m_bOpen = true;

  CStringList platforms;
  for (const std::string& name : m_platforms) platforms.AddTail(name.c_str());
  m_wizard.FilterPlatforms(platforms);
  m_platforms.clear();
  // GetNext yields the current name and moves position on; it becomes null after the last one,
  // which ends the loop. An emptied list leaves m_platforms empty.
  for (POSITION position = platforms.GetHeadPosition(); position != nullptr;) {
    m_platforms.emplace_back(platforms.GetNext(position).str());
  }

  WizardStepDialog* first = m_wizard.Next(nullptr);
  if (first == nullptr) {
    // Closes the run before throwing, so the InitializeRun above is matched by ExitRun.
    End();
    throw std::runtime_error("WizardFrame::Start: the wizard offered no first step");
  }
  Show(first, 1);
}

bool WizardFrame::IsOpen() const { return m_bOpen; }

WizardStepDialog* WizardFrame::CurrentStep() const { return m_pCurrent; }

HWND WizardFrame::CurrentWindow() const { return m_pCurrent != nullptr ? m_pCurrent->GetSafeHwnd() : nullptr; }

int WizardFrame::StepNumber() const { return m_nStep; }

int WizardFrame::StepCount() const { return GetStepCount(); }

bool WizardFrame::CanGoBack() const { return m_bOpen && m_nStep > 1; }

// Asks for the count afresh each time, so a wizard that changes it in mid-run moves the last step.
// With a count of 3, steps 1 and 2 pass and step 3 does not.
bool WizardFrame::CanGoNext() const { return m_bOpen && m_nStep < StepCount(); }

const std::vector<std::string>& WizardFrame::Platforms() const { return m_platforms; }

std::string WizardFrame::Title() const {
  std::string title = std::string("Tidewell - ") + (m_bUpdating ? "update" : "new") + " project " + m_strProjectName;
  // Two platforms give " for Win32, Java Virtual Machine"; an empty list adds nothing.
  for (std::size_t i = 0; i < m_platforms.size(); ++i) title += (i == 0 ? " for " : ", ") + m_platforms[i];
  return title;
}

std::string WizardFrame::StepLine() const {
  return "Step " + std::to_string(m_nStep) + " of " + std::to_string(StepCount());
}

WizardFrame::Move WizardFrame::Next() {
  if (!CanGoNext()) return Move::NotAllowed;
  if (!Leave()) return Move::Refused;
  WizardStepDialog* next = m_wizard.Next(m_pCurrent);
  if (next == nullptr) return Move::NotAllowed;
  Show(next, m_nStep + 1);
  return Move::Moved;
}

WizardFrame::Move WizardFrame::Back() {
  if (!CanGoBack()) return Move::NotAllowed;
  WizardStepDialog* previous = m_wizard.Back(m_pCurrent);
  if (previous == nullptr) return Move::NotAllowed;
  Show(previous, m_nStep - 1);
  return Move::Moved;
}

WizardFrame::Move WizardFrame::Finish() {
  if (!m_bOpen) return Move::NotAllowed;
  while (CanGoNext()) {
    const Move move = Next();
    if (move != Move::Moved) return move;
  }
  if (!Leave()) return Move::Refused;
  return Move::Moved;
}

WizardFrame::Move WizardFrame::LookAhead(const std::function<void()>& atEnd) {
  if (!m_bOpen) return Move::NotAllowed;
  const int shown = m_nStep;
  const std::size_t windowed = m_windowedSteps.size();
  Move move = Move::Moved;
  while (move == Move::Moved && m_nStep < StepCount() - 1) move = Next();
  if (move == Move::Moved && !Leave()) move = Move::Refused;
  atEnd();
  while (m_nStep > shown && Back() == Move::Moved) {
  }
  for (std::size_t made = windowed; made < m_windowedSteps.size(); ++made) m_windowedSteps[made]->DestroyWindow();
  m_windowedSteps.resize(windowed);
  return move;
}

bool WizardFrame::Leave() { return m_pCurrent->Dismiss() && (!m_leaveCheck || m_leaveCheck()); }

void WizardFrame::End() {
  if (!m_bOpen) return;
  // The windows go first: ExitRun destroys the step objects they belong to.
  DestroyStepWindows();
  m_pCurrent = nullptr;
  m_nStep = 0;
  // Cleared before ExitRun, so a repeated End, such as the destructor's after an explicit one,
  // returns at once.
  m_bOpen = false;
  m_wizard.ExitRun();
}

CMapStringToString& WizardFrame::Dictionary() const { return m_wizard.m_TemplateDict; }

TemplateDictionary WizardFrame::DictionaryCopy() const {
  TemplateDictionary copy;
  const CMapStringToString& map = Dictionary();
  for (POSITION position = map.GetStartPosition(); position != nullptr;) {
    CString key;
    CString value;
    map.GetNextAssoc(position, key, value);
    copy.emplace(key.str(), value.str());
  }
  return copy;
}

void WizardFrame::SetStepPreset(std::function<void()> preset) { m_stepPreset = std::move(preset); }

void WizardFrame::Show(WizardStepDialog* step, int stepNumber) {
  // A step's window lives from its first showing to the end of the run, so OnInitDialog runs
  // once per run.
  const bool bCreated = step->GetSafeHwnd() == nullptr;
  if (bCreated) {
    if (!step->Create(m_pStepParent)) {
      throw std::runtime_error("WizardFrame: cannot create the window of the step with dialog template " +
                               std::to_string(step->GetTemplateID()));
    }
    // Recorded only after Create succeeded; a failed one throws above with the former step still
    // current.
    m_windowedSteps.push_back(step);
  }
  m_pCurrent = step;
  m_nStep = stepNumber;
  SetActiveWindow(step->GetSafeHwnd());
  // Runs last, when CurrentStep, CurrentWindow and StepNumber already describe the new step. Going
  // back to a step with a window skips it, keeping what was entered there.
  if (bCreated && m_stepPreset) m_stepPreset();
}

void WizardFrame::DestroyStepWindows() {
  SetActiveWindow(nullptr);
  for (WizardStepDialog* step : m_windowedSteps) step->DestroyWindow();
  // The pointers must not outlast the run, since ExitRun destroys the steps they point to.
  m_windowedSteps.clear();
}
