// What a part's code uses to offer its interface (LoadedPart.h): the one entry, and the guard
// that keeps exceptions from leaving the part.
#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include "host/base/Failure.h"
#include "host/base/HostError.h"
#include "host/base/LoadedPart.h"

// Declares and defines the part's entry: C linkage, exported although the part hides its other
// symbols (TIDEWELL_PART_EXPORT, from the build: a shared object's default visibility, or on
// Windows an export of the program the part is linked into), returning the part's interface.
// Use: TIDEWELL_PART_ENTRY(const TerminalPart) { return &pages; }
#define TIDEWELL_PART_ENTRY(Interface)                       \
  extern "C" TIDEWELL_PART_EXPORT Interface* TidewellPart(); \
  extern "C" TIDEWELL_PART_EXPORT Interface* TidewellPart()

// Runs `body` and returns its result, or what it threw as a failure: a HostError's own, anything
// else as a failure of `part` (generation failed).
template <typename Body>
auto Guarded(Part part, Body body) -> ErrorOr<decltype(body())> {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return {};
    } else {
      return body();
    }
  } catch (const HostError& error) {
    return error.GetFailure();
  } catch (const std::exception& error) {
    return Failure(ExitStatus::GenerationFailed, std::string(RowOf(part).description) + ": " + error.what());
  }
}
