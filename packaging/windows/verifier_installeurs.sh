#!/usr/bin/env bash
# The Windows installer and archive under Wine: its tables as validation wants
# them, install, files, Start-menu shortcut and "Apps & features" entry, a
# converter that works once installed, a rebuild of the same version that stays
# one product, an upgrade to a higher version, a refused downgrade, an uninstall
# that leaves nothing; then the zip's contents and its converter.
# Usage: verifier_installeurs.sh BUILD VERSION WINE WIXL SOURCE.wxs DONNEES ADRESSE [PAGE]
# With an X display (DISPLAY), the full interface is driven with xdotool.
set -euo pipefail
build=$1 version=$2 wine=$3 wixl=$4 source_msi=$5 donnees=$6 adresse=$7 page=${8:-}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*"; exit 1; }

cmake --build "$build" --target msi >/dev/null
msi="$build/rdn2pcx5-$version-x64.msi"
[ -f "$msi" ] || echec "pas d'installeur $msi"
echo "installeur : $(basename "$msi"), $(stat -c %s "$msi") octets"

outils=$(cd "$(dirname "$0")" && pwd) # code_produit.cmake, completer_msi.sh
construire() { # VERSION MSI: the installer of that version, from the same source
    local code
    code=$(cmake -DVERSION="$1" -P "$outils/code_produit.cmake")
    (cd "$(dirname "$source_msi")" && "$wixl" -a x64 -D Version="$1" -D CodeProduit="$code" \
        -o "$2" "$(basename "$source_msi")")
    "$outils/completer_msi.sh" "$2" "$1"
}
IFS=. read -r majeur mineur correctif <<<"$version"
suivante="$majeur.$mineur.$((correctif + 1))"
msi_suivant="$travail/rdn2pcx5-$suivante-x64.msi"
construire "$suivante" "$msi_suivant"
msi_refait="$travail/refait/rdn2pcx5-$version-x64.msi"
mkdir -p "$(dirname "$msi_refait")"
construire "$version" "$msi_refait"

# The tables, as Windows Installer's validation would have them.
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
ligne_de() { table "$1" | grep -P "^$2\t" || echec "$1 : pas de ligne $2"; }
[ "$(msiinfo export "$msi" _ForceCodepage | tr -d '\r\0' | tail -1)" = $'1252\t_ForceCodepage' ] ||
    echec "page de code de la base"
msiinfo suminfo "$msi" | grep -qx 'Template: x64;1036' || echec "Template sans la langue 1036"
for fichier in rdn2pcx5.exe rdn2pcx5_cli.exe; do
    ligne_de File "$fichier" | grep -qP "\t$version\.0\t1036\t" || echec "File : $fichier sans version"
    ! table MsiFileHash | grep -qP "^$fichier\t" || echec "MsiFileHash : $fichier"
done
ligne_de File rdn2pcx5_cli.exe | grep -qP '\tRDN2PC~1\.EXE\|rdn2pcx5-cli\.exe\t' ||
    echec "File : pas de nom court pour rdn2pcx5-cli.exe"
raccourci=$(ligne_de Shortcut RaccourciMenu | cut -f4)
cle=$(ligne_de Component "$raccourci" | cut -f6)
ligne_de Registry "$cle" | grep -qP '^[^\t]*\t1\t' || echec "raccourci sans valeur HKCU pour clé"
for propriete in "ARPNOMODIFY	1" "ARPCONTACT	Ostrelle"; do
    table Property | grep -qxF "$propriete" || echec "Property : $propriete"
done
table Property | grep -q '^ARPCOMMENTS' || echec "Property : ARPCOMMENTS"
echo "tables : page de code 1252, versions et langue des programmes, nom court, raccourci"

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
                   "HelpLink    REG_SZ    $adresse" "NoModify    REG_DWORD    0x1" \
                   'InstallLocation    REG_SZ    C:\Program Files\rdn2pcx5\' \
                   "Contact    REG_SZ    Ostrelle"; do
        [[ "$e" == *"|    $attendu|"* ]] || echec "entrée sans « $attendu »"
    done
}

