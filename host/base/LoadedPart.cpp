// Loading the parts of the program that only some runs need.
#include "host/base/LoadedPart.h"

#include <dlfcn.h>

#include <utility>

#include "host/base/ModuleLocation.h"

namespace {

// Every Part needs a row here, because RowOf answers with the first row for one it cannot find.
constexpr PartRow kPartRows[] = {
    {Part::TerminalPages, TIDEWELL_TERMINAL_PAGES_PART, "the terminal pages"},
    {Part::WebPages, TIDEWELL_WEB_PAGES_PART, "the web pages"},
};

// dlerror clears the error it returns, so this is called once per failure, before any other loader
// call.
std::string LastLoaderError() {
  const char* cause = dlerror();
  return cause != nullptr ? cause : "unknown dlopen failure";
}

}  // namespace

const PartRow& RowOf(Part part) {
  for (const PartRow& row : kPartRows) {
    if (row.part == part) return row;
  }
  return kPartRows[0];
}

bool PartInBuild(Part) { return true; }

ErrorOr<LoadedPart> LoadedPart::Load(Part part) {
  const PartRow& row = RowOf(part);
  std::string path = (ModuleFolder() / row.fileName).string();
  // The part stays mapped after dlclose: what it allocated may outlive the object that loaded
  // it, and leak reports can still name its code.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    return Failure(ExitStatus::GenerationFailed,
                   std::string("cannot load ") + row.description + " (" + path + "): " + LastLoaderError());
  }
  // The object owns the handle from here on, so the return for a missing entry also closes it.
  LoadedPart loaded(row, std::move(path), handle);
  ErrorOr<void*> entry = loaded.Symbol(kPartEntryName);
  if (!entry) return entry.Error();
  loaded.m_pEntry = entry.Value();
  return loaded;
}

LoadedPart::LoadedPart(const PartRow& row, std::string path, void* handle)
    : m_pRow(&row), m_strPath(std::move(path)), m_pHandle(handle) {}

// The source is left with a null handle, which its destructor skips, so the part is closed once
// even though Load moves the object into its result.
LoadedPart::LoadedPart(LoadedPart&& other) noexcept
    : m_pRow(other.m_pRow),
      m_strPath(std::move(other.m_strPath)),
      m_pHandle(std::exchange(other.m_pHandle, nullptr)),
      m_pEntry(std::exchange(other.m_pEntry, nullptr)) {}

LoadedPart::~LoadedPart() {
  if (m_pHandle != nullptr) dlclose(m_pHandle);
}

ErrorOr<void*> LoadedPart::Symbol(const char* name) const {
  // Drops any older error, so that the message below gives the reason for this lookup. A symbol
  // whose address is null counts as missing.
  dlerror();
  void* symbol = dlsym(m_pHandle, name);
  if (symbol == nullptr) {
    return Failure(ExitStatus::GenerationFailed, std::string(m_pRow->description) + " (" + m_strPath +
                                                     ") is broken: it has no " + name + ": " + LastLoaderError());
  }
  return symbol;
}
