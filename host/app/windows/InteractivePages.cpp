// The interactive wizard of the Windows build: the frame window that holds the steps, shown.
#include "host/app/InteractivePages.h"

#include <stdexcept>

#include "host/window/FrameWindow.h"
#include "host/window/StandardInput.h"
#include "host/window/WindowWizard.h"

namespace {

class WindowPages final : public InteractivePages {
 public:
  bool Show(WizardFrame& frame, const std::function<std::string()>& confirmationText) const override {
    FrameWindow* window = FrameWindow::Holding(frame.CurrentWindow());
    if (window == nullptr) throw std::logic_error("the wizard's steps are not in a frame window");
    return WindowWizard(frame, *window).Run(confirmationText);
  }
};

}  // namespace

std::shared_ptr<const InteractivePages> OpenInteractivePages() { return std::make_shared<const WindowPages>(); }

// The window takes the person's input, so standard output may go anywhere.
bool StandardStreamsInteractive() { return PersonAtStandardInput(); }
