# Writes DOSSIER/SHA256SUMS for FICHIERS (names separated by commas), in the
# layout sha256sum -c reads.
string(REPLACE "," ";" fichiers "${FICHIERS}")
set(lignes "")
foreach(fichier IN LISTS fichiers)
    file(SHA256 ${DOSSIER}/${fichier} somme)
    string(APPEND lignes "${somme}  ${fichier}\n")
endforeach()
file(WRITE ${DOSSIER}/SHA256SUMS "${lignes}")
