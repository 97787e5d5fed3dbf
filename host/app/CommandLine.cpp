// Parsing tidewell's command line with CLI11, set up from the command-line table.
#include "host/app/CommandLine.h"

#include <algorithm>

#include <CLI/CLI.hpp>

#include "host/answers/AnswerHelp.h"
#include "host/app/CommandLineDefinition.h"
#include "host/frame/NearestWord.h"

namespace {

namespace Definition = CommandLineDefinition;

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

void AddOption(CLI::App& command, const OptionDefinition& row, CommandOptions& options) {
  const std::string names(row.names);
  const std::string help(row.help);
  CLI::Option* option = std::visit(
      Overloaded{
          [&](bool CommandOptions::*member) { return command.add_flag(names, options.*member, help); },
          [&](std::string CommandOptions::*member) { return command.add_option(names, options.*member, help); },
          [&](std::vector<std::string> CommandOptions::*member) {
            return command.add_option(names, options.*member, help);
          },
      },
      row.target);
  if (!row.value.empty() || row.IsOperand()) option->type_name(std::string(row.value));
  if (row.required) option->required();
}

std::string ExitStatusHelp() {
  std::string text = "Exit status:";
  for (const ExitStatusRow& row : kExitStatusRows) {
    text += "\n  " + std::to_string(static_cast<int>(row.status)) + "  " + std::string(row.meaning);
  }
  return text;
}

// The help command of the deepest command given: "tidewell new --help" or "tidewell --help".
std::string HelpCommand(const CLI::App* app) {
  std::string command = app->get_name();
  for (auto given = app->get_subcommands(); !given.empty(); given = given.front()->get_subcommands()) {
    command += " " + given.front()->get_name();
  }
  return command + " --help";
}

// The first word that is not an option, when it is no command: "neww" in "tidewell neww Mailer".
std::optional<std::string> UnknownCommand(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with('-')) continue;
    const std::vector<std::string> names = Definition::CommandNames();
    if (std::find(names.begin(), names.end(), word) != names.end()) return std::nullopt;
    return std::string(word);
  }
  return std::nullopt;
}

// The first option that no row defines, with the nearest one that exists.
std::optional<std::string> UnknownOption(const std::vector<std::string>& remaining,
                                         const std::vector<std::string>& spellings) {
  for (const std::string& word : remaining) {
    if (!word.starts_with('-')) continue;
    const std::string option = word.substr(0, word.find('='));
    return "unknown option '" + option + "'" + DidYouMean(option, spellings);
  }
  return std::nullopt;
}

// Why the --web options do not go together with the rest, or nothing: the pages are the run's
// only input.
std::optional<std::string> WebProblem(const CommandOptions& options) {
  if (!options.web) {
    if (!options.webPort.empty() || options.noOpen) return std::string("--port and --no-open go with --web");
    return std::nullopt;
  }
  const bool updateAnswers = std::any_of(options.operands.begin(), options.operands.end(),
                                         [](const std::string& operand) { return operand.find('=') != std::string::npos; });
  if (!options.scriptPath.empty() || !options.answersPath.empty() || !options.answerArguments.empty() ||
      updateAnswers || options.noInput) {
    return std::string("--web cannot be combined with --script, answers or --no-input");
  }
  if (!options.webPort.empty() && !WebPort(options.webPort)) {
    return "--port " + options.webPort + " is not a port (a number from 0 to 65535)";
  }
  return std::nullopt;
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine result;
  result.exitStatus = ExitStatus::UsageError;
  // A usage error is reported as JSON too when --json was asked for.
  for (int i = 1; i < argc; ++i) result.options.json = result.options.json || std::string_view(argv[i]) == "--json";
  if (const std::optional<std::string> word = UnknownCommand(argc, argv)) {
    result.error = "unknown command '" + *word + "'" + DidYouMean(*word, Definition::CommandNames()) + " (" +
                   std::string(Definition::kProgram) + " --help lists the commands)";
    return result;
  }

  CLI::App app{std::string(Definition::kDescription), std::string(Definition::kProgram)};
  app.require_subcommand(0, 1);
  app.allow_extras();
  // --help is CLI11's own; --version is bound here with its row's text.
  bool version = false;
  for (const ProgramOptionDefinition& option : Definition::ProgramOptions()) {
    if (option.name == "--version") app.add_flag(std::string(option.name), version, std::string(option.help));
  }

  std::vector<std::pair<CommandLine::Command, CLI::App*>> commands;
  for (const CommandDefinition& definition : Definition::Commands()) {
    CLI::App* command = app.add_subcommand(std::string(definition.name), std::string(definition.help));
    command->allow_extras();
    for (const OptionDefinition& row : Definition::Options()) {
      if ((row.commands & For(definition.command)) != 0) AddOption(*command, row, result.options);
    }
    command->footer([] { return AnswerHelp(); });
    commands.emplace_back(definition.command, command);
  }
  app.footer(ExitStatusHelp() + "\n" + std::string(Definition::kProgram) + " new --help lists the answers.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {
      app.exit(error, out, err);  // --help
      result.exitStatus = ExitStatus::Done;
      return result;
    }
    result.error = error.what() + std::string(" (") + HelpCommand(&app) + " shows the usage)";
    return result;
  }
  std::optional<Command> parsedCommand;
  for (const auto& [id, command] : commands) {
    if (command->parsed()) parsedCommand = id;
  }
  // What neither the program nor its command took, before the command or after it.
  if (const std::optional<std::string> problem =
          UnknownOption(app.remaining(true), Definition::SpellingsOf(parsedCommand))) {
    result.error = *problem + " (" + HelpCommand(&app) + " lists the options)";
    return result;
  }
  if (version) {
    result.command = Command::Version;
    return result;
  }
  if (!parsedCommand) {
    err << app.help();
    return result;
  }
  if (const std::optional<std::string> problem = WebProblem(result.options)) {
    result.error = *problem + " (" + HelpCommand(&app) + " shows the usage)";
    return result;
  }
  result.command = *parsedCommand;
  result.exitStatus = ExitStatus::Done;
  return result;
}
