# The slaughter-bulletin print: driver, graphical layouts, pre-printed sheets.
list(APPEND KAVRO_SCREEN_SOURCES
  bulletin_print/bulletinprint.h bulletin_print/statements.cpp
  bulletin_print/graphical.cpp bulletin_print/preprinted.cpp bulletin_print/concatenanfp.cpp
  bulletin_print/bulletin_print.qrc)
