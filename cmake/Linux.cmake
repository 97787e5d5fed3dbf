# The Linux build: the sanitizer, fuzz, test and benchmark switches, the start-up and hardening
# flags, the install layout and the parts loaded on demand. The root CMakeLists.txt includes it.

option(TIDEWELL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TIDEWELL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
# The program builds without GoogleTest and Google Benchmark; ./run-tests turns both on.
find_package(GTest QUIET)
find_package(benchmark QUIET)
option(TIDEWELL_TESTS "Build the tests (needs GoogleTest)" ${GTest_FOUND})
option(TIDEWELL_BENCH "Build the benchmarks (needs Google Benchmark)" ${benchmark_FOUND})

if(TIDEWELL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Start-up: inline functions are not exported and a library's own functions are taken as its
# own, which leaves fewer symbols to bind; the linker drops libraries nothing uses.
add_compile_options(-fvisibility-inlines-hidden -fno-semantic-interposition)
add_link_options(-Wl,-O1 -Wl,--as-needed)
include(${CMAKE_SOURCE_DIR}/packaging/Hardening.cmake)

# Installed, the program lives in bin/ and the libraries together in LIBDIR/tidewell/, which the
# program finds from its own folder (host/base/ModuleLocation). Every target is built with the
# run path it is installed with, which serves both trees: a build-tree path that install rewrites
# is padded with empty entries, and the loader reads each as the current folder, so a library
# left there would be loaded.
include(${CMAKE_SOURCE_DIR}/packaging/InstallLayout.cmake)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# The parts loaded on demand (shared objects beside the module): each adds its target here, with
# the file name it is built as, to be built with the program and installed with the module. A
# part holds its own code and the libraries only it needs; the host's code it uses stays in the
# program, which exports it (host/app), so the loader binds the part to the program's one copy.
# The part hides everything but its entry.
set(TIDEWELL_PARTS "" CACHE INTERNAL "")
function(tidewell_part target file_name)
  set(TIDEWELL_PARTS ${TIDEWELL_PARTS} ${target} CACHE INTERNAL "")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${file_name} PREFIX "" SUFFIX ""
                                             CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE tidewell_platform tidewell_warnings)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  # Its entry is the one symbol it shows (host/base/PartEntry.h).
  target_compile_definitions(${target} PRIVATE "TIDEWELL_PART_EXPORT=__attribute__((visibility(\"default\")))")
endfunction()

if(TIDEWELL_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
