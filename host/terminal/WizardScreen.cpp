// The wizard on a terminal: frame, page, keys, boxes and the confirmation.
#include "host/terminal/WizardScreen.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "host/frame/MessageBoxButtons.h"
#include "host/frame/ScopedMessageBoxProvider.h"
#include "host/terminal/TextWidth.h"
#include "host/terminal/TextWrap.h"

namespace {

// Drives a wizard frame on a text terminal: the loop paints the whole screen, reads one key and
// lets that key move the focus, edit the page or move the frame to another step. Each step window
// gets one page view, kept for the life of the screen, and the focus is either inside that page or
// on a frame button, never both. Keys go first to the confirmation when there is one, then to the
// shortcuts, then to the focused button or the page. Message boxes run a nested read loop over the
// same screen, so a step that raises one during a move waits there for its answer.
constexpr std::array kButtons = {FrameButton::Back, FrameButton::Next, FrameButton::Finish, FrameButton::Cancel};

}  // namespace

WizardScreen::WizardScreen(WizardFrame& frame, Terminal& terminal, std::function<std::string()> confirmationText)
    : m_frame(frame), m_terminal(terminal), m_confirmationText(std::move(confirmationText)) {
  // Page and the focus logic rely on a current step window, so a frame without one is turned away
  // before anything is painted.
  if (m_frame.CurrentWindow() == nullptr) throw std::logic_error("WizardScreen: the wizard frame shows no step");
}

// The provider lives as long as this call, so a box that a step raises inside Back, Next or Finish
// lands in ShowBox while HandleKey is still on the stack. Painting comes before each read, which
// is why a Resize key needs no work of its own: the next turn redraws at the new size.
bool WizardScreen::Run() {
  const ScopedMessageBoxProvider provider([this](const MessageBoxRequest& request) {
    ModalBox box(request.caption.empty() ? std::string(kBoxCaption) : std::string(request.caption),
                 std::string(request.text), request.type);
    const int answer = ShowBox(box);
    // The caller ends the process on Abort: give the terminal back first.
    if (answer == IDABORT) m_terminal.Suspend();
    return answer;
  });
  while (true) {
    Paint();
    const Outcome outcome = HandleKey(m_terminal.ReadKey());
    if (outcome == Outcome::Confirmed) return true;
    if (outcome == Outcome::Cancelled) return false;
  }
}

// Gives the view of the current step window, creating it on first use. The area is set on each
// call because the terminal may have been resized since. A change of window is noticed here by
// comparing with m_hShown, so callers run this after a move to bring the focus in line with the
// new step.
PageView& WizardScreen::Page() {
  HWND window = m_frame.CurrentWindow();
  if (window == nullptr) throw std::logic_error("WizardScreen: the wizard frame shows no step");
  std::unique_ptr<PageView>& page = m_pages[window];
  if (!page) page = std::make_unique<PageView>(*window);
  page->SetArea(FrameRenderer::PageArea(m_terminal.Width(), m_terminal.Height()));
  if (window != m_hShown) {
    // Another step: the focus goes to where the user left that page.
    m_hShown = window;
    m_focusButton.reset();
    if (page->Focus() != nullptr) {
      page->SetFocus(page->Focus());
    } else {
      // A page that reports no focus of its own starts on the default button, so Enter works at
      // once.
      m_focusButton = State().defaultButton;
    }
  }
  return *page;
}

// Page runs first because it may reset or set the focused button when the step has changed.
std::optional<FrameButton> WizardScreen::FocusedButton() {
  Page();
  return m_focusButton;
}

bool WizardScreen::TooSmall() const {
  return m_terminal.Width() < FrameRenderer::kMinWidth || m_terminal.Height() < FrameRenderer::kMinHeight;
}

