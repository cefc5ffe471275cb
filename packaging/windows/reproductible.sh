#!/usr/bin/env bash
# Two builds of one commit give the same programs, the second without Wine, and
# the installer and the archive both hold those very bytes; the installer and the
# archive made again are the same; SHA256SUMS checks both packages.
# Usage: reproductible.sh SOURCE BUILD VERSION
set -euo pipefail
source=$1 build=$2 version=$3
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*"; exit 1; }

cmake --build "$build" --target paquets >/dev/null
(cd "$build" && sha256sum -c SHA256SUMS) || echec "SHA256SUMS"
# With a SOURCE_DATE_EPOCH, the archive made again is the same, byte for byte.
export SOURCE_DATE_EPOCH=1700000000
zip="$build/rdn2pcx5-$version-win64.zip"
cmake --build "$build" --target paquets >/dev/null
cp "$zip" "$travail/premiere.zip"
touch "$build/packaging/windows/LISEZMOI.txt"
cmake --build "$build" --target paquets >/dev/null
cmp "$zip" "$travail/premiere.zip" || echec "l'archive change d'une fois à l'autre"
# The installer too, though its files are copied again, at another time.
msi="$build/rdn2pcx5-$version-x64.msi"
touch "$build/packaging/windows/msi/rdn2pcx5.wxs"
cmake --build "$build" --target paquets >/dev/null
cp "$msi" "$travail/premier.msi"
sleep 1
touch "$build/packaging/windows/msi/rdn2pcx5.wxs"
cmake --build "$build" --target paquets >/dev/null
cmp "$msi" "$travail/premier.msi" || echec "l'installeur change d'une fois à l'autre"
TZ=UTC msiinfo suminfo "$msi" | grep -x 'Created: Tue Nov 14 22:13:20 2023' >/dev/null ||
    echec "date de l'installeur : $(msiinfo suminfo "$msi" | grep Created)"
unset SOURCE_DATE_EPOCH

# The second build has no Wine: running anything through it would fail.
cmake -S "$source" -B "$travail/autre" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DRDN2PCX5_TESTS=OFF -DRDN2PCX5_BENCH=OFF -DWINE=/bin/false \
    >/dev/null
cmake --build "$travail/autre" -j "$(nproc)" --target rdn2pcx5 rdn2pcx5-cli >/dev/null
msiextract -C "$travail/msi" "$build/rdn2pcx5-$version-x64.msi" >/dev/null
(cd "$travail" && cmake -E tar xf "$build/rdn2pcx5-$version-win64.zip")
for programme in window/win32/rdn2pcx5.exe cli/rdn2pcx5-cli.exe; do
    nom=$(basename "$programme")
    cmp "$build/$programme" "$travail/autre/$programme" || echec "$nom diffère d'une construction à l'autre"
    cmp "$build/$programme" "$(find "$travail/msi" -name "$nom")" || echec "$nom diffère dans l'installeur"
    cmp "$build/$programme" "$travail/rdn2pcx5-$version-win64/$nom" || echec "$nom diffère dans l'archive"
done
echo "programmes identiques d'une construction à l'autre, dans l'installeur et dans l'archive"
