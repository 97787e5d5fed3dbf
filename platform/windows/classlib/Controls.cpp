// The host's view of a dialog's controls over the system's windows: the system's calls read
// them, and the user's actions reach them as messages.
#include "platform/classlib/Controls.h"

#include <cstdint>
#include <cstring>

#include "platform/classlib/Resources.h"
#include "platform/windows/win32/WideText.h"

// These functions turn a control's window handle into answers, asking the system anew on each
// call, so nothing here can go stale. FindControl supplies the handle from a dialog and an id, and
// gives nullptr for a null dialog. Reads go through the system's window calls, while
// SendControlMessage and SelectListItem act by sending messages. TemplateControlStyle needs no
// window: it walks the dialog's template in the module's resources with DialogTemplateReader until
// it meets the wanted control id.
HWND FindControl(HWND dialog, int id) { return dialog == nullptr ? nullptr : ::GetDlgItem(dialog, id); }

int IdOfControl(HWND control) { return ::GetDlgCtrlID(control); }

ControlKind KindOfControl(HWND control) {
  // Zero-filled, so a failed GetClassNameW leaves an empty name. A name longer than 63 characters
  // is cut to leave room for the NUL.
  wchar_t className[64] = {};
  ::GetClassNameW(control, className, int(std::size(className)));
  return ControlKindOf(NarrowText(className), StyleOfControl(control));
}

DWORD StyleOfControl(HWND control) { return DWORD(::GetWindowLongW(control, GWL_STYLE)); }

