# The ICMS statement print: form-layout mode with its graphical report, pre-printed mode.
list(APPEND KAVRO_SCREEN_SOURCES
  icms_statement/currentrow.h
  icms_statement/statementprint.h icms_statement/statementprint.cpp
  icms_statement/statementsql.cpp
  icms_statement/preprinted.cpp
  icms_statement/statement_print.qrc)
