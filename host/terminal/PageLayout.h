// Where each control of a dialog goes on a page of character cells.
#pragma once

#include <vector>

#include "host/terminal/CellGrid.h"
#include "platform/classlib/Window.h"

// Dialog units are mapped to cells by scaling the dialog into the page area (at most x/4 and
// y/8, the size of a character). Controls that share a line keep sharing a row, and a control
// is pushed down when rounding would put it on the row of something above it, so group-box
// frames, texts and fields never overlap however small the area is.
class PageLayout {
 public:
  PageLayout(const Window& dialog, const CellRect& area);

  const CellRect& Area() const { return m_area; }
  const CellRect& RectOf(const Window& control) const;
  // Columns the control's text may use from its left edge: its own width, or more when the
  // cells to its right are free up to the next control or the frame around it.
  int TextCols(const Window& control) const;
  // Whether everything found room inside the area.
  bool Fits() const { return m_bFits; }

 private:
  int IndexOf(const Window& control) const;
  void Place(double duPerCol, double duPerRow);
  // Moves texts and fields right where the text before them on their row needs the room.
  void ShiftRight();
  // Widens group boxes to the texts inside them while the cells to their right are free.
  void WidenGroups();

  const Window& m_dialog;
  CellRect m_area;
  std::vector<CellRect> m_rects;  // by child index
  std::vector<int> m_textCols;
  bool m_bFits = true;
};
