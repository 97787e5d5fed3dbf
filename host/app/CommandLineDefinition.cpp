// The rows of tidewell's command line.
#include "host/app/CommandLineDefinition.h"

#include <algorithm>

#include "host/base/SystemWords.h"

namespace {

using Command = CommandLine::Command;
using O = CommandOptions;

// Holds tidewell's commands, options, program options and examples as constant tables, with the
// lookups that read them. An option row carries a set of command bits, and a lookup for a command
// tests its bit in that set and then compares spellings split from the row's names. The tables
// hold the rows of every build: the lookups by name or command do not filter them, so a caller
// that wants only what this build has asks InThisBuild as well. Pointers, references and spans
// handed out lead into these tables and stay valid while the program runs.
constexpr unsigned kNew = For(Command::New);
// The bits follow the order of the Command enum: New is 1, Update 2 and Help 4, so kNew | kUpdate
// is 3 and a row with it belongs to both commands.
constexpr unsigned kUpdate = For(Command::Update);
constexpr unsigned kHelp = For(Command::Help);

// Row order is the order in which CommandNames and CommandsWithOption give the names. New, Update
// and Help need a row each, because DefinitionOf expects to find one; Version and Exit have none,
// as no word on the command line names them as a command.
constexpr CommandDefinition kCommands[] = {
    {Command::New, "new", "NAME [KEY=VALUE ...]", "Create the project NAME (the name of its main class)"},
    {Command::Update, "update", "[DIR] [KEY=VALUE ...]",
     "Change the answers of the project in DIR (default .) and merge the new files with your edits", Feature::Update},
    {Command::Help, "help", "[COMMAND]", "Show the help of COMMAND, or of the program"},
};

// clang-format off
const OptionDefinition kOptions[] = {
    {"NAME", "", "Project name: an ASCII Java identifier of at most 100 characters",
     kNew, &O::name, Completion::None, true},
    {"answers", "KEY=VALUE", "Answers as KEY=VALUE (listed below)",
     kNew, &O::answerArguments, Completion::Answer},
    {"operands", "[DIR] KEY=VALUE", "The project's folder (default .), then answers as KEY=VALUE",
     kUpdate, &O::operands, Completion::ProjectThenAnswers},
    {"COMMAND", "", "The command to show the help of: new or update",
     kHelp, &O::helpCommand, Completion::Command, false, Feature::Always, "The command to show the help of: new"},
    {"-o,--output", "DIR", "Folder of the project (default: NAME, in the current folder)",
     kNew, &O::outputFolder, Completion::Folder},
    {"--script", "FILE|-", "Drive the steps' controls from FILE, or - for standard input",
     kNew | kUpdate, &O::scriptPath, Completion::File},
    {"--answers", "FILE", "Read answers from FILE, one KEY=VALUE a line",
     kNew | kUpdate, &O::answersPath, Completion::File},
    {"--save-answers", "FILE", "Write the run's answers to FILE for --answers (after the project; on a dry run too)",
     kNew, &O::saveAnswersPath, Completion::File},
    {"--dry-run", "", "Write nothing: new shows what would be written and which files would be replaced, "
     "update prints a unified diff of every change",
     kNew | kUpdate, &O::dryRun, Completion::None, false, Feature::Always,
     "Write nothing: show what would be written and which files would be replaced"},
    {"--print-dictionary", "", "Print the template dictionary instead of the file list",
     kNew, &O::printDictionary},
    {"--verify", "", "Compile the project with javac into a temporary folder (update: the project as "
     "updated; not where it has conflicts)",
     kNew | kUpdate, &O::verify, Completion::None, false, Feature::Always,
     "Compile the project with javac into a temporary folder"},
    {"--force", "", "new: write into an existing non-empty folder (only the generated files change); "
     "update: go on where git reports uncommitted changes to the project's files or record",
     kNew | kUpdate, &O::force, Completion::None, false, Feature::Always,
     "Write into an existing non-empty folder (only the generated files change)"},
    {"--undo", "", "Put the files and the record back as they were before the last update, and remove the "
     "files it created (not where a file changed since, without --force)",
     kUpdate, &O::undo},
    {"--no-record", "", "Write no .tidewell/ record (tidewell update needs it)",
     kNew, &O::noRecord, Completion::None, false, Feature::Always, "Write no .tidewell record of the answers"},
    {"--no-input", "", "Show no wizard, even to a person at the keyboard: take the answers and the defaults",
     kNew | kUpdate, &O::noInput},
    {"-q,--quiet", "", "Print no summary, notes or file list; errors, warnings and refusals still show",
     kNew | kUpdate, &O::quiet},
    {"--json", "", "Print one JSON object on standard output instead of the text",
     kNew | kUpdate, &O::json},
    {"--trace", "", "Copy the module's debugger output to standard error",
     kNew | kUpdate, &O::trace},
    {"--awx", "PATH", "Load the wizard module from PATH (default: the installed or built one)",
     kNew | kUpdate, &O::modulePath, Completion::File},
    {"--web", "", "Serve the wizard to a browser on 127.0.0.1 instead of showing it here (not with a script, "
     "answers or --no-input)",
     kNew | kUpdate, &O::web, Completion::None, false, Feature::WebPages},
    {"--port", "N", "With --web, the port to serve on (default: a free one)",
     kNew | kUpdate, &O::webPort, Completion::None, false, Feature::WebPages},
    {"--no-open", "", "With --web, start no browser: open the address shown yourself",
     kNew | kUpdate, &O::noOpen, Completion::None, false, Feature::WebPages},
};
// clang-format on

constexpr ProgramOptionDefinition kProgramOptions[] = {
    {"-h,--help", "Show the commands and options (tidewell new --help also lists the answers)", Command::Help},
    {"--version", "Show the wizard module's version", Command::Version},
};

// Single quotes in a line must come in pairs, because Line() takes the text between two of them as
// one shell word. Each command used here must have a row in kCommands, since InThisBuild looks it
// up.
constexpr ExampleDefinition kExamples[] = {
    {Command::New, "Walk the wizard in the terminal", "tidewell new Mailer", true, Feature::TerminalPages},
    {Command::New, "Walk the wizard in its window", "tidewell new Mailer", true, Feature::Window},
    {Command::New,
     "An applet with the product field and two custom fields, retrying every five minutes, in a folder of its "
     "own, without showing the wizard",
     "tidewell new Mailer kind=applet product=on custom=2 retry=5 -o applet-mailer", true},
    {Command::New, "Person-to-person mail to a fixed recipient, with the answers kept for later",
     "tidewell new Ann mail=person to.value=ann@example.com --save-answers ann.txt", false},
    {Command::New, "Repeat that run, compile the result and report as JSON",
     "tidewell new Ann --answers ann.txt -o again --verify --json", false},
    {Command::Update, "See what a new title would change in the project in Mailer, then change it",
     "tidewell update Mailer title='Write to us' --dry-run", true},
    {Command::Update, "Change it, keeping your edits of the generated files",
     "tidewell update Mailer title='Write to us'", false},
    {Command::Help, "The options of update", "tidewell help update", false},
};

// Cuts at each comma and copies the pieces: "-o,--output" gives "-o", then "--output". A name
// without a comma comes back whole, and empty names give an empty list.
std::vector<std::string> SpellingsIn(std::string_view names) {
  std::vector<std::string> spellings;
  std::string_view rest = names;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    spellings.emplace_back(rest.substr(0, comma));
    // The last piece has no comma after it; emptying the rest there ends the loop. Without this
    // case npos + 1 would wrap to 0 and the same piece would be read again for ever.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return spellings;
}

}  // namespace

