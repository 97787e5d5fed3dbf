// The helper's arguments on Linux: argv as it stands.
#include "tests/host/HelperArguments.h"

std::vector<std::string> HelperArguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }
