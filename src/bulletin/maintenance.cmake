list(APPEND KAVRO_SCREEN_SOURCES
  bulletin/companion.h bulletin/companion.cpp
  bulletin/relboletimabate.h bulletin/relboletimabate.cpp
  bulletin/observacao.h bulletin/observacao.cpp)
