// A fixture that loads the built module and drives wizard runs through the frame as a user would.
#include "tests/wizard/WizardRunTest.h"

#include "platform/classlib/Resources.h"

void WizardRunTest::SetUp() {
  SetMessageBoxProvider([this](const MessageBoxRequest& request) {
    m_boxes.push_back({std::string(request.text), std::string(request.caption), request.type});
    return (request.type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE ? IDIGNORE : IDOK;
  });
  SetDebugOutputSink([this](std::string_view text) { m_debugOutput += text; });
  m_module.emplace(LoadedModule::Load(TIDEWELL_AWX_PATH).ValueOrThrow());
}

void WizardRunTest::TearDown() {
  // The frame goes before the module whose wizard it drives. The hooks go last, since they refer
  // to this fixture and must still work during unloading.
  m_frame.reset();
  m_module.reset();
  SetDebugOutputSink(nullptr);
  SetMessageBoxProvider(nullptr);
}

// The module stays loaded, so the new run sees the dictionary as the previous one left it. The
// returned reference is valid until the next StartRun or TearDown.
WizardFrame& WizardRunTest::StartRun(const std::string& name) {
  m_frame.reset();
  m_frame.emplace(Wizard(), name);
  m_frame->Start();
  return *m_frame;
}

Window& WizardRunTest::Control(int id) {
  Window* control = m_frame->CurrentWindow()->FindChild(id);
  if (control == nullptr) {
    ADD_FAILURE() << "step " << m_frame->StepNumber() << " has no control " << id;
    // A reference cannot be null, so the missing control ends the test here.
    throw std::runtime_error("missing control");
  }
  return *control;
}

void WizardRunTest::Click(int id) { SendMessage(&Control(id), BM_CLICK); }

void WizardRunTest::SetText(int id, const std::string& text) {
  // SendMessage returns after the text is handled, so the pointer need only last for this call.
  SendMessage(&Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string WizardRunTest::Text(int id) { return Control(id).text; }

bool WizardRunTest::Checked(int id) { return SendMessage(&Control(id), BM_GETCHECK) == BST_CHECKED; }

void WizardRunTest::Select(int listId, int index) { SelectListItem(&Control(listId), index); }

std::vector<std::string> WizardRunTest::Items(int listId) { return Control(listId).items; }

// A fatal assertion leaves just this helper, not the calling test.
void WizardRunTest::Next() { ASSERT_EQ(m_frame->Next(), WizardFrame::Move::Moved) << "at step " << m_frame->StepNumber(); }

void WizardRunTest::Back() { ASSERT_EQ(m_frame->Back(), WizardFrame::Move::Moved) << "at step " << m_frame->StepNumber(); }

void WizardRunTest::NextTo(int stepNumber) {
  while (m_frame->StepNumber() < stepNumber) {
    const int before = m_frame->StepNumber();
    Next();
    // Next returns normally even after a failed move, so without this check the loop would never
    // end.
    if (m_frame->StepNumber() == before) return;
  }
}

void WizardRunTest::BackTo(int stepNumber) {
  while (m_frame->StepNumber() > stepNumber) {
    const int before = m_frame->StepNumber();
    Back();
    if (m_frame->StepNumber() == before) return;
  }
}

Dictionary WizardRunTest::Snapshot() {
  Dictionary entries;
  const CMapStringToString& dict = Wizard().m_TemplateDict;
  CString key;
  CString value;
  for (POSITION position = dict.GetStartPosition(); position != nullptr;) {
    dict.GetNextAssoc(position, key, value);
    entries[key.str()] = value.str();
  }
  return entries;
}

// Checks the listed keys only and reports each mismatch instead of stopping at the first.
void WizardRunTest::ExpectEntries(const Expected& expected) {
  const Dictionary entries = Snapshot();
  for (const auto& [key, value] : expected) {
    const auto found = entries.find(key);
    if (!value) {
      // The message is built only on failure, when found points to a real entry, so reading its
      // value is valid.
      EXPECT_EQ(found, entries.end()) << key << " should be absent, holds \"" << found->second << "\"";
      continue;
    }
    if (found == entries.end()) {
      ADD_FAILURE() << key << " should be \"" << *value << "\", is absent";
      continue;
    }
    EXPECT_EQ(found->second, *value) << "key " << key;
  }
}

std::string WizardRunTest::TableText(UINT id) {
  std::string text;
  EXPECT_TRUE(AfxLoadString(id, text)) << "string-table text " << id;
  return text;
}
