// Every dialog of the module as the system's dialog manager makes it from the module's RT_DIALOG
// resource, compared control by control with what the Linux resource compiler reads from the same
// script: ids, classes, styles, texts and geometry.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/TextCompare.h"
#include "platform/win32/Win32.h"
#include "platform/windows/win32/WideText.h"
#include "tools/rc/ScriptParser.h"

namespace {
// The script, through the drive under which Wine shows the whole file system.
ResourceModel ReadScript() {
  return ScriptParser("Z:" TIDEWELL_SOURCE_DIR "/resources/tidewell.rc").Parse();
}

std::wstring ModuleBesideTheProgram() {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path = program;
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"tidewell.awx";
}

INT_PTR CALLBACK LeaveToTheDialogManager(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

std::string WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return NarrowText(text);
}

std::string ClassName(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// A rectangle in dialog units as pixels of the dialog's client area: the dialog manager turns
// the position and the size into pixels each on its own.
RECT InPixels(HWND dialog, int x, int y, int cx, int cy) {
  RECT rect{x, y, cx, cy};
  MapDialogRect(dialog, &rect);
  return RECT{rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
}

// What the system changes in the styles the script gives: every dialog gets the 3-D look; the
// border of an edit or a list box becomes its sunken client edge; a list box shows its vertical
// scroll bar only while its items do not fit, and these are empty.
DWORD SystemDialogStyle(DWORD style) { return style | DS_3DLOOK; }

bool IsEdit(const ControlItem& item) { return EqualsIgnoringCase(item.windowClass, "EDIT"); }
bool IsListBox(const ControlItem& item) { return EqualsIgnoringCase(item.windowClass, "LISTBOX"); }

DWORD SystemControlStyle(const ControlItem& item) {
  DWORD style = item.style;
  if (IsEdit(item) || IsListBox(item)) style &= ~DWORD(WS_BORDER);
  if (IsListBox(item)) style &= ~DWORD(WS_VSCROLL);
  return style;
}

DWORD SystemControlExStyle(const ControlItem& item) {
  return (IsEdit(item) || IsListBox(item)) && (item.style & WS_BORDER) ? WS_EX_CLIENTEDGE : 0;
}

RECT PlaceInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class WindowsDialogTemplates : public testing::Test {
 protected:
  void SetUp() override {
    m_module = LoadLibraryW(ModuleBesideTheProgram().c_str());
    ASSERT_NE(m_module, nullptr) << "LoadLibrary failed: " << GetLastError();
    m_frame = CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(m_frame, nullptr);
  }
  void TearDown() override {
    if (m_frame != nullptr) DestroyWindow(m_frame);
    if (m_module != nullptr) FreeLibrary(m_module);
  }

  HMODULE m_module = nullptr;
  HWND m_frame = nullptr;
};

TEST_F(WindowsDialogTemplates, EveryControlIsAsTheLinuxModelReadsTheScript) {
  const ResourceModel model = ReadScript();
  ASSERT_EQ(model.dialogs.size(), 5u);
  for (const Dialog& expected : model.dialogs) {
    SCOPED_TRACE("dialog " + std::to_string(expected.id));
    HWND dialog = CreateDialogParamW(m_module, MAKEINTRESOURCEW(expected.id), m_frame, LeaveToTheDialogManager, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ClassName(dialog), "#32770");
    EXPECT_EQ(DWORD(GetWindowLongW(dialog, GWL_STYLE)), SystemDialogStyle(expected.style));
    EXPECT_EQ(WindowText(dialog), expected.caption);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(Describe(client), Describe(InPixels(dialog, 0, 0, expected.cx, expected.cy)));

    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ControlItem& item : expected.items) {
      SCOPED_TRACE("control " + std::to_string(item.id) + " \"" + item.text + "\"");
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(GetDlgCtrlID(control), item.id & 0xFFFF);
      EXPECT_TRUE(EqualsIgnoringCase(ClassName(control), item.windowClass)) << ClassName(control);
      EXPECT_EQ(DWORD(GetWindowLongW(control, GWL_STYLE)), SystemControlStyle(item));
      // Controls of a DIALOG template never notify their parent of their creation.
      const DWORD exStyle = DWORD(GetWindowLongW(control, GWL_EXSTYLE)) & ~DWORD(WS_EX_NOPARENTNOTIFY);
      EXPECT_EQ(exStyle, SystemControlExStyle(item));
      EXPECT_EQ(WindowText(control), item.text);
      EXPECT_EQ(Describe(PlaceInParent(control)), Describe(InPixels(dialog, item.x, item.y, item.cx, item.cy)));
      control = GetWindow(control, GW_HWNDNEXT);
    }
    EXPECT_EQ(control, nullptr) << "the dialog manager made more controls than the script has";
    DestroyWindow(dialog);
  }
}
}  // namespace
