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
  CLI::Option* answers =
      create->add_option("answers", o.answerArguments, "Answers as KEY=VALUE (listed below)")->type_name("KEY=VALUE");
  create->add_option("-o,--output", o.outputFolder, "Folder of the project (default ./NAME)")->type_name("DIR");
  CLI::Option* script =
      create->add_option("--script", o.scriptPath, "Drive the steps' controls from FILE, or - for standard input")
          ->type_name("FILE|-");
  CLI::Option* answersFile =
      create->add_option("--answers", o.answersPath, "Read answers from FILE, one KEY=VALUE a line")->type_name("FILE");
  create->add_option("--save-answers", o.saveAnswersPath, "Write the run's answers to FILE for --answers")->type_name("FILE");
  create->add_flag("--dry-run", o.dryRun, "Show what would be written, write nothing");
  create->add_flag("--print-dictionary", o.printDictionary, "Print the template dictionary instead of the file list");
  create->add_flag("--verify", o.verify, "Compile the project with javac into a temporary folder");
  create->add_flag("--force", o.force, "Write into an existing non-empty folder (only the generated files change)");
  create->add_flag("--trace", o.trace, "Copy the module's debugger output to standard error");
  create->add_option("--awx", o.modulePath, "Load the wizard module from PATH (default: beside the program)")
      ->type_name("PATH");
  // The wizard in a browser: not with a script or answers, which leave no choice to a person.
  CLI::Option* web = create->add_flag("--web", o.web, "Serve the wizard to a browser on 127.0.0.1 instead of the terminal");
  web->excludes(script)->excludes(answers)->excludes(answersFile);
  create->add_option("--port", o.webPort, "Port for --web (default: a free one)")
      ->type_name("N")
      ->check(CLI::Range(0, 65535))
      ->needs(web);
  create->add_flag_callback("--no-open", [&o] { o.webOpen = false; }, "With --web, do not start the desktop's browser")
      ->needs(web);
  create->footer([] { return AnswerHelp(); });
  app.footer(
      "Exit status: 0 done, 1 cancelled, 2 usage or script error, 3 input refused (name, destination),\n"
      "4 generation failed (nothing written; also a missing or broken wizard module).\n"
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
  if (!create->parsed()) {
    err << app.help();
    result.exitStatus = ExitStatus::UsageError;
    return result;
  }
  result.command = Command::New;
  return result;
}
