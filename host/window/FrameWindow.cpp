// The wizard frame's top-level window, over the system's window class of its own. The frame is
// the dialog of the system's dialog navigation: the message loop passes its messages through
// IsDialogMessage, which sends it the dialog manager's messages (WM_NEXTDLGCTL, DM_GETDEFID) and
// Escape as IDCANCEL; the step dialogs are control parents, so Tab goes through their controls.
#include "host/window/FrameWindow.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/base/HostError.h"
#include "host/base/SystemError.h"
#include "platform/windows/win32/WideText.h"

namespace {

// Gives the wizard a native window: the step's dialog on top, a separator and four buttons below.
// Present takes the frame's current step, hides the others, has Arrange size the window round it,
// and picks the default button. Input goes the other way, from WindowProc through Handle to the
// command handler, which gets a FrameCommand for a click, Escape or the close box. kButtons and
// m_buttons share their index, so both must keep the same order.
constexpr wchar_t kClassName[] = L"TidewellFrame";
// No sizing border and no maximize box, so the person cannot change the size that Arrange works
// out.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

struct ButtonSpec {
  FrameCommand command;
  int id;
  const wchar_t* label;  // the letter after & is the Alt mnemonic
};
// Cancel has the id that Escape sends.
constexpr std::array<ButtonSpec, 4> kButtons = {{
    {FrameCommand::Back, 0x3023, L"< &Back"},
    {FrameCommand::Next, 0x3024, L"&Next >"},
    {FrameCommand::Finish, 0x3025, L"&Finish"},
    {FrameCommand::Cancel, IDCANCEL, L"Cancel"},
}};

// The layout in dialog units of the step's font.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;  // none between Back and Next, which belong together

// 0 stands for no such button, and the answer to DM_GETDEFID treats it as no default.
int IdOf(FrameCommand command) {
  for (const ButtonSpec& spec : kButtons) {
    if (spec.command == command) return spec.id;
  }
  return 0;
}

// Registers the frame's window class the first time it is needed.
void RegisterFrameClass(WNDPROC windowProc) {
  // A function's static is set once, so the first frame registers the class for later ones. A
  // failed attempt is kept too, and every later call throws.
  static const bool registered = [windowProc] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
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

// A rectangle in dialog units of `dialog`'s font, in pixels.
RECT DialogUnits(HWND dialog, int left, int top, int right, int bottom) {
  // MapDialogRect needs a real dialog, whose font sets the units, so callers pass the step and not
  // the frame.
  RECT rect{left, top, right, bottom};
  ::MapDialogRect(dialog, &rect);
  return rect;
}

INT_PTR CALLBACK MeasuringDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

struct Measuring {
  HWND parent;
  SIZE largest;
};

BOOL CALLBACK MeasureDialog(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR context) {
  auto& measuring = *reinterpret_cast<Measuring*>(context);
  HRSRC found = ::FindResourceW(module, name, type);
  const void* resource = found != nullptr ? ::LockResource(::LoadResource(module, found)) : nullptr;
  if (resource == nullptr) return TRUE;
  // A copy without WS_VISIBLE; a DLGTEMPLATEEX has its style after its version, signature, help
  // id and extended style.
  std::vector<DWORD> copy((::SizeofResource(module, found) + sizeof(DWORD) - 1) / sizeof(DWORD));
  std::memcpy(copy.data(), resource, ::SizeofResource(module, found));
  const bool extended = copy.size() > 3 && LOWORD(copy[0]) == 1 && HIWORD(copy[0]) == 0xFFFF;
  copy[extended ? 3 : 0] &= ~DWORD(WS_VISIBLE);
  HWND dialog = ::CreateDialogIndirectParamW(module, reinterpret_cast<const DLGTEMPLATE*>(copy.data()),
                                             measuring.parent, MeasuringDialogProc, 0);
  if (dialog == nullptr) return TRUE;
  RECT rect{};
  ::GetWindowRect(dialog, &rect);
  ::DestroyWindow(dialog);
  measuring.largest.cx = std::max(measuring.largest.cx, rect.right - rect.left);
  measuring.largest.cy = std::max(measuring.largest.cy, rect.bottom - rect.top);
  return TRUE;
}

// Makes a dialog, hidden, from each dialog template of `module`, in `parent`, and gives the largest
// width and the largest height of their windows: the sizes the dialog manager gives the steps.
SIZE LargestDialog(HMODULE module, HWND parent) {
  Measuring measuring{parent, {}};
  const LPCWSTR dialogType = MAKEINTRESOURCEW(5);  // RT_DIALOG
  ::EnumResourceNamesW(module, dialogType, MeasureDialog, reinterpret_cast<LONG_PTR>(&measuring));
  return measuring.largest;
}

bool CanTakeFocus(HWND window) {
  return window != nullptr && ::IsWindow(window) && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

}  // namespace

FrameWindow::FrameWindow() {
  RegisterFrameClass(WindowProc);
  // WM_NCCREATE attaches the object to the window.
  HWND created = ::CreateWindowExW(0, kClassName, L"Tidewell", kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  if (created == nullptr) {
    m_window.m_hWnd = nullptr;
    throw HostError(ExitStatus::GenerationFailed,
                    "cannot create the wizard frame's window: " + SystemText(LastSystemError()));
  }
  CreateButtons();
}

// DestroyWindow sends its last messages to Handle before it returns, and Handle reads the stored
// handle, so that is cleared afterwards. Child windows, a step's among them, are destroyed with
// the frame.
FrameWindow::~FrameWindow() {
  ::DestroyWindow(m_window.m_hWnd);
  m_window.m_hWnd = nullptr;
}

CWnd* FrameWindow::StepParent() { return &m_window; }

// Compares the class name before it casts the user data, because a parent of another class may
// keep anything there. Gives null for a null step, a step without a parent, or a parent of another
// class.
FrameWindow* FrameWindow::Holding(HWND step) {
  HWND parent = step != nullptr ? ::GetParent(step) : nullptr;
  wchar_t className[32] = {};
  if (parent == nullptr || ::GetClassNameW(parent, className, 32) == 0 || std::wstring_view(className) != kClassName) {
    return nullptr;
  }
  return reinterpret_cast<FrameWindow*>(::GetWindowLongPtrW(parent, GWLP_USERDATA));
}

HWND FrameWindow::Button(FrameCommand command) const {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (kButtons[i].command == command) return m_buttons[i];
  }
  return nullptr;
}

std::string FrameWindow::TitleLine(const WizardFrame& frame) { return frame.Title() + " - " + frame.StepLine(); }

void FrameWindow::SetCommandHandler(std::function<void(FrameCommand)> handler) { m_handler = std::move(handler); }

void FrameWindow::CreateButtons() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  m_hSeparator = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, 0, 0, 0,
                                   m_window.m_hWnd, nullptr, instance, nullptr);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtons[i].id));
    m_buttons[i] = ::CreateWindowExW(0, L"BUTTON", kButtons[i].label, kButtonStyle, 0, 0, 0, 0, m_window.m_hWnd, id,
                                     instance, nullptr);
    if (m_buttons[i] == nullptr) {
      throw HostError(ExitStatus::GenerationFailed,
                      "cannot create the wizard frame's buttons: " + SystemText(LastSystemError()));
    }
  }
}

