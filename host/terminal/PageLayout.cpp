// Where each control of a dialog goes on a page of character cells.
#include "host/terminal/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "host/terminal/TextWidth.h"
#include "host/terminal/TextWrap.h"

namespace {

constexpr double kMinDuPerCol = 4.0;
constexpr double kMinDuPerRow = 8.0;
constexpr int kLineTolerance = 3;  // dialog units between centres of controls on one line
constexpr int kSingleLineHeight = 14;

// One thing that needs rows of its own: a line of a control, or the top or bottom edge of a
// group box. Items that share a line are placed together.
struct Item {
  int child;     // index of the control
  bool bottom;   // the bottom edge of a group box
  int key;       // dialog units: the centre of a line, the top of a block or an edge
  int rows;      // rows the item takes
  int col;       // columns it spans
  int cols;
};

bool IsBlock(const Window& control) {
  return control.Kind() != ControlKind::GroupBox && control.cy > kSingleLineHeight;
}

// Columns the control would like for its text on one row.
int NaturalCols(const Window& control, int cols) {
  const int text = TextWidth(control.text);
  switch (control.Kind()) {
    case ControlKind::Static: return control.cy > kSingleLineHeight ? cols : text;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return text == 0 ? 3 : text + 4;
    case ControlKind::PushButton: return text + 4;
    default: return cols;
  }
}

// Controls that may move right to make room for the text before them on their row.
bool IsShiftable(const Window& control) {
  const ControlKind kind = control.Kind();
  return control.cy <= kSingleLineHeight && (kind == ControlKind::Static || kind == ControlKind::Edit);
}

bool Contains(const Window& outer, const Window& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

int MinCols(const Window& control) {
  switch (control.Kind()) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return 3;
    case ControlKind::GroupBox: return 2;
    default: return 1;
  }
}

}  // namespace

PageLayout::PageLayout(const Window& dialog, const CellRect& area)
    : m_dialog(dialog), m_area(area) {
  const double duPerCol = std::max(kMinDuPerCol, static_cast<double>(dialog.cx) / std::max(area.cols, 1));
  double duPerRow = std::max(kMinDuPerRow, static_cast<double>(dialog.cy) / std::max(area.rows, 1));
  // Pushing controls down can run past the bottom: squeeze the rows until everything fits.
  for (int attempt = 0; attempt < 20; ++attempt) {
    Place(duPerCol, duPerRow);
    if (m_bFits) return;
    duPerRow *= 1.08;
  }
}

void PageLayout::Place(double duPerCol, double duPerRow) {
  const auto& children = m_dialog.children;
  const int count = static_cast<int>(children.size());
  const int width = static_cast<int>(std::ceil(m_dialog.cx / duPerCol));
  const int height = static_cast<int>(std::ceil(m_dialog.cy / duPerRow));
  const int left = m_area.col + std::max(0, (m_area.cols - width) / 2);
  const int top = m_area.row + std::max(0, (m_area.rows - height) / 2);
  auto colOf = [&](int du) { return static_cast<int>(std::lround(du / duPerCol)); };

  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    const Window& c = *children[static_cast<size_t>(i)];
    const int col = colOf(c.x);
    const int cols = std::max(MinCols(c), colOf(c.x + c.cx) - col);
    if (c.Kind() == ControlKind::GroupBox) {
      items.push_back({i, false, c.y, 1, col, cols});
      items.push_back({i, true, c.y + c.cy, 1, col, cols});
    } else if (IsBlock(c)) {
      int rows = std::max(2, static_cast<int>(std::ceil(c.cy / duPerRow)));
      if (c.Kind() == ControlKind::Static) rows = std::max(rows, static_cast<int>(WrapText(c.text, cols).size()));
      items.push_back({i, false, c.y, rows, col, cols});
    } else {
      items.push_back({i, false, c.y + c.cy / 2, 1, col, cols});
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });

  // Rows of the placed items, by item index.
  std::vector<int> rowOf(items.size(), 0);
  size_t first = 0;
  while (first < items.size()) {
    // Items whose keys lie within the tolerance of the first one form one line.
    // Group-box edges stand alone, so an edge never shares a row with what lies inside it.
    auto isEdge = [&](const Item& item) {
      return children[static_cast<size_t>(item.child)]->Kind() == ControlKind::GroupBox;
    };
    size_t last = first + 1;
    while (!isEdge(items[first]) && last < items.size() && !isEdge(items[last]) &&
           items[last].key - items[first].key <= kLineTolerance) {
      ++last;
    }
    int row = 0;
    for (size_t i = first; i < last; ++i) {
      const Item& item = items[i];
      const Window& c = *children[static_cast<size_t>(item.child)];
      const bool edge = c.Kind() == ControlKind::GroupBox;
      const double exact = item.key / duPerRow;
      row = std::max(row, static_cast<int>(edge || IsBlock(c) ? std::lround(exact) : std::floor(exact)));
      // Below everything placed before that shares columns with it.
      for (size_t j = 0; j < first; ++j) {
        const Item& above = items[j];
        if (item.col < above.col + above.cols && above.col < item.col + item.cols) {
          row = std::max(row, rowOf[j] + above.rows);
        }
      }
    }
    for (size_t i = first; i < last; ++i) rowOf[i] = row;
    first = last;
  }

  m_rects.assign(static_cast<size_t>(count), CellRect{});
  m_bFits = true;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    CellRect& rect = m_rects[static_cast<size_t>(item.child)];
    if (item.bottom) {
      rect.rows = top + rowOf[i] - rect.row + 1;
    } else {
      rect = CellRect{top + rowOf[i], left + item.col, item.rows, item.cols};
    }
    if (top + rowOf[i] + item.rows > m_area.Bottom()) m_bFits = false;
  }

  ShiftRight();
  WidenGroups();

  // Room for texts: up to one column before the next control to the right on the same rows,
  // or up to the frame of a group box around the control.
  m_textCols.assign(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const Window& c = *children[static_cast<size_t>(i)];
    const CellRect& rect = m_rects[static_cast<size_t>(i)];
    int limit = m_area.Right();
    for (int j = 0; j < count; ++j) {
      if (j == i) continue;
      const Window& other = *children[static_cast<size_t>(j)];
      const CellRect& o = m_rects[static_cast<size_t>(j)];
      if (other.Kind() == ControlKind::GroupBox && Contains(other, c)) {
        limit = std::min(limit, o.Right() - 1);
        continue;
      }
      const bool sharesRows = o.row < rect.Bottom() && rect.row < o.Bottom();
      if (sharesRows && o.col > rect.col) limit = std::min(limit, o.col - 1);
    }
    m_textCols[static_cast<size_t>(i)] = std::max(rect.cols, limit - rect.col);
  }
}

