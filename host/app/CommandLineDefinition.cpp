// The rows of tidewell's command line.
#include "host/app/CommandLineDefinition.h"

namespace {

using Command = CommandLine::Command;
using O = NewProjectOptions;

constexpr unsigned kNew = For(Command::New);

constexpr CommandDefinition kCommands[] = {
    {Command::New, "new", "NAME", "Create the project NAME (the name of its main class)"},
};

// clang-format off
const OptionDefinition kOptions[] = {
    {"NAME", "", "Project name: an ASCII Java identifier of at most 100 characters",
     kNew, &O::name, Completion::None, true},
    {"answers", "KEY=VALUE", "Answers as KEY=VALUE (listed below)",
     kNew, &O::answerArguments, Completion::Answer},
    {"-o,--output", "DIR", "Folder of the project (default ./NAME)",
     kNew, &O::outputFolder, Completion::Folder},
    {"--script", "FILE|-", "Drive the steps' controls from FILE, or - for standard input",
     kNew, &O::scriptPath, Completion::File},
    {"--answers", "FILE", "Read answers from FILE, one KEY=VALUE a line",
     kNew, &O::answersPath, Completion::File},
    {"--save-answers", "FILE", "Write the run's answers to FILE for --answers",
     kNew, &O::saveAnswersPath, Completion::File},
    {"--dry-run", "", "Show what would be written and which files would be replaced; write nothing",
     kNew, &O::dryRun},
    {"--print-dictionary", "", "Print the template dictionary instead of the file list",
     kNew, &O::printDictionary},
    {"--verify", "", "Compile the project with javac into a temporary folder",
     kNew, &O::verify},
    {"--force", "", "Write into an existing non-empty folder (only the generated files change)",
     kNew, &O::force},
    {"--no-input", "", "Show no pages, even on a terminal: take the answers and the defaults",
     kNew, &O::noInput},
    {"-q,--quiet", "", "Print no summary, notes or file list; errors, warnings and refusals still show",
     kNew, &O::quiet},
    {"--json", "", "Print one JSON object on standard output instead of the text",
     kNew, &O::json},
    {"--trace", "", "Copy the module's debugger output to standard error",
     kNew, &O::trace},
    {"--awx", "PATH", "Load the wizard module from PATH (default: the installed or built one)",
     kNew, &O::modulePath, Completion::File},
};
// clang-format on

constexpr ProgramOptionDefinition kProgramOptions[] = {
    {"--help", "Show the commands and options (tidewell new --help also lists the answers)"},
    {"--version", "Show the wizard module's version"},
};

}  // namespace

std::vector<std::string> OptionDefinition::Spellings() const {
  std::vector<std::string> spellings;
  std::string_view rest = names;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    spellings.emplace_back(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return spellings;
}

namespace CommandLineDefinition {

std::span<const CommandDefinition> Commands() { return kCommands; }
std::span<const OptionDefinition> Options() { return kOptions; }
std::span<const ProgramOptionDefinition> ProgramOptions() { return kProgramOptions; }

std::vector<const OptionDefinition*> OptionsOf(CommandLine::Command command) {
  std::vector<const OptionDefinition*> options;
  for (const OptionDefinition& option : kOptions) {
    if ((option.commands & For(command)) != 0 && !option.IsOperand()) options.push_back(&option);
  }
  return options;
}

std::vector<std::string> SpellingsOf(std::optional<CommandLine::Command> command) {
  std::vector<std::string> spellings;
  if (command) {
    for (const OptionDefinition* option : OptionsOf(*command)) {
      for (std::string& spelling : option->Spellings()) spellings.push_back(std::move(spelling));
    }
  }
  for (const ProgramOptionDefinition& option : kProgramOptions) spellings.emplace_back(option.name);
  return spellings;
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandDefinition& command : kCommands) names.emplace_back(command.name);
  return names;
}

}  // namespace CommandLineDefinition
