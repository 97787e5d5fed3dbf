// The system's calls that ChildProcess runs on: one Unix and one Windows implementation of each
// (ChildProcessSystem.cpp, windows/ChildProcessSystem.cpp), holding no decisions of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/ChildProcess.h"
#include "host/base/Failure.h"
#include "host/base/FileDescriptor.h"

// A child just started: its process, and this program's ends of the pipes of its captured streams.
struct StartedChild {
  std::intptr_t process = -1;
  FileDescriptor in, out, err;
};

// Starts `program` (looked for on the PATH when it names no folder) with `arguments`, its
// streams as `options` says. Fails with the system's code (the message "start"), or with none
// and a message that says why it is not started; `file` is the program's path where it was found.
ErrorOr<StartedChild> StartChild(const std::string& program, const std::vector<std::string>& arguments,
                                 const ChildProcess::Options& options);
// One read from a pipe of the child, again after an interruption: the count, 0 at its end. Fails
// with the system's code (the message "read").
ErrorOr<std::size_t> ReadFromChild(int fd, char* buffer, std::size_t size);
// Writes all of `bytes` into a pipe of the child (WriteAll); a child that no longer reads fails it
// with a code equal to std::errc::broken_pipe, never with a signal.
ErrorOr<void> WriteToChild(int fd, std::string_view bytes);
// Waits, again after an interruption, until the child has ended, and forgets it.
ErrorOr<ChildProcess::Ending> WaitForChild(std::intptr_t process);
// How the child ended, forgetting it, if it has; nothing while it runs.
std::optional<ChildProcess::Ending> EndedChild(std::intptr_t process);
// Reaps the child if it has ended, lets it run on otherwise, and forgets it.
void LeaveChild(std::intptr_t process);
// This program's environment, "NAME=VALUE" in UTF-8.
std::vector<std::string> SystemEnvironment();
