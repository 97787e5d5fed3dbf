// Fuzzes the answers-file parser: every input must be taken or fail with a usage error located
// at a line of the file, never crash or hang; the answers it takes, written back as a file, are
// taken again with the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/answers/Answers.h"
#include "host/answers/InputText.h"
#include "host/base/HostError.h"
#include "tests/fuzz/LocatedError.h"
#include "host/template/EscapedValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Answers answers;
  try {
    answers.AddFile("FUZZ.ANSWERS", text);
  } catch (const HostError& error) {
    RequireLocatedUsageError(error, "FUZZ.ANSWERS");
    return 0;
  }
  std::string written;
  for (const Answer& answer : answers.All()) {
    if (!CheckInputText(answer.value)) std::abort();
    written += answer.key->name + "=" + EscapeValue(answer.value) + "\n";
  }
  Answers again;
  again.AddFile("AGAIN.ANSWERS", written);
  if (again.All().size() != answers.All().size()) std::abort();
  for (std::size_t i = 0; i < again.All().size(); ++i) {
    if (again.All()[i].key != answers.All()[i].key || again.All()[i].value != answers.All()[i].value) std::abort();
  }
  try {
    answers.CheckFitsMail();
  } catch (const HostError& error) {
    if (error.Status() != ExitStatus::UsageError) std::abort();
  }
  return 0;
}
