// The window model's step dialogs need no parent window.
#include "host/app/SessionWindow.h"

struct SessionWindow::Windows {};

SessionWindow::SessionWindow(WizardFrame&) {}

SessionWindow::~SessionWindow() = default;
