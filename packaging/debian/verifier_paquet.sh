#!/usr/bin/env bash
# Builds the Debian package, holds it to Debian's own checks (lintian, with no
# error and no warning; hardening-check on both programs), unpacks it into a
# scratch root, checks that every installed file is there and that the unpacked
# converter works.
set -euo pipefail
build=$1 version=$2 id=$3 donnees=$4 page=${5:-}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

(cd "$build" && cpack -G DEB -B "$travail/cpack" >/dev/null)
arch=$(dpkg --print-architecture)
paquet="$travail/cpack/rdn2pcx5_${version}_${arch}.deb"
[ -f "$paquet" ] || { echo "pas de paquet $paquet"; ls "$travail/cpack"; exit 1; }

if ! avis=$(lintian --tag-display-limit 0 --fail-on error,warning "$paquet" 2>&1); then
    echo "lintian :"
    echo "$avis"
    exit 1
fi
echo "lintian : ${avis:-rien à signaler}"
# Its informational tags too: only the one explained below may remain.
infos_lintian=$(lintian -I --tag-display-limit 0 "$paquet" 2>&1 | grep '^I: ' |
    grep -v 'hardening-no-fortify-functions' || true)
[ -z "$infos_lintian" ] || { echo "lintian, informations :"; echo "$infos_lintian"; exit 1; }

infos=$(dpkg-deb -I "$paquet")
case "$infos" in
*"Depends: "*libqt6widgets6*libstdc++6*|*"Depends: "*libstdc++6*libqt6widgets6*) ;;
*) echo "dépendances absentes"; echo "$infos"; exit 1 ;;
esac
grep -q "^ Homepage: " <<<"$infos" || { echo "pas de Homepage"; echo "$infos"; exit 1; }
for lien in "Depends: .*fonts-wine" "Depends: .*qt6-translations-l10n" "Recommends: qt6-wayland"; do
    grep -q "^ $lien" <<<"$infos" || { echo "manque : $lien"; echo "$infos"; exit 1; }
done
dpkg-deb -x "$paquet" "$travail/racine"
r="$travail/racine/usr"
for f in bin/rdn2pcx5 bin/rdn2pcx5-cli \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         share/man/man1/rdn2pcx5.1.gz share/man/man1/rdn2pcx5-cli.1.gz \
         share/doc/rdn2pcx5/copyright share/doc/rdn2pcx5/changelog.gz \
         share/icons/hicolor/{16x16,32x32,48x48,128x128,256x256}/apps/"$id.png"; do
    [ -e "$r/$f" ] || { echo "manque : /usr/$f"; exit 1; }
done

if [ -n "$page" ]; then
    cmp "$r/share/rdn2pcx5/rdn2pcx5.html" "$page" || { echo "page web absente ou différente"; exit 1; }
fi

# Fortify may find no call it can protect (lintian judges that), and Debian 12's
# own start files carry no control-flow marks, so no program there has them.
# The protections the package asks for, each said "yes"; a line a newer tool adds
# (trixie's "Branch Protection") is not the package's to answer.
for programme in "$r/bin/rdn2pcx5" "$r/bin/rdn2pcx5-cli"; do
    rapport=$(hardening-check --nofortify --nocfprotection "$programme" || true)
    for protection in "Position Independent Executable" "Stack protected" \
        "Read-only relocations" "Immediate binding"; do
        grep -q "^ $protection: yes" <<<"$rapport" ||
            { echo "$programme : $protection"; echo "$rapport"; exit 1; }
    done
done

# Security updates to the system's C++ library reach both programs.
for programme in rdn2pcx5 rdn2pcx5-cli; do
    entetes=$(objdump -p "$r/bin/$programme")
    grep -q 'NEEDED *libstdc++\.so' <<<"$entetes" ||
        { echo "$programme ne charge pas la bibliothèque C++ du système"; exit 1; }
done
entree="$r/share/applications/$id.desktop"
grep -qx 'Categories=Education;Geography;Qt;' "$entree" ||
    { echo "catégories de l'entrée de bureau"; exit 1; }
# A shell ties the window (its X class is the program's name) to its launcher.
grep -qx 'StartupWMClass=rdn2pcx5' "$entree" || { echo "pas de StartupWMClass"; exit 1; }
# The metainfo names the entry's categories, less the toolkit's.
categories=$(sed -n 's:.*<category>\(.*\)</category>.*:\1:p' "$r/share/metainfo/$id.metainfo.xml" |
    paste -sd ';')
[ "$categories" = "Education;Geography" ] ||
    { echo "catégories du metainfo : $categories"; exit 1; }

# French typography at 80 columns: no line begins with ; : ! ? or », none ends
# with «, and no word is hyphenated.
for page in rdn2pcx5 rdn2pcx5-cli; do
    rendu=$(MANWIDTH=80 man -l "$r/share/man/man1/$page.1.gz" 2>/dev/null)
    [ -n "$rendu" ] || { echo "page $page.1 vide"; exit 1; }
    if grep -n -E '^\s*[;:!?»]|«\s*$|[[:alpha:]]‐$' <<<"$rendu"; then
        echo "typographie de $page.1"
        exit 1
    fi
done

[ "$("$r/bin/rdn2pcx5-cli" --version)" = "rdn2pcx5-cli $version" ]
"$r/bin/rdn2pcx5-cli" "$donnees/boucle.rdn" "$travail/boucle.txt" >/dev/null
cmp "$travail/boucle.txt" "$donnees/boucle.txt"
echo "paquet vérifié : $(basename "$paquet")"