void FrameWindow::Present(const WizardFrame& frame) {
  HWND step = frame.CurrentWindow();
  ::SetWindowTextW(m_window.m_hWnd, WideText(TitleLine(frame)).c_str());
  // Every other child is a step's window.
  for (HWND child = ::GetWindow(m_window.m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const bool button = std::find(std::begin(m_buttons), std::end(m_buttons), child) != std::end(m_buttons);
    if (!button && child != m_hSeparator && child != step) ::ShowWindow(child, SW_HIDE);
  }
  if (step != nullptr) Arrange(step);

  ::EnableWindow(Button(FrameCommand::Back), frame.CanGoBack());
  ::EnableWindow(Button(FrameCommand::Next), frame.CanGoNext());
  // Next is the default while the frame can go on, else Finish. The id also answers DM_GETDEFID,
  // which is how Enter finds its button, so the id and the button styles must change together.
  m_nDefaultId = IdOf(frame.CanGoNext() ? FrameCommand::Next : FrameCommand::Finish);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const LONG style = kButtons[i].id == m_nDefaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    ::SendMessageW(m_buttons[i], BM_SETSTYLE, style, TRUE);
  }
}

SIZE FrameWindow::StepArea(HWND step) {
  const auto module = reinterpret_cast<HMODULE>(::GetWindowLongPtrW(step, GWLP_HINSTANCE));
  if (module != m_hStepModule) {
    m_hStepModule = module;
    m_stepArea = LargestDialog(module, m_window.m_hWnd);
  }
  // The step itself, should its module's templates not give its size.
  RECT stepRect{};
  ::GetWindowRect(step, &stepRect);
  return SIZE{std::max(m_stepArea.cx, stepRect.right - stepRect.left),
              std::max(m_stepArea.cy, stepRect.bottom - stepRect.top)};
}

