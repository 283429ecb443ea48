list(APPEND KAVRO_SCREEN_SOURCES
  framework/numedit.h framework/numedit.cpp)
