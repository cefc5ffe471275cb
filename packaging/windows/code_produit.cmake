# The ProductCode of a version: a name-based UUID in the product's own namespace,
# so that every build of one version is the same product to Windows Installer.
# In a script (cmake -DVERSION=x.y.z -P code_produit.cmake) it is printed.
function(rdn2pcx5_code_produit version sortie)
    string(UUID code NAMESPACE 90B677F0-AACC-4CD8-89D6-53A2909042FC
           NAME "rdn2pcx5 ${version} x64" TYPE SHA1 UPPER)
    set(${sortie} ${code} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VERSION)
    rdn2pcx5_code_produit(${VERSION} code)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${code})
endif()
