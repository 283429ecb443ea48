# Fails when a catalog has an unfinished text: for each translations/<name>_<lang>.ts, lupdate
# reads the catalog's source folders into a copy (so texts marked in the code since count too)
# and lrelease reports how many texts are unfinished or untranslated.
set(catalogs
  "kavro_ui|src/platform/ui,src/platform/report"
  "boletimabate|src/frame,src/framework,src/bulletin,src/bulletin_print,src/icms_statement"
  "kavroerp|src/host"
  "kavro_erpdb|src/erpdb")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failed "")
foreach(entry ${catalogs})
  string(REPLACE "|" ";" parts "${entry}")
  string(REPLACE "," ";" parts "${parts}")
  list(GET parts 0 name)
  list(SUBLIST parts 1 -1 folders)
  foreach(lang es en)
    set(ts ${SOURCE_DIR}/translations/${name}_${lang}.ts)
    if(NOT EXISTS ${ts})
      list(APPEND failed "${name}_${lang}.ts is missing")
      continue()
    endif()
    set(copy ${WORK_DIR}/${name}_${lang}.ts)
    file(COPY_FILE ${ts} ${copy})
    execute_process(COMMAND ${LUPDATE} -silent -I src -locations none -no-obsolete
                            -tr-function-alias QT_TR_NOOP+=UI_TEXT ${folders} -ts ${copy}
                    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
      list(APPEND failed "lupdate ${name}_${lang}: ${out}")
      continue()
    endif()
    execute_process(COMMAND ${LRELEASE} ${copy} -qm ${WORK_DIR}/${name}_${lang}.qm
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    message(STATUS "${name}_${lang}: ${out}")
    if(NOT rc EQUAL 0 OR NOT out MATCHES "\\(([0-9]+) finished and 0 unfinished\\)" OR out MATCHES "untranslated")
      list(APPEND failed "${name}_${lang}.ts has texts to translate: ${out}")
    endif()
  endforeach()
endforeach()
if(failed)
  string(REPLACE ";" "\n" failed "${failed}")
  message(FATAL_ERROR "${failed}\nRun scripts/update-translations and translate the new texts.")
endif()
