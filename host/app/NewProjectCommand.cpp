// The whole of one "tidewell new" run.
#include "host/app/NewProjectCommand.h"

#include <filesystem>
#include <fstream>

#include "host/answers/RecordedAnswers.h"
#include "host/app/DictionaryPrinter.h"
#include "host/app/ProjectName.h"
#include "host/app/ProjectSummary.h"
#include "host/app/ShownPath.h"
#include "host/app/WizardSession.h"
#include "host/frame/HostError.h"
#include "host/frame/ModuleLocation.h"
#include "host/writing/JavaVerifier.h"
#include "host/writing/ProjectRecord.h"
#include "host/writing/ProjectWriter.h"

namespace fs = std::filesystem;

ExitStatus NewProjectCommand::Run() {
  const NewProjectOptions& o = m_options;
  if (auto problem = ProjectNameProblem(o.name)) {
    throw HostError(ExitStatus::InputRefused, "cannot use \"" + o.name + "\" as the project name: " + *problem);
  }

  const WizardSession::Input input = WizardSession::Input::Read(o.answersPath, o.answerArguments, o.scriptPath, m_in);
  input.answers.CheckFitsMail();

  const ProjectWriter writer(o.outputFolder.empty() ? fs::path(o.name) : fs::path(o.outputFolder), o.force);
  writer.CheckDestination();

  WizardSession session(o.modulePath, o.name);
  if (!session.Run(input, input.answers, m_err)) return ExitStatus::Cancelled;
  const TemplateDictionary& dictionary = session.Dictionary();
  const GeneratedProject& project = session.Project();
  if (!o.saveAnswersPath.empty()) {
    std::ofstream saved(o.saveAnswersPath, std::ios::binary | std::ios::trunc);
    saved << "# Answers of tidewell new " << o.name << "; give them back with --answers.\n" << session.AnswerLines();
    saved.close();
    if (!saved) throw HostError(ExitStatus::GenerationFailed, "cannot write the answers file " + o.saveAnswersPath);
  }

  std::vector<fs::path> files;
  if (o.dryRun) {
    for (const GeneratedFile& file : project.files) files.push_back(writer.Destination() / file.path);
  } else if (o.noRecord) {
    files = writer.Write(project);
  } else {
    GeneratedProject recorded = project;
    ProjectRecord::Add(recorded, project,
                       RecordedAnswers::Text(LoadedModuleVersion().value_or("?"), o.name, session.AnswerLines()),
                       writer.Destination());
    for (const fs::path& file : writer.Write(recorded)) {
      if (!ProjectRecord::Holds(file.lexically_relative(writer.Destination()).string())) files.push_back(file);
    }
  }
  if (o.printDictionary) {
    m_out << PrintDictionary(dictionary);
  } else {
    m_out << session.Confirmation() << '\n';
    for (const fs::path& file : files) m_out << ShownPath(file).string() << '\n';
  }
  m_out.flush();

  if (o.dryRun) {
    m_err << "tidewell: dry run; nothing was written\n";
  } else {
    m_err << ProjectSummary(o.name, ShownPath(writer.Destination()), project, dictionary);
    if (!o.noRecord) {
      m_err << "Its record of the answers and the files as generated is in "
            << ShownPath(writer.Destination() / ProjectRecord::kFolder).string()
            << "; tidewell update changes the answers later and keeps your edits.\n";
    }
  }
  if (o.verify) {
    const JavaVerifier::Result result = o.dryRun ? JavaVerifier::Verify(project) : JavaVerifier::Verify(files);
    if (!result.javacFound) {
      m_err << "tidewell: --verify: javac was not found on the PATH; install a JDK (openjdk-17-jdk-headless) to verify\n";
    } else if (result.compiles) {
      m_err << "tidewell: --verify: the project compiles with javac\n";
    } else {
      m_err << "tidewell: --verify: the project does not compile:\n" << result.output;
    }
  }
  return ExitStatus::Done;
}
