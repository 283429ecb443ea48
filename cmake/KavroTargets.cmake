# Our own code builds with warnings as errors; third-party headers are system includes.
function(kavro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(KAVRO_SANITIZE)
    # Undefined behaviour stops the process (a failed test) instead of printing a line and going on.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# kavro_test(NAME SOURCES a.cpp b.cpp LIBS x y)
# One GoogleTest executable, its cases discovered by CTest, run offscreen with a time limit
# so that a modal dialog nobody closes fails fast instead of hanging the run.
function(kavro_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/main.cpp)
  kavro_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kavro_testsupport GTest::gtest Qt6::Widgets)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=60000;LC_ALL=C.UTF-8")
endfunction()
