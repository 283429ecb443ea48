# Report preview window, grid listing, accounting-inconsistency report and their resources.
list(APPEND KAVRO_SCREEN_SOURCES
  framework/reportoutput.h framework/reportoutput.cpp
  framework/preview.h framework/preview.cpp
  framework/listing.h framework/listing.cpp
  framework/inconsistencyreport.h framework/inconsistencyreport.cpp
  framework/reports.qrc)
