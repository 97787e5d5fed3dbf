// What the program and the web part share: the session that serves one wizard run to a
// browser, and the part's interface that starts and drives it.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "host/base/Failure.h"
#include "host/writing/ProjectPreview.h"

class WizardFrame;

struct WebConfirmation {
  std::string text;  // the confirmation text, or why it could not be made
  std::vector<std::string> warnings;
};


struct WebSessionOptions {
  WizardFrame* frame = nullptr;  // started; the session drives it on the calling thread
  std::function<WebConfirmation()> confirmation;  // after a Finish that left every step
  std::function<PreviewFiles()> preview;          // the files as the dictionary stands
  int port = 0;                                   // 0: a free one
  bool open = true;                               // start the desktop's browser
  std::ostream* err = nullptr;                    // where the address goes
  std::function<void(const std::string&)> warn;   // a warning of the run
};

class WebSession {
 public:
  enum class Ending { Done, Cancelled, Failed };

  virtual ~WebSession() = default;

  // Serves the pages until the person confirms the confirmation text (true) or the run is
  // cancelled (false): Cancel, Ctrl-C, or ten minutes without a heartbeat.
  virtual bool Run() = 0;
  // Shows how the run ended and returns once the page was sent that state (or none is open).
  virtual void Conclude(Ending ending, const std::string& text) = 0;
};

// The part's interface, what its entry returns (LoadedPart.h): no exception leaves it.
class WebPart {
 public:
  // Starts the server; fails when it cannot listen.
  virtual ErrorOr<std::unique_ptr<WebSession>> Start(const WebSessionOptions& options) const = 0;
  virtual ErrorOr<bool> Run(WebSession& session) const = 0;
  virtual ErrorOr<void> Conclude(WebSession& session, WebSession::Ending ending, const std::string& text) const = 0;

 protected:
  ~WebPart() = default;
};
