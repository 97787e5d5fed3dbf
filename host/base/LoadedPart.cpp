// Loading the parts of the program that only some runs need.
#include "host/base/LoadedPart.h"

#include <dlfcn.h>

#include "host/base/HostError.h"
#include "host/base/ModuleLocation.h"

namespace {

std::string LastLoaderError() {
  const char* cause = dlerror();
  return cause != nullptr ? cause : "unknown dlopen failure";
}

}  // namespace

LoadedPart::LoadedPart(std::string fileName, std::string description)
    : m_strPath((ModuleFolder() / fileName).string()), m_strDescription(std::move(description)) {
  // The part stays mapped after dlclose: what it allocated or threw may outlive the object
  // that loaded it, and leak reports can still name its code.
  m_pHandle = dlopen(m_strPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (m_pHandle == nullptr) {
    throw HostError(ExitStatus::GenerationFailed,
                    "cannot load " + m_strDescription + " (" + m_strPath + "): " + LastLoaderError());
  }
}

LoadedPart::~LoadedPart() { dlclose(m_pHandle); }

void* LoadedPart::Symbol(const char* name) const {
  dlerror();
  void* symbol = dlsym(m_pHandle, name);
  if (symbol == nullptr) {
    throw HostError(ExitStatus::GenerationFailed,
                    m_strDescription + " (" + m_strPath + ") is broken: it has no " + name + ": " + LastLoaderError());
  }
  return symbol;
}
