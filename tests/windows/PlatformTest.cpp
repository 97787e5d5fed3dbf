// The platform's Windows back-end on the real system: dialogs from the module's RT_DIALOG
// resources through the resource chain, data exchange, message maps dispatching the system's
// notifications, message boxes, debugger output and atomic counters.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/CDialog.h"
#include "platform/classlib/Controls.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Resources.h"
#include "tests/windows/PlatformTestIds.h"

namespace {
// Drives real dialogs, message boxes, debugger output and counters through the platform layer and
// compares the results with what the system itself reports. The fixture enters the test program in
// the resource chain and collects the boxes; most of its tests then create a TestDialog, act on
// its controls by sent messages and read its members or the controls back. The chain, the box
// provider and the debug sink outlive a single test, so whoever sets one takes it down again.
class TestDialog : public CDialog {
 public:
  TestDialog() : CDialog(IDD_PLATFORM_TEST) {}

  int m_bInclude = 0;
  // The starting count and name are neither zero nor empty, so a test can tell that creation
  // copied them into the controls and that a failed exchange left them alone.
  int m_nCount = 3;
  CString m_strName = "caf\xC3\xA9";
  int m_nApplied = 0;
  int m_nSelectionChanges = 0;

 protected:
  // The order matters: the count is exchanged before the name, and the failed-exchange test relies
  // on a bad count stopping the run before the name is read.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, IDC_TEST_INCLUDE, m_bInclude);
    DDX_Text(pDX, IDC_TEST_COUNT, m_nCount);
    DDX_Text(pDX, IDC_TEST_NAME, m_strName);
  }

 private:
  void OnApply() { ++m_nApplied; }
  void OnSelectionChange() { ++m_nSelectionChanges; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_BN_CLICKED(IDC_TEST_APPLY, TestDialog::OnApply)
ON_LBN_SELCHANGE(IDC_TEST_LIST, TestDialog::OnSelectionChange)
END_MESSAGE_MAP()

std::string ControlText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  // With -1 as the source length the size includes the closing null, so an empty text gives 1.
  // That null is written into the string too and is dropped by pop_back below.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

// The test program's own module in the resource chain, and the boxes shown while it is there.
class WindowsBackEnd : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxInitExtensionModule(m_module, GetModuleHandleW(nullptr)));
    // Constructing the object is what enters the module in the chain. No pointer is kept here;
    // TearDown takes the module out by its handle.
    new CDynLinkLibrary(m_module);
    // Answering IDOK here keeps a modal box from halting the run. The lambda holds the fixture's
    // address, so the earlier provider must be back before the fixture is gone.
    m_previousProvider = SetMessageBoxProvider([this](const MessageBoxRequest& request) {
      m_boxes.push_back(std::string(request.caption) + ": " + std::string(request.text));
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxProvider(m_previousProvider);
    // The first test has already made this call itself, so there it runs a second time for a
    // module no longer in the chain.
    AfxTermResourceChainFor(m_module.hModule);
  }

  AFX_EXTENSION_MODULE m_module{};
  MessageBoxProvider m_previousProvider;
  std::vector<std::string> m_boxes;
};

TEST_F(WindowsBackEnd, DialogsAndTextsComeFromTheModulesInTheChain) {
  CString text;
  EXPECT_TRUE(text.LoadString(IDS_TEST_TEXT));
  EXPECT_EQ(text, "Caf\xC3\xA9 \xE2\x80\x94 ok");
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  char className[16] = {};
  GetClassNameA(dialog.m_hWnd, className, sizeof className);
  // "#32770" is the system's own dialog class, which shows that the dialog manager made the
  // window.
  EXPECT_STREQ(className, "#32770");
  EXPECT_EQ(ControlText(dialog.m_hWnd, IDC_TEST_APPLY), "Apply");

  // Once the module is out of the chain, the same dialog and string ids that were just found must
  // fail.
  AfxTermResourceChainFor(m_module.hModule);
  EXPECT_TRUE(AfxGetResourceChain().empty());
  TestDialog outsideTheChain;
  EXPECT_FALSE(outsideTheChain.Create());
  EXPECT_FALSE(text.LoadString(IDS_TEST_TEXT));
}

TEST_F(WindowsBackEnd, InitDialogFillsTheControlsAndFocusesTheFirstTabStop) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(ControlText(dialog.m_hWnd, IDC_TEST_COUNT), "3");
  EXPECT_EQ(ControlText(dialog.m_hWnd, IDC_TEST_NAME), "caf\xC3\xA9");
  EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, IDC_TEST_INCLUDE), UINT(BST_UNCHECKED));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog.m_hWnd, IDC_TEST_INCLUDE));
}

