// One step's dialog shown as a page of character cells.
#include "host/terminal/PageView.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/terminal/TextWidth.h"
#include "host/terminal/TextWrap.h"

namespace {

// Draws one dialog into character cells and turns keys into changes of its focused control.
// HandleKey picks a handler by control kind: edits and lists have their own, while buttons click
// on a space and use the arrows to move within their group. The cursor of an edit and the first
// shown item of a list are kept here per control, not in the window, so both key handling and
// drawing fit them again to the window's current text, items and size. SetArea must come before
// Layout, Render and the keys of a list, which throw without an area.
bool CanTakeFocus(const Window& control) {
  if (!control.IsEnabled()) return false;
  switch (control.Kind()) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Edit:
    case ControlKind::ListBox: return true;
    default: return false;
  }
}

bool IsReadOnly(const Window& edit) { return (edit.style & ES_READONLY) != 0; }

// A border costs two rows and two columns, so a list smaller than 3 by 3 is drawn without one to
// leave room for an item.
bool HasFrame(const Window& list, const CellRect& rect) {
  return (list.style & WS_BORDER) != 0 && rect.rows >= 3 && rect.cols >= 3;
}

// Compares by identity; -1 also serves for a null control, which NextTabStop and MoveInGroup rely
// on when nothing has the focus.
int ChildIndex(const Window& dialog, const Window* control) {
  for (size_t i = 0; i < dialog.children.size(); ++i) {
    if (dialog.children[i].get() == control) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Focuses the first tab stop before an area exists; the cursor is fitted to the field later, by
// SetArea. Without tab stops the focus stays null.
PageView::PageView(Window& dialog) : m_dialog(dialog) {
  const std::vector<Window*> stops = TabStops();
  if (!stops.empty()) SetFocus(stops.front());
}

void PageView::SetArea(const CellRect& area) {
  if (m_layout && m_layout->Area().row == area.row && m_layout->Area().col == area.col &&
      m_layout->Area().rows == area.rows && m_layout->Area().cols == area.cols) {
    return;
  }
  m_layout.emplace(m_dialog, area);
  // A field may have become narrower, so each known cursor is brought back into view under the new
  // layout.
  for (auto& [edit, cursor] : m_cursors) Reveal(*edit, cursor);
}

const PageLayout& PageView::Layout() const {
  if (!m_layout) throw std::logic_error("PageView: dialog " + std::to_string(m_dialog.id) + " has no area yet");
  return *m_layout;
}

void PageView::SetFocus(Window* control) {
  // Checked before m_pFocus changes, so a control of another dialog leaves the focus as it was.
  if (control != nullptr && ChildIndex(m_dialog, control) < 0) {
    throw std::invalid_argument("PageView::SetFocus: control " + std::to_string(control->id) +
                                " is not on dialog " + std::to_string(m_dialog.id));
  }
  m_pFocus = control;
  if (control == nullptr) return;
  ::SetFocus(control);
  if (control->Kind() != ControlKind::Edit) return;
  EditCursor& cursor = CursorOf(*control);
  // An edit gets its cursor after the last character each time it is focused, counted in
  // characters, not bytes.
  cursor.pos = static_cast<int>(DecodeUtf8(control->text).size());
  Reveal(*control, cursor);
}

std::vector<Window*> PageView::TabStops() const {
  std::vector<Window*> stops;
  for (const auto& child : m_dialog.children) {
    if (child->IsTabStop() && CanTakeFocus(*child)) stops.push_back(child.get());
  }
  return stops;
}

Window* PageView::NextTabStop(bool forward) const {
  const int current = ChildIndex(m_dialog, m_pFocus);
  const int count = static_cast<int>(m_dialog.children.size());
  const int step = forward ? 1 : -1;
  // With nothing focused the search begins at the near end: the first child going forward, the
  // last going back. It does not wrap; null tells the caller to leave the page.
  const int start = current < 0 ? (forward ? 0 : count - 1) : current + step;
  for (int i = start; i >= 0 && i < count; i += step) {
    Window* child = m_dialog.children[static_cast<size_t>(i)].get();
    if (child->IsTabStop() && CanTakeFocus(*child)) return child;
  }
  return nullptr;
}

// A false result hands the key back to the caller, which may give it another meaning, as
// WizardScreen does with Enter.
bool PageView::HandleKey(const Key& key) {
  if (m_pFocus == nullptr) return false;
  Window& control = *m_pFocus;
  switch (control.Kind()) {
    case ControlKind::Edit: return HandleEdit(control, key);
    case ControlKind::ListBox: return HandleList(control, key);
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::PushButton: break;
    default: return false;
  }
  if (key.code == KeyCode::Char && !key.alt && key.ch == ' ') {
    SendMessage(&control, BM_CLICK);
    return true;
  }
  // From a radio button the arrows visit just the radio buttons of its group; from a check box or
  // push button they visit whatever there can take the focus.
  const bool radio = control.Kind() == ControlKind::RadioButton;
  switch (key.code) {
    case KeyCode::Up:
    case KeyCode::Left: return MoveInGroup(false, radio);
    case KeyCode::Down:
    case KeyCode::Right: return MoveInGroup(true, radio);
    default: return false;
  }
}

bool PageView::HandleEdit(Window& edit, const Key& key) {
  EditCursor& cursor = CursorOf(edit);
  std::u32string text = DecodeUtf8(edit.text);
  const int length = static_cast<int>(text.size());
  // The text may have changed since the last key, so the position is fitted to it before it is
  // used as an index.
  cursor.pos = std::clamp(cursor.pos, 0, length);
  const bool editable = !IsReadOnly(edit);
  bool changed = false;
  switch (key.code) {
    // A field has one line, so Up and Down leave it for its neighbours in the group.
    case KeyCode::Up: return MoveInGroup(false, false);
    case KeyCode::Down: return MoveInGroup(true, false);
    case KeyCode::Left: cursor.pos = std::max(0, cursor.pos - 1); break;
    case KeyCode::Right: cursor.pos = std::min(length, cursor.pos + 1); break;
    case KeyCode::Home: cursor.pos = 0; break;
    case KeyCode::End: cursor.pos = length; break;
    case KeyCode::Backspace:
      if (!editable) return false;
      // At the start of the text the key is still consumed, but nothing is erased and no message
      // is sent.
      if (cursor.pos > 0) {
        text.erase(static_cast<size_t>(cursor.pos - 1), 1);
        --cursor.pos;
        changed = true;
      }
      break;
    case KeyCode::Delete:
      if (!editable) return false;
      if (cursor.pos < length) {
        text.erase(static_cast<size_t>(cursor.pos), 1);
        changed = true;
      }
      break;
    case KeyCode::Char:
      // Control characters, including DEL and the range 0x80 to 0x9F, are not text and go back to
      // the caller, as do Alt combinations.
      if (!editable || key.alt || key.ch < U' ' || key.ch == 0x7F || (key.ch >= 0x80 && key.ch < 0xA0)) return false;
      // Surrogates and values above 0x10FFFF are not characters that UTF-8 can encode.
      if (key.ch > 0x10FFFF || (key.ch >= 0xD800 && key.ch <= 0xDFFF)) return false;
      text.insert(static_cast<size_t>(cursor.pos), 1, key.ch);
      ++cursor.pos;
      changed = true;
      break;
    default: return false;
  }
  if (changed) {
    // The message carries a bare pointer, so the encoded string needs a name that keeps it alive
    // through the call.
    const std::string bytes = EncodeUtf8(text);
    SendMessage(&edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
  }
  // Reads the text back from the control, so the cursor stays within what the control really holds
  // after the message.
  Reveal(edit, cursor);
  return true;
}

bool PageView::HandleList(Window& list, const Key& key) {
  const int count = static_cast<int>(list.items.size());
  if (count == 0) return false;
  const int rows = ListRows(list);
  int selection = list.curSel;
  switch (key.code) {
    // Without a selection (-1) Up and Down both select item 0.
    case KeyCode::Up: selection = selection < 0 ? 0 : selection - 1; break;
    case KeyCode::Down: selection = selection + 1; break;
    case KeyCode::Home: selection = 0; break;
    case KeyCode::End: selection = count - 1; break;
    case KeyCode::PageUp: selection -= rows; break;
    case KeyCode::PageDown: selection = std::max(selection, 0) + rows; break;
    default: return false;
  }
  // With 12 items, 5 rows and item 10 selected, PageDown gives 15, which is cut to 11; the first
  // shown item then becomes 11 - 5 + 1 = 7.
  selection = std::clamp(selection, 0, count - 1);
  // A key that leaves the selection where it is, such as Down on the last item, is consumed
  // without selecting again.
  if (selection != list.curSel) SelectListItem(&list, selection);
  int& top = m_listTop[&list];
  if (selection < top) top = selection;
  if (selection >= top + rows) top = selection - rows + 1;
  return true;
}

// The group runs from the nearest child at or before the focus that starts a group up to the next
// one that does, or to the ends of the dialog.
bool PageView::MoveInGroup(bool forward, bool radiosOnly) {
  const int current = ChildIndex(m_dialog, m_pFocus);
  if (current < 0) return false;
  const auto& children = m_dialog.children;
  const int count = static_cast<int>(children.size());
  int first = current;
  while (first > 0 && !children[static_cast<size_t>(first)]->StartsGroup()) --first;
  int end = current + 1;
  while (end < count && !children[static_cast<size_t>(end)]->StartsGroup()) ++end;
  const int size = end - first;
  for (int n = 1; n < size; ++n) {
    // Offsets wrap inside the group. For children 2 to 4 with the focus on 4, forward gives 2 + (2
    // + 1) % 3 = 2; going back from 2, the offset is 3 - 1 = 2 and gives 4.
    const int offset = forward ? n : size - n;
    Window* candidate = children[static_cast<size_t>(first + (current - first + offset) % size)].get();
    if (!CanTakeFocus(*candidate)) continue;
    if (radiosOnly && candidate->Kind() != ControlKind::RadioButton) continue;
    SetFocus(candidate);
    // Arriving at a radio button also clicks it, so the arrows choose as well as move.
    if (candidate->Kind() == ControlKind::RadioButton) SendMessage(candidate, BM_CLICK);
    return true;
  }
  return false;
}

// The first use creates a cursor at 0. References into a map stay valid when other edits are
// added.
PageView::EditCursor& PageView::CursorOf(const Window& edit) { return m_cursors[&edit]; }

void PageView::Reveal(const Window& edit, EditCursor& cursor) const {
  // The constructor sets the focus before there is a layout; SetArea calls this again once the
  // width is known.
  if (!m_layout) return;
  const int cols = std::max(1, m_layout->RectOf(edit).cols);
  const std::u32string text = DecodeUtf8(edit.text);
  cursor.pos = std::clamp(cursor.pos, 0, static_cast<int>(text.size()));
  if (cursor.pos < cursor.scroll) cursor.scroll = cursor.pos;
  // The characters from the first shown through the one under the cursor must fit.
  const auto shownCols = [&] {
    // Past the last character the cursor still needs a cell. Twelve narrow characters in 10
    // columns with the cursor at the end need 13 cells, so scroll advances to 3, leaving 9
    // characters and the cursor's cell. Measuring cells rather than characters keeps this right
    // for wide ones.
    const size_t under = static_cast<size_t>(cursor.pos) < text.size() ? 1 : 0;
    return TextWidth(std::u32string_view(text).substr(static_cast<size_t>(cursor.scroll),
                                                      static_cast<size_t>(cursor.pos - cursor.scroll) + under)) +
           (under == 0 ? 1 : 0);
  };
  while (cursor.scroll < cursor.pos && shownCols() > cols) ++cursor.scroll;
}

int PageView::ListRows(const Window& list) const {
  const CellRect& rect = Layout().RectOf(list);
  return std::max(1, HasFrame(list, rect) ? rect.rows - 2 : rect.rows);
}

void PageView::Render(CellGrid& grid, bool focused) const {
  const PageLayout& layout = Layout();
  // Clears what an earlier page or a longer text left; the controls are then drawn in child order.
  grid.Fill(layout.Area(), ' ');
  for (const auto& child : m_dialog.children) RenderControl(grid, *child, focused && child.get() == m_pFocus);
}

void PageView::RenderControl(CellGrid& grid, const Window& control, bool focused) const {
  const PageLayout& layout = Layout();
  const CellRect& rect = layout.RectOf(control);
  // Disabled wins over focused, so a control disabled while it has the focus is shown dimmed.
  const CellAttr attr = !control.IsEnabled() ? CellAttr::Dimmed : focused ? CellAttr::Reverse : CellAttr::Normal;
  const int textCols = layout.TextCols(control);
  switch (control.Kind()) {
    case ControlKind::GroupBox:
      grid.Frame(rect, control.IsEnabled() ? CellAttr::Normal : CellAttr::Dimmed, control.text);
      return;
    case ControlKind::Static: {
      const std::vector<std::string> lines = WrapText(control.text, textCols);
      const DWORD align = control.style & SS_TYPEMASK;
      for (int r = 0; r < rect.rows && r < static_cast<int>(lines.size()); ++r) {
        const std::string& line = lines[static_cast<size_t>(r)];
        // A centred 7-cell line in a 20-column control has 13 spare cells and moves right by 6. A
        // line wider than the control has none and starts at its left edge.
        const int spare = std::max(0, rect.cols - TextWidth(line));
        const int shift = align == SS_CENTER ? spare / 2 : align == SS_RIGHT ? spare : 0;
        grid.Text(rect.row + r, rect.col + shift, line, attr, textCols - shift);
      }
      return;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      const bool checked = control.check == BST_CHECKED;
      std::string label = control.Kind() == ControlKind::CheckBox ? (checked ? "[x]" : "[ ]") : (checked ? "(*)" : "( )");
      if (!control.text.empty()) label += " " + control.text;
      // At least three cells, so that the mark shows even where the label has no room.
      grid.Text(rect.row, rect.col, label, attr, std::max(textCols, 3));
      return;
    }
    case ControlKind::PushButton:
      grid.Text(rect.row, rect.col, "[ " + control.text + " ]", attr, textCols);
      return;
    case ControlKind::Edit: RenderEdit(grid, control, focused); return;
    case ControlKind::ListBox: RenderList(grid, control, focused); return;
    case ControlKind::Dialog: return;
  }
}

void PageView::RenderEdit(CellGrid& grid, const Window& edit, bool focused) const {
  const CellRect& rect = Layout().RectOf(edit);
  const auto found = m_cursors.find(&edit);
  // Uses find because drawing must not add entries; an edit that was never focused is shown from
  // its first character.
  const EditCursor cursor = found == m_cursors.end() ? EditCursor{} : found->second;
  const std::u32string text = DecodeUtf8(edit.text);
  const int length = static_cast<int>(text.size());
  const int scroll = std::clamp(cursor.scroll, 0, length);
  // Kept at or after scroll, so that the length pos - scroll below cannot be negative.
  const int pos = std::clamp(cursor.pos, scroll, length);
  const CellAttr attr = !edit.IsEnabled() ? CellAttr::Dimmed : focused ? CellAttr::Reverse : CellAttr::Normal;
  grid.Fill(CellRect{rect.row, rect.col, 1, rect.cols}, IsReadOnly(edit) ? ' ' : '_', attr);
  const std::u32string_view shown = std::u32string_view(text).substr(static_cast<size_t>(scroll));
  grid.Text(rect.row, rect.col, EncodeUtf8(shown), attr, rect.cols);
  // The cursor column is a width in cells: after one wide character it is 2, not 1.
  const int cursorCol = TextWidth(shown.substr(0, static_cast<size_t>(pos - scroll)));
  if (focused) grid.SetCursor(rect.row, rect.col + std::clamp(cursorCol, 0, rect.cols - 1));
}

void PageView::RenderList(CellGrid& grid, const Window& list, bool focused) const {
  const CellRect& rect = Layout().RectOf(list);
  const bool framed = HasFrame(list, rect);
  const CellAttr frameAttr = list.IsEnabled() ? CellAttr::Normal : CellAttr::Dimmed;
  if (framed) grid.Frame(rect, frameAttr);
  const CellRect inner = framed ? CellRect{rect.row + 1, rect.col + 1, rect.rows - 2, rect.cols - 2} : rect;
  const int count = static_cast<int>(list.items.size());
  int& top = m_listTop[&list];
  // Stops blank rows from showing below the last item after the list grew taller: with 12 items
  // and 5 rows the top is at most 7, with 8 rows at most 4. The next two lines then bring the
  // selection into view.
  top = std::clamp(top, 0, std::max(0, count - inner.rows));
  if (list.curSel >= 0 && list.curSel < top) top = list.curSel;
  if (list.curSel >= top + inner.rows) top = list.curSel - inner.rows + 1;
  for (int r = 0; r < inner.rows && top + r < count; ++r) {
    const int index = top + r;
    CellAttr attr = frameAttr;
    // Bold keeps the selected item recognisable while the focus is elsewhere.
    if (index == list.curSel && list.IsEnabled()) attr = focused ? CellAttr::Reverse : CellAttr::Bold;
    grid.Fill(CellRect{inner.row + r, inner.col, 1, inner.cols}, ' ', attr);
    grid.Text(inner.row + r, inner.col, list.items[static_cast<size_t>(index)], attr, inner.cols);
  }
  if (!framed) return;
  // The marks sit on the frame and tell that items are hidden above or below; a list without a
  // frame has no place for them.
  if (top > 0) grid.Put(rect.row, rect.Right() - 2, '^', frameAttr);
  if (top + inner.rows < count) grid.Put(rect.Bottom() - 1, rect.Right() - 2, 'v', frameAttr);
}
