// The wizard frame around a page.
#include "host/terminal/FrameRenderer.h"

#include <array>

#include "host/terminal/TextWidth.h"

namespace {

// The order from left to right; Render walks it once to measure the row and once to draw it.
constexpr std::array kButtons = {FrameButton::Back, FrameButton::Next, FrameButton::Finish, FrameButton::Cancel};
constexpr std::string_view kHint = "Tab: move  Arrows: pick  Space: check  Enter: default  Esc: cancel  Alt+B/N/F";

}  // namespace

// Leaves a blank column inside each side border. For 80 by 24 the page gets rows 2 to 20 and
// columns 2 to 77, the border takes rows 1 to 21, and the buttons and the hint take rows 22 and
// 23.
CellRect FrameRenderer::PageArea(int width, int height) { return CellRect{2, 2, height - 5, width - 4}; }

bool FrameRenderer::IsEnabled(FrameButton button, const FrameState& state) {
  if (button == FrameButton::Back) return state.canGoBack;
  if (button == FrameButton::Next) return state.canGoNext;
  return true;
}

std::string_view FrameRenderer::Label(FrameButton button) {
  switch (button) {
    case FrameButton::Back: return "[ < Back ]";
    case FrameButton::Next: return "[ Next > ]";
    case FrameButton::Finish: return "[ Finish ]";
    case FrameButton::Cancel: return "[ Cancel ]";
  }
  return "";
}

void FrameRenderer::Render(CellGrid& grid, const FrameState& state) {
  const int width = grid.Width();
  const int height = grid.Height();
  grid.Fill(CellRect{0, 0, height, width}, ' ');
  grid.Fill(CellRect{0, 0, 1, width}, ' ', CellAttr::Reverse);
  // The title is cut to keep a blank before the step. At width 80 an 11-column step starts at
  // column 68, and the title may fill columns 1 to 66.
  const int stepCol = width - 1 - TextWidth(state.step);
  grid.Text(0, 1, state.title, CellAttr::Reverse, stepCol - 2);
  grid.Text(0, stepCol, state.step, CellAttr::Reverse);
  grid.Frame(CellRect{1, 0, height - 3, width});

  // Starts at -2 because the last button has no gap after it: four labels of 10 give 46, so at
  // width 80 the first starts at column 33. Byte sizes serve as widths since the labels are ASCII.
  int length = -2;
  for (FrameButton button : kButtons) length += static_cast<int>(Label(button).size()) + 2;
  int col = width - 1 - length;
  for (FrameButton button : kButtons) {
    CellAttr attr = CellAttr::Normal;
    // Disabled wins over focus, and focus over default, so a focused default button shows as
    // reverse.
    if (!IsEnabled(button, state)) {
      attr = CellAttr::Dimmed;
    } else if (state.focus == button) {
      attr = CellAttr::Reverse;
    } else if (button == state.defaultButton) {
      attr = CellAttr::Bold;
    }
    grid.Text(height - 2, col, Label(button), attr);
    col += static_cast<int>(Label(button).size()) + 2;
  }
  grid.Text(height - 1, 1, kHint, CellAttr::Dimmed, width - 2);
}
