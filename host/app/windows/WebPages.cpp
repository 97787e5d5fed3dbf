// The Windows build serves no pages to a browser; the command line refuses --web before a run
// gets here.
#include "host/app/WebPages.h"

#include "host/base/HostError.h"
#include "host/base/LoadedPart.h"

std::unique_ptr<WebPages> OpenWebPages(WizardFrame&, std::function<WebConfirmation()>, std::function<PreviewFiles()>,
                                       int, bool, std::ostream&, std::function<void(const std::string&)>) {
  throw HostError(LoadedPart::Load(Part::WebPages).Error());
}
