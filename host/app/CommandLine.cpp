// Parsing tidewell's command line with CLI11, set up from the command-line table.
#include "host/app/CommandLine.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>

#include "host/app/CommandHelp.h"
#include "host/app/CommandLineDefinition.h"
#include "host/app/WrappedText.h"
#include "host/base/Failure.h"
#include "host/base/LoadedPart.h"
#include "host/base/NearestWord.h"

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

// The help command of the deepest command given: "tidewell new --help" or "tidewell --help".
std::string HelpCommand(const CLI::App* app) {
  std::string command = app->get_name();
  for (auto given = app->get_subcommands(); !given.empty(); given = given.front()->get_subcommands()) {
    command += " " + given.front()->get_name();
  }
  return command + " --help";
}

// Where the first word that is not an option (nor an option's value) stands, before any "--":
// the command, or a word that should have been one ("neww" in "tidewell neww Mailer").
std::optional<std::size_t> FirstOperand(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") return std::nullopt;
    if (word.size() > 1 && word.starts_with('-')) {
      if (Definition::TakesValue(word)) ++i;
      continue;
    }
    return i;
  }
  return std::nullopt;
}

// The arguments with the command moved before the options that precede it, so that
// "tidewell -q new Mailer" reads as "tidewell new -q Mailer"; the program's own options stay
// in front.
std::vector<std::string> CommandFirst(std::vector<std::string> words) {
  const std::optional<std::size_t> at = FirstOperand(words);
  if (!at || *at == 0 || !Definition::CommandNamed(words[*at])) return words;
  const std::vector<std::string> own = Definition::SpellingsOf(std::nullopt);
  std::vector<std::string> ordered;
  std::vector<std::string> commandOptions;
  for (std::size_t j = 0; j < *at; ++j) {
    const bool isOwn = std::find(own.begin(), own.end(), words[j]) != own.end();
    (isOwn ? ordered : commandOptions).push_back(words[j]);
  }
  ordered.push_back(words[*at]);
  ordered.insert(ordered.end(), commandOptions.begin(), commandOptions.end());
  ordered.insert(ordered.end(), words.begin() + std::ptrdiff_t(*at) + 1, words.end());
  return ordered;
}

std::string UnknownCommandError(const std::string& word) {
  return "unknown command '" + word + "'" + DidYouMean(word, Definition::CommandNames()) + " (" +
         std::string(Definition::kProgram) + " --help lists the commands)";
}

// The first option that no row defines, with the nearest one that exists.
std::optional<std::string> UnknownOption(const std::vector<std::string>& remaining,
                                         const std::vector<std::string>& spellings) {
  for (const std::string& word : remaining) {
    if (!word.starts_with('-') || word == "--") continue;
    const std::string option = word.substr(0, word.find('='));
    return "unknown option '" + option + "'" + DidYouMean(option, spellings);
  }
  return std::nullopt;
}

// Fails with why the --web options do not go together with the rest: the pages are the run's
// only input.
ErrorOr<void> CheckWebOptions(const CommandOptions& options) {
  const auto refuse = [](std::string problem) { return Failure(ExitStatus::UsageError, std::move(problem)); };
  if (options.web && !PartInBuild(Part::WebPages)) return refuse("--web is not in this build");
  if (!options.web) {
    if (!options.webPort.empty() || options.noOpen) return refuse("--port and --no-open go with --web");
    return {};
  }
  const bool updateAnswers = std::any_of(options.operands.begin(), options.operands.end(),
                                         [](const std::string& operand) { return operand.find('=') != std::string::npos; });
  if (!options.scriptPath.empty() || !options.answersPath.empty() || !options.answerArguments.empty() ||
      updateAnswers || options.noInput) {
    return refuse("--web cannot be combined with --script, answers or --no-input");
  }
  if (!options.webPort.empty() && !WebPort(options.webPort)) {
    return refuse("--port " + options.webPort + " is not a port (a number from 0 to 65535)");
  }
  return {};
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine result;
  result.exitStatus = ExitStatus::UsageError;
  // A usage error is reported as JSON too when --json was asked for.
  for (int i = 1; i < argc; ++i) result.options.json = result.options.json || std::string_view(argv[i]) == "--json";
  const std::vector<std::string> words = CommandFirst(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<std::size_t> at = FirstOperand(words); at && !Definition::CommandNamed(words[*at])) {
    result.error = UnknownCommandError(words[*at]);
    return result;
  }

  const std::size_t width = TerminalWidth(STDOUT_FILENO);
  CLI::App app{std::string(Definition::kDescription), std::string(Definition::kProgram)};
  // Every help, the program's and each command's, is laid out from the table (CommandHelp).
  app.formatter_fn([width](const CLI::App* shown, const std::string&, CLI::AppFormatMode) {
    if (const std::optional<Command> command = Definition::CommandNamed(shown->get_name())) {
      return CommandHelp(*command, width);
    }
    return ProgramHelp(width);
  });
  app.require_subcommand(0, 1);
  app.allow_extras();
  // -h and --help are CLI11's own; --version is bound here.
  bool version = false;
  app.add_flag("--version", version);

  std::vector<std::pair<CommandLine::Command, CLI::App*>> commands;
  for (const CommandDefinition& definition : Definition::Commands()) {
    CLI::App* command = app.add_subcommand(std::string(definition.name), std::string(definition.help));
    command->allow_extras();
    for (const OptionDefinition& row : Definition::Options()) {
      if ((row.commands & For(definition.command)) != 0) AddOption(*command, row, result.options);
    }
    commands.emplace_back(definition.command, command);
  }

  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    app.parse(reversed);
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
    err << ProgramHelp(TerminalWidth(STDERR_FILENO));
    return result;
  }
  if (*parsedCommand == Command::Help) {
    for (const std::string& word : app.remaining(true)) {
      if (word == "--") continue;
      result.error = "help takes one command, not '" + word + "' too (" + std::string(Definition::kProgram) +
                     " help shows the usage)";
      return result;
    }
    const std::string& topic = result.options.helpCommand;
    const std::optional<Command> command = Definition::CommandNamed(topic);
    if (!topic.empty() && !command) {
      result.error = UnknownCommandError(topic);
      return result;
    }
    out << (command && *command != Command::Help ? CommandHelp(*command, width) : ProgramHelp(width));
    result.exitStatus = ExitStatus::Done;
    return result;
  }
  if (const ErrorOr<void> checked = CheckWebOptions(result.options); !checked) {
    result.error = checked.Error().message + " (" + HelpCommand(&app) + " shows the usage)";
    return result;
  }
  result.command = *parsedCommand;
  result.exitStatus = ExitStatus::Done;
  return result;
}
