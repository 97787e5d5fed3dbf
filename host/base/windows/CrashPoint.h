// A test hook of the system layer on Windows, where no tracer can end a run at a system call:
// every call that changes the file system for the writer passes here on its way in. With
// TIDEWELL_TEST_CRASH_AT=N in the environment the process ends at its N-th such call, before the
// call, as a crash would (TerminateProcess, exit kCrashExitCode), having said so on standard
// error; with TIDEWELL_TEST_CRASH_LOG=FILE each such call appends its name and a line end to
// FILE, so a test learns how many there are.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

inline constexpr UINT kCrashExitCode = 137;
inline constexpr char kCrashSaid[] = "test hook: the run ended at mutating call ";

inline void PassMutatingCall(const char* call) {
  // Flushes pass here from several threads at once.
  static std::atomic<long> passed = 0;
  const long number = ++passed;
  char value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("TIDEWELL_TEST_CRASH_AT", value, sizeof value);
  if (length > 0 && length < sizeof value && std::atol(value) == number) {
    // Said first, so that a test knows the run ended here and not at another call.
    char said[128];
    const int saidLength = std::snprintf(said, sizeof said, "%s%ld (%s)\n", kCrashSaid, number, call);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), said, DWORD(saidLength), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), kCrashExitCode);
  }
  wchar_t log[MAX_PATH] = {};
  const DWORD logLength = GetEnvironmentVariableW(L"TIDEWELL_TEST_CRASH_LOG", log, MAX_PATH);
  if (logLength == 0 || logLength >= MAX_PATH) return;
  const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, call, DWORD(lstrlenA(call)), &written, nullptr);
  WriteFile(file, "\n", 1, &written, nullptr);
  CloseHandle(file);
}
