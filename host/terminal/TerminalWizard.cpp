// The interactive wizard on the terminal.
#include "host/terminal/TerminalWizard.h"

#include "host/terminal/NcursesTerminal.h"
#include "host/terminal/WizardScreen.h"

// Declares the ncurses terminal before the screen that uses it, so the terminal outlives the
// screen when Run returns or throws.
TerminalWizard::TerminalWizard(WizardFrame& frame) : m_frame(frame) {}

bool TerminalWizard::Run(const std::function<std::string()>& confirmationText) {
  NcursesTerminal terminal;
  WizardScreen screen(m_frame, terminal, confirmationText);
  return screen.Run();
}
