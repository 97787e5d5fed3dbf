# The host program for Windows, tidewell.exe: the host's portable sources, shared with the Linux
# build, and the system's side of each folder in its windows/ subfolder. The Linux build never
# reads this file (cmake/Windows.cmake includes it).
function(tidewell_host_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PORTABLE;LINKS")
  set(sources ${arg_PORTABLE})
  list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/host/${folder}/)
  file(GLOB windows_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/${folder}/windows/*.cpp)
  add_library(${name} STATIC ${sources} ${windows_sources})
  # The platform's Windows headers stand in for the Linux ones of the same name, so they come first.
  target_include_directories(${name} BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/platform/windows/include)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE tidewell_warnings)
endfunction()

tidewell_host_library(tidewell_base base
  PORTABLE CancelSignals.cpp Failure.cpp Messages.cpp NearestWord.cpp ReadToEnd.cpp ShownPath.cpp Utf8Sequence.cpp)
tidewell_host_library(tidewell_template template
  PORTABLE DictionaryText.cpp EscapedValue.cpp ExpandTemplate.cpp FileList.cpp JavaLineScanner.cpp
           JavaStringText.cpp KeyNames.cpp TemplateLexer.cpp TemplateParser.cpp TemplateRenderer.cpp
           TemplateSyntax.cpp
  LINKS tidewell_base)
tidewell_host_library(tidewell_frame frame
  PORTABLE MessageBoxButtons.cpp WizardFrame.cpp
  LINKS tidewell_base tidewell_platform version)
tidewell_host_library(tidewell_answers answers
  PORTABLE AnswerCatalogue.cpp AnswerHelp.cpp AnswerRecorder.cpp AnswerRunner.cpp Answers.cpp InputFile.cpp
           InputText.cpp RecordedAnswers.cpp Script.cpp ScriptRunner.cpp StepControls.cpp StepMessagePrinter.cpp
  LINKS tidewell_frame tidewell_template tidewell_platform)
tidewell_host_library(tidewell_writing writing
  PORTABLE JavaVerifier.cpp LineEnds.cpp MergePlan.cpp Merger.cpp ProjectGenerator.cpp ProjectPreview.cpp ProjectRecord.cpp
           StagingNames.cpp StepLimits.cpp TemplateSource.cpp UpdateUndo.cpp
  LINKS tidewell_base tidewell_frame tidewell_template tidewell_answers tidewell_platform)

# A template folder gets the line ends the resource compiler gives the module's templates.
target_sources(tidewell_writing PRIVATE ${CMAKE_SOURCE_DIR}/tools/rc/TemplateText.cpp)

# The wizard frame's real window: every source of host/window/, a folder only this build has.
file(GLOB window_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/window/*.cpp)
add_library(tidewell_window STATIC ${window_sources})
target_include_directories(tidewell_window BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/platform/windows/include)
target_include_directories(tidewell_window PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tidewell_window PUBLIC tidewell_frame tidewell_platform PRIVATE tidewell_warnings)

# The program tidewell.exe: the command line, the run and its report. Update, the terminal pages
# and the web pages are not in this build (windows/ says so where they would be).
tidewell_host_library(tidewell_app app
  PORTABLE CommandHelp.cpp CommandLine.cpp CommandLineDefinition.cpp CommandOptions.cpp ConfirmationWarnings.cpp
           DestinationText.cpp DictionaryPrinter.cpp JdkOnPath.cpp NewProjectCommand.cpp ProjectName.cpp
           ProjectSummary.cpp RunReport.cpp StandardOutput.cpp VerifyReport.cpp WizardSession.cpp WrappedText.cpp
  LINKS tidewell_answers tidewell_writing tidewell_window tidewell_frame tidewell_template tidewell_platform)
# CLI11 and nlohmann/json are header-only: their Debian headers, without the rest of /usr/include.
set(header_only ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${header_only})
file(CREATE_LINK /usr/include/CLI ${header_only}/CLI SYMBOLIC)
file(CREATE_LINK /usr/include/nlohmann ${header_only}/nlohmann SYMBOLIC)
target_include_directories(tidewell_app SYSTEM PRIVATE ${header_only})
include(${CMAKE_SOURCE_DIR}/cmake/JavaNames.cmake)
tidewell_java_names(tidewell_app)

add_executable(tidewell ${CMAKE_SOURCE_DIR}/host/app/main.cpp ${TIDEWELL_UTF8_MANIFEST_RC})
target_link_libraries(tidewell PRIVATE tidewell_app tidewell_warnings)
# The program loads the module from beside itself, with the runtime DLLs there.
add_dependencies(tidewell tidewell_awx tidewell_mingw_runtime)


# The web pages' server builds here too (the pages come to tidewell.exe later): Boost's headers
# without the rest of /usr/include; Asio wants the Windows version it builds for.
file(CREATE_LINK /usr/include/boost ${header_only}/boost SYMBOLIC)
add_library(tidewell_webserver OBJECT ${CMAKE_SOURCE_DIR}/host/web/HttpServer.cpp
                                      ${CMAKE_SOURCE_DIR}/host/web/StrictRequest.cpp)
target_include_directories(tidewell_webserver PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(tidewell_webserver SYSTEM PRIVATE ${header_only})
target_compile_definitions(tidewell_webserver PRIVATE _WIN32_WINNT=0x0A00)
target_link_libraries(tidewell_webserver PRIVATE tidewell_base tidewell_warnings)