msiexec /x "$msi_suivant" /qn || true # what an earlier failed run may have left
msiexec /x "$msi" /qn || true

# A double-click: the full interface, answered from the keyboard as a user would.
fenetre_installation() { xdotool search --name '^Installation de rdn2pcx5$' 2>/dev/null | head -1; }
installation_ouverte() { [ -n "$(fenetre_installation)" ]; }
attendre() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }
presser() { # KEYS: to the installer's window, made active first
    local id
    attendre installation_ouverte || echec "pas de fenêtre « Installation de rdn2pcx5 »"
    sleep 1 # the dialog takes its keys once drawn
    id=$(fenetre_installation)
    xdotool windowactivate --sync "$id" key "$1" 2>/dev/null || xdotool key "$1"
}
if [ -n "${DISPLAY:-}" ]; then
    "$wine" msiexec /i "$msi" >/dev/null 2>&1 &
    installateur=$!
    presser alt+i
    attendre test -f "$dossier/rdn2pcx5.exe" || echec "rien d'installé après « Installer »"
    entree_ecrite() { [ -n "$(entrees)" ]; }
    attendre entree_ecrite || echec "pas d'entrée dans « Applications et fonctionnalités »"
    presser alt+t
    code=0
    wait "$installateur" || code=$?
    [ "$code" -eq 0 ] || echec "installation avec l'interface : code $code"
    verifier_installe "$version"
    msiexec /x "$msi" /qn || echec "désinstallation : code $?"
    echo "interface : Installer, progression, Terminer ; installé, code 0"
fi
msiexec /i "$msi" /qb || echec "installation /qb : code $?"
verifier_installe "$version"
msiexec /x "$msi" /qn || echec "désinstallation : code $?"

msiexec /i "$msi" /qn || echec "installation : code $?"
verifier_installe "$version"
code=$(printf '%s\n' "$(entrees)" | grep -o '{[0-9A-F-]*}' | head -1)
[ -f "${c%/}/windows/Installer/$code/rdn2pcx5.ico" ] || echec "icône du produit non publiée"
"$wine" "$dossier/rdn2pcx5-cli.exe" "$donnees/boucle.rdn" "$travail/installe.txt" >/dev/null
cmp "$travail/installe.txt" "$donnees/boucle.txt"
echo "installé : fichiers, raccourci, entrée $version, conversion identique"

# The same version built again is the same product: still one entry.
msiexec /i "$msi_refait" /qn || true
verifier_installe "$version"
echo "reconstruit : même produit, une seule entrée"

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
attendu="$racine/LICENCE.txt $racine/LISEZMOI.txt $racine/rdn2pcx5-cli.exe $racine/rdn2pcx5.exe "
[ -z "$page" ] || attendu+="$racine/rdn2pcx5.html "
[ "$contenu" = "$attendu" ] || echec "archive : $contenu"
(cd "$travail" && cmake -E tar xf "$zip")
# Windows' editors: CR LF, and a byte-order mark on the French guide.
for texte in LICENCE.txt LISEZMOI.txt; do
    ! grep -q $'[^\r]$' "$travail/$racine/$texte" || echec "$texte : fins de ligne sans CR"
done
[ "$(head -c 3 "$travail/$racine/LISEZMOI.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    echec "LISEZMOI.txt sans marque d'ordre des octets"
"$wine" "$travail/$racine/rdn2pcx5-cli.exe" "$donnees/boucle.rdn" "$travail/archive.txt" >/dev/null
cmp "$travail/archive.txt" "$donnees/boucle.txt"
[ -z "$page" ] || cmp "$travail/$racine/rdn2pcx5.html" "$page" || echec "page web de l'archive"
echo "archive : $(basename "$zip"), $(stat -c %s "$zip") octets, conversion identique"
