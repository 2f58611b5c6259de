# Runs the developer's program as a user would: its listing, its usage errors, a missing folder,
# and the dictionary it writes, which must equal the checked-in one byte for byte.
# Called with -DQLRDEV=<program> -DDICTIONARY=<reference file> -DWORK=<scratch folder>.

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
file(REMOVE_RECURSE "${WORK}")
