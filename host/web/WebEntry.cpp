// The web part's entry: its interface, which turns what the session throws into failures.
#include "host/base/PartEntry.h"
#include "host/web/WebServerSession.h"

namespace {

// Passes the calls of the part's interface on to the session, each inside Guarded, so that an
// exception comes back as an ErrorOr.
class Pages final : public WebPart {
 public:
  ErrorOr<std::unique_ptr<WebSession>> Start(const WebSessionOptions& options) const override {
    ErrorOr<ErrorOr<std::unique_ptr<WebSession>>> started =
        Guarded(Part::WebPages, [&] { return WebServerSession::Start(options); });
    // The outer failure is a thrown one; a failure Start returned itself sits in the inner ErrorOr
    // and passes through below.
    if (!started) return started.Error();
    return std::move(started.Value());
  }
  ErrorOr<bool> Run(WebSession& session) const override {
    return Guarded(Part::WebPages, [&] { return session.Run(); });
  }
  ErrorOr<void> Conclude(WebSession& session, WebSession::Ending ending, const std::string& text) const override {
    return Guarded(Part::WebPages, [&] { session.Conclude(ending, text); });
  }
};

}  // namespace

TIDEWELL_PART_ENTRY(const WebPart) {
  // Static, so that the pointer handed out outlives the call.
  static const Pages pages;
  return &pages;
}
