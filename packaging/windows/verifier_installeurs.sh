#!/usr/bin/env bash
# The Windows installer and archive under Wine: its tables as validation wants
# them, install, files, Start-menu shortcut and "Apps & features" entry, a
# converter that works once installed, a rebuild of the same version that stays
# one product, an upgrade to a higher version, a refused downgrade, an uninstall
# that leaves nothing; then the zip's contents and its converter.
# Usage: verifier_installeurs.sh BUILD VERSION WINE WIXL SOURCE.wxs DONNEES ADRESSE [PAGE]
# With an X display (DISPLAY), the full interface is driven with xdotool, from the
# keyboard: install, then with the product installed its maintenance page
# (Annuler, Réparer, Supprimer), and an uninstall as "Apps & features" starts it.
# RDN2PCX5_DPI=120 runs that part at another resolution; RDN2PCX5_CAPTURES=DIR
# keeps a screenshot of each page there, to look at.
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
    "$outils/completer_msi.sh" "$2" "$1" "$epoch"
}
# The build's own dates, as the msi target takes them.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$outils" log -1 --format=%ct 2>/dev/null || echo 0)}
IFS=. read -r majeur mineur correctif <<<"$version"
suivante="$majeur.$mineur.$((correctif + 1))"
msi_suivant="$travail/rdn2pcx5-$suivante-x64.msi"
construire "$suivante" "$msi_suivant"
msi_refait="$travail/refait/rdn2pcx5-$version-x64.msi"
mkdir -p "$(dirname "$msi_refait")"
construire "$version" "$msi_refait"
cmp "$msi" "$msi_refait" || echec "l'installeur reconstruit diffère du premier"

# The tables, as Windows Installer's validation would have them.
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
ligne_de() { table "$1" | grep -P "^$2\t" || echec "$1 : pas de ligne $2"; }
[ "$(msiinfo export "$msi" _ForceCodepage | tr -d '\r\0' | tail -1)" = $'1252\t_ForceCodepage' ] ||
    echec "page de code de la base"
msiinfo suminfo "$msi" | grep -x 'Template: x64;1036' >/dev/null || echec "Template sans la langue 1036"
for fichier in rdn2pcx5.exe rdn2pcx5_cli.exe; do
    ligne_de File "$fichier" | grep -P "\t$version\.0\t1036\t" >/dev/null || echec "File : $fichier sans version"
    ! table MsiFileHash | grep -P "^$fichier\t" >/dev/null || echec "MsiFileHash : $fichier"
done
ligne_de File rdn2pcx5_cli.exe | grep -P '\tRDN2PC~1\.EXE\|rdn2pcx5-cli\.exe\t' >/dev/null ||
    echec "File : pas de nom court pour rdn2pcx5-cli.exe"
raccourci=$(ligne_de Shortcut RaccourciMenu | cut -f4)
cle=$(ligne_de Component "$raccourci" | cut -f6)
ligne_de Registry "$cle" | grep -P '^[^\t]*\t1\t' >/dev/null || echec "raccourci sans valeur HKCU pour clé"
for propriete in "ARPNOMODIFY	1" "ARPCONTACT	Ostrelle"; do
    table Property | grep -xF "$propriete" >/dev/null || echec "Property : $propriete"
done
table Property | grep '^ARPCOMMENTS' >/dev/null || echec "Property : ARPCOMMENTS"
# Each of the three operations says itself: the texts shown by their conditions,
# the progress and end pages titled after it.
retirer='REMOVE~="ALL"' reparer='REINSTALL AND NOT REMOVE~="ALL"'
installer='NOT REINSTALL AND NOT REMOVE~="ALL"'
for ligne in "Progression	Suppression	Show	$retirer" "Progression	Reparation	Show	$reparer" \
             "Progression	Installation	Show	$installer" "Fin	Suppression	Show	$retirer" \
             "Fin	Reparation	Show	$reparer" "Fin	Installation	Show	$installer"; do
    table ControlCondition | grep -xF "$ligne" >/dev/null || echec "ControlCondition : $ligne"
done
texte() { ligne_de Control "$1	$2" | cut -f10; }
[ "$(texte Progression Suppression)" = "Désinstallation de rdn2pcx5…" ] || echec "texte de la désinstallation"
[ "$(texte Fin Suppression)" = "rdn2pcx5 a été désinstallé." ] || echec "fin de la désinstallation"
[[ "$(texte Progression Reparation)" == "Réparation de rdn2pcx5 "* ]] || echec "texte de la réparation"
for d in Progression Fin; do
    ligne_de Dialog "$d" | cut -f7 | grep -xF '[TitreOperation]' >/dev/null || echec "Dialog : titre de $d"
done
ligne_de CustomAction TitreSuppression | grep -P '\t51\tTitreOperation\tDésinstallation de rdn2pcx5\t' >/dev/null ||
    echec "CustomAction : TitreSuppression"
table InstallUISequence | grep -xF $'Maintenance\tInstalled AND NOT REMOVE AND NOT REINSTALL\t790' >/dev/null ||
    echec "InstallUISequence : Maintenance avant le calcul des coûts"
