# Run by CPack once the package's files are staged: compresses the man page with gzip -9n (no
# name or time stamp in it, so the same bytes every build).
set(page "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TIDEWELL_MAN_PAGE}")
if(NOT EXISTS "${page}")
  message(FATAL_ERROR "the staged package has no man page at ${page}")
endif()
execute_process(COMMAND gzip -9n "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip -9n ${page} failed: ${status}")
endif()
