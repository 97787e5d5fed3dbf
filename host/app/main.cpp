// The tidewell program: creates a Java mail-dialog project through the wizard module.
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "host/app/CommandLine.h"
#include "host/app/CommandLineDefinition.h"
#include "host/app/NewProjectCommand.h"
#include "host/app/RunReport.h"
#include "host/app/StandardOutput.h"
#include "host/app/StandardStreams.h"
#include "host/app/UpdateCommand.h"
#include "host/base/CancelSignals.h"
#include "host/base/HostError.h"
#include "host/base/Messages.h"
#include "host/base/ModuleLocation.h"
#include "host/frame/LoadedModule.h"
#include "platform/classlib/CWinApp.h"

namespace {

// Help and version go to standard output; one that cannot be written fails as every run's
// output does (generation failed), with the system's reason.
int Written(const std::string& text) {
  // Write returns a reason only when it failed. An empty optional is success and falls through to
  // Done.
  if (const std::optional<std::string> failure = StandardOutput(std::cout).Write(text)) {
    std::cerr << Messages::MessageLine("cannot write standard output: " + *failure);
    return int(ExitStatus::GenerationFailed);
  }
  return int(ExitStatus::Done);
}

int ShowVersion() {
  // Load has to come first because LoadedModuleVersion takes no module argument. The local stays
  // in scope to the end, and the message for a missing version block takes the path from it.
  const ErrorOr<LoadedModule> module = LoadedModule::Load(DefaultModulePath());
  if (!module) {
    std::cerr << Messages::MessageLine(module.Error().message);
    return int(module.Error().status);
  }
  const std::optional<std::string> version = LoadedModuleVersion();
  if (!version) {
    std::cerr << Messages::MessageLine("the wizard module " + module.Value().Path() + " has no version block");
    return int(ExitStatus::GenerationFailed);
  }
  return Written(std::string(CommandLineDefinition::kProgram) + ' ' + *version + '\n' +
                 std::string(CommandLineDefinition::kCopyright) + '\n' + std::string(CommandLineDefinition::kLicence) +
                 '\n');
}

int Run(int argc, char** argv) {
  // Boxes are captioned with the product's name, as the pages' own boxes and title line are.
  CWinApp app(CommandLineDefinition::kProductName.data());
  const CommandLine commandLine = CommandLine::Parse(argc, argv, std::cerr);
  // Exit covers both a command line that was refused and one whose answer is only text. A failure
  // goes through the report, while text goes to Written, whose result then replaces exitStatus.
  if (commandLine.command == CommandLine::Command::Exit) {
    if (!commandLine.error.empty()) {
      RunReport(commandLine.options, std::cout, std::cerr).PrintFailure(commandLine.exitStatus, commandLine.error);
    }
    if (!commandLine.output.empty()) return Written(commandLine.output);
    return int(commandLine.exitStatus);
  }
  if (commandLine.command == CommandLine::Command::Version) return ShowVersion();
  if (commandLine.options.trace) {
    // Set before either command starts, so that a command's debug output is traced from its
    // beginning. Each piece is flushed at once and so is not held back if the run ends abruptly.
    SetDebugOutputSink([](std::string_view text) { std::cerr << text << std::flush; });
  }
  try {
    if (commandLine.command == CommandLine::Command::Update) {
      return int(RunUpdateCommand(commandLine.options, std::cout, std::cerr));
    }
    return int(RunNewCommand(commandLine.options, std::cout, std::cerr));
  } catch (const HostError& error) {
    // A HostError of either command ends here and keeps its own exit status. Other exceptions pass
    // on to main.
    RunReport(commandLine.options, std::cout, std::cerr).PrintFailure(error.GetFailure());
    return int(error.Status());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Goes before everything that reads, writes or opens a file: while a standard descriptor is
  // closed, the next file opened could take its number and receive the program's output.
  PrepareStandardStreams();
  CancelSignals::Install();
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << Messages::MessageLine(std::string("internal error: ") + error.what());
  } catch (...) {
    std::cerr << Messages::MessageLine("internal error");
  }
  // Reached only after one of the handlers above, since the try block returns Run's status itself.
  return int(ExitStatus::GenerationFailed);
}