echo "tables : installation, réparation et désinstallation chacune dite"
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
fenetre() { xdotool search --name "^$1\$" 2>/dev/null | head -1; }
ouverte() { [ -n "$(fenetre "$1")" ]; }
source "$(dirname "$0")/../../tests/attendre.sh"
capture=0
presser() { # TITLE KEYS: to the installer's window of that title, made active first
    local id
    attendre ouverte "$1" || echec "pas de fenêtre « $1 »"
    sleep 1 # the dialog takes its keys once drawn
    id=$(fenetre "$1") # the one drawn, should another of that title have come and gone
    if [ -n "${RDN2PCX5_CAPTURES:-}" ]; then
        capture=$((capture + 1))
        import -window "$id" "$RDN2PCX5_CAPTURES/$(printf %02d $capture)-${RDN2PCX5_DPI:-96}-$3.png" || true
    fi
    xdotool windowactivate --sync "$id" key "$2" 2>/dev/null || xdotool key "$2"
}
interface() { # CODE-EXPECTED, then msiexec's arguments: runs it in the background
    "$wine" msiexec "${@:2}" >/dev/null 2>&1 &
    installateur=$! attendu=$1
}
fin_interface() {
    local code=0
    wait "$installateur" || code=$?
    [ "$code" -eq "$attendu" ] || echec "interface : code $code au lieu de $attendu"
}
rien_ne_reste() {
    [ ! -e "$dossier" ] || echec "reste $dossier"
    [ -z "$(raccourcis)" ] || echec "reste $(raccourcis)"
    [ -z "$(entrees)" ] || echec "reste l'entrée $(entrees)"
}
if [ -n "${DISPLAY:-}" ]; then
    cle_dpi='HKCU\Control Panel\Desktop'
    if [ -n "${RDN2PCX5_DPI:-}" ]; then
        "$wine" reg add "$cle_dpi" /v LogPixels /t REG_DWORD /d "$RDN2PCX5_DPI" /f >/dev/null 2>&1
        trap '"$wine" reg delete "$cle_dpi" /v LogPixels /f >/dev/null 2>&1 || true; rm -rf "$travail"' EXIT
    fi
    interface 0 /i "$msi"
    presser 'Installation de rdn2pcx5' alt+i bienvenue
    attendre test -f "$dossier/rdn2pcx5.exe" || echec "rien d'installé après « Installer »"
    entree_ecrite() { [ -n "$(entrees)" ]; }
    attendre entree_ecrite || echec "pas d'entrée dans « Applications et fonctionnalités »"
    presser 'Installation de rdn2pcx5' alt+t fin-installation
    fin_interface
    verifier_installe "$version"
    echo "interface : Installer, progression, Terminer ; installé, code 0"

    # The same installer opened again: its maintenance page.
    # Annuler: 1602, whose low byte (66) is what a POSIX parent gets from Wine.
    interface 66 /i "$msi"
    presser 'Maintenance de rdn2pcx5' Escape maintenance
    fin_interface
    verifier_installe "$version"
    rm "$dossier/rdn2pcx5-cli.exe"
    interface 0 /i "$msi"
    presser 'Maintenance de rdn2pcx5' alt+r maintenance
    presser 'Réparation de rdn2pcx5' alt+t fin-reparation
    fin_interface
    verifier_installe "$version"
    interface 0 /i "$msi"
    presser 'Maintenance de rdn2pcx5' alt+s maintenance
    presser 'Désinstallation de rdn2pcx5' alt+t fin-suppression
    fin_interface
    rien_ne_reste
    echo "maintenance : Annuler (code 1602), Réparer (fichier remis), Supprimer (rien ne reste)"

    # "Apps & features" uninstalls by product code with the full interface.
    msiexec /i "$msi" /qn || echec "installation : code $?"
    code=$(printf '%s\n' "$(entrees)" | grep -o '{[0-9A-F-]*}' | head -1)
    interface 0 /x "$code"
    presser 'Désinstallation de rdn2pcx5' alt+t fin-x
    fin_interface
    rien_ne_reste
    echo "désinstallation par le code du produit : « rdn2pcx5 a été désinstallé. », rien ne reste"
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

# The same version built again is the same package of the same product: Windows
# Installer takes it as the installed one (a new package code would be refused,
# 1638), and there is still one entry.
msiexec /i "$msi_refait" /qn || echec "installation de l'installeur reconstruit : code $?"
verifier_installe "$version"
echo "reconstruit : mêmes octets, même paquet, une seule entrée"

msiexec /i "$msi_suivant" /qn || echec "mise à jour : code $?"
verifier_installe "$suivante"
echo "mis à jour : une seule entrée, en $suivante"

if msiexec /i "$msi" /qn; then
    echec "l'installation d'une version plus ancienne a réussi"
fi
verifier_installe "$suivante"
echo "version plus ancienne refusée"

msiexec /x "$msi_suivant" /qn || echec "désinstallation : code $?"
rien_ne_reste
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
