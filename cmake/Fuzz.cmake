# The fuzz build (-DQLR_FUZZ=ON, with clang): the project's own libraries once more, instrumented
# for libFuzzer and checked by the address and undefined-behaviour sanitizers, and the fuzz
# targets over them (tests/fuzz). The target "fuzz" builds them and only what they link.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang's libFuzzer: -DCMAKE_CXX_COMPILER=clang++")
endif()

set(QLR_BUILD_TESTS OFF)
set(QLR_BUILD_BENCHMARKS OFF)

# Optimised enough for many runs a second; line tables are all a fault report needs.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Fuzz)
endif()
set(CMAKE_CXX_FLAGS_FUZZ "-O1 -gline-tables-only")
add_compile_options(-fsanitize=fuzzer-no-link)
include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)
