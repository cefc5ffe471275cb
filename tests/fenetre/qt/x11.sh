#!/usr/bin/env bash
# The real program on an X display under a window manager (openbox): its frame at
# the designed place and outer size, then ended by Alt+Q and by the window
# manager's close (Alt+F4) at several moments of its start-up, each with 0.
set -euo pipefail
source "$(dirname "$0")/../../attendre.sh"
programme=$1
travail=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$travail"' EXIT
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The subject is the platform (X, the window manager, Qt's plugins): what its
# libraries keep to the end depends on the machine, so no leak check here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/affichage" 2>/dev/null &
attendre test -s "$travail/affichage"
export DISPLAY=":$(cat "$travail/affichage")"
# Its start-up command runs once it manages windows.
openbox --startup "touch $travail/gestionnaire" >/dev/null 2>&1 &
attendre test -e "$travail/gestionnaire"

titre=' IGN Rando -> PCX5'
visible() { w=$(xdotool search --onlyvisible --name "$titre" 2>/dev/null | head -n 1) && [ -n "$w" ]; }
fenetre() { # the program's window, once mapped
    local w=
    attendre visible || { echo "la fenêtre n'est pas apparue" >&2; return 1; }
    echo "$w"
}
cadre() { # x y width height of the window with its frame: the window manager's, its parent
    local parent
    parent=$(xwininfo -tree -id "$1" | awk '/Parent window id:/ { print $4 }')
    xwininfo -id "$parent" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { l = $NF } /Height:/ { h = $NF } END { print x, y, l, h }'
}

"$programme" &
pid=$!
w=$(fenetre)
vu=
place() { vu=$(cadre "$w") && [ "$vu" = "280 119 785 165" ]; }
attendre place || { echo "cadre : $vu au lieu de 280 119 785 165"; exit 1; }
xdotool windowactivate --sync "$w" key --clearmodifiers alt+q
code=0
wait $pid || code=$?
[ "$code" = 0 ] || { echo "Alt+Q : code $code"; exit 1; }

for attente in 0 0.05 0.2 1; do
    for touche in alt+q alt+F4; do
        "$programme" &
        pid=$!
        w=$(fenetre)
        sleep "$attente"
        # Sent until the program has gone: a key that comes before the window
        # takes input is lost, as it would be for a user.
        parti() {
            ! kill -0 $pid 2>/dev/null && return 0
            xdotool windowactivate "$w" 2>/dev/null || true
            xdotool key --clearmodifiers "$touche" 2>/dev/null || true
            return 1
        }
        if ! attendre parti; then
            kill $pid
            echo "$touche après $attente s : le programme tourne encore"
            exit 1
        fi
        code=0
        wait $pid || code=$?
        [ "$code" = 0 ] || { echo "$touche après $attente s : code $code"; exit 1; }
    done
done
echo "cadre et fins sous X : bons"
