// One step's dialog shown as a page: draws its controls and takes the keys that act on the
// focused control. Every change goes through the window model's messages.
#pragma once

#include <map>
#include <optional>

#include "host/terminal/CellGrid.h"
#include "host/terminal/Key.h"
#include "host/terminal/PageLayout.h"
#include "platform/classlib/Window.h"

class PageView {
 public:
  explicit PageView(Window& dialog);

  Window& Dialog() const { return m_dialog; }
  // Lays the page out in `area`; the layout is kept until the area changes.
  void SetArea(const CellRect& area);
  const PageLayout& Layout() const;

  // The focused control of the page; nullptr when the focus is on the frame.
  Window* Focus() const { return m_pFocus; }
  void SetFocus(Window* control);
  // The controls Tab visits: enabled tab stops that can take the focus, in template order.
  std::vector<Window*> TabStops() const;
  // The tab stop after (or before) the focused control; nullptr past the end.
  Window* NextTabStop(bool forward) const;

  // Acts on the focused control; false when the key means nothing to it.
  bool HandleKey(const Key& key);

  void Render(CellGrid& grid, bool focused) const;

 private:
  struct EditCursor {
    int pos = 0;     // characters (not bytes) before the cursor
    int scroll = 0;  // first character shown
  };

  bool HandleEdit(Window& edit, const Key& key);
  bool HandleList(Window& list, const Key& key);
  bool MoveInGroup(bool forward, bool radiosOnly);
  EditCursor& CursorOf(const Window& edit);
  void Reveal(const Window& edit, EditCursor& cursor) const;
  int ListRows(const Window& list) const;

  void RenderControl(CellGrid& grid, const Window& control, bool focused) const;
  void RenderEdit(CellGrid& grid, const Window& edit, bool focused) const;
  void RenderList(CellGrid& grid, const Window& list, bool focused) const;

  Window& m_dialog;
  std::optional<PageLayout> m_layout;
  Window* m_pFocus = nullptr;
  std::map<const Window*, EditCursor> m_cursors;
  mutable std::map<const Window*, int> m_listTop;  // first item shown
};
