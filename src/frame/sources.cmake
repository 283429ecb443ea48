list(APPEND KAVRO_SCREEN_SOURCES
  frame/datamodule.h frame/datamodule.cpp
  frame/erro.h frame/erro.cpp
  frame/inconsistencia.h frame/inconsistencia.cpp
  frame/library.h frame/library.cpp)
