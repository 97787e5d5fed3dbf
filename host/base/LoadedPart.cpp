// Loading the parts of the program that only some runs need.
#include "host/base/LoadedPart.h"

#include <utility>

#include "host/base/ModuleLocation.h"

namespace {

constexpr PartRow kPartRows[] = {
    {Part::TerminalPages, TIDEWELL_TERMINAL_PAGES_PART, "the terminal pages"},
    {Part::WebPages, TIDEWELL_WEB_PAGES_PART, "the web pages"},
};

}  // namespace

// A Part added to the enum needs a row in kPartRows too: a value without one falls through the
// loop and gets the first row, the terminal pages.
const PartRow& RowOf(Part part) {
  for (const PartRow& row : kPartRows) {
    if (row.part == part) return row;
  }
  return kPartRows[0];
}

ErrorOr<LoadedPart> LoadedPart::Load(Part part) {
  const PartRow& row = RowOf(part);
  SharedLibrary library =
      TRY(SharedLibrary::Load(row.description, (ModuleFolder() / row.fileName).string(), SharedLibrary::Unload::Never));
  void* entry = TRY(library.Symbol(kPartEntryName));
  // The entry is only looked up here, not called; Get calls it each time.
  return LoadedPart(std::move(library), entry);
}

