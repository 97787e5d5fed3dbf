// The module's own assertion report and debugger output.
#include "wizard/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/classlib/CWinApp.h"

LONG AssertNesting = -1;

namespace {

constexpr std::size_t kMessageSize = 520;
constexpr std::size_t kDebugLineSize = 540;  // the message, "Assertion Failed: ", "\n", zero
constexpr int kTraceSize = 512;

constexpr UINT kAssertionBoxType = MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND;

}  // namespace

BOOL ReportAssertion(const char* fileName, int line) {
  char message[kMessageSize];
  std::snprintf(message, sizeof message, "File %s, Line %d", fileName, line);
  char debugLine[kDebugLineSize];
  std::snprintf(debugLine, sizeof debugLine, "Assertion Failed: %s\n", message);
  OutputDebugStringA(debugLine);

  // Another report is showing its box: break at once and let the caller carry on.
  if (InterlockedIncrement(&AssertNesting) > 0) {
    InterlockedDecrement(&AssertNesting);
    DebugBreak();
    return FALSE;
  }

  HWND owner = GetActiveWindow();
  if (owner != nullptr) owner = GetLastActivePopup(owner);
  int choice = MessageBoxA(owner, message, "Assertion Failed!", kAssertionBoxType);
  InterlockedDecrement(&AssertNesting);

  if (choice == IDIGNORE) return FALSE;
  if (choice == IDRETRY) return TRUE;
  // Abort, or a box that could not be shown.
  AfxAbort();
  return TRUE;
}

void Trace(const char* format, ...) {
  char text[kTraceSize];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);

  TIDEWELL_ASSERT(length >= 0 && length < kTraceSize);
  // Once the assertion is ignored the text goes out cut at the buffer, where vsnprintf ended
  // it; a formatting error leaves nothing to write but the prefix.
  if (length < 0) text[0] = '\0';

  std::string output;
  if (const CWinApp* app = AfxGetApp()) {
    output += app->m_pszExeName;
    output += ": ";
  }
  output += text;
  OutputDebugStringA(output.c_str());
}