TEST_F(WindowsBackEnd, UpdateDataReadsWhatTheControlsHold) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  SendDlgItemMessageW(dialog.m_hWnd, IDC_TEST_INCLUDE, BM_CLICK, 0, 0);
  // Blanks around the number and a leading plus sign are accepted, so this reads as 42.
  SetDlgItemTextW(dialog.m_hWnd, IDC_TEST_COUNT, L" +42 ");
  // The last character is a surrogate pair in UTF-16 and must arrive as the four bytes F0 9F 98
  // 80, not as two separately converted halves.
  SetDlgItemTextW(dialog.m_hWnd, IDC_TEST_NAME, L"na\u00EFve \u2014 \U0001F600");
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.m_bInclude, 1);
  EXPECT_EQ(dialog.m_nCount, 42);
  EXPECT_EQ(dialog.m_strName, "na\xC3\xAFve \xE2\x80\x94 \xF0\x9F\x98\x80");
  EXPECT_TRUE(m_boxes.empty());
}

// The failed edit's text is selected, so that typing replaces it.
TEST_F(WindowsBackEnd, AFailedExchangeShowsItsBoxFocusesTheControlAndSkipsTheRest) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  SetDlgItemTextW(dialog.m_hWnd, IDC_TEST_COUNT, L"4x");
  SetDlgItemTextW(dialog.m_hWnd, IDC_TEST_NAME, L"changed");
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Tidewell: Please enter an integer."});
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog.m_hWnd, IDC_TEST_COUNT));
  // Starts at 1 so that the 0 expected below can only come from the control; the end of 2 is the
  // length of "4x".
  DWORD start = 1;
  DWORD end = 0;
  SendDlgItemMessageW(dialog.m_hWnd, IDC_TEST_COUNT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
  EXPECT_EQ(dialog.m_nCount, 3);
  // The edit holds "changed" by now, but the exchange stopped at the count, so the member keeps
  // its old value.
  EXPECT_EQ(dialog.m_strName, "caf\xC3\xA9");
}

// A click of the button and a click on a list item, each as the control itself notifies its
// dialog through the system.
TEST_F(WindowsBackEnd, TheMessageMapGetsTheControlsNotifications) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  SendDlgItemMessageW(dialog.m_hWnd, IDC_TEST_APPLY, BM_CLICK, 0, 0);
  EXPECT_EQ(dialog.m_nApplied, 1);

  HWND list = GetDlgItem(dialog.m_hWnd, IDC_TEST_LIST);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"second"));
  RECT item{};
  ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  // A point two pixels inside the second item, in the list's client coordinates, with x in the low
  // word and y in the high word.
  const LPARAM point = MAKELPARAM(item.left + 2, item.top + 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(list, WM_LBUTTONUP, 0, point);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(dialog.m_nSelectionChanges, 1);
  EXPECT_EQ(dialog.m_nApplied, 1);
}

