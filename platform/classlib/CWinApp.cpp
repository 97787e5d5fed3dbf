// CWinApp, the current application, and the class library's message box and abort routine.
#include "platform/classlib/CWinApp.h"

#include <cstdlib>

namespace {
// Tracks the current application object in one static pointer, from which message boxes take their
// caption.
constexpr const char* kDefaultAppName = "Tidewell";

CWinApp*& CurrentApp() {
  static CWinApp* app = nullptr;
  return app;
}
}  // namespace

// The name's pointer is stored, not its text, so the text must outlive the object.
CWinApp::CWinApp(const char* exeName) : m_pszExeName(exeName) { CurrentApp() = this; }

CWinApp::~CWinApp() {
  // An older object must not clear a newer one's registration.
  if (CurrentApp() == this) CurrentApp() = nullptr;
}

CWinApp* AfxGetApp() { return CurrentApp(); }

const char* AfxGetAppName() {
  const CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_pszExeName == nullptr) return kDefaultAppName;
  return app->m_pszExeName;
}

int AfxMessageBox(const char* text, UINT type) { return MessageBoxA(GetActiveWindow(), text, AfxGetAppName(), type); }

void AfxAbort() { std::abort(); }
