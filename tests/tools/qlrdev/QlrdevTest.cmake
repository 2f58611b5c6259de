# Runs the developer's program as a user would: its listing, its usage errors, a missing folder,
# the dictionary it writes, which must equal the checked-in one byte for byte, and the sample
# groups it writes from the application's installed lists.
# Called with -DQLRDEV=<program> -DDICTIONARY=<reference file> -DWORK=<scratch folder>
# -DFIXTURES=<this folder>
# -DDATA_DIRS=<the build's installed-data folder>.

function(expect_run expected_code expected_text)
  execute_process(COMMAND ${QLRDEV} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "qlrdev ${ARGN}: exit ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expected_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "qlrdev ${ARGN}: no \"${expected_text}\" in\n${out}${err}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

expect_run(0 "struct-definitions FICHIER")
expect_run(2 "Commande inconnue : inconnue" inconnue)
expect_run(2 "Usage : qlrdev struct-definitions FICHIER" struct-definitions)
expect_run(2 "Usage : qlrdev struct-definitions FICHIER" struct-definitions a b)
expect_run(1 "le dossier n'existe pas" struct-definitions "${WORK}/absent/StructDefinitions.txt")
expect_run(0 "Dictionnaire des enregistrements" struct-definitions "${WORK}/StructDefinitions.txt")

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/StructDefinitions.txt" "${DICTIONARY}"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the written dictionary differs from ${DICTIONARY}")
endif()

set(ENV{XDG_DATA_HOME} "${WORK}/home")
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
set(ENV{XDG_DATA_DIRS} "${DATA_DIRS}")
expect_run(0 "sample-groups DOSSIER")
expect_run(2 "Usage : qlrdev sample-groups DOSSIER" sample-groups)
expect_run(1 "Le dossier ${WORK}/absent n'existe pas." sample-groups "${WORK}/absent")
file(MAKE_DIRECTORY "${WORK}/samples")
expect_run(0 "Groupes d'exemple écrits dans ${WORK}/samples : Famille Martin Menuiserie Durand." sample-groups
           "${WORK}/samples/")
foreach(file IN ITEMS "Famille Martin/Famille Martin.soc" "Famille Martin/Compte courant.cpt"
                      "Famille Martin/Livret A.cpt" "Famille Martin/Espèces.cpt"
                      "Menuiserie Durand/Menuiserie Durand.soc" "Menuiserie Durand/Compte professionnel.cpt")
  if(NOT EXISTS "${WORK}/samples/${file}")
    message(FATAL_ERROR "sample-groups wrote no ${file}")
  endif()
endforeach()
file(GLOB hidden LIST_DIRECTORIES true "${WORK}/samples/.*")
if(hidden)
  message(FATAL_ERROR "sample-groups left ${hidden}")
endif()

# Without the application's lists the accounts lack their payment modes: the command says so and
# the groups written before stay.
set(ENV{XDG_DATA_DIRS} "${WORK}/no-data")
expect_run(1 "absent du compte Compte courant (les listes par défaut de l'application sont-elles installées ?)"
           sample-groups "${WORK}/samples")
if(NOT EXISTS "${WORK}/samples/Famille Martin/Compte courant.cpt")
  message(FATAL_ERROR "a failed run lost the groups written before it")
endif()
file(REMOVE_RECURSE "${WORK}")

# The speed test over a sample account shows its time as the alert prints it; the date check is
# silent when the dates convert soundly.
expect_run(0 "speed-test COMPTE.cpt")
expect_run(2 "Usage : qlrdev speed-test COMPTE.cpt" speed-test)
expect_run(1 "Compte introuvable" speed-test "${WORK}/absent.cpt")
set(ENV{XDG_DATA_DIRS} "${DATA_DIRS}")
file(MAKE_DIRECTORY "${WORK}/speed")
expect_run(0 "Groupes d'exemple" sample-groups "${WORK}/speed")
expect_run(0 ", Test de vitesse" speed-test "${WORK}/speed/Famille Martin/Compte courant.cpt")
expect_run(2 "Usage : qlrdev date-check" date-check maintenant)
execute_process(COMMAND ${QLRDEV} date-check RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "qlrdev date-check: exit ${code}, said \"${out}${err}\"")
endif()

# The dialog table of a resource file built byte by byte (the converter's unit test writes the
# same one) equals its reference byte for byte; a cancelled save panel writes nothing.
expect_run(0 "dialog-resources FICHIER.rsrc SORTIE")
expect_run(2 "Usage : qlrdev dialog-resources FICHIER.rsrc SORTIE" dialog-resources)
expect_run(2 "Usage : qlrdev dialog-resources FICHIER.rsrc SORTIE" dialog-resources "${FIXTURES}/Dialogues.rsrc")
file(MAKE_DIRECTORY "${WORK}/dialogs")
file(COPY "${FIXTURES}/Dialogues.rsrc" DESTINATION "${WORK}/dialogs")
expect_run(0 "Type de DialogItem inconnu !" dialog-resources "${WORK}/dialogs/Dialogues.rsrc"
           "${WORK}/dialogs/Dialogues.rsrc.cpp")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/dialogs/Dialogues.rsrc.cpp"
                        "${FIXTURES}/Dialogues.rsrc.cpp"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the written dialog table differs from ${FIXTURES}/Dialogues.rsrc.cpp")
endif()
expect_run(1 "Conversion des dialogues impossible" dialog-resources "${WORK}/dialogs/Dialogues.rsrc"
           "${WORK}/absent/Dialogues.cpp")
file(REMOVE_RECURSE "${WORK}")

# The string lists of each source, the next source asked after a skipped one; a second run finds
# the old name taken and stops with the file error.
expect_run(0 "string-lists SOURCE.cc…")
expect_run(2 "Usage : qlrdev string-lists SOURCE.cc…" string-lists)
file(MAKE_DIRECTORY "${WORK}/strings")
file(WRITE "${WORK}/strings/a.txt" "f(\"a\");")
file(WRITE "${WORK}/strings/Menus.cc" "f(\"Ab\");")
expect_run(0 "" string-lists "${WORK}/strings/a.txt" "${WORK}/strings/Menus.cc")
file(READ "${WORK}/strings/Menus.cc" converted)
if(NOT converted STREQUAL "f(kMenusStrList, kMenus1ID));" OR NOT EXISTS "${WORK}/strings/Menus.cc (old)"
   OR NOT EXISTS "${WORK}/strings/Menus.r" OR NOT EXISTS "${WORK}/strings/Menus.r.h"
   OR EXISTS "${WORK}/strings/a.txt (old)")
  message(FATAL_ERROR "string-lists wrote \"${converted}\"")
endif()
expect_run(1 "Extraction des chaînes impossible" string-lists "${WORK}/strings/Menus.cc")
file(REMOVE_RECURSE "${WORK}")

# The currency fetchers' usage, and an address that is not https.
expect_run(0 "currency-quotes ADRESSE FICHIER")
expect_run(2 "Usage : qlrdev currency-quotes ADRESSE FICHIER" currency-quotes)
expect_run(2 "Usage : qlrdev currency-converter ADRESSE FICHIER" currency-converter "https://exemple.test/")
expect_run(1 "Adresse inutilisable" currency-converter "http://exemple.test/" "${WORK}/Devises")

# The remote script without a host given or set says so.
set(ENV{XDG_CONFIG_HOME} "${WORK}/no-config")
expect_run(0 "remote-currency-script [HÔTE]")
expect_run(2 "Usage : qlrdev remote-currency-script [HÔTE]" remote-currency-script a b)
expect_run(1 "Aucun hôte" remote-currency-script)