TEST_F(WindowsBackEnd, ControlsAreClassLibraryObjectsOverTheirWindows) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  CWnd* item = dialog.GetDlgItem(IDC_TEST_LIST);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item, CWnd::FromHandle(GetDlgItem(dialog.m_hWnd, IDC_TEST_LIST)));
  EXPECT_EQ(item->GetDlgCtrlID(), IDC_TEST_LIST);
  EXPECT_EQ(CWnd::FromHandle(dialog.m_hWnd), &dialog);
  EXPECT_EQ(dialog.GetDlgItem(9999), nullptr);

  auto* list = dynamic_cast<CListBox*>(item);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->InsertString(-1, "Alpha"), 0);
  EXPECT_EQ(list->InsertString(-1, "\xC3\x89t\xC3\xA9"), 1);
  // The search ignores case and matches the start of an item, so "alp" finds "Alpha"; -1 starts it
  // at the top.
  EXPECT_EQ(list->FindString(-1, "alp"), 0);
  EXPECT_EQ(list->FindString(-1, "\xC3\x89t"), 1);
  CString text;
  // The length counts UTF-8 bytes, not characters: two for each accented letter and one for the t
  // make 5.
  EXPECT_EQ(list->GetText(1, text), 5);
  EXPECT_EQ(text, "\xC3\x89t\xC3\xA9");

  CWnd* edit = dialog.GetDlgItem(IDC_TEST_NAME);
  // EnableWindow returns whether the window was disabled before the call, hence false here and
  // true when it is enabled again.
  EXPECT_FALSE(edit->EnableWindow(FALSE));
  EXPECT_FALSE(IsWindowEnabled(edit->m_hWnd));
  EXPECT_TRUE(edit->EnableWindow(TRUE));

  EXPECT_TRUE(dialog.DestroyWindow());
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_FALSE(dialog.DestroyWindow());
}

