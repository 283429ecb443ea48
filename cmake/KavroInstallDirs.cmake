# Where the Debian package puts things, relative to the install prefix (/usr in the package).
# The executable goes to bin/, the shared database layer and the plug-in to a private
# library folder that the executable finds relative to itself (RUNPATH and plug-in path).
include(GNUInstallDirs)

set(KAVRO_INSTALL_BINDIR bin)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(KAVRO_INSTALL_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/kavro-erp)
else()
  set(KAVRO_INSTALL_PRIVATE_LIBDIR lib/kavro-erp)
endif()
file(RELATIVE_PATH KAVRO_PRIVATE_LIBDIR_FROM_BINDIR
  /prefix/${KAVRO_INSTALL_BINDIR} /prefix/${KAVRO_INSTALL_PRIVATE_LIBDIR})
