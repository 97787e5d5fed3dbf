// The application object, message boxes of the class library, and its abort routine.
#pragma once

#include "platform/classlib/CObject.h"

class CWinApp : public CCmdTarget {
 public:
  // Becomes the current application until destroyed.
  explicit CWinApp(const char* exeName);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  const char* m_pszExeName;
};

// The current application object, or nullptr.
CWinApp* AfxGetApp();

// The caption of the class library's message boxes: the application's executable name, or
// "Tidewell" without an application.
const char* AfxGetAppName();

// A message box owned by the active window, captioned with the application's name.
int AfxMessageBox(const char* text, UINT type = MB_OK);

// Ends the process at once.
void AfxAbort();
