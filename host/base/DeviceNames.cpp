// The names Windows keeps for its devices.
#include "host/base/DeviceNames.h"

#include <algorithm>

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view upper) {
  // Comparing with both ends makes lengths count, so "CO" and "CONX" do not match CON. Only `a` is
  // folded; `upper` must already be in capitals.
  return std::equal(a.begin(), a.end(), upper.begin(), upper.end(), [](char x, char y) { return AsciiUpper(x) == y; });
}

}  // namespace

bool IsWindowsDeviceName(std::string_view name) {
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (SameIgnoringCase(name, device)) return true;
  }
  // The length test guards name[3]: "com7" goes on to the prefix test, "COM0" and "COM10" stop
  // here.
  if (name.size() != 4 || name[3] < '1' || name[3] > '9') return false;
  return SameIgnoringCase(name.substr(0, 3), "COM") || SameIgnoringCase(name.substr(0, 3), "LPT");
}
