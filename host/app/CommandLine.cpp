// Reading tidewell's command line with the command-line table: every usage error in the
// program's own words.
#include "host/app/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "host/answers/InputText.h"
#include "host/app/BuildFeatures.h"
#include "host/app/CommandHelp.h"
#include "host/app/CommandLineDefinition.h"
#include "host/app/WrappedText.h"
#include "host/base/Failure.h"
#include "host/base/NearestWord.h"

namespace {

namespace Definition = CommandLineDefinition;
using Command = CommandLine::Command;

constexpr std::string_view kEndOfOptions = "--";

// "-o" or "--output": a word that stands for options; "-" alone is an operand (standard input).
bool IsOptionWord(std::string_view word) { return word.size() > 1 && word.starts_with('-'); }

// Where the command stands: the first word that is neither an option nor an option's value,
// before or after "--" ("neww" in "tidewell neww Mailer" too).
std::optional<std::size_t> CommandAt(const std::vector<std::string>& words) {
  bool ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!ended && word == kEndOfOptions) {
      ended = true;
      continue;
    }
    if (!ended && IsOptionWord(word)) {
      if (Definition::TakesValue(word)) ++i;
      continue;
    }
    return i;
  }
  return std::nullopt;
}

std::string UnknownCommandError(const std::string& word) {
  return "unknown command '" + TypedText(word) + "'" + DidYouMean(word, Definition::CommandNames()) + " (" +
         std::string(Definition::kProgram) + " --help lists the commands)";
}

