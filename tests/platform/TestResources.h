// A small hand-built resource image, a dialog class over it, and recorders for what the
// platform shows a person (message boxes, debugger output).
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/CDialog.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Resources.h"
#include "platform/classlib/Window.h"

namespace test_ids {
inline constexpr int kDialog = 200;
inline constexpr int kRadioA = 1001, kRadioB = 1002, kRadioC = 1003;  // one group
inline constexpr int kCheck = 1010, kCheckDisabled = 1011;            // the next group
inline constexpr int kManualRadio = 1012, kRadioD = 1013;  // kRadioD: automatic, in the group of kCheck
inline constexpr int kPush = 1020;
inline constexpr int kName = 1030, kCount = 1031, kAfterCount = 1032;
inline constexpr int kList = 1040;
inline constexpr int kMissing = 1999;
}  // namespace test_ids

// The image that holds dialog 200, strings 1 to 3 and a TEMPLATE resource.
extern const ResourceImage kTestImage;
// A second image with a string of its own and another text for string 1.
extern const ResourceImage kOtherImage;

// Enters an image into the resource chain for the life of the object.
class ScopedChainEntry {
 public:
  explicit ScopedChainEntry(const ResourceImage& image);
  ~ScopedChainEntry();
  ScopedChainEntry(const ScopedChainEntry&) = delete;
  ScopedChainEntry& operator=(const ScopedChainEntry&) = delete;

 private:
  HINSTANCE m_hModule;
};

// Records every message box and answers each with `answer`.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
  };
  std::vector<Box> boxes;
};

// Collects the debugger output.
class DebugOutputRecorder {
 public:
  DebugOutputRecorder();
  ~DebugOutputRecorder();
  DebugOutputRecorder(const DebugOutputRecorder&) = delete;
  DebugOutputRecorder& operator=(const DebugOutputRecorder&) = delete;

  std::string text;
};

// Dialog 200 with a message map and data exchange over some of its controls.
class TestDialog : public CDialog {
 public:
  TestDialog() : CDialog(test_ids::kDialog) {}

  CString m_strName = "initial";
  int m_nCount = 3;
  CString m_strAfterCount = "after";
  int m_bCheck = 0;

  std::vector<std::string> calls;
  BOOL m_bExchange = FALSE;  // DoDataExchange binds its controls only when set

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnRadioA() { calls.push_back("RadioA"); }
  void OnCheck() { calls.push_back("Check"); }
  void OnPush() { calls.push_back("Push"); }
  void OnSelChange() { calls.push_back("SelChange"); }

  DECLARE_MESSAGE_MAP()
};
