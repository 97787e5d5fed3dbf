// What each build of the program has: one row a feature, naming the systems whose build has it.
// The help, the man page, the completion and the command line ask here.
#pragma once

enum class Feature {
  Always,         // every build
  Update,         // the update command
  WebPages,       // --web
  TerminalPages,  // the wizard in a terminal
  Window,         // the wizard in a window of its own
  ManualPage,     // tidewell(1)
};

bool InThisBuild(Feature feature);
