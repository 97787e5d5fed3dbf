// The parts of the program that only some runs need (the terminal pages, the web pages): shared
// objects of their own in the module folder, loaded on demand so that other runs do not pay for
// loading them. Each exports one C function, kPartEntryName,
// that returns its interface (a class its own header gives, whose functions return failures as
// values and never throw).
#pragma once

#include <string>

#include "host/base/Failure.h"
#include "host/base/SharedLibrary.h"

enum class Part { TerminalPages, WebPages };

// The parts are listed once, in LoadedPart.cpp; their file names come from the build, which
// builds each part's target under that name.
struct PartRow {
  Part part;
  const char* fileName;     // in the module folder
  const char* description;  // for messages: "cannot load the web pages (...)"
};

inline constexpr const char* kPartEntryName = "TidewellPart";

const PartRow& RowOf(Part part);

class LoadedPart {
 public:
  // Loads the part from the module folder (ModuleFolder) and finds its entry. Fails (generation
  // failed) as SharedLibrary does, naming the part, its path and the loader's reason, when it is
  // missing or broken.
  static ErrorOr<LoadedPart> Load(Part part);

  // The interface the part's entry returns, as the type its header gives.
  template <typename Interface>
  Interface& Get() const {
    return *reinterpret_cast<Interface* (*)()>(m_pEntry)();
  }

  const std::string& Path() const { return m_library.Path(); }

 private:
  LoadedPart(SharedLibrary library, void* entry) : m_library(std::move(library)), m_pEntry(entry) {}

  SharedLibrary m_library;
  void* m_pEntry = nullptr;
};
