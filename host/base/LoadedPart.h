// A part of the program that only some runs need (the merge of an update, the web pages, the
// terminal pages): a shared object of its own in the module folder, loaded on demand so that
// other runs do not pay for loading it.
#pragma once

#include <string>

class LoadedPart {
 public:
  // Loads `fileName` from the module folder (ModuleFolder). Throws HostError (generation
  // failed) naming the part and the cause when it is missing or broken.
  LoadedPart(std::string fileName, std::string description);
  ~LoadedPart();
  LoadedPart(const LoadedPart&) = delete;
  LoadedPart& operator=(const LoadedPart&) = delete;

  // The part's function `name`, as type Function. Throws HostError like the constructor when
  // the part has no such function.
  template <typename Function>
  Function* Entry(const char* name) const {
    return reinterpret_cast<Function*>(Symbol(name));
  }

  const std::string& Path() const { return m_strPath; }

 private:
  void* Symbol(const char* name) const;

  std::string m_strPath;
  std::string m_strDescription;
  void* m_pHandle = nullptr;
};
