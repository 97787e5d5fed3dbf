// What went wrong, as a value: the exit status the run ends with, the message, the system's
// reason where a call of the system failed, and where known the file, line and answer key it is
// about. ErrorOr<T> holds a T or a Failure; a function that can fail returns one, and the value
// crosses every boundary (a part's entry included) as it is. Inside the program a Failure may be
// thrown as a HostError where a run ends.
#pragma once

#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "host/base/ExitStatus.h"

struct Failure {
  ExitStatus status = ExitStatus::GenerationFailed;
  // What went wrong, for a person; with `located`, it starts with the FILE:LINE it is about and
  // is shown without the program's name before it.
  std::string message;
  std::error_code systemError;  // the code of the system call that failed, empty where none did
  std::string file;     // the file it is about, where known
  int line = 0;         // the line in `file`, 0 where none
  std::string key;      // the answer key it is about, where known
  bool located = false;

  Failure() = default;
  Failure(ExitStatus failureStatus, std::string text) : status(failureStatus), message(std::move(text)) {}

  // `text` and the system's reason for `error`: "TEXT: No such file or directory"; `subject`
  // fills a place in the reason for what it is about (SystemError.h).
  static Failure FromSystem(ExitStatus status, const std::string& text, std::error_code error,
                            const std::string& subject = {});
  // The system's reason for systemError: "No such file or directory".
  std::string SystemReason(const std::string& subject = {}) const;
};

template <class T>
class [[nodiscard]] ErrorOr {
 public:
  ErrorOr(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  ErrorOr(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

  bool HasValue() const { return m_state.index() == 0; }
  explicit operator bool() const { return HasValue(); }

  T& Value() { return std::get<0>(m_state); }
  const T& Value() const { return std::get<0>(m_state); }
  const Failure& Error() const { return std::get<1>(m_state); }
  // The value, or throws the failure as a HostError.
  T ValueOrThrow() &&;

  // For TRY.
  T ReleaseValue() && { return std::move(std::get<0>(m_state)); }
  Failure ReleaseError() && { return std::move(std::get<1>(m_state)); }

 private:
  std::variant<T, Failure> m_state;
};

template <>
class [[nodiscard]] ErrorOr<void> {
 public:
  ErrorOr() = default;
  ErrorOr(Failure failure) : m_failure(std::move(failure)), m_bFailed(true) {}

  bool HasValue() const { return !m_bFailed; }
  explicit operator bool() const { return HasValue(); }

  const Failure& Error() const { return m_failure; }
  // Throws the failure as a HostError, if there is one.
  void ValueOrThrow() &&;

  // For TRY.
  void ReleaseValue() && {}
  Failure ReleaseError() && { return std::move(m_failure); }

 private:
  Failure m_failure;
  bool m_bFailed = false;
};

// Throws `failure` as a HostError (HostError.h).
[[noreturn]] void ThrowFailure(Failure failure);

template <class T>
T ErrorOr<T>::ValueOrThrow() && {
  if (!HasValue()) ThrowFailure(std::move(std::get<1>(m_state)));
  return std::move(std::get<0>(m_state));
}

inline void ErrorOr<void>::ValueOrThrow() && {
  if (m_bFailed) ThrowFailure(std::move(m_failure));
}

// The value of an ErrorOr expression, or returns its failure from the enclosing function:
//   const std::string bytes = TRY(ReadWholeFile(path));
// A statement expression, which GCC and Clang take under -Wpedantic when marked __extension__.
#define TRY(expression)                                                    \
  __extension__({                                                          \
    auto tryResult_ = (expression);                                        \
    if (!tryResult_) return std::move(tryResult_).ReleaseError();          \
    std::move(tryResult_).ReleaseValue();                                  \
  })
