list(APPEND KAVRO_SCREEN_SOURCES
  framework/filtroglobal2.h framework/filtroglobal2.cpp
  framework/pesquisaglobal.h framework/pesquisaglobal.cpp)
