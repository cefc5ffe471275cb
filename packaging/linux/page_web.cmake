# The page and what lets a desktop find it: its desktop entry, which opens it in
# the user's browser, and its metainfo, in the component web. Used by the
# WebAssembly build, which makes the page, and by a native build given it.
set(RDN2PCX5_DATE_VERSION "2026-12-15" CACHE STRING "Date of this version's release")
set(RDN2PCX5_MODELES_LINUX ${CMAKE_CURRENT_LIST_DIR})
function(rdn2pcx5_installer_page_web page)
    include(GNUInstallDirs)
    set(RDN2PCX5_PAGE_INSTALLEE ${CMAKE_INSTALL_FULL_DATADIR}/rdn2pcx5/rdn2pcx5.html)
    set(dossier ${RDN2PCX5_MODELES_LINUX})
    configure_file(${dossier}/rdn2pcx5-web.desktop.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${RDN2PCX5_ID_BUREAU}.web.desktop @ONLY)
    configure_file(${dossier}/rdn2pcx5-web.metainfo.xml.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${RDN2PCX5_ID_BUREAU}.web.metainfo.xml @ONLY)
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_DATADIR}/rdn2pcx5 COMPONENT web)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${RDN2PCX5_ID_BUREAU}.web.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT web)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${RDN2PCX5_ID_BUREAU}.web.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT web)
    if(RDN2PCX5_TESTS)
        find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
        find_program(APPSTREAMCLI appstreamcli)
        if(DESKTOP_FILE_VALIDATE)
            add_test(NAME entree_bureau_web COMMAND ${DESKTOP_FILE_VALIDATE}
                     ${CMAKE_CURRENT_BINARY_DIR}/${RDN2PCX5_ID_BUREAU}.web.desktop)
        endif()
        if(APPSTREAMCLI)
            add_test(NAME metainfo_web COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                     ${CMAKE_CURRENT_BINARY_DIR}/${RDN2PCX5_ID_BUREAU}.web.metainfo.xml)
        endif()
    endif()
endfunction()
