// The parts on Windows: the web pages are linked into tidewell.exe, which exports their entry, so
// the loader finds it in the program itself; the terminal pages are a Linux front-end.
#include "host/base/LoadedPart.h"

#include <windows.h>

#include <string>
#include <utility>

#include "host/base/Utf8Path.h"

namespace {

struct WindowsPartRow {
  PartRow row;
  bool linked;  // in the program; else not in this build
};

constexpr WindowsPartRow kPartRows[] = {
    {{Part::TerminalPages, "", "the terminal pages"}, false},
    {{Part::WebPages, "", "the web pages"}, true},
};

const WindowsPartRow& WindowsRowOf(Part part) {
  for (const WindowsPartRow& row : kPartRows) {
    if (row.row.part == part) return row;
  }
  return kPartRows[0];
}

// The program's own path, which LoadLibraryW gives back as the program already loaded.
std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return Utf8Text(std::filesystem::path(path));
}

}  // namespace

const PartRow& RowOf(Part part) { return WindowsRowOf(part).row; }

ErrorOr<LoadedPart> LoadedPart::Load(Part part) {
  const WindowsPartRow& row = WindowsRowOf(part);
  if (!row.linked) return Failure(ExitStatus::UsageError, std::string(row.row.description) + " are not in this build");
  SharedLibrary program = TRY(SharedLibrary::Load(row.row.description, ProgramPath(), SharedLibrary::Unload::Never));
  void* entry = TRY(program.Symbol(kPartEntryName));
  return LoadedPart(std::move(program), entry);
}