std::vector<std::string> OptionDefinition::Spellings() const { return SpellingsIn(names); }

// The shorter text is used only when the row has one and the build lacks update; a row without one
// shows the same help in every build.
std::string_view OptionDefinition::Help() const {
  return helpWithoutUpdate.empty() || ::InThisBuild(Feature::Update) ? help : helpWithoutUpdate;
}

// Copies the text outside quotes as it stands and passes each quoted part, without its quotes,
// through ShellQuoted. In "tidewell update Mailer title='Write to us' --dry-run", the text up to
// "title=" is copied, Write to us is quoted anew, and " --dry-run" is added after the loop.
std::string ExampleDefinition::Line() const {
  std::string out;
  std::string_view rest = line;
  for (std::size_t open = rest.find('\''); open != std::string_view::npos; open = rest.find('\'')) {
    const std::size_t close = rest.find('\'', open + 1);
    // The length leaves out both quotes: with the opening one at 29 and the closing one at 41, 41
    // - 29 - 1 gives the 11 characters of Write to us.
    out += std::string(rest.substr(0, open)) + ShellQuoted(rest.substr(open + 1, close - open - 1));
    rest = rest.substr(close + 1);
  }
  return out + std::string(rest);
}
std::vector<std::string> ProgramOptionDefinition::Spellings() const { return SpellingsIn(names); }

