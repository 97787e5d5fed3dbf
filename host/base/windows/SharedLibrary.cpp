// Loading DLLs with LoadLibraryW, the system's reason with the file's name filled in.
#include "host/base/SharedLibrary.h"

#include <windows.h>

#include <utility>

#include "host/base/SystemError.h"
#include "host/base/Utf8Path.h"
#include "host/base/windows/WindowsError.h"

ErrorOr<SharedLibrary> SharedLibrary::Load(std::string what, std::string path, Unload unload) {
  HMODULE handle = ::LoadLibraryW(Utf8Path(path).c_str());
  const std::error_code error = handle == nullptr ? LastSystemError() : std::error_code();
  if (handle != nullptr && unload == Unload::Never) {
    HMODULE pinned = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                         reinterpret_cast<LPCWSTR>(handle), &pinned);
  }
  SharedLibrary library(std::move(what), std::move(path), handle);
  if (handle == nullptr) {
    Failure failure = library.Refused(SystemText(error, library.Path()));
    failure.systemError = error;
    return failure;
  }
  return library;
}

// A pinned DLL stays loaded whatever FreeLibrary says.
SharedLibrary::~SharedLibrary() {
  if (m_pHandle != nullptr) ::FreeLibrary(static_cast<HMODULE>(m_pHandle));
}

ErrorOr<void*> SharedLibrary::Symbol(const char* name) const {
  FARPROC symbol = ::GetProcAddress(static_cast<HMODULE>(m_pHandle), name);
  if (symbol == nullptr) return Refused(std::string("it has no ") + name);
  return reinterpret_cast<void*>(symbol);
}
