# Where the installed files go. The libraries go to LIBDIR/tidewell, with LIBDIR as GNUInstallDirs
# gives it for the prefix /usr (lib/<multiarch> on Debian) whatever prefix the build is configured
# for: the program's run path and its module folder are fixed when it is built, and the Debian
# package installs it under /usr, where ldconfig must not see the private libraries (CPack adds
# ldconfig scripts for shared objects in /usr/lib/NAME/ but not in the multiarch folder).
# -DCMAKE_INSTALL_LIBDIR=... still chooses another. A build folder configured before kept
# GNUInstallDirs' own default for its prefix, lib, which is taken for no choice.
if(NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version)
  get_property(libdir_help CACHE CMAKE_INSTALL_LIBDIR PROPERTY HELPSTRING)
  if(NOT DEFINED CMAKE_INSTALL_LIBDIR OR (CMAKE_INSTALL_LIBDIR STREQUAL "lib"
                                          AND libdir_help STREQUAL "Object code libraries (lib)"))
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}
        CACHE PATH "Object code libraries (LIBDIR), as GNUInstallDirs gives it for the prefix /usr" FORCE)
  endif()
endif()
include(GNUInstallDirs)
set(TIDEWELL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(TIDEWELL_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/tidewell)
set(TIDEWELL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tidewell)
