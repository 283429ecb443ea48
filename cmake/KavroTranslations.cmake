# Message catalogs. translations/<name>_<lang>.ts are the sources (kept with the code); lrelease
# makes the .qm files, embedded as resources under :/i18n. Debian ships lupdate and lrelease in
# qt6-l10n-tools but their CMake package (Qt6LinguistTools) only with qt6-tools-dev, so the
# tools are called directly.
find_program(KAVRO_LRELEASE NAMES lrelease lrelease-qt6
             HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/bin REQUIRED)
find_program(KAVRO_LUPDATE NAMES lupdate lupdate-qt6
             HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/bin REQUIRED)
set(KAVRO_LANGUAGES es en)
set(KAVRO_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/translations)
# lupdate reads UI_TEXT (the screens' caption marker) as QT_TR_NOOP.
set(KAVRO_LUPDATE_OPTIONS -silent -locations none -no-obsolete -tr-function-alias QT_TR_NOOP+=UI_TEXT)

# Embeds the catalogs of `name` into `target`; `sources` are the folders lupdate reads for them.
function(kavro_add_catalog target name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  set(qms)
  set(tss)
  foreach(lang ${KAVRO_LANGUAGES})
    set(ts ${KAVRO_TRANSLATIONS_DIR}/${name}_${lang}.ts)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/${name}_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/i18n
      COMMAND ${KAVRO_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qms ${qm})
    list(APPEND tss ${ts})
  endforeach()
  qt_add_resources(${target} ${name}_catalogs PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n FILES ${qms})
  # `cmake --build build --target update_<name>_ts` brings the sources up to date with the code.
  add_custom_target(update_${name}_ts
    COMMAND ${KAVRO_LUPDATE} ${KAVRO_LUPDATE_OPTIONS} ${ARG_SOURCES} -ts ${tss}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
  # "name|folder,folder": the catalogs and their folders, which the catalog test reads.
  string(REPLACE ";" "," folders "${ARG_SOURCES}")
  set_property(GLOBAL APPEND PROPERTY KAVRO_CATALOGS "${name}|${folders}")
endfunction()
