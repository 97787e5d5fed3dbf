// The headless window model: windows made from dialog templates, their lifetime and the focus.
#include "platform/classlib/Window.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/classlib/CWnd.h"
#include "platform/classlib/Resources.h"
#include "platform/headless/win32/ActiveWindow.h"

namespace {

// topLevel owns the dialogs, and each dialog owns its controls through children. live and focus
// hold plain pointers, so a window must leave both before it is freed.
struct WindowRegistry {
  std::vector<std::unique_ptr<Window>> topLevel;  // dialogs, owned here
  std::set<const Window*> live;                   // every window, controls included
  HWND focus = nullptr;
};

WindowRegistry& Registry() {
  // Never destroyed: modules still call in while the process exits.
  static auto* registry = new WindowRegistry;
  return *registry;
}

// Lists a window before its descendants.
void CollectTree(HWND window, std::vector<HWND>& out) {
  out.push_back(window);
  for (const auto& child : window->children) CollectTree(child.get(), out);
}

// Unregisters a window and parts it from its class-library object.
void Forget(HWND window) {
  WindowRegistry& registry = Registry();
  registry.live.erase(window);
  if (registry.focus == window) registry.focus = nullptr;
  ForgetActivatedWindow(window);
  if (window->wnd == nullptr) return;
  // Both links are cut, so the object outlives its window with a null handle and its destructor
  // finds nothing to undo.
  window->wnd->m_hWnd = nullptr;
  window->wnd = nullptr;
}

// A window of the model as a template describes it, registered as live.
std::unique_ptr<Window> MakeWindow(HWND parent, std::string_view className, DWORD style, int id, std::string_view text,
                                   short x, short y, short cx, short cy) {
  auto window = std::make_unique<Window>();
  window->parent = parent;
  window->className = className;
  window->style = style;
  window->id = id;
  window->text = text;
  window->x = x;
  window->y = y;
  window->cx = cx;
  window->cy = cy;
  Registry().live.insert(window.get());
  return window;
}

}  // namespace

Window::Window() = default;
Window::~Window() = default;

ControlKind Window::Kind() const { return ControlKindOf(className, style); }

// Looks at direct children only. When several share an id, such as the -1 of controls without one,
// the first in template order is found.
Window* Window::FindChild(int childId) const {
  const auto found = std::ranges::find_if(children, [childId](const auto& child) { return child->id == childId; });
  return found == children.end() ? nullptr : found->get();
}

HWND CreateWindowFromTemplate(const DialogTemplate& dialogTemplate, CWnd* owner, HWND parent) {
  const DialogTemplate& d = dialogTemplate;
  auto dialog = MakeWindow(parent, kDialogClassName, d.style, d.id, d.caption, d.x, d.y, d.cx, d.cy);
  // The window keeps the template's address, so the template must outlive it.
  dialog->dialogTemplate = &dialogTemplate;
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    dialog->children.push_back(
        MakeWindow(dialog.get(), item.windowClass, item.style, item.id, item.text, item.x, item.y, item.cx, item.cy));
  }
  // Taken before the move empties `dialog`. The Window stays at the same heap address when
  // topLevel grows.
  HWND window = dialog.get();
  Registry().topLevel.push_back(std::move(dialog));
  // Without an owner, wnd stays null until CWnd::FromHandle makes a wrapper for the window.
  if (owner != nullptr) {
    window->wnd = owner;
    owner->m_hWnd = window;
  }
  return window;
}

void DestroyWindowTree(HWND window) {
  if (!IsWindow(window)) return;
  WindowRegistry& registry = Registry();
  std::vector<HWND> tree;
  CollectTree(window, tree);

  // Dialogs created with a window of this tree as their parent go first.
  std::vector<HWND> owned;
  for (const auto& top : registry.topLevel) {
    // A dialog is not among its parent's children, even with a parent, so CollectTree misses it
    // and it has to be looked for in topLevel.
    if (top.get() != window && std::ranges::find(tree, top->parent) != tree.end()) owned.push_back(top.get());
  }
  // The recursion erases from topLevel, which would upset a loop over it; hence the separate list.
  // An entry already destroyed by an earlier turn is stopped by the IsWindow test.
  for (HWND dialog : owned) DestroyWindowTree(dialog);

  // The whole tree is unregistered while its memory still exists, because Forget reads each
  // window's wnd.
  for (HWND w : tree) Forget(w);
  // A control is owned by its parent's children, and this erase frees it. A dialog is not found
  // there and is freed by the erase from topLevel below, which merely compares the address.
  if (Window* parent = window->parent; parent != nullptr && std::ranges::find(tree, parent) == tree.end()) {
    std::erase_if(parent->children, [window](const auto& child) { return child.get() == window; });
  }
  std::erase_if(registry.topLevel, [window](const auto& top) { return top.get() == window; });
}

// Looks the address up without dereferencing it, so a handle to a destroyed window can be asked
// about.
bool IsWindow(HWND window) { return window != nullptr && Registry().live.contains(window); }

HWND GetParent(HWND window) { return IsWindow(window) ? window->parent : nullptr; }

HWND SetFocus(HWND window) {
  WindowRegistry& registry = Registry();
  // Null is accepted and clears the focus. A handle that is no longer live leaves the focus as it
  // was.
  if (window != nullptr && !IsWindow(window)) return nullptr;
  const HWND previous = registry.focus;
  registry.focus = window;
  return previous;
}

HWND GetFocus() { return Registry().focus; }
