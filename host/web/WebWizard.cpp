// Loading the web part and driving its session.
#include "host/web/WebWizard.h"

#include "host/base/HostError.h"

// Loads the web part, starts its session and turns the part's failures into exceptions. Run notes
// whether the run was cancelled and Conclude that it was concluded; the destructor reads both
// flags to tell the pages how an unconcluded run ended.
WebWizard::WebWizard(WizardFrame& frame, std::function<WebConfirmation()> confirmation,
                     std::function<PreviewFiles()> preview, int port, bool open, std::ostream& err,
                     std::function<void(const std::string&)> warn)
    : m_part(LoadedPart::Load(Part::WebPages).ValueOrThrow()), m_pages(m_part.Get<const WebPart>()) {
  WebSessionOptions options;
  options.frame = &frame;
  options.confirmation = std::move(confirmation);
  options.preview = std::move(preview);
  options.port = port;
  options.open = open;
  options.err = &err;
  options.warn = std::move(warn);
  m_pSession = m_pages.Start(options).ValueOrThrow();
}

WebWizard::~WebWizard() {
  if (!m_bConcluded) {
    if (m_bCancelled) {
      // The result is dropped, since a destructor must not throw.
      static_cast<void>(m_pages.Conclude(*m_pSession, WebSession::Ending::Cancelled,
                                         "The wizard was cancelled; nothing was written."));
    } else {
      static_cast<void>(m_pages.Conclude(*m_pSession, WebSession::Ending::Failed,
                                         "The project was not written; the terminal says why."));
    }
  }
  // The session's code lives in the part: it goes before the part is unloaded.
  m_pSession.reset();
}

bool WebWizard::Run() {
  // If this throws, m_bCancelled stays false and the destructor reports a failure.
  m_bCancelled = !m_pages.Run(*m_pSession).ValueOrThrow();
  return !m_bCancelled;
}

void WebWizard::Conclude(const std::string& text) {
  // Set before the call, so that a Conclude that throws is not followed by a second one from the
  // destructor.
  m_bConcluded = true;
  m_pages.Conclude(*m_pSession, WebSession::Ending::Done, text).ValueOrThrow();
}
