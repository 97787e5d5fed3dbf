// The wizard served to a browser (--web), for as long as this object lives.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "host/frame/WizardFrame.h"
#include "host/web/WebSession.h"

class WebPages {
 public:
  virtual ~WebPages() = default;
  // Serves the pages until the confirmation is accepted (true) or the run cancelled (false).
  virtual bool Run() = 0;
  // The project was written: the page shows `text`, and this returns once it was sent.
  virtual void Conclude(const std::string& text) = 0;
};

// Starts serving `frame`; the address goes to `err`, warnings to `warn`. Throws HostError when
// the pages cannot be served.
std::unique_ptr<WebPages> OpenWebPages(WizardFrame& frame, std::function<WebConfirmation()> confirmation,
                                       std::function<PreviewFiles()> preview, int port, bool open, std::ostream& err,
                                       std::function<void(const std::string&)> warn);
