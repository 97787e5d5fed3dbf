// Loading the web part and driving its session.
#include "host/web/WebWizard.h"

#include <stdexcept>

#include "host/base/HostError.h"

namespace {

constexpr const char* kPartDescription = "the web pages";

// What the part's code throws is thrown again as an error of the program's own, so that callers
// deal with one kind of error whichever side failed.
template <typename Body>
auto Guarded(Body body) {
  try {
    return body();
  } catch (const HostError& error) {
    throw HostError(error.Status(), error.what());
  } catch (const std::exception& error) {
    throw HostError(ExitStatus::GenerationFailed, std::string(kPartDescription) + ": " + error.what());
  }
}

}  // namespace

WebWizard::WebWizard(WizardFrame& frame, std::function<WebConfirmation()> confirmation,
                     std::function<WebPreview()> preview, int port, bool open, std::ostream& err)
    : m_part(kWebPartFile, kPartDescription) {
  WebSessionOptions options;
  options.frame = &frame;
  options.confirmation = std::move(confirmation);
  options.preview = std::move(preview);
  options.port = port;
  options.open = open;
  options.err = &err;
  auto* create = m_part.Entry<CreateWebSessionFunction>(kCreateWebSessionName);
  m_pSession.reset(Guarded([&] { return create(options); }));
}

WebWizard::~WebWizard() {
  if (!m_bConcluded) {
    if (m_bCancelled) {
      m_pSession->Conclude(WebSession::Ending::Cancelled, "The wizard was cancelled; nothing was written.");
    } else {
      m_pSession->Conclude(WebSession::Ending::Failed, "The project was not written; the terminal says why.");
    }
  }
  // The session's code lives in the part: it goes before the part is unloaded.
  m_pSession.reset();
}

bool WebWizard::Run() {
  m_bCancelled = !Guarded([this] { return m_pSession->Run(); });
  return !m_bCancelled;
}

void WebWizard::Conclude(const std::string& text) {
  m_bConcluded = true;
  Guarded([&] { m_pSession->Conclude(WebSession::Ending::Done, text); });
}