// Fails with why the --web options do not go together with the rest: the pages are the run's
// only input.
ErrorOr<void> CheckWebOptions(const CommandOptions& options) {
  const auto refuse = [](std::string problem) { return Failure(ExitStatus::UsageError, std::move(problem)); };
  if (options.web && !InThisBuild(Feature::WebPages)) return refuse("--web is not in this build");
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

// Reads the words of one command line, in order, into the options of its command: each option
// from its row in the table, then the operands. The first problem met is kept; help or the
// version asked for anywhere before "--" wins over it.
class WordReader {
 public:
  WordReader(std::optional<Command> command, CommandOptions& options) : m_command(command), m_options(options) {}

  void Read(const std::vector<std::string>& words, std::optional<std::size_t> commandAt) {
    bool ended = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string& word = words[i];
      if (commandAt && i == *commandAt) continue;
      if (ended || !IsOptionWord(word)) {
        m_operands.push_back(word);
        continue;
      }
      if (word == kEndOfOptions) {
        ended = true;
        continue;
      }
      const std::string* next = i + 1 < words.size() && !(commandAt && i + 1 == *commandAt) ? &words[i + 1] : nullptr;
      if (ReadOption(word, next)) ++i;
    }
    BindOperands();
  }

  const std::optional<std::string>& Problem() const { return m_problem; }
  bool HelpAsked() const { return m_bHelp; }
  bool VersionAsked() const { return m_bVersion; }

 private:
  // "(tidewell new --help lists the options)".
  std::string Hint(std::string_view what) const {
    std::string command(Definition::kProgram);
    if (m_command) command += " " + std::string(Definition::DefinitionOf(*m_command).name);
    return " (" + command + " --help " + std::string(what) + ")";
  }

  void Refuse(const std::string& problem, std::string_view hint = "shows the usage") {
    if (!m_problem) m_problem = problem + Hint(hint);
  }

  // One option word; returns whether it took `next` as its value.
  bool ReadOption(const std::string& word, const std::string* next) {
    if (word.starts_with("--")) {
      const std::size_t equals = word.find('=');
      const std::string spelling = word.substr(0, equals);
      const std::optional<std::string> attached =
          equals == std::string::npos ? std::nullopt : std::optional<std::string>(word.substr(equals + 1));
      return ReadSpelling(spelling, attached, next);
    }
    // "-qo DIR", "-oDIR": short options run together; one that takes a value takes the rest.
    for (std::size_t at = 1; at < word.size(); ++at) {
      const std::string spelling = std::string("-") + word[at];
      const OptionDefinition* row = m_command ? Definition::OptionOf(*m_command, spelling) : nullptr;
      if (row == nullptr || row->value.empty()) {
        ReadSpelling(spelling, std::nullopt, nullptr);
        continue;
      }
      const std::optional<std::string> rest =
          at + 1 < word.size() ? std::optional<std::string>(word.substr(at + 1)) : std::nullopt;
      return ReadSpelling(spelling, rest, next);
    }
    return false;
  }

  // The option `spelling`, with its value given after '=' or run together with it (`attached`)
  // or else the next word; returns whether it took `next`.
  bool ReadSpelling(const std::string& spelling, const std::optional<std::string>& attached, const std::string* next) {
    if (const ProgramOptionDefinition* own = Definition::ProgramOptionOf(spelling)) {
      if (attached) {
        Refuse(spelling + " takes no value");
        return false;
      }
      (own->shows == Command::Help ? m_bHelp : m_bVersion) = true;
      return false;
    }
    const OptionDefinition* row = m_command ? Definition::OptionOf(*m_command, spelling) : nullptr;
    if (row == nullptr) {
      RefuseUnknown(spelling);
      return false;
    }
    if (row->value.empty()) {
      if (attached) {
        Refuse(spelling + " takes no value: it is on when given");
        return false;
      }
      Bind(*row, spelling, "");
      return false;
    }
    if (attached) {
      Bind(*row, spelling, *attached);
      return false;
    }
    if (next == nullptr) {
      Refuse(spelling + " needs a value: " + std::string(row->value));
      return false;
    }
    if (IsOptionWord(*next)) {
      // "-o --dry-run" is a forgotten value far more often than a folder named so.
      const std::string given = TypedText(*next);
      std::string ways = row->Spellings().back() + "=" + given;
      if (row->completion == Completion::File || row->completion == Completion::Folder) {
        ways += " or " + spelling + " ./" + given;
      }
      Refuse(spelling + " needs a value: " + std::string(row->value) + "; '" + given +
             "' looks like an option: if it is the " + std::string(row->value) + ", write " + ways);
      return true;
    }
    Bind(*row, spelling, *next);
    return true;
  }

  void RefuseUnknown(const std::string& spelling) {
    const std::string shown = TypedText(spelling);
    const std::string owners = Definition::CommandsWithOption(spelling);
    if (owners.empty()) {
      Refuse("unknown option '" + shown + "'" + DidYouMean(spelling, Definition::SpellingsOf(m_command)),
             "lists the options");
    } else if (m_command) {
      Refuse(shown + " is an option of " + owners + ", not of " +
                 std::string(Definition::DefinitionOf(*m_command).name),
             "lists the options");
    } else {
      Refuse(shown + " is an option of " + owners + ": give the command too");
    }
  }

  void Bind(const OptionDefinition& row, const std::string& spelling, const std::string& value) {
    if (!row.value.empty() && value.empty()) {
      Refuse(spelling + " needs a value: " + std::string(row.value) + ", not an empty text");
      return;
    }
    if (std::find(m_given.begin(), m_given.end(), &row) != m_given.end() && !row.value.empty()) {
      Refuse(spelling + " is given twice; give it once");
      return;
    }
    m_given.push_back(&row);
    std::visit([&](auto member) { Set(m_options.*member, value); }, row.target);
  }

  // The operands, in the order of the command's operand rows: a text row takes one, a list row
  // the rest.
  void BindOperands() {
    if (!m_command) return;
    using Text = std::string CommandOptions::*;
    using List = std::vector<std::string> CommandOptions::*;
    const std::string name(Definition::DefinitionOf(*m_command).name);
    std::size_t next = 0;
    const OptionDefinition* last = nullptr;
    for (const OptionDefinition& row : Definition::Options()) {
      if (!row.IsOperand() || (row.commands & For(*m_command)) == 0) continue;
      last = &row;
      if (std::holds_alternative<List>(row.target)) {
        for (; next < m_operands.size(); ++next) Set(m_options.*std::get<List>(row.target), m_operands[next]);
      } else if (next < m_operands.size()) {
        Set(m_options.*std::get<Text>(row.target), m_operands[next++]);
      } else if (row.required) {
        Refuse(std::string(row.OperandName()) + " is missing: " + std::string(Definition::kProgram) + " " + name + " " +
               std::string(Definition::DefinitionOf(*m_command).operands));
      }
    }
    if (last != nullptr && next < m_operands.size()) {
      Refuse(name + " takes one " + std::string(last->OperandName()) + ", not '" + TypedText(m_operands[next]) +
             "' too");
    }
  }

  static void Set(bool& member, const std::string&) { member = true; }
  static void Set(std::string& member, const std::string& value) { member = value; }
  static void Set(std::vector<std::string>& member, const std::string& value) { member.push_back(value); }

  std::optional<Command> m_command;
  CommandOptions& m_options;
  std::vector<std::string> m_operands;
  std::vector<const OptionDefinition*> m_given;
  std::optional<std::string> m_problem;
  bool m_bHelp = false;
  bool m_bVersion = false;
};

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv, std::ostream& err) {
  CommandLine result;
  result.exitStatus = ExitStatus::UsageError;
  // A usage error is reported as JSON too when --json was asked for.
  for (int i = 1; i < argc; ++i) result.options.json = result.options.json || std::string_view(argv[i]) == "--json";
  const std::vector<std::string> words(argv + 1, argv + argc);
  const std::optional<std::size_t> commandAt = CommandAt(words);
  std::optional<Command> command;
  if (commandAt) {
    command = Definition::CommandNamed(words[*commandAt]);
    if (!command) {
      result.error = UnknownCommandError(words[*commandAt]);
      return result;
    }
  }

  WordReader reader(command, result.options);
  reader.Read(words, commandAt);
  const std::size_t width = TerminalWidth(STDOUT_FILENO);
  if (reader.HelpAsked()) {
    result.output = command ? CommandHelp(*command, width) : ProgramHelp(width);
    result.exitStatus = ExitStatus::Done;
    return result;
  }
  if (reader.VersionAsked()) {
    result.command = Command::Version;
    return result;
  }
  if (reader.Problem()) {
    result.error = *reader.Problem();
    return result;
  }
  if (!command) {
    err << ProgramHelp(TerminalWidth(STDERR_FILENO));
    return result;
  }
  if (*command == Command::Help) {
    const std::string& topic = result.options.helpCommand;
    const std::optional<Command> shown = Definition::CommandNamed(topic);
    if (!topic.empty() && !shown) {
      result.error = UnknownCommandError(topic);
      return result;
    }
    result.output = shown && *shown != Command::Help ? CommandHelp(*shown, width) : ProgramHelp(width);
    result.exitStatus = ExitStatus::Done;
    return result;
  }
  if (const ErrorOr<void> checked = CheckWebOptions(result.options); !checked) {
    result.error = checked.Error().message + " (" + std::string(Definition::kProgram) + " " +
                   std::string(Definition::DefinitionOf(*command).name) + " --help shows the usage)";
    return result;
  }
  result.command = *command;
  result.exitStatus = ExitStatus::Done;
  return result;
}
