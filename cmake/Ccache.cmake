# Compiles through ccache when it is installed, with its cache where the user keeps it (by
# default ~/.cache/ccache). A launcher given as plain "ccache" is taken the same way.
#
# Precompiled headers are only cached when ccache may overlook the macros and the timestamps of
# the precompiled header: that sloppiness is added, for these builds only, to the user's own.

option(QLR_CCACHE "Compile through ccache when it is installed" ON)

if(QLR_CCACHE AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "^([^;]*/)?ccache$"))
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(QLR_CCACHE_PROGRAM "${CMAKE_CXX_COMPILER_LAUNCHER}")
  else()
    find_program(QLR_CCACHE_PROGRAM ccache)
  endif()
  if(QLR_CCACHE_PROGRAM)
    execute_process(COMMAND ${QLR_CCACHE_PROGRAM} --get-config sloppiness
                    OUTPUT_VARIABLE qlr_sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE " " "" qlr_sloppiness "${qlr_sloppiness}")
    if(qlr_sloppiness)
      string(APPEND qlr_sloppiness ",")
    endif()
    string(APPEND qlr_sloppiness "pch_defines,time_macros,include_file_mtime,include_file_ctime")
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${qlr_sloppiness} ${QLR_CCACHE_PROGRAM})
  endif()
endif()
