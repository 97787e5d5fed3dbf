// The module tidewell.awx as a Windows DLL: what its entry point does at load and unload and on
// the thread notices, the resources windres put into it, that it exports nothing, and a step made
// by the system's dialog manager from the module's own dialog resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/Resources.h"
#include "platform/wizardlib/WizardHost.h"
#include "resources/resource.h"
#include "tests/windows/ModuleBeside.h"

namespace {

// The module loaded, with the debugger output of its load and unload.
class WindowsModule : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the module is loaded, because the entry point writes its first line while
    // LoadLibraryW is still running.
    SetDebugOutputSink([this](std::string_view text) { m_output += text; });
    m_module = LoadLibraryW(ModuleBesideTheProgram().c_str());
    ASSERT_NE(m_module, nullptr) << "LoadLibrary failed: " << GetLastError();
  }
  void TearDown() override {
    // The module goes first, so that its unload text still finds the sink; the sink is then
    // cleared because it holds a pointer to this fixture.
    if (m_module != nullptr) FreeLibrary(m_module);
    SetDebugOutputSink(nullptr);
  }

  // The length comes from SizeofResource, since resource data has no terminating null. The bytes
  // are copied, so the text does not depend on the module staying loaded. A missing resource gives
  // an empty string.
  std::string Template(const char* name) const {
    HRSRC found = FindResourceA(m_module, name, "TEMPLATE");
    if (found == nullptr) return {};
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(m_module, found)));
    return std::string(bytes, SizeofResource(m_module, found));
  }

  std::string m_output;
  HMODULE m_module = nullptr;
};

TEST_F(WindowsModule, LoadingEntersTheModuleAndUnloadingTakesItOutInTheLinuxModulesOrder) {
  EXPECT_EQ(m_output, "TIDEWELL.AWX Initializing!\n");
  EXPECT_EQ(AfxGetResourceChain(), std::vector<HINSTANCE>{m_module});
  ASSERT_NE(GetRegisteredWizard(), nullptr);
  CString text;
  EXPECT_TRUE(text.LoadString(IDS_DIALOGBASE));
  EXPECT_EQ(text, "DialogBase");

  // The exchange empties m_module before the call, so TearDown does not free the module a second
  // time.
  ASSERT_TRUE(FreeLibrary(std::exchange(m_module, nullptr)));
  EXPECT_EQ(m_output, "TIDEWELL.AWX Initializing!\nTIDEWELL.AWX Terminating!\n");
  EXPECT_TRUE(AfxGetResourceChain().empty());
  EXPECT_EQ(GetRegisteredWizard(), nullptr);
}

// A thread that starts and ends while the module is loaded brings the system's thread notices
// (DLL_THREAD_ATTACH, DLL_THREAD_DETACH) to its DllMain: they write nothing and change nothing.
TEST_F(WindowsModule, ThreadNoticesWriteNothingAndChangeNothing) {
  CustomWizardBase* wizard = GetRegisteredWizard();
  const std::vector<HINSTANCE> chain = AfxGetResourceChain();
  m_output.clear();

  HANDLE thread = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr) << "CreateThread failed: " << GetLastError();
  // The detach notice runs in the ending thread before the thread counts as ended.
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);

  EXPECT_EQ(m_output, "");
  EXPECT_EQ(GetRegisteredWizard(), wizard);
  EXPECT_EQ(AfxGetResourceChain(), chain);
}

