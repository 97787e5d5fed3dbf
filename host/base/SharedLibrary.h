// A shared library (a shared object, a DLL) loaded for as long as this object lives: the wizard
// module and the parts loaded on demand. Its failures are worded one way for all of them:
// "cannot load WHAT (PATH): REASON".
#pragma once

#include <string>
#include <utility>

#include "host/base/Failure.h"

class SharedLibrary {
 public:
  enum class Unload {
    WhenDestroyed,  // its static objects are destroyed and it is unmapped with this object
    Never,          // it stays mapped: what it made may outlive this object, and leak reports name its code
  };

  // Loads the library at `path`, binding every symbol now and keeping its own apart from the
  // program's; `what` names it in failures ("the web pages"). Fails (generation failed) with
  // the loader's reason, and the system's code where the loader gives one.
  static ErrorOr<SharedLibrary> Load(std::string what, std::string path, Unload unload);
  ~SharedLibrary();
  SharedLibrary(SharedLibrary&& other) noexcept
      : m_strWhat(std::move(other.m_strWhat)),
        m_strPath(std::move(other.m_strPath)),
        m_pHandle(std::exchange(other.m_pHandle, nullptr)) {}
  SharedLibrary& operator=(SharedLibrary&&) = delete;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function or object that the library exports as `name`; fails when it has none.
  ErrorOr<void*> Symbol(const char* name) const;
  // A failure of loading it: "cannot load WHAT (PATH): WHY".
  Failure Refused(const std::string& why) const {
    return Failure(ExitStatus::GenerationFailed, "cannot load " + m_strWhat + " (" + m_strPath + "): " + why);
  }

  const std::string& Path() const { return m_strPath; }

 private:
  SharedLibrary(std::string what, std::string path, void* handle)
      : m_strWhat(std::move(what)), m_strPath(std::move(path)), m_pHandle(handle) {}

  std::string m_strWhat;
  std::string m_strPath;
  void* m_pHandle = nullptr;  // none when it failed to load, or moved away
};
