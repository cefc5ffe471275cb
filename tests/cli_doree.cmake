# Runs the converter on a copy of data/NOM.rdn under a name with spaces and accents,
# and compares its output with data/NOM.txt, or with --gpx data/NOM.gpx (FORMAT).
get_filename_component(dossier ${SORTIE} DIRECTORY)
set(route "${dossier}/${NOM} été à pied.rdn")
file(COPY_FILE ${DONNEES}/${NOM}.rdn ${route})
set(options)
if(FORMAT STREQUAL "gpx")
    set(options --gpx)
endif()
execute_process(COMMAND ${EMULATEUR} ${CLI} ${options} ${route} ${SORTIE}
                RESULT_VARIABLE code OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "code ${code} : ${sortie} ${erreurs}")
endif()
if(NOT sortie STREQUAL "Conversion terminée\n")
    message(FATAL_ERROR "message inattendu : « ${sortie} »")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SORTIE} ${DONNEES}/${NOM}.${FORMAT}
                RESULT_VARIABLE differe)
if(differe)
    message(FATAL_ERROR "${SORTIE} diffère de ${DONNEES}/${NOM}.${FORMAT}")
endif()
