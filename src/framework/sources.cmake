list(APPEND KAVRO_SCREEN_SOURCES
  framework/numedit.h framework/numedit.cpp
  framework/titlesort.h framework/titlesort.cpp
  framework/forms5.h framework/forms5.cpp
  framework/entrygrid5.h framework/entrygrid5.cpp
  framework/detailgrid5.h framework/detailgrid5.cpp)