void PageLayout::ShiftRight() {
  const auto& children = m_dialog.children;
  const int count = static_cast<int>(children.size());
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    const Window& c = *children[static_cast<size_t>(i)];
    if (c.Kind() != ControlKind::GroupBox && m_rects[static_cast<size_t>(i)].rows == 1) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const CellRect& ra = m_rects[static_cast<size_t>(a)];
    const CellRect& rb = m_rects[static_cast<size_t>(b)];
    return ra.row != rb.row ? ra.row < rb.row : ra.col < rb.col;
  });
  for (size_t k = 0; k + 1 < order.size(); ++k) {
    const Window& left = *children[static_cast<size_t>(order[k])];
    const CellRect& lr = m_rects[static_cast<size_t>(order[k])];
    CellRect& rr = m_rects[static_cast<size_t>(order[k + 1])];
    const Window& right = *children[static_cast<size_t>(order[k + 1])];
    if (rr.row != lr.row || !IsShiftable(right)) continue;
    const int wanted = lr.col + NaturalCols(left, lr.cols) + 1;
    if (wanted > rr.col && wanted + std::max(rr.cols, NaturalCols(right, rr.cols)) <= m_area.Right()) rr.col = wanted;
  }
}

void PageLayout::WidenGroups() {
  const auto& children = m_dialog.children;
  const int count = static_cast<int>(children.size());
  for (int g = 0; g < count; ++g) {
    const Window& group = *children[static_cast<size_t>(g)];
    if (group.Kind() != ControlKind::GroupBox) continue;
    CellRect& box = m_rects[static_cast<size_t>(g)];
    int needed = box.Right();
    int limit = m_area.Right();
    for (int i = 0; i < count; ++i) {
      if (i == g) continue;
      const Window& c = *children[static_cast<size_t>(i)];
      const CellRect& rect = m_rects[static_cast<size_t>(i)];
      if (Contains(group, c)) {
        // The text, a blank and the frame.
        needed = std::max(needed, rect.col + std::max(rect.cols, NaturalCols(c, rect.cols)) + 2);
        continue;
      }
      const bool sharesRows = rect.row < box.Bottom() && box.row < rect.Bottom();
      if (sharesRows && rect.col >= box.Right()) limit = std::min(limit, rect.col - 1);
    }
    box.cols = std::max(box.cols, std::min(needed, limit) - box.col);
  }
}

int PageLayout::IndexOf(const Window& control) const {
  const auto& children = m_dialog.children;
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].get() == &control) return static_cast<int>(i);
  }
  throw std::invalid_argument("PageLayout: control " + std::to_string(control.id) + " is not on dialog " +
                              std::to_string(m_dialog.id));
}

const CellRect& PageLayout::RectOf(const Window& control) const {
  return m_rects[static_cast<size_t>(IndexOf(control))];
}

int PageLayout::TextCols(const Window& control) const {
  return m_textCols[static_cast<size_t>(IndexOf(control))];
}
