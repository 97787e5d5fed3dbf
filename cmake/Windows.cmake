# The Windows build: the platform's Windows back-end and its tests, cross-compiled with
# MinGW-w64 (cmake/mingw-w64-x86_64.cmake) and run under Wine.

option(TIDEWELL_TESTS "Build the tests (GoogleTest from Debian's googletest sources)" OFF)

add_library(tidewell_warnings INTERFACE)
target_compile_options(tidewell_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)

# Every program and DLL lands in bin/, where Windows finds a program's DLLs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# One C++ runtime for every binary: MinGW's runtime DLLs beside them, none linked in statically.
set(TIDEWELL_MINGW_RUNTIME "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "MinGW's ${dll} was not found by ${CMAKE_CXX_COMPILER}")
  endif()
  file(REAL_PATH "${dll_path}" dll_path)
  list(APPEND TIDEWELL_MINGW_RUNTIME ${dll_path})
endforeach()
add_custom_target(tidewell_mingw_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TIDEWELL_MINGW_RUNTIME} ${CMAKE_BINARY_DIR}/bin/
  COMMENT "Copying MinGW's runtime DLLs into bin/")

# Programs take the UTF-8 code page from their manifest, so the narrow calls speak UTF-8 as on
# Linux.
set(TIDEWELL_UTF8_MANIFEST_RC ${CMAKE_SOURCE_DIR}/cmake/windows/utf8-manifest.rc)

add_subdirectory(platform/windows)

# The module tidewell.awx: a DLL that exports nothing, the same sources as on Linux, with the
# resource script compiled into it by windres. windres keeps the template files' bytes, so it
# reads CR LF copies of them: it runs in rc/resources/ of the build, where the script's
# ../templates/ names the copies.
file(GLOB tidewell_templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/templates/*)
file(GLOB tidewell_resource_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(rc_folder ${CMAKE_BINARY_DIR}/rc/resources)
set(rc_object ${CMAKE_BINARY_DIR}/rc/tidewell.res.o)
file(WRITE ${rc_folder}/tidewell-windows.rc
  "// The module's resource script, with the system's names for its styles.\n"
  "#include <windows.h>\n#include \"${CMAKE_SOURCE_DIR}/resources/tidewell.rc\"\n")
add_custom_command(
  OUTPUT ${rc_object}
  COMMAND ${CMAKE_COMMAND} "-DFILES=${tidewell_templates}" -DOUT=${CMAKE_BINARY_DIR}/rc/templates
          -P ${CMAKE_SOURCE_DIR}/cmake/windows/TemplateCopies.cmake
  COMMAND ${CMAKE_RC_COMPILER} -I ${CMAKE_SOURCE_DIR}/resources -O coff tidewell-windows.rc ${rc_object}
  DEPENDS ${tidewell_templates} ${tidewell_resource_files} ${CMAKE_SOURCE_DIR}/cmake/windows/TemplateCopies.cmake
  WORKING_DIRECTORY ${rc_folder}
  COMMENT "Compiling resources/tidewell.rc with windres"
  VERBATIM)

file(GLOB awx_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/wizard/*.cpp ${CMAKE_SOURCE_DIR}/steps/*.cpp)
add_library(tidewell_awx MODULE ${awx_sources} ${rc_object}
  ${CMAKE_SOURCE_DIR}/platform/windows/module/DllEntry.cpp
  ${CMAKE_SOURCE_DIR}/platform/windows/module/TidewellResources.cpp)
set_target_properties(tidewell_awx PROPERTIES OUTPUT_NAME tidewell PREFIX "" SUFFIX ".awx")
# __FILE__ in its assertions is the path from the repository root, as on Linux.
target_compile_options(tidewell_awx PRIVATE
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
target_link_options(tidewell_awx PRIVATE -Wl,--exclude-all-symbols)
target_link_libraries(tidewell_awx PRIVATE tidewell_platform tidewell_warnings)

include(${CMAKE_SOURCE_DIR}/host/Windows.cmake)
include(${CMAKE_SOURCE_DIR}/packaging/Windows.cmake)

if(TIDEWELL_TESTS)
  enable_testing()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
  # Tests run through the Wine runner, which makes the build's own Wine prefix on first use.
  set(TIDEWELL_WINE_RUN ${CMAKE_SOURCE_DIR}/tests/windows/wine-run)
  add_subdirectory(tests/windows)
endif()
