# Runs the window's geometry test with the screen at DPI dots per inch, then puts
# the resolution back whatever the outcome.
set(cle "HKCU\\Control Panel\\Desktop")
execute_process(COMMAND ${WINE} reg add ${cle} /v LogPixels /t REG_DWORD /d ${DPI} /f
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE pose)
if(NOT pose EQUAL 0)
    message(FATAL_ERROR "reg add a échoué")
endif()
set(ENV{RDN2PCX5_DPI_ATTENDU} ${DPI})
execute_process(COMMAND ${WINE} ${TESTS} --gtest_filter=FenetreWin32.GeometrieTextesEtStyles
                RESULT_VARIABLE code)
execute_process(COMMAND ${WINE} reg delete ${cle} /v LogPixels /f OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "géométrie à ${DPI} ppp : code ${code}")
endif()
