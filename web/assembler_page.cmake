# One file: the page with its script, its worker's and its zip's worker's, each
# bundled from its modules, and the module (WebAssembly inside) that the worker runs
# before its own.
cmake_policy(SET CMP0053 NEW)
file(READ ${GABARIT} page)
file(READ ${SCRIPT} script)
file(READ ${TRAVAILLEUR} travailleur)
file(READ ${COMPRESSEUR} compresseur)
file(READ ${MODULE} module)
# The bundler names each module's file before its code, by its path from the build's
# folder: a build elsewhere would give other bytes.
foreach(partie script travailleur compresseur)
    string(REGEX REPLACE "\n  // [^ \n]+\\.(js|cjs|json)\n" "\n" ${partie} "${${partie}}")
endforeach()
string(REPLACE "</script" "<\\/script" travailleur "${travailleur}")
string(REPLACE "</script" "<\\/script" compresseur "${compresseur}")
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "%%MODULE%%" "${module}" page "${page}")
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "%%TRAVAILLEUR%%" "${travailleur}" page "${page}")
string(REPLACE "%%COMPRESSEUR%%" "${compresseur}" page "${page}")
string(REPLACE "%%SCRIPT%%" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
