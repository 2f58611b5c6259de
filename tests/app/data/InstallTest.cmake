# Installs the build into a prefix of its own, as `cmake --install` does for a user, and looks at
# what a desktop needs there: the program (when the build makes it), the data folder with the
# default lists and the sample groups as the build wrote them, the desktop entry, the file types
# and the icon at each size.
# Called with -DBUILD=<build folder> -DPREFIX=<scratch prefix> -DSTAGED=<the build's data folder>
# -DPROGRAM=<1 when the program target exists>.

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}):\n${out}${err}")
endif()

set(share "${PREFIX}/share")
set(data "${share}/org.quillora.Quillora")
set(faults "")
macro(expect_file path)
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    string(APPEND faults "\n  missing: ${path}")
  endif()
endmacro()

if(PROGRAM)
  expect_file("${PREFIX}/bin/quillora")
endif()

# The data folder: the default lists, and each sample group byte for byte as the build wrote it.
expect_file("${data}/Modèles/Modes/Modes chèque.txt")
foreach(file IN ITEMS
    "Famille Martin/Famille Martin.soc" "Famille Martin/Famille Martin.soc.rsrc"
    "Famille Martin/Compte courant.cpt" "Famille Martin/Livret A.cpt" "Famille Martin/Espèces.cpt"
    "Menuiserie Durand/Menuiserie Durand.soc" "Menuiserie Durand/Compte professionnel.cpt"
    "Menuiserie Durand/Compte professionnel.cpt.rsrc")
  expect_file("${data}/Exemples/${file}")
  if(EXISTS "${data}/Exemples/${file}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${data}/Exemples/${file}" "${STAGED}/Exemples/${file}"
                    RESULT_VARIABLE different)
    if(different)
      string(APPEND faults "\n  differs from the build's: ${file}")
    endif()
  endif()
endforeach()
file(GLOB_RECURSE hidden LIST_DIRECTORIES true "${data}/*")
list(FILTER hidden INCLUDE REGEX "/\\.[^/]*$")
if(hidden)
  string(APPEND faults "\n  hidden items installed: ${hidden}")
endif()

# The desktop entry opens group and account files with the program, in French.
set(entry "${share}/applications/quillora.desktop")
expect_file("${entry}")
if(EXISTS "${entry}")
  file(STRINGS "${entry}" lines)
  foreach(line IN ITEMS "[Desktop Entry]" "Type=Application" "Name=Quillora" "Exec=quillora %F" "Icon=quillora"
                        "Categories=Office;Finance;"
                        "MimeType=application/x-quillora-group;application/x-quillora-account;")
    if(NOT line IN_LIST lines)
      string(APPEND faults "\n  ${entry} lacks: ${line}")
    endif()
  endforeach()
  if(NOT lines MATCHES "Comment=Tenir ses comptes")
    string(APPEND faults "\n  ${entry} lacks its French comment")
  endif()
endif()

# The file types: groups by .soc and .grp, accounts by .cpt, each with its French comment.
set(types "${share}/mime/packages/quillora.xml")
expect_file("${types}")
if(EXISTS "${types}")
  file(READ "${types}" text)
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  foreach(fragment IN ITEMS
      "<mime-type type=\"application/x-quillora-group\"> <comment>Groupe de comptes Quillora</comment>"
      "<glob pattern=\"*.soc\"/> <glob pattern=\"*.grp\"/> </mime-type>"
      "<mime-type type=\"application/x-quillora-account\"> <comment>Compte Quillora</comment>"
      "<glob pattern=\"*.cpt\"/> </mime-type>")
    string(FIND "${text}" "${fragment}" at)
    if(at EQUAL -1)
      string(APPEND faults "\n  ${types} lacks: ${fragment}")
    endif()
  endforeach()
endif()

# Where the system has the tool, the file-type database of the prefix knows them.
find_program(update_mime update-mime-database)
if(update_mime)
  file(STRINGS "${share}/mime/globs2" globs REGEX "quillora")
  foreach(glob IN ITEMS "application/x-quillora-group:*.soc" "application/x-quillora-group:*.grp"
                        "application/x-quillora-account:*.cpt")
    string(FIND "${globs}" ":${glob}" at)
    if(at EQUAL -1)
      string(APPEND faults "\n  the file-type database lacks ${glob}")
    endif()
  endforeach()
endif()

# The icon: a PNG of each hicolor size, as wide and high as its folder says, and the drawing.
expect_file("${share}/icons/hicolor/scalable/apps/quillora.svg")
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  set(icon "${share}/icons/hicolor/${size}x${size}/apps/quillora.png")
  expect_file("${icon}")
  if(EXISTS "${icon}")
    file(READ "${icon}" header LIMIT 24 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${expected}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    math(EXPR pad "8 - ${length}")
    string(REPEAT "0" ${pad} zeros)
    set(dimension "${zeros}${digits}")
    string(TOLOWER "89504e470d0a1a0a0000000d49484452${dimension}${dimension}" signature)
    if(NOT header STREQUAL signature)
      string(APPEND faults "\n  ${icon} is no ${size} x ${size} PNG")
    endif()
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "the installed tree is not whole:${faults}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
