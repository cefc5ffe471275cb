#!/usr/bin/env bash
# The Debian packages as a sponsor checks them, in a clean chroot of SUITE
# (bookworm by default; unstable is the changelog's target), made by mmdebstrap
# (buildd variant) with only the source package's declared build dependencies,
# plus faketime and a French locale for the variations. Every build runs as an
# ordinary user, without network (a network namespace of its own), with the test
# suite:
#   1. the whole build (dpkg-buildpackage -b);
#   2. the page alone, as a buildd builds Architecture: all (dpkg-buildpackage -A);
#   3. the whole build again under the variations of Debian's reproducible builds:
#      another build path, on disorderfs (directory order shuffled), another user
#      with HOME=/nonexistent, LC_ALL=fr_FR.UTF-8, TZ=Etc/GMT-14, umask 002, the
#      clock 400 days ahead (faketime), another parallelism;
# then compares the packages of 2 and 3 with those of 1 byte for byte, and runs
# blhc on the build logs. The packages, the logs and the table (bilan.md) are left
# in DOSSIER.
# Usage: scripts/construire_chroot.sh [DOSSIER [SUITE [MIROIR]]]   (as root)
set -euo pipefail
depot=$(cd "$(dirname "$0")/.." && pwd)
suite=${2:-bookworm}
sortie=$(mkdir -p "${1:-$depot/build/$suite}" && cd "${1:-$depot/build/$suite}" && pwd)
miroir=${3:-http://deb.debian.org/debian}
debut=$(date +%s)
rm -rf "${sortie:?}"/*
source "$depot/scripts/paquets.sh"
installer_paquets mmdebstrap dpkg-dev git xz-utils disorderfs fuse3 blhc

mkdir -p "$sortie/chroot"
dsc=$("$depot/scripts/paquet_source.sh" "$sortie/source")
version=$(dpkg-parsechangelog -l "$depot/debian/changelog" -S Version)
amont=${version%-*}
coeurs=$(nproc)
moitie=$(( coeurs > 1 ? coeurs / 2 : 1 ))

# One build, inside the chroot: FOLDER, dpkg-buildpackage's option, and what
# varies, as shell words run before it. The source package unpacked in FOLDER.
cat >"$sortie/source/construire.sh" <<EOF
#!/bin/sh
set -e
dossier=\$1 option=\$2
mkdir -p "\$dossier"
cd "\$dossier"
dpkg-source -x /construction/source/rdn2pcx5_$version.dsc rdn2pcx5-$amont >/dev/null
cd rdn2pcx5-$amont
exec dpkg-buildpackage -us -uc "\$option"
EOF
chmod +x "$sortie/source/construire.sh"

# As root in the chroot: the build, cut from the network, as USER.
sans_reseau() { # CHROOT USER ENVIRONMENT... COMMAND...
    local racine=$1 qui=$2
    shift 2
    chroot "$racine" unshare --net -- runuser -u "$qui" -- env "$@"
}

crochets=(
    --include=faketime,locales
    --customize-hook='mkdir -p "$1/construction"'
    --customize-hook="copy-in $sortie/source /construction"
    --customize-hook='chroot "$1" dpkg-query -W -f "\${Package}\n" | sort >"$1/construction/avant"'
    --customize-hook='chroot "$1" apt-get build-dep -y -q /construction/source/rdn2pcx5_'"$version"'.dsc >/dev/null'
    --customize-hook='chroot "$1" dpkg-query -W -f "\${Package}\n" | sort >"$1/construction/apres"'
    --customize-hook='echo "fr_FR.UTF-8 UTF-8" >"$1/etc/locale.gen" && chroot "$1" locale-gen >/dev/null'
    --customize-hook='chroot "$1" useradd --create-home constructeur'
    --customize-hook='chroot "$1" useradd --no-create-home --home-dir /nonexistent autre'
    --customize-hook='chroot "$1" chown constructeur /construction'
    --customize-hook='mkdir -p "$1/construction/brut" "$1/construction/desordre" && chroot "$1" chown autre /construction/brut'
)
# 1: the whole build; 2: the page alone.
crochets+=(--customize-hook="$(declare -f sans_reseau); cd \$1/construction; \
    sans_reseau \"\$1\" constructeur HOME=/home/constructeur LC_ALL=C.UTF-8 TZ=UTC \
        DEB_BUILD_OPTIONS=parallel=$coeurs sh -c 'umask 022; exec /construction/source/construire.sh /construction/un -b' \
        >journal-un 2>&1 || echo echec >echec-un")
crochets+=(--customize-hook="$(declare -f sans_reseau); cd \$1/construction; \
    sans_reseau \"\$1\" constructeur HOME=/home/constructeur LC_ALL=C.UTF-8 TZ=UTC \
        DEB_BUILD_OPTIONS=parallel=$coeurs sh -c 'umask 022; exec /construction/source/construire.sh /construction/indep -A' \
        >journal-indep 2>&1 || echo echec >echec-indep")
# 3: the variations, the build tree on disorderfs.
crochets+=(--customize-hook="$(declare -f sans_reseau); cd \$1/construction; \
    disorderfs --shuffle-dirents=yes --multi-user=yes brut desordre >/dev/null 2>&1 || echo sans >sans-disorderfs; \
    sans_reseau \"\$1\" autre HOME=/nonexistent LC_ALL=fr_FR.UTF-8 TZ=Etc/GMT-14 \
        DEB_BUILD_OPTIONS=parallel=$moitie sh -c 'umask 002; exec faketime -f +400d /construction/source/construire.sh /construction/desordre/plus/loin -b' \
        >journal-variations 2>&1 || echo echec >echec-variations; \
    mkdir -p variations; cp desordre/plus/loin/*.deb desordre/plus/loin/*.buildinfo variations/ 2>/dev/null || true; \
    fusermount3 -u desordre 2>/dev/null || fusermount -u desordre 2>/dev/null || true")
crochets+=(--customize-hook='rm -rf "$1/construction/brut" "$1/construction/desordre" "$1/construction/un/rdn2pcx5-'"$amont"'" "$1/construction/indep/rdn2pcx5-'"$amont"'"')
crochets+=(--customize-hook="sync-out /construction $sortie/chroot")
# A mirror frozen at some date may carry a Release file past its Valid-Until.
mmdebstrap --variant=buildd --components=main --aptopt='Acquire::Check-Valid-Until "false"' \
    "${crochets[@]}" "$suite" /dev/null "$miroir"

cd "$sortie/chroot"
ligne() { printf '| %s | %s |\n' "$1" "$2"; }
tests_de() { grep -E '^[0-9]+% tests passed' "$1" | sed 's/, 0 tests failed out of/ sur/' | paste -sd ';' || true; }
etat_de() { if [ -f "echec-$1" ]; then echo "ÉCHEC ($(tail -n 3 "journal-$1" | tr '\n' ' '))"; else echo "réussie : $(tests_de "journal-$1")"; fi; }
comparer() { # FOLDER PACKAGE...: the same bytes as the first build's
    local dossier=$1 resultat="" deb
    shift
    for deb in "$@"; do
        if [ ! -f "$dossier/$deb" ]; then
            resultat+="$deb absent ; "
        elif ! cmp -s "un/$deb" "$dossier/$deb"; then
            resultat+="$deb diffère ; "
        fi
    done
    echo "${resultat:-mêmes octets ($# paquets)}"
}
paquets=$(cd un && ls -- *.deb 2>/dev/null || true)
web=$(cd un && ls -- rdn2pcx5-web_*.deb 2>/dev/null || true)
# blhc as Debian's build-log checks run it, for the build's architecture; the page
# alone has no native compile (em++ is none of blhc's compilers).
verdict_blhc() {
    local avis
    avis=$(blhc --arch="$(dpkg --print-architecture)" "$1" 2>&1 || true)
    case "$avis" in
    "") echo "rien à signaler" ;;
    "No compiler commands!") echo "rien à signaler (aucune compilation native)" ;;
    *) echo "ÉCHEC : $(head -n 3 <<<"$avis" | cut -c1-200 | paste -sd ' ')" ;;
    esac
}
blhc_un=$(verdict_blhc journal-un)
blhc_indep=$(verdict_blhc journal-indep)
{
    echo "Chroot $suite ($miroir), $(( $(date +%s) - debut )) s en tout ; $(comm -13 avant apres | wc -l) paquets de construction installés (le chroot en avait $(wc -l <avant))."
    echo
    echo "| étape | résultat |"
    echo "|---|---|"
    ligne "1. construction entière (-b), sans réseau, utilisateur ordinaire" "$(etat_de un)"
    ligne "2. la page seule (-A)" "$(etat_de indep)"
    ligne "3. variations (chemin, disorderfs$( [ -f sans-disorderfs ] && echo ' indisponible'), autre utilisateur, HOME=/nonexistent, fr_FR.UTF-8, TZ=Etc/GMT-14, umask 002, +400 jours, parallel=$moitie)" "$(etat_de variations)"
    # shellcheck disable=SC2086
    ligne "2 contre 1" "$(comparer indep $web)"
    # shellcheck disable=SC2086
    ligne "3 contre 1" "$(comparer variations $paquets)"
    ligne "blhc, construction entière" "${blhc_un:-rien à signaler}"
    ligne "blhc, la page seule" "${blhc_indep:-rien à signaler}"
} | tee "$sortie/bilan.md"
cp un/*.deb "$sortie/" 2>/dev/null || true
! grep -q 'ÉCHEC\|diffère\|absent' "$sortie/bilan.md"
