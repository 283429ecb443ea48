# The preview of text documents for pre-printed stationery.
list(APPEND KAVRO_SCREEN_SOURCES framework/textpreview.h framework/textpreview.cpp)
