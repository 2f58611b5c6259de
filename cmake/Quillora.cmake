# Shared helpers: one library per area, one test program per area.

# The g++ build is the one kept free of warnings; the fuzz build's clang stays quiet.
if(NOT QLR_FUZZ)
  set(QLR_WARNINGS -Wall -Wextra)
endif()
# GCC before 13 loses the standard library's own "#pragma GCC diagnostic" in a precompiled
# header, and then warns of the false positives the library silences in its string code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(QLR_PRECOMPILED_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# In a batch every source is an included file, and g++ then takes a private state (Impl) holding a
# type of its source's unnamed namespace for a header's fault: the warning says nothing there.
if(QLR_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QLR_WARNINGS -Wno-subobject-linkage)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Ccache.cmake)

# The build the tests run on (RelWithDebInfo) keeps line tables only (-g1): enough for
# backtraces and for the sanitizers' and profilers' reports, at a third less compile time than
# full debug information. Build Debug for a debugger's whole view.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
# Test code is compiled at -O0, a quarter less time than -O1 and half that of -O2; the code under
# test keeps -O2.
set(QLR_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo>:-O0>)
# g++ collects its garbage once its heap outgrows 128 MB; a test batch at -O0 builds 1 to 2 GB
# that it mostly keeps, and its collections took a tenth of its time. With a heap of up to 4 GB
# before the first collection, a batch takes 7 to 12% less time for about 0.3 GB more memory. The
# libraries' batches at -O2 gain nothing from it: they keep g++'s own setting.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QLR_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo>:--param=ggc-min-heapsize=4194304>
       $<$<CONFIG:RelWithDebInfo>:--param=ggc-min-expand=400>)
endif()

# lld links several times faster than the default linker; used when it is installed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QLR_HAVE_LLD)
if(QLR_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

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

# GoogleTest and the standard headers nearly every test includes, precompiled once in
# qlr_test_main and reused by every test program. Kept lean, and without Qt: every file that uses
# a precompiled header loads all of it, and one of Qt's widgets and QTest loads hardly faster than
# those headers parse, even in the view tests that all include them.
set(QLR_TEST_PRECOMPILED <gtest/gtest.h> <algorithm> <cstdint> <cstring> <memory> <string> <vector>)

# A test batch at -O0 spends most of its time reading the headers its sources share (the area's
# fixtures, Qt's widgets and test library): test sources go in larger batches than the libraries'.
# 32 rather than 16 takes 12 batches out of a clean build, each about 20 s of compile time.
set(QLR_TEST_BATCH_SIZE 32)

# Each test program is one ctest test named after it: starting a program (Qt and its libraries)
# costs more than most of its cases. QLR_TEST_EACH_CASE=ON registers every case apart instead, for
# `ctest -R <case>`; otherwise one case runs as `<program> --gtest_filter=<Suite>.<case>`.
option(QLR_TEST_EACH_CASE "Register each test case as a ctest test of its own" OFF)
# A whole program's time limit, with room for a slow machine running two at once.
set(QLR_TEST_TIMEOUT 900)

# qlr_test(<target> SOURCES ... DEPENDS ... [SHARDS <n>])
# The main comes from qlr_test_main (tests/testing): no test answers a question it did not script.
# A long program is given SHARDS: n ctest tests <target>_1of<n> ..., each running its share of the
# cases (GoogleTest's sharding), so that on a machine of few cores it does not run alone at the end.
function(qlr_test target)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${QLR_WARNINGS} ${QLR_PRECOMPILED_WARNINGS} ${QLR_TEST_OPTIMIZATION})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} qlr_test_main)
  target_precompile_headers(${target} REUSE_FROM qlr_test_main)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${QLR_TEST_BATCH_SIZE})
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(QLR_TEST_EACH_CASE)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${environment}")
  elseif(ARG_SHARDS)
    foreach(shard RANGE 1 ${ARG_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${target}_${shard}of${ARG_SHARDS} COMMAND ${target})
      set_tests_properties(${target}_${shard}of${ARG_SHARDS} PROPERTIES
                           ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
                           TIMEOUT ${QLR_TEST_TIMEOUT})
    endforeach()
  else()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${QLR_TEST_TIMEOUT})
  endif()
endfunction()
