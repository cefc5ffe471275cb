# One file: the page with its script, its worker's and the module (WebAssembly
# inside) in it.
cmake_policy(SET CMP0053 NEW)
file(READ ${GABARIT} page)
file(READ ${SCRIPT} script)
file(READ ${MODULE} module)
file(READ ${TRAVAILLEUR} travailleur)
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "</script" "<\\/script" travailleur "${travailleur}")
string(REPLACE "%%MODULE%%" "${module}" page "${page}")
string(REPLACE "%%TRAVAILLEUR%%" "${travailleur}" page "${page}")
string(REPLACE "%%SCRIPT%%" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
