# The Windows build: cross-compiled with MinGW-w64 (cmake/mingw-w64-x86_64.cmake), its tests
# run under Wine. The root CMakeLists.txt includes it.

option(TIDEWELL_TESTS "Build the tests (GoogleTest from Debian's googletest sources)" OFF)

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
# tidewell.exe's resources: that manifest, an icon and a version block of the project's version.
set(TIDEWELL_PROGRAM_RC ${CMAKE_BINARY_DIR}/rc/program.rc)
configure_file(${CMAKE_SOURCE_DIR}/resources/program.rc.in ${TIDEWELL_PROGRAM_RC} @ONLY)

if(TIDEWELL_TESTS)
  enable_testing()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
  # Tests run through the Wine runner, which makes the build's own Wine prefix on first use.
  set(TIDEWELL_WINE_RUN ${CMAKE_SOURCE_DIR}/tests/windows/wine-run)
endif()
