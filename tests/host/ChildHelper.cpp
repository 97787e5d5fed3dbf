// The program the child process tests run: what it does is its first argument.
//   echo ARGUMENT...  each argument on a line of standard output
//   cat               standard input to standard output
//   flood N           N bytes on standard error, then N on standard output
//   interleave        a line on standard output, one on standard error, one more on output
//   exit N            ends with status N
//   env NAME          the value of NAME, or (unset)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/host/HelperArguments.h"

namespace {

void Put(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = HelperArguments(argc, argv);
  if (arguments.empty()) return 100;
  const std::string& mode = arguments[0];
  if (mode == "echo") {
    for (std::size_t i = 1; i < arguments.size(); ++i) Put(stdout, arguments[i] + "\n");
  } else if (mode == "cat") {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) Put(stdout, std::string(buffer, got));
  } else if (mode == "flood" && arguments.size() == 2) {
    const std::size_t count = std::stoul(arguments[1]);
    Put(stderr, std::string(count, 'e'));
    Put(stdout, std::string(count, 'o'));
  } else if (mode == "interleave") {
    Put(stdout, "out 1\n");
    Put(stderr, "err 1\n");
    Put(stdout, "out 2\n");
  } else if (mode == "exit" && arguments.size() == 2) {
    return std::stoi(arguments[1]);
  } else if (mode == "env" && arguments.size() == 2) {
    const char* value = std::getenv(arguments[1].c_str());
    Put(stdout, value != nullptr ? value : "(unset)");
  } else {
    return 100;
  }
  return 0;
}
