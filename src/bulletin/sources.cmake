list(APPEND KAVRO_SCREEN_SOURCES
  bulletin/boletimabate.h bulletin/boletimabate.cpp)
