// Preloaded into a run by tests/terminal/tmux_runs.py: appends the name each dlopen call is given to the file
// that DLOPEN_TRACE names, one a line, then opens it as asked.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  const char* trace = std::getenv("DLOPEN_TRACE");
  if (trace != nullptr && file != nullptr) {
    const int fd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::string line = std::string(file) + "\n";
    if (fd >= 0 && write(fd, line.data(), line.size()) < 0) std::abort();
    if (fd >= 0) close(fd);
  }
  return next(file, mode);
}
