#!/usr/bin/env bash
# The Debian packages as Debian builds them: the source package (the upstream
# tarball from git archive, and debian/), then the three binary packages from that source package, in two
# folders, with the same bytes. lintian on the .dsc and the .debs (no error, no
# warning, no information); each package's files,
# relations and manual pages; both programs' hardening; the page the same as the
# given one; the unpacked converter on a golden route.
# Usage: verifier_paquets.sh SOURCE PAGE DONNEES [DOSSIER]
# The packages are left in DOSSIER when it is given.
set -euo pipefail
source=$(cd "$1" && pwd) page=$(realpath "$2") donnees=$(cd "$3" && pwd)
sortie=${4:+$(mkdir -p "$4" && cd "$4" && pwd)}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*"; exit 1; }

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
amont=${version%-*}
arch=$(dpkg --print-architecture)
# The suite has run in the stages before: the build does not run it again.
export DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck

copie="$travail/copie"
dsc=$("$source/scripts/paquet_source.sh" "$copie")
[ -f "$dsc" ] || echec "pas de paquet source"

construire() { # FOLDER: the binary packages, from the source package
    mkdir -p "$1"
    dpkg-source -x "$dsc" "$1/rdn2pcx5-$amont" >/dev/null 2>&1
    if ! (cd "$1/rdn2pcx5-$amont" && dpkg-buildpackage -us -uc -b >"$1/journal" 2>&1); then
        tail -n 60 "$1/journal"
        echec "dpkg-buildpackage dans $1"
    fi
}
construire "$travail/un"
construire "$travail/deux/plus/loin"
paquets=(rdn2pcx5_"$version"_"$arch".deb rdn2pcx5-cli_"$version"_"$arch".deb
         rdn2pcx5-web_"$version"_all.deb)
for deb in "${paquets[@]}" rdn2pcx5-dbgsym_"$version"_"$arch".deb \
           rdn2pcx5-cli-dbgsym_"$version"_"$arch".deb; do
    cmp "$travail/un/$deb" "$travail/deux/plus/loin/$deb" ||
        echec "$deb diffère d'un dossier de construction à l'autre"
done
echo "construits deux fois, dans deux dossiers : mêmes octets"
cd "$travail/un"

# Informational tags too: none may remain. The overrides in debian/ say why each
# is there.
if ! avis=$(lintian -I --tag-display-limit 0 --fail-on error,warning "$dsc" "${paquets[@]}" 2>&1); then
    echo "$avis"
    echec "lintian"
fi
avis=$(grep -E '^[A-Z]: ' <<<"$avis" || true)
[ -z "$avis" ] || { echo "$avis"; echec "lintian, informations"; }
echo "lintian : ${avis:-rien à signaler}"

champ() { dpkg-deb -f "$1" "$2"; }
deb_fenetre=${paquets[0]} deb_cli=${paquets[1]} deb_web=${paquets[2]}
case "$(champ "$deb_fenetre" Depends)" in
*qt6-translations-l10n*) echec "rdn2pcx5 : Depends $(champ "$deb_fenetre" Depends)" ;;
*fonts-wine*libqt6widgets6*|*libqt6widgets6*fonts-wine*) ;;
*) echec "rdn2pcx5 : Depends $(champ "$deb_fenetre" Depends)" ;;
esac
# The window runs without the standard dialogs' French (13 MB): recommended.
[ "$(champ "$deb_fenetre" Recommends)" = "qt6-translations-l10n, qt6-wayland, rdn2pcx5-cli" ] ||
    echec "rdn2pcx5 : Recommends $(champ "$deb_fenetre" Recommends)"
[ "$(champ "$deb_fenetre" Suggests)" = "rdn2pcx5-web" ] ||
    echec "rdn2pcx5 : Suggests $(champ "$deb_fenetre" Suggests)"
dependances_cli=$(champ "$deb_cli" Depends)
grep -q 'libstdc++6' <<<"$dependances_cli" || echec "rdn2pcx5-cli : Depends $dependances_cli"
! grep -qi 'qt' <<<"$dependances_cli" || echec "rdn2pcx5-cli dépend de Qt : $dependances_cli"
[ "$(champ "$deb_web" Architecture)" = all ] || echec "rdn2pcx5-web n'est pas Architecture: all"
[ "$(champ "$deb_web" Recommends)" = "xdg-utils" ] ||
    echec "rdn2pcx5-web : Recommends $(champ "$deb_web" Recommends)"
