#!/usr/bin/env bash
# The Windows installer and archive under Wine: install, files, Start-menu
# shortcut and "Apps & features" entry, a converter that works once installed, an
# upgrade to a higher version, a refused downgrade, an uninstall that leaves
# nothing; then the zip's contents and its converter.
# Usage: verifier_installeurs.sh BUILD VERSION WINE WIXL SOURCE.wxs DONNEES ADRESSE
set -euo pipefail
build=$1 version=$2 wine=$3 wixl=$4 source_msi=$5 donnees=$6 adresse=$7

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*"; exit 1; }

cmake --build "$build" --target msi >/dev/null
msi="$build/rdn2pcx5-$version-x64.msi"
[ -f "$msi" ] || echec "pas d'installeur $msi"
echo "installeur : $(basename "$msi"), $(stat -c %s "$msi") octets"

# A higher version, from the same source.
IFS=. read -r majeur mineur correctif <<<"$version"
suivante="$majeur.$mineur.$((correctif + 1))"
msi_suivant="$travail/rdn2pcx5-$suivante-x64.msi"
(cd "$(dirname "$source_msi")" && "$wixl" -a x64 -D Version="$suivante" -o "$msi_suivant" \
    "$(basename "$source_msi")")

c=$(WINEDEBUG=-all "$wine" winepath -u 'C:\' 2>/dev/null)
dossier="${c%/}/Program Files/rdn2pcx5"
menus=("${c%/}/ProgramData/Microsoft/Windows/Start Menu/Programs" \
       "${c%/}"/users/*/"AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
msiexec() { "$wine" msiexec "$@" >/dev/null 2>&1; }
# The product's entries among the installed programs, one block a line.
entrees() {
    "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
        tr -d '\r' | awk '/^HKEY/ { if (b != "") print b; b = "" } { b = b "|" $0 } END { print b }' |
        grep '|    DisplayName    REG_SZ    rdn2pcx5|' || true
}
raccourcis() { for m in "${menus[@]}"; do [ -f "$m/rdn2pcx5.lnk" ] && echo "$m/rdn2pcx5.lnk"; done; true; }
verifier_installe() {
    local v=$1 e
    for f in rdn2pcx5.exe rdn2pcx5-cli.exe LICENCE.txt; do
        [ -f "$dossier/$f" ] || echec "manque $dossier/$f"
    done
    [ -n "$(raccourcis)" ] || echec "pas de raccourci dans le menu Démarrer"
    e=$(entrees)
    [ "$(printf '%s\n' "$e" | grep -c .)" -eq 1 ] || echec "entrées : $e"
    for attendu in "DisplayVersion    REG_SZ    $v" "Publisher    REG_SZ    Ostrelle" \
                   "HelpLink    REG_SZ    $adresse"; do
        [[ "$e" == *"|    $attendu|"* ]] || echec "entrée sans « $attendu »"
    done
}

msiexec /x "$msi_suivant" /qn || true # what an earlier failed run may have left

msiexec /i "$msi" /qn || echec "installation : code $?"
verifier_installe "$version"
code=$(printf '%s\n' "$(entrees)" | grep -o '{[0-9A-F-]*}' | head -1)
[ -f "${c%/}/windows/Installer/$code/rdn2pcx5.ico" ] || echec "icône du produit non publiée"
"$wine" "$dossier/rdn2pcx5-cli.exe" "$donnees/boucle.rdn" "$travail/installe.txt" >/dev/null
cmp "$travail/installe.txt" "$donnees/boucle.txt"
echo "installé : fichiers, raccourci, entrée $version, conversion identique"

msiexec /i "$msi_suivant" /qn || echec "mise à jour : code $?"
verifier_installe "$suivante"
echo "mis à jour : une seule entrée, en $suivante"

if msiexec /i "$msi" /qn; then
    echec "l'installation d'une version plus ancienne a réussi"
fi
verifier_installe "$suivante"
echo "version plus ancienne refusée"

msiexec /x "$msi_suivant" /qn || echec "désinstallation : code $?"
[ ! -e "$dossier" ] || echec "reste $dossier"
[ -z "$(raccourcis)" ] || echec "reste $(raccourcis)"
[ -z "$(entrees)" ] || echec "reste l'entrée $(entrees)"
echo "désinstallé : ni fichier, ni dossier, ni raccourci, ni entrée"

(cd "$build" && cpack -G ZIP -B "$travail/cpack" >/dev/null)
zip="$travail/cpack/rdn2pcx5-$version-win64.zip"
[ -f "$zip" ] || echec "pas d'archive $zip"
contenu=$(cd "$travail" && cmake -E tar tf "$zip" | sort | tr '\n' ' ')
racine="rdn2pcx5-$version-win64"
[ "$contenu" = "$racine/LICENCE.txt $racine/LISEZMOI.txt $racine/rdn2pcx5-cli.exe $racine/rdn2pcx5.exe " ] ||
    echec "archive : $contenu"
(cd "$travail" && cmake -E tar xf "$zip")
"$wine" "$travail/$racine/rdn2pcx5-cli.exe" "$donnees/boucle.rdn" "$travail/archive.txt" >/dev/null
cmp "$travail/archive.txt" "$donnees/boucle.txt"
echo "archive : $(basename "$zip"), $(stat -c %s "$zip") octets, conversion identique"
