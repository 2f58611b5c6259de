# Shared helpers: one library per area, one test program per area.

set(QLR_WARNINGS -Wall -Wextra)

# qlr_library(<target> SOURCES ... DEPENDS ...)
function(qlr_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${QLR_WARNINGS})
  if(ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  endif()
  if(ARG_PRIVATE_DEPENDS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
endfunction()

# qlr_test(<target> SOURCES ... DEPENDS ...)
# The main comes from qlr_test_main (tests/testing): no test answers a question it did not script.
function(qlr_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${QLR_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} qlr_test_main)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
