// The wizard frame around a page: the title line, the page's border and the four buttons.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/CellGrid.h"

enum class FrameButton { Back, Next, Finish, Cancel };

struct FrameState {
  std::string title;  // left of the title line
  std::string step;   // right of the title line, "Step 2 of 4"
  bool canGoBack = false;
  bool canGoNext = false;
  std::optional<FrameButton> focus;
  FrameButton defaultButton = FrameButton::Next;
};

class FrameRenderer {
 public:
  static constexpr int kMinWidth = 80;
  static constexpr int kMinHeight = 24;

  // The cells inside the border that a page may use.
  static CellRect PageArea(int width, int height);
  static bool IsEnabled(FrameButton button, const FrameState& state);
  static std::string_view Label(FrameButton button);
  static void Render(CellGrid& grid, const FrameState& state);
};
