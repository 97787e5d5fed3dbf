// The one table of tidewell's command line: its commands, and every option and operand with its
// value, help text and how the shell completes it. The parser, --help, the man page and the bash
// completion are all made from it, so adding an option is adding one row.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/app/BuildFeatures.h"
#include "host/app/CommandLine.h"
#include "host/base/ExitStatus.h"

// What the shell offers for an option's value or an operand.
enum class Completion {
  None,
  File,    // file names
  Folder,  // folder names
  Answer,  // KEY=VALUE with the answer keys and their values
  Command,  // the commands' names
  ProjectThenAnswers,  // a project's folder (those holding a record first) or an answer, then answers
};

struct CommandDefinition {
  CommandLine::Command command;
  std::string_view name;      // "new"
  std::string_view operands;  // as the synopsis shows them: "NAME [KEY=VALUE ...]"
  std::string_view help;
  Feature needs = Feature::Always;  // the builds that have the command
};

// The commands an option belongs to, as a set of bits.
constexpr unsigned For(CommandLine::Command command) { return 1u << static_cast<unsigned>(command); }

// Where a row's value goes: the options of every command bind into one CommandOptions, and
// each command reads the ones it has.
using OptionTarget = std::variant<bool CommandOptions::*, std::string CommandOptions::*,
                                  std::vector<std::string> CommandOptions::*>;

struct OptionDefinition {
  std::string_view names;  // "-o,--output"; an operand has a name without '-' ("NAME")
  std::string_view value;  // the value's name ("DIR"); empty for a flag
  std::string_view help;
  unsigned commands;       // For(...) | For(...)
  OptionTarget target;
  Completion completion = Completion::None;
  bool required = false;   // operands only
  Feature needs = Feature::Always;     // the builds that have the option
  std::string_view helpWithoutUpdate = {};  // the help where the build has no update, if it differs

  // The help as this build shows it.
  std::string_view Help() const;
  bool IsOperand() const { return !names.starts_with('-'); }
  // "-o" and "--output" for "-o,--output".
  std::vector<std::string> Spellings() const;
  // What the synopsis and the help show for an operand: "NAME", "KEY=VALUE".
  std::string_view OperandName() const { return value.empty() ? names : value; }
};

// The program's own options, before or after any command.
struct ProgramOptionDefinition {
  std::string_view names;  // "-h,--help"
  std::string_view help;
  CommandLine::Command shows;  // Help: the help of the command given, or the program's; Version

  std::vector<std::string> Spellings() const;
};

// A command line worth copying, with what it does.
struct ExampleDefinition {
  CommandLine::Command command;
  std::string_view what;
  std::string_view line;
  bool inProgramHelp;  // also among the few examples of tidewell --help
  Feature needs = Feature::Always;

  // The line in the quoting of this system's shell (the table quotes as sh does: 'Write to us').
  std::string Line() const;
};

namespace CommandLineDefinition {

inline constexpr std::string_view kProgram = "tidewell";     // in --help, usage hints, the man page, the completion
inline constexpr std::string_view kProductName = "Tidewell";  // in box captions and titles
inline constexpr std::string_view kDescription = "Tidewell creates a Java mail-dialog project through a four-step wizard.";

std::span<const CommandDefinition> Commands();
std::span<const OptionDefinition> Options();
std::span<const ProgramOptionDefinition> ProgramOptions();
std::span<const ExampleDefinition> Examples();
// Whether this build has the command, the option or the example (those it lacks are in no help;
// the parser still knows them, to say they are not in this build).
bool InThisBuild(const CommandDefinition& command);
bool InThisBuild(const OptionDefinition& option);
bool InThisBuild(const ExampleDefinition& example);
// What an exit status means in this build.
std::string MeaningOf(const ExitStatusRow& row);
// The lines --version adds below the version, as GNU tools print them.
inline constexpr std::string_view kCopyright = "Copyright (C) 2026 the Tidewell developers";
inline constexpr std::string_view kLicence =
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";
// The row of a command (New, Update or Help).
const CommandDefinition& DefinitionOf(CommandLine::Command command);
// The command whose name is `name`, or nothing.
std::optional<CommandLine::Command> CommandNamed(std::string_view name);
// Whether `word` is a spelling of an option of some command that takes a value ("-o").
bool TakesValue(std::string_view word);
// The option of `command` spelt `spelling` ("-o", "--output"), or nullptr.
const OptionDefinition* OptionOf(CommandLine::Command command, std::string_view spelling);
// The program's own option spelt `spelling`, or nullptr.
const ProgramOptionDefinition* ProgramOptionOf(std::string_view spelling);
// The names of the commands that have an option spelt `spelling`: "update", "new and update".
std::string CommandsWithOption(std::string_view spelling);
// The options (not operands) of one command, in table order.
std::vector<const OptionDefinition*> OptionsOf(CommandLine::Command command);
// Every spelling of the options of a command (none: before any command) and of the program's
// own options.
std::vector<std::string> SpellingsOf(std::optional<CommandLine::Command> command);
std::vector<std::string> CommandNames();

}  // namespace CommandLineDefinition
