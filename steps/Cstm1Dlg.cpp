// Step 1: the kind of mail and the kind of project.
#include "steps/Cstm1Dlg.h"

#include "platform/classlib/DataExchange.h"
#include "resources/DictionaryKeys.h"
#include "resources/resource.h"
#include "wizard/TableText.h"
#include "wizard/TidewellAw.h"

Cstm1Dlg::Cstm1Dlg()
    : WizardStepDialog(IDD_STEP1),
      m_bPersonToPerson(FALSE),
      m_bTechSupport(TRUE),
      m_bApplet(FALSE),
      m_bMain(TRUE),
      m_bAppletBased(FALSE),
      m_bComponent(FALSE) {}

Cstm1Dlg::~Cstm1Dlg() = default;

void Cstm1Dlg::DoDataExchange(CDataExchange* pDX) {
  // The radio buttons reach the members through their click handlers, not through exchange.
  WizardStepDialog::DoDataExchange(pDX);
}

BEGIN_MESSAGE_MAP(Cstm1Dlg, WizardStepDialog)
ON_BN_CLICKED(IDC_S1_TECH_SUPPORT, Cstm1Dlg::OnTechSupport)
ON_BN_CLICKED(IDC_S1_PERSON_TO_PERSON, Cstm1Dlg::OnPersonToPerson)
ON_BN_CLICKED(IDC_S1_APPLICATION, Cstm1Dlg::OnApplication)
ON_BN_CLICKED(IDC_S1_APPLET, Cstm1Dlg::OnApplet)
ON_BN_CLICKED(IDC_S1_APPLICATION_MODULE, Cstm1Dlg::OnApplicationModule)
ON_BN_CLICKED(IDC_S1_APPLET_MODULE, Cstm1Dlg::OnAppletModule)
END_MESSAGE_MAP()

BOOL Cstm1Dlg::OnInitDialog() {
  // The buttons of the members' initial values, whatever the members hold now.
  SendDlgItemMessage(IDC_S1_TECH_SUPPORT, BM_SETCHECK, BST_CHECKED);
  SendDlgItemMessage(IDC_S1_APPLICATION, BM_SETCHECK, BST_CHECKED);
  return WizardStepDialog::OnInitDialog();
}

void Cstm1Dlg::OnTechSupport() {
  m_bTechSupport = TRUE;
  m_bPersonToPerson = FALSE;
}

void Cstm1Dlg::OnPersonToPerson() {
  m_bPersonToPerson = TRUE;
  m_bTechSupport = FALSE;
}

void Cstm1Dlg::OnApplication() {
  m_bMain = TRUE;
  m_bApplet = m_bAppletBased = m_bComponent = FALSE;
}

void Cstm1Dlg::OnApplet() {
  m_bApplet = TRUE;
  m_bMain = m_bAppletBased = m_bComponent = FALSE;
}

void Cstm1Dlg::OnApplicationModule() {
  m_bComponent = TRUE;
  m_bApplet = m_bMain = m_bAppletBased = FALSE;
}

void Cstm1Dlg::OnAppletModule() {
  m_bAppletBased = TRUE;
  m_bApplet = m_bMain = m_bComponent = FALSE;
}

namespace {

// Sets the chosen project-kind key and removes the other three.
void WriteProjectKind(CMapStringToString& dict, const char* chosen) {
  for (const char* key : {Keys::Applet, Keys::Main, Keys::AppletBased, Keys::Component}) {
    if (key == chosen) continue;
    dict.RemoveKey(key);
  }
  dict[chosen] = Markers::ProjectKind;
}

}  // namespace

BOOL Cstm1Dlg::Dismiss() {
  if (!UpdateData(TRUE)) return FALSE;

  CMapStringToString& dict = Tidewellaw.m_TemplateDict;
  for (const TextKey& text : kProgramTexts) dict[text.key] = LoadTableText(text.textId);

  if (m_bApplet) WriteProjectKind(dict, Keys::Applet);
  if (m_bMain) WriteProjectKind(dict, Keys::Main);
  if (m_bAppletBased) WriteProjectKind(dict, Keys::AppletBased);
  if (m_bComponent) WriteProjectKind(dict, Keys::Component);

  // Copy before assigning: reading Root adds it, empty, when the host has not set it.
  const CString root = dict[Keys::Root];
  dict[Keys::ClassName] = root;
  return TRUE;
}
