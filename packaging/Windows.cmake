# The Windows build's package (cpack -G ZIP in build-windows/): one folder holding the program,
# the module, the platform DLL and MinGW's runtime DLLs side by side, where the program finds
# them, with the README and the licence.
#   tidewell-VERSION-win64/tidewell.exe, tidewell.awx, tidewell_platform.dll, lib*.dll,
#   README.md, LICENSE
install(TARGETS tidewell tidewell_awx tidewell_platform
        RUNTIME DESTINATION . LIBRARY DESTINATION .)
install(FILES ${TIDEWELL_MINGW_RUNTIME} ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
