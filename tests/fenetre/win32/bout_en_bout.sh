#!/usr/bin/env bash
# The real program on the X display, keyboard only, through Wine's own open and
# save dialogs: the output byte for byte, the status line, Alt+Q and exit code 0.
# Usage: bout_en_bout.sh WINE PROGRAMME LIRE_FENETRE DONNEES
set -euo pipefail
wine=$1 programme=$2 lire=$3 donnees=$4
[ -n "${DISPLAY:-}" ] || { echo "pas d'écran X (DISPLAY)"; exit 1; }

travail=$(mktemp -d /tmp/rdn2pcx5-bout.XXXXXX) # typed, so plain ASCII
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$travail"' EXIT
cp "$donnees/boucle.rdn" "$travail/route.rdn"

en_windows() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
source "$(dirname "$0")/../../attendre.sh"
ouverte() { "$wine" "$lire" ouverte "$1" >/dev/null 2>&1; }
fermee() { ! ouverte "$1"; }
# Each group of keys goes to the window named, made active first. A search can
# meet a window that goes away while it looks (BadWindow): it is tried again.
touches() {
    local nom=$1 id=
    shift
    active() {
        id=$(xdotool search --name "^$nom\$" 2>/dev/null | head -1) && [ -n "$id" ] &&
            xdotool windowactivate --sync "$id" 2>/dev/null
    }
    attendre active || { echo "pas de fenêtre « $nom » à activer"; exit 1; }
    xdotool "$@"
}

"$wine" "$programme" &
pid=$!
attendre ouverte " IGN Rando -> PCX5"

touches " IGN Rando -> PCX5" key alt+c
attendre ouverte "Choix IGN Rando"
touches "Choix IGN Rando" type --delay 30 "$(en_windows "$travail/route.rdn")"
xdotool key Return
attendre fermee "Choix IGN Rando"

touches " IGN Rando -> PCX5" key alt+d
attendre ouverte "Fichier PCX5"
touches "Fichier PCX5" type --delay 30 "$(en_windows "$travail/sortie")"
xdotool key Return
attendre fermee "Fichier PCX5"

touches " IGN Rando -> PCX5" key alt+e
attendre test -s "$travail/sortie.txt"
etat=$("$wine" "$lire" etat)
[ "$etat" = "Conversion terminée" ] || { echo "ligne d'état : « $etat »"; exit 1; }
cmp "$travail/sortie.txt" "$donnees/boucle.txt"
cmp "$travail/route.rdn" "$donnees/boucle.rdn"

# From another process, as a screen reader: the edit boxes keep their names once
# the status line has spoken, and the status line is a status bar (role 23).
msaa=$("$wine" "$lire" msaa | tr -d '\r')
for attendu in "choix_IGN:Fichier IGN Rando|42" "choix_PCX5:Fichier PCX5|42" \
    "termine:Conversion terminée|23"; do
    grep -qxF "$attendu" <<<"$msaa" || { echo "MSAA : pas de « $attendu » dans : $msaa"; exit 1; }
done

touches " IGN Rando -> PCX5" key alt+q
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || { echo "code de sortie $code"; exit 1; }
echo "bout en bout : sortie identique, « $etat », code 0"
