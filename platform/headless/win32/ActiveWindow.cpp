// The active window of the user-interface thread and the history of activations.
#include "platform/headless/win32/ActiveWindow.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {
struct Activation {
  std::atomic<std::thread::id> uiThread;  // the thread that activates windows
  HWND active = nullptr;                  // read and written on uiThread only
  std::vector<HWND> history;  // least recently activated first, each window once
};

Activation& State() {
  // Never destroyed: modules still call in while the process exits.
  static auto* state = new Activation;
  return *state;
}

bool ParentChainReaches(HWND window, HWND ancestor) {
  for (HWND w = window; w != nullptr; w = GetParent(w)) {
    if (w == ancestor) return true;
  }
  return false;
}
}  // namespace

// Like the system's, per thread: a thread that activated no window has no active window.
HWND GetActiveWindow() {
  const Activation& state = State();
  if (state.uiThread.load() != std::this_thread::get_id()) return nullptr;
  return state.active;
}

HWND SetActiveWindow(HWND window) {
  Activation& state = State();
  const HWND previous = state.active;
  if (window != nullptr && !IsWindow(window)) return nullptr;
  state.uiThread.store(std::this_thread::get_id());
  state.active = window;
  if (window == nullptr) return previous;
  std::erase(state.history, window);
  state.history.push_back(window);
  return previous;
}

HWND GetLastActivePopup(HWND window) {
  const auto& history = State().history;
  const auto found = std::find_if(history.rbegin(), history.rend(),
                                  [window](HWND w) { return ParentChainReaches(w, window); });
  return found == history.rend() ? window : *found;
}

void ForgetActivatedWindow(HWND window) {
  Activation& state = State();
  if (state.active == window) state.active = nullptr;
  std::erase(state.history, window);
}
