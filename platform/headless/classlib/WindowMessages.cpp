// Messages to the headless windows: texts, buttons, list boxes, and dialogs passing commands on.
#include "platform/classlib/Window.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/classlib/CWnd.h"
#include "platform/classlib/TextCompare.h"

namespace {
// Copies text into a caller's buffer of `size` characters (terminator included); returns the
// number of characters copied.
LRESULT CopyText(std::string_view text, WPARAM size, LPARAM buffer) {
  // Without this test, size - 1 would wrap round for a size of 0.
  if (size == 0 || buffer == 0) return 0;
  // One place is kept for the terminator: "Hello" into a buffer of 4 copies "Hel" and returns 3.
  const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  char* out = reinterpret_cast<char*>(buffer);
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return LRESULT(count);
}

bool IsAutomatic(const Window& button) {
  const DWORD type = button.style & BS_TYPEMASK;
  return type == BS_AUTORADIOBUTTON || type == BS_AUTOCHECKBOX;
}

// The siblings of `control` in its group: from the nearest control at or before it that has
// WS_GROUP up to the next control that has WS_GROUP.
std::vector<Window*> GroupOf(const Window& control) {
  // The control must have a parent and be among its children; Click checks the parent before
  // calling.
  const auto& siblings = control.parent->children;
  const auto self = std::ranges::find_if(siblings, [&](const auto& w) { return w.get() == &control; });
  // With A, B, C, D where A and D have WS_GROUP, the walk back from C stops at A and the group is
  // A, B, C. If none has WS_GROUP, it stops at the first child.
  auto first = self;
  while (first != siblings.begin() && !(*first)->StartsGroup()) --first;
  // The first member goes in untested, since its own WS_GROUP would otherwise end the group at
  // once.
  std::vector<Window*> group{first->get()};
  for (auto next = first + 1; next != siblings.end() && !(*next)->StartsGroup(); ++next) group.push_back(next->get());
  return group;
}

// The low word of wParam carries the control id and the high word the notification code. The send
// is synchronous: the parent's handler has run by the time this returns.
void NotifyParent(HWND control, UINT code) {
  if (control->parent == nullptr) return;
  SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(UINT(control->id), code), reinterpret_cast<LPARAM>(control));
}

LRESULT Click(HWND button) {
  const ControlKind kind = button->Kind();
  const bool clickable = kind == ControlKind::PushButton || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
  // Disabled buttons and other kinds of control neither change state nor notify.
  if (!clickable || !button->IsEnabled()) return 0;
  // Buttons without an automatic style keep their check state; their parent is just told of the
  // click.
  if (IsAutomatic(*button) && kind == ControlKind::CheckBox) {
    button->check = button->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  }
  if (IsAutomatic(*button) && kind == ControlKind::RadioButton && button->parent != nullptr) {
    // Clears every radio button of the group, this one included, before setting it. Other kinds of
    // control in the group are left alone.
    for (Window* sibling : GroupOf(*button)) {
      if (sibling->Kind() == ControlKind::RadioButton) sibling->check = BST_UNCHECKED;
    }
    button->check = BST_CHECKED;
  }
  // Sent after the state has changed, so a handler that reads the check sees the new value.
  NotifyParent(button, BN_CLICKED);
  return 0;
}

// Searches after index `startAfter` (-1: from the top), wrapping round to the first item.
LRESULT FindString(const Window& listBox, int startAfter, const char* prefix) {
  const int count = int(listBox.items.size());
  if (prefix == nullptr || count == 0) return LB_ERR;
  // With 5 items and startAfter 3, the order is 4, 0, 1, 2, 3: the item at startAfter itself is
  // tried last. An index out of range starts from the top.
  const int start = startAfter >= 0 && startAfter < count ? startAfter + 1 : 0;
  for (int step = 0; step < count; ++step) {
    const int index = (start + step) % count;
    if (StartsWithIgnoringCase(listBox.items[std::size_t(index)], prefix)) return index;
  }
  return LB_ERR;
}