std::string TextOfControl(HWND control) {
  // One more than the length, because GetWindowTextW counts the ending NUL in the buffer size.
  // "Save" needs 5 and reports 4 copied, and the resize then drops the NUL.
  std::wstring text(std::size_t(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(std::size_t(::GetWindowTextW(control, text.data(), int(text.size()))));
  return NarrowText(text);
}

bool IsControlEnabled(HWND control) { return ::IsWindowEnabled(control) != FALSE; }

// A three-state button in its indeterminate state counts as not checked.
bool IsControlChecked(HWND control) { return ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<HWND> ChildControls(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    controls.push_back(child);
  }
  return controls;
}

std::vector<std::string> ListItemsOf(HWND listBox) {
  std::vector<std::string> items;
  const int count = int(::SendMessageW(listBox, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring text(std::size_t(::SendMessageW(listBox, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    text.resize(std::size_t(::SendMessageW(listBox, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()))));
    items.push_back(NarrowText(text));
  }
  return items;
}

int ListSelectionOf(HWND listBox) { return int(::SendMessageW(listBox, LB_GETCURSEL, 0, 0)); }

HWND FocusedControl(HWND dialog) {
  HWND focus = ::GetFocus();
  return focus != nullptr && ::GetParent(focus) == dialog ? focus : nullptr;
}

void FocusControl(HWND control) { ::SetFocus(control); }

LRESULT SendControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // Callers pass WM_SETTEXT a pointer to NUL-ended UTF-8, but the wide call needs UTF-16. The
  // converted text is a local, which is enough because SendMessageW returns only after the message
  // is handled. Other messages pass unchanged, so a text pointer in one of them isn't converted.
  if (message == WM_SETTEXT) {
    const std::wstring text = WideText(reinterpret_cast<const char*>(lParam));
    return ::SendMessageW(control, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return ::SendMessageW(control, message, wParam, lParam);
}

// Acts as a user's click would: LB_SETCURSEL alone doesn't make the list box notify its parent, so
// LBN_SELCHANGE is sent by hand, after the selection has changed.
void SelectListItem(HWND listBox, int index) {
  if (!::IsWindowEnabled(listBox)) return;
  // LB_GETCOUNT gives -1 on error, which refuses every index, as does an empty list.
  if (index < 0 || index >= int(::SendMessageW(listBox, LB_GETCOUNT, 0, 0))) return;
  ::SendMessageW(listBox, LB_SETCURSEL, WPARAM(index), 0);
  ::SendMessageW(::GetParent(listBox), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(listBox), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(listBox));
}

namespace {

// Reads a DLGTEMPLATE (not the extended form: the resource script's dialogs are DIALOG
// statements) and its items, word by word.
class DialogTemplateReader {
 public:
  DialogTemplateReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Read(std::size_t bytes, void* out) {
    if (m_offset + bytes > m_size) return false;
    std::memcpy(out, m_data + m_offset, bytes);
    m_offset += bytes;
    return true;
  }
  // A name or ordinal field: 0x0000, 0xFFFF and an ordinal, or a NUL-ended string.
  bool SkipNameOrOrdinal() {
    std::uint16_t first = 0;
    if (!Read(2, &first)) return false;
    if (first == 0x0000) return true;
    if (first == 0xFFFF) return Read(2, &first);
    while (first != 0) {
      if (!Read(2, &first)) return false;
    }
    return true;
  }
  // A NUL-ended UTF-16 string, as UTF-8.
  bool ReadString(std::string& text) {
    std::wstring wide;
    for (std::uint16_t unit = 0; Read(2, &unit);) {
      if (unit == 0) {
        text = NarrowText(wide);
        return true;
      }
      wide += wchar_t(unit);
    }
    return false;
  }
  bool Skip(std::size_t bytes) {
    m_offset += bytes;
    return m_offset <= m_size;
  }
  bool AlignToDword() {
    m_offset = (m_offset + 3) & ~std::size_t(3);
    return m_offset <= m_size;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_offset = 0;
};

// A dialog template as the resource chain gives it: its header, font and items.
struct TemplateRead {
  DLGTEMPLATE dialog{};
  std::uint16_t pointSize = 8;
  std::string fontName;
  std::vector<DLGITEMTEMPLATE> items;
};

std::optional<TemplateRead> ReadTemplate(int dialogId) {
  const LPCSTR name = MAKEINTRESOURCEA(dialogId);
  HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC resource = module == nullptr ? nullptr : ::FindResourceA(module, name, RT_DIALOG);
  HGLOBAL loaded = resource == nullptr ? nullptr : ::LoadResource(module, resource);
  if (loaded == nullptr) return std::nullopt;
  DialogTemplateReader reader(static_cast<const std::uint8_t*>(::LockResource(loaded)),
                              ::SizeofResource(module, resource));
  TemplateRead read;
  if (!reader.Read(sizeof read.dialog, &read.dialog)) return std::nullopt;
  // Menu, class and caption; a font follows with DS_SETFONT.
  if (!reader.SkipNameOrOrdinal() || !reader.SkipNameOrOrdinal() || !reader.SkipNameOrOrdinal()) return std::nullopt;
  if ((read.dialog.style & DS_SETFONT) != 0) {
    if (!reader.Read(2, &read.pointSize) || !reader.ReadString(read.fontName)) return std::nullopt;
  }
  for (int i = 0; i < read.dialog.cdit; ++i) {
    DLGITEMTEMPLATE item{};
    if (!reader.AlignToDword() || !reader.Read(sizeof item, &item)) return std::nullopt;
    // Class, title, then the creation data: its size (the size word included) or 0.
    std::uint16_t extra = 0;
    if (!reader.SkipNameOrOrdinal() || !reader.SkipNameOrOrdinal() || !reader.Read(2, &extra)) return std::nullopt;
    if (extra > 2 && !reader.Skip(extra - 2u)) return std::nullopt;
    read.items.push_back(item);
  }
  return read;
}

}  // namespace

std::optional<DWORD> TemplateControlStyle(int dialogId, int controlId) {
  const std::optional<TemplateRead> read = ReadTemplate(dialogId);
  if (!read) return std::nullopt;
  for (const DLGITEMTEMPLATE& item : read->items) {
    if (int(short(item.id)) == controlId) return item.style;
  }
  return std::nullopt;
}

std::optional<TemplateLayout> DialogTemplateLayout(int dialogId) {
  const std::optional<TemplateRead> read = ReadTemplate(dialogId);
  if (!read) return std::nullopt;
  TemplateLayout layout{read->dialog.cx, read->dialog.cy, read->fontName, read->pointSize, {}};
  for (const DLGITEMTEMPLATE& item : read->items) {
    layout.items.push_back({int(short(item.id)), item.x, item.y, item.cx, item.cy});
  }
  return layout;
}
