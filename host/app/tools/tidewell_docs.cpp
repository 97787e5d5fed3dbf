// Build-time tool: fills the man page's scdoc source and the bash completion from the
// command-line table, the answer catalogue and the exit statuses, the tables --help prints.
//   tidewell_docs man TEMPLATE VERSION OUT
//   tidewell_docs completion TEMPLATE OUT
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host/answers/AnswerCatalogue.h"
#include "host/answers/AnswerHelp.h"
#include "host/app/CommandLineDefinition.h"
#include "host/base/ExitStatus.h"
#include "host/base/WholeFile.h"

namespace {

namespace Definition = CommandLineDefinition;

// Text with scdoc's markup characters taken literally.
std::string Literal(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The backslash is escaped as well, or it would act on the character after it. For example,
    // a_b* becomes a\_b\*.
    if (c == '*' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// "*-o*, *--output*" for the spellings of an option.
std::string BoldSpellings(const std::vector<std::string>& spellings) {
  std::string term;
  for (const std::string& spelling : spellings) term += (term.empty() ? "*" : ", *") + Literal(spelling) + "*";
  return term;
}

// "*-o*, *--output* _DIR_" for an option row.
std::string OptionTerm(const OptionDefinition& option) {
  std::string term = BoldSpellings(option.Spellings());
  // A row with an empty value is a plain flag and gets its spellings alone.
  if (!option.value.empty()) term += " _" + Literal(option.value) + "_";
  return term;
}

std::string Synopsis() {
  std::string out;
  for (const CommandDefinition& command : Definition::Commands()) {
    out += "*" + std::string(Definition::kProgram) + " " + std::string(command.name) + "* ";
    // Operand names in italics, the brackets and dots as they are.
    std::string_view operands = command.operands;
    // Each pass copies the punctuation before a name, then the name in italics, and drops both
    // from the view. With [KEY=VALUE...] the first pass writes [ and _KEY=VALUE_, leaving ...] for
    // the second, which finds no name, copies the rest and stops.
    while (!operands.empty()) {
      const std::size_t start = operands.find_first_not_of("[]. ");
      // When no name is left, start is npos and substr gives the whole remainder, so closing
      // brackets and dots are written before the break.
      out += operands.substr(0, start);
      if (start == std::string_view::npos) break;
      // A name that runs to the end of the operands has no delimiter after it. The minimum turns
      // npos into the size, which keeps remove_prefix within the view.
      const std::size_t end = std::min(operands.find_first_of("[]. ", start), operands.size());
      out += "_" + Literal(operands.substr(start, end - start)) + "_";
      operands.remove_prefix(end);
    }
    if (!Definition::OptionsOf(command.command).empty()) out += " [_OPTIONS_]";
    out += "\n\n";
  }
  out += "*" + std::string(Definition::kProgram) + "*";
  for (const ProgramOptionDefinition& option : Definition::ProgramOptions()) {
    // Only the last spelling of an option is shown here, so each one needs at least one spelling.
    // The section on program options lists them all.
    out += " [*" + Literal(option.Spellings().back()) + "*]";
  }
  return out + "\n";
}

// Each example's text, then its command line as a literal block, which is never filled or
// hyphenated, so that it can be copied as it stands.
std::string Examples() {
  std::string out;
  for (const ExampleDefinition& example : Definition::Examples()) {
    if (!Definition::InThisBuild(example)) continue;
    // Only the description is escaped. Inside the literal block a backslash would be printed, so
    // the command line goes in unchanged.
    out += Literal(example.what) + ":\n\n```\n" + example.Line() + "\n```\n\n";
  }
  return out;
}

std::string Options() {
  std::string out;
  for (const CommandDefinition& command : Definition::Commands()) {
    out += "## " + std::string(command.name) + "\n\n" + Literal(command.help) + ".\n\n";
    for (const OptionDefinition& row : Definition::Options()) {
      // The commands field is a bit mask, so a row shared by several commands is repeated under
      // each of their headings.
      if ((row.commands & For(command.command)) == 0 || !Definition::InThisBuild(row)) continue;
      // Operands stand in the same table as options but have no spelling to show in bold, so their
      // name in italics becomes the term.
      const std::string term = row.IsOperand() ? "_" + Literal(row.OperandName()) + "_" : OptionTerm(row);
      // The tab puts the help text under its term, and the blank line ends the entry. The full
      // stop is added here, so the table's texts go without one.
      out += term + "\n\t" + Literal(row.Help()) + ".\n\n";
    }
  }
  out += "## Program options\n\n";
  for (const ProgramOptionDefinition& option : Definition::ProgramOptions()) {
    out += BoldSpellings(option.Spellings()) + "\n\t" + Literal(option.help) + ".\n\n";
  }
  return out;
}

std::string Answers() {
  std::string out;
  for (const AnswerHelpRow& row : AnswerHelpRows()) {
    out += "*" + Literal(row.key) + "*=_" + Literal(row.values) + "_\n\t" + Literal(row.what) + "; " +
           Literal(row.defaults) + ".\n\n";
  }
  return out;
}

std::string ExitStatuses() {
  std::string out;
  for (const ExitStatusRow& row : kExitStatusRows) {
    const std::string meaning = Definition::MeaningOf(row);
    // A status with an empty meaning is left out of the page. The others are listed by the number
    // that the process returns.
    if (!meaning.empty()) out += "*" + std::to_string(static_cast<int>(row.status)) + "*\n\t" + Literal(meaning) + ".\n\n";
  }
  return out;
}

std::string Words(const std::vector<std::string>& words) {
  std::string out;
  // The result goes between single quotes in the shell data with blanks as separators, so a word
  // must contain neither a blank nor a single quote.
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::string CompletionKind(Completion completion) {
  // There is no default label, so a compiler that checks switches can report a new enumerator
  // without a case. The return after the switch serves values outside the enumeration.
  switch (completion) {
    case Completion::None: return "none";
    case Completion::File: return "file";
    case Completion::Folder: return "folder";
    case Completion::Answer: return "answer";
    case Completion::Command: return "command";
    case Completion::ProjectThenAnswers: return "project";
  }
  return "none";
}

// Shell variables the completion function reads, one set per command.
std::string CompletionData() {
  std::vector<std::string> program;
  for (const ProgramOptionDefinition& option : Definition::ProgramOptions()) {
    for (const std::string& spelling : option.Spellings()) program.push_back(spelling);
  }
  std::string out = "_tidewell_commands='" + Words(Definition::CommandNames()) + "'\n";
  out += "_tidewell_program_options='" + Words(program) + "'\n";
  for (const CommandDefinition& command : Definition::Commands()) {
    // The name becomes the end of shell variable names, as in _tidewell_flags_new, so it may hold
    // only characters that are valid there.
    const std::string name(command.name);
    std::vector<std::string> flags, files, folders, values, operands;
    for (const OptionDefinition& row : Definition::Options()) {
      if ((row.commands & For(command.command)) == 0) continue;
      if (row.IsOperand()) {
        // An operand is recorded by the kind of completion it takes, not by its name, and the
        // kinds keep the order of the table.
        operands.push_back(CompletionKind(row.completion));
        continue;
      }
      for (const std::string& spelling : row.Spellings()) {
        // The empty value is tested first, so a flag stays a flag whatever its completion says. An
        // option with a value that is neither a file nor a folder ends up among the values.
        if (row.value.empty()) flags.push_back(spelling);
        else if (row.completion == Completion::File) files.push_back(spelling);
        else if (row.completion == Completion::Folder) folders.push_back(spelling);
        else values.push_back(spelling);
      }
    }
    // The --help flag is added here to the flags of every command, apart from the spellings
    // collected from the rows.
    out += "_tidewell_flags_" + name + "='" + Words(flags) + " --help'\n";
    out += "_tidewell_file_options_" + name + "='" + Words(files) + "'\n";
    out += "_tidewell_folder_options_" + name + "='" + Words(folders) + "'\n";
    out += "_tidewell_value_options_" + name + "='" + Words(values) + "'\n";
    out += "_tidewell_operands_" + name + "='" + Words(operands) + "'\n";
  }
  // KEY=VALUES: the choices of a key, or nothing for a free text or number.
  std::vector<std::string> answers;
  for (const AnswerKey& key : AnswerCatalogue::Get().Keys()) {
    std::string choices;
    // A switch starts with on|off, and listed choices are joined on with a bar. A key with choices
    // a and b gives KEY=a|b, and one with none gives KEY= alone.
    if (key.type == AnswerType::Switch) choices = "on|off";
    for (const AnswerChoice& choice : key.choices) {
      // An empty choice is skipped, as it would leave a bar with nothing beside it.
      if (!choice.value.empty()) choices += (choices.empty() ? "" : "|") + std::string(choice.value);
    }
    answers.push_back(key.name + "=" + choices);
  }
  out += "_tidewell_answers='" + Words(answers) + "'\n";
  return out;
}

std::string Replace(std::string text, const std::string& placeholder, const std::string& value) {
  const std::size_t at = text.find(placeholder);
  // A missing placeholder is an error, so a template that lost one stops the build instead of
  // giving a page without that section. Only the first occurrence is replaced, and a placeholder
  // is therefore expected once.
  if (at == std::string::npos) throw std::runtime_error("the template has no " + placeholder);
  return text.replace(at, placeholder.size(), value);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  // The count includes the program's own name, so three arguments after man make 5 and two after
  // completion make 4. Wrong usage ends with 2, later failures with 1.
  if (!((mode == "man" && argc == 5) || (mode == "completion" && argc == 4))) {
    std::cerr << "usage: tidewell_docs man TEMPLATE VERSION OUT | completion TEMPLATE OUT\n";
    return 2;
  }
  ErrorOr<std::string> read = ReadWholeFile(argv[2]);
  if (!read) {
    std::cerr << "tidewell_docs: " << read.Error().message << '\n';
    return 1;
  }
  std::string text = std::move(read.Value());
  // The output path is last in both modes, and the check of argc above guarantees that it is
  // there.
  const char* outPath = argv[argc - 1];
  // The whole text is made before the output is opened, so a failed replacement leaves an existing
  // output file as it was.
  try {
    if (mode == "man") {
      text = Replace(text, "@VERSION@", argv[3]);
      text = Replace(text, "@SYNOPSIS@", Synopsis());
      text = Replace(text, "@OPTIONS@", Options());
      text = Replace(text, "@ANSWERS@", Answers());
      text = Replace(text, "@EXIT_STATUSES@", ExitStatuses());
      text = Replace(text, "@EXAMPLES@", Examples());
    } else {
      text = Replace(text, "@DATA@", CompletionData());
    }
  } catch (const std::exception& error) {
    std::cerr << "tidewell_docs: " << argv[2] << ": " << error.what() << '\n';
    return 1;
  }
  // Binary mode keeps line ends as they are in the text on every platform, and truncation removes
  // what an earlier build left.
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing writes out what is still buffered. The stream is tested only afterwards, so one check
  // covers a failure to open, to write or to close.
  out.close();
  if (!out) {
    std::cerr << "tidewell_docs: cannot write " << outPath << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  return 0;
}
