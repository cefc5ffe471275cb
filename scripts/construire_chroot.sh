#!/usr/bin/env bash
# Builds the Debian packages as a Debian build daemon would: in a clean chroot of
# SUITE, bookworm by default (mmdebstrap, buildd variant), holding only the source
# package's declared build dependencies, as an ordinary user, with the test suite
# (dh_auto_test), twice in two folders; then compares the two builds' packages
# byte for byte. The packages, both build logs and a summary are left in DOSSIER.
# Usage: scripts/construire_chroot.sh [DOSSIER [SUITE [MIROIR]]]   (as root)
set -euo pipefail
depot=$(cd "$(dirname "$0")/.." && pwd)
suite=${2:-bookworm}
sortie=$(mkdir -p "${1:-$depot/build/$suite}" && cd "${1:-$depot/build/$suite}" && pwd)
miroir=${3:-http://deb.debian.org/debian}
debut=$(date +%s)
rm -rf "$sortie"/*
source "$depot/scripts/paquets.sh"
installer_paquets mmdebstrap dpkg-dev git xz-utils

mkdir -p "$sortie/chroot"
dsc=$("$depot/scripts/paquet_source.sh" "$sortie/source")
version=$(dpkg-parsechangelog -l "$depot/debian/changelog" -S Version)
amont=${version%-*}
# Each build: its own folder, the source package unpacked there, the whole build
# with its tests.
construire='set -e
dossier=$1
mkdir -p "$dossier"
cd "$dossier"
dpkg-source -x /construction/source/rdn2pcx5_'"$version"'.dsc rdn2pcx5-'"$amont"' >/dev/null
cd rdn2pcx5-'"$amont"'
DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b'
mmdebstrap --variant=buildd --components=main \
    --customize-hook='mkdir -p "$1/construction"' \
    --customize-hook="copy-in $sortie/source /construction" \
    --customize-hook='chroot "$1" dpkg-query -W -f "\${Package}\n" | sort >"$1/construction/avant"' \
    --customize-hook='chroot "$1" apt-get build-dep -y -q /construction/source/rdn2pcx5_'"$version"'.dsc >/dev/null' \
    --customize-hook='chroot "$1" dpkg-query -W -f "\${Package}\n" | sort >"$1/construction/apres"' \
    --customize-hook='chroot "$1" useradd --create-home constructeur' \
    --customize-hook='chroot "$1" chown constructeur /construction' \
    --customize-hook="chroot \"\$1\" runuser -u constructeur -- sh -c '$construire' sh /construction/un >\"\$1/construction/journal-un\" 2>&1" \
    --customize-hook="chroot \"\$1\" runuser -u constructeur -- sh -c '$construire' sh /construction/deux/plus/loin >\"\$1/construction/journal-deux\" 2>&1" \
    --customize-hook="sync-out /construction $sortie/chroot" \
    "$suite" /dev/null "$miroir"

cd "$sortie/chroot"
paquets=$(cd un && ls -- *.deb)
identiques=0 differents=0
for deb in $paquets; do
    if cmp -s "un/$deb" "deux/plus/loin/$deb"; then
        identiques=$((identiques + 1))
    else
        differents=$((differents + 1))
        echo "diffère : $deb"
    fi
done
installes=$(comm -13 avant apres | wc -l)
{
    echo "chroot $suite ($miroir), construit deux fois en $(( $(date +%s) - debut )) s"
    echo "paquets de construction installés : $installes (le chroot en avait $(wc -l <avant))"
    for journal in journal-un journal-deux; do
        echo "$journal : $(grep -E '^[0-9]+% tests passed' "$journal" | paste -sd ';')"
    done
    echo "paquets identiques d'une construction à l'autre : $identiques sur $((identiques + differents))"
} | tee "$sortie/bilan"
cp un/*.deb "$sortie/"
[ "$differents" = 0 ]