TEST(WindowsSystemServices, BoxesGoToTheHostsProviderWhileOneIsInstalled) {
  std::string shown;
  const MessageBoxProvider previous = SetMessageBoxProvider([&](const MessageBoxRequest& request) {
    shown = std::string(request.caption) + "|" + std::string(request.text);
    return request.type == MB_ABORTRETRYIGNORE ? IDIGNORE : IDOK;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", MB_ABORTRETRYIGNORE), IDIGNORE);
  EXPECT_EQ(shown, "Caption|Text");
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
  // A null caption is shown as "Error" and a null text as an empty one.
  EXPECT_EQ(shown, "Error|");
  // The setter returns the provider it replaces, here the lambda. It must go before the test ends
  // because it refers to the local string.
  EXPECT_TRUE(SetMessageBoxProvider(previous));
}

TEST_F(WindowsBackEnd, TheHostsControlCallsReadTheSystemsControls) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(FindControl(dialog.m_hWnd, 4242), nullptr);
  EXPECT_EQ(FindControl(nullptr, IDC_TEST_NAME), nullptr);
  EXPECT_EQ(KindOfControl(dialog.m_hWnd), ControlKind::Dialog);
  const std::pair<int, ControlKind> kinds[] = {{IDC_TEST_INCLUDE, ControlKind::CheckBox},
                                               {IDC_TEST_COUNT, ControlKind::Edit},
                                               {IDC_TEST_LIST, ControlKind::ListBox},
                                               {IDC_TEST_APPLY, ControlKind::PushButton}};
  for (const auto& [id, kind] : kinds) {
    HWND control = FindControl(dialog.m_hWnd, id);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_EQ(IdOfControl(control), id);
    EXPECT_EQ(KindOfControl(control), kind) << id;
  }
  HWND name = FindControl(dialog.m_hWnd, IDC_TEST_NAME);
  EXPECT_EQ(TextOfControl(name), "caf\xC3\xA9");
  // This call takes UTF-8 text, unlike the wide system calls. The literal is split because the hex
  // escape would otherwise take in the following "e" as another digit.
  SendControlMessage(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x89"));
  EXPECT_EQ(TextOfControl(name), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x89");
  EXPECT_EQ(ControlText(dialog.m_hWnd, IDC_TEST_NAME), TextOfControl(name));

  HWND include = FindControl(dialog.m_hWnd, IDC_TEST_INCLUDE);
  EXPECT_FALSE(IsControlChecked(include));
  SendControlMessage(include, BM_CLICK);
  EXPECT_TRUE(IsControlChecked(include));
  EXPECT_TRUE(IsControlEnabled(include));
  EnableWindow(include, FALSE);
  EXPECT_FALSE(IsControlEnabled(include));
  EXPECT_NE(StyleOfControl(include) & WS_DISABLED, 0u);
  // Without LBS_NOTIFY a list box does not tell its dialog about a changed selection.
  EXPECT_NE(StyleOfControl(FindControl(dialog.m_hWnd, IDC_TEST_LIST)) & LBS_NOTIFY, 0u);
}

TEST_F(WindowsBackEnd, SelectingAListItemNotifiesTheDialogAsAUsersChoiceDoes) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  HWND list = FindControl(dialog.m_hWnd, IDC_TEST_LIST);
  for (const wchar_t* item : {L"first", L"second", L"third"}) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // A bare LB_SETCURSEL sends no LBN_SELCHANGE, so the count of 1 below shows that the helper
  // brings the notification about as well.
  SelectListItem(list, 2);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(dialog.m_nSelectionChanges, 1);
  // An item that is not there, or a disabled list, is no choice.
  SelectListItem(list, 3);
  // LB_SETCURSEL would take -1 as a request to clear the selection; here item 2 has to stay
  // selected.
  SelectListItem(list, -1);
  EnableWindow(list, FALSE);
  SelectListItem(list, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(dialog.m_nSelectionChanges, 1);
}

TEST_F(WindowsBackEnd, ATemplatesControlStylesAreReadFromItsDialogResource) {
  // Each item of the template is found, the last one too, past the others' classes and texts.
  const std::optional<DWORD> list = TemplateControlStyle(IDD_PLATFORM_TEST, IDC_TEST_LIST);
  ASSERT_TRUE(list);
  EXPECT_EQ(*list & (LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP), DWORD(LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP));
  const std::optional<DWORD> include = TemplateControlStyle(IDD_PLATFORM_TEST, IDC_TEST_INCLUDE);
  ASSERT_TRUE(include);
  // The button type is a number held in the low bits, not a set of flags, so it is masked out and
  // compared whole.
  EXPECT_EQ(*include & BS_TYPEMASK, DWORD(BS_AUTOCHECKBOX));
  const std::optional<DWORD> apply = TemplateControlStyle(IDD_PLATFORM_TEST, IDC_TEST_APPLY);
  ASSERT_TRUE(apply);
  EXPECT_EQ(*apply & BS_TYPEMASK, DWORD(BS_PUSHBUTTON));
  EXPECT_EQ(TemplateControlStyle(IDD_PLATFORM_TEST, 4242), std::nullopt);
  EXPECT_EQ(TemplateControlStyle(4242, IDC_TEST_LIST), std::nullopt);
}

TEST(WindowsSystemServices, DebuggerOutputReachesTheSinkAndABreakWithoutDebuggerGoesOn) {
  std::string output;
  SetDebugOutputSink([&](std::string_view text) { output += text; });
  OutputDebugStringA("TIDEWELL.AWX Initializing!\n");
  OutputDebugStringA(nullptr);
  // Under a debugger the break below would stop the program instead of writing its line, so the
  // test ends here in that case.
  ASSERT_FALSE(IsDebuggerPresent());
  DebugBreak();
  // The sink refers to the local string and has to be removed before that goes; the line sent
  // afterwards must not reach it.
  SetDebugOutputSink(nullptr);
  OutputDebugStringA("after the sink\n");
  EXPECT_EQ(output, "TIDEWELL.AWX Initializing!\nDebugBreak: no debugger attached, going on\n");
}

TEST(WindowsSystemServices, InterlockedCountersCountEveryChangeOfEveryThread) {
  constexpr int kThreads = 8;
  constexpr int kChanges = 20000;
  LONG counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The direction is copied into each thread because t moves on while the threads run; the
    // counter is shared by reference.
    threads.emplace_back([&counter, up = t % 2 == 0] {
      for (int i = 0; i < kChanges; ++i) up ? InterlockedIncrement(&counter) : InterlockedDecrement(&counter);
      if (up) InterlockedIncrement(&counter);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Four threads add 20001 each and four take away 20000 each: 80004 - 80000 = 4. The extra step
  // of the rising threads keeps the expected result from being the starting 0.
  EXPECT_EQ(counter, kThreads / 2);
}
}  // namespace
