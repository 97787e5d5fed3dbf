# Run by CPack once the package's files are staged and stripped: removes the .comment section
# (the compilers' names and versions) from every ELF file, as Debian's dh_strip does; CMake's
# strip keeps it.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_SYMLINK "${path}")
    continue()
  endif()
  file(READ "${path}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND "${CPACK_TIDEWELL_OBJCOPY}" --remove-section=.comment "${path}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_TIDEWELL_OBJCOPY} --remove-section=.comment ${path} failed: ${status}")
  endif()
endforeach()
