// The help of the program and of each command, made from the command-line table and wrapped to
// a width: what --help, -h and tidewell help print.
#pragma once

#include <cstddef>
#include <string>

#include "host/app/CommandLine.h"

// The program's help: its commands, its own options, the exit statuses and a few examples.
std::string ProgramHelp(std::size_t width);
// One command's help: its operands, options, the answers it takes and its examples.
std::string CommandHelp(CommandLine::Command command, std::size_t width);
