// The wizard in the browser, as the program sees it: loads the web part (on Linux only runs with --web
// pay for the HTTP server) and serves the run's pages through it.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "host/base/LoadedPart.h"
#include "host/web/WebSession.h"

class WebWizard {
 public:
  // Loads the part and starts its server; the address goes to `err`, warnings to `warn`. Throws HostError
  // (generation failed) when the part is missing or broken or cannot listen.
  WebWizard(WizardFrame& frame, std::function<WebConfirmation()> confirmation, std::function<PreviewFiles()> preview,
            int port, bool open, std::ostream& err, std::function<void(const std::string&)> warn);
  // A run that did not conclude ends on the page as failed (the terminal says why) or cancelled.
  ~WebWizard();
  WebWizard(const WebWizard&) = delete;
  WebWizard& operator=(const WebWizard&) = delete;

  // Serves the pages until the confirmation is accepted (true) or the run cancelled (false).
  bool Run();
  // The project was written: the page shows `text`, and this returns once it was sent.
  void Conclude(const std::string& text);

 private:
  LoadedPart m_part;
  const WebPart& m_pages;
  std::unique_ptr<WebSession> m_pSession;
  bool m_bCancelled = false;
  bool m_bConcluded = false;
};
