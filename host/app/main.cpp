// The tidewell program: creates a Java mail-dialog project through the wizard module.
#include <iostream>
#include <optional>

#include "host/app/CommandLine.h"
#include "host/app/CommandLineDefinition.h"
#include "host/frame/HostError.h"
#include "host/frame/ModuleLocation.h"
#include "host/app/NewProjectCommand.h"
#include "host/app/RunReport.h"
#include "host/frame/LoadedModule.h"
#include "platform/classlib/CWinApp.h"

namespace {

int ShowVersion() {
  try {
    const LoadedModule module(DefaultModulePath());
    if (const std::optional<std::string> version = LoadedModuleVersion()) {
      std::cout << "tidewell " << *version << '\n';
      return int(ExitStatus::Done);
    }
    std::cerr << "tidewell: the wizard module " << module.Path() << " has no version block\n";
  } catch (const ModuleLoadError& error) {
    std::cerr << "tidewell: " << error.what() << '\n';
  }
  return int(ExitStatus::GenerationFailed);
}

}  // namespace

int main(int argc, char** argv) {
  // Boxes are captioned with the product's name, as the pages' own boxes and title line are.
  CWinApp app(CommandLineDefinition::kProductName.data());
  const CommandLine commandLine = CommandLine::Parse(argc, argv, std::cout, std::cerr);
  const OutputMode mode = commandLine.options.json ? OutputMode::Json : OutputMode::Text;
  if (commandLine.command == CommandLine::Command::Exit) {
    if (!commandLine.error.empty()) RunReport(mode, std::cout, std::cerr).PrintFailure(commandLine.exitStatus, commandLine.error);
    return int(commandLine.exitStatus);
  }
  if (commandLine.command == CommandLine::Command::Version) return ShowVersion();
  if (commandLine.options.trace) {
    SetDebugOutputSink([](std::string_view text) { std::cerr << text << std::flush; });
  }
  try {
    return int(NewProjectCommand(commandLine.options, std::cin, std::cout, std::cerr).Run());
  } catch (const HostError& error) {
    RunReport(mode, std::cout, std::cerr).PrintFailure(error.Status(), error.what());
    return int(error.Status());
  }
}
