list(APPEND KAVRO_SCREEN_SOURCES
  icms_statement/reldemonsticms.h icms_statement/reldemonsticms.cpp
  icms_statement/documentoicms.h icms_statement/documentoicms.cpp)
