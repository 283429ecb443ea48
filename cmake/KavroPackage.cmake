# Install rules and the Debian package (cpack -G DEB in the build folder; scripts/package).
set(KAVRO_PACKAGE_MAINTAINER "Kavro ERP maintainers <erp@kavro.example>"
    CACHE STRING "Maintainer field of the Debian package")

# Installing (and cpack) takes what is built: scripts/package builds the installed targets
# only, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Files nobody runs: 644; folders and programs: 755, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set_target_properties(kavro-erp PROPERTIES INSTALL_RPATH "\$ORIGIN/${KAVRO_PRIVATE_LIBDIR_FROM_BINDIR}")
install(TARGETS kavro-erp RUNTIME DESTINATION ${KAVRO_INSTALL_BINDIR})
# Shared objects are loaded, not run (Debian ships them without the execute bit).
install(TARGETS kavro_db boletimabate
  LIBRARY DESTINATION ${KAVRO_INSTALL_PRIVATE_LIBDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_out ${PROJECT_BINARY_DIR}/packaging)
set(KAVRO_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kavro-erp)

# The manual page and the changelog carry the project's version; Debian wants them
# compressed with gzip -9n (no name, no time stamp, so the package is reproducible).
function(kavro_gzip_configured source target)
  configure_file(${source} ${_out}/${target} @ONLY)
  execute_process(COMMAND gzip -9nf ${_out}/${target} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${_out}/${target} failed")
  endif()
endfunction()
kavro_gzip_configured(${_pkg}/kavro-erp.1 kavro-erp.1)
kavro_gzip_configured(${_pkg}/changelog changelog)

install(FILES ${_out}/kavro-erp.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_out}/changelog.gz ${_pkg}/copyright ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${KAVRO_PACKAGE_DOCDIR})
install(FILES ${_pkg}/kavro-erp.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/kavro-erp.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavro-erp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KAVRO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kavro ERP stand-in with the slaughter-bulletin plug-in")
set(CPACK_PACKAGE_DESCRIPTION [=[
kavro-erp is a stand-in for a meat-packing plant's ERP host: a desktop shell
and a batch command line over an embedded ERP database (SQLite that speaks the
host's Oracle SQL and runs its server routines). It loads libboletimabate.so,
the slaughter-bulletin plug-in, exactly as the host does: the plug-in shows the
Boletim Abate screen, generates a day's bulletins, edits their cattle movement,
certificates and printed rows, and prints the bulletin and the ICMS credit
statement as graphical reports or on pre-printed dot-matrix stationery, in
Portuguese, Spanish or English. Its init command creates a demo database.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${PROJECT_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/usr/${KAVRO_INSTALL_PRIVATE_LIBDIR})
# The forms and layouts name the host's fonts (Arial, Courier New, Times New Roman); the
# report engine measures and draws them with their metric twins, the Liberation fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Qt's own dialogs (print, file) in Spanish and English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
