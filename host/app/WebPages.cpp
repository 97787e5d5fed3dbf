// The browser's pages through the web part.
#include "host/app/WebPages.h"

#include "host/web/WebWizard.h"

namespace {

class PartWebPages : public WebPages {
 public:
  PartWebPages(WizardFrame& frame, std::function<WebConfirmation()> confirmation, std::function<PreviewFiles()> preview,
               int port, bool open, std::ostream& err, std::function<void(const std::string&)> warn)
      : m_wizard(frame, std::move(confirmation), std::move(preview), port, open, err, std::move(warn)) {}
  bool Run() override { return m_wizard.Run(); }
  void Conclude(const std::string& text) override { m_wizard.Conclude(text); }

 private:
  WebWizard m_wizard;
};

}  // namespace

std::unique_ptr<WebPages> OpenWebPages(WizardFrame& frame, std::function<WebConfirmation()> confirmation,
                                       std::function<PreviewFiles()> preview, int port, bool open, std::ostream& err,
                                       std::function<void(const std::string&)> warn) {
  return std::make_unique<PartWebPages>(frame, std::move(confirmation), std::move(preview), port, open, err,
                                        std::move(warn));
}
