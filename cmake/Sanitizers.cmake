# The address and undefined-behaviour sanitizers over every target, each report a failure: the
# fuzz build's (with libFuzzer's instrumentation beside them) and the sanitized build's
# (-DQLR_SANITIZE=ON, scripts/sanitize.sh). Frame pointers keep the reports' stacks whole. The
# check of virtual calls' types is left out: Qt's own objects, some of them built without type
# information (the web engine's), fail it wherever a QObject pointer reaches them.
add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The records are laid out as their files have them (packed to 2 bytes) and read in place: g++'s
  # check of alignment reports every reference to one of their wider fields. The fuzz build's
  # clang keeps it.
  add_compile_options(-fno-sanitize=alignment)
  # g++ follows the added checks into paths the code rules out, and warns there of bounds and of
  # unset variables that the build kept free of warnings does not see.
  add_compile_options(-Wno-array-bounds -Wno-maybe-uninitialized)
endif()
