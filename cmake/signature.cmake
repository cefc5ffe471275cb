# Signing of the Windows programs and installer, off unless a certificate is given.
set(RDN2PCX5_SIGNATURE_PFX "" CACHE FILEPATH
    "PKCS#12 certificate that signs the Windows programs and installer; its password is read from the environment variable RDN2PCX5_SIGNATURE_MDP at build time")
set(RDN2PCX5_SIGNATURE_HORODATAGE "" CACHE STRING "Time-stamp server for the signatures")
if(RDN2PCX5_SIGNATURE_PFX)
    find_program(OSSLSIGNCODE osslsigncode REQUIRED)
endif()
set(RDN2PCX5_SIGNER ${PROJECT_SOURCE_DIR}/packaging/windows/signer.sh)

# Signs a program right after its link, so that both packages take signed bytes.
function(rdn2pcx5_signer_programme cible)
    if(RDN2PCX5_SIGNATURE_PFX)
        add_custom_command(TARGET ${cible} POST_BUILD
            COMMAND ${RDN2PCX5_SIGNER} $<TARGET_FILE:${cible}> ${RDN2PCX5_SIGNATURE_PFX}
                    ${RDN2PCX5_SIGNATURE_HORODATAGE}
            COMMENT "Signature de ${cible}")
    endif()
endfunction()