// Messages listed here go to ListBoxMessage, and SendMessage answers LB_ERR when the window is not
// a list box. A new list message has to be added here as well as there.
bool IsListMessage(UINT message) {
  switch (message) {
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_GETCURSEL:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETCOUNT:
    case LB_FINDSTRING:
      return true;
    default:
      return false;
  }
}

LRESULT ListBoxMessage(Window& listBox, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& items = listBox.items;
  const int count = int(items.size());
  // wParam is unsigned; going through intptr_t turns a passed WPARAM(-1) back into -1.
  const int index = int(static_cast<std::intptr_t>(wParam));
  const bool inRange = index >= 0 && index < count;
  switch (message) {
    case LB_RESETCONTENT:
      items.clear();
      listBox.curSel = -1;
      return 0;
    case LB_INSERTSTRING: {
      // Inserting at a position never sorts, whatever LBS_SORT says.
      const int at = index == -1 ? count : index;
      // A position equal to count is allowed and appends.
      if (at < 0 || at > count) return LB_ERR;
      const char* text = reinterpret_cast<const char*>(lParam);
      items.insert(items.begin() + at, text ? text : "");
      // Keeps the same item selected: with item 2 selected, inserting at 1 moves the selection to
      // 3. A selection of -1 is below any valid position and stays.
      if (listBox.curSel >= at) ++listBox.curSel;
      return at;
    }
    case LB_DELETESTRING:
      if (!inRange) return LB_ERR;
      items.erase(items.begin() + index);
      // Deleting the selected item clears the selection, and the next test then fails because -1
      // is below index. With item 3 selected, deleting item 1 leaves 2.
      if (listBox.curSel == index) listBox.curSel = -1;
      if (listBox.curSel > index) --listBox.curSel;
      return LRESULT(items.size());
    case LB_SETCURSEL:
      // -1 clears the selection and is also returned, the same value as LB_ERR.
      if (index != -1 && !inRange) return LB_ERR;
      listBox.curSel = index;
      return index;
    case LB_GETCURSEL:
      return listBox.curSel;
    case LB_GETTEXT:
      if (!inRange || lParam == 0) return LB_ERR;
      // The message carries no buffer size, so the caller must provide LB_GETTEXTLEN plus one
      // characters.
      return CopyText(items[std::size_t(index)], items[std::size_t(index)].size() + 1, lParam);
    case LB_GETTEXTLEN:
      return inRange ? LRESULT(items[std::size_t(index)].size()) : LB_ERR;
    case LB_GETCOUNT:
      return count;
    case LB_FINDSTRING:
      return FindString(listBox, index, reinterpret_cast<const char*>(lParam));
    default:
      return LB_ERR;
  }
}
}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  const ControlKind kind = window->Kind();
  if (IsListMessage(message)) return kind == ControlKind::ListBox ? ListBoxMessage(*window, message, wParam, lParam) : LB_ERR;
  switch (message) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      window->text = text ? text : "";
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(window->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return LRESULT(window->text.size());
    case BM_GETCHECK:
      return LRESULT(window->check);
    case BM_SETCHECK:
      // Just stores the state: no notification is sent, and other radio buttons of the group keep
      // theirs.
      window->check = wParam;
      return 0;
    case BM_CLICK:
      return Click(window);
    case WM_COMMAND:
    case WM_CTLCOLOR:
    case WM_INITDIALOG:
      // Only a dialog with a class-library object handles these, through its WindowProc. Sent to a
      // control, they return 0 and are not passed up to the parent.
      if (kind != ControlKind::Dialog || window->wnd == nullptr) return 0;
      return window->wnd->WindowProc(message, wParam, lParam);
    default:
      return 0;
  }
}

// Stands in for a user's choice: disabled lists and indexes outside the items are ignored.
// Choosing the item already selected still notifies.
void SelectListItem(HWND listBox, int index) {
  if (!IsWindow(listBox) || listBox->Kind() != ControlKind::ListBox || !listBox->IsEnabled()) return;
  if (index < 0 || index >= int(listBox->items.size())) return;
  SendMessage(listBox, LB_SETCURSEL, WPARAM(index));
  // LB_SETCURSEL alone tells the parent nothing, so the notification is sent separately, once
  // curSel holds the new index.
  NotifyParent(listBox, LBN_SELCHANGE);
}
