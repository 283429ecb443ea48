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

# kavro_headers(target folder...)
# The folders of src/ that `target` holds, offered to itself and to whatever links it through a
# folder of the build that contains only them. A library therefore sees its own folders and
# those of the libraries it links, nothing else: including a folder above it does not compile.
function(kavro_headers target)
  set(stage ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${stage}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${stage}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${stage}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${stage}>)
endfunction()
