// The custom wizard the host drives through a run.
#include "wizard/TidewellAw.h"

#include "platform/wizardlib/WizardHost.h"
#include "resources/DictionaryKeys.h"
#include "resources/resource.h"
#include "wizard/Chooser.h"
#include "wizard/Debug.h"
#include "wizard/TableText.h"

namespace {

constexpr int kStepCount = 4;

// The defaults of every run, in the order they are written: a marker or a string-table text.
struct DefaultEntry {
  const char* key;
  const char* marker;  // nullptr: the value is the text textId
  UINT textId;
};

constexpr DefaultEntry kRunDefaults[] = {
    {Keys::FieldUserName, Markers::Default, 0},
    {Keys::FieldMailFrom, Markers::Default, 0},
    {Keys::FieldMailTo, Markers::Default, 0},
    {Keys::FieldSubject, Markers::Default, 0},
    {Keys::FieldHost, Markers::Default, 0},
    {Keys::Title, nullptr, IDS_DEFAULT_TITLE},
    {Keys::FieldMailFromVisible, Markers::Default, 0},
    {Keys::FieldUserNameVisible, Markers::Default, 0},
    {Keys::FieldMailToVisible, Markers::Default, 0},
    {Keys::FieldHostVisible, Markers::Default, 0},
    {Keys::FieldMailToValue, nullptr, IDS_DEFAULT_RECIPIENT},
    {Keys::FieldSubjectVisible, Markers::Default, 0},
    {Keys::FieldSubjectValue, nullptr, IDS_DEFAULT_SUBJECT},
};

}  // namespace

TidewellAw::TidewellAw() = default;

TidewellAw::~TidewellAw() {
  // A run the host never ended still owns its steps.
  delete m_pChooser;
}

void TidewellAw::InitializeRun() {
  // Created first: when allocation fails, the run held before stays as it was.
  Chooser* chooser = new Chooser;
  // A run that was never ended gives way to the new one.
  delete m_pChooser;
  m_pChooser = chooser;

  SetStepCount(kStepCount);
  // Unlike the base, the dictionary is not emptied: the host's entries stay.
  m_TemplateDict.RemoveKey(Keys::ProjTypeWin32);
  m_TemplateDict[Keys::ProjTypeJava] = Markers::ProjTypeJava;
  for (const DefaultEntry& entry : kRunDefaults) {
    m_TemplateDict[entry.key] = entry.marker != nullptr ? CString(entry.marker) : LoadTableText(entry.textId);
  }
}

void TidewellAw::FilterPlatforms(CStringList& platforms) {
  POSITION position = platforms.GetHeadPosition();
  while (position != nullptr) {
    // Take the following position before the entry may go.
    const POSITION current = position;
    const CString& name = platforms.GetNext(position);
    if (name.Left(1) != "J") platforms.RemoveAt(current);
  }
}

WizardStepDialog* TidewellAw::Next(WizardStepDialog* pStep) {
  TIDEWELL_ASSERT(m_pChooser != nullptr);
  if (m_pChooser == nullptr) return nullptr;
  return m_pChooser->Next(pStep);
}

WizardStepDialog* TidewellAw::Back(WizardStepDialog* pStep) {
  TIDEWELL_ASSERT(m_pChooser != nullptr);
  if (m_pChooser == nullptr) return nullptr;
  return m_pChooser->Back(pStep);
}

void TidewellAw::ExitRun() {
  TIDEWELL_ASSERT(m_pChooser != nullptr);
  delete m_pChooser;
  m_pChooser = nullptr;
}