namespace CommandLineDefinition {

std::span<const CommandDefinition> Commands() { return kCommands; }
std::span<const OptionDefinition> Options() { return kOptions; }
std::span<const ProgramOptionDefinition> ProgramOptions() { return kProgramOptions; }
std::span<const ExampleDefinition> Examples() { return kExamples; }

bool InThisBuild(const CommandDefinition& command) { return ::InThisBuild(command.needs); }

// An option needs its own feature and at least one command that the build has. --undo has no
// feature of its own but belongs to update alone, so it goes when update does; --force stays,
// because new has it too.
bool InThisBuild(const OptionDefinition& option) {
  if (!::InThisBuild(option.needs)) return false;
  for (const CommandDefinition& command : kCommands) {
    if ((option.commands & For(command.command)) != 0 && InThisBuild(command)) return true;
  }
  return false;
}

// Both the example's own feature and its command must be in the build, so the rows for update need
// not repeat Feature::Update.
bool InThisBuild(const ExampleDefinition& example) {
  return ::InThisBuild(example.needs) && InThisBuild(DefinitionOf(example.command));
}

// Joins the two meanings with "; " when the build has update and both are given. If only the
// update meaning is given it stands alone, and without update the general meaning is returned even
// when it is empty.
std::string MeaningOf(const ExitStatusRow& row) {
  if (!::InThisBuild(Feature::Update) || row.updateMeaning.empty()) return std::string(row.meaning);
  return row.meaning.empty() ? std::string(row.updateMeaning) : std::string(row.meaning) + "; " + std::string(row.updateMeaning);
}

// Operands share the table and the command bits with the options, so they are left out here;
// OptionOf and SpellingsOf rely on that and never match a word such as NAME.
std::vector<const OptionDefinition*> OptionsOf(CommandLine::Command command) {
  std::vector<const OptionDefinition*> options;
  for (const OptionDefinition& option : kOptions) {
    if ((option.commands & For(command)) != 0 && !option.IsOperand()) options.push_back(&option);
  }
  return options;
}

// The command's spellings come first, then the program's. For help, which has an operand but no
// options, the result is just -h, --help and --version, the same as for no command.
std::vector<std::string> SpellingsOf(std::optional<CommandLine::Command> command) {
  std::vector<std::string> spellings;
  if (command) {
    for (const OptionDefinition* option : OptionsOf(*command)) {
      // Spellings() returns a fresh vector that lives until the loop ends, so its strings can be
      // moved out without touching the table.
      for (std::string& spelling : option->Spellings()) spellings.push_back(std::move(spelling));
    }
  }
  for (const ProgramOptionDefinition& option : kProgramOptions) {
    for (std::string& spelling : option.Spellings()) spellings.push_back(std::move(spelling));
  }
  return spellings;
}

// Call it only with New, Update or Help: the search result is dereferenced at once, and a command
// without a row would have nothing to refer to.
const CommandDefinition& DefinitionOf(CommandLine::Command command) {
  return *std::find_if(std::begin(kCommands), std::end(kCommands),
                       [command](const CommandDefinition& definition) { return definition.command == command; });
}

// The name must match whole and in the same case. A command that this build lacks is found too, so
// the caller can tell it from an unknown word.
std::optional<CommandLine::Command> CommandNamed(std::string_view name) {
  for (const CommandDefinition& command : kCommands) {
    if (command.name == name) return command.command;
  }
  return std::nullopt;
}

// Looks through the options of all commands, so it can be asked before the command is known. The
// whole word is compared: "-o" and "--output" give true, while "--json", a flag, and
// "--output=DIR" give false.
bool TakesValue(std::string_view word) {
  for (const OptionDefinition& option : kOptions) {
    // The operand test is needed besides the value test, because operand rows such as "answers"
    // have a value name as well.
    if (option.IsOperand() || option.value.empty()) continue;
    for (const std::string& spelling : option.Spellings()) {
      if (spelling == word) return true;
    }
  }
  return false;
}

// A spelling that exists only for another command gives nullptr: "--undo" is found for update but
// not for new. CommandsWithOption can then name the commands that do have it.
const OptionDefinition* OptionOf(CommandLine::Command command, std::string_view spelling) {
  for (const OptionDefinition* option : OptionsOf(command)) {
    const std::vector<std::string> spellings = option->Spellings();
    if (std::find(spellings.begin(), spellings.end(), spelling) != spellings.end()) return option;
  }
  return nullptr;
}

const ProgramOptionDefinition* ProgramOptionOf(std::string_view spelling) {
  for (const ProgramOptionDefinition& option : kProgramOptions) {
    const std::vector<std::string> spellings = option.Spellings();
    if (std::find(spellings.begin(), spellings.end(), spelling) != spellings.end()) return &option;
  }
  return nullptr;
}

// Asks OptionOf for each command in turn: "--json" gives "new and update", "--undo" gives
// "update", and a spelling that no command has gives an empty text.
std::string CommandsWithOption(std::string_view spelling) {
  std::vector<std::string_view> names;
  for (const CommandDefinition& command : kCommands) {
    if (OptionOf(command.command, spelling) != nullptr) names.push_back(command.name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Only the last name gets " and " before it; three names would read "a, b and c".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Lists the commands of every build; a caller showing them to a person has to leave out those
// InThisBuild denies.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandDefinition& command : kCommands) names.emplace_back(command.name);
  return names;
}

}  // namespace CommandLineDefinition
