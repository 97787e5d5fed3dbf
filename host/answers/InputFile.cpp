// Reading input files through the base's read loop, capped, with messages that name the file.
#include "host/answers/InputFile.h"

#include <cstdio>

#include "host/answers/OpenForReading.h"
#include "host/base/HostError.h"
#include "host/base/WholeFile.h"

namespace {

// Reads an input file or standard input whole, up to a size cap, and turns each way this can fail
// into a usage error that says what was being read. It also holds what the readers of such text
// share: dropping a byte-order mark, and building a failure that points at one line. Refuse
// throws, so the tests in ReadInputFile need no else and the function needs no final return.
[[noreturn]] void Refuse(const std::string& message) { throw HostError(ExitStatus::UsageError, message); }

std::string TooLarge(const std::string& what, const std::string& shown) {
  // Shifting right by 20 turns bytes into MiB: 16777216 gives 16.
  return "the " + what + " " + shown + " is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB";
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::string FileLine(const std::string& file, int line) { return file + ":" + std::to_string(line); }

Failure LineFailure(const std::string& file, int line, const std::string& problem, const std::string& key) {
  Failure failure(ExitStatus::UsageError, FileLine(file, line) + ": " + problem);
  failure.file = file;
  failure.line = line;
  failure.key = key;
  failure.located = true;
  return failure;
}

std::string ReadInputFile(const std::string& path, const std::string& what, bool standardInput) {
  const std::string shown = standardInput ? "on standard input" : path;
  // Standard input is open already, so an empty descriptor takes the place of an opened file and
  // fileno(stdin) is read below. For a path, `opened` has to live until ReadAll is done, since Get
  // passes on only the descriptor.
  ErrorOr<FileDescriptor> opened = standardInput ? ErrorOr<FileDescriptor>(FileDescriptor()) : OpenForReading(path);
  ErrorOr<std::string> bytes = !opened ? opened.Error()
                                       : ReadAll(standardInput ? fileno(stdin) : opened.Value().Get(), kMaxInputFileBytes);
  if (bytes) return std::move(bytes.Value());
  // Causes with a clearer wording of their own are picked out first; the rest fall through to the
  // system's reason.
  const std::error_code error = bytes.Error().systemError;
  if (error == std::errc::is_a_directory) Refuse("cannot read the " + what + " " + shown + ": it is a folder, not a file");
  if (error == std::errc::file_too_large) Refuse(TooLarge(what, shown));
  if (error == std::errc::bad_file_descriptor && standardInput) {
    Refuse("cannot read the " + what + " on standard input: it is closed");
  }
  Refuse("cannot read the " + what + " " + shown + ": " + bytes.Error().SystemReason(shown));
}
