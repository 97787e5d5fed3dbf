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
  PORTABLE Failure.cpp Messages.cpp NearestWord.cpp ShownPath.cpp Utf8Sequence.cpp)
tidewell_host_library(tidewell_template template
  PORTABLE DictionaryText.cpp EscapedValue.cpp ExpandTemplate.cpp FileList.cpp JavaLineScanner.cpp
           JavaStringText.cpp KeyNames.cpp TemplateLexer.cpp TemplateSyntax.cpp
  LINKS tidewell_base)
tidewell_host_library(tidewell_frame frame
  PORTABLE MessageBoxButtons.cpp WizardFrame.cpp
  LINKS tidewell_base tidewell_platform)
tidewell_host_library(tidewell_answers answers
  PORTABLE AnswerCatalogue.cpp AnswerHelp.cpp AnswerRecorder.cpp AnswerRunner.cpp Answers.cpp InputText.cpp
           RecordedAnswers.cpp Script.cpp ScriptRunner.cpp StepControls.cpp StepMessagePrinter.cpp
  LINKS tidewell_frame tidewell_template tidewell_platform)
tidewell_host_library(tidewell_writing writing
  PORTABLE LineEnds.cpp MergePlan.cpp Merger.cpp ProjectGenerator.cpp ProjectRecord.cpp UpdateUndo.cpp
  LINKS tidewell_base tidewell_frame tidewell_template tidewell_platform)

# The wizard frame's real window: every source of host/window/, a folder only this build has.
file(GLOB window_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/window/*.cpp)
add_library(tidewell_window STATIC ${window_sources})
target_include_directories(tidewell_window BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/platform/windows/include)
target_include_directories(tidewell_window PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tidewell_window PUBLIC tidewell_frame tidewell_platform PRIVATE tidewell_warnings)