TEST_F(WindowsModule, ExportsNoFunction) {
  // A module handle is the address at which its image is mapped. The DOS header there gives the
  // offset of the NT headers, whose data directories hold offsets from that same address.
  const auto* image = reinterpret_cast<const unsigned char*>(m_module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& exports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // No export table at all is the plain case; a table that is present passes only if it lists no
  // functions and no names.
  if (exports.Size == 0) return;
  const auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(image + exports.VirtualAddress);
  EXPECT_EQ(directory->NumberOfFunctions, 0u);
  EXPECT_EQ(directory->NumberOfNames, 0u);
}

// The names of the DLLs a loaded module imports from, in lower case.
std::vector<std::string> ImportedDlls(HMODULE module) {
  const auto* image = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  // The import table carries no count: it ends with a descriptor whose Name is zero. Name is
  // itself an offset from the image's start to the DLL's name.
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image + imports.VirtualAddress); entry->Name != 0;
       ++entry) {
    std::string name = reinterpret_cast<const char*>(image + entry->Name);
    // The names keep whatever case the linker wrote, so they are lowered for comparison. The cast
    // matters because tolower is undefined for negative char values.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}

// The module and the platform share one C++ runtime, MinGW's DLL beside them.
TEST_F(WindowsModule, SharesOneCppRuntimeWithThePlatform) {
  const std::vector<std::string> moduleImports = ImportedDlls(m_module);
  EXPECT_NE(std::ranges::find(moduleImports, "libstdc++-6.dll"), moduleImports.end());
  EXPECT_NE(std::ranges::find(moduleImports, "tidewell_platform.dll"), moduleImports.end());
  // The platform DLL is already in the process because the module imports it. GetModuleHandleW
  // adds no reference, so there is nothing to free.
  const std::vector<std::string> platformImports = ImportedDlls(GetModuleHandleW(L"tidewell_platform.dll"));
  EXPECT_NE(std::ranges::find(platformImports, "libstdc++-6.dll"), platformImports.end());
}

TEST_F(WindowsModule, HoldsEveryResourceOfTheScript) {
  for (int id : {IDD_STEP1, IDD_STEP2_SUPPORT, IDD_STEP2_PERSON, IDD_STEP3, IDD_STEP4}) {
    EXPECT_NE(FindResourceA(m_module, MAKEINTRESOURCEA(id), RT_DIALOG), nullptr) << id;
  }
  EXPECT_NE(FindResourceA(m_module, MAKEINTRESOURCEA(IDI_TIDEWELL), RT_GROUP_ICON), nullptr);
  EXPECT_NE(FindResourceA(m_module, MAKEINTRESOURCEA(IDI_TIDEWELL_SMALL), RT_GROUP_ICON), nullptr);
  EXPECT_NE(FindResourceA(m_module, MAKEINTRESOURCEA(IDB_TIDEWELL), RT_BITMAP), nullptr);

  // Each template under its own name, every line ending in CR LF.
  for (const char* name : {"NEWPROJ.INF", "CONFIRM.INF", "README.TXT", "DIALOGBASE.JAVA", "SMTPMAIL.JAVA",
                           "MAILTPLT.JAVA"}) {
    const std::string text = Template(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_TRUE(text.ends_with("\r\n")) << name;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      ASSERT_EQ(text[at - 1], '\r') << name << " at byte " << at;
    }
  }

  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(m_module, path, MAX_PATH);
  DWORD ignored = 0;
  std::vector<char> block(GetFileVersionInfoSizeW(path, &ignored));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path, 0, DWORD(block.size()), block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
  EXPECT_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(0, 1)));
  EXPECT_EQ(fixed->dwFileVersionLS, DWORD(MAKELONG(1, 0)));
  EXPECT_EQ(fixed->dwFileOS, DWORD(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size));
  ASSERT_EQ(size, 2 * sizeof(WORD));
  EXPECT_EQ(translation[0], 0x409);
  EXPECT_EQ(translation[1], 1200);
}

// The first step, made by the dialog manager inside a frame window, takes a click through its
// message map and leaves with the choice in the dictionary.
TEST_F(WindowsModule, AStepIsARealDialogThatTakesClicks) {
  CustomWizardBase* wizard = GetRegisteredWizard();
  ASSERT_NE(wizard, nullptr);
  HWND frameWindow = CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(frameWindow, nullptr);
  CWnd frame;
  // The handle is only lent to the CWnd: this test made the window and destroys it itself at the
  // end.
  frame.m_hWnd = frameWindow;
  wizard->InitializeRun();
  WizardStepDialog* step = wizard->Next(nullptr);
  ASSERT_NE(step, nullptr);
  ASSERT_TRUE(step->Create(&frame));
  EXPECT_EQ(GetParent(step->m_hWnd), frameWindow);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(step->m_hWnd, IDC_S1_APPLET)), IDC_S1_APPLET);

  // BM_CLICK is sent, not posted, so the button has changed and its parent has been notified when
  // the call returns; no message loop is needed.
  SendDlgItemMessageW(step->m_hWnd, IDC_S1_APPLET, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(step->m_hWnd, IDC_S1_APPLET), UINT(BST_CHECKED));
  // The dictionary is looked at only after the step has been dismissed, since leaving the step is
  // what stores the choice.
  ASSERT_TRUE(step->Dismiss());
  CString value;
  EXPECT_TRUE(wizard->m_TemplateDict.Lookup("Applet", value));
  EXPECT_FALSE(wizard->m_TemplateDict.Lookup("Main", value));
  wizard->ExitRun();
  // The step's window goes before the frame window, which would otherwise take the dialog down
  // with it and leave the step holding a dead handle.
  step->DestroyWindow();
  // Takes back the lent handle, so that the CWnd no longer refers to the window when it is
  // destroyed.
  frame.m_hWnd = nullptr;
  DestroyWindow(frameWindow);
}
}  // namespace
