// Laying out help text from the command-line table.
#include "host/app/CommandHelp.h"

#include <algorithm>
#include <vector>

#include "host/answers/AnswerHelp.h"
#include "host/app/CommandLineDefinition.h"
#include "host/app/WrappedText.h"
#include "host/base/ExitStatus.h"

namespace {

namespace Definition = CommandLineDefinition;

// Builds help pages as strings from the command-line tables; nothing is printed here and no state
// is kept between calls. ProgramHelp and CommandHelp first raise a too small width, then gather
// table rows into Entry lists, skipping commands, command options and examples the build lacks.
// Section lays those lists out in two columns. Each block they append closes with an empty line,
// and Ended, which must come last, relies on that.
constexpr std::size_t kNarrowest = 40;
constexpr std::size_t kWidestTerm = 24;  // a longer term puts its text on the next line
constexpr std::size_t kMostExamples = 3;  // the manual shows them all

struct Entry {
  std::string term;
  std::string text;
};

// "-o, --output DIR".
std::string Term(const std::vector<std::string>& spellings, std::string_view value) {
  std::string term;
  for (const std::string& spelling : spellings) term += (term.empty() ? "" : ", ") + spelling;
  if (!value.empty()) term += " " + std::string(value);
  return term;
}

// A titled list of terms with their texts in one column beside them.
std::string Section(std::string_view title, const std::vector<Entry>& entries, std::size_t width) {
  std::size_t longest = 0;
  for (const Entry& entry : entries) {
    // Terms over the limit are left out of the measure, so one long term does not push the whole
    // column to the right.
    if (entry.term.size() <= kWidestTerm) longest = std::max(longest, entry.term.size());
  }
  // Two spaces stand before the term and at least two after it. Terms of 6, 12 and 30 characters
  // give a longest of 12 and a column of 16.
  const std::size_t column = 2 + longest + 2;
  std::string out = std::string(title) + ":\n";
  for (const Entry& entry : entries) {
    std::string line = "  " + entry.term;
    if (entry.term.size() > kWidestTerm) {
      out += line + "\n";
      // The emptied line is padded to the full column below, so the text of a long term starts
      // under the other texts.
      line.clear();
    }
    // This only ever pads: a term that stays on the line ends at least two characters before the
    // column.
    line.resize(column, ' ');
    out += WrappedParagraph(line + entry.text, width, column);
  }
  return out;
}

std::string Examples(const std::vector<const ExampleDefinition*>& examples, std::size_t width) {
  std::string out = "Examples:\n";
  for (const ExampleDefinition* example : examples) {
    out += WrappedParagraph("  " + std::string(example->what) + ":", width, 2);
    // The command line is added unwrapped, so it stays in one piece even where it passes the
    // width.
    out += "    " + example->Line() + "\n";
  }
  return out;
}

// "tidewell new NAME [KEY=VALUE ...] [OPTIONS]".
std::string CommandSynopsis(CommandLine::Command command) {
  const CommandDefinition& definition = Definition::DefinitionOf(command);
  std::string out = std::string(Definition::kProgram) + " " + std::string(definition.name);
  if (!definition.operands.empty()) out += " " + std::string(definition.operands);
  return Definition::OptionsOf(command).empty() ? out : out + " [OPTIONS]";
}

// The help's sections, each followed by an empty line, then the page of the manual where the
// build has one.
std::string Ended(std::string sections) {
  if (InThisBuild(Feature::ManualPage)) return sections + "See " + std::string(Definition::kProgram) + "(1).\n";
  // Without the manual line the last section's empty line would end the help, so its newline is
  // dropped. `sections` must not be empty here.
  sections.pop_back();
  return sections;
}

// Where the build shows the wizard in a window, not in the terminal.
std::string FrontEnds(std::size_t width) {
  // An empty text lets callers append the result without a test of their own.
  if (InThisBuild(Feature::TerminalPages)) return "";
  return WrappedParagraph("Run by a person, " + std::string(Definition::kProgram) +
                              " shows the wizard in a window of its own; the terminal pages are a Linux front-end.",
                          width) +
         "\n";
}

}  // namespace

