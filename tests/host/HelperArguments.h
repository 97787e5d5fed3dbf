// What the child process tests' helper program needs of its system: its arguments as the child
// process got them, and its standard streams taking bytes as they are.
#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, in UTF-8; on Windows as CommandLineToArgvW reads the
// command line. Puts the standard streams in binary mode where there is a text mode.
std::vector<std::string> HelperArguments(int argc, char** argv);
