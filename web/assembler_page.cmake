# One file: the page with its script and the module (WebAssembly inside) in it.
cmake_policy(SET CMP0053 NEW)
file(READ ${GABARIT} page)
file(READ ${SCRIPT} script)
file(READ ${MODULE} module)
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "%%MODULE%%" "${module}" page "${page}")
string(REPLACE "%%SCRIPT%%" "${script}" page "${page}")
file(WRITE ${PAGE} "${page}")
