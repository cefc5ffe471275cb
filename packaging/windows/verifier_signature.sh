#!/usr/bin/env bash
# Signing with a throwaway self-signed certificate made here: a build told of it
# signs both programs and then the installer, and each signature verifies; the
# password is in neither the cache nor the build files.
# Usage: verifier_signature.sh SOURCE VERSION
set -euo pipefail
source=$1 version=$2
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*"; exit 1; }

export RDN2PCX5_SIGNATURE_MDP="mot de passe à jeter $$"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Ostrelle (essai)" \
    -keyout "$travail/cle.pem" -out "$travail/certificat.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$travail/cle.pem" -in "$travail/certificat.pem" \
    -passout env:RDN2PCX5_SIGNATURE_MDP -out "$travail/certificat.pfx"

build="$travail/build"
cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF -DRDN2PCX5_BENCH=OFF -DWINE=/bin/false \
    -DRDN2PCX5_SIGNATURE_PFX="$travail/certificat.pfx" >/dev/null
cmake --build "$build" -j "$(nproc)" --target msi >/dev/null
for fichier in window/win32/rdn2pcx5.exe cli/rdn2pcx5-cli.exe "rdn2pcx5-$version-x64.msi"; do
    osslsigncode verify -CAfile "$travail/certificat.pem" -in "$build/$fichier" >"$travail/verif" 2>&1 ||
        { cat "$travail/verif"; echec "signature de $fichier"; }
    grep -q "Signature verification: ok" "$travail/verif" || echec "signature de $fichier"
done
! grep -rqF "$RDN2PCX5_SIGNATURE_MDP" "$build" --include=CMakeCache.txt --include='*.make' \
    --include='*.cmake' || echec "le mot de passe est écrit dans la construction"
echo "signés et vérifiés : rdn2pcx5.exe, rdn2pcx5-cli.exe, rdn2pcx5-$version-x64.msi"