void FrameWindow::Arrange(HWND step) {
  // The step's dialog keeps the size the dialog manager gave it from its template; it comes first
  // in the tab order, and the dialog navigation goes into it.
  ::SetWindowLongPtrW(step, GWL_EXSTYLE, ::GetWindowLongPtrW(step, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  const RECT margin = DialogUnits(step, 0, 0, kMargin, kMargin);
  const RECT button = DialogUnits(step, 0, 0, kButtonWidth, kButtonHeight);
  const RECT gap = DialogUnits(step, 0, 0, kButtonGap, 0);
  // Every step gets the room of the largest, so that the frame keeps one size.
  const SIZE area = StepArea(step);
  const int stepWidth = area.cx;
  const int stepHeight = area.cy;
  ::SetWindowPos(step, HWND_TOP, margin.right, margin.bottom, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ::ShowWindow(step, SW_SHOWNA);

  const int buttonsWidth = 4 * button.right + 2 * gap.right;
  const int clientWidth = std::max(stepWidth, buttonsWidth) + 2 * margin.right;
  const int separatorTop = margin.bottom + stepHeight + margin.bottom;
  const int buttonTop = separatorTop + margin.bottom;
  const int clientHeight = buttonTop + button.bottom + margin.bottom;
  ::SetWindowPos(m_hSeparator, nullptr, margin.right, separatorTop, clientWidth - 2 * margin.right, 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(step, WM_GETFONT, 0, 0));
  int left = clientWidth - margin.right - buttonsWidth;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    ::SendMessageW(m_buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SetWindowPos(m_buttons[i], nullptr, left, buttonTop, button.right, button.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    left += button.right + (kButtons[i].command == FrameCommand::Back ? 0 : gap.right);
  }

  RECT window{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&window, kFrameStyle, FALSE, 0);
  ::SetWindowPos(m_window.m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(m_window.m_hWnd, nullptr, TRUE);
}

// Centres the window by the size it has now, so Present must have sized it before. A window larger
// than the screen starts at 0: with a width of 1200 on 1000, (1000 - 1200) / 2 = -100 becomes 0,
// which keeps its top left corner in view.
void FrameWindow::Show(bool visible) {
  HWND window = m_window.m_hWnd;
  if (!visible) {
    ::ShowWindow(window, SW_HIDE);
    return;
  }
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int left = std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  ::SetWindowPos(window, HWND_TOP, left, top, 0, 0, SWP_NOSIZE);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  ::UpdateWindow(window);
}

void FrameWindow::MoveFocus(WPARAM wParam, LPARAM lParam) {
  // As the dialog manager's own: lParam set, wParam is the control; else wParam set goes back.
  HWND target = lParam != 0 ? reinterpret_cast<HWND>(wParam)
                            : ::GetNextDlgTabItem(m_window.m_hWnd, ::GetFocus(), wParam != 0);
  if (!CanTakeFocus(target)) return;
  // A control that takes a selection, such as an edit field, has its text selected on entry, as in
  // a system dialog.
  if (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageW(target, EM_SETSEL, 0, -1);
  ::SetFocus(target);
}

LRESULT CALLBACK FrameWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* frame = static_cast<FrameWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    frame->m_window.m_hWnd = hWnd;
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  }
  // Messages before WM_NCCREATE and after WM_NCDESTROY find no object and get the default
  // handling.
  auto* frame = reinterpret_cast<FrameWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (frame == nullptr || frame->m_window.m_hWnd != hWnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  return frame->Handle(message, wParam, lParam);
}

LRESULT FrameWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = m_window.m_hWnd;
  switch (message) {
    case WM_COMMAND:
      // Escape passes this test as well: its notification code is 0, the value of BN_CLICKED.
      if (HIWORD(wParam) != BN_CLICKED) break;
      for (const ButtonSpec& spec : kButtons) {
        if (spec.id == LOWORD(wParam) && m_handler) m_handler(spec.command);
      }
      return 0;
    case WM_CLOSE:
      if (m_handler) m_handler(FrameCommand::Cancel);
      // Returning 0 keeps the default handling from destroying the window; the handler decides
      // what a cancel does.
      return 0;
    case DM_GETDEFID: return m_nDefaultId != 0 ? MAKELRESULT(m_nDefaultId, DC_HASDEFID) : 0;
    case WM_NEXTDLGCTL: MoveFocus(wParam, lParam); return 0;
    case WM_ACTIVATE:
      // As a dialog does: the control that had the focus gets it back with the frame, after a
      // message box for instance.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(window, focus)) m_hFocusWhenInactive = focus;
        return 0;
      }
      // The control may have been hidden, disabled or destroyed since it was noted; then the
      // default handling puts the focus on the frame itself.
      if (CanTakeFocus(m_hFocusWhenInactive) && ::IsChild(window, m_hFocusWhenInactive)) {
        ::SetFocus(m_hFocusWhenInactive);
        return 0;
      }
      break;
    // The focus landed on the frame itself, where typing reaches no control, so it is passed on to
    // the noted one.
    case WM_SETFOCUS:
      if (CanTakeFocus(m_hFocusWhenInactive) && ::IsChild(window, m_hFocusWhenInactive)) {
        ::SetFocus(m_hFocusWhenInactive);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    default: break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}
