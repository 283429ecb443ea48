list(APPEND KAVRO_SCREEN_SOURCES
  frame/services.h frame/services.cpp)
