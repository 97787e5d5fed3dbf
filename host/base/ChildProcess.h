// Another program run as a child process, the same way on every system: found on the PATH (on
// Windows with the extensions of PATHEXT), its arguments reaching it as they are (on Windows
// quoted as CommandLineToArgvW reads them back), its standard streams given or captured, and how
// it ended. The only place that starts processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Failure.h"
#include "host/base/FileDescriptor.h"

struct StartedChild;

class ChildProcess {
 public:
  // Where one of the child's standard streams goes.
  enum class Stream {
    Inherited,  // this program's own
    Null,       // the null device
    Captured,   // a pipe: standard input gets Options::input, the outputs are read into the Result
    Output,     // standard error only: where standard output goes (one pipe, in the order written)
  };

  struct Options {
    Stream in = Stream::Inherited;
    Stream out = Stream::Inherited;
    Stream err = Stream::Inherited;
    std::string input;  // written to a captured standard input, which is closed after it
    // Bytes kept of each captured output; what comes after is read and dropped, so the child is
    // never held up.
    std::size_t cap = std::size_t(64) << 20;
    // "NAME=VALUE" entries; none: this program's environment (Environment()).
    std::optional<std::vector<std::string>> environment;
  };

  struct Ending {
    int exitStatus = -1;  // the status it exited with; -1 when a signal ended it
    int signal = 0;       // the signal that ended it (Unix), 0 when it exited
    bool Succeeded() const { return exitStatus == 0; }
  };

  struct Result {
    Ending ending;
    std::string out;   // what it wrote on a captured standard output, up to the cap
    std::string err;   // and on a captured standard error
    bool cut = false;  // a captured output was longer than the cap
  };

  // Runs `program` (a name looked for on the PATH, or a path) with `arguments` and waits until it
  // has ended. Fails (generation failed) with "cannot run PROGRAM: REASON" and the system's code
  // when it cannot be started; a program that is not on the PATH has the code that compares
  // equal to std::errc::no_such_file_or_directory.
  static ErrorOr<Result> Run(const std::string& program, const std::vector<std::string>& arguments,
                             const Options& options);

  // Starts it as Run does, without waiting.
  static ErrorOr<ChildProcess> Start(const std::string& program, const std::vector<std::string>& arguments,
                                     const Options& options);
  // Gives the input, reads the captured outputs to their end and waits until the child has ended.
  ErrorOr<Result> Finish();
  // How it ended, if it has (it is then reaped, and its captured outputs are not read); nothing
  // while it runs. Never waits.
  std::optional<Ending> Ended();

  // A child that was not finished runs on; it is reaped here if it has already ended.
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // This program's environment, as "NAME=VALUE" entries in UTF-8.
  static std::vector<std::string> Environment();

 private:
  ChildProcess(const std::string& program, const Options& options, StartedChild&& started);
  Failure Failed(const std::string& doing, const Failure& failure) const;

  std::string m_strProgram;  // as the caller named it, for messages
  std::string m_strInput;
  std::size_t m_nCap = 0;
  std::intptr_t m_process = -1;  // the process id, or its handle on Windows; -1 once waited for
  FileDescriptor m_in;           // this program's ends of the captured streams
  FileDescriptor m_out;
  FileDescriptor m_err;
};

// The first program named `program` in the folders of `searchPath` (a PATH value; an empty entry
// is the current folder): on Linux an executable file of that name, on Windows a file of that
// name with an extension of PATHEXT (as it stands first when it has one). Nothing when there is
// none.
std::optional<std::filesystem::path> ProgramOnPath(std::string_view program, std::string_view searchPath);
