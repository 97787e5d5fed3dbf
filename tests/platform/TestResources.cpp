// The test resource image and the recorders.
#include "tests/platform/TestResources.h"

#include "platform/classlib/MessageMap.h"

namespace {
// Holds the data and helpers the platform tests share: two resource images put together from
// static tables, three scoped helpers, and the data exchange and message map of TestDialog. Each
// scoped helper installs something global in its constructor, a chain entry, a message-box
// provider or an output sink, and takes it out in its destructor, so a test that ends early leaves
// nothing behind.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order matters. WS_GROUP opens a group that runs up to the next item with that style: A, B
// and C form one, and Check opens the next, which reaches over Off, Manual and D until Push. The
// first item with WS_TABSTOP gets the initial focus.
const DialogItemTemplate kItems[] = {
    {"BUTTON", "A", test_ids::kRadioA, kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 40, 10},
    {"BUTTON", "B", test_ids::kRadioB, kChild | BS_AUTORADIOBUTTON, 10, 22, 40, 10},
    {"BUTTON", "C", test_ids::kRadioC, kChild | BS_AUTORADIOBUTTON, 10, 34, 40, 10},
    {"BUTTON", "Check", test_ids::kCheck, kChild | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 60, 10, 50, 10},
    {"BUTTON", "Off", test_ids::kCheckDisabled, kChild | BS_AUTOCHECKBOX | WS_DISABLED, 60, 22, 50, 10},
    {"BUTTON", "Manual", test_ids::kManualRadio, kChild | BS_RADIOBUTTON, 60, 34, 50, 10},
    {"BUTTON", "D", test_ids::kRadioD, kChild | BS_AUTORADIOBUTTON, 60, 46, 50, 10},
    {"BUTTON", "Push", test_ids::kPush, kChild | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 120, 10, 50, 14},
    {"STATIC", "Name:", -1, kChild | SS_LEFT, 10, 50, 30, 8},
    {"EDIT", "", test_ids::kName, kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 45, 50, 80, 12},
    {"EDIT", "", test_ids::kCount, kChild | WS_BORDER | WS_TABSTOP, 45, 64, 30, 12},
    {"EDIT", "", test_ids::kAfterCount, kChild | WS_BORDER | WS_TABSTOP, 45, 78, 80, 12},
    {"LISTBOX", "", test_ids::kList, kChild | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 10, 95, 120, 40},
};

const DialogTemplate kDialogs[] = {
    {test_ids::kDialog, DS_SETFONT | DS_CONTROL | WS_CHILD, 0, 0, 200, 140, "Test", "MS Sans Serif", 8, kItems},
};

const StringTableEntry kStrings[] = {
    {1, u"FrameTest"},
    {2, u"Caf\u00e9 \u20ac"},
    {3, u"\U0001F600 \xD800!"},  // a pair, then a lone high surrogate
};

const unsigned char kTemplateBytes[] = {'$', '$', 'I', 'F'};
const RawResource kRaw[] = {
    {"TEMPLATE", "NEWPROJ.INF", 0, kTemplateBytes},
    {"ICON", "", 125, kTemplateBytes},
};

const StringTableEntry kOtherStrings[] = {
    {1, u"Other"},
    {99, u"only here"},
};
}  // namespace

const ResourceImage kTestImage{"TEST.AWX", 1033, kDialogs, kStrings, kRaw, nullptr};
// Without dialogs of its own, this image cannot answer for dialog 200 once kTestImage has left the
// chain.
const ResourceImage kOtherImage{"OTHER.AWX", 1033, {}, kOtherStrings, {}, nullptr};

// The address of the image serves as the module handle, and the destructor uses the same handle to
// take the entry out.
ScopedChainEntry::ScopedChainEntry(const ResourceImage& image) : m_hModule(&image) {
  AFX_EXTENSION_MODULE module{};
  AfxInitExtensionModule(module, m_hModule);
  new CDynLinkLibrary(module);
}

ScopedChainEntry::~ScopedChainEntry() { AfxTermResourceChainFor(m_hModule); }

MessageBoxRecorder::MessageBoxRecorder(int answer) {
  // The provider captures this, so it must be uninstalled before the recorder dies. The texts are
  // copied into strings, which keeps the record independent of the request.
  SetMessageBoxProvider([this, answer](const MessageBoxRequest& request) {
    boxes.push_back({request.owner, std::string(request.text), std::string(request.caption), request.type});
    return answer;
  });
}

// Leaves no provider at all instead of bringing back an earlier one, so recorders cannot be
// nested.
MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxProvider(nullptr); }

DebugOutputRecorder::DebugOutputRecorder() {
  SetDebugOutputSink([this](std::string_view line) { text += line; });
}

DebugOutputRecorder::~DebugOutputRecorder() { SetDebugOutputSink(nullptr); }

void TestDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (!m_bExchange) return;
  // The failure tests rely on this order: kName is exchanged before the integer, kAfterCount after
  // it.
  DDX_Text(pDX, test_ids::kName, m_strName);
  DDX_Text(pDX, test_ids::kCount, m_nCount);
  DDX_Text(pDX, test_ids::kAfterCount, m_strAfterCount);
  DDX_Check(pDX, test_ids::kCheck, m_bCheck);
}

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_BN_CLICKED(test_ids::kRadioA, TestDialog::OnRadioA)
ON_BN_CLICKED(test_ids::kCheck, TestDialog::OnCheck)
ON_BN_CLICKED(test_ids::kPush, TestDialog::OnPush)
ON_LBN_SELCHANGE(test_ids::kList, TestDialog::OnSelChange)
END_MESSAGE_MAP()
