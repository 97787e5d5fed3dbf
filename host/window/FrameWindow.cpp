// The wizard frame's top-level window, over the system's window class of its own.
#include "host/window/FrameWindow.h"

#include "host/base/HostError.h"

namespace {

constexpr wchar_t kClassName[] = L"TidewellFrame";

// Registers the frame's window class the first time it is needed.
void RegisterFrameClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) {
    throw HostError(ExitStatus::GenerationFailed, "cannot register the wizard frame's window class");
  }
}

}  // namespace

FrameWindow::FrameWindow() {
  RegisterFrameClass();
  m_window.m_hWnd = ::CreateWindowExW(0, kClassName, L"Tidewell", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                      nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (m_window.m_hWnd == nullptr) {
    throw HostError(ExitStatus::GenerationFailed, "cannot create the wizard frame's window");
  }
}

FrameWindow::~FrameWindow() {
  ::DestroyWindow(m_window.m_hWnd);
  m_window.m_hWnd = nullptr;
}

CWnd* FrameWindow::StepParent() { return &m_window; }