// The order of the tests is the precedence of the keys: a closed terminal ends the wizard without
// asking, an open confirmation takes the rest, and Alt letters, Esc and Tab are taken before the
// page could use them.
WizardScreen::Outcome WizardScreen::HandleKey(const Key& key) {
  if (key.code == KeyCode::Closed) return Outcome::Cancelled;
  if (key.code == KeyCode::Resize) return Outcome::Running;
  // Too small for the pages: only Esc, which asks as it always does.
  if (TooSmall()) return key.code == KeyCode::Escape && AskCancel() ? Outcome::Cancelled : Outcome::Running;

  if (m_pConfirmation) {
    // No value means the confirmation is still open, true confirms the run, and false drops the
    // confirmation and returns to the pages.
    const std::optional<bool> answer = m_pConfirmation->HandleKey(key);
    if (!answer) return Outcome::Running;
    if (*answer) return Outcome::Confirmed;
    m_pConfirmation.reset();
    return Outcome::Running;
  }
  // Other Alt characters are swallowed here, so they never reach the page as typed text.
  if (key.code == KeyCode::Char && key.alt) {
    switch (key.ch) {
      case 'b': case 'B': return Press(FrameButton::Back);
      case 'n': case 'N': return Press(FrameButton::Next);
      case 'f': case 'F': return Press(FrameButton::Finish);
      default: return Outcome::Running;
    }
  }
  switch (key.code) {
    case KeyCode::Escape: return AskCancel() ? Outcome::Cancelled : Outcome::Running;
    case KeyCode::Tab: MoveFocus(true); return Outcome::Running;
    case KeyCode::BackTab: MoveFocus(false); return Outcome::Running;
    default: break;
  }
  if (m_focusButton) {
    const std::vector<FrameButton> buttons = EnabledButtons();
    const bool press = key.code == KeyCode::Enter || (key.code == KeyCode::Char && key.ch == ' ');
    if (press) return Press(*m_focusButton);
    if (key.code == KeyCode::Left || key.code == KeyCode::Right) {
      size_t index = 0;
      while (index < buttons.size() && buttons[index] != *m_focusButton) ++index;
      const size_t count = buttons.size();
      // Adding count - 1 steps left without going below zero. With three enabled buttons and the
      // first focused, Left gives (0 + 2) % 3 = 2, the last one.
      m_focusButton = buttons[(index + (key.code == KeyCode::Right ? 1 : count - 1)) % count];
    }
    return Outcome::Running;
  }
  // The page sees Enter before the default button does, so a control that uses the key keeps it.
  if (Page().HandleKey(key)) return Outcome::Running;
  if (key.code == KeyCode::Enter) return Press(State().defaultButton);
  return Outcome::Running;
}

// The count of boxes is taken before the move, so AfterMove can tell whether the step has already
// explained a refusal.
WizardScreen::Outcome WizardScreen::Press(FrameButton button) {
  const int boxesBefore = m_nBoxesShown;
  switch (button) {
    case FrameButton::Back:
      if (!m_frame.CanGoBack()) return Outcome::Running;
      return AfterMove(m_frame.Back(), boxesBefore);
    case FrameButton::Next:
      if (!m_frame.CanGoNext()) return Outcome::Running;
      return AfterMove(m_frame.Next(), boxesBefore);
    case FrameButton::Finish: {
      const WizardFrame::Move move = m_frame.Finish();
      if (move != WizardFrame::Move::Moved) return AfterMove(move, boxesBefore);
      // The text is asked for only after Finish has gone through, so it can reflect what the last
      // step stored.
      m_pConfirmation = std::make_unique<ConfirmationBox>(m_confirmationText ? m_confirmationText() : std::string());
      return Outcome::Running;
    }
    case FrameButton::Cancel: return AskCancel() ? Outcome::Cancelled : Outcome::Running;
  }
  return Outcome::Running;
}

WizardScreen::Outcome WizardScreen::AfterMove(WizardFrame::Move move, int boxesBefore) {
  if (move == WizardFrame::Move::NotAllowed) return Outcome::Running;
  if (move == WizardFrame::Move::Refused) {
    // An unchanged count means the step refused without a word; the user then gets a general
    // message instead of a key that seems dead.
    if (m_nBoxesShown == boxesBefore) {
      ModalBox box(std::string(kBoxCaption), std::string(kSilentRefusal), MB_OK);
      ShowBox(box);
    }
    // A failed exchange puts the focus on the control at fault.
    HWND failed = GetFocus();
    // The focus is taken over only if it is an enabled child of the shown step; a leftover focus
    // on another window is ignored.
    if (failed != nullptr && failed->parent == m_frame.CurrentWindow() && failed->IsEnabled()) {
      m_focusButton.reset();
      Page().SetFocus(failed);
    }
    return Outcome::Running;
  }
  // Called for its effect: it notices the new step window and places the focus there.
  Page();
  return Outcome::Running;
}

