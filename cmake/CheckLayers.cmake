# Fails when a source includes a header of a layer above its own, or a Qt header outside
# platform/. From the bottom: platform, framework (its foundation below its storage), model,
# documents, app.
#   cmake -DQLR_TOP=<source tree> -P CheckLayers.cmake
if(NOT QLR_TOP)
  message(FATAL_ERROR "QLR_TOP must name the source tree")
endif()

set(QLR_LAYER_FAULTS "")

# qlr_forbid(<folder> <include prefix regex>...)
function(qlr_forbid folder)
  file(GLOB_RECURSE sources "${QLR_TOP}/${folder}/*.h" "${QLR_TOP}/${folder}/*.cpp")
  set(faults "${QLR_LAYER_FAULTS}")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS ARGN)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*${prefix}")
          file(RELATIVE_PATH name "${QLR_TOP}" "${source}")
          string(STRIP "${line}" line)
          string(APPEND faults "\n  ${name}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(QLR_LAYER_FAULTS "${faults}" PARENT_SCOPE)
endfunction()

set(qt "<Q")
qlr_forbid(platform "[<\"]framework/" "[<\"]model/" "[<\"]documents/" "[<\"]app/")
qlr_forbid(framework/foundation "[<\"]framework/storage/")
qlr_forbid(framework "[<\"]model/" "[<\"]documents/" "[<\"]app/" ${qt})
qlr_forbid(model "[<\"]documents/" "[<\"]app/" ${qt})
qlr_forbid(documents "[<\"]app/" ${qt})
qlr_forbid(app ${qt})

if(NOT QLR_LAYER_FAULTS STREQUAL "")
  message(FATAL_ERROR "Includes from a layer above, or Qt outside platform/:${QLR_LAYER_FAULTS}")
endif()
message(STATUS "Every layer includes only the layers below it")
