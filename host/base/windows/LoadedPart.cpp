// The parts loaded on demand are not in the Windows build: loading one fails and says so.
#include "host/base/LoadedPart.h"

namespace {

constexpr PartRow kPartRows[] = {
    {Part::TerminalPages, "", "the terminal pages"},
    {Part::WebPages, "", "the web pages"},
};

}  // namespace

const PartRow& RowOf(Part part) {
  for (const PartRow& row : kPartRows) {
    if (row.part == part) return row;
  }
  return kPartRows[0];
}

bool PartInBuild(Part) { return false; }

ErrorOr<LoadedPart> LoadedPart::Load(Part part) {
  return Failure(ExitStatus::UsageError, std::string(RowOf(part).description) + " are not in this build");
}
