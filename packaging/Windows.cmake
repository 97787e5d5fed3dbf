# The Windows build's packages, made in build-windows/: one folder holding the program, the
# module, the platform DLL and MinGW's runtime DLLs side by side, where the program finds them,
# with the README and the licence (with Windows line ends) and the JSON Schema of --json.
#   cpack -G ZIP     tidewell-VERSION-win64.zip, that folder
#   cpack -G NSIS    tidewell-VERSION-win64.exe, an installer of it (NSIS.template.in)
#   tidewell.exe, tidewell.awx, tidewell_platform.dll, lib*.dll, README.md, LICENSE,
#   tidewell.schema.json
# What is shipped is stripped when it is installed (CPACK_STRIP_FILES); the build's own copies,
# which the tests run, keep their debugging sections.
install(TARGETS tidewell tidewell_awx tidewell_platform
        RUNTIME DESTINATION . LIBRARY DESTINATION .)
install(FILES ${TIDEWELL_MINGW_RUNTIME} ${CMAKE_SOURCE_DIR}/docs/tidewell.schema.json DESTINATION .)
# MinGW's runtime DLLs are installed as files, which CMake does not strip itself.
set(runtime_names)
foreach(dll IN LISTS TIDEWELL_MINGW_RUNTIME)
  get_filename_component(name ${dll} NAME)
  list(APPEND runtime_names ${name})
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(name ${runtime_names})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${name}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

set(windows_texts)
foreach(text README.md LICENSE)
  set(copy ${CMAKE_BINARY_DIR}/packaging/crlf/${text})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/${text} -DOUT=${copy} -P ${CMAKE_CURRENT_LIST_DIR}/CrLf.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/${text} ${CMAKE_CURRENT_LIST_DIR}/CrLf.cmake
    COMMENT "Writing ${text} with Windows line ends" VERBATIM)
  list(APPEND windows_texts ${copy})
endforeach()
add_custom_target(tidewell_windows_texts ALL DEPENDS ${windows_texts})
install(FILES ${windows_texts} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_VENDOR "Tidewell developers")
# The installer: our own template (packaging/nsis/NSIS.template.in) for a 64-bit stub, since
# CPack's own makes a 32-bit one.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
set(CPACK_NSIS_DISPLAY_NAME Tidewell)
set(CPACK_NSIS_PACKAGE_NAME Tidewell)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tidewell)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tidewell)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
include(CPack)