// Page controls and frame buttons form one ring. Forward from the last tab stop leads to the first
// enabled button, and from the last button back to the first tab stop; backward runs the same ring
// the other way.
void WizardScreen::MoveFocus(bool forward) {
  const std::vector<FrameButton> buttons = EnabledButtons();
  PageView& page = Page();
  if (!m_focusButton) {
    if (Window* next = page.NextTabStop(forward)) {
      page.SetFocus(next);
      return;
    }
    m_focusButton = forward ? buttons.front() : buttons.back();
    return;
  }
  size_t index = 0;
  while (index < buttons.size() && buttons[index] != *m_focusButton) ++index;
  const bool leaves = forward ? index + 1 >= buttons.size() : index == 0;
  const std::vector<Window*> stops = page.TabStops();
  // A page without tab stops is left out of the ring, and the focus then circles among the buttons
  // below.
  if (leaves && !stops.empty()) {
    m_focusButton.reset();
    page.SetFocus(forward ? stops.front() : stops.back());
    return;
  }
  const size_t count = buttons.size();
  m_focusButton = buttons[(index + (forward ? 1 : count - 1)) % count];
}

std::vector<FrameButton> WizardScreen::EnabledButtons() const {
  const FrameState state = State();
  std::vector<FrameButton> buttons;
  for (FrameButton button : kButtons) {
    if (FrameRenderer::IsEnabled(button, state)) buttons.push_back(button);
  }
  return buttons;
}

FrameState WizardScreen::State() const {
  FrameState state;
  state.title = m_frame.Title();
  state.step = m_frame.StepLine();
  state.canGoBack = m_frame.CanGoBack();
  state.canGoNext = m_frame.CanGoNext();
  state.focus = m_focusButton;
  // Next is the default while there is a further step, Finish on the last one.
  state.defaultButton = state.canGoNext ? FrameButton::Next : FrameButton::Finish;
  return state;
}

// Decides by the grid's size, not the terminal's, so it can draw to a grid of any size. Later
// drawing covers earlier: frame, page, confirmation, then the box on top.
void WizardScreen::Render(CellGrid& grid) {
  grid.HideCursor();
  if (grid.Width() < FrameRenderer::kMinWidth || grid.Height() < FrameRenderer::kMinHeight) {
    grid.Fill(CellRect{0, 0, grid.Height(), grid.Width()}, ' ');
    const std::vector<std::string> lines = WrapText(kTooSmall, grid.Width());
    // Centres the notice: three lines on 20 rows start at row (20 - 3) / 2 = 8. The lower bound of
    // 0 holds when there are more lines than rows.
    const int top = std::max(0, (grid.Height() - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int col = std::max(0, (grid.Width() - TextWidth(lines[i])) / 2);
      grid.Text(top + static_cast<int>(i), col, lines[i], CellAttr::Bold);
    }
    // A box stays answerable: the question of Esc, or one a step raised before the terminal shrank.
    if (m_pBox != nullptr) m_pBox->Render(grid);
    return;
  }
  const FrameState state = State();
  FrameRenderer::Render(grid, state);
  PageView& page = Page();
  page.SetArea(FrameRenderer::PageArea(grid.Width(), grid.Height()));
  // The page is drawn as focused only when no button, confirmation or box has the keys.
  page.Render(grid, !m_focusButton && !m_pConfirmation && m_pBox == nullptr);
  if (m_pConfirmation) m_pConfirmation->Render(grid);
  if (m_pBox != nullptr) m_pBox->Render(grid);
}

void WizardScreen::Paint() {
  // At least one cell each way, so a terminal reporting a zero size still gives a valid grid.
  CellGrid grid(std::max(1, m_terminal.Width()), std::max(1, m_terminal.Height()));
  Render(grid);
  m_terminal.Show(grid);
}

// Reads keys until the box has an answer, with the box registered in m_pBox so that each Paint
// draws it. The former box is put back at the end, so one shown from within another returns to it.
// A closed terminal gives the box's own answer for that case, since no key can follow.
int WizardScreen::ShowBox(ModalBox& box) {
  ModalBox* const outer = m_pBox;
  m_pBox = &box;
  ++m_nBoxesShown;
  int answer = 0;
  while (true) {
    Paint();
    const Key key = m_terminal.ReadKey();
    if (key.code == KeyCode::Closed) {
      answer = box.AnswerWhenClosed();
      break;
    }
    if (key.code == KeyCode::Resize) continue;
    if (const std::optional<int> pressed = box.HandleKey(key)) {
      answer = *pressed;
      break;
    }
  }
  m_pBox = outer;
  return answer;
}

bool WizardScreen::AskCancel() {
  ModalBox box(std::string(kBoxCaption), std::string(kAskCancel), MB_YESNO);
  return ShowBox(box) == IDYES;
}
