list(APPEND KAVRO_SCREEN_SOURCES
  bulletin/radiogroup.h bulletin/radiogroup.cpp
  bulletin/cfboletimabate.h bulletin/cfboletimabate.cpp
  bulletin/boletimabate.h bulletin/boletimabate.cpp
  bulletin/boletimabatedetalhe.h bulletin/boletimabatedetalhe.cpp
  bulletin/certificado.h bulletin/certificado.cpp)