[ "$(champ "$deb_web" Suggests)" = "chromium | firefox-esr | www-browser" ] ||
    echec "rdn2pcx5-web : Suggests $(champ "$deb_web" Suggests)"
for deb in "${paquets[@]}"; do
    [ -n "$(champ "$deb" Homepage)" ] || echec "$deb sans Homepage"
    # Each one's programs serve any architecture's packages.
    [ "$(champ "$deb" Multi-Arch)" = foreign ] || echec "$deb sans Multi-Arch: foreign"
done

# Each package's files, and nothing else.
contenu() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/ -> .*/, ""); print $NF }' | sort; }
id=com.example.rdn2pcx5
attendu_fenetre=$(printf '%s\n' ./usr/bin/rdn2pcx5 "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man1/rdn2pcx5.1.gz \
    ./usr/share/man/fr/man1/rdn2pcx5.1.gz ./usr/share/doc/rdn2pcx5/copyright \
    ./usr/share/doc/rdn2pcx5/changelog.Debian.gz ./usr/share/lintian/overrides/rdn2pcx5 \
    ./usr/share/icons/hicolor/{16x16,32x32,48x48,128x128,256x256}/apps/"$id.png" | sort)
attendu_cli=$(printf '%s\n' ./usr/bin/rdn2pcx5-cli ./usr/share/man/man1/rdn2pcx5-cli.1.gz \
    ./usr/share/man/fr/man1/rdn2pcx5-cli.1.gz ./usr/share/doc/rdn2pcx5-cli/copyright \
    ./usr/share/doc/rdn2pcx5-cli/changelog.Debian.gz ./usr/share/lintian/overrides/rdn2pcx5-cli \
    "./usr/share/metainfo/$id.cli.metainfo.xml" ./usr/share/bash-completion/completions/rdn2pcx5-cli | sort)
attendu_web=$(printf '%s\n' ./usr/share/rdn2pcx5/rdn2pcx5.html \
    "./usr/share/applications/$id.web.desktop" "./usr/share/metainfo/$id.web.metainfo.xml" \
    ./usr/share/doc/rdn2pcx5-web/README.Debian \
    ./usr/share/doc/rdn2pcx5-web/copyright ./usr/share/doc/rdn2pcx5-web/changelog.Debian.gz \
    ./usr/share/lintian/overrides/rdn2pcx5-web | sort)
for paire in "$deb_fenetre:$attendu_fenetre" "$deb_cli:$attendu_cli" "$deb_web:$attendu_web"; do
    deb=${paire%%:*}
    diff <(printf '%s\n' "${paire#*:}") <(contenu "$deb") || echec "contenu de $deb"
done

racine="$travail/racine"
for deb in "${paquets[@]}"; do dpkg-deb -x "$deb" "$racine"; done
r="$racine/usr"
cmp "$r/share/rdn2pcx5/rdn2pcx5.html" "$page" || echec "la page du paquet diffère de $page"

# English first: in a French locale (made here, the system's left as it is), man
# gives the French page.
mkdir "$travail/locales"
localedef -i fr_FR -f UTF-8 "$travail/locales/fr_FR.UTF-8" 2>/dev/null || true
[ -d "$travail/locales/fr_FR.UTF-8" ] || echec "pas de locale fr_FR.UTF-8 (paquet locales)"
for page_manuel in rdn2pcx5 rdn2pcx5-cli; do
    vue=$(LOCPATH="$travail/locales" LC_ALL=fr_FR.UTF-8 MANPATH="$r/share/man" man -w "$page_manuel")
    [ "$vue" = "$r/share/man/fr/man1/$page_manuel.1.gz" ] || echec "man en français : $vue"
    vue=$(LC_ALL=C.UTF-8 MANPATH="$r/share/man" man -w "$page_manuel")
    [ "$vue" = "$r/share/man/man1/$page_manuel.1.gz" ] || echec "man en anglais : $vue"
done

# Fortify may find no call it can protect (lintian judges that), and Debian 12's
# own start files carry no control-flow marks, so no program there has them.
# The protections the packages ask for, each said "yes"; a line a newer tool adds
# (trixie's "Branch Protection") is not the packages' to answer.
for programme in "$r/bin/rdn2pcx5" "$r/bin/rdn2pcx5-cli"; do
    rapport=$(hardening-check --nofortify --nocfprotection "$programme" || true)
    for protection in "Position Independent Executable" "Stack protected" \
        "Read-only relocations" "Immediate binding"; do
        grep -q "^ $protection: yes" <<<"$rapport" ||
            { echo "$rapport"; echec "$programme : $protection"; }
    done
    # Security updates to the system's C++ library reach both programs.
    objdump -p "$programme" | grep 'NEEDED *libstdc++\.so' >/dev/null ||
        echec "$programme ne charge pas la bibliothèque C++ du système"
done

entree="$r/share/applications/$id.desktop"
grep -qx 'Categories=Education;Geography;Qt;' "$entree" || echec "catégories de l'entrée de bureau"
# A shell ties the window (its X class is the program's name) to its launcher.
grep -qx 'StartupWMClass=rdn2pcx5' "$entree" || echec "pas de StartupWMClass"
categories=$(sed -n 's:.*<category>\(.*\)</category>.*:\1:p' "$r/share/metainfo/$id.metainfo.xml" |
    paste -sd ';')
[ "$categories" = "Education;Geography" ] || echec "catégories du metainfo : $categories"
# Each package's metainfo says what that package holds.
fournit() { sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$1" | paste -sd ' '; }
[ "$(fournit "$r/share/metainfo/$id.metainfo.xml")" = rdn2pcx5 ] || echec "metainfo de la fenêtre"
[ "$(fournit "$r/share/metainfo/$id.cli.metainfo.xml")" = rdn2pcx5-cli ] || echec "metainfo du CLI"
grep -qx "Exec=xdg-open /usr/share/rdn2pcx5/rdn2pcx5.html" "$r/share/applications/$id.web.desktop" ||
    echec "l'entrée de la page ne l'ouvre pas"

[ "$("$r/bin/rdn2pcx5-cli" --version)" = "rdn2pcx5-cli $amont" ] || echec "version du CLI"
avant=$(sha256sum <"$donnees/boucle.rdn")
"$r/bin/rdn2pcx5-cli" "$donnees/boucle.rdn" "$travail/boucle.txt" >/dev/null 2>&1
cmp "$travail/boucle.txt" "$donnees/boucle.txt" || echec "conversion du CLI empaqueté"
[ "$(sha256sum <"$donnees/boucle.rdn")" = "$avant" ] || echec "fichier de parcours modifié"

# The autopkgtests, on the unpacked programs.
sources="$travail/un/rdn2pcx5-$amont"
mkdir "$travail/autopkgtest-cli" "$travail/autopkgtest-fenetre" "$travail/autopkgtest-page"
(cd "$sources" && PATH="$r/bin:$PATH" AUTOPKGTEST_TMP="$travail/autopkgtest-cli" debian/tests/cli) ||
    echec "autopkgtest cli"
(cd "$sources" && PATH="$r/bin:$PATH" AUTOPKGTEST_TMP="$travail/autopkgtest-fenetre" \
    debian/tests/fenetre) || echec "autopkgtest fenetre"
(cd "$sources" && RDN2PCX5_PAGE="$r/share/rdn2pcx5/rdn2pcx5.html" \
    AUTOPKGTEST_TMP="$travail/autopkgtest-page" debian/tests/page) || echec "autopkgtest page"

if [ -n "$sortie" ]; then
    mkdir -p "$sortie"
    cp "$dsc" "$copie"/rdn2pcx5_"$amont".orig.tar.xz "$copie"/rdn2pcx5_"$version".debian.tar.xz \
        "${paquets[@]}" "$sortie/"
fi
echo "paquets vérifiés : rdn2pcx5_$version.dsc ${paquets[*]}"
