// Loading shared objects with dlopen.
#include "host/base/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace {

// Loads a library with dlopen and looks up its symbols, handing failures back as values. The
// handle Load opens belongs to one object, whose destructor closes it.
std::string LoaderReason() {
  const char* cause = dlerror();
  return cause != nullptr ? cause : "unknown dlopen failure";
}

}  // namespace

ErrorOr<SharedLibrary> SharedLibrary::Load(std::string what, std::string path, Unload unload) {
  const int keep = unload == Unload::Never ? RTLD_NODELETE : 0;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | keep);
  // Built before the handle is checked, because Refused words the failure from the object's
  // members.
  SharedLibrary library(std::move(what), std::move(path), handle);
  if (handle == nullptr) return library.Refused(LoaderReason());
  return library;
}

// With RTLD_NODELETE, dlclose only drops the reference.
SharedLibrary::~SharedLibrary() {
  if (m_pHandle != nullptr) dlclose(m_pHandle);
}

ErrorOr<void*> SharedLibrary::Symbol(const char* name) const {
  dlerror();
  void* symbol = dlsym(m_pHandle, name);
  // A symbol whose address is null counts as missing too.
  if (symbol == nullptr) return Refused(std::string("it has no ") + name);
  return symbol;
}
