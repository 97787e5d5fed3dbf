// The wizard on a terminal: the frame with the shown step's page, the keys that drive them,
// message boxes over the page, and the confirmation after Finish.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/frame/WizardFrame.h"
#include "host/terminal/CellGrid.h"
#include "host/terminal/ConfirmationBox.h"
#include "host/terminal/FrameRenderer.h"
#include "host/terminal/Key.h"
#include "host/terminal/ModalBox.h"
#include "host/terminal/PageView.h"
#include "host/terminal/Terminal.h"

class WizardScreen {
 public:
  static constexpr std::string_view kTooSmall =
      "Make the terminal at least 80 x 24, or press Esc to cancel and run without pages: --no-input, answers or "
      "--script.";

  enum class Outcome { Running, Confirmed, Cancelled };

  // The frame's run must have been started; `confirmationText` gives the text shown after Finish.
  WizardScreen(WizardFrame& frame, Terminal& terminal, std::function<std::string()> confirmationText);
  WizardScreen(const WizardScreen&) = delete;
  WizardScreen& operator=(const WizardScreen&) = delete;

  // Shows the pages until the user confirms (true) or cancels (false). Message boxes that the
  // steps raise meanwhile are shown over the page. The frame's run stays open.
  bool Run();

  // One key on the pages (or on the confirmation, once Finish was pressed).
  Outcome HandleKey(const Key& key);
  // The whole screen as it stands, at the grid's size.
  void Render(CellGrid& grid);

  // The shown step's page (made when the step is first shown) and the focused frame button.
  PageView& Page();
  std::optional<FrameButton> FocusedButton();

 private:
  Outcome Press(FrameButton button);
  Outcome AfterMove(WizardFrame::Move move, int boxesBefore);
  void MoveFocus(bool forward);
  std::vector<FrameButton> EnabledButtons() const;
  FrameState State() const;
  bool TooSmall() const;
  void Paint();
  int ShowBox(ModalBox& box);
  bool AskCancel();

  WizardFrame& m_frame;
  Terminal& m_terminal;
  std::function<std::string()> m_confirmationText;
  std::map<HWND, std::unique_ptr<PageView>> m_pages;  // kept per step window, as the windows are
  HWND m_hShown = nullptr;                            // the step window shown last
  std::optional<FrameButton> m_focusButton;
  std::unique_ptr<ConfirmationBox> m_pConfirmation;
  ModalBox* m_pBox = nullptr;
  int m_nBoxesShown = 0;
};
