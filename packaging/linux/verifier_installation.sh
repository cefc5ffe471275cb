#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: the programs and the files they need,
# plain manual pages in English and French, nothing of a distribution's (no
# copyright, changelog, lintian overrides or compressed pages); and each component
# alone holds its own.
# Usage: verifier_installation.sh BUILD ID [PAGE]
set -euo pipefail
build=$1 id=$2 page=${3:-}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*"; exit 1; }

installer() { # DESTINATION [--component C]: the installed files, one per line
    local destination=$1
    shift
    DESTDIR="$destination" cmake --install "$build" --prefix /usr/local "$@" >/dev/null
    (cd "$destination" && find . -type f -o -type l | sort)
}
fenetre=$(printf '%s\n' ./usr/local/bin/rdn2pcx5 "./usr/local/share/applications/$id.desktop" \
    "./usr/local/share/metainfo/$id.metainfo.xml" ./usr/local/share/man/man1/rdn2pcx5.1 \
    ./usr/local/share/man/fr/man1/rdn2pcx5.1 \
    ./usr/local/share/icons/hicolor/{16x16,32x32,48x48,128x128,256x256}/apps/"$id.png")
cli=$(printf '%s\n' ./usr/local/bin/rdn2pcx5-cli ./usr/local/share/man/man1/rdn2pcx5-cli.1 \
    ./usr/local/share/man/fr/man1/rdn2pcx5-cli.1 "./usr/local/share/metainfo/$id.cli.metainfo.xml" \
    ./usr/local/share/bash-completion/completions/rdn2pcx5-cli)
web=
[ -z "$page" ] || web=$(printf '%s\n' ./usr/local/share/rdn2pcx5/rdn2pcx5.html \
    "./usr/local/share/applications/$id.web.desktop" "./usr/local/share/metainfo/$id.web.metainfo.xml")

tout=$(printf '%s\n' "$fenetre" "$cli" $web | sort)
diff <(echo "$tout") <(installer "$travail/tout") || echec "cmake --install"
diff <(sort <<<"$fenetre") <(installer "$travail/fenetre" --component fenetre) ||
    echec "composant fenetre"
diff <(sort <<<"$cli") <(installer "$travail/cli" --component cli) || echec "composant cli"
if [ -n "$web" ]; then
    diff <(sort <<<"$web") <(installer "$travail/web" --component web) || echec "composant web"
    # The desktop entry opens the page where it is installed.
    grep -qx "Exec=xdg-open /usr/local/share/rdn2pcx5/rdn2pcx5.html" \
        "$travail/web/usr/local/share/applications/$id.web.desktop" || echec "entrée de la page"
fi
# The pages as written, not compressed.
cmp "$travail/tout/usr/local/share/man/fr/man1/rdn2pcx5-cli.1" \
    "$(dirname "$0")/man/fr/rdn2pcx5-cli.1" || echec "page de manuel transformée"
echo "installation : $(wc -l <<<"$tout") fichiers, rien d'une distribution"