std::string ProgramHelp(std::size_t width) {
  // A width of 20 is laid out as 40, while 120 stays as it is.
  width = std::max(width, kNarrowest);
  const std::string program(Definition::kProgram);
  std::string out = WrappedParagraph(Definition::kDescription, width) + "\n";
  std::vector<Entry> commands;
  for (const CommandDefinition& command : Definition::Commands()) {
    if (!Definition::InThisBuild(command)) continue;
    // `commands` is still empty for the first command shown, even if earlier rows were skipped, so
    // that one gets "Usage: ". The others get seven spaces to line up under it. The push must
    // therefore follow this line.
    out += (commands.empty() ? "Usage: " : "       ") + CommandSynopsis(command.command) + "\n";
    commands.push_back({std::string(command.name), std::string(command.help)});
  }
  std::vector<Entry> options;
  std::string ownOptions;
  for (const ProgramOptionDefinition& option : Definition::ProgramOptions()) {
    options.push_back({Term(option.Spellings(), ""), std::string(option.help)});
    // Only the last spelling of each option goes into the usage line: last spellings --help and
    // --version would give " --help | --version".
    ownOptions += (ownOptions.empty() ? " " : " | ") + option.Spellings().back();
  }
  out += "       " + program + ownOptions + "\n\n";
  out += Section("Commands", commands, width) + "\n" + Section("Options", options, width) + "\n";
  out += WrappedParagraph("A command's options may also stand before it, and -- ends the options. " + program +
                              " help COMMAND shows a command's options; " + program + " help new lists the answers.",
                          width) +
         "\n" + FrontEnds(width);
  std::vector<Entry> statuses;
  for (const ExitStatusRow& row : kExitStatusRows) {
    const std::string meaning = Definition::MeaningOf(row);
    // A status with an empty meaning gets no row.
    if (!meaning.empty()) statuses.push_back({std::to_string(static_cast<int>(row.status)), meaning});
  }
  out += Section("Exit status", statuses, width) + "\n";
  std::vector<const ExampleDefinition*> examples;
  for (const ExampleDefinition& example : Definition::Examples()) {
    // The list keeps pointers into the table, so the table's elements must outlive the call to
    // Examples below.
    if (example.inProgramHelp && Definition::InThisBuild(example)) examples.push_back(&example);
  }
  return Ended(out + Examples(examples, width) + "\n");
}

std::string CommandHelp(CommandLine::Command command, std::size_t width) {
  width = std::max(width, kNarrowest);
  const CommandDefinition& definition = Definition::DefinitionOf(command);
  std::string out = "Usage: " + CommandSynopsis(command) + "\n\n" +
                    WrappedParagraph(std::string(definition.help) + ".", width) + "\n";
  std::vector<Entry> operands;
  std::vector<Entry> options;
  bool takesAnswers = false;
  for (const OptionDefinition& row : Definition::Options()) {
    // `commands` is a set of bits, so one row can serve several commands.
    if ((row.commands & For(command)) == 0 || !Definition::InThisBuild(row)) continue;
    if (row.IsOperand()) {
      operands.push_back({std::string(row.OperandName()), std::string(row.Help())});
      // One operand that takes answers is enough; later rows cannot reset the flag.
      takesAnswers = takesAnswers || row.completion == Completion::Answer ||
                     row.completion == Completion::ProjectThenAnswers;
      continue;
    }
    options.push_back({Term(row.Spellings(), row.value), std::string(row.Help())});
  }
  for (const ProgramOptionDefinition& option : Definition::ProgramOptions()) {
    // Of the program's own options only those that show help are listed here, after the command's
    // own.
    if (option.shows == CommandLine::Command::Help) options.push_back({Term(option.Spellings(), ""), "Show this help"});
  }
  if (!operands.empty()) out += Section("Operands", operands, width) + "\n";
  out += Section("Options", options, width) + "\n";
  if (command != CommandLine::Command::Help) out += FrontEnds(width);
  if (takesAnswers) {
    out += WrappedParagraph(kAnswerHelpIntro, width);
    for (const AnswerHelpRow& row : AnswerHelpRows()) {
      // The key and its values stay on one unwrapped line; the explanation goes below it, indented
      // by six.
      out += "  " + row.key + "=" + row.values + "\n" + WrappedParagraph("      " + row.what + "; " + row.defaults, width, 6);
    }
    out += "\n";
  }
  std::vector<const ExampleDefinition*> examples;
  for (const ExampleDefinition& example : Definition::Examples()) {
    // The first three matching examples in table order are kept, so a command with five shows
    // three. ProgramHelp has no such limit and picks by inProgramHelp instead.
    if (example.command == command && Definition::InThisBuild(example) && examples.size() < kMostExamples) {
      examples.push_back(&example);
    }
  }
  // A command without examples gets no heading, whereas ProgramHelp adds its heading without a
  // test.
  if (!examples.empty()) out += Examples(examples, width) + "\n";
  return Ended(out);
}
