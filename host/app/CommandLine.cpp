// Parsing tidewell's command line with CLI11.
#include "host/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "host/answers/AnswerHelp.h"

CommandLine CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("Tidewell creates a Java mail-dialog project through a four-step wizard.", "tidewell");
  app.require_subcommand(0, 1);
  bool version = false;
  app.add_flag("--version", version, "Show the wizard module's version");

  CommandLine result;
  NewProjectOptions& o = result.options;
  CLI::App* create = app.add_subcommand("new", "Create the project NAME (the name of its main class)");
  create->add_option("NAME", o.name, "Project name: an ASCII Java identifier of at most 100 characters")
      ->required()
      ->type_name("");
  create->add_option("answers", o.answerArguments, "Answers as KEY=VALUE (listed below)")->type_name("KEY=VALUE");
  create->add_option("-o,--output", o.outputFolder, "Folder of the project (default ./NAME)")->type_name("DIR");
  create->add_option("--script", o.scriptPath, "Drive the steps' controls from FILE, or - for standard input")
      ->type_name("FILE|-");
  create->add_option("--answers", o.answersPath, "Read answers from FILE, one KEY=VALUE a line")->type_name("FILE");
  create->add_option("--save-answers", o.saveAnswersPath, "Write the run's answers to FILE for --answers (after the project; on a dry run too)")->type_name("FILE");
  create->add_flag("--dry-run", o.dryRun, "Show what would be written, write nothing");
  create->add_flag("--print-dictionary", o.printDictionary, "Print the template dictionary instead of the file list");
  create->add_flag("--verify", o.verify, "Compile the project with javac into a temporary folder");
  create->add_flag("--force", o.force, "Write into an existing non-empty folder (only the generated files change)");
  create->add_flag("--trace", o.trace, "Copy the module's debugger output to standard error");
  create->add_option("--awx", o.modulePath, "Load the wizard module from PATH (default: beside the program)")
      ->type_name("PATH");
  create->add_flag("--no-record", o.noRecord, "Write no .tidewell/ record (tidewell update needs it)");
  create->footer([] { return AnswerHelp(); });

  UpdateOptions& u = result.update;
  CLI::App* update = app.add_subcommand(
      "update", "Change the answers of a generated project and merge the new files with your edits");
  update->add_option("operands", u.operands, "The project's folder (default .), then answers as KEY=VALUE")
      ->type_name("[DIR] KEY=VALUE");
  update->add_option("--script", u.scriptPath, "Drive the steps' controls from FILE, or - for standard input")
      ->type_name("FILE|-");
  update->add_option("--answers", u.answersPath, "Read answers from FILE, one KEY=VALUE a line")->type_name("FILE");
  update->add_flag("--dry-run", u.dryRun, "Print a unified diff of every change, write nothing");
  update->add_flag("--force", u.force, "Update even where git reports the generated files or the record changed");
  update->add_flag("--trace", u.trace, "Copy the module's debugger output to standard error");
  update->add_option("--awx", u.modulePath, "Load the wizard module from PATH (default: beside the program)")
      ->type_name("PATH");
  update->footer(
      "The recorded answers (.tidewell/answers) are applied first, then the new ones. Exit status: 6 written\n"
      "with conflicts, 3 no record, an unreadable record or a changed git work tree.\n"
      "tidewell new --help lists the answers.");
  app.footer(
      "Exit status: 0 done, 1 cancelled, 2 usage or script error, 3 input refused (name, destination),\n"
      "4 generation failed (nothing written; also a missing or broken wizard module or part),\n"
      "5 written, but --verify found that javac rejects it, 6 update wrote files with conflict markers.\n"
      "tidewell new --help lists the answers.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error, out, err);
    result.exitStatus = code == 0 ? ExitStatus::Done : ExitStatus::UsageError;
    return result;
  }
  if (version) {
    result.command = Command::Version;
    return result;
  }
  if (update->parsed()) {
    result.command = Command::Update;
    return result;
  }
  if (!create->parsed()) {
    err << app.help();
    result.exitStatus = ExitStatus::UsageError;
    return result;
  }
  result.command = Command::New;
  return result;
}
