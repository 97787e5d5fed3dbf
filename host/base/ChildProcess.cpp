// Running a child process: the streams it was given fed and drained at once, each captured
// output kept up to its cap, on the system's calls of ChildProcessSystem.h.
#include "host/base/ChildProcess.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "host/base/ChildProcessSystem.h"

namespace {

// Reads `fd` to its end, keeping what fits under `cap` in `text`.
ErrorOr<void> Drain(const FileDescriptor& fd, std::string& text, std::size_t cap, bool& cut) {
  char buffer[65536];
  while (true) {
    const std::size_t got = TRY(ReadFromChild(fd.Get(), buffer, sizeof buffer));
    if (got == 0) return {};
    // The inner min keeps the subtraction from wrapping below zero. With a cap of 100000 and two
    // reads of 65536 bytes, the first is kept whole, the second gives 34464, and later ones give 0
    // while the loop still empties the pipe.
    const std::size_t kept = std::min(got, cap - std::min(cap, text.size()));
    text.append(buffer, kept);
    // Output of exactly the cap's length is not cut; one byte more is.
    if (kept < got) cut = true;
  }
}

}  // namespace

// Name and input are copied, so a started child does not depend on the caller's options staying
// alive.
ChildProcess::ChildProcess(const std::string& program, const Options& options, StartedChild&& started)
    : m_strProgram(program),
      m_strInput(options.input),
      m_nCap(options.cap),
      m_process(started.process),
      m_in(std::move(started.in)),
      m_out(std::move(started.out)),
      m_err(std::move(started.err)) {}

// The source's process becomes -1, so that its destructor leaves alone the child that now belongs
// to the new object.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_strProgram(std::move(other.m_strProgram)),
      m_strInput(std::move(other.m_strInput)),
      m_nCap(other.m_nCap),
      m_process(std::exchange(other.m_process, -1)),
      m_in(std::move(other.m_in)),
      m_out(std::move(other.m_out)),
      m_err(std::move(other.m_err)) {}

ChildProcess::~ChildProcess() {
  if (m_process != -1) LeaveChild(m_process);
}

ErrorOr<ChildProcess> ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                                          const Options& options) {
  ErrorOr<StartedChild> started = StartChild(program, arguments, options);
  if (!started) {
    const Failure& failure = started.Error();
    const std::string doing = "cannot run " + program;
    // Without a system code the failure's own message is the reason; with one, the text is built
    // anew from the code, which stays in the failure for callers to compare.
    if (!failure.systemError) return Failure(ExitStatus::GenerationFailed, doing + ": " + failure.message);
    return Failure::FromSystem(ExitStatus::GenerationFailed, doing, failure.systemError,
                               failure.file.empty() ? program : failure.file);
  }
  return ChildProcess(program, options, std::move(started.Value()));
}

ErrorOr<ChildProcess::Result> ChildProcess::Run(const std::string& program, const std::vector<std::string>& arguments,
                                                const Options& options) {
  ChildProcess child = TRY(Start(program, arguments, options));
  return child.Finish();
}

Failure ChildProcess::Failed(const std::string& doing, const Failure& failure) const {
  return Failure::FromSystem(ExitStatus::GenerationFailed, doing + m_strProgram, failure.systemError);
}

ErrorOr<ChildProcess::Result> ChildProcess::Finish() {
  Result result;
  std::optional<Failure> inputFailure, outFailure, errFailure;
  // These outlive the block below because its threads write them. The jthreads join at the closing
  // brace, so nothing here is read before both are done.
  bool outCut = false, errCut = false;
  {
    // The input and every captured output but one each have a thread of their own, so that a
    // child that writes much before it reads, or much on one stream, is never held up.
    std::jthread giving, draining;
    if (m_in.IsOpen()) {
      giving = std::jthread([this, &inputFailure] {
        const ErrorOr<void> given = WriteToChild(m_in.Get(), m_strInput);
        // A child may end without reading all of its input.
        if (!given && given.Error().systemError != std::errc::broken_pipe) inputFailure = given.Error();
        // Closing the pipe is what shows the child the end of its input; a child that reads to the
        // end would otherwise never finish, and neither would the drains.
        m_in = FileDescriptor();
      });
    }
    // With both outputs captured, standard error goes to the second thread and standard output
    // stays on this one; a single captured output needs no thread.
    if (m_out.IsOpen() && m_err.IsOpen()) {
      draining = std::jthread([this, &result, &errFailure, &errCut] {
        if (ErrorOr<void> drained = Drain(m_err, result.err, m_nCap, errCut); !drained) errFailure = drained.Error();
      });
    }
    if (m_out.IsOpen()) {
      if (ErrorOr<void> drained = Drain(m_out, result.out, m_nCap, outCut); !drained) outFailure = drained.Error();
    } else if (m_err.IsOpen()) {
      if (ErrorOr<void> drained = Drain(m_err, result.err, m_nCap, errCut); !drained) errFailure = drained.Error();
    }
  }
  // Closed before the wait: after a failed read the child may still be writing, and an open end
  // that nobody reads could block it on a full pipe, and this wait with it.
  m_out = FileDescriptor();
  m_err = FileDescriptor();
  result.cut = outCut || errCut;
  // The process is given up even if the wait fails, so the destructor does not touch it again.
  // Waiting before the failures are looked at means a failed read or write still reaps the child.
  ErrorOr<Ending> ending = WaitForChild(std::exchange(m_process, -1));
  if (!ending) return Failed("cannot wait for ", ending.Error());
  for (const std::optional<Failure>& failure : {outFailure, errFailure}) {
    if (failure) return Failed("cannot read the output of ", *failure);
  }
  if (inputFailure) return Failed("cannot write the input of ", *inputFailure);
  result.ending = ending.Value();
  return result;
}

std::optional<ChildProcess::Ending> ChildProcess::Ended() {
  if (m_process == -1) return std::nullopt;
  std::optional<Ending> ending = EndedChild(m_process);
  // The child is reaped now and its id may be reused, so later calls and the destructor must not
  // use it.
  if (ending) m_process = -1;
  return ending;
}

std::vector<std::string> ChildProcess::Environment() { return SystemEnvironment(); }
